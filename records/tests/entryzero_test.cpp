// New values: the empty value of every type, default texts, auto-increment values, the lists of
// list columns and clones.
#include <gtest/gtest.h>

#include "core/undef.h"
#include "platform/rtl/datetime.h"
#include "records/singleentry.h"
#include "records/tests/entrytest.h"
#include "records/tests/listfolder.h"
#include "records/tests/molecules.h"
#include "schema/fielddef.h"
#include "schema/listmain.h"
#include "schema/listmaintain.h"

namespace {

TEST(EntryZero, DefaultTextsOfRealsGiveBothEnds) {
  struct Case {
    const char* text;
    float low, high;
  };
  // Each row is parsed into a range value: "..." parts the two ends, a single number such as "7"
  // fills both, and text that is no number leaves UndefReal in both ends, just as empty text does.
  const Case cases[] = {
      {"1.5...2.5", 1.5f, 2.5f}, {"7", 7, 7}, {"abc", UndefReal, UndefReal}, {"", UndefReal, UndefReal}};
  for (const int32_t type : {ftv::Real, ftv::RealUnits})
    for (const Case& c : cases) {
      auto entry = MakeEntry(type, 0, true);
      entry->EntryZero(false, c.text);
      EXPECT_EQ(entry->FR[0], c.low) << c.text;
      EXPECT_EQ(entry->FR[1], c.high) << c.text;
    }
  auto integer = MakeEntry(ftv::Integer, 0, true);
  integer->EntryZero(false, "3...9");
  EXPECT_EQ(integer->FL[0], 3);
  EXPECT_EQ(integer->FL[1], 9);
  auto text = MakeEntry(ftv::ANSIString, 0, true);
  // The split is made at the first "..." alone, so the second end keeps the rest of the text,
  // "b...c", with its dots.
  text->EntryZero(false, "a...b...c");
  EXPECT_EQ(text->FS[0], "a");
  EXPECT_EQ(text->FS[1], "b...c");
}

TEST(EntryZero, ABooleanDefaultIsNotApplied) {
  auto entry = MakeEntry(ftv::Boolean);
  // FB is set first so that the false below shows both things: the old value is cleared, and
  // "True" is not taken up.
  entry->FB = true;
  entry->EntryZero(false, "True");
  EXPECT_FALSE(entry->FB);
}

TEST(EntryZero, EmptiesEveryKindOfValue) {
  // The clock must be fixed before the value is made, because a new date already holds the current
  // time before EntryZero is called.
  SetNowOverride([] { return 45000.25; });
  auto date = MakeEntry(ftv::Date);
  EXPECT_EQ(date->FD, 45000.25);
  date->EntryZero(false, "1/2/2020");
  EXPECT_EQ(date->FD, EncodeDateTime(2020, 1, 2, 0, 0, 0, 0));
  date->EntryZero(false, "current");
  EXPECT_EQ(date->FD, 45000.25);
  // Gives the real clock back; the override is shared, so later tests in the same process would
  // otherwise still see 45000.25.
  SetNowOverride(nullptr);

  auto structure = MakeEntry(ftv::Structure);
  structure->FMolecule->MoleculeCopy(Ethanol().get());
  structure->EntryZero(false, "");
  EXPECT_EQ(structure->FMolecule->FAtom->NAtoms(), 0u);
  EXPECT_EQ(structure->FL[0], 0);

  auto text = MakeEntry(ftv::Text);
  text->EntryZero(false, "note");
  EXPECT_EQ(*text->FText, "note");
  // Empty text leaves FText null, not pointing to an empty string, so code that reads FText has to
  // test it first.
  text->EntryZero(false, "");
  EXPECT_FALSE(text->FText);

  auto array = MakeEntry(ftv::Real, 2, false, true);
  // The 14 bytes are a 16-bit row count of 1, the floats 1.0 and 2.0 for the two columns, and an
  // atom list with a 16-bit count of 1 and atom 5: 2 + 8 + 4.
  ASSERT_EQ(ReadFrom(*array, Hex("01 00 | 00 00 80 3F 00 00 00 40 | 01 00 05 00")), 14);
  array->EntryZero(false, "5");  // default texts are not applied to arrays
  EXPECT_EQ(array->FNRow, 0);
  EXPECT_EQ(array->FRows->MaxIndex(), 0u);
  EXPECT_TRUE(array->FRowAtoms.empty());

  auto strings = MakeEntry(ftv::ANSIString, 1, false, true);
  // In a string array the atom list comes before the text: row count 1, one atom 3, then length 1
  // and "x", which makes 2 + 4 + 3 = 9 bytes.
  ASSERT_EQ(ReadFrom(*strings, Hex("01 00 | 01 00 03 00 | 01 00 78")), 9);
  strings->EntryZero(false, "");
  EXPECT_EQ(strings->FStrings->Count(), 0);

  auto binary = MakeEntry(ftv::NMRMultiplets);
  // The block is stored behind a 32-bit byte count, here 2, so 4 + 2 bytes are read; emptying must
  // reset the count in FL[0] together with the block.
  ASSERT_EQ(ReadFrom(*binary, Hex("02 00 00 00 01 02")), 6);
  binary->EntryZero(false, "");
  EXPECT_EQ(binary->FL[0], 0);
  EXPECT_FALSE(binary->FBlock);
}

TEST(IncrementValueText, StepsNumbersAndCountsTextsLikeAnOdometer) {
  struct Case {
    const char* from;
    int32_t type;
    const char* to;
  };
  // Texts step from the right: in "A9" the 9 turns to 0 and carries into A, and in "A-9" the carry
  // passes over the hyphen. A carry out of the front lengthens the text, "99" to "100". Numeric
  // types parse the whole text instead, so "1E5" becomes 100001 for FileLink but "1E6" for a
  // string. Empty text counts as 0 for numbers, and text that does not parse stays as it was.
  const Case cases[] = {
      {"00000000", ftv::ANSIString, "00000001"},
      {"A9", ftv::ANSIString, "B0"},
      {"99", ftv::ANSIString, "100"},
      {"zz", ftv::ANSIString, "aaa"},
      {"Z9", ftv::ANSIString, "AAA"},
      {"A-9", ftv::ANSIString, "B-0"},
      {"--", ftv::ANSIString, "1--"},
      {"", ftv::ANSIString, ""},
      {"1E5", ftv::ANSIString, "1E6"},
      {"1E5", ftv::FileLink, " 1.00001000000E+0005"},
      {"", ftv::Real, " 1.00000000000E+0000"},
      {"1", ftv::Real, " 2.00000000000E+0000"},
      {"-3.5", ftv::RealUnits, "-2.50000000000E+0000"},
      {"x1", ftv::Real, "x1"},
      {"", ftv::Integer, "1"},
      {"41", ftv::Integer, "42"},
      {"4.5", ftv::Integer, "4.5"},
  };
  for (const Case& c : cases) {
    AnsiString s = c.from;
    IncrementValueText(s, c.type);
    EXPECT_EQ(s, c.to) << "\"" << c.from << "\" of type " << c.type;
  }
}

TEST(EntryZero, AnAutoIncrementIntegerStartsFromTheDefault) {
  TSingleBase field;
  field.FieldType = ftv::Integer;
  field.DefaultValue = "100";
  TSingleEntry entry(&field, ftv::Integer, 0, false, false, nullptr);
  entry.EntryZero(true, field.DefaultValue);
  // The first value is one past the default, 100 to 101, and stands in both FL slots although this
  // is no range; the next call goes on to 102, and FMaxValue keeps the last number as text.
  EXPECT_EQ(entry.FL[0], 101);
  EXPECT_EQ(entry.FL[1], 101);
  entry.EntryZero(true, field.DefaultValue);
  EXPECT_EQ(entry.FL[0], 102);
  EXPECT_EQ(entry.FMaxValue, "102");

  TSingleBase text;
  text.FieldType = ftv::ANSIString;
  TSingleEntry code(&text, ftv::ANSIString, 0, false, false, nullptr);
  code.EntryZero(true, "");
  // Without a default a string code starts at eight digits, one step after "00000000".
  EXPECT_EQ(code.FS[0], "00000001");
}

class ListColumns : public ListFolder {
 protected:
  void SetUp() override {
    ListFolder::SetUp();
    Write("colors.lds", "1 Red\r\n2 Green\r\n");
    Write("shapes.lds", "1 Round\r\n");
    directory = Directory();
  }
  void TearDown() override {
    // Reverses SetUp: the directory is released before the base class takes down its own part.
    directory.reset();
    ListFolder::TearDown();
  }
  std::unique_ptr<TListMaintain> directory;
};

TEST_F(ListColumns, AnUnknownListOfALaterColumnIsTheFirstColumnsList) {
  TSingleBase field;
  field.FieldType = ftv::List;
  field.ArraySize = 3;
  // ListName counts columns from 1 but FUnitPointer from 0, so ListName[1] belongs to
  // FUnitPointer[0].
  field.ListName[1] = "colors";
  field.ListName[2] = "shapes";
  field.ListName[3] = "nothing";
  TSingleEntry entry(&field, ftv::List, 3, false, false, directory.get());
  ASSERT_NE(entry.FUnitPointer[0], nullptr);
  EXPECT_EQ(entry.FUnitPointer[0]->ListName(), "COLORS");
  EXPECT_EQ(entry.FUnitPointer[1]->ListName(), "SHAPES");
  EXPECT_EQ(entry.FUnitPointer[2], entry.FUnitPointer[0]);
  EXPECT_EQ(entry.FUnitPointer[3], nullptr);

  // With the first column's list unknown there is nothing to fall back on, so the third column's
  // pointer is null too.
  field.ListName[1] = "missing";
  TSingleEntry none(&field, ftv::List, 3, false, false, directory.get());
  EXPECT_EQ(none.FUnitPointer[0], nullptr);
  EXPECT_EQ(none.FUnitPointer[2], nullptr);
}

TEST_F(ListColumns, AListDefaultIsTheItemsID) {
  TSingleBase field;
  field.FieldType = ftv::List;
  field.ListName[1] = "colors";
  TSingleEntry entry(&field, ftv::List, 0, true, false, directory.get());
  // Both ends are looked up by item text and stored as the numbers from colors.lds, Red as 1 and
  // Green as 2.
  entry.EntryZero(false, "Red...Green");
  EXPECT_EQ(entry.FL[0], 1);
  EXPECT_EQ(entry.FL[1], 2);
  entry.EntryZero(false, "");
  EXPECT_EQ(entry.FL[0], UndefInteger);

  auto clone = entry.Clone();
  EXPECT_TRUE(clone->DataEqual(&entry));
  // The clone points to the same list objects as its source, so it holds no lists of its own.
  EXPECT_EQ(clone->FUnitPointer, entry.FUnitPointer);
}

TEST(Clone, GivesAnEmptyValueOfTheSameShape) {
  auto entry = MakeEntry(ftv::Integer, 2, true, true);
  // One row takes 2 columns times 2 range ends times 4 bytes, 16 in all; with the row count and an
  // empty atom list that is 20.
  ASSERT_EQ(ReadFrom(*entry, Hex("01 00 | 01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00 | 00 00")), 20);
  entry->FUnitMeasure[1] = 4;
  auto clone = entry->Clone();
  // DataEqual compares the shape and not the contents: the source holds a row here and the clone
  // none.
  EXPECT_TRUE(clone->DataEqual(entry.get()));
  EXPECT_EQ(clone->FNRow, 0);
  EXPECT_EQ(clone->FRows->ItemSize(), entry->FRows->ItemSize());
  EXPECT_EQ(clone->FUnitMeasure[1], 4);
  EXPECT_EQ(ToHex(Written(*clone)), "00 00");

  auto structure = MakeEntry(ftv::Structure);
  structure->FMolecule->MoleculeCopy(Ethanol().get());
  EXPECT_EQ(structure->Clone()->FMolecule->FAtom->NAtoms(), 0u);
  EXPECT_FALSE(MakeEntry(ftv::Real, 0, true)->DataEqual(MakeEntry(ftv::Real).get()));
}

TEST(NRow, OfNmrMultipletsIsTheStoredCount) {
  auto entry = MakeEntry(ftv::NMRMultiplets);
  EXPECT_TRUE(entry->FIsAtomAssigned);
  // The count is taken from the sixth and seventh bytes of the block, low byte first, so 03 01
  // gives 0x0103, or 259. A block of six bytes is too short to hold it and gives 0.
  ASSERT_EQ(ReadFrom(*entry, Hex("06 00 00 00 | 01 02 03 04 05 06")), 10);
  EXPECT_EQ(entry->NRow(), 0);
  ASSERT_EQ(ReadFrom(*entry, Hex("07 00 00 00 | 01 02 03 04 05 03 01")), 11);
  EXPECT_EQ(entry->NRow(), 0x0103);
}

}  // namespace
