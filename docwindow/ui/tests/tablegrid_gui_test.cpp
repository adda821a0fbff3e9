// The document window's table grid: its columns from the table view, a window of rows that follows
// the shown record and reads only the rows it exposes, the walks through the list by navigator,
// scroll bar, wheel, clicks and keys, and edits in its cells, on databases of real structures.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/story.h"
#include "core/tests/scratchfolder.h"
#include "core/ui/sgsel.h"
#include "docwindow/ui/mdichild.h"
#include "docwindow/ui/tests/gridwindow.h"
#include "drawing/drawmolecule.h"
#include "engine/dbmanager.h"
#include "forms/testing/fixturedatabase.h"
#include "forms/ui/datacontrol.h"
#include "forms/ui/navigator.h"
#include "forms/ui/tests/mainwindowdouble.h"
#include "molecule/formula.h"
#include "platform/gui/application.h"
#include "platform/gui/comctrls.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/keys.h"
#include "platform/gui/scrollbar.h"
#include "platform/gui/stdctrls.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "schema/tableview.h"
#include "schema/viewform.h"

using namespace gui_test;
using namespace grid_window_test;

namespace {

class TableGridTest : public GridWindowTest {};

TEST_F(TableGridTest, ShowsPaddedLogicalNumbersTheMarkColumnAndTheViewColumnsAndLeavesRowsPastTheListEmpty) {
  MakeDatabase(3, {{"SMILES", 180, 0xC0FFC0}, {"Index", 60, 0xFFFFFF}}, 10);
  Open();
  EXPECT_EQ(Grid()->ColCount(), 4);
  EXPECT_EQ(Grid()->RowCount(), 11);
  EXPECT_EQ(Grid()->DefaultRowHeight(), 19);
  EXPECT_EQ(Grid()->Options() & goRowSizing, 0u);
  EXPECT_EQ(Grid()->Cells(0, 0), "Logical No.");
  EXPECT_EQ(Grid()->Cells(1, 0), "Mark");
  EXPECT_EQ(Grid()->Cells(2, 0), "SMILES");
  EXPECT_EQ(Grid()->ColWidths(2), 180);
  EXPECT_EQ(ObjToInt(Grid()->Objects(2, 0)), 0xC0FFC0);
  const std::vector<std::string> numbers = ColumnTexts(0), index = ColumnTexts(3);
  EXPECT_EQ(std::vector(numbers.begin(), numbers.begin() + 3), Numbers(1, 3, true));
  EXPECT_EQ(std::vector(index.begin(), index.begin() + 3), Numbers(1, 3, false));
  EXPECT_EQ(Grid()->Cells(2, 2), StoredText(2, "SMILES"));
  for (int32_t r = 4; r <= 10; ++r)
    for (int32_t c = 0; c < Grid()->ColCount(); ++c)
      EXPECT_EQ(Grid()->Cells(c, r), "") << "row " << r << " col " << c;
  // An empty row cannot be chosen: the form stays on its record.
  const TPoint empty = CellCentre(2, 6);
  Click(Grid(), empty.X, empty.Y);
  EXPECT_EQ(child->Navigator->CurrentRecord(), 1);
  EXPECT_EQ(Grid()->Row(), 1);
}

TEST_F(TableGridTest, AStructureColumnGivesTallRowsAndKeepsMoleculesForTheVisibleRowsOnly) {
  MakeDatabase(300, {{"", 150, 0xFFFFFF}, {"SMILES", 180, 0xFFFFFF}}, 10);
  Open();
  EXPECT_EQ(Grid()->DefaultRowHeight(), 150);
  EXPECT_EQ(Grid()->RowHeights(0), 19);
  EXPECT_NE(Grid()->Options() & goRowSizing, 0u);
  // Not the last column: drawn 200 pixels wide.
  EXPECT_EQ(Grid()->ColWidths(2), 200);
  // The grid shows only as many 150-pixel rows as fit, at least one.
  const int32_t rows = Grid()->DataRowCount();
  EXPECT_GE(rows, 1);
  EXPECT_LE((150 + 1) * rows, std::max(Grid()->ClientHeight(), 151 * 1));
  child->Navigator->Clickulator(120);
  for (int32_t r = 1; r <= rows; ++r) {
    ASSERT_NE(child->GridMolecule(r), nullptr);
    EXPECT_GT(child->GridMolecule(r)->FAtom->NAtoms(), 0) << "row " << r;
    EXPECT_EQ(Grid()->Cells(2, r), "");
  }
  EXPECT_EQ(child->GridMolecule(rows + 1), nullptr);
}

TEST_F(TableGridTest, AViewColumnWhoseFieldWasDeletedIsLeftOutAndTheOthersKeepWidthAndColour) {
  MakeDatabase(3, {{"SMILES", 170, 0xC0C0FF}, {"missing", 90, 0x00FF00}, {"Index", 55, 0xFFC0C0}}, 4);
  Open();
  EXPECT_EQ(Grid()->ColCount(), 4);
  EXPECT_EQ(Grid()->Cells(2, 0), "SMILES");
  EXPECT_EQ(Grid()->Cells(3, 0), "Index");
  EXPECT_EQ(Grid()->ColWidths(2), 170);
  EXPECT_EQ(Grid()->ColWidths(3), 55);
  EXPECT_EQ(ObjToInt(Grid()->Objects(2, 0)), 0xC0C0FF);
  EXPECT_EQ(ObjToInt(Grid()->Objects(3, 0)), 0xFFC0C0);
  EXPECT_EQ(Grid()->Cells(3, 1), "1");
}

// Each move reads the shown record once for the form, and for the grid only the rows it exposes.
TEST_F(TableGridTest, OnTenThousandRecordsOnlyTheRecordsOfTheRowsShownAreRead) {
  base = MakeFixtureDatabase(folder.Path(), "big", 10000);
  {
    auto db = OpenFixtureDatabase(base);
    GiveFieldsIDs(*db);
    TTableDescription& table = *db->FDBTableContent->GetItem(0);
    table.Clear();
    TSingleTable column;
    column.FieldID = db->FDBContent->SBFromName("Index")->ThisID;
    table.SetData(1, column);
    table.SetNRows(10);
    ASSERT_TRUE(db->SaveDBFile("", db->FCurrentDataVersion));
  }
  auto db = OpenFixtureDatabase(base);
  engine = db.get();
  int64_t before = Reads();
  child = new TMDIChild(std::move(db), 900, 640, false);
  ASSERT_EQ(Grid()->DataRowCount(), 10);
  EXPECT_EQ(Reads() - before, 1 + 10) << "opening";
  const int32_t index = Column("Index");
  child->Navigator->Clickulator(10);
  child->Navigator->Clickulator(20);
  ASSERT_EQ(child->TableRowStart(), 11);
  ASSERT_EQ(Grid()->Row(), 10);
  before = Reads();
  child->Navigator->Clickulator(-TZOVNavigator::cdNext);
  EXPECT_EQ(Reads() - before, 1 + 1) << "20 to 21: rows 12 to 20 are moved, record 21 is read";
  EXPECT_EQ(ColumnTexts(0), Numbers(12, 21, true));
  EXPECT_EQ(ColumnTexts(index), Numbers(12, 21, false));
  before = Reads();
  child->Navigator->Clickulator(5000);
  EXPECT_EQ(Reads() - before, 1 + 10) << "to the middle";
  EXPECT_EQ(ColumnTexts(index), Numbers(4991, 5000, false));
  before = Reads();
  child->Navigator->Clickulator(-TZOVNavigator::cdLast);
  EXPECT_EQ(Reads() - before, 1 + 10) << "to the end";
  EXPECT_EQ(ColumnTexts(index), Numbers(9991, 10000, false));
  EXPECT_EQ(Grid()->Row(), 10);
  // Up in the first row moves the window up by one: one row is read.
  Grid()->SetRow(1);
  ASSERT_EQ(child->Navigator->CurrentRecord(), 9991);
  before = Reads();
  uint16_t up = VK_UP;
  Grid()->KeyDown(up, {});
  EXPECT_EQ(child->Navigator->CurrentRecord(), 9990);
  EXPECT_EQ(Reads() - before, 1 + 1);
  EXPECT_EQ(ColumnTexts(index), Numbers(9990, 9999, false));
}

// The engine's record buffer keeps the shown record while the grid reads its rows, so that a save
// and the handlers that trust the buffer see the shown record's values.
TEST_F(TableGridTest, FillingRowsLeavesTheShownRecordInTheEngineBuffer) {
  MakeDatabase(30, {{"Index", 60, 0xFFFFFF}}, 10);
  Open();
  child->Navigator->Clickulator(5);
  ASSERT_EQ(child->TableRowStart(), 1);
  // The splitter's move refills every row, records 1 to 10.
  child->GrabBar1Move(child->Splitter1);
  EXPECT_EQ(child->Manager()->FOneEntry->ContentFromName("Index")->FL[0], 5);
  EXPECT_EQ(child->Manager()->FLastReadEntry, 5);
  EXPECT_EQ(Grid()->Cells(Column("Index"), Grid()->Row()), "5");
}

TEST_F(TableGridTest, EditingACellWhoseFieldHasNoFormElementAsksAndSavesNothing) {
  MakeDatabase(5, {{"SMILES", 180, 0xFFFFFF}}, 4);
  Open();
  UpdateOn();
  const int32_t col = Column("SMILES");
  const AnsiString stored = StoredText(1, "SMILES");
  Grid()->SetCol(col);
  ASSERT_TRUE(child->CellCanEdit(col));
  Grid()->SetEditorMode(true);
  ASSERT_TRUE(Grid()->EditorMode());
  AnsiString message;
  AnswerNextMessageBox(mrNo, &message);
  TypeText(Grid(), "C");
  EXPECT_EQ(message,
            "Cannot edit data field SMILES. To enable editing, please, create a corresponding box in the "
            "Form. Do you "
            "want to create it now?");
  EXPECT_EQ(Grid()->Cells(col, 1), stored);
  EXPECT_FALSE(child->Modified());
  child->Navigator->Clickulator(-TZOVNavigator::cdNext);
  EXPECT_EQ(child->Navigator->CurrentRecord(), 2);
  EXPECT_EQ(StoredText(1, "SMILES"), stored);
}

// Walking as a user does, on a few hundred real structures with number, text and list fields:
// navigator, scroll bar, wheel, clicks and keys; a text edited in a cell and another edited in the
// form are saved on moving on and are there after reopening.
TEST_F(TableGridTest, WalkingThroughTheListAndEditingACellAndTheForm) {
  const AnsiString colours[] = {"Red", "Green", "Blue"};
  lists = MakeFixtureLists(folder.Name("lists"));
  MakeDatabase(
      300,
      {{"", 150, 0xFFFFFF}, {"SMILES", 200, 0xFFFFE0}, {"Index", 60, 0xFFFFFF}, {"Colour", 60, 0xFFFFFF}},
      10);
  Open(900, 760);
  const int32_t smilesCol = Column("SMILES"), indexCol = Column("Index"), colourCol = Column("Colour");
  ASSERT_GE(colourCol, 0);
  // Room for three rows of structures.
  child->PanelGrid->SetHeight(3 * 151 + 19 + 24);
  ProcessEvents();
  child->GrabBar1Move(child->Splitter1);
  const int32_t rows = Grid()->DataRowCount();
  ASSERT_GE(rows, 2);
  EXPECT_EQ(child->Navigator->PageSize(), rows);
  const auto shown = [this, indexCol] {
    return std::make_pair(child->Navigator->CurrentRecord(),
                          StrToInt(Grid()->Cells(indexCol, Grid()->Row())));
  };
  child->Navigator->Clickulator(-TZOVNavigator::cdNext);
  EXPECT_EQ(shown(), std::make_pair(2, 2));
  child->Navigator->Clickulator(-TZOVNavigator::cdLast);
  EXPECT_EQ(shown(), std::make_pair(300, 300));
  EXPECT_EQ(Grid()->Row(), rows);
  child->Navigator->Clickulator(-TZOVNavigator::cdPriorPage);
  EXPECT_EQ(shown(), std::make_pair(300 - rows, 300 - rows));
  // The scroll bar and the wheel (a notch towards the user goes on by one, with Shift by a page).
  child->ScrollBase->SetPosition(50);
  EXPECT_EQ(shown(), std::make_pair(50, 50));
  const TPoint cell = CellCentre(smilesCol, Grid()->Row());
  Wheel(Grid(), cell.X, cell.Y, -120);
  EXPECT_EQ(shown(), std::make_pair(51, 51));
  Wheel(Grid(), cell.X, cell.Y, 120);
  EXPECT_EQ(shown(), std::make_pair(50, 50));
  Wheel(Grid(), cell.X, cell.Y, -120, TShiftState{ssShift});
  EXPECT_EQ(shown(), std::make_pair(50 + rows, 50 + rows));
  // A click on another row moves the form to its record.
  const int32_t first = child->TableRowStart();
  const TPoint top = CellCentre(indexCol, 1);
  Click(Grid(), top.X, top.Y);
  EXPECT_EQ(shown(), std::make_pair(first, first));
  // Down in another row moves the selection and the form; in the last row it goes to the next
  // record and the window moves.
  uint16_t down = VK_DOWN;
  Grid()->KeyDown(down, {});
  EXPECT_EQ(shown(), std::make_pair(first + 1, first + 1));
  Grid()->SetRow(rows);
  const int32_t last = child->Navigator->CurrentRecord();
  down = VK_DOWN;
  Grid()->KeyDown(down, {});
  EXPECT_EQ(shown(), std::make_pair(last + 1, last + 1));
  EXPECT_EQ(Grid()->Row(), rows);
  EXPECT_EQ(child->TableRowStart(), last + 2 - rows);
  // A text typed into a cell goes to the form's element and is saved on the next move.
  TDataControl* smiles = AddSmilesElement();
  UpdateOn();
  const int32_t edited = child->Navigator->CurrentRecord();
  Grid()->SetCol(smilesCol);
  Grid()->SetEditorMode(true);
  ASSERT_TRUE(Grid()->EditorMode());
  Grid()->InplaceEditor()->SelectAll();
  TypeText(Grid(), "C1CCCCC1O");
  EXPECT_TRUE(child->Modified());
  EXPECT_EQ(dynamic_cast<TEdit*>(smiles->MainControl())->Text(), "C1CCCCC1O");
  child->Navigator->Clickulator(-TZOVNavigator::cdNext);
  EXPECT_EQ(child->Navigator->CurrentRecord(), edited + 1);
  EXPECT_EQ(Grid()->Cells(smilesCol, Grid()->Row() - 1), "C1CCCCC1O");
  EXPECT_EQ(Grid()->Cells(colourCol, Grid()->Row()), colours[edited % 3]);
  // Another text typed into the form's element shows in the grid and is saved on the next move.
  auto* edit = dynamic_cast<TEdit*>(smiles->MainControl());
  edit->SetFocus();
  ProcessEvents();
  edit->SelectAll();
  TypeText(edit, "OCCO");
  Grid()->SetFocus();
  ProcessEvents();
  EXPECT_EQ(Grid()->Cells(smilesCol, Grid()->Row()), "OCCO");
  child->Navigator->Clickulator(-TZOVNavigator::cdNext);
  EXPECT_EQ(child->Navigator->CurrentRecord(), edited + 2);
  child->Close();
  ProcessEvents();
  EXPECT_EQ(StoredText(edited, "SMILES"), "C1CCCCC1O");
  EXPECT_EQ(StoredText(edited + 1, "SMILES"), "OCCO");
  EXPECT_EQ(StoredText(edited + 1, "Index"), IntToStr(edited + 1));
  EXPECT_EQ(StoredText(edited + 1, "Colour"), colours[edited % 3]);
}

// Cancel brings back the stored text in the element and in the cell.
TEST_F(TableGridTest, CancelRefillsTheRowAndReadsTheShownRecord) {
  MakeDatabase(20, {{"SMILES", 180, 0xFFFFFF}}, 5);
  Open();
  TDataControl* smiles = AddSmilesElement();
  UpdateOn();
  child->Navigator->Clickulator(3);
  const AnsiString stored = StoredText(3, "SMILES");
  const int32_t col = Column("SMILES");
  Grid()->SetCol(col);
  Grid()->SetEditorMode(true);
  Grid()->InplaceEditor()->SelectAll();
  TypeText(Grid(), "CCN");
  Grid()->SetEditorMode(false);
  ASSERT_EQ(Grid()->Cells(col, Grid()->Row()), "CCN");
  child->Navigator->Clickulator(-TZOVNavigator::cdCancel);
  EXPECT_EQ(Grid()->Cells(col, Grid()->Row()), stored);
  EXPECT_EQ(dynamic_cast<TEdit*>(smiles->MainControl())->Text(), stored);
  EXPECT_FALSE(child->Modified());
  EXPECT_EQ(StoredText(3, "SMILES"), stored);
}

// An edit in a form element shows in the grid's column of its field at once; another table view
// rebuilds the columns around the shown record.
TEST_F(TableGridTest, TheGridFollowsEditsInTheFormAndTheTableCombo) {
  MakeDatabase(20, {{"SMILES", 180, 0xFFFFFF}}, 5);
  {
    auto db = OpenFixtureDatabase(base);
    TTableDescription second;
    second.SetTableName("Second");
    TSingleTable column;
    column.FieldID = db->FDBContent->SBFromName("Index")->ThisID;
    second.SetData(1, column);
    second.SetNRows(8);
    db->FDBTableContent->Add(&second);
    ASSERT_TRUE(db->SaveDBFile("", db->FCurrentDataVersion));
  }
  Open();
  TDataControl* smiles = AddSmilesElement();
  UpdateOn();
  child->Navigator->Clickulator(4);
  auto* edit = dynamic_cast<TEdit*>(smiles->MainControl());
  edit->SetFocus();
  ProcessEvents();
  edit->SelectAll();
  TypeText(edit, "CCCl");
  Grid()->SetFocus();
  ProcessEvents();
  EXPECT_EQ(Grid()->Cells(Column("SMILES"), Grid()->Row()), "CCCl");
  child->Navigator->Clickulator(-TZOVNavigator::cdPost);
  ASSERT_EQ(StoredText(4, "SMILES"), "CCCl");
  child->ComboTable->SetItemIndex(child->ComboTable->Items().IndexOf("Second"));
  child->ComboTable->OnChange(child->ComboTable);
  EXPECT_EQ(Grid()->ColCount(), 3);
  EXPECT_EQ(Grid()->RowCount(), 9);
  EXPECT_EQ(Grid()->Cells(2, 0), "Index");
  EXPECT_EQ(Grid()->Cells(2, Grid()->Row()), "4");
  EXPECT_EQ(ColumnTexts(2), Numbers(1, 8, false));
}

// An edited structure shows in the current row's structure and formula cells before the save.
TEST_F(TableGridTest, AnEditedStructureShowsInTheCurrentRow) {
  MakeDatabase(10, {{"", 150, 0xFFFFFF}, {"formula", 100, 0xFFFFFF}}, 4);
  Open();
  // The structure of record 1 is drawn into record 2.
  TDrawMolecule edited;
  edited.MoleculeCopy(child->GridMolecule(Grid()->Row()));
  child->Navigator->Clickulator(2);
  const int32_t row = Grid()->Row();
  const AnsiString before = Grid()->Cells(3, row);
  ASSERT_GT(edited.FAtom->NAtoms(), 0);
  ASSERT_NE(FormulaToString(edited.BFormula()), before);
  child->GridShowStructure(edited);
  EXPECT_EQ(Grid()->Cells(3, row), FormulaToString(edited.BFormula()));
  EXPECT_EQ(child->GridMolecule(row)->FAtom->NAtoms(), edited.FAtom->NAtoms());
  EXPECT_EQ(StoredText(2, Grid()->Cells(3, 0)), before);
}

TEST_F(TableGridTest, ScreenshotOfTheGridWithStructures) {
  MakeDatabase(300, {{"", 150, 0xFFFFFF}, {"SMILES", 260, 0xFFFFE0}, {"Index", 60, 0xE0F0FF}}, 10);
  Open(900, 760);
  AddSmilesElement();
  child->PanelGrid->SetHeight(3 * 151 + 19 + 24);
  ProcessEvents();
  child->GrabBar1Move(child->Splitter1);
  child->Navigator->Clickulator(42);
  ProcessEvents();
  const std::string path = folder.Name("tablegrid.png");
  ASSERT_TRUE(GrabToPng(child, path));
  if (const char* keep = std::getenv("ZARN_SCREENSHOT_DIR"))
    GrabToPng(child, std::string(keep) + "/tablegrid.png");
  // Structures are drawn: the structure cells hold dark pixels.
  const QImage image = Grab(Grid());
  const TRect r = Grid()->CellRect(2, 1);
  int32_t dark = 0;
  for (int32_t y = r.Top; y < r.Bottom; ++y)
    for (int32_t x = r.Left; x < r.Right; ++x) dark += qGray(image.pixel(x, y)) < 100;
  EXPECT_GT(dark, 50);
}

}  // namespace
