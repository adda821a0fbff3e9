// The record field grid shows a value and reads it back exactly, for every kind of sub-field, for
// Records of rows and single Records, and for arrays of structures and links.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "core/undef.h"
#include "drawing/drawmolecule.h"
#include "forms/ui/tests/allgridtest.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/pictures.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/sysutils.h"

using namespace gui_test;

namespace {

// RecordID is the field a grid is made for; the other two are its sub-fields, attached by passing
// RecordID as their parent.
constexpr int32_t RecordID = 100, SubID = 101, OtherID = 102;

// One row of the table below: how the sub-field is defined, how its value is filled, and which
// texts the grid must show for it. Shown covers the sub-field's own columns only, so a case of two
// columns lists two texts per row.
struct TRoundTripCase {
  const char* Name;
  int32_t Type;
  int32_t ArraySize;  // of the sub-field; a single Record (array size 0) holds single values
  uint8_t TypeFlag;
  const char* List;
  // Fills the sub-field's value (rows of an array, or the single value).
  std::function<void(TSingleEntry& Value, const TDrawMolecule& Structure)> Fill;
  std::vector<std::string> Shown;  // data cell texts, row by row
};

TDateTime Day(uint16_t Year, uint16_t Month, uint16_t DayOfMonth) {
  TDateTime date = 0;
  // A date that cannot be encoded is reported as a failure of the test that asked for it.
  EXPECT_TRUE(TryEncodeDate(Year, Month, DayOfMonth, date));
  return date;
}

std::unique_ptr<TPicture> Picture(int32_t Width, int32_t Height, TColor Colour) {
  TBitmap bitmap;
  bitmap.SetSize(Width, Height);
  bitmap.Canvas()->Brush()->SetColor(Colour);
  // The rectangle covers the whole bitmap, so its content is fully determined by the size and the
  // colour.
  bitmap.Canvas()->FillRect(Rect(0, 0, Width, Height));
  auto picture = std::make_unique<TPicture>();
  picture->SetGraphic(&bitmap);
  return picture;
}

void AddRows(TSingleEntry& Value, const std::vector<std::vector<const char*>>& Rows) {
  // Each inner list is one row with one text per column, added below the rows already there. A
  // range is given with two dots between its ends, while the grid shows three.
  for (const auto& cells : Rows) TAllGridTest::AddTextRow(Value, cells);
}

const TRoundTripCase RoundTripCases[] = {
    {"RealRanges",
     ftv::Real,
     1,
     tfRange,
     "",
     [](TSingleEntry& v, const TDrawMolecule&) {
       // The shown text is shorter than the number: 0.125 appears as "0.12". Reading back must
       // therefore use the number kept by the grid, as the text would return 0.12.
       AddRows(v, {{"1.5..2"}, {"0.125..7"}});
     },
     {"1.50...2.00", "0.12...7.00"}},
    {"RealWithUndefinedCell",
     ftv::Real,
     1,
     0,
     "",
     [](TSingleEntry& v, const TDrawMolecule&) {
       AddRows(v, {{"2.125"}});
       v.AddEmptyRow();
     },
     {"2.12", ""}},
    {"RealUnitsInTheirUnit",
     ftv::RealUnits,
     1,
     0,
     "TEMP",
     [](TSingleEntry& v, const TDrawMolecule&) {
       AddRows(v, {{"300.15"}, {"-1.5"}});
       // The numbers are shown as they are stored, without conversion for the chosen unit: 300.15
       // stays "300.15".
       v.FUnitMeasure[0] = 2;
     },
     {"300.15", "-1.50"}},
    {"IntegerRangesAndUndefined",
     ftv::Integer,
     1,
     tfRange,
     "",
     [](TSingleEntry& v, const TDrawMolecule&) {
       AddRows(v, {{"-3..12"}});
       // An undefined range still shows its separator, with nothing on either side.
       v.AddEmptyRow();
     },
     {"-3...12", "..."}},
    {"TextLinesOfTwoColumns",
     ftv::ANSIString,
     2,
     0,
     "",
     [](TSingleEntry& v, const TDrawMolecule&) {
       AddRows(v, {{"ethanol", "C2H6O"}, {"water", ""}});
     },
     {"ethanol", "C2H6O", "water", ""}},
    {"TextRangeKeepsBothTexts",
     ftv::ANSIString,
     1,
     tfRange,
     "",
     [](TSingleEntry& v, const TDrawMolecule&) { AddRows(v, {{"from..to"}}); },
     {"from...to"}},
    {"ListItems",
     ftv::List,
     1,
     0,
     "COLOURS",
     [](TSingleEntry& v, const TDrawMolecule&) {
       AddRows(v, {{"Blue"}, {"Red"}});
       // A list cell without an item shows a single space, unlike undefined numbers and dates,
       // which show an empty text.
       v.AddEmptyRow();
     },
     {"Blue", "Red", " "}},
    {"Booleans",
     ftv::Boolean,
     2,
     0,
     "",
     [](TSingleEntry& v, const TDrawMolecule&) {
       AddRows(v, {{"T", "F"}, {"F", "T"}});
     },
     {"True", "False", "False", "True"}},
    {"DatesKeepTheirDay",
     ftv::Date,
     1,
     0,
     "",
     [](TSingleEntry& v, const TDrawMolecule&) {
       AddRows(v, {{"12/1/2026"}});
       v.AddEmptyRow();
     },
     {"12/1/2026", ""}},
    {"DateRanges",
     ftv::Date,
     1,
     tfRange,
     "",
     [](TSingleEntry& v, const TDrawMolecule&) { AddRows(v, {{"1/2/2025..3/4/2026"}}); },
     {"1/2/2025...3/4/2026"}},
    {"Pictures",
     ftv::Picture,
     1,
     0,
     "",
     [](TSingleEntry& v, const TDrawMolecule&) {
       // The row is added first, as this makes the slot that the next line fills. A cell with a
       // picture shows a space and one without shows an empty text.
       v.AddEmptyRow();
       v.FRowPictures[0] = Picture(12, 8, clRed);
       v.AddEmptyRow();
     },
     {" ", ""}},
    {"Structures",
     ftv::ChemStructure,
     1,
     0,
     "",
     [](TSingleEntry& v, const TDrawMolecule& s) {
       v.AddEmptyRow();
       v.AddEmptyRow();
       // Only the second row gets a molecule, so a grid that moved structures up past an empty row
       // would fail.
       v.FRowMolecules[1] = std::make_unique<TDrawMolecule>();
       v.FRowMolecules[1]->MoleculeCopy(&s);
     },
     {"", " "}},
    {"DatabaseLinks",
     ftv::DatabaseLink,
     1,
     0,
     "",
     [](TSingleEntry& v, const TDrawMolecule&) {
       // Each link takes two strings, the shown name and then its record text, each with a number
       // attached. Four strings make two rows, and only the first string of each pair is shown.
       v.FStrings->AddObject("Aspirin", TObjSlot::FromInt(7));
       v.FStrings->AddObject("record 12", TObjSlot::FromInt(1));
       v.FStrings->AddObject("Caffeine", TObjSlot::FromInt(3));
       v.FStrings->AddObject("record 4", TObjSlot::FromInt(0));
       // The strings were added directly, so the number of rows has to be set by hand.
       v.FNRow = 2;
     },
     {"Aspirin", "Caffeine"}},
    {"WebLinks",
     ftv::WWWLink,
     1,
     0,
     "",
     [](TSingleEntry& v, const TDrawMolecule&) {
       // A web link is a pair too, title and address, so two strings are one row. The address is
       // not shown but must survive reading back.
       v.FStrings->Add("Safety data");
       v.FStrings->Add("https://example.org/sds/64-17-5");
       v.FNRow = 1;
     },
     {"Safety data"}},
    {"SingleRealRange",
     ftv::Real,
     0,
     tfRange,
     "",
     [](TSingleEntry& v, const TDrawMolecule&) {
       // Only the lower end is defined: the text ends with the separator, and the upper end must
       // return as undefined.
       v.FR = {98.5f, UndefReal};
     },
     {"98.50..."}},
    {"SingleUndefinedInteger",
     ftv::Integer,
     0,
     0,
     "",
     [](TSingleEntry& v, const TDrawMolecule&) { v.FL[0] = UndefInteger; },
     {""}},
    {"SingleText",
     ftv::ANSIString,
     0,
     0,
     "",
     [](TSingleEntry& v, const TDrawMolecule&) { v.FS[0] = "crystals"; },
     {"crystals"}},
    {"SingleListItem",
     ftv::List,
     0,
     0,
     "COLOURS",
     [](TSingleEntry& v, const TDrawMolecule&) { v.FL[0] = 2; },
     {"Green"}},
    {"SingleBoolean",
     ftv::Boolean,
     0,
     0,
     "",
     [](TSingleEntry& v, const TDrawMolecule&) { v.FB = true; },
     {"True"}},
    {"SingleDate",
     ftv::Date,
     0,
     0,
     "",
     [](TSingleEntry& v, const TDrawMolecule&) { v.FD = Day(2024, 2, 29); },
     {"2/29/2024"}},
    {"SingleStructure",
     ftv::ChemStructure,
     0,
     0,
     "",
     [](TSingleEntry& v, const TDrawMolecule& s) { v.FMolecule->MoleculeCopy(&s); },
     {" "}},
    {"SinglePicture",
     ftv::Picture,
     0,
     0,
     "",
     [](TSingleEntry& v, const TDrawMolecule&) { v.FPicture = Picture(5, 7, clBlue); },
     {" "}},
    {"SingleDatabaseLink",
     ftv::DatabaseLink,
     0,
     0,
     "",
     [](TSingleEntry& v, const TDrawMolecule&) {
       // The grid shows only the first text; the second text and the number -5 have no cell text
       // of their own and must still come back unchanged.
       v.FS = {"Reference", "record 3"};
       v.FL[0] = -5;
     },
     {"Reference"}},
};

class AllGridRoundTrip : public TAllGridTest, public testing::WithParamInterface<TRoundTripCase> {};

// A Record of the case's sub-field and an Integer beside it: the grid shows the record buffer's
// values, and reading back gives every value byte for byte.
TEST_P(AllGridRoundTrip, ShowsTheSubFieldAndReadsItBackExactly) {
  const TRoundTripCase& c = GetParam();
  const bool rows = c.ArraySize > 0;
  // The Record and the Number field are arrays when the case is one, so all three agree on holding
  // either rows or single values.
  AddField("Samples", ftv::Record, RecordID, rows ? 1 : 0, 0);
  TSingleBase* sub = AddField("Value", c.Type, SubID, c.ArraySize, RecordID, c.TypeFlag, c.List);
  // The descriptions count columns from 1. They become headings only when the sub-field has more
  // than one column; otherwise the field's name is the heading.
  sub->ColomnDescription[1] = "First";
  sub->ColomnDescription[2] = "Second";
  AddField("Number", ftv::Integer, OtherID, rows ? 1 : 0, RecordID);
  // The fields come before MakeRecord and the first ValueOf after it; the other tests keep this
  // order too.
  MakeRecord();
  TSingleEntry& value = *ValueOf(SubID);
  c.Fill(value, SampleStructure());
  TSingleEntry& number = *ValueOf(OtherID);
  if (rows) {
    // Number gets as many rows as the tested value. With fewer, reading back would fill it up with
    // empty rows to the length of the record, and its stored bytes would differ from the start.
    for (uint16_t r = 0; r < std::max<uint16_t>(1, value.NRow()); ++r) AddTextRow(number, {"7"});
  } else {
    number.FL[0] = 7;
  }
  const std::string before = Stored(value), numberBefore = Stored(number);

  TAllGrid* grid = Grid(RecordID);
  ASSERT_FALSE(grid->badGrid());
  int32_t modified = 0;
  grid->OnModify = [&](TObject*) { ++modified; };
  // The flag is set on purpose: loading has to clear it, and neither setting nor clearing it may
  // call OnModify.
  grid->SetIsModified(true);
  grid->SetData(ValueOf(RecordID), true);
  EXPECT_TRUE(grid->Visible());
  EXPECT_FALSE(grid->IsModified());
  EXPECT_EQ(modified, 0);

  const int32_t columns = std::max(1, c.ArraySize);
  // The one column more is Number, which stands to the right of the sub-field's columns.
  ASSERT_EQ(grid->ColumnCount(), columns + 1);
  std::vector<std::string> shown;
  // Column 0 holds the row numbers and row 0 the headings, so both loops start at 1. The texts are
  // gathered row by row, the order used in Shown.
  for (int32_t r = 1; r < grid->RowCount(); ++r)
    for (int32_t k = 1; k <= columns; ++k) shown.push_back(grid->Cells(k, r));
  EXPECT_EQ(shown, c.Shown);
  if (columns > 1) {
    EXPECT_EQ(grid->Cells(1, 0), "First");
    EXPECT_EQ(grid->Cells(2, 0), "Second");
  } else {
    // Only the first five letters are compared, so the heading may go on after the field's name.
    EXPECT_EQ(grid->Cells(1, 0).substr(0, 5), "Value");
  }
  EXPECT_EQ(grid->Cells(columns + 1, 1), "7");

  // The record buffer is refilled from what the grid shows.
  value.EntryZero(false, "");
  number.EntryZero(false, "");
  EXPECT_TRUE(grid->GetData(ValueOf(RecordID)));
  EXPECT_EQ(Stored(value), before);
  EXPECT_EQ(Stored(number), numberBefore);
}

// The case name becomes part of the test's name, so it has to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(SubFieldTypes, AllGridRoundTrip, testing::ValuesIn(RoundTripCases),
                         [](const testing::TestParamInfo<TRoundTripCase>& p) { return p.param.Name; });

