// A value as a number, a yes/no, a multi-line text and a one-line text.
#include <gtest/gtest.h>

#include <functional>

#include "core/undef.h"
#include "records/singleentry.h"
#include "records/tests/entrytest.h"
#include "records/tests/listfolder.h"
#include "records/tests/molecules.h"
#include "schema/fielddef.h"

namespace {

// Checks that one value reads the same way in four forms: as a number, a flag, a full text and a
// single line. A table row says how to build an entry, which stored bytes to read into it and what
// AsSingle, AsBoolean, AsText and AsString must then return. The parameterised test walks the
// table with a fresh entry for each row. The separate tests after it cover what a row can't
// express, such as writes into the entry's own fields, unit lists, molecules and pictures.
struct FormCase {
  const char* name;
  int32_t type;
  // 0 builds a single value. With 2, the stored form starts with a row count and then has two
  // cells per row.
  int columns;
  bool range;
  bool atoms;
  const char* stored;  // the value's stored form
  // U asks for exactly the undefined marker; other numbers are compared with a tolerance.
  float single;
  bool boolean;
  const char* text;
  // In these rows it is the first line of text without its line end: 7.5, CR LF, xy gives 7.5.
  const char* line;
};

constexpr float U = UndefReal;

// A range counts as the mean of its ends, so 1...3 gives 2, while an undefined low end leaves the
// high one, 3. An array answers with its first cell: the integers 1 to 4 give 1, and False, True
// gives 0 and false. A text needs a blank after its number: 12 kg gives 12, but 12abc gives
// undefined with a true flag. In the link array, ID 4 with sign flag 1 is shown as -4, and 5 with
// flag 0 as 5.
const FormCase kCases[] = {
    {"RealRange", ftv::Real, 0, true, false, "00 00 80 3F 00 00 40 40", 2, true,
     "              1...3              \r\n", "              1...3              "},
    {"RealRangeHighOnly", ftv::Real, 0, true, false, "05 2C 93 CE 00 00 40 40", 3, true,
     "            ???...3              \r\n", "            ???...3              "},
    {"RealRangeUndefined", ftv::Real, 0, true, false, "05 2C 93 CE 05 2C 93 CE", U, false,
     "            ???...???            \r\n", "            ???...???            "},
    {"RealUndefined", ftv::Real, 0, false, false, "05 2C 93 CE", U, false, "            ???\r\n",
     "            ???"},
    {"RealAtoms", ftv::Real, 0, false, true, "00 00 C0 3F 02 00 03 00 0C 00", 1.5f, true,
     "            1.5    ##atoms:       3      12\r\n", "            1.5    ##atoms:       3      12"},
    {"Integer", ftv::Integer, 0, false, false, "2A 00 00 00", 42, true, "          42\r\n", "          42"},
    {"IntegerArray", ftv::Integer, 2, false, false, "02 00 01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00",
     1, true, "              1              2\r\n              3              4\r\n",
     "              1              2"},
    {"Text12kg", ftv::ANSIString, 0, false, false, "05 00 31 32 20 6B 67", 12, true, "12 kg\r\n", "12 kg"},
    {"Text12abc", ftv::ANSIString, 0, false, false, "05 00 31 32 61 62 63", U, true, "12abc\r\n", "12abc"},
    {"TextRange", ftv::ANSIString, 0, true, false, "01 00 32 01 00 34", 3, true, "2...4\r\n", "2...4"},
    {"LongText", ftv::Text, 0, false, false, "07 00 37 2E 35 0D 0A 78 79", 7.5f, true, "7.5\r\nxy", "7.5"},
    {"Boolean", ftv::Boolean, 0, false, false, "01", 1, true, "True\r\n", "True"},
    {"BooleanArray", ftv::Boolean, 2, false, false, "01 00 00 01", 0, false, "   False   True\r\n",
     "   False   True"},
    {"Date", ftv::Date, 0, false, false, "00 00 00 00 00 F9 E5 40", 45000, true, "3/15/2023\r\n",
     "3/15/2023"},
    {"Reaction", ftv::Reaction, 0, false, false, "03 00 0C 00 00 00 01 0F 00 00 00 01 14 00 00 00 02", U,
     true, "12+15 -> 20", "12+15 -> 20"},
    {"WWWLink", ftv::WWWLink, 0, false, false, "01 61 01 62", U, false, "a\tb", "a\tb"},
    {"DatabaseLinkArray", ftv::DatabaseLink, 1, false, false,
     "02 00 | 04 00 00 00 01 61 | 01 00 00 00 01 62 | 05 00 00 00 01 63 | 00 00 00 00 01 64", U, false,
     "a\t-4\r\n\r\nc\t5\r\n", "a\t-4"},
    {"Binary", ftv::Binary, 0, false, false, "02 00 00 00 01 02", U, true, "", ""},
    {"Formula", ftv::BruttoFormula, 0, false, false, "02 06 01 02 00 06 00", 30.069f, true, "C2H6\r\n",
     "C2H6"},
};

// Carries the parameter and no set-up. The plain TEST cases share the name but not the class,
// because TEST derives from testing::Test.
class ValueForms : public ::testing::TestWithParam<FormCase> {};

TEST_P(ValueForms, NumberFlagAndTexts) {
  const FormCase& c = GetParam();
  auto entry = MakeEntry(c.type, c.columns, c.range, c.atoms);
  // ASSERT ends the case when the read fails, so the forms are not compared on an unfilled entry.
  ASSERT_GT(ReadFrom(*entry, Hex(c.stored)), 0);
  const float single = entry->AsSingle();
  // The undefined value is a marker, so it has to match exactly.
  if (c.single == U) {
    EXPECT_EQ(single, U);
  } else {
    EXPECT_NEAR(single, c.single, 1e-3);
  }
  EXPECT_EQ(entry->AsBoolean(), c.boolean);
  EXPECT_EQ(entry->AsText(), c.text);
  EXPECT_EQ(entry->AsString(), c.line);
}

// GoogleTest requires these names to be unique and made of letters, digits or underscores; a new
// row must keep to that.
INSTANTIATE_TEST_SUITE_P(OverTheTypes, ValueForms, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FormCase>& p) { return p.param.name; });

