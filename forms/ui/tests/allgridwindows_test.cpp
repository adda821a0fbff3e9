// A form's record field grid in its larger windows: "Dialog edit..." edits the rows in a modal
// window whose OK gives the element the rows and whose Cancel leaves it, "Full screen" shows them
// read only, and the grid's layout is kept in the view form with the column order by field ID.
#include <gtest/gtest.h>

#include "forms/ui/basechild.h"
#include "forms/ui/datacontrol.h"
#include "forms/ui/tests/allgridedittest.h"
#include "platform/gui/application.h"
#include "platform/gui/buttons.h"
#include "platform/gui/testing/harness.h"

using namespace gui_test;

namespace {

// The fixture looks fields up by ID, so the three IDs must differ from each other; CodeID and
// WeightID are also what the layout test expects to find stored for its last two columns.
constexpr int32_t RecordID = 200, CodeID = 201, WeightID = 202;

class AllGridWindows : public TAllGridEditTest {
 protected:
  TDataControl* Element() {
    AddField("Samples", ftv::Record, RecordID, 1, 0);
    AddField("Code", ftv::ANSIString, CodeID, 1, RecordID);
    AddField("Weight", ftv::Real, WeightID, 1, RecordID);
    // The record buffer is built from the field list as it stands, so this has to follow the three
    // AddField calls and precede the first ValueOf.
    MakeRecord();
    // Each pass gives both sub-fields one row, so they stay equally long and the grid starts with
    // two data rows.
    for (const char* code : {"A-1", "B-2"}) {
      TAllGridTest::AddTextRow(*ValueOf(CodeID), {code});
      TAllGridTest::AddTextRow(*ValueOf(WeightID), {"1.5"});
    }
    form->SetBounds(0, 0, 500, 360);
    TSingleForm element;
    element.FFieldID = RecordID;
    element.FRealStyle = 2;
    element.X = 8;
    element.Y = 8;
    element.W = 460;
    element.H = 300;
    auto* control = new TDataControl(form, db, element);
    control->SetData(ValueOf(RecordID));
    form->Show();
    ProcessEvents();
    return control;
  }
  // Right-clicks cell (1, 1) so that the menu is opened for that cell, then closes it before the
  // item is picked. The first ClosePopup clears a menu left from an earlier choice.
  void Choose(TAllGrid& Grid, int32_t Item) {
    Grid.Popup()->ClosePopup();
    ClickCell(Grid, 1, 1, mbRight);
    Grid.Popup()->ClosePopup();
    PickMenuItem(Grid.MenuItem(Item));
  }
};

TEST_F(AllGridWindows, DialogEditGivesTheRowsOnOkOnlyAndFullScreenOnlyShowsThem) {
  TDataControl* element = Element();
  auto* grid = dynamic_cast<TAllGrid*>(element->MainControl());
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->DataRows(), 2);
  // Cancel has to come first: it leaves two rows, so the copy again starts with two on the OK
  // pass, which ends with three. In the other order the copy would open with three.
  for (bool ok : {false, true}) {
    bool shown = false;
    // Set before Choose, because the modal window runs inside the command. A failed ASSERT in here
    // leaves just the lambda, so shown stays false and the check after Choose ends the test.
    OnNextModal([&](TForm* f) {
      auto* window = dynamic_cast<TBaseChild*>(f);
      ASSERT_NE(window, nullptr);
      TAllGrid* copy = nullptr;
      for (int32_t i = 0; i < window->ComponentCount() && !copy; ++i)
        copy = dynamic_cast<TAllGrid*>(window->Components(i));
      ASSERT_NE(copy, nullptr);
      shown = true;
      EXPECT_EQ(copy->DataRows(), 2);
      EXPECT_TRUE(copy->GlobalSelection());
      copy->AddRow();
      Click(ok ? window->BitOK : window->BitCancel);
    });
    Choose(*grid, agDialogEdit);
    ASSERT_TRUE(shown);
    EXPECT_EQ(grid->DataRows(), ok ? 3 : 2);
    EXPECT_EQ(element->IsModified(), ok);
  }

  // Without the main window's frame the full-screen window is a plain one; it is freed on closing.
  Choose(*grid, agFullScreen);
  ProcessEvents();
  TBaseChild* window = nullptr;
  for (int32_t i = 0; i < Screen->FormCount() && !window; ++i)
    window = dynamic_cast<TBaseChild*>(Screen->Forms(i));
  ASSERT_NE(window, nullptr);
  TAllGrid* shownGrid = nullptr;
  for (int32_t i = 0; i < window->ComponentCount() && !shownGrid; ++i)
    shownGrid = dynamic_cast<TAllGrid*>(window->Components(i));
  ASSERT_NE(shownGrid, nullptr);
  EXPECT_FALSE(shownGrid->CanModify());
  bool freed = false;
  // The pointer can't be used once the window is gone, so its destruction is noted through a local
  // flag.
  window->OnDestroy = [&](TObject*) { freed = true; };
  window->Close();
  ProcessEvents();
  EXPECT_TRUE(freed);
}

TEST_F(AllGridWindows, TheLayoutKeepsHalfWidthsAndTheColumnsFieldIDs) {
  TDataControl* element = Element();
  auto* grid = dynamic_cast<TAllGrid*>(element->MainControl());
  ASSERT_NE(grid, nullptr);
  int32_t modified = 0;
  // Hooked after Element, so changes made while the control is set up are not counted.
  element->OnFormModify = [&](TObject*) { ++modified; };
  grid->SetColWidths(2, 140);
  grid->SetColWidths(1, 61);
  EXPECT_GT(modified, 0);
  const TSingleForm& layout = element->FormContent();
  const int32_t columns = grid->ColCount() - grid->FixedCols();
  ASSERT_EQ(layout.FNWidth, columns);
  // Widths are stored halved and rounded down, indexed by grid column from 1: 61 gives 30 and 140
  // gives 70.
  EXPECT_EQ(layout.FColWidth[1], 30);
  EXPECT_EQ(layout.FColWidth[2], 70);
  for (int32_t i = 1; i <= columns; ++i)
    EXPECT_EQ(layout.FRecordID[static_cast<size_t>(i)], grid->RecordFieldID(i));
  EXPECT_EQ(layout.FRecordID[static_cast<size_t>(columns - 1)], CodeID);
  EXPECT_EQ(layout.FRecordID[static_cast<size_t>(columns)], WeightID);
}

}  // namespace
