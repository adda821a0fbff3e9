// The record field grid's popup menu: its items by column type and grid state, clearing cells,
// columns, rows and the grid, the clipboard of cells and columns, and sorting by a column.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "core/ui/sortsel.h"
#include "forms/fieldclipboard.h"
#include "forms/ui/fieldformats.h"
#include "forms/ui/specialstringgrid.h"
#include "forms/ui/tests/allgridedittest.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/pictures.h"
#include "platform/gui/clipbrd.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/menus.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/datetime.h"

using namespace gui_test;

namespace {

// Chooses commands from the grid's popup menu as a user does: a right click on a cell sets up the
// items for that cell, and the picked item then works on it. Confirmations and messages go through
// the scripted presenter of the base fixture, and the sort dialog through OnNextModal. The checks
// compare the shown texts, the stored values and the object pointers of the cells, since a command
// has to keep all three in step.
class AllGridPopup : public TAllGridEditTest {
 protected:
  // Opens the menu with a right click on the cell, as the user does.
  void OpenMenu(TAllGrid& Grid, int32_t Col, int32_t Row) {
    // A menu left open from an earlier step is closed before the click. After the click the menu
    // is closed again, but its items keep the states set for this cell, so they can be read or
    // picked.
    Grid.Popup()->ClosePopup();
    ClickCell(Grid, Col, Row, mbRight);
    Grid.Popup()->ClosePopup();
  }
  void Choose(TAllGrid& Grid, int32_t Col, int32_t Row, int32_t Item) {
    OpenMenu(Grid, Col, Row);
    PickMenuItem(Grid.MenuItem(Item));
  }
  // A picture of W x H pixels in a cell.
  static void PutPicture(TAllGrid& Grid, int32_t Col, int32_t Row, int32_t W, int32_t H) {
    TBitmap bitmap;
    bitmap.SetSize(W, H);
    // The picture is handed to the cell as a plain pointer and is not deleted here.
    auto* picture = new TPicture();
    picture->SetGraphic(&bitmap);
    Grid.SetObjects(Col, Row, picture);
    // A single space is the text of a cell that holds an object; an empty text would mark it as
    // empty.
    Grid.SetCells(Col, Row, " ");
  }
};

TEST_F(AllGridPopup, TheMenuHasItsItemsInOrderWithTheirNames) {
  TAllGrid* grid = Filled();
  EXPECT_EQ(grid->Popup()->Name(), "All_Grid");
  EXPECT_EQ(grid->PopupMenu(), grid->Popup());
  // An array grid's menu ends with its SD file items.
  ASSERT_EQ(grid->Popup()->Items()->Count(), agSDExport + 1);
  const char* captions[] = {"&New row",
                            "&Delete row",
                            "-",
                            "Clear c&ell",
                            "Clear col&umn",
                            "Clear &row",
                            "Clear &all",
                            "-",
                            "&Load...",
                            "&Save...",
                            "&Copy",
                            "Copy &table",
                            "&Paste",
                            "D&ialog edit...",
                            "-",
                            "&Full screen",
                            "-",
                            "S&ort",
                            "Draw at cen&ter of cell",
                            "Stretch dra&w",
                            "-",
                            "Import SD file...",
                            "Export SD file..."};
  // Position p of the table has to match the item constants, separators included, because MenuItem
  // is called with those constants everywhere else.
  for (int32_t p = 0; p <= agSDExport; ++p) EXPECT_EQ(grid->MenuItem(p)->Caption(), captions[p]) << p;
  EXPECT_EQ(grid->MenuItem(agNewRow)->Name(), "All_Grid0");
  EXPECT_EQ(grid->MenuItem(agCopy)->Name(), "All_Grid10");
  // Copy table has no name and is left out of the numbering, so the names after it lag one behind
  // the positions: Paste is item 12 but "All_Grid11", and Stretch draw is item 19 but
  // "All_Grid18".
  EXPECT_EQ(grid->MenuItem(agCopyTable)->Name(), "");
  EXPECT_EQ(grid->MenuItem(agPaste)->Name(), "All_Grid11");
  EXPECT_EQ(grid->MenuItem(agStretchDraw)->Name(), "All_Grid18");
  EXPECT_EQ(grid->MenuItem(agSDImport)->Name(), "SDImport");
  EXPECT_EQ(grid->MenuItem(agSDExport)->Name(), "SDExport");

  TPopupMenu other(form);
  other.SetName("Other");
  // A menu other than the grid's own is answered with a message and not treated as one of its
  // commands.
  grid->PopupClick(&other);
  ASSERT_EQ(boxes->Requests().size(), 1u);
  EXPECT_EQ(boxes->Requests()[0].Text, "Unknown popup menu. Please, contact with supplier.");
}

// What the menu shows and enables on a cell of each column type.
struct TMenuCase {
  // Also becomes the last part of the test's name, so it has to be unique and made of letters and
  // digits only.
  const char* Name;
  int32_t Col, Row;
  bool Editable;
  std::vector<int32_t> Shown;    // visible items among the conditional ones
  std::vector<int32_t> Enabled;  // enabled items among the visible non-lines
};

// Joins the menu helpers with a case from the table, so one test body serves all column types.
class AllGridMenuStates : public AllGridPopup, public testing::WithParamInterface<TMenuCase> {};

TEST_P(AllGridMenuStates, ShowAndEnableTheItemsOfTheCell) {
  const TMenuCase& c = GetParam();
  TAllGrid* grid = Filled(c.Editable);
  // The clipboard is set before the menu opens, because the state of Paste is worked out at that
  // moment. The text reads as a number, so a Real column can take it, while structure and picture
  // columns find nothing of their kind.
  Clipboard()->SetAsText("12.5");
  OpenMenu(*grid, c.Col, c.Row);
  std::vector<int32_t> shown, enabled;
  for (int32_t p = 0; p < agCount; ++p) {
    TMenuItem* item = grid->MenuItem(p);
    // The visible list is narrowed to the items that depend on the column, whereas the enabled
    // list below takes in every visible item that is not a line.
    if (item->Visible() && (p == agNewRow || p == agDeleteRow || p == agClearCell || p == agClearColumn ||
                            p == agClearRow || p == agSort || p == agDrawCentered || p == agStretchDraw))
      shown.push_back(p);
    if (item->Visible() && !item->IsLine() && item->Enabled()) enabled.push_back(p);
  }
  EXPECT_EQ(shown, c.Shown);
  EXPECT_EQ(enabled, c.Enabled);
}

// Reading the cases side by side gives the rules. Save and Copy need a molecule or picture in an
// object cell. Sort is offered for Real, Date and text columns, but not for List, Boolean, range,
// structure or picture ones. A read-only grid still shows the row and clear items but enables only
// Save, Copy, Copy table and Sort.
const TMenuCase MenuCases[] = {
    {"StructureWithMolecule",
     cStructure,
     1,
     true,
     {agNewRow, agDeleteRow, agClearCell, agClearColumn, agClearRow},
     {agNewRow, agDeleteRow, agClearCell, agClearColumn, agClearRow, agClearAll, agLoad, agSave, agCopy,
      agCopyTable}},
    {"EmptyStructure",
     cStructure,
     2,
     true,
     {agNewRow, agDeleteRow, agClearColumn, agClearRow},
     {agNewRow, agDeleteRow, agClearColumn, agClearRow, agClearAll, agLoad, agCopyTable}},
    {"RealTakesNumberText",
     cYield,
     1,
     true,
     {agNewRow, agDeleteRow, agClearColumn, agClearRow, agSort},
     {agNewRow, agDeleteRow, agClearColumn, agClearRow, agClearAll, agLoad, agSave, agCopy, agCopyTable,
      agPaste, agSort}},
    {"DateWithText",
     cMeasured,
     1,
     true,
     {agNewRow, agDeleteRow, agClearCell, agClearColumn, agClearRow, agSort},
     {agNewRow, agDeleteRow, agClearCell, agClearColumn, agClearRow, agClearAll, agLoad, agSave, agCopy,
      agCopyTable, agPaste, agSort}},
    {"ListIsNotSorted",
     cColour,
     1,
     true,
     {agNewRow, agDeleteRow, agClearColumn, agClearRow},
     {agNewRow, agDeleteRow, agClearColumn, agClearRow, agClearAll, agLoad, agSave, agCopy, agCopyTable,
      agPaste}},
    {"BooleanIsNotSorted",
     cPure,
     1,
     true,
     {agNewRow, agDeleteRow, agClearColumn, agClearRow},
     {agNewRow, agDeleteRow, agClearColumn, agClearRow, agClearAll, agLoad, agSave, agCopy, agCopyTable,
      agPaste}},
    {"RangeIsNotSorted",
     cRange,
     1,
     true,
     {agNewRow, agDeleteRow, agClearColumn, agClearRow},
     {agNewRow, agDeleteRow, agClearColumn, agClearRow, agClearAll, agLoad, agSave, agCopy, agCopyTable,
      agPaste}},
    {"PictureDrawing",
     cPhoto,
     1,
     true,
     {agNewRow, agDeleteRow, agClearColumn, agClearRow, agDrawCentered, agStretchDraw},
     {agNewRow, agDeleteRow, agClearColumn, agClearRow, agClearAll, agLoad, agCopyTable, agDrawCentered,
      agStretchDraw}},
    {"ReadOnlyText",
     cName,
     1,
     false,
     {agNewRow, agDeleteRow, agClearColumn, agClearRow, agSort},
     {agSave, agCopy, agCopyTable, agSort}},
};

// The generator turns the case's Name into the test name, so a failure names the column type and
// not an index.
INSTANTIATE_TEST_SUITE_P(Columns, AllGridMenuStates, testing::ValuesIn(MenuCases),
                         [](const testing::TestParamInfo<TMenuCase>& p) { return p.param.Name; });

TEST_F(AllGridPopup, ANewRowIsRefusedAt65500RowsAndSortNeedsTwoRows) {
  TAllGrid* grid = Filled();
  // Rows beyond the filled ones hold no objects.
  grid->ClearCellObjects();
  // The limit is on RowCount, title row included: at 65500 New row is disabled, at 65499 one more
  // row still fits.
  grid->SetRowCount(65500);
  OpenMenu(*grid, cYield, 1);
  EXPECT_FALSE(grid->MenuItem(agNewRow)->Enabled());
  grid->SetRowCount(65499);
  OpenMenu(*grid, cYield, 1);
  EXPECT_TRUE(grid->MenuItem(agNewRow)->Enabled());
  // Two rows are the title and one row of data, which leaves nothing to sort.
  grid->SetRowCount(2);
  OpenMenu(*grid, cYield, 1);
  EXPECT_FALSE(grid->MenuItem(agSort)->Visible());
}

TEST_F(AllGridPopup, ClearingARowFreesItsObjectsAndResetsOnlyItsValues) {
  TAllGrid* grid = Filled();
  PutPicture(*grid, cPhoto, 1, 4, 4);
  PutPicture(*grid, cPhoto, 3, 4, 4);
  // The pointers of row 3 are kept so that the checks can tell an untouched object from an equal
  // one made anew.
  TPicture* kept = grid->CellPicture(cPhoto, 3);
  TDrawMolecule* keptMolecule = grid->CellMolecule(cStructure, 3);
  // The answer is scripted before the command, because the question is asked while Choose is still
  // running.
  boxes->Answer(mrYes);
  Choose(*grid, cYield, 1, agClearRow);
  EXPECT_EQ(boxes->Requests().back().Text, "Selected row will be cleared irrecoverably. Really clear?");
  EXPECT_EQ(grid->CellPicture(cPhoto, 1), nullptr);
  EXPECT_EQ(grid->CellMolecule(cStructure, 1), nullptr);
  // Each type has its own empty value: an undefined real, UndefInteger for an integer and an empty
  // string for text.
  EXPECT_TRUE(IsUndefReal(grid->Column(cYield).Values[0].R[0]));
  EXPECT_EQ(grid->Column(cCount).Values[0].L[0], UndefInteger);
  EXPECT_EQ(grid->Cells(cName, 1), "");
  EXPECT_EQ(grid->CellPicture(cPhoto, 3), kept);
  EXPECT_EQ(grid->CellMolecule(cStructure, 3), keptMolecule);
  EXPECT_FLOAT_EQ(grid->Column(cYield).Values[2].R[0], 0.75f);
  EXPECT_EQ(grid->Column(cSource).Values[2].AText, "Source 3");
  EXPECT_TRUE(grid->IsModified());

  // A column, then everything; "No" changes nothing.
  boxes->Answer(mrNo);
  Choose(*grid, cStructure, 3, agClearColumn);
  EXPECT_EQ(grid->CellMolecule(cStructure, 3), keptMolecule);
  boxes->Answer(mrYes);
  Choose(*grid, cStructure, 3, agClearColumn);
  EXPECT_EQ(grid->CellMolecule(cStructure, 3), nullptr);
  EXPECT_EQ(grid->CellPicture(cPhoto, 3), kept);
  boxes->Answer(mrYes);
  Choose(*grid, cPhoto, 3, agClearCell);
  EXPECT_EQ(grid->CellPicture(cPhoto, 3), nullptr);
  boxes->Answer(mrYes);
  Choose(*grid, cYield, 2, agClearAll);
  EXPECT_EQ(boxes->Requests().back().Text, "All data will be deleted irrecoverably. Really delete?");
  // Clearing everything does not leave zero rows: one empty row stays, the columns' Values shrink
  // to that one entry, and the grid itself is hidden.
  EXPECT_EQ(grid->DataRows(), 1);
  EXPECT_FALSE(grid->Visible());
  EXPECT_EQ(grid->Column(cYield).Values.size(), 1u);
}

TEST_F(AllGridPopup, AnArrayColumnCopiedPastesBackAndIntoItsOwnArrayOnly) {
  TAllGrid* grid = Filled();
  Choose(*grid, cYield, 1, agCopy);
  // The format is looked up by its name, which gives the number the data was stored under.
  const uint32_t format = RegisterClipboardFormat(kRealArrayFormat);
  ASSERT_TRUE(Clipboard()->HasFormat(format));
  const std::string block = Clipboard()->GetAsBytes(format);
  const std::optional<TArrayBlock> header = DecodeArrayBlock(block);
  ASSERT_TRUE(header);
  // The field's own column count, not the grid's.
  EXPECT_EQ(header->ColumnCount, 1);
  // Copy stores the column twice, as the binary block for array grids and as plain text for other
  // programs.
  EXPECT_NE(Clipboard()->AsText().find("0.75"), std::string::npos) << Clipboard()->AsText();

  // The field's own array grid takes the block by its Paste and holds the column's numbers.
  {
    RegisterFieldClipboardFormats();
    TSingleForm item;
    item.FFieldID = YieldID;
    item.FRealStyle = 2;
    TSpecialStringGrid own(form, db, item);
    own.SetParent(form);
    own.SetCanModify(true);
    // The grid starts from an entry without rows, so the three rows read back later can only come
    // from the paste.
    TSingleEntry empty(ValueOf(YieldID)->FSingleField, ftv::Real, 1, false, false, nullptr);
    own.SetData(&empty);
    // No right click is made on this grid, so the handler that sets the item states is called
    // directly; Paste is checked only after it has run.
    own.GridPopupCommand(own.Popup());
    ASSERT_TRUE(own.MenuItem(gmPaste)->Enabled());
    PickMenuItem(own.MenuItem(gmPaste));
    EXPECT_TRUE(own.IsModified());
    TSingleEntry pasted(ValueOf(YieldID)->FSingleField, ftv::Real, 1, false, false, nullptr);
    ASSERT_TRUE(own.GetData(&pasted));
    ASSERT_EQ(pasted.NRow(), 3);
    const float yields[] = {0.5f, 0.25f, 0.75f};
    for (uint32_t r = 1; r <= 3; ++r) {
      float value;
      // The row is raw bytes, so the float is copied out and not read through a cast pointer.
      // ItemPtr counts rows from 1, the yields array from 0.
      std::memcpy(&value, pasted.FRows->ItemPtr(r), sizeof value);
      EXPECT_FLOAT_EQ(value, yields[r - 1]) << "row " << r;
    }
    // The first data row stands right below the fixed rows, so FixedRows() + 2 is the third one.
    EXPECT_EQ(own.Cells(1, own.FixedRows() + 2), "0.75");
  }

  // Pasted back over changed numbers.
  grid->Column(cYield).Values[0].R[0] = 9;
  // The stored number and the shown text are separate, so both are changed here, and the paste has
  // to restore both.
  grid->SetCells(cYield, 1, "9.00");
  Choose(*grid, cYield, 1, agPaste);
  EXPECT_FLOAT_EQ(grid->Column(cYield).Values[0].R[0], 0.5f);
  EXPECT_EQ(grid->Cells(cYield, 1), "0.50");
  EXPECT_TRUE(grid->IsModified());

  // Into a real column of another shape: refused.
  Clipboard()->SetAsBytes(format, EncodeArrayBlock({3, false, false, header->Stream}));
  Choose(*grid, cYield, 1, agPaste);
  EXPECT_EQ(boxes->Requests().back().Text, "Can not paste - different kinds of arrays");
  // The column count now fits, but one of the two flags differs, and that alone is enough for a
  // refusal. Each refused paste adds one message, which gives two.
  Clipboard()->SetAsBytes(format, EncodeArrayBlock({1, true, false, header->Stream}));
  Choose(*grid, cYield, 1, agPaste);
  EXPECT_EQ(boxes->Requests().size(), 2u);
  EXPECT_FLOAT_EQ(grid->Column(cYield).Values[0].R[0], 0.5f);

  // Truncated and random blocks paste nothing.
  std::mt19937 random(145);
  for (int k = 0; k < 40; ++k) {
    // The first twenty blocks are cut short: k = 0 gives an empty one, k = 10 half of it and k =
    // 19 nineteen twentieths, never the whole. The other twenty keep their length and get up to
    // six bytes overwritten at random places.
    std::string bytes = k < 20 ? block.substr(0, static_cast<size_t>(k) * block.size() / 20) : block;
    if (k >= 20)
      for (int n = 0; n < 6; ++n) bytes[random() % bytes.size()] = static_cast<char>(random());
    Clipboard()->SetAsBytes(format, bytes);
    Choose(*grid, cYield, 1, agPaste);
  }
  // An overwritten byte may fall into the numbers themselves, so the check is on the row count and
  // not on the values.
  EXPECT_EQ(grid->DataRows(), 3);
}

TEST_F(AllGridPopup, ClipboardTextGoesIntoNumberColumnsOnlyAsANumber) {
  TAllGrid* grid = Filled();
  Clipboard()->SetAsText("abc");
  Choose(*grid, cCount, 2, agPaste);
  // Text that is not a number leaves both the stored 7 and the shown "7" as they were.
  EXPECT_EQ(grid->Column(cCount).Values[1].L[0], 7);
  EXPECT_EQ(grid->Cells(cCount, 2), "7");
  Clipboard()->SetAsText("12");
  Choose(*grid, cCount, 2, agPaste);
  EXPECT_EQ(grid->Column(cCount).Values[1].L[0], 12);
  EXPECT_EQ(grid->Cells(cCount, 2), "12");
  Clipboard()->SetAsText("1.5e2");
  Choose(*grid, cYield, 3, agPaste);
  // Exponent notation is read too: 1.5e2 becomes 150.
  EXPECT_FLOAT_EQ(grid->Column(cYield).Values[2].R[0], 150.0f);
  Clipboard()->SetAsText("any text");
  Choose(*grid, cName, 3, agPaste);
  EXPECT_EQ(grid->Cells(cName, 3), "any text");
}

TEST_F(AllGridPopup, APictureAndAStructureTravelThroughTheClipboard) {
  TAllGrid* grid = Filled();
  PutPicture(*grid, cPhoto, 1, 7, 5);
  Choose(*grid, cPhoto, 1, agCopy);
  Choose(*grid, cPhoto, 2, agPaste);
  ASSERT_NE(grid->CellPicture(cPhoto, 2), nullptr);
  EXPECT_EQ(grid->CellPicture(cPhoto, 2)->Width(), 7);
  Choose(*grid, cStructure, 1, agCopy);
  Choose(*grid, cStructure, 2, agPaste);
  ASSERT_NE(grid->CellMolecule(cStructure, 2), nullptr);
  EXPECT_EQ(grid->CellMolecule(cStructure, 2)->FAtom->NAtoms(), SampleStructure().FAtom->NAtoms());
  // The pasted molecule has to be a separate object: with one shared by two cells, clearing or
  // editing one cell would reach into the other.
  EXPECT_NE(grid->CellMolecule(cStructure, 2), grid->CellMolecule(cStructure, 1));
}

TEST_F(AllGridPopup, SortingKeepsEachRowTogether) {
  TAllGrid* grid = Filled();
  // This molecule belongs to Beta, whose row is followed through the sort.
  const TDrawMolecule* first = grid->CellMolecule(cStructure, 1);
  grid->Column(cYield).Values[2].R[0] = UndefReal;  // Gamma's yield
  grid->SetCells(cYield, 3, "");
  auto names = [&] {
    std::vector<std::string> texts;
    for (int32_t r = 1; r <= 3; ++r) texts.push_back(grid->Cells(cName, r));
    return texts;
  };
  // SortGrid takes the direction and the case rule from the grid's settings, so they are set
  // before each call and stay in force for the next.
  grid->SetIsAscendent(true);
  grid->SortGrid(cYield);
  // An undefined number sorts below every real one: Gamma without a yield, then alpha with 0.25,
  // then Beta with 0.5.
  EXPECT_EQ(names(), (std::vector<std::string>{"Gamma", "alpha", "Beta"}));
  // Beta moved from row 1 to row 3 and took its molecule and its link "Source 1" along, while
  // alpha stayed in row 2 with its empty structure cell and its count of 7.
  EXPECT_EQ(grid->CellMolecule(cStructure, 3), first);
  EXPECT_EQ(grid->CellMolecule(cStructure, 2), nullptr);
  EXPECT_EQ(grid->Column(cCount).Values[1].L[0], 7);
  EXPECT_EQ(grid->Column(cSource).Values[2].AText, "Source 1");
  grid->SetIsAscendent(false);
  grid->SortGrid(cYield);
  // Descending is the exact reverse, so the undefined yield now comes last.
  EXPECT_EQ(names(), (std::vector<std::string>{"Beta", "alpha", "Gamma"}));

  grid->SetIsAscendent(true);
  grid->SetIsCaseSensitive(false);
  grid->SortGrid(cName);
  EXPECT_EQ(names(), (std::vector<std::string>{"alpha", "Beta", "Gamma"}));
  grid->SetIsCaseSensitive(true);
  grid->SortGrid(cName);
  // Whether "alpha" comes before "Beta" with case counted depends on the locale, so the expected
  // order is taken from AnsiCompareStr and not written down.
  EXPECT_EQ(names()[0] == "alpha", AnsiCompareStr("alpha", "Beta") < 0);
  grid->SortGrid(cMeasured);
  // The empty date first, then 2020 before 2021.
  EXPECT_EQ(names(), (std::vector<std::string>{"Gamma", "alpha", "Beta"}));
  // SortGrid alone does not mark the grid as modified; the menu command below does.
  EXPECT_FALSE(grid->IsModified());

  // Through the menu's dialog: descending, and the grid modified.
  OnNextModal([](TForm* dialog) {
    // The caption is checked before the cast, which relies on this being the sort dialog. Case has
    // no meaning for an integer column, so its check box is disabled.
    EXPECT_EQ(dialog->Caption(), "Selection of sort type for Count");
    auto* sort = static_cast<TSortSelection*>(dialog);
    EXPECT_FALSE(sort->CheckCase->Enabled());
    sort->RadioType->SetItemIndex(1);
    ClickModalButton(dialog, mrOk);
  });
  Choose(*grid, cCount, 1, agSort);
  // Item 1 is descending, so the counts run 7, 5, 3.
  EXPECT_EQ(names(), (std::vector<std::string>{"alpha", "Gamma", "Beta"}));
  EXPECT_TRUE(grid->IsModified());
}

}  // namespace
