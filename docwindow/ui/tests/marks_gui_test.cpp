// The document window's marks as a user sets them: clicks in the grid's mark column (with Shift
// for ranges), the set buttons, subsets of the marked records, their deletion from disk, and the
// bookmark file that brings the marks and the row heights back at the next opening.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/tests/scratchfolder.h"
#include "docwindow/bookmarkfile.h"
#include "docwindow/ui/tests/gridwindow.h"
#include "engine/enumerator.h"
#include "forms/navmarks.h"
#include "platform/gui/buttons.h"
#include "platform/gui/grids.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/msgbox.h"

using namespace gui_test;
using namespace grid_window_test;

namespace {

// Turns 32-bit words into the raw bytes of a little-endian file, lowest byte first, so that a file
// read from disk can be compared byte for byte on a host of any byte order. The cast keeps the low
// eight bits of each shifted word: 0x80 gives 80 00 00 00.
std::string Le(const std::vector<uint32_t>& Words) {
  std::string bytes;
  for (uint32_t w : Words)
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>(w >> shift));
  return bytes;
}

// Both ends are included: Range(3, 7) is 3, 4, 5, 6, 7. A From above To gives an empty list.
std::vector<int32_t> Range(int32_t From, int32_t To) {
  std::vector<int32_t> records;
  for (int32_t k = From; k <= To; ++k) records.push_back(k);
  return records;
}

class MarksTest : public GridWindowTest {
 protected:
  // A database of Count records whose grid shows "SMILES" and "Index" in ten rows, opened.
  void OpenRecords(int32_t Count) {
    MakeDatabase(Count, {{"SMILES", 180, 0xFFFFFF}, {"Index", 60, 0xFFFFFF}}, 10);
    Open();
  }
  // A click in the mark cell of grid row Row; the grid toggles the cell through a posted move.
  void ClickMark(int32_t Row, TShiftState Shift = {}) {
    // Column 1 is the mark column; column 0 shows the record numbers.
    const TPoint p = CellCentre(1, Row);
    Click(Grid(), p.X, p.Y, mbLeft, Shift);
    // Until the queue has run, the cell still has its old mark, and a check made right after the
    // click would see the state before it.
    ProcessEvents();
  }
  // The assertion leaves this helper only, not the calling test: a disabled button fails the test
  // without being clicked, and the test's next lines still run. A test that wants the command
  // while its button may be disabled calls the click handler directly.
  void Press(TSpeedButton* Button) {
    ASSERT_TRUE(Button->Enabled());
    Click(Button);
    ProcessEvents();
  }
  // The "Index" values of the grid's rows that show a record.
  std::vector<std::string> GridIndexes() const {
    // Rows below the last record are empty and are left out, so the result is as long as the shown
    // part of the list, not as the grid.
    std::vector<std::string> texts;
    for (const std::string& text : ColumnTexts(Column("Index")))
      if (!text.empty()) texts.push_back(text);
    return texts;
  }
  // The "Index" values of the stored records, in physical order, read by an engine of its own.
  std::vector<std::string> StoredIndexes() const {
    // The second engine sees what has reached the disk, not what the window's engine still holds,
    // so the tests close the window before they call this.
    auto db = OpenFixtureDatabase(base);
    std::vector<std::string> texts;
    for (int32_t en = 1; en <= db->NTotalPhysical(); ++en) {
      EXPECT_TRUE(db->ReadEntry(en));
      texts.push_back(db->FOneEntry->ContentFromName("Index")->GridString(2));
    }
    return texts;
  }
  // The fixture's "Index" value of a record is its original number in decimal, so the numbers 2,
  // 5, 9 become the texts expected in the grid or on disk after records were filtered out or
  // removed.
  static std::vector<std::string> Texts(const std::vector<int32_t>& Values) {
    std::vector<std::string> texts;
    for (int32_t v : Values) texts.push_back(std::to_string(v));
    return texts;
  }
  // Every message box is listed in the order shown, plain information as well as questions.
  std::vector<std::string> QuestionTexts() const {
    std::vector<std::string> texts;
    for (const TMessageBoxRequest& request : messages->Requests()) texts.push_back(request.Text);
    return texts;
  }
  void CloseWindow() {
    // Closing is finished by the events that follow. The pointer is cleared because the window may
    // not be used after that; a test that goes on calls Open() again.
    child->Close();
    ProcessEvents();
    child = nullptr;
  }

