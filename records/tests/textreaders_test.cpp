// Values read from text: the delimited-text parser and the readers of each group of field types.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "core/undef.h"
#include "records/rowcells.h"
#include "records/singleentry.h"
#include "records/tests/entrytest.h"
#include "records/tests/listfolder.h"
#include "schema/fielddef.h"
#include "schema/listmain.h"

namespace {

// A parameterised case is named by its name field.
constexpr auto CaseName = [](const auto& testInfo) { return std::string(testInfo.param.name); };

// Lists the cells row by row; in a range column the start comes before its end, with an empty
// string for an open one.
std::vector<AnsiString> StringsOf(const TSingleEntry& entry) {
  std::vector<AnsiString> strings;
  for (int32_t k = 0; k < entry.FStrings->Count(); ++k) strings.push_back(entry.FStrings->Strings(k));
  return strings;
}

// A null list gives no atoms. TListar counts from 1, and MaxIndex is the last index read, hence
// the <=.
std::vector<uint16_t> AtomsOf(const TListar* list) {
  std::vector<uint16_t> atoms;
  for (uint32_t i = 1; list != nullptr && i <= list->MaxIndex(); ++i) atoms.push_back(list->GetData(i));
  return atoms;
}

// The result is the field type found in the text, or -1 when none was; columns and range are the
// entry's shape after reading.
struct ReaderCase {
  const char* name;
  const char* text;
  int32_t result;
  int columns;
  bool range;
  std::vector<AnsiString> strings;
};

class TextReader : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(TextReader, ParsesCellsAndFindsTheirType) {
  const ReaderCase& c = GetParam();
  // Starts with nine columns, ranges and atoms on, and lets the reader narrow this to what the
  // text has. An empty text changes nothing, so the NoText case still expects 9 and true.
  auto entry = MakeEntry(ftv::ANSIString, 9, true, true);
  EXPECT_EQ(entry->TextReader(c.text), c.result);
  EXPECT_EQ(entry->FArraySize, c.columns);
  EXPECT_EQ(entry->FIsRange, c.range);
  EXPECT_EQ(StringsOf(*entry), c.strings);
}

// The column count is the one that the largest number of lines have, the smaller at a tie: lines
// of 2, 2, 3 and 3 cells give 2, and the 7 and 0 are dropped. Shorter lines are filled up with
// empty cells. A line of twelve cells has no vote but still gives a row, cut to its first two
// cells.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextReader,
    ::testing::Values(
        ReaderCase{"Integers", "1\t2\r\n3\t4", ftv::Integer, 2, false, {"1", "2", "3", "4"}},
        ReaderCase{"RealsByBlanks", "1.5 2", ftv::Real, 2, false, {"1.5", "2"}},
        ReaderCase{"AText", "1\t2\r\n3\tabc\r\n", ftv::ANSIString, 2, false, {"1", "2", "3", "abc"}},
        ReaderCase{"MostLinesHaveThree",
                   "1 2\r\n1 2 3\r\n4 5 6",
                   ftv::Integer,
                   3,
                   false,
                   {"1", "2", "", "1", "2", "3", "4", "5", "6"}},
        ReaderCase{"ATieGoesToFewer",
                   "1 2\r\n3 4\r\n5 6 7\r\n8 9 0",
                   ftv::Integer,
                   2,
                   false,
                   {"1", "2", "3", "4", "5", "6", "8", "9"}},
        ReaderCase{"TwelveCellsAreNotCounted",
                   "1 2 3 4 5 6 7 8 9 10 11 12\r\n1 2",
                   ftv::Integer,
                   2,
                   false,
                   {"1", "2", "1", "2"}},
        ReaderCase{"Ranges", "1...5\t...5\t1...", ftv::Integer, 3, true, {"1", "5", "", "5", "1", ""}},
        ReaderCase{"EmptyLinesAreNoRows", "\r\n7\r\n\r\n", ftv::Integer, 1, false, {"7"}},
        ReaderCase{"NoText", "", -1, 9, true, {}}),
    CaseName);