class AllGridShow : public TAllGridTest {
 protected:
  // A Record of rows with a Real and a Text sub-field.
  void TwoSubFields() {
    // The flag lets the rows of the Record carry atom lists; the test of row atoms depends on it.
    AddField("Samples", ftv::Record, RecordID, 1, 0, tfAtomAssigned);
    AddField("Mass", ftv::Real, SubID, 1, RecordID);
    AddField("Name", ftv::ANSIString, OtherID, 1, RecordID);
    MakeRecord();
  }
};

TEST_F(AllGridShow, RowsFollowTheLongestSubFieldAndTheShorterIsEmptyBelow) {
  TwoSubFields();
  AddRows(*ValueOf(SubID), {{"1"}, {"2"}, {"3"}});
  AddRows(*ValueOf(OtherID), {{"a"}, {"b"}, {"c"}, {"d"}, {"e"}});
  // With 0 as the second argument the Mass cells read "1"; grids made without it show two
  // decimals, such as "1.00".
  TAllGrid* grid = Grid(RecordID, 0);
  grid->SetData(ValueOf(RecordID), true);
  ASSERT_EQ(grid->DataRows(), 5);
  EXPECT_EQ(CellTexts(*grid), (std::vector<std::string>{"1", "a", "2", "b", "3", "c", "", "d", "", "e"}));
  EXPECT_EQ(grid->Cells(0, 5), "5");
  // Read back, the shorter field gets the rows the record has, empty.
  ASSERT_TRUE(grid->GetData(ValueOf(RecordID)));
  // Mass had three rows and Name five. The record takes the longer count, so Mass is written with
  // five rows, of which the last two are undefined.
  EXPECT_EQ(ValueOf(SubID)->NRow(), 5);
  EXPECT_EQ(ValueOf(RecordID)->NRow(), 5);
  AnsiString text;
  float number = 0;
  ValueOf(SubID)->GetPropValue(5, 1, text, number);
  EXPECT_TRUE(IsUndefReal(number));
}

