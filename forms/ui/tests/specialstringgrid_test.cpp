/*
 * Checks the grid that shows arrays of numbers, booleans and strings as text, and above all that
 * values survive the trip through that text. Reals are displayed rounded, so the grid has to keep
 * the exact numbers beside the texts and may parse a text only where it was changed. The
 * parameterised tests feed cell texts in and compare what GetData stores, down to the bits for
 * reals. Field describes the probe, and Value, MakeGrid and ReadTexts build on that description,
 * so it has to be called before them.
 */
#include "forms/ui/specialstringgrid.h"

#include <gtest/gtest.h>

#include <bit>

#include "core/undef.h"
#include "forms/ui/tests/arraygridtest.h"
#include "platform/rtl/msgbox.h"
#include "schema/listmain.h"

namespace {

using gui_test::TypeText;

class SpecialStringGrid : public TArrayGridTest {
 protected:
  // The caller owns the grid although the form is its parent, so it must be released before the
  // form goes away, as it is when a test keeps it in a local variable.
  std::unique_ptr<TSpecialStringGrid> MakeGrid(const TSingleForm& item) {
    auto grid = std::make_unique<TSpecialStringGrid>(form, db, item);
    grid->SetParent(form);
    return grid;
  }
  // A one-row value of the probe whose cells hold the texts, read back by a grid showing them.
  std::unique_ptr<TSingleEntry> ReadTexts(const std::vector<AnsiString>& texts, bool& ok) {
    auto grid = MakeGrid(TSingleForm{[&] {
      TSingleForm item;
      item.FFieldID = probe->ThisID;
      return item;
    }()});
    auto shown = Value();
    // One empty row is enough to make the grid visible with a row to write in; a value without
    // rows would hide it.
    shown->AddEmptyRow();
    grid->SetData(shown.get());
    for (size_t c = 0; c < texts.size(); ++c)
      grid->SetCells(static_cast<int32_t>(c) + 1, grid->FixedRows(), texts[c]);
    auto read = Value();
    ok = grid->GetData(read.get());
    return read;
  }
};

// Comparing bit patterns is stricter than comparing floats, where 0 and -0 are equal and NaN
// differs from itself.
uint32_t Bits(float x) {
  return std::bit_cast<uint32_t>(x);
}

// Rows count from 1 and slots from 0, four bytes each. A range takes two slots per column, so the
// lower end in column 2 is slot 2. Copying the bytes avoids reading a float through a byte
// pointer.
float Cell(const TSingleEntry& value, uint32_t row, uint32_t slot) {
  float x;
  std::memcpy(&x, value.FRows->ItemPtr(row) + 4 * slot, 4);
  return x;
}

int32_t IntCell(const TSingleEntry& value, uint32_t row, uint32_t slot) {
  int32_t x;
  std::memcpy(&x, value.FRows->ItemPtr(row) + 4 * slot, 4);
  return x;
}

// Exact values of reals: what the cell shows, what is typed (nothing for none), what reads back.
struct ExactCase {
  const char* name;
  bool range;
  std::vector<float> stored;  // the cells of one row (both ends of a range)
  const char* shown;          // the first cell's text
  const char* typed;
  std::vector<float> read;
  // Tells whether the grid counts as modified at the end, which is true after any typing, even of
  // the same text.
  bool modified;
};

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ExactValues : public SpecialStringGrid, public testing::WithParamInterface<ExactCase> {};

TEST_P(ExactValues, ReadBackBitForBitUnlessChanged) {
  const ExactCase& c = GetParam();
  auto grid = MakeGrid(Field(ftv::Real, 2, c.range, 2));
  auto value = Value();
  AddRow(*value, c.stored);
  grid->SetData(value.get());
  EXPECT_EQ(grid->Cells(1, 1), c.shown);
  EXPECT_FALSE(grid->IsModified());
  // An empty string means that nothing is typed, so these cases cover a plain show and read.
  if (*c.typed) TypeInto(*grid, 1, 1, c.typed);
  auto read = Value();
  ASSERT_TRUE(grid->GetData(read.get()));
  ASSERT_EQ(read->FNRow, 1);
  for (uint32_t k = 0; k < c.read.size(); ++k)
    EXPECT_EQ(Bits(Cell(*read, 1, k)), Bits(c.read[k])) << "slot " << k;
  EXPECT_EQ(grid->IsModified(), c.modified);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExactValues,
    testing::Values(
        ExactCase{"RoundedTextKeepsEveryDigit", false, {1.23456f, 7.0f}, "1.23", "", {1.23456f, 7.0f}, false},
        ExactCase{"TypedNumberIsStored", false, {1.23456f, 7.0f}, "1.23", "1.24", {1.24f, 7.0f}, true},
        ExactCase{"RetypingTheShownTextKeepsTheExactValue",
                  false,
                  {1.23456f, 7.0f},
                  "1.23",
                  "1.23",
                  {1.23456f, 7.0f},
                  true},
        ExactCase{"RangeEndsKeepTheirDigits",
                  true,
                  {1.001f, 2.004f, 3.0f, 4.0f},
                  "1.00...2.00",
                  "",
                  {1.001f, 2.004f, 3.0f, 4.0f},
                  false},
        ExactCase{"RangeWithAChangedEnd",
                  true,
                  {1.001f, 2.004f, 3.0f, 4.0f},
                  "1.00...2.00",
                  "1.00...2.50",
                  {1.001f, 2.5f, 3.0f, 4.0f},
                  true}),
    [](const testing::TestParamInfo<ExactCase>& p) { return std::string(p.param.name); });

TEST_F(SpecialStringGrid, SwitchingUnitsNeverDriftsAndConvertsRetypedCellsFromTheirText) {
  auto grid = MakeGrid(Field(ftv::RealUnits, 2, false, 2, "TEMP"));
  const TListMain* units = directory->GetListFromName("TEMP");
  ASSERT_NE(units, nullptr);
  auto value = Value();
  ASSERT_EQ(value->FUnitPointer[0], units);
  // The row is stored in unit 1. Switching the grid to unit 2 changes only the display, and
  // reading must return unit 1 again.
  value->FUnitMeasure[0] = 1;
  const float exact = 25.1234567f, other = -40.0000123f;
  AddRow(*value, std::vector<float>{exact, other});
  grid->SetData(value.get());
  EXPECT_EQ(grid->SingleForm().FRealStyle, -2);
  EXPECT_EQ(grid->RealStoreList(), 1);
  // Kelvin is shown from the exact Celsius value, not from its rounded text.
  ASSERT_TRUE(grid->RecalculateList(2));
  EXPECT_EQ(grid->Cells(1, 1), RealToTextStyle(-2, static_cast<float>(units->Recalculate(exact, 1, 2))));
  // If each switch started from the rounded text, ten of them would add up to a visible error. The
  // bit comparison below allows none.
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(grid->RecalculateList(1));
    ASSERT_TRUE(grid->RecalculateList(2));
  }
  EXPECT_EQ(grid->LastList(), 2);
  auto read = Value();
  ASSERT_TRUE(grid->GetData(read.get()));
  EXPECT_EQ(read->FUnitMeasure[0], 1);
  EXPECT_EQ(Bits(Cell(*read, 1, 0)), Bits(exact));
  EXPECT_EQ(Bits(Cell(*read, 1, 1)), Bits(other));
  EXPECT_FALSE(grid->IsModified());

