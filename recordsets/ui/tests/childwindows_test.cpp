// The hierarchy and table windows of a document window, as child windows of a test frame: their
// captions, layout, and the handlers they call when closed and destroyed.
#include <gtest/gtest.h>

#include <vector>

#include "platform/gui/application.h"
#include "platform/gui/testing/harness.h"
#include "recordsets/ui/childcaption.h"
#include "recordsets/ui/hierarchishow.h"
#include "recordsets/ui/tabledisplay.h"
#include "recordsets/ui/tests/dialogshot.h"

using namespace gui_test;

namespace {

// Each test gets a shown MDI frame with one document child in it. The windows under test are
// created by the tests themselves, and IsChild tells whether they have joined the frame or left
// it.
class ChildWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    FFrame = CreateForm<TForm>(Application);
    FFrame->SetCaption("Zarn");
    FFrame->SetFormStyle(fsMDIForm);
    FFrame->SetBounds(0, 0, 900, 560);
    FFrame->Show();
    FDocument = CreateForm<TForm>(Application);
    FDocument->SetFormStyle(fsMDIChild);
    FDocument->SetCaption("Mydb [3 out of 10 (all)]");
    FDocument->SetBounds(0, 0, 300, 200);
    FDocument->Show();
    ProcessEvents();
  }
  void TearDown() override {
    delete FFrame;
    ProcessEvents();
  }
  // Compares addresses and never looks into form, so it may be asked about a window that has
  // already been freed.
  bool IsChild(TForm* form) const {
    for (int32_t i = 0; i < FFrame->MDIChildCount(); ++i)
      if (FFrame->MDIChildren(i) == form) return true;
    return false;
  }

  TForm* FFrame = nullptr;
  TForm* FDocument = nullptr;
};

TEST_F(ChildWindows, CaptionIsTheDocumentCaptionBeforeItsCounts) {
  // The cut falls right before the bracket, so the space in front of it stays. Both windows below
  // therefore carry the caption "Mydb " with its trailing space.
  EXPECT_EQ(CaptionBeforeBracket("Mydb [3 out of 10 (all)]"), "Mydb ");
  EXPECT_EQ(CaptionBeforeBracket("Mydb"), "Mydb");
  EXPECT_EQ(CaptionBeforeBracket("[all]"), "");
}

TEST_F(ChildWindows, HierarchyWindowShowsAnEmptyTreeAndReportsItsDestruction) {
  std::vector<TObject*> closed;
  auto* hierarchy = CreateForm<TFormDisplayHierarchi>(Application);
  hierarchy->setManager(FDocument, [&](TObject* sender) { closed.push_back(sender); });
  hierarchy->Show();
  ProcessEvents();
  EXPECT_TRUE(IsChild(hierarchy));
  EXPECT_EQ(hierarchy->Caption(), "Mydb ");
  EXPECT_FALSE(hierarchy->BitDisplayHierarchy->Enabled());
  EXPECT_EQ(hierarchy->ComboMainID->Items().Count(), 0);
  // The button is disabled at this point, so the click must leave the tree empty.
  Click(hierarchy->BitDisplayHierarchy);
  EXPECT_EQ(hierarchy->TreeHierarchi->Items().Count(), 0);
  hierarchy->SetBounds(20, 20, 520, 320);
  ProcessEvents();
  // After the window is widened, the right edge of both boxes must again lie 8 pixels inside the
  // panel.
  for (TComboBox* combo : {hierarchy->ComboMainID, hierarchy->ComboParentID})
    EXPECT_EQ(combo->Left() + combo->Width(), hierarchy->PanelID->ClientWidth() - 8);
  EXPECT_TRUE(GrabToPng(FFrame, DialogShotPath("recordsets_hierarchy_window.png")));
  hierarchy->Close();
  EXPECT_TRUE(closed.empty());  // freed once the close has finished
  ProcessEvents();
  // The window is gone by now; its pointer is compared here but not followed.
  EXPECT_EQ(closed, std::vector<TObject*>{hierarchy});
  EXPECT_FALSE(IsChild(hierarchy));

  // A plain delete, without Close and without running events, must report as well, so the list
  // grows from one entry to two.
  auto* second = CreateForm<TFormDisplayHierarchi>(Application);
  second->setManager(FDocument, [&](TObject* sender) { closed.push_back(sender); });
  delete second;
  EXPECT_EQ(closed.size(), 2u);
  EXPECT_EQ(closed.back(), second);
}

TEST_F(ChildWindows, TableWindowCallsItsHandlersOnResizeAndClose) {
  std::vector<TObject*> closed, moved;
  auto* table = CreateForm<TFormTableDisplay>(Application);
  table->SetData(
      CaptionBeforeBracket(FDocument->Caption()), [&](TObject* s) { closed.push_back(s); },
      [&](TObject* s) { moved.push_back(s); });
  table->Show();
  ProcessEvents();
  EXPECT_TRUE(IsChild(table));
  EXPECT_EQ(table->Caption(), "Mydb ");
  // Showing the window may already have resized it; emptying the list leaves just the calls that
  // SetBounds causes.
  moved.clear();
  table->SetBounds(320, 20, 400, 260);
  ProcessEvents();
  // Stops the test here, as back() must not be called on an empty vector.
  ASSERT_FALSE(moved.empty());
  EXPECT_EQ(moved.back(), nullptr);
  EXPECT_TRUE(GrabToPng(FFrame, DialogShotPath("recordsets_table_window.png")));
  table->Close();
  // Checked before events run: this window reports from inside Close, whereas the hierarchy window
  // reports when it is destroyed.
  EXPECT_EQ(closed, std::vector<TObject*>{table});
  ProcessEvents();
  EXPECT_FALSE(IsChild(table));
}

}  // namespace