TEST_F(AllGridShow, ARecordWithoutRowsHidesTheGridAndReadsBackEmpty) {
  TwoSubFields();
  AddRows(*ValueOf(SubID), {{"1"}});
  TAllGrid* grid = Grid(RecordID);
  grid->SetData(ValueOf(RecordID), true);
  ASSERT_TRUE(grid->Visible());
  ValueOf(SubID)->EntryZero(false, "");
  grid->SetData(ValueOf(RecordID), true);
  EXPECT_FALSE(grid->Visible());
  // A hidden grid still counts one data row, an empty one. Whether the value has rows is told by
  // Visible, not by DataRows.
  EXPECT_EQ(grid->DataRows(), 1);
  EXPECT_EQ(grid->Cells(1, 1), "");
  // A hidden grid writes empty arrays, whatever the buffer held.
  AddRows(*ValueOf(OtherID), {{"left over"}});
  ASSERT_TRUE(grid->GetData(ValueOf(RecordID)));
  EXPECT_EQ(ValueOf(SubID)->NRow(), 0);
  EXPECT_EQ(ValueOf(OtherID)->NRow(), 0);
  EXPECT_EQ(ValueOf(OtherID)->FStrings->Count(), 0);
}

TEST_F(AllGridShow, RowAtomListsAreShownAndReadBack) {
  TwoSubFields();
  AddRows(*ValueOf(SubID), {{"1"}, {"2"}});
  TSingleEntry& record = *ValueOf(RecordID);
  ASSERT_TRUE(record.FIsAtomAssigned);
  record.SetNRow(2);
  record.FRowAtoms.clear();
  // A null entry stands for a row without atoms. The second row gets atoms 4 and 9; the vector
  // counts from 0, while PutData, Data and RowAtoms count from 1.
  record.FRowAtoms.push_back(nullptr);
  record.FRowAtoms.push_back(std::make_unique<TListar>(2));
  record.FRowAtoms[1]->PutData(1, 4);
  record.FRowAtoms[1]->PutData(2, 9);
  const std::string before = Stored(record);
  TAllGrid* grid = Grid(RecordID);
  grid->SetData(&record, true);
  EXPECT_EQ(grid->RowAtoms(1), nullptr);
  ASSERT_NE(grid->RowAtoms(2), nullptr);
  EXPECT_EQ(grid->RowAtoms(2)->Data(2), 9);
  EXPECT_EQ(grid->Cells(0, 2), "2");
  // The record's lists are dropped before reading back, so the equal bytes can only come from
  // lists the grid holds itself.
  record.FRowAtoms.clear();
  ASSERT_TRUE(grid->GetData(&record));
  EXPECT_EQ(Stored(record), before);
}