TEST(TextReader, ReadsTheAtomsAfterTheMarker) {
  auto entry = MakeEntry(ftv::ANSIString, 9, true, true);
  // What is no number after the marker is skipped, so x leaves 3, 4 and 5. The blanks before the
  // marker are not part of the cell.
  EXPECT_EQ(entry->TextReader("7.2    ##atoms: 3 4 x 5"), ftv::Real);
  EXPECT_TRUE(entry->FIsAtomAssigned);
  EXPECT_EQ(entry->FArraySize, 1);
  EXPECT_EQ(StringsOf(*entry), std::vector<AnsiString>{"7.2"});
  EXPECT_EQ(AtomsOf(entry->ReturnAssignment(1).get()), (std::vector<uint16_t>{3, 4, 5}));
  EXPECT_EQ(MakeEntry(ftv::Integer, 2)->TextReader("1 2"), -1) << "not a text array";
}

TEST(TextReader, HostileTextsEndWithoutAFault) {
  std::string manyCells;
  for (int k = 0; k < 100000; ++k) manyCells += "1 ";
  const std::string longLine(200000, 'x');
  for (const std::string& text : {manyCells, longLine, std::string(5000, '\r'), std::string(3000, '\t'),
                                  std::string("...\t...    ##atoms:    ##atoms: 70000 -1")}) {
    auto entry = MakeEntry(ftv::ANSIString, 9, true, true);
    entry->TextReader(text.c_str());
    EXPECT_LE(entry->FArraySize, 9);
    // The types listed get each text as a single value and as an array of two columns; the answers
    // are not checked, the calls just have to return.
    for (const int32_t type :
         {ftv::Real, ftv::Integer, ftv::RealUnits, ftv::ANSIString, ftv::List, ftv::Boolean, ftv::Date,
          ftv::Reaction, ftv::DatabaseLink, ftv::Text, ftv::Structure})
      for (const int columns : {0, 2}) MakeEntry(type, columns, true, true)->ContentFromText(text.c_str());
  }
}

TEST(ContentFromText, ABufferWithoutATerminatorIsReadToItsEnd) {
  // A reader that looked for a zero byte would run past the end of this buffer, so the size passed
  // along has to stop it.
  const std::vector<char> buffer = {'1', '\t', '2', '\r', '\n', '3', '\t', '4'};  // no zero byte
  auto entry = MakeEntry(ftv::ANSIString, 9, true, true);
  EXPECT_EQ(entry->TextReader(buffer.data(), buffer.size()), ftv::Integer);
  EXPECT_EQ(StringsOf(*entry), (std::vector<AnsiString>{"1", "2", "3", "4"}));
  auto integers = MakeEntry(ftv::Integer, 2);
  EXPECT_TRUE(integers->ContentFromText(buffer.data(), buffer.size()));
  EXPECT_EQ(integers->NRow(), 2);
  auto real = MakeEntry(ftv::Real);
  // The zero byte ends the text before the size does: 9 takes in 2.5, the zero, junk and the
  // literal's own zero, and the result is still 2.5.
  EXPECT_TRUE(real->ContentFromText("2.5\0junk", 9));
  EXPECT_EQ(real->FR[0], 2.5f);
}

TEST(ContentFromText, NumbersOfASingleValue) {
  auto real = MakeEntry(ftv::Real);
  EXPECT_TRUE(real->ContentFromText("2.5"));
  EXPECT_EQ(real->FR[0], 2.5f);
  // Question marks are accepted as an undefined value, while 12x below is refused.
  EXPECT_TRUE(real->ContentFromText("???"));
  EXPECT_EQ(real->FR[0], UndefReal);
  EXPECT_FALSE(real->ContentFromText("12x"));
  EXPECT_EQ(real->FR[0], UndefReal);
  auto integers = MakeEntry(ftv::Integer, 2);
  EXPECT_TRUE(integers->ContentFromText("1\t2\r\n3\t4\r\n"));
  EXPECT_EQ(integers->NRow(), 2);
  EXPECT_EQ(RowCell<int32_t>(*integers->FRows, 2, 1), 4);
  EXPECT_FALSE(real->ContentFromText(nullptr));
}