  // Typed while unit 2 is shown, so 300 means kelvin and is stored as about 26.85 Celsius. The
  // untouched first column must keep its exact bits.
  TypeInto(*grid, 2, 1, "300");
  ASSERT_TRUE(grid->GetData(read.get()));
  EXPECT_EQ(Bits(Cell(*read, 1, 0)), Bits(exact));
  // This number has gone through a conversion, so it is compared within a few units of the last
  // place instead of bit for bit.
  EXPECT_FLOAT_EQ(Cell(*read, 1, 1), static_cast<float>(units->Recalculate(300.0, 2, 1)));
  EXPECT_TRUE(grid->IsModified());
  // The retyped cell converts from its typed number when the unit changes again.
  ASSERT_TRUE(grid->RecalculateList(1));
  EXPECT_EQ(grid->Cells(2, 1), RealToTextStyle(-2, static_cast<float>(units->Recalculate(300.0, 2, 1))));
}

struct IntegerCase {
  const char* name;
  const char* text;
  bool ok;
  // Both ends of the range expected in the row; they are not looked at when ok is false.
  int32_t first, last;
};

class IntegerRanges : public SpecialStringGrid, public testing::WithParamInterface<IntegerCase> {};

TEST_P(IntegerRanges, ReadAsTwoEnds) {
  const IntegerCase& c = GetParam();
  Field(ftv::Integer, 1, true);
  bool ok = false;
  auto read = ReadTexts({c.text}, ok);
  EXPECT_EQ(ok, c.ok);
  if (c.ok) {
    EXPECT_EQ(IntCell(*read, 1, 0), c.first);
    EXPECT_EQ(IntCell(*read, 1, 1), c.last);
  }
}