TEST_F(AllGridShow, AValueOfMoreRowsAsksBeforeTheGridGrows) {
  TwoSubFields();
  AddRows(*ValueOf(SubID), {{"1"}, {"2"}, {"3"}, {"4"}, {"5"}});
  AddRows(*ValueOf(OtherID), {{"a"}, {"b"}, {"c"}, {"d"}, {"e"}});
  for (const TModalResult answer : {mrYes, mrNo}) {
    TAllGrid* grid = Grid(RecordID, 0);
    grid->SetData(ValueOf(RecordID), true);
    // Clone gives a value of the same field without the rows: after the loop it holds seven, not
    // twelve. Odd rows are "10", so rows 1, 5 and 7 can be checked with one text.
    auto inserted = ValueOf(SubID)->Clone();
    for (int32_t k = 1; k <= 7; ++k) AddTextRow(*inserted, {k % 2 ? "10" : "20"});
    AnsiString question;
    // The question is asked inside SetData, so the answer must be waiting before the call; the
    // text is stored in question at that moment.
    AnswerNextMessageBox(answer, &question);
    // With false the value goes into the column of its own field, and the rest of the grid keeps
    // its content: Name still reads "e" in row 5.
    grid->SetData(inserted.get(), false);
    EXPECT_EQ(question, "Number of inserted rows is greater then in the current set. Expand current set?");
    // Yes extends the grid to all seven rows and leaves Name empty in the new ones; No keeps five
    // rows and drops the last two of the inserted value.
    ASSERT_EQ(grid->DataRows(), answer == mrYes ? 7 : 5);
    EXPECT_EQ(grid->Cells(1, 1), "10");
    EXPECT_EQ(grid->Cells(1, 5), "10");
    EXPECT_EQ(grid->Cells(2, 5), "e");
    if (answer == mrYes) {
      EXPECT_EQ(grid->Cells(1, 7), "10");
      EXPECT_EQ(grid->Cells(2, 7), "");
      EXPECT_EQ(grid->Cells(0, 7), "7");
    }
  }
}

