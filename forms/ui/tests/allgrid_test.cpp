// The record field grid's columns and rows, its cell drawing and its structure hint.
#include "forms/ui/allgrid.h"

#include <gtest/gtest.h>

#include <QImage>

#include "core/programoptions.h"
#include "drawing/drawmolecule.h"
#include "editor/ui/ghint.h"
#include "forms/ui/tests/allgridtest.h"
#include "platform/graphics/bitmap.h"
#include "platform/gui/testing/harness.h"

using namespace gui_test;

namespace {

// The record's own field ID; the tests number its sub-fields from 101 on.
constexpr int32_t RecordID = 100;

class AllGrid : public TAllGridTest {
 protected:
  // A Record of rows with a Real sub-field, a two-element Text sub-field and a structure array.
  void ThreeSubFields() {
    // The fifth argument names the parent field: 0 puts a field at the top level, RecordID makes
    // it a sub-field and so a column of the grid.
    AddField("Samples", ftv::Record, RecordID, 1, 0);
    AddField("Mass", ftv::Real, 101, 1, RecordID);
    TSingleBase* names = AddField("Names", ftv::ANSIString, 102, 2, RecordID);
    // Element descriptions count from 1, matching the ElementNo that the grid gives these columns.
    names->ColomnDescription[1] = "Trivial";
    names->ColomnDescription[2] = "Systematic";
    AddField("Structure", ftv::ChemStructure, 103, 1, RecordID);
    MakeRecord();
  }
  // The Mass column shows rows 1..n as n * 1.5, the structures of odd rows the sample compound.
  TAllGrid* Filled(int32_t Rows, TSingleForm* Item = nullptr) {
    // Each pass adds one row to Mass and one to Structure, so the two stay equally long; Names
    // gets none. With three rows the masses are 1.5, 3 and 4.5, and only rows 1 and 3 hold a
    // molecule, which lets tests see whether structures move with their rows.
    for (int32_t r = 1; r <= Rows; ++r) {
      AddTextRow(*ValueOf(101), {std::to_string(r * 1.5).c_str()});
      ValueOf(103)->AddEmptyRow();
      if (r % 2) {
        ValueOf(103)->FRowMolecules.back() = std::make_unique<TDrawMolecule>();
        ValueOf(103)->FRowMolecules.back()->MoleculeCopy(&SampleStructure());
      }
    }
    TAllGrid* grid = Item ? new TAllGrid(form, db, *Item) : Grid(RecordID);
    grid->SetBounds(0, 0, 400, 300);
    grid->SetData(ValueOf(RecordID), true);
    return grid;
  }
  // Starts at row 1 because row 0 holds the titles, and reads column 1, where Mass stands until a
  // column is moved.
  std::vector<std::string> Masses(const TAllGrid& Grid) const {
    std::vector<std::string> texts;
    for (int32_t r = 1; r < Grid.RowCount(); ++r) texts.push_back(Grid.Cells(1, r));
    return texts;
  }
  float MassValue(TAllGrid& Grid, int32_t Row) const {
    return static_cast<float>(Grid.Value(1, Row).AsDouble());
  }
};

TEST_F(AllGrid, EverySubFieldElementIsAColumnWithItsTitle) {
  ThreeSubFields();
  TAllGrid* grid = Grid(RecordID);
  EXPECT_FALSE(grid->badGrid());
  EXPECT_TRUE(grid->IsArray());
  ASSERT_EQ(grid->ColumnCount(), 4);
  // One more than the data columns: column 0 is fixed and holds the row numbers.
  EXPECT_EQ(grid->ColCount(), 5);
  EXPECT_EQ(grid->FixedCols(), 1);
  EXPECT_EQ(grid->FixedRows(), 1);
  const char* titles[] = {"Mass", "Trivial", "Systematic", "Structure"};
  // A field with a single element has element number 0; the two columns of Names count 1 and 2.
  const int32_t elements[] = {0, 1, 2, 0};
  for (int32_t k = 1; k <= 4; ++k) {
    EXPECT_EQ(grid->Cells(k, 0), titles[k - 1]);
    EXPECT_EQ(grid->Column(k).ElementNo, elements[k - 1]);
    EXPECT_GE(grid->ColWidths(k), 48);
  }
  EXPECT_EQ(grid->RecordFieldID(2), 102);
  // Column 0 and the first column past the end belong to no field, and asking for them gives 0.
  EXPECT_EQ(grid->RecordFieldID(0), 0);
  EXPECT_EQ(grid->RecordFieldID(5), 0);
  // A structure column makes tall rows; the title row stays low.
  EXPECT_EQ(grid->DefaultRowHeight(), 48);
  EXPECT_EQ(grid->RowHeights(0), 19);
  EXPECT_EQ(grid->Cells(0, 1), "1");
  EXPECT_EQ(grid->ColWidths(0), grid->Canvas()->TextWidth("9999"));
}

TEST_F(AllGrid, ARecordWithoutSubFieldsIsABadGridOfTwoBlankColumns) {
  AddField("Empty", ftv::Record, RecordID, 1, 0);
  AddField("Elsewhere", ftv::Real, 101, 1, 0);
  MakeRecord();
  TAllGrid* grid = Grid(RecordID);
  EXPECT_TRUE(grid->badGrid());
  EXPECT_EQ(grid->ColumnCount(), 0);
  EXPECT_EQ(grid->ColCount(), 2);
  EXPECT_EQ(grid->Cells(1, 0), "");
  grid->SetData(ValueOf(RecordID), true);
  // A bad grid accepts SetData without harm but reports that it has nothing to write back.
  EXPECT_FALSE(grid->GetData(ValueOf(RecordID)));
}

TEST_F(AllGrid, TheStoredColumnOrderForgetsDeletedFields) {
  ThreeSubFields();
  TSingleForm item;
  item.FFieldID = RecordID;
  item.FNWidth = 3;
  item.FRecordID[1] = 999;  // a field deleted since
  item.FColWidth[1] = 10;
  item.FRecordID[2] = 103;
  item.FColWidth[2] = 50;
  item.FRecordID[3] = 102;
  item.FColWidth[3] = 30;
  auto* grid = new TAllGrid(form, db, item);
  // The entry for 999 is dropped and the two after it close up, each keeping its own width.
  EXPECT_EQ(grid->SingleForm().FNWidth, 2);
  // Each named column is exchanged into its place.
  const int32_t ids[] = {103, 102, 102, 101};
  // From 101, 102, 102, 103 the stored 103 is exchanged with the 101 in place 1, giving 103, 102,
  // 102, 101. The stored 102 already stands in place 2, so nothing more moves.
  for (int32_t k = 1; k <= 4; ++k) EXPECT_EQ(grid->RecordFieldID(k), ids[k - 1]) << k;
  // Stored widths are half the pixel widths: 50 becomes 100 here and 30 becomes 60 below.
  EXPECT_EQ(grid->ColWidths(1), 100);
  EXPECT_EQ(grid->ColWidths(2), 60);
  // The others take their title's width, at least 48 pixels.
  EXPECT_EQ(grid->Cells(3, 0), "Systematic");
  EXPECT_EQ(grid->ColWidths(3), std::max(48, grid->Canvas()->TextWidth("Systematic")));
  EXPECT_EQ(grid->Cells(4, 0), "Mass");
  EXPECT_EQ(grid->ColWidths(4), 48);
}

TEST_F(AllGrid, OtherFieldTypesAreRefused) {
  AddField("Plain", ftv::Real, RecordID, 0, 0);
  MakeRecord();
  AnsiString message;
  // The answer must be waiting before the grid is made, because making it is what brings up the
  // message.
  AnswerNextMessageBox(mrOk, &message);
  TAllGrid* grid = Grid(RecordID);
  EXPECT_EQ(message, "Unrecognized data type");
  EXPECT_TRUE(grid->badGrid());
}

TEST_F(AllGrid, DeletingARowKeepsTheOthersWithTheirValues) {
  ThreeSubFields();
  TAllGrid* grid = Filled(5);
  grid->DeleteRow(2);
  ASSERT_EQ(grid->DataRows(), 4);
  EXPECT_EQ(Masses(*grid), (std::vector<std::string>{"1.50", "4.50", "6.00", "7.50"}));
  EXPECT_FLOAT_EQ(MassValue(*grid, 2), 4.5f);
  EXPECT_FLOAT_EQ(MassValue(*grid, 4), 7.5f);
  EXPECT_EQ(grid->Cells(0, 4), "4");
  // Row 2 had no structure before the deletion, so finding one here proves that molecules move up
  // together with the numbers.
  EXPECT_NE(grid->CellMolecule(4, 2), nullptr);  // row 3's structure moved up
  EXPECT_TRUE(grid->IsModified());
  ASSERT_TRUE(grid->GetData(ValueOf(RecordID)));
  EXPECT_EQ(ValueOf(101)->NRow(), 4);
  EXPECT_EQ(ValueOf(103)->FRowMolecules.size(), 4u);
  // FRowMolecules counts from 0, so index 1 is grid row 2.
  EXPECT_EQ(ValueOf(103)->FRowMolecules[1]->FAtom->NAtoms(), SampleStructure().FAtom->NAtoms());

  // The only row is emptied and hidden; adding a row shows it again, blank.
  for (int32_t k = 0; k < 4; ++k) grid->DeleteRow(1);
  // Four rows were left. Three deletions remove rows, while the fourth only blanks the last one,
  // so DataRows stays 1.
  EXPECT_FALSE(grid->Visible());
  EXPECT_EQ(grid->DataRows(), 1);
  EXPECT_EQ(grid->CellMolecule(4, 1), nullptr);
  EXPECT_TRUE(grid->Value(1, 1).AsDouble() == UndefReal);
  // This call brings back the blank row without adding another; only the next one raises the count
  // to 2.
  grid->AddRow();
  EXPECT_TRUE(grid->Visible());
  EXPECT_EQ(grid->DataRows(), 1);
  grid->AddRow();
  EXPECT_EQ(grid->DataRows(), 2);
  EXPECT_EQ(grid->Cells(0, 2), "2");
  EXPECT_TRUE(IsUndefReal(MassValue(*grid, 2)));
}

TEST_F(AllGrid, ADraggedRowTakesItsValuesAlong) {
  ThreeSubFields();
  TAllGrid* grid = Filled(5);
  grid->SetIsModified(false);
  // Row 1 lands in place 4 and rows 2 to 4 move up by one, while row 5 stays. Both the cell texts
  // and the values behind them are checked.
  grid->MoveRow(1, 4);
  EXPECT_EQ(Masses(*grid), (std::vector<std::string>{"3.00", "4.50", "6.00", "1.50", "7.50"}));
  EXPECT_FLOAT_EQ(MassValue(*grid, 4), 1.5f);
  EXPECT_FLOAT_EQ(MassValue(*grid, 1), 3.0f);
  EXPECT_TRUE(grid->IsModified());
}

TEST_F(AllGrid, AMovedColumnChangesTheLayoutNotTheData) {
  ThreeSubFields();
  TAllGrid* grid = Filled(2);
  int32_t layoutChanges = 0;
  grid->OnFormChange = [&](TObject*) { ++layoutChanges; };
  ProcessEvents();
  ASSERT_TRUE(grid->Showing());
  // Cleared first, so that the check below sees only what the column move does.
  grid->SetIsModified(false);
  grid->MoveColumn(1, 3);
  EXPECT_FALSE(grid->IsModified());
  EXPECT_GE(layoutChanges, 1);
  EXPECT_EQ(grid->RecordFieldID(3), 101);
  EXPECT_EQ(grid->Cells(3, 1), "1.50");
  // The values follow their column record.
  const std::string before = Stored(*ValueOf(101));
  // Mass now stands in column 3, yet its values must still be written to field 101 and not to the
  // field that was third before.
  ASSERT_TRUE(grid->GetData(ValueOf(RecordID)));
  EXPECT_EQ(Stored(*ValueOf(101)), before);
}

TEST_F(AllGrid, ARowHeightTheUserSetsBecomesThatOfAllRows) {
  ThreeSubFields();
  TAllGrid* grid = Filled(3);
  ProcessEvents();
  int32_t layoutChanges = 0;
  grid->OnFormChange = [&](TObject*) { ++layoutChanges; };
  grid->SetRow(2);
  grid->SetRowHeights(2, 70);
  EXPECT_EQ(grid->DefaultRowHeight(), 70);
  EXPECT_EQ(grid->RowHeights(1), 70);
  EXPECT_EQ(grid->RowHeights(3), 70);
  EXPECT_EQ(grid->RowHeights(0), 19);
  // Spreading the height over the other rows must not report a change for each of them.
  EXPECT_EQ(layoutChanges, 1);
}

TEST_F(AllGrid, CellValuesAsVariants) {
  AddField("Samples", ftv::Record, RecordID, 1, 0);
  AddField("Mass", ftv::Real, 101, 1, RecordID);
  AddField("Range", ftv::Integer, 102, 1, RecordID, tfRange);
  AddField("Colour", ftv::List, 103, 1, RecordID, 0, "COLOURS");
  AddField("Done", ftv::Boolean, 104, 1, RecordID);
  MakeRecord();
  TAllGrid* grid = Grid(RecordID);
  int32_t modified = 0;
  grid->OnModify = [&](TObject*) { ++modified; };
  grid->SetValue(1, 1, Variant(2.5));
  EXPECT_EQ(grid->Cells(1, 1), "2.50");
  EXPECT_DOUBLE_EQ(grid->Value(1, 1).AsDouble(), 2.5);
  grid->SetValue(3, 1, Variant("Blue"));
  EXPECT_EQ(grid->Cells(3, 1), "Blue");
  // A list cell keeps a number beside its text, here 3 for "Blue".
  EXPECT_EQ(grid->Objects(3, 1).AsInt(), 3);
  grid->SetValue(4, 1, Variant(true));
  EXPECT_EQ(grid->Cells(4, 1), "True");
  // One notification for each value accepted so far. The count is checked again at the end to show
  // that the refused range value raised none.
  EXPECT_EQ(modified, 3);
  EXPECT_TRUE(grid->IsModified());
  // A range field has no variant form and takes none; cells outside the data give nothing.
  grid->SetValue(2, 1, Variant(5));
  EXPECT_TRUE(grid->Value(2, 1).IsEmpty());
  EXPECT_EQ(grid->Cells(2, 1), "");
  EXPECT_TRUE(grid->Value(0, 1).IsEmpty());
  EXPECT_TRUE(grid->Value(1, 2).IsEmpty());
  EXPECT_EQ(modified, 3);
}

TEST_F(AllGrid, AStructureCellTakesAndGivesTheMoleculeAsAVariant) {
  AddField("Sample", ftv::Record, RecordID, 0, 0);
  AddField("Drawn", ftv::Structure, 101, 0, RecordID);
  MakeRecord();
  TAllGrid* grid = Grid(RecordID);
  EXPECT_TRUE(grid->Value(1, 1).IsEmpty());
  TDrawMolecule sample;
  sample.MoleculeCopy(&SampleStructure());
  grid->SetValue(1, 1, sample.MoleculeToVariant());
  ASSERT_NE(grid->CellMolecule(1, 1), nullptr);
  // A cell holding a structure has a single blank as its text, which sets it apart from an empty
  // cell.
  EXPECT_EQ(grid->Cells(1, 1), " ");
  EXPECT_EQ(grid->CellMolecule(1, 1)->FAtom->NAtoms(), SampleStructure().FAtom->NAtoms());
  TDrawMolecule back;
  back.VariantToMolecule(grid->Value(1, 1));
  EXPECT_EQ(back.FBond->NBonds(), SampleStructure().FBond->NBonds());
}

TEST_F(AllGrid, EditingShowsUnitsColumnsInTheirStoredUnit) {
  AddField("Samples", ftv::Record, RecordID, 1, 0);
  AddField("T", ftv::RealUnits, 101, 1, RecordID, 0, "TEMP");
  MakeRecord();
  AddTextRow(*ValueOf(101), {"25"});
  // The value 25 is stored in unit 1, which the column title shows as Celsius.
  ValueOf(101)->FUnitMeasure[0] = 1;
  TAllGrid* grid = Grid(RecordID);
  EXPECT_EQ(grid->Cells(1, 0), "T[Celsius]");
  grid->SetData(ValueOf(RecordID), true);
  EXPECT_EQ(grid->Cells(1, 0), "T[Celsius]");
  // As if the values had been switched to another unit for viewing.
  grid->Column(1).ShownUnit = 2;
  grid->SetCells(1, 1, "298.15");
  // Turning editing off leaves the shown unit alone and only takes away the moving of rows.
  grid->SetCanModify(false);
  EXPECT_EQ(grid->Cells(1, 1), "298.15");
  EXPECT_EQ(grid->Options() & goRowMoving, 0u);
  grid->SetCanModify(true);
  // Turning editing on converts back to the stored unit: 298.15 less 273.15 is 25.00. Edits are
  // therefore made in the unit the value is stored in.
  EXPECT_EQ(grid->Cells(1, 1), "25.00");
  EXPECT_EQ(grid->Cells(1, 0), "T[Celsius]");
  EXPECT_EQ(grid->Column(1).ShownUnit, 1);
  EXPECT_NE(grid->Options() & goRowMoving, 0u);
}

// ---- Drawing ----

struct TPictureCase {
  const char* Name;
  int32_t Width, Height;
  bool Centered, Stretch;
  TRect Expected;  // in a 100 x 50 cell at (10, 20)
};

// A picture is shrunk to fit but never enlarged: 400 x 100 is divided by 4 to 100 x 25, and 30 x
// 300 by 6 to 5 x 50. Centring applies to pictures that fit as they are, as in 10 + (100 - 10) / 2
// = 55; the shrunk or oversized ones start at the cell's corner.
const TPictureCase PictureCases[] = {
    {"SmallCentred", 10, 10, true, true, Bounds(55, 40, 10, 10)},
    {"SmallAtTheCorner", 10, 10, false, true, Bounds(10, 20, 10, 10)},
    {"WideStretchedToTheWidth", 400, 100, true, true, Bounds(10, 20, 100, 25)},
    {"TallStretchedToTheHeight", 30, 300, true, true, Bounds(10, 20, 5, 50)},
    {"WideUnstretchedAtItsSize", 400, 100, false, false, Bounds(10, 20, 400, 100)},
    {"WideUnstretchedCentredStaysInTheCorner", 400, 100, true, false, Bounds(10, 20, 400, 100)},
};

class AllGridPicture : public testing::TestWithParam<TPictureCase> {};

TEST_P(AllGridPicture, IsPlacedInItsCell) {
  const TPictureCase& c = GetParam();
  EXPECT_EQ(PictureCellRect(c.Width, c.Height, Bounds(10, 20, 100, 50), c.Centered, c.Stretch), c.Expected);
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Sizes, AllGridPicture, testing::ValuesIn(PictureCases),
                         [](const testing::TestParamInfo<TPictureCase>& p) { return p.param.Name; });

// Six atoms appear with 3 and with 6 bonds because the bond count alone can change the margins. In
// every case the vertical margin is 0.6 of the horizontal one.
TEST(AllGridMargins, SmallMoleculesKeepWideMargins) {
  struct {
    uint32_t Atoms, Bonds;
    float Horizontal, Vertical;
  } const cases[] = {{3, 2, 0.2f, 0.12f},
                     {6, 3, 0.2f, 0.12f},
                     {6, 6, 0.125f, 0.075f},
                     {9, 7, 0.125f, 0.075f},
                     {20, 22, 0.05f, 0.03f}};
  for (const auto& c : cases) {
    float h = 0, v = 0;
    StructureCellMargins(c.Atoms, c.Bonds, h, v);
    EXPECT_FLOAT_EQ(h, c.Horizontal) << c.Atoms << " atoms, " << c.Bonds << " bonds";
    EXPECT_FLOAT_EQ(v, c.Vertical) << c.Atoms << " atoms, " << c.Bonds << " bonds";
  }
}

TEST_F(AllGrid, StructuresAreDrawnInTheirCellsWithoutMovingTheirAtoms) {
  ThreeSubFields();
  TAllGrid* grid = Filled(2);
  const TDrawMolecule* cell = grid->CellMolecule(4, 1);
  ASSERT_NE(cell, nullptr);
  // Taken before painting and compared exactly afterwards, so even a rounding error left by
  // scaling to the cell and back would fail.
  const float x = cell->FAtom->RX(1), y = cell->FAtom->RY(1);
  const QImage picture = Grab(grid);
  EXPECT_EQ(cell->FAtom->RX(1), x);
  EXPECT_EQ(cell->FAtom->RY(1), y);
  // Bonds are drawn dark inside the structure cell; the empty structure cell stays blank.
  auto dark = [&](const TRect& r, int32_t inset) {
    // Counts pixels with a grey value below 100 of 255, leaving out a border of inset pixels on
    // each side.
    int32_t count = 0;
    for (int32_t px = r.Left + inset; px < r.Right - inset; ++px)
      for (int32_t py = r.Top + inset; py < r.Bottom - inset; ++py)
        if (qGray(picture.pixel(px, py)) < 100) ++count;
    return count;
  };
  // The blank cell is counted with an inset of 3, so that whatever is drawn along its edge does
  // not count as ink.
  const int32_t inked = dark(grid->CellRect(4, 1), 0), inkedEmpty = dark(grid->CellRect(4, 2), 3);
  EXPECT_GT(inked, 20);
  EXPECT_EQ(inkedEmpty, 0);
  // What is read back is the structure as stored.
  const std::string before = Stored(*ValueOf(103));
  ASSERT_TRUE(grid->GetData(ValueOf(RecordID)));
  EXPECT_EQ(Stored(*ValueOf(103)), before);
}

TEST_F(AllGrid, PicturesAreDrawnCentredInTheirCells) {
  AddField("Samples", ftv::Record, RecordID, 1, 0);
  AddField("Photo", ftv::Picture, 101, 1, RecordID);
  MakeRecord();
  TSingleEntry& photos = *ValueOf(101);
  photos.AddEmptyRow();
  TBitmap bitmap;
  bitmap.SetSize(12, 8);
  bitmap.Canvas()->Brush()->SetColor(clRed);
  bitmap.Canvas()->FillRect(Rect(0, 0, 12, 8));
  photos.FRowPictures[0]->SetGraphic(&bitmap);
  TAllGrid* grid = Grid(RecordID);
  grid->SetBounds(0, 0, 300, 200);
  grid->SetData(ValueOf(RecordID), true);
  const QImage picture = Grab(grid);
  const TRect cell = grid->CellRect(1, 1);
  const TRect expected = PictureCellRect(12, 8, cell, true, true);
  EXPECT_EQ(expected.Left, cell.Left + (cell.Width() - 12) / 2);
  EXPECT_EQ(picture.pixelColor(expected.Left + 1, expected.Top + 1), QColor(Qt::red));
  // Just right of the picture the cell must be white, which shows that the 12 x 8 bitmap was not
  // enlarged.
  EXPECT_EQ(picture.pixelColor(expected.Right + 1, expected.Top + 1), QColor(Qt::white));
  EXPECT_EQ(picture.pixelColor(cell.Left + 1, cell.Top + 1), QColor(Qt::white));
}

// ---- Structure hint ----

TEST_F(AllGrid, TheHintShowsTheStructureUnderTheMouseOnlyOverStructureArrays) {
  ThreeSubFields();
  TAllGrid* grid = Filled(3);
  ProcessEvents();
  auto centre = [&](int32_t col, int32_t row) {
    const TRect r = grid->CellRect(col, row);
    return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  };
  TPoint p = centre(4, 1);
  // The handler is called directly with client coordinates, so the test does not depend on the
  // real mouse pointer.
  grid->MouseMove({}, p.X, p.Y);
  ASSERT_NE(grid->StructureHint(), nullptr);
  EXPECT_EQ(grid->HintMolecule()->FAtom->NAtoms(), SampleStructure().FAtom->NAtoms());
  // The hint opens at or beyond the cell's right edge, so it does not cover the structure it
  // enlarges. Both sides are compared in screen coordinates.
  EXPECT_GE(grid->StructureHint()->Left(), grid->ClientToScreen(Point(grid->CellRect(4, 1).Right, 0)).X);
  // A row without a structure shows none.
  p = centre(4, 2);
  grid->MouseMove({}, p.X, p.Y);
  ASSERT_NE(grid->StructureHint(), nullptr);
  // The hint window itself stays open over such a cell; it is only its molecule that has no atoms.
  EXPECT_EQ(grid->HintMolecule()->FAtom->NAtoms(), 0u);
  // Anywhere else, and outside the grid, it closes.
  p = centre(1, 1);
  grid->MouseMove({}, p.X, p.Y);
  EXPECT_EQ(grid->StructureHint(), nullptr);
  p = centre(4, 3);
  grid->MouseMove({}, p.X, p.Y);
  ASSERT_NE(grid->StructureHint(), nullptr);
  EXPECT_GT(grid->HintMolecule()->FAtom->NAtoms(), 0u);
  grid->MouseLeave();
  EXPECT_EQ(grid->StructureHint(), nullptr);
  // With the option off there is none.
  ProgramOptions().ShowGridHint = false;
  grid->MouseMove({}, p.X, p.Y);
  EXPECT_EQ(grid->StructureHint(), nullptr);
  // The options outlive this test, so the setting is put back for those that run after it.
  ProgramOptions().ShowGridHint = true;
}

TEST_F(AllGrid, StructureFieldsOfTheRecordGetNoHint) {
  AddField("Samples", ftv::Record, RecordID, 0, 0);
  AddField("Drawn", ftv::Structure, 101, 0, RecordID);
  MakeRecord();
  // A field that is no array keeps its structure in FMolecule instead of FRowMolecules.
  ValueOf(101)->FMolecule->MoleculeCopy(&SampleStructure());
  TAllGrid* grid = Grid(RecordID);
  grid->SetBounds(0, 0, 300, 200);
  grid->SetData(ValueOf(RecordID), true);
  ProcessEvents();
  // The cell does hold a structure, so the missing hint comes from the kind of field and not from
  // an empty cell.
  ASSERT_NE(grid->CellMolecule(1, 1), nullptr);
  const TRect r = grid->CellRect(1, 1);
  grid->MouseMove({}, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  EXPECT_EQ(grid->StructureHint(), nullptr);
}

}  // namespace