TEST(ContentFromText, ASingleTextTakesItsEndAndAtoms) {
  auto text = MakeEntry(ftv::ANSIString, 0, true, true);
  EXPECT_TRUE(text->ContentFromText("abc...def\r\n"));
  EXPECT_EQ(text->FS[0], "abc");
  EXPECT_EQ(text->FS[1], "def");
  EXPECT_TRUE(text->ContentFromText("abc ##atoms: 1, 2"));
  // The blank before the marker stays in a single text, unlike in a cell read by TextReader.
  // Commas may separate the atoms.
  EXPECT_EQ(text->FS[0], "abc ");
  EXPECT_EQ(AtomsOf(text->FAAss.get()), (std::vector<uint16_t>{1, 2}));
}

TEST(ContentFromText, AReactionListsItsRecords) {
  auto reaction = MakeEntry(ftv::Reaction);
  EXPECT_TRUE(reaction->ContentFromText("5+7->9"));
  // Three records, each a four-byte number and a byte for its side: 01 for 5 and 7 left of the
  // arrow, 02 for 9 on the right.
  EXPECT_EQ(ToHex(Written(*reaction)),
            ToHex(Hex("03 00 | 05 00 00 00 01 | 07 00 00 00 01 | 09 00 00 00 02")));
}

TEST(ContentFromText, DatesAndTexts) {
  auto date = MakeEntry(ftv::Date);
  EXPECT_TRUE(date->ContentFromText("3/15/2023"));
  // Read with the month first, 15 March 2023 is day 45000.
  EXPECT_EQ(date->FD, 45000);
  EXPECT_FALSE(date->ContentFromText("tomorrow"));
  // A refused text does not leave the earlier date in place but sets the value to undefined.
  EXPECT_EQ(date->FD, UndefReal);
  auto dates = MakeEntry(ftv::Date, 2);
  EXPECT_TRUE(dates->ContentFromText("3/15/2023"));
  EXPECT_EQ(dates->NRow(), 1);
  auto note = MakeEntry(ftv::Text);
  EXPECT_TRUE(note->ContentFromText("a\r\nb"));
  EXPECT_EQ(*note->FText, "a\r\nb");
  EXPECT_FALSE(MakeEntry(ftv::Picture)->ContentFromText("x"));
}

TEST(LinesToString, MakesRowsOfLinesOrJoinsThem) {
  auto rows = MakeEntry(ftv::ANSIString, 2, true);
  EXPECT_TRUE(rows->LinesToString("a\r\n\r\nb"));
  EXPECT_EQ(rows->NRow(), 2);
  // Two range columns make four strings a row. The line goes into the first, the rest stay empty,
  // and the blank line gives no row.
  EXPECT_EQ(StringsOf(*rows), (std::vector<AnsiString>{"a", "", "", "", "b", "", "", ""}));
  auto single = MakeEntry(ftv::ANSIString);
  EXPECT_TRUE(single->LinesToString("  a  \r\n b"));
  EXPECT_EQ(single->FS[0], "a b");
  EXPECT_FALSE(MakeEntry(ftv::Integer)->LinesToString("1"));
}

TEST_F(ListFolder, UnitsOnTheFirstLineNameTheColumnsUnits) {
  auto directory = Directory();
  TSingleBase field;
  field.FieldType = ftv::RealUnits;
  field.ArraySize = 2;
  TSingleEntry entry(&field, ftv::RealUnits, 2, false, false, directory.get());
  // The field starts without unit lists. The names on the first line go to the columns in turn;
  // reading gives both columns a list, notes the unit in FUnitMeasure and marks the field as
  // modified.
  ASSERT_TRUE(entry.TextToEnumerated("Units: kg g\r\n1 2"));
  ASSERT_EQ(entry.NRow(), 1);
  EXPECT_EQ(RowCell<float>(*entry.FRows, 1, 1), 2);
  ASSERT_NE(entry.FUnitPointer[0], nullptr);
  EXPECT_EQ(entry.FUnitPointer[0]->GetIDName(entry.FUnitMeasure[0]), "kg");
  EXPECT_EQ(entry.FUnitPointer[1]->GetIDName(entry.FUnitMeasure[1]), "g");
  EXPECT_EQ(entry.FUnitPointer[0]->ListType(), ltEnumerated);
  EXPECT_TRUE(field.FIsModified);

  TSingleEntry late(&field, ftv::RealUnits, 2, false, false, directory.get());
  late.TextToEnumerated("3 4\r\nUnits: kg\r\n5 6");
  ASSERT_EQ(late.NRow(), 2) << "the first line is taken off, the units line is a row of text";
  EXPECT_EQ(RowCell<float>(*late.FRows, 1, 0), UndefReal);
  EXPECT_EQ(RowCell<float>(*late.FRows, 2, 0), 5);
  EXPECT_EQ(late.FUnitMeasure[0], 1);
}