TEST_F(AllGridShow, AnotherGridOfTheSameColumnsHandsOverItsContent) {
  TwoSubFields();
  AddRows(*ValueOf(SubID), {{"1.25"}, {"2.5"}});
  AddRows(*ValueOf(OtherID), {{"a"}, {"b"}});
  TAllGrid* source = Grid(RecordID);
  source->SetData(ValueOf(RecordID), true);
  TAllGrid* copy = Grid(RecordID);
  // Set so that the check below shows that taking over the content clears it.
  copy->SetIsModified(true);
  copy->AssignArrays(source);
  EXPECT_EQ(CellTexts(*copy), CellTexts(*source));
  EXPECT_FALSE(copy->IsModified());
  const std::string before = Stored(*ValueOf(SubID));
  // The buffer is emptied so that its bytes can only return from the copy, which received the
  // values as well as the texts.
  ValueOf(SubID)->EntryZero(false, "");
  ASSERT_TRUE(copy->GetData(ValueOf(RecordID)));
  EXPECT_EQ(Stored(*ValueOf(SubID)), before);

  // A grid of other columns gives nothing.
  AddField("Extra", ftv::Integer, 103, 1, RecordID);
  TAllGrid* wider = Grid(RecordID);
  ASSERT_EQ(wider->ColumnCount(), 3);
  // Three columns against the two of the source: nothing is taken over, not even the two columns
  // that would fit.
  wider->AssignArrays(source);
  EXPECT_EQ(wider->Cells(1, 1), "");
}