// A single number fills both ends and blanks around it are ignored. An empty text is valid and
// gives UndefInteger twice. One bad end spoils the whole cell, so 5...x fails although 5 is a
// number.
INSTANTIATE_TEST_SUITE_P(
    Cases, IntegerRanges,
    testing::Values(IntegerCase{"BothEnds", "5...9", true, 5, 9},
                    IntegerCase{"OneNumberForBoth", " 5 ", true, 5, 5},
                    IntegerCase{"EmptyIsUndefined", "", true, UndefInteger, UndefInteger},
                    IntegerCase{"NotANumber", "five", false, 0, 0},
                    IntegerCase{"BadUpperEnd", "5...x", false, 0, 0}),
    [](const testing::TestParamInfo<IntegerCase>& p) { return std::string(p.param.name); });

struct BooleanCase {
  const char* name;
  const char* text;
  bool ok;
  bool value;
};

// Runs ReadTexts on a single boolean cell with a different text for each case.
class Booleans : public SpecialStringGrid, public testing::WithParamInterface<BooleanCase> {};

TEST_P(Booleans, LeadingPartsOfTrueAndFalse) {
  const BooleanCase& c = GetParam();
  Field(ftv::Boolean, 1);
  bool ok = false;
  auto read = ReadTexts({c.text}, ok);
  EXPECT_EQ(ok, c.ok);
  if (c.ok) {
    EXPECT_EQ(*read->FRows->ItemPtr(1) != 0, c.value);
  }
}

// Any leading part of True or False counts, in either case of letters, so t and TR are both true.
// A blank cell reads as false, whereas yes is an error and not a false.
INSTANTIATE_TEST_SUITE_P(
    Cases, Booleans,
    testing::Values(BooleanCase{"t", "t", true, true}, BooleanCase{"TR", "TR", true, true},
                    BooleanCase{"True", "True", true, true}, BooleanCase{"f", "f", true, false},
                    BooleanCase{"Empty", " ", true, false}, BooleanCase{"yes", "yes", false, false}),
    [](const testing::TestParamInfo<BooleanCase>& p) { return std::string(p.param.name); });

TEST_F(SpecialStringGrid, BooleansShowTrueAndFalse) {
  auto grid = MakeGrid(Field(ftv::Boolean, 2));
  auto value = Value();
  value->AddEmptyRow();
  // A nonzero byte other than 1 must also show as True; the second column keeps what the empty row
  // gave it and shows False.
  value->FRows->ItemPtr(1)[0] = 7;
  grid->SetData(value.get());
  EXPECT_EQ(grid->Cells(1, 1), "True");
  EXPECT_EQ(grid->Cells(2, 1), "False");
}

TEST_F(SpecialStringGrid, TextRangesSplitAtTheirMarkAndKeepTheRowsAtoms) {
  Field(ftv::ANSIString, 2, true);
  bool ok = false;
  auto read = ReadTexts({"a ... b", " c "}, ok);
  ASSERT_TRUE(ok);
  // Two columns with two ends each give four strings in a flat list. The blanks around the mark
  // are dropped, and a text without a mark is stored as both ends.
  ASSERT_EQ(read->FStrings->Count(), 4);
  EXPECT_EQ(read->FStrings->Strings(0), "a");
  EXPECT_EQ(read->FStrings->Strings(1), "b");
  EXPECT_EQ(read->FStrings->Strings(2), "c");
  EXPECT_EQ(read->FStrings->Strings(3), "c");
  EXPECT_EQ(read->FNRow, 1);

  // Shown again, a range's two strings are joined.
  auto grid = MakeGrid(Field(ftv::ANSIString, 2, true));
  grid->SetData(read.get());
  EXPECT_EQ(grid->Cells(1, 1), "a...b");
  EXPECT_EQ(grid->Cells(2, 1), "c...c");
}

