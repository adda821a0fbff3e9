// Showing every record again: after an import the window shows the records it brought, and a
// window showing a marked subset shows the whole database, unmarked.

#include "transfer/ui/documentcommands.h"

#include <gtest/gtest.h>

#include "core/int32list.h"
#include "docwindow/ui/transferservices.h"
#include "engine/enumerator.h"
#include "forms/ui/navigator.h"
#include "platform/gui/scrollbar.h"
#include "transfer/ui/tests/importwindow.h"

namespace {

// Wraps the base fixture with the transfer registration: it is made after the base has set up and
// withdrawn, by registering nullptr, before the base tears down, so it does not outlast a test.
class ShowAllRecordsTest : public ImportWindowTest {
 protected:
  void SetUp() override {
    ImportWindowTest::SetUp();
    RegisterDocumentTransferCommands();
  }
  void TearDown() override {
    RegisterDocumentTransferServices(nullptr);
    ImportWindowTest::TearDown();
  }
};

TEST_F(ShowAllRecordsTest, TheWindowShowsTheRecordsAnImportBrought) {
  OpenNew();
  ProgramOptions().ImportDouplicated = 1;
  ASSERT_TRUE(
      ImportSDF(*child, WriteSD("three.sdf", NCISDRecord(1) + NCISDRecord(2) + NCISDRecord(3)), true));
  // Nothing here calls ExtractAllData, so these counts of 3 have to come from the import command
  // itself.
  EXPECT_EQ(child->ENumerator()->Count(), 3);
  EXPECT_EQ(child->DBNavigator()->RecordCount(), 3);
  EXPECT_TRUE(child->ScrollBase->Visible());
  EXPECT_EQ(child->ScrollBase->Max(), 3);
}

TEST_F(ShowAllRecordsTest, AMarkedSubsetGivesWayToEveryRecordUnmarked) {
  OpenFilled(6);
  TInt32List subset;
  subset.Add(2);
  subset.Add(5);
  child->SetList(subset);
  // Without this mark the final check for no bookmarks would pass even if none were ever cleared.
  child->DBNavigator()->SetBookmark(1, true);
  ASSERT_EQ(child->DBNavigator()->RecordCount(), 2);
  child->ExtractAllData();
  ASSERT_EQ(child->ENumerator()->Count(), 6);
  // Checks the order as well as the count: a leftover of the subset 2, 5 would already fail at k =
  // 1, where record 1 is expected.
  for (int32_t k = 1; k <= 6; ++k) EXPECT_EQ(child->ENumerator()->LogicalToPhysical(k), k);
  EXPECT_EQ(child->DBNavigator()->RecordCount(), 6);
  EXPECT_EQ(child->DBNavigator()->BookmarkCount(), 0);
  EXPECT_EQ(child->ScrollBase->Max(), 6);
}

}  // namespace