  // The presenter is declared before the scope that installs it: members are built in this order
  // and destroyed in reverse, so the scope ends while the presenter still exists.
  std::shared_ptr<TScriptedMessageBoxPresenter> messages = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scope{messages};
};

// AllMarkedFirst decides whether the click on record 3 sets or clears its mark; Marked is the
// state expected after the Shift click, in ascending order.
struct MarkRangeCase {
  const char* Name;
  bool AllMarkedFirst;
  std::vector<int32_t> Marked;
};

class MarkRange : public MarksTest, public testing::WithParamInterface<MarkRangeCase> {};

// Record 3 is clicked, then record 7 with Shift: the records between take record 3's new mark.
TEST_P(MarkRange, AShiftClickGivesTheRangeTheMarkOfTheRecordClickedBefore) {
  const MarkRangeCase& c = GetParam();
  OpenRecords(10);
  // With all ten marked, the click on 3 clears it and the range clears 4 to 7 too, leaving 1, 2,
  // 8, 9, 10. With none marked, the same two clicks mark 3 to 7.
  if (c.AllMarkedFirst) Press(child->SpeedSelectAll);
  ClickMark(3);
  ClickMark(7, {ssShift});
  // The list of marks, the cells drawn in the grid and the navigator's count are checked
  // separately, because a range that updates one of them could leave another behind.
  EXPECT_EQ(Marked(), c.Marked);
  EXPECT_EQ(MarkCells(), c.Marked);
  EXPECT_EQ(child->Navigator->BookmarkCount(), static_cast<int32_t>(c.Marked.size()));
}

INSTANTIATE_TEST_SUITE_P(Clicks, MarkRange,
                         testing::Values(MarkRangeCase{"Record3MarkedMarksThree", false, Range(3, 7)},
                                         MarkRangeCase{"Record3UnmarkedClearsThree", true, {1, 2, 8, 9, 10}}),
                         [](const testing::TestParamInfo<MarkRangeCase>& p) {
                           // The name becomes part of the test's name, where googletest accepts
                           // letters, digits and underscores, and it has to be unique within the
                           // suite.
                           return std::string(p.param.Name);
                         });

TEST_F(MarksTest, AClickWithoutShiftTogglesOneRecordAndAClickBelowTheLastRecordMarksNothing) {
  OpenRecords(3);
  // Three records in ten rows leave rows 4 to 10 empty; the clicks on rows 6 and 8 below rely on
  // that.
  ASSERT_EQ(Grid()->DataRowCount(), 10);
  ClickMark(2);
  EXPECT_EQ(Marked(), (std::vector<int32_t>{2}));
  ClickMark(6);
  EXPECT_FALSE(Grid()->GetSelection(6));
  EXPECT_EQ(Marked(), (std::vector<int32_t>{2}));
  // Nor does a Shift range reach past the list from there.
  ClickMark(8, {ssShift});
  EXPECT_EQ(MarkCells(), (std::vector<int32_t>{2}));
  // The second click on record 2 removes the last mark, which also has to disable the button that
  // clears marks.
  ClickMark(2);
  EXPECT_EQ(child->Navigator->BookmarkCount(), 0);
  EXPECT_FALSE(child->SpeedDeselectAll->Enabled());
}