TEST(ValueForms, AnANSIStringKeepsTheNumberItRead) {
  auto entry = MakeEntry(ftv::ANSIString);
  entry->FS[0] = "12 kg";
  EXPECT_EQ(entry->AsSingle(), 12.0f);
  EXPECT_EQ(entry->FR[0], 12.0f);
  // Only the text changes here and FR[0] still holds 12, so the next AsSingle has to overwrite it
  // with undefined.
  entry->FS[0] = "12abc";
  EXPECT_EQ(entry->AsSingle(), UndefReal);
  EXPECT_EQ(entry->FR[0], UndefReal);
}

TEST_F(ListFolder, ARealWithUnitsIsANumberInTheMainUnitAndATextInItsOwn) {
  Write("length.lde", "1 1 0 m\r\n2 1000 0 mm\r\n");
  auto directory = Directory();
  TSingleBase field;
  field.FieldType = ftv::RealUnits;
  // List names count from 1 and FUnitPointer from 0, so this name belongs to FUnitPointer[0].
  field.ListName[1] = "length";
  TSingleEntry entry(&field, ftv::RealUnits, 0, false, false, directory.get());
  ASSERT_NE(entry.FUnitPointer[0], nullptr);
  // 2 is the ID of the mm line, whose factor is 1000: 5 mm becomes 5 / 1000 = 0.005 as a number,
  // while the text keeps 5.
  entry.FUnitMeasure[0] = 2;
  entry.FR[0] = 5;
  EXPECT_NEAR(entry.AsSingle(), 0.005, 1e-7);
  EXPECT_EQ(entry.AsText(), "Units:  mm \r\n              5\r\n");
  EXPECT_EQ(entry.GridString(-2), "5");
}

TEST(ValueForms, AStructuresLineIsItsGrossFormula) {
  auto entry = MakeEntry(ftv::Structure);
  entry->FMolecule->MoleculeCopy(Benzene().get());
  EXPECT_EQ(entry->AsString(), "C6H6");
  EXPECT_NEAR(entry->AsSingle(), 78.11, 0.01);
  EXPECT_TRUE(entry->AsBoolean());
  // This line closes a molfile, so the full text is the drawn structure and not the formula.
  EXPECT_NE(entry->AsText().find("M  END"), AnsiString::npos);
}

TEST(ValueForms, SetTextTakesTextsOnly) {
  auto text = MakeEntry(ftv::Text);
  EXPECT_TRUE(text->SetText(std::make_unique<AnsiString>("note")));
  EXPECT_EQ(text->AsText(), "note");
  auto line = MakeEntry(ftv::ANSIString);
  line->FS[0] = "kept";
  // A refusal must leave the old content in place, which the next check confirms.
  EXPECT_FALSE(line->SetText(std::make_unique<AnsiString>("other")));
  EXPECT_EQ(line->FS[0], "kept");
}

TEST(ValueForms, FillStringListGivesTheTrimmedRows) {
  auto entry = MakeEntry(ftv::Integer, 2);
  ASSERT_GT(ReadFrom(*entry, Hex("02 00 01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00")), 0);
  TStringList lines;
  entry->FillStringList(lines);
  ASSERT_EQ(lines.Count(), 2);
  // The padding before the first column is gone, but the blanks between the columns stay.
  EXPECT_EQ(lines[0], "1              2");
  EXPECT_EQ(ObjToInt(lines.Objects(1)), UndefInteger);
}

TEST(ValueForms, ABooleanArrayCopiesItsFirstCellAndAPngIsNoStoredPicture) {
  auto flags = MakeEntry(ftv::Boolean, 1);
  ASSERT_GT(ReadFrom(*flags, Hex("01 00 01")), 0);
  EXPECT_TRUE(flags->AsBoolean());
  EXPECT_TRUE(flags->FB);
  auto picture = MakeEntry(ftv::Picture);
  auto png = std::make_unique<TPngImage>();
  png->SetImage(QImage(2, 2, QImage::Format_RGB32));
  picture->FPicture->TakeGraphic(std::move(png));
  // The two forms differ for this picture: the flag is false while the number is 1.
  EXPECT_FALSE(picture->AsBoolean());
  EXPECT_EQ(picture->AsSingle(), 1.0f);
}

}  // namespace