TEST_F(ListFolder, ALinkNamesItsDatabase) {
  Write("refs.lrf", "1 Other.zov\r\n");
  auto directory = Directory();
  TSingleBase field;
  field.FieldType = ftv::DatabaseLink;
  field.ListName[1] = "refs";
  TSingleEntry link(&field, ftv::DatabaseLink, 0, false, false, directory.get());
  ASSERT_NE(link.FUnitPointer[0], nullptr);
  // Tabs part the line into FS[0], FS[1] and the name of a database. DB1 is not in refs, which
  // holds number 1, so it is added as 2 and FL[0] takes that number.
  EXPECT_TRUE(link.TextToLink("Aspirin\tN17\tDB1"));
  EXPECT_EQ(link.FS[0], "Aspirin");
  EXPECT_EQ(link.FS[1], "N17");
  EXPECT_EQ(link.FL[0], 2);
  EXPECT_EQ(link.FUnitPointer[0]->GetNameID("DB1"), 2);

  auto bare = MakeEntry(ftv::DatabaseLink);
  EXPECT_TRUE(bare->TextToLink("Aspirin\tN17\tDB1"));
  // No directory is passed to this entry; the text is accepted all the same, and the number of the
  // database is undefined.
  EXPECT_EQ(bare->FL[0], UndefInteger);
  auto rows = MakeEntry(ftv::WWWLink, 1);
  EXPECT_TRUE(rows->TextToLink("a\tb\r\n\r\nc\td"));
  EXPECT_EQ(rows->NRow(), 2);
}

TEST_F(ListFolder, AListColumnGetsAListOfItsNames) {
  auto directory = Directory();
  TSingleBase field;
  field.FieldType = ftv::List;
  field.ArraySize = 1;
  TSingleEntry entry(&field, ftv::List, 1, false, false, directory.get());
  ASSERT_TRUE(entry.TextToList("Red\r\nGreen\r\nRed"));
  ASSERT_NE(entry.FUnitPointer[0], nullptr);
  ASSERT_EQ(entry.NRow(), 3);
  // Red occurs twice in the text and gets the same number both times.
  EXPECT_EQ(RowCell<int32_t>(*entry.FRows, 1, 0), RowCell<int32_t>(*entry.FRows, 3, 0));
  EXPECT_EQ(entry.FUnitPointer[0]->GetIDName(RowCell<int32_t>(*entry.FRows, 2, 0)), "Green");
  EXPECT_EQ(field.ListName[1], entry.FUnitPointer[0]->ListName());
}

TEST(TextToStructure, ReadsAMolfileFromMemory) {
  const char molfile[] =
      "\n  test\n\n  2  1  0  0  0  0  0  0  0  0999 V2000\n"
      "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
      "    1.2990    0.7500    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0\n"
      "  1  2  1  0\nM  END\n";
  // Counts the entries of the working directory, where a temporary molfile left behind would show
  // up; the {} is the end iterator.
  const auto before = std::distance(std::filesystem::directory_iterator("."), {});
  auto entry = MakeEntry(ftv::Structure);
  EXPECT_TRUE(entry->TextToStructure(molfile));
  EXPECT_EQ(entry->FMolecule->FAtom->NAtoms(), 2u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), before) << "no file is left";
  EXPECT_FALSE(entry->TextToStructure(""));
}

}  // namespace