TEST_F(AllGridShow, StructureArraysAndLinkArraysShowTheirOwnValue) {
  // The field is no Record here; a structure array gets a grid of its own with a single column.
  AddField("Products", ftv::ChemStructure, RecordID, 1, 0);
  MakeRecord();
  auto value = ValueOf(RecordID)->Clone();
  value->AddEmptyRow();
  value->FRowMolecules[0] = std::make_unique<TDrawMolecule>();
  value->FRowMolecules[0]->MoleculeCopy(&SampleStructure());
  TAllGrid* grid = Grid(RecordID);
  ASSERT_EQ(grid->ColumnCount(), 1);
  EXPECT_EQ(grid->DefaultRowHeight(), 48);
  grid->SetData(value.get(), true);
  ASSERT_NE(grid->CellMolecule(1, 1), nullptr);
  // The grid keeps a copy, not the value's own molecule, so either can be changed or freed without
  // the other.
  EXPECT_NE(grid->CellMolecule(1, 1), value->FRowMolecules[0].get());
  EXPECT_EQ(grid->CellMolecule(1, 1)->FAtom->NAtoms(), SampleStructure().FAtom->NAtoms());
  // Clearing hides the grid and drops its molecules, and reading back then leaves the value
  // without rows.
  grid->ZeroData();
  EXPECT_FALSE(grid->Visible());
  EXPECT_EQ(grid->CellMolecule(1, 1), nullptr);
  ASSERT_TRUE(grid->GetData(value.get()));
  EXPECT_EQ(value->NRow(), 0);
}

TEST_F(AllGridShow, CalculatedColumnsAreComputedPerRowAndNeverWrittenBack) {
  AddField("Samples", ftv::Record, RecordID, 1, 0);
  AddField("Mass", ftv::Real, SubID, 1, RecordID);
  TSingleBase* twice = AddField("Twice", ftv::Calculated, OtherID, 1, RecordID);
  // The equation names Mass by its item index in the database content, not by its field ID, so the
  // index is looked up after Mass is defined. For the rows 1.5 and 4 it gives 3 and 8.
  twice->SimpleEquation =
      "@@##[" + IntToStr(db->FDBContent->GetItemIndex(db->FDBContent->SBFromID(SubID))) + "]*2";
  MakeRecord();
  AddRows(*ValueOf(SubID), {{"1.5"}, {"4"}});
  TAllGrid* grid = Grid(RecordID);
  grid->SetData(ValueOf(RecordID), true);
  EXPECT_EQ(CellTexts(*grid), (std::vector<std::string>{"1.50", "3", "4.00", "8"}));
  const std::string before = Stored(*ValueOf(OtherID));
  ASSERT_TRUE(grid->GetData(ValueOf(RecordID)));
  // GetData succeeds and leaves the calculated field's stored bytes as they were; its results
  // exist only in the grid.
  EXPECT_EQ(Stored(*ValueOf(OtherID)), before);
}

