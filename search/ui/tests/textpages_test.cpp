// The query form's number, text, list and date pages: rows added, deleted and cleared, texts read
// from files or combined with them, list items picked over the cell or read by identifier, the
// controls that follow each other and the saved options.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/gui/buttons.h"
#include "platform/gui/comctrls.h"
#include "platform/gui/datetimepicker.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/keys.h"
#include "schema/ui/listcontrols.h"
#include "search/ui/tests/valuepagestest.h"

using namespace gui_test;

namespace {

using TTable = std::vector<std::vector<AnsiString>>;

// ---- Adding, deleting and clearing rows of the text and list grids ----

struct TRowPage {
  const char* Name;
  const char* Field;
  // Pointers to members name the controls of one page without needing a form. Each test makes its
  // own form, so they are applied to it at run time, as in `f.*p.Grid`, and one test body serves
  // both pages.
  TStringGrid* TFormSearch::*Grid;
  TBitBtn* TFormSearch::*Add;
  TBitBtn* TFormSearch::*Delete;
  TBitBtn* TFormSearch::*Clear;
  TRadioGroup* TFormSearch::*RowLogic;
};

class RowButtons : public ValuePagesTest, public ::testing::WithParamInterface<TRowPage> {};

// Walks one page through add, delete, a refused clear and an accepted clear. The steps build on
// each other, so a step added in the middle must leave the rows that the later checks expect.
TEST_P(RowButtons, EnableAndDisableTheirControlsAndNoKeepsEverything) {
  const TRowPage& p = GetParam();
  ASSERT_NO_FATAL_FAILURE(ChooseField(p.Field));
  TFormSearch& f = *form;
  TStringGrid* grid = f.*p.Grid;
  // A fresh page has a single data row, which leaves nothing to combine by row logic and nothing
  // to clear.
  EXPECT_FALSE((f.*p.Clear)->Enabled());
  EXPECT_FALSE((f.*p.RowLogic)->Enabled());
  grid->SetCells(0, 1, "first");
  Click(f.*p.Add);
  // RowCount includes the title row, so two data rows give 3. Data rows count from 1, and the
  // added row, number 2, becomes the current one.
  EXPECT_EQ(grid->RowCount(), 3);
  EXPECT_EQ(grid->Row(), 2);
  EXPECT_TRUE((f.*p.Clear)->Enabled());
  EXPECT_TRUE((f.*p.RowLogic)->Enabled());
  EXPECT_TRUE((f.*p.Add)->Enabled());
  grid->SetCells(0, 2, "second");
  // The current (last) row goes: the row before it becomes current.
  Click(f.*p.Delete);
  EXPECT_EQ(Rows(grid), (TTable{{"first"}}));
  EXPECT_EQ(grid->Row(), 1);
  EXPECT_FALSE((f.*p.RowLogic)->Enabled());
  Click(f.*p.Add);
  grid->SetCells(0, 2, "second");
  // The reply has to be set before the click, because the question is asked and answered while the
  // click is being handled.
  boxes->Answer(mrNo);
  Click(f.*p.Clear);
  EXPECT_EQ(Texts(), std::vector<AnsiString>{"All data will be deleted from query. Really clear?"});
  EXPECT_EQ(boxes->Requests()[0].DlgType, mtWarning);
  EXPECT_EQ(Rows(grid), (TTable{{"first"}, {"second"}}));
  EXPECT_TRUE((f.*p.Clear)->Enabled());
  boxes->Answer(mrYes);
  Click(f.*p.Clear);
  // Clearing leaves one empty data row, never a grid without any, and brings the two controls back
  // to the state checked at the start.
  EXPECT_EQ(Rows(grid), (TTable{{""}}));
  EXPECT_FALSE((f.*p.Clear)->Enabled());
  EXPECT_FALSE((f.*p.RowLogic)->Enabled());
}

// The lambda turns Name into the last part of the test's name, so each Name must be unique and
// made only of characters that googletest accepts there.
INSTANTIATE_TEST_SUITE_P(
    Pages, RowButtons,
    ::testing::Values(TRowPage{"Text", "Name", &TFormSearch::StringGridString, &TFormSearch::BitAddRowString,
                               &TFormSearch::BitDeleteRowString, &TFormSearch::BitClearString,
                               &TFormSearch::RadioRows},
                      TRowPage{"List", "Colour", &TFormSearch::StringGridList, &TFormSearch::BitAddRowList,
                               &TFormSearch::BitDeleteRowList, &TFormSearch::BitClearList,
                               &TFormSearch::RadioRowMatchList}),
    [](const auto& p) { return std::string(p.param.Name); });

// ---- "Read f&ile..." ----

struct TReadCase {
  const char* Name;
  const char* Field;
  // The exact bytes of the file, line ends included, so that a case can mix CRLF, LF and CR or
  // leave out the last line end.
  std::string Bytes;
  // One inner vector for each data row and one string for each column. The title row is not part
  // of it.
  TTable Expected;
};

class ReadFile : public ValuePagesTest, public ::testing::WithParamInterface<TReadCase> {};

// The grid starts with the text "old", which is in no expected table, so a read that appended to
// the rows instead of replacing them would fail.
TEST_P(ReadFile, FillsOneRowForEachNonEmptyLine) {
  const TReadCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(ChooseField(c.Field));
  form->StringGridString->SetCells(0, 1, "old");
  Choose(folder.Write("names.txt", c.Bytes));
  Click(form->BitReadFile);
  EXPECT_EQ(Rows(form->StringGridString), c.Expected);
  EXPECT_TRUE(boxes->Requests().empty());
  EXPECT_EQ(filters, std::vector<AnsiString>{"Text file (*.txt)|*.txt; *.lst"});
  // Clear and the row logic follow the number of rows read: one row leaves both disabled, while
  // two, as from "Aspirin" and "Caffeine", enable both.
  const bool several = c.Expected.size() > 1;
  EXPECT_EQ(form->RadioRows->Enabled(), several);
  EXPECT_EQ(form->BitClearString->Enabled(), several);
}

// A line is cut at single blanks until the last column, which takes the whole rest. With two
// columns "alpha beta gamma" gives "alpha" and "beta gamma", and "alpha  beta" gives "alpha" and "
// beta", keeping the second blank. With one column nothing is cut.
INSTANTIATE_TEST_SUITE_P(
    Files, ReadFile,
    ::testing::Values(
        TReadCase{"ThreeWordsIntoTwoColumns", "Synonyms", "alpha beta gamma\r\n", {{"alpha", "beta gamma"}}},
        TReadCase{"ThreeWordsIntoOneColumn", "Name", "alpha beta gamma\r\n", {{"alpha beta gamma"}}},
        TReadCase{"TwoBlanksGiveAnEmptyWord", "Synonyms", "alpha  beta\r\n", {{"alpha", " beta"}}},
        TReadCase{"AShortLineLeavesTheLastColumnEmpty", "Synonyms", "alpha\r\n", {{"alpha", ""}}},
        TReadCase{"CRLFLineEnds", "Name", "Aspirin\r\n\r\nCaffeine\r\n", {{"Aspirin"}, {"Caffeine"}}},
        TReadCase{"LFLineEnds", "Name", "Aspirin\n\nCaffeine\n", {{"Aspirin"}, {"Caffeine"}}},
        TReadCase{"CRLineEnds", "Name", "Aspirin\r\rCaffeine", {{"Aspirin"}, {"Caffeine"}}},
        TReadCase{"Windows1252TextStaysAsItIs", "Name", "Caf\xE9ine\r\n", {{"Caf\xE9ine"}}}),
    [](const auto& p) { return std::string(p.param.Name); });

// A file without any non-empty line counts as an error when reading, and the old rows must survive
// it. Adding from such a file, tested further down, leaves the grid alone too but shows no
// message.
TEST_F(ValuePagesTest, AFileOfEmptyLinesIsReportedAndChangesNothing) {
  ASSERT_NO_FATAL_FAILURE(ChooseField("Name"));
  form->StringGridString->SetCells(0, 1, "kept");
  const AnsiString empty = folder.Write("empty.txt", "\r\n\r\n\n");
  Choose(empty);
  Click(form->BitReadFile);
  EXPECT_EQ(Texts(), std::vector<AnsiString>{"File " + empty + " is empty."});
  EXPECT_EQ(boxes->Requests()[0].DlgType, mtError);
  EXPECT_EQ(Rows(form->StringGridString), (TTable{{"kept"}}));
}

TEST_F(ValuePagesTest, AFileThatCannotBeOpenedOrACancelChangesNothing) {
  ASSERT_NO_FATAL_FAILURE(ChooseField("Name"));
  form->StringGridString->SetCells(0, 1, "kept");
  // Each round tries both buttons with the same choice, and the name in the failure message tells
  // which round broke.
  for (const AnsiString& name : {folder.Name("missing.txt"), AnsiString()}) {
    Choose(name);
    Click(form->BitReadFile);
    Click(form->BitAddFile);
    EXPECT_EQ(Rows(form->StringGridString), (TTable{{"kept"}})) << name;
  }
  // On this page a file that cannot be opened is passed over silently. The list page's identifier
  // file is different: there the same failure shows a message.
  EXPECT_TRUE(boxes->Requests().empty());
}

TEST_F(ValuePagesTest, RandomBytesAndAOneMegabyteLineFillTheGrid) {
  ASSERT_NO_FATAL_FAILURE(ChooseField("Synonyms"));
  // The fixed seed gives the same bytes on every run, so a failure can be repeated. The 200000
  // bytes will hold zero bytes and stray CR and LF characters among the rest.
  std::mt19937 random(144);
  std::string bytes(200000, '\0');
  for (char& b : bytes) b = static_cast<char>(random());
  Choose(folder.Write("random.txt", bytes));
  Click(form->BitReadFile);
  // More than 2 means at least two data rows below the title. The content of random rows is not
  // compared.
  EXPECT_GT(form->StringGridString->RowCount(), 2);
  const std::string line(1 << 20, 'x');
  Choose(folder.Write("long.txt", "a " + line + "\r\nb"));
  Click(form->BitReadFile);
  // The line of 1048576 characters must arrive whole in the second column, after the cut at the
  // first blank. The final "b" has no line end and still gets its row, and nothing of the random
  // rows remains.
  EXPECT_EQ(Rows(form->StringGridString), (TTable{{"a", line}, {"b", ""}}));
}

// ---- "Add data from file..." ----

struct TAddCase {
  const char* Name;
  // The texts of the first column before the file is added, one for each data row. An empty string
  // makes an empty row.
  std::vector<AnsiString> Texts;
  std::string Bytes;
  TTable Expected;
};

class AddFile : public ValuePagesTest, public ::testing::WithParamInterface<TAddCase> {};

TEST_P(AddFile, CombinesTheTextsWithTheLines) {
  const TAddCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(ChooseField("Name"));
  for (size_t i = 0; i < c.Texts.size(); ++i) {
    // The grid already has its first data row, so a row is added only from the second text on.
    // Text i goes to row i + 1, below the title.
    if (i > 0) Click(form->BitAddRowString);
    form->StringGridString->SetCells(0, static_cast<int32_t>(i) + 1, c.Texts[i]);
  }
  Choose(folder.Write("suffixes.txt", c.Bytes));
  Click(form->BitAddFile);
  EXPECT_EQ(Rows(form->StringGridString), c.Expected);
  EXPECT_TRUE(boxes->Requests().empty());
}

// Texts and lines are joined with an underscore, the texts in the outer loop: x and y with 1 and 2
// give x_1, x_2, y_1, y_2. If no text is filled in, the lines become rows as they are, without an
// underscore.
INSTANTIATE_TEST_SUITE_P(
    Files, AddFile,
    ::testing::Values(
        TAddCase{"EachTextWithEachLine", {"x", "y"}, "1\r\n2\r\n", {{"x_1"}, {"x_2"}, {"y_1"}, {"y_2"}}},
        TAddCase{"AnEmptyGridTakesTheLines", {""}, "1\r\n\r\n2\n", {{"1"}, {"2"}}},
        TAddCase{"EmptyTextsAreLeftOut", {"x", "", "y"}, "1", {{"x_1"}, {"y_1"}}},
        TAddCase{"AFileOfEmptyLinesChangesNothing", {"x", "y"}, "\r\n\r\n", {{"x"}, {"y"}}}),
    [](const auto& p) { return std::string(p.param.Name); });

// The message does not stop the addition. The rows are rebuilt from the first column alone, so
// "other" is gone from the second one afterwards.
TEST_F(ValuePagesTest, AddingToSeveralColumnsSaysOnlyTheFirstIsUsed) {
  ASSERT_NO_FATAL_FAILURE(ChooseField("Synonyms"));
  form->StringGridString->SetCells(0, 1, "x");
  form->StringGridString->SetCells(1, 1, "other");
  Choose(folder.Write("suffixes.txt", "1\r\n"));
  Click(form->BitAddFile);
  EXPECT_EQ(Texts(), std::vector<AnsiString>{"Strings can be added only for single-column data"});
  EXPECT_EQ(Rows(form->StringGridString), (TTable{{"x_1", ""}}));
}

// ---- The list grid ----

class ListPage : public ValuePagesTest {
 protected:
  void SetUp() override {
    ValuePagesTest::SetUp();
    ChooseField("Colour");
  }
  // A press on a cell of the list grid, as the user's click gives it.
  void Press(int32_t Col, int32_t Row) {
    // The middle of the cell is pressed, in the grid's own coordinates, which keeps the point
    // clear of the borders between cells.
    const TRect r = form->StringGridList->CellRect(Col, Row);
    MouseDown(form->StringGridList, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    MouseUp(form->StringGridList, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }
  // Picks the item of this name in the editor over row Row, and lets the editor go.
  void Pick(int32_t Row, const AnsiString& Name) {
    // The editor exists only after a press on the cell, so this must come first. Setting the index
    // alone does not finish the choice: Select hands it to the grid, and ProcessEvents then lets
    // the editor be released, so the next Pick starts without one.
    Press(0, Row);
    TListEditCombo* editor = form->ListEditor();
    ASSERT_NE(editor, nullptr);
    // This is the item's position in the editor's list, not its identifier. IndexOf gives -1 for
    // an unknown name, which the next check stops.
    const int32_t index = editor->Items().IndexOf(Name);
    ASSERT_GE(index, 0) << Name;
    editor->SetItemIndex(index);
    editor->Select();
    ProcessEvents();
    EXPECT_EQ(form->ListEditor(), nullptr);
  }
};

TEST_F(ListPage, APressOpensTheEditorOverTheCellAndTheChoiceGoesIntoIt) {
  Press(0, 1);
  TListEditCombo* editor = form->ListEditor();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->Parent(), form->QueryList);
  TRect cell = form->StringGridList->CellRect(0, 1);
  // The editor is a child of QueryList and not of the grid, so the cell's position is shifted by
  // the grid's own Left and Top. The extra 1 puts it just inside the cell's edge.
  EXPECT_EQ(editor->Left(), cell.Left + form->StringGridList->Left() + 1);
  EXPECT_EQ(editor->Top(), cell.Top + form->StringGridList->Top() + 1);
  EXPECT_EQ(editor->Font()->Color(), clBlack);
  // A weak pointer watches the editor's life without prolonging it, so the test can ask whether it
  // is gone without touching a freed object.
  const std::weak_ptr<void> alive = editor->AliveToken();
  editor->SetItemIndex(editor->Items().IndexOf("Green"));
  editor->Select();
  EXPECT_EQ(Rows(form->StringGridList), (TTable{{"Green"}}));
  EXPECT_EQ(Identifiers(form->StringGridList), std::vector<intptr_t>{2});
  // Freed once its event is over.
  EXPECT_FALSE(alive.expired());
  ProcessEvents();
  EXPECT_TRUE(alive.expired());
  // A press on the title row opens nothing.
  Press(0, 0);
  EXPECT_EQ(form->ListEditor(), nullptr);
}

TEST_F(ListPage, DeletingAMiddleRowKeepsNamesWithTheirIdentifiers) {
  Pick(1, "Red");
  Click(form->BitAddRowList);
  // An added list row holds a single blank, not an empty string, until an item is picked.
  EXPECT_EQ(form->StringGridList->Cells(0, 2), " ");
  Pick(2, "Green");
  Click(form->BitAddRowList);
  Pick(3, "Blue");
  // Delete works on the current row. Without this line the last added row, Blue, would go instead
  // of Green.
  form->StringGridList->SetRow(2);
  Click(form->BitDeleteRowList);
  EXPECT_EQ(Rows(form->StringGridList), (TTable{{"Red"}, {"Blue"}}));
  // Names and identifiers must move up together: 1, 2, 3 becomes 1, 3. Row 2 stays current and now
  // shows Blue.
  EXPECT_EQ(Identifiers(form->StringGridList), (std::vector<intptr_t>{1, 3}));
  EXPECT_EQ(form->StringGridList->Row(), 2);
}

TEST_F(ListPage, DeletingTheOnlyRowEmptiesTheQuery) {
  Pick(1, "Blue");
  Click(form->BitDeleteRowList);
  EXPECT_EQ(Rows(form->StringGridList), (TTable{{""}}));
  // The only row is emptied rather than removed, and its identifier returns to 0, the value of a
  // row without an item.
  EXPECT_EQ(Identifiers(form->StringGridList), std::vector<intptr_t>{0});
  EXPECT_FALSE(form->BitClearList->Enabled());
}

// Only the number at the start of a line counts: blanks before it and words after it are ignored,
// so "3 the blue one" gives Blue. A line without a number, "none", still takes a row, with
// identifier 0 and an empty name. The picked Red is replaced.
TEST_F(ListPage, AnIdentifierFileFillsRowsWithTheItemsNames) {
  Pick(1, "Red");
  Choose(folder.Write("ids.txt", "3 the blue one\r\n  2\r\nnone\r\n4\n"));
  Click(form->Label16);
  EXPECT_EQ(Rows(form->StringGridList), (TTable{{"Blue"}, {"Green"}, {""}, {"Yellow"}}));
  EXPECT_EQ(Identifiers(form->StringGridList), (std::vector<intptr_t>{3, 2, 0, 4}));
  EXPECT_TRUE(boxes->Requests().empty());
}

TEST_F(ListPage, AnIdentifierFileThatCannotBeOpenedSaysSoAndChangesNothing) {
  Pick(1, "Red");
  const AnsiString missing = folder.Name("missing.txt");
  Choose(missing);
  Click(form->Label16);
  EXPECT_EQ(Texts(), std::vector<AnsiString>{"Can not open file " + missing});
  EXPECT_EQ(Rows(form->StringGridList), (TTable{{"Red"}}));
  EXPECT_EQ(Identifiers(form->StringGridList), std::vector<intptr_t>{1});
}

TEST_F(ListPage, AReleaseThatArrivesAfterTheFormIsGoneDoesNothing) {
  Press(0, 1);
  TListEditCombo* editor = form->ListEditor();
  ASSERT_NE(editor, nullptr);
  const std::weak_ptr<void> alive = editor->AliveToken();
  editor->SetItemIndex(editor->Items().IndexOf("Red"));
  editor->Select();
  // Select has left the editor's release waiting in the event queue. Destroying the form now frees
  // the editor first, and the ProcessEvents below must then cope with a release whose target no
  // longer exists.
  form.reset();
  EXPECT_TRUE(alive.expired());
  ProcessEvents();
  // A form closed while its editor is open frees the editor with it.
  MakeForm();
  ASSERT_NO_FATAL_FAILURE(ChooseField("Colour"));
  // This time nothing is selected, so the editor is still open when the form goes.
  Press(0, 1);
  ASSERT_NE(form->ListEditor(), nullptr);
  const std::weak_ptr<void> open = form->ListEditor()->AliveToken();
  form.reset();
  EXPECT_TRUE(open.expired());
  ProcessEvents();
}

// ---- Numbers, texts and dates: the controls that follow a check box ----

struct TFollowCase {
  const char* Name;
  const char* Field;
  TCheckBox* TFormSearch::*Box;
  // The followers have different types, and pointers to members of different types do not fit in
  // one vector. Functions that all return TControl* do, and they look the control up in the form
  // of the running test.
  std::vector<TControl* (*)(TFormSearch&)> Followers;
};

class FollowingControls : public ValuePagesTest, public ::testing::WithParamInterface<TFollowCase> {};

TEST_P(FollowingControls, AreEnabledExactlyWhenTheBoxIsNotChecked) {
  const TFollowCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(ChooseField(c.Field));
  TCheckBox* box = form.get()->*c.Box;
  for (const bool checked : {true, false}) {
    // A click toggles the box, so it is clicked only when its state differs from the wanted one.
    // The test therefore works whichever state the form starts with.
    if (box->Checked() != checked) Click(box);
    ASSERT_EQ(box->Checked(), checked);
    for (TControl* (*follower)(TFormSearch&) : c.Followers)
      EXPECT_EQ(follower(*form)->Enabled(), !checked) << follower(*form)->Name();
  }
}

// The lambda captures nothing, so it converts to the plain function pointer that Followers holds.
// The explicit return type turns the member's own pointer type into TControl*.
#define FOLLOWER(member) [](TFormSearch& f) -> TControl* { return f.member; }

INSTANTIATE_TEST_SUITE_P(Pages, FollowingControls,
                         ::testing::Values(TFollowCase{"ExactValue",
                                                       "Mass",
                                                       &TFormSearch::CheckExactNumber,
                                                       {FOLLOWER(EditMaximalNumber),
                                                        FOLLOWER(LabelNumericalMaximal)}},
                                           TFollowCase{"ExactDate",
                                                       "Added",
                                                       &TFormSearch::CheckExactDate,
                                                       {FOLLOWER(DateEditTo), FOLLOWER(LabelToDate)}},
                                           TFollowCase{"ExactString",
                                                       "Name",
                                                       &TFormSearch::CheckExactString,
                                                       {FOLLOWER(CheckWholeWord), FOLLOWER(CheckBeginning)}}),
                         [](const auto& p) { return std::string(p.param.Name); });

// The hint is compared with the box's state rather than with a fixed value, and two clicks cover
// both states whatever the first one was.
TEST_F(ValuePagesTest, BeginningOfPhraseShowsTheRangeHint) {
  ASSERT_NO_FATAL_FAILURE(ChooseField("Name"));
  Click(form->CheckBeginning);
  EXPECT_EQ(form->StringGridString->ShowHint(), form->CheckBeginning->Checked());
  Click(form->CheckBeginning);
  EXPECT_EQ(form->StringGridString->ShowHint(), form->CheckBeginning->Checked());
}

// Numbers and texts have a save button and a registry key each, so both pages are visited and
// saved separately. The registry is checked first, then a new form, which tells a failure in
// saving from one in loading.
TEST_F(ValuePagesTest, SavedNumberAndTextOptionsAreReadBackByANewForm) {
  ASSERT_NO_FATAL_FAILURE(ChooseField("Mass"));
  form->RadioQueryNumberRange->SetItemIndex(0);
  Click(form->BitNumberSaveOptions);
  ASSERT_NO_FATAL_FAILURE(ChooseField("Synonyms"));
  Click(form->CheckCase);
  Click(form->CheckWholeWord);
  Click(form->CheckBeginning);
  form->RadioColumns->SetItemIndex(1);
  form->RadioRows->SetItemIndex(0);
  Click(form->BitSaveStringOptions);
  {
    // The readers live in a block of their own, so they are gone before the new form reads the
    // same keys.
    TRegistry numbers(KEY_READ), texts(KEY_READ);
    ASSERT_TRUE(numbers.OpenKeyReadOnly("Software\\Norvane\\Vomar\\OPTIONS_NUMERICAL"));
    EXPECT_EQ(numbers.ReadInteger("RangeSearch"), 0);
    ASSERT_TRUE(texts.OpenKeyReadOnly("Software\\Norvane\\Vomar\\OPTIONS_ANSIString"));
    EXPECT_TRUE(texts.ReadBool("CaseSensitive"));
    EXPECT_EQ(texts.ReadInteger("StringColumnMatch"), 1);
    EXPECT_EQ(texts.ReadInteger("StringRowMatch"), 0);
  }
  // No field is chosen on the new form, so the options have to be loaded while the form is made,
  // not when a page is first shown.
  MakeForm();
  EXPECT_EQ(form->RadioQueryNumberRange->ItemIndex(), 0);
  EXPECT_TRUE(form->CheckCase->Checked());
  EXPECT_TRUE(form->CheckWholeWord->Checked());
  EXPECT_TRUE(form->CheckBeginning->Checked());
  EXPECT_EQ(form->RadioColumns->ItemIndex(), 1);
  EXPECT_EQ(form->RadioRows->ItemIndex(), 0);
}

}  // namespace