TEST_F(SpecialStringGrid, AValueWithoutRowsHidesTheGridWhichReadsEmpty) {
  auto grid = MakeGrid(Field(ftv::Real, 2));
  auto value = Value();
  AddRow(*value, std::vector<float>{1, 2});
  grid->SetData(value.get());
  EXPECT_TRUE(grid->Visible());
  auto empty = Value();
  grid->SetData(empty.get());
  EXPECT_FALSE(grid->Visible());
  // The object that went with the cell must be released too, otherwise an old value could return
  // with the next record.
  EXPECT_TRUE(grid->Objects(1, 1).IsNil());
  // Gives the value a second row before it is read into, so the count of 0 shows that GetData
  // clears what was there.
  AddRow(*value, std::vector<float>{3, 4});
  ASSERT_TRUE(grid->GetData(value.get()));
  EXPECT_EQ(value->FNRow, 0);
}

TEST_F(SpecialStringGrid, AReadOnlyGridKeepsItsTextWhateverIsTyped) {
  auto grid = MakeGrid(Field(ftv::Integer, 1));
  auto value = Value();
  AddRow(*value, std::vector<int32_t>{42});
  grid->SetData(value.get());
  grid->SetCol(1);
  // A grid of one column has no header row, so its first data row is row 0.
  grid->SetRow(0);
  // The editor is opened while changes are still allowed. Taking the right away afterwards must
  // stop typing in the open editor too.
  grid->SetEditorMode(true);
  grid->SetCanModify(false);
  TypeText(grid.get(), "7");
  EXPECT_EQ(grid->Cells(1, 0), "42");
  EXPECT_FALSE(grid->IsModified());
  grid->SetCanModify(true);
  TypeInto(*grid, 1, 0, "7");
  EXPECT_EQ(grid->Cells(1, 0), "7");
  EXPECT_TRUE(grid->IsModified());
}

TEST_F(SpecialStringGrid, AValueOfAnotherColumnCountIsASystemError) {
  auto grid = MakeGrid(Field(ftv::Real, 2));
  auto value = Value();
  AddRow(*value, std::vector<float>{1, 2});
  grid->SetData(value.get());
  // Redefines the probe with three columns while the grid keeps the two it was built with, so the
  // next value does not fit.
  Field(ftv::Real, 3);
  auto wider = Value();
  AddRow(*wider, std::vector<float>{5, 6, 7});
  // The presenter is shared so that the test can still read the requests it recorded. Two are
  // expected, one from SetData and one from GetData.
  auto boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scripted(boxes);
  grid->SetData(wider.get());
  // The refused value leaves the former contents on display.
  EXPECT_EQ(grid->Cells(1, 1), "1.00");
  EXPECT_FALSE(grid->GetData(wider.get()));
  ASSERT_EQ(boxes->Requests().size(), 2u);
  EXPECT_EQ(boxes->Requests()[0].Text, "System error. Please, contact with Your supplier.");
  EXPECT_EQ(boxes->Requests()[1].DlgType, mtError);
}

TEST_F(SpecialStringGrid, AssignedArraysKeepExactValuesAndAtoms) {
  probe->TypeFlag = tfAtomAssigned;
  auto item = Field(ftv::Real, 1);
  probe->TypeFlag = tfAtomAssigned;
  auto grid = MakeGrid(item);
  // The fifth argument asks for atom lists, so that AddEmptyRow also creates the list filled
  // below.
  auto value = std::make_unique<TSingleEntry>(probe, ftv::Real, 1, false, true, db->FAllList);
  value->AddEmptyRow();
  const float exact = 0.123456f;
  std::memcpy(value->FRows->ItemPtr(1), &exact, 4);
  // The list is given its size before the two atoms are put at positions 1 and 2.
  value->FRowAtoms[0]->ReDim(2);
  value->FRowAtoms[0]->PutData(1, 3);
  value->FRowAtoms[0]->PutData(2, 5);
  grid->SetData(value.get());
  auto large = MakeGrid(item);
  large->AssignArrays(grid.get());
  EXPECT_TRUE(large->Visible());
  EXPECT_EQ(large->Cells(1, 0), "0.12");
  auto read = std::make_unique<TSingleEntry>(probe, ftv::Real, 1, false, true, db->FAllList);
  ASSERT_TRUE(large->GetData(read.get()));
  // The copy shows only 0.12, so equal bits prove that AssignArrays carries over the exact numbers
  // and not just the texts.
  EXPECT_EQ(Bits(Cell(*read, 1, 0)), Bits(exact));
  ASSERT_EQ(read->FRowAtoms.size(), 1u);
  ASSERT_EQ(read->FRowAtoms[0]->MaxIndex(), 2u);
  EXPECT_EQ(read->FRowAtoms[0]->GetData(2), 5);
}

}  // namespace