TEST_F(AllGridShow, TextsOfBooleanAndDateCellsAreReadAsTheyStand) {
  // With array size 0 the Record holds single values, so the grid has one data row.
  AddField("Sample", ftv::Record, RecordID, 0, 0);
  AddField("Done", ftv::Boolean, SubID, 0, RecordID);
  AddField("Taken", ftv::Date, OtherID, 0, RecordID);
  MakeRecord();
  TAllGrid* grid = Grid(RecordID);
  grid->SetData(ValueOf(RecordID), true);
  // As the cell editors leave them.
  grid->SetCells(1, 1, "true");
  // Blanks around a date are ignored, and "true" is accepted in lower case although the grid
  // itself writes "True".
  grid->SetCells(2, 1, " 3/15/2025 ");
  ASSERT_TRUE(grid->GetData(ValueOf(RecordID)));
  EXPECT_TRUE(ValueOf(SubID)->FB);
  EXPECT_EQ(ValueOf(OtherID)->FD, Day(2025, 3, 15));
  grid->SetCells(1, 1, "yes");
  grid->SetCells(2, 1, "the ides of March");
  // A text that does not read makes GetData return false, yet the values are still written: the
  // Boolean becomes false and the date undefined, so the earlier ones do not linger.
  EXPECT_FALSE(grid->GetData(ValueOf(RecordID)));
  EXPECT_FALSE(ValueOf(SubID)->FB);
  EXPECT_TRUE(IsUndefReal(ValueOf(OtherID)->FD));
}

TEST_F(AllGridShow, AShorterInsertedValueEmptiesEveryColumnOfItsFieldBelowIt) {
  AddField("Samples", ftv::Record, RecordID, 1, 0);
  AddField("Names", ftv::ANSIString, SubID, 2, RecordID);
  AddField("Colour", ftv::List, OtherID, 1, RecordID, 0, "COLOURS");
  MakeRecord();
  AddRows(*ValueOf(SubID), {{"a", "b"}, {"c", "d"}, {"e", "f"}});
  AddRows(*ValueOf(OtherID), {{"Red"}, {"Green"}, {"Blue"}});
  TAllGrid* grid = Grid(RecordID);
  grid->SetData(ValueOf(RecordID), true);
  auto inserted = ValueOf(SubID)->Clone();
  // One row is inserted over three. Both columns of Names are emptied in rows 2 and 3, while
  // Colour, which belongs to another field, keeps its items.
  AddTextRow(*inserted, {"x", "y"});
  grid->SetData(inserted.get(), false);
  EXPECT_EQ(CellTexts(*grid), (std::vector<std::string>{"x", "y", "Red", "", "", "Green", "", "", "Blue"}));
  // A row the user adds has no list item: it reads back as the undefined item.
  grid->AddRow();
  ASSERT_TRUE(grid->GetData(ValueOf(RecordID)));
  AnsiString text;
  float number = 0;
  ValueOf(OtherID)->GetPropValue(4, 1, text, number);
  EXPECT_EQ(text, "");
  EXPECT_EQ(ValueOf(OtherID)->NRow(), 4);
  int32_t id = 0;
  // An empty text alone does not tell which number was stored, so the item's bytes are read
  // directly from the row.
  std::memcpy(&id, ValueOf(OtherID)->FRows->ItemPtr(4), sizeof id);
  EXPECT_EQ(id, UndefInteger);
}

TEST_F(AllGridShow, AFieldOfOtherElementsThanItsColumnsEndsShowingAndReading) {
  AddField("Samples", ftv::Record, RecordID, 1, 0);
  AddField("Mass", ftv::Real, SubID, 1, RecordID);
  TSingleBase* names = AddField("Names", ftv::ANSIString, OtherID, 2, RecordID);
  AddField("Count", ftv::Integer, 103, 1, RecordID);
  TAllGrid* grid = Grid(RecordID);
  // The field gained an element since the grid was made.
  names->ArraySize = 3;
  MakeRecord();
  AddRows(*ValueOf(SubID), {{"1"}});
  AddRows(*ValueOf(OtherID), {{"a", "b", "c"}});
  AddRows(*ValueOf(103), {{"5"}});
  grid->SetData(ValueOf(RecordID), true);
  // Loading goes field by field and stops at Names: Mass is shown, while Count stays empty
  // although its value is 5.
  EXPECT_EQ(CellTexts(*grid), (std::vector<std::string>{"1.00", "", "", ""}));
  EXPECT_FALSE(grid->IsModified());
  // The fields before it are written, the others are not.
  ValueOf(SubID)->EntryZero(false, "");
  EXPECT_FALSE(grid->GetData(ValueOf(RecordID)));
  // Mass was emptied above, so its one row was written by GetData. The other two fields still have
  // the single row they were filled with.
  EXPECT_EQ(ValueOf(SubID)->NRow(), 1);
  EXPECT_EQ(ValueOf(103)->NRow(), 1);
  EXPECT_EQ(ValueOf(OtherID)->NRow(), 1);
}

}  // namespace
