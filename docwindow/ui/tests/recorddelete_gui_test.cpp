// The document window's deletion of the shown record, after the navigator's question: database,
// list, marks and grid stay in step, and a refusal changes none of them.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/ui/sgsel.h"
#include "docwindow/ui/tests/recordchangesfixture.h"
#include "engine/enumerator.h"
#include "platform/gui/scrollbar.h"
#include "platform/rtl/files.h"

namespace {

class RecordDeleteTest : public RecordChangesTest {};

// Deleting record 3 with records 2, 5 and 9 marked: the list shrinks, record 3 shows what was
// record 4, and the marks stay on their records (2, 4 and 8 now), in the navigator and the grid.
TEST_F(RecordDeleteTest, DeletingTheShownRecordMovesTheLaterMarksDown) {
  child->Navigator->Clickulator(3);
  ASSERT_EQ(child->Navigator->CurrentRecord(), 3);
  for (int32_t r : {2, 5, 9}) child->Navigator->SetBookmark(r, true);
  boxes->Answer(mrYes);
  child->Navigator->Clickulator(-TZOVNavigator::cdDelete);
  ASSERT_EQ(boxes->Requests().size(), 1u);
  EXPECT_EQ(boxes->Requests()[0].Text, "The selected record will be removed irrecoverably! Proceed?");
  EXPECT_EQ(child->Manager()->NTotalPhysical(), 9);
  EXPECT_EQ(child->ENumerator()->Count(), 9);
  EXPECT_EQ(child->Navigator->RecordCount(), 9);
  EXPECT_EQ(child->Navigator->CurrentRecord(), 3);
  EXPECT_EQ(IdEdit()->Text(), "104");
  EXPECT_EQ(Marked(), (std::vector<int32_t>{2, 4, 8}));
  EXPECT_EQ(child->Navigator->BookmarkCount(), 3);
  for (int32_t row = 1; row < child->GridData->RowCount(); ++row) {
    const int32_t record = child->TableRowStart() + row - 1;
    EXPECT_EQ(child->GridData->GetSelection(static_cast<uint32_t>(row)),
              record == 2 || record == 4 || record == 8)
        << "row " << row;
  }
  EXPECT_EQ(child->ScrollBase->Max(), 9);
  EXPECT_EQ(child->Caption(), "changes [3 out of 9(all)]");
  EXPECT_NE(Story().find("1 entries were deleted physically"), std::string::npos);
  EXPECT_EQ(StoredCount(base), 9);
  EXPECT_EQ(StoredRecord(base, 3).ID, 104);
  const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
  const AnsiString path =
      IncludeTrailingPathDelimiter(dir ? AnsiString(dir) : TempFolder()) + "docwindow_marks_after_delete.png";
  EXPECT_TRUE(gui_test::GrabToPng(child, path));
}

// No to the question, or an engine that cannot delete (update off): list, marks, database and
// shown record as before; the refusal is reported.
TEST_F(RecordDeleteTest, ADeletionAnsweredNoOrRefusedChangesNothing) {
  child->Navigator->SetBookmark(6, true);
  for (const bool engineRefuses : {false, true}) {
    SCOPED_TRACE(engineRefuses ? "engine refuses" : "answered No");
    child->Manager()->FIsUpdateEnabled = !engineRefuses;
    const size_t asked = boxes->Requests().size();
    boxes->Answer(engineRefuses ? mrYes : mrNo);
    if (engineRefuses) boxes->Answer(mrOk);
    child->Navigator->Clickulator(-TZOVNavigator::cdDelete);
    const auto requests = boxes->Requests();
    ASSERT_EQ(requests.size(), asked + (engineRefuses ? 2 : 1));
    if (engineRefuses) {
      EXPECT_EQ(requests.back().Text,
                "Can not delete record(s). Not enough disk space or disk is write-protected");
    }
    EXPECT_EQ(child->ENumerator()->Count(), 10);
    EXPECT_EQ(child->Navigator->RecordCount(), 10);
    EXPECT_EQ(child->Navigator->CurrentRecord(), 2);
    EXPECT_EQ(Marked(), std::vector<int32_t>{6});
    EXPECT_EQ(IdEdit()->Text(), "102");
  }
  EXPECT_EQ(StoredCount(base), 10);
}

}  // namespace