TEST_F(MarksTest, SelectAllInvertAndClearGiveTheirCountsAndHistoryLines) {
  OpenRecords(10);
  ClickMark(2);
  // One mark among ten records becomes nine, all but record 2.
  Press(child->SpeedInverse);
  EXPECT_EQ(child->Navigator->BookmarkCount(), 9);
  EXPECT_EQ(MarkCells(), (std::vector<int32_t>{1, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_NE(Story().find("current selection was inverse, total number of selected entries: 9."),
            std::string::npos);
  Press(child->SpeedSelectAll);
  EXPECT_EQ(child->Navigator->BookmarkCount(), 10);
  EXPECT_EQ(MarkCells(), Range(1, 10));
  EXPECT_NE(Story().find("all set was selected, total number of selected entries: 10."), std::string::npos);
  EXPECT_FALSE(child->SpeedSelectAll->Enabled());
  // Clearing asks first; No keeps the marks.
  messages->Answer(mrNo);
  Press(child->SpeedDeselectAll);
  EXPECT_EQ(child->Navigator->BookmarkCount(), 10);
  messages->Answer(mrYes);
  Press(child->SpeedDeselectAll);
  EXPECT_EQ(child->Navigator->BookmarkCount(), 0);
  EXPECT_EQ(MarkCells(), std::vector<int32_t>{});
  EXPECT_NE(Story().find("all current selection was cleared."), std::string::npos);
  // The two requests are the press answered No and the press answered Yes; the later calls must
  // leave this count unchanged.
  ASSERT_EQ(messages->Requests().size(), 2u);
  EXPECT_EQ(messages->Requests()[0].Text, "Really clear bookmarks?");
  EXPECT_EQ(messages->Requests()[0].DlgType, mtConfirmation);
  EXPECT_TRUE(messages->Requests()[0].Buttons == (TMsgDlgButtons{mbYes, mbNo}));
  // Without marks, and without messages, nothing is asked.
  child->SpeedDeselectAllClick(child->SpeedDeselectAll);
  child->SetDisplayMessage(false);
  Press(child->SpeedSelectAll);
  Press(child->SpeedDeselectAll);
  EXPECT_EQ(child->Navigator->BookmarkCount(), 0);
  EXPECT_EQ(messages->Requests().size(), 2u);
}

TEST_F(MarksTest, ASubsetOfThreeMarkedRecordsShowsThemAlone) {
  OpenRecords(10);
  int32_t requests = 0;
  // The counter is installed before the clicks, so the single request expected at the end also
  // shows that marking records sends none.
  child->UpdateRequest = [&](TObject*) { ++requests; };
  for (int32_t row : {2, 5, 9}) ClickMark(row);
  Press(child->SpeedMakeSet);
  EXPECT_EQ(child->ENumerator()->Count(), 3);
  EXPECT_EQ(child->Navigator->RecordCount(), 3);
  EXPECT_EQ(child->Navigator->BookmarkCount(), 0);
  EXPECT_EQ(child->Navigator->CurrentRecord(), 1);
  EXPECT_EQ(child->Caption(), "grid [1 out of 3(subset)]");
  EXPECT_EQ(GridIndexes(), Texts({2, 5, 9}));
  // Column 0 numbers positions in the shown list, not records of the database: records 2, 5 and 9
  // appear as 1, 2 and 3, and the fourth row is empty.
  const std::vector<std::string> numbers = ColumnTexts(0);
  EXPECT_EQ(std::vector(numbers.begin(), numbers.begin() + 4),
            (std::vector<std::string>{"0000001", "0000002", "0000003", ""}));
  EXPECT_EQ(MarkCells(), std::vector<int32_t>{});
  EXPECT_FALSE(child->SpeedMakeSet->Enabled());
  EXPECT_TRUE(child->SpeedSaveSet->Enabled());
  EXPECT_NE(Story().find(
                "current selection was used for new set generation, total number of entries in new set: 3."),
            std::string::npos);
  EXPECT_EQ(requests, 1);
  // Marks in the subset are marks of its own records.
  ClickMark(3);
  // Row 3 of the subset holds record 9 of the database, yet the mark is reported as 3: while a
  // subset is shown, marks count by position in it.
  EXPECT_EQ(Marked(), (std::vector<int32_t>{3}));
}

TEST_F(MarksTest, ASubsetWithoutMarksSaysSoAndKeepsTheList) {
  OpenRecords(10);
  // The handler is called directly, as no record is marked.
  child->SpeedMakeSetClick(child->SpeedMakeSet);
  EXPECT_EQ(QuestionTexts(), (std::vector<std::string>{"No selected record was found"}));
  EXPECT_EQ(messages->Requests()[0].DlgType, mtInformation);
  EXPECT_EQ(child->ENumerator()->Count(), 10);
  EXPECT_EQ(child->Caption(), "grid [1 out of 10(all)]");
  EXPECT_NE(Story().find("No selected record was found"), std::string::npos);
  child->SetDisplayMessage(false);
  child->SpeedMakeSetClick(child->SpeedMakeSet);
  // With messages off the second call shows nothing, so the one request is still that of the first
  // call.
  EXPECT_EQ(messages->Requests().size(), 1u);
}

// Answers are given to the message boxes in order, and Questions is how many boxes appear before
// the command goes on or gives up. Messages switches the window's messages, which affects the
// first question but not the second.
struct DeleteCase {
  const char* Name;
  std::vector<int32_t> Marks;
  bool Messages;
  std::vector<TModalResult> Answers;
  int Questions;
  bool Deleted;
};

class DeleteMarked : public MarksTest, public testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteMarked, AsksAndRemovesTheMarkedRecordsFromListGridAndDisk) {
  const DeleteCase& c = GetParam();
  OpenRecords(10);
  // Deletion needs update switched on; without it the command answers with the message that
  // updating is forbidden.
  UpdateOn();
  for (int32_t row : c.Marks) ClickMark(row);
  child->SetDisplayMessage(c.Messages);
  for (TModalResult answer : c.Answers) messages->Answer(answer);
  Press(child->SpeedDeleteList);
  const int32_t n = static_cast<int32_t>(c.Marks.size());
  const std::string first = std::to_string(n) + " selected records will be removed irrecoverably! Proceed?";
  const std::string second = "You have selected " + std::to_string(n) +
                             " records to remove from the disk! Please, confirm the operation.";
  // The first question depends on messages being on, the second on more than one record being
  // marked. Both are listed as if every answer were Yes, then the list is cut to the boxes
  // reached: five marks with messages and a first answer of No give two texts, cut to one.
  std::vector<std::string> asked;
  if (c.Messages) asked.push_back(first);
  if (n > 1) asked.push_back(second);
  asked.resize(static_cast<size_t>(c.Questions));
  EXPECT_EQ(QuestionTexts(), asked);
  for (const TMessageBoxRequest& request : messages->Requests()) EXPECT_EQ(request.DlgType, mtWarning);
  // Deleting 2, 3, 5, 7, 8 keeps 1, 4, 6, 9, 10, so five records remain in the list, the navigator
  // and the engine alike.
  std::vector<int32_t> kept;
  for (int32_t k = 1; k <= 10; ++k)
    if (!c.Deleted || std::find(c.Marks.begin(), c.Marks.end(), k) == c.Marks.end()) kept.push_back(k);
  const auto count = static_cast<int32_t>(kept.size());
  EXPECT_EQ(child->ENumerator()->Count(), count);
  EXPECT_EQ(child->Navigator->RecordCount(), count);
  EXPECT_EQ(engine->NTotalPhysical(), count);
  EXPECT_EQ(GridIndexes(), Texts(kept));
  // A new list starts at its first record; otherwise the last clicked record stays shown.
  const int32_t shown = c.Deleted ? 1 : c.Marks.back();
  EXPECT_EQ(child->Caption(),
            "grid [" + std::to_string(shown) + " out of " + std::to_string(count) + "(all)]");
  EXPECT_EQ(Marked(), c.Deleted ? std::vector<int32_t>{} : c.Marks);
  // The comparison works both ways: the history line must be there after a deletion and absent
  // when the user declined.
  EXPECT_EQ(Story().find(std::to_string(n) + " entries were deleted physically") != std::string::npos,
            c.Deleted);
  CloseWindow();
  EXPECT_EQ(StoredIndexes(), Texts(kept));
}

INSTANTIATE_TEST_SUITE_P(
    Questions, DeleteMarked,
    testing::Values(DeleteCase{"FiveMarksAskTwice", {2, 3, 5, 7, 8}, true, {mrYes, mrYes}, 2, true},
                    DeleteCase{"FiveMarksWithoutMessagesAskOnce", {2, 3, 5, 7, 8}, false, {mrYes}, 1, true},
                    DeleteCase{"OneMarkAsksOnce", {4}, true, {mrYes}, 1, true},
                    DeleteCase{"OneMarkWithoutMessagesAsksNothing", {4}, false, {}, 0, true},
                    DeleteCase{"NoToTheFirstQuestionKeepsThem", {2, 3, 5, 7, 8}, true, {mrNo}, 1, false},
                    DeleteCase{"NoToTheSecondQuestionKeepsThem", {2, 3, 5, 7, 8}, false, {mrNo}, 1, false},
                    DeleteCase{
                        "AQuestionClosedUnansweredKeepsThem", {2, 3, 5, 7, 8}, true, {mrCancel}, 1, false}),
    [](const testing::TestParamInfo<DeleteCase>& p) { return std::string(p.param.Name); });

TEST_F(MarksTest, DeletingWhileUpdateIsOffOrTheEngineRefusesChangesNothing) {
  OpenRecords(10);
  for (int32_t row : {2, 5}) ClickMark(row);
  // The texts before the refused deletion are kept to compare the grid's rows with afterwards.
  const std::vector<std::string> texts = ColumnTexts(Column("SMILES"));
  // Update off: the command says so.
  child->Manager()->FIsUpdateEnabled = false;
  child->SpeedDeleteListClick(child->SpeedDeleteList);
  EXPECT_EQ(QuestionTexts(), (std::vector<std::string>{StrUpdateForbidden}));
  // The engine refuses while a batch of edits is open.
  UpdateOn();
  // Both questions are answered Yes below, so what stops the deletion is the engine and not the
  // user.
  engine->BeginEditBatch();
  messages->Answer(mrYes);
  messages->Answer(mrYes);
  child->SpeedDeleteListClick(child->SpeedDeleteList);
  // One message that updating is forbidden, then the two questions for two marked records.
  EXPECT_EQ(messages->Requests().size(), 3u);
  EXPECT_EQ(child->ENumerator()->Count(), 10);
  EXPECT_EQ(child->Navigator->RecordCount(), 10);
  EXPECT_EQ(Marked(), (std::vector<int32_t>{2, 5}));
  EXPECT_EQ(MarkCells(), (std::vector<int32_t>{2, 5}));
  EXPECT_EQ(ColumnTexts(Column("SMILES")), texts);
  EXPECT_EQ(GridIndexes(), Texts(Range(1, 10)));
  // The batch is ended before the window closes and the database is read again from disk.
  EXPECT_TRUE(engine->EndEditBatch());
  EXPECT_EQ(Story().find("deleted physically"), std::string::npos);
  CloseWindow();
  EXPECT_EQ(StoredIndexes(), Texts(Range(1, 10)));
}

// The edit pending on the shown record is dropped with the deletion; saved after the later records
// closed up, it would land on another record.
TEST_F(MarksTest, AnEditPendingWhenMarkedRecordsAreDeletedIsWrittenNowhere) {
  OpenRecords(10);
  AddSmilesElement();
  UpdateOn();
  child->Navigator->Clickulator(5);
  const std::vector<std::string> smiles = ColumnTexts(Column("SMILES"));
  const int32_t col = Column("SMILES");
  Grid()->SetCol(col);
  Grid()->SetEditorMode(true);
  // Selecting the whole text first makes the typed characters replace it instead of adding to it.
  Grid()->InplaceEditor()->SelectAll();
  TypeText(Grid(), "CCO");
  Grid()->SetEditorMode(false);
  // Leaving the editor keeps the change pending on the shown record; without this the test would
  // have no edit to drop.
  ASSERT_TRUE(child->Modified());
  // The marks are set through the navigator because a click in the grid would also change the
  // shown record, and the edit has to stay pending on it.
  child->Navigator->SetBookmark(1, true);
  child->Navigator->SetBookmark(2, true);
  messages->Answer(mrYes);
  messages->Answer(mrYes);
  child->SpeedDeleteListClick(child->SpeedDeleteList);
  ASSERT_EQ(child->ENumerator()->Count(), 8);
  EXPECT_FALSE(child->Modified());
  CloseWindow();
  // With records 1 and 2 gone, each later record moves down by two: new record en was en + 2, at
  // zero-based index en + 1, so record 1 is compared with smiles[2]. The texts were taken before
  // the typing, so "CCO" turning up in a changed record would fail here.
  for (int32_t en = 1; en <= 8; ++en)
    EXPECT_EQ(StoredText(en, "SMILES"), smiles[static_cast<size_t>(en + 1)]) << "record " << en;
}

// Record 3 is bit 2 of word 1, record 40 bit 7 of word 2; 64 records keep three words.
TEST_F(MarksTest, TheBookmarkFileKeepsTheMarksAndRowHeightsAndReopeningShowsTheLastMark) {
  OpenRecords(64);
  ASSERT_EQ(Grid()->DataRowCount(), 10);
  child->Navigator->SetBookmark(3, true);
  child->Navigator->SetBookmark(40, true);
  CloseWindow();
  // The file is a run of 32-bit words: three words of marks, the number of rows, then one height
  // per row, 14 words for this grid.
  EXPECT_EQ(ScratchFolder::Read(BookmarkFileName(base)),
            Le({0x4, 0x80, 0, 10, 19, 19, 19, 19, 19, 19, 19, 19, 19, 19}));
  Open();
  EXPECT_EQ(Marked(), (std::vector<int32_t>{3, 40}));
  EXPECT_EQ(child->Navigator->CurrentRecord(), 40);
  EXPECT_EQ(child->Caption(), "grid [40 out of 64(all)]");
  // Record 40 is far below the ten rows first shown, so the grid has to scroll to it and make its
  // row the current one.
  EXPECT_EQ(Grid()->Cells(0, Grid()->Row()), "0000040");
  EXPECT_TRUE(Grid()->GetSelection(static_cast<uint32_t>(Grid()->Row())));
}

// The file holds the marks over the full list, which is what the next opening shows.
TEST_F(MarksTest, MarksSetWhileASubsetIsShownComeBackOnTheSameRecords) {
  OpenRecords(64);
  for (int32_t k : {10, 20, 30, 40, 50}) child->Navigator->SetBookmark(k, true);
  Press(child->SpeedMakeSet);
  ASSERT_EQ(GridIndexes(), Texts({10, 20, 30, 40, 50}));
  // Rows 2 and 4 of the subset are records 20 and 40. Saving the subset's positions unchanged
  // would bring the marks back on records 2 and 4.
  ClickMark(2);
  ClickMark(4);
  CloseWindow();
  Open();
  EXPECT_EQ(Marked(), (std::vector<int32_t>{20, 40}));
  EXPECT_EQ(child->Navigator->CurrentRecord(), 40);
}

TEST_F(MarksTest, AFileWithTwentyFiveRowsRestoresTheMarksAndKeepsTheGridsLayout) {
  OpenRecords(64);
  // The layout before closing is the reference: the file written below must not change it.
  const int32_t rows = Grid()->RowCount(), height = Grid()->RowHeights(1), panel = child->PanelGrid->Height();
  CloseWindow();
  auto marks = std::make_unique<TVirtArray>(MarkWordCount(64), 4);
  SetVirtArrayBit(marks.get(), 40, true);
  // The file's 25 rows of height 40 match neither the count nor the heights of the grid, so a
  // layout taken from it would show in the checks below.
  ASSERT_TRUE(WriteBookmarkFile(BookmarkFileName(base), *marks, std::vector<int32_t>(25, 40)));
  Open();
  EXPECT_EQ(Marked(), (std::vector<int32_t>{40}));
  EXPECT_EQ(child->Navigator->CurrentRecord(), 40);
  EXPECT_EQ(Grid()->RowCount(), rows);
  EXPECT_EQ(Grid()->RowHeights(1), height);
  EXPECT_EQ(child->PanelGrid->Height(), panel);
}

TEST_F(MarksTest, ScreenshotOfAGridWithMarks) {
  MakeDatabase(40, {{"", 150, 0xFFFFFF}, {"SMILES", 260, 0xFFFFE0}, {"Index", 60, 0xE0F0FF}}, 10);
  Open(900, 760);
  child->PanelGrid->SetHeight(3 * 151 + 19 + 24);
  ProcessEvents();
  child->GrabBar1Move(child->Splitter1);
  ProcessEvents();
  ClickMark(1);
  ClickMark(3);
  ProcessEvents();
  const std::string path = folder.Name("marks.png");
  ASSERT_TRUE(GrabToPng(child, path));
  // The extra copy is made when the variable is set, and its result is not checked, so a folder
  // that cannot be written does not fail the test.
  if (const char* keep = std::getenv("ZARN_SCREENSHOT_DIR"))
    GrabToPng(child, std::string(keep) + "/marks.png");
  EXPECT_EQ(MarkCells(), (std::vector<int32_t>{1, 3}));
  // The top of a marked row's mark cell holds the mark's picture (the current row's arrow is drawn
  // lower down): it differs from an unmarked one.
  const QImage image = Grab(Grid());
  const auto cell = [&](int32_t Row) {
    const TRect r = Grid()->CellRect(1, Row);
    return image.copy(r.Left, r.Top, r.Right - r.Left, 20);
  };
  // Row 3 was clicked last and is the current row, while row 1 is merely marked; their strips are
  // equal because the 20 pixels copied from the top end above the arrow.
  EXPECT_NE(cell(1), cell(2));
  EXPECT_EQ(cell(1), cell(3));
}

}  // namespace
