// Rows of array values added, removed, filled from text and copied from another value, and two
// values merged.
#include <gtest/gtest.h>

#include "core/undef.h"
#include "platform/rtl/datetime.h"
#include "records/rowcells.h"
#include "records/singleentry.h"
#include "records/tests/entrytest.h"
#include "records/tests/listfolder.h"
#include "schema/fielddef.h"
#include "schema/listmain.h"

namespace {

// Builds values with MakeEntry, changes their rows through the entry's own methods and compares
// either the bytes that Written returns, as hex text, or the stored rows and strings directly. The
// parameterised suites take their data from tables of cases and share this naming function. A row
// has to exist before it can be filled, so the tests call AddEmptyRow and then EditLastRow with a
// column counted from 1. The test that maps names between lists uses the ListFolder fixture for
// its files and directory.
constexpr auto CaseName = [](const auto& testInfo) { return std::string(testInfo.param.name); };

// A null expected means that the edit must leave the bytes of the empty row as they were, which is
// how the table describes a refused text.
struct EditCase {
  const char* name;
  int32_t type;
  bool range;
  const char* input;
  bool result;
  const char* expected;  // the stored value afterwards: one empty row edited in column 1
};

class EditLastRow : public ::testing::TestWithParam<EditCase> {};

TEST_P(EditLastRow, ReadsTheCellFromText) {
  const EditCase& c = GetParam();
  auto value = MakeEntry(c.type, 1, c.range);
  value->AddEmptyRow();
  const std::string before = Written(*value);
  EXPECT_EQ(value->EditLastRow(c.input, 1), c.result);
  EXPECT_EQ(ToHex(Written(*value)), ToHex(c.expected == nullptr ? before : Hex(c.expected)));
}

// The bytes start with the row count, low byte first, and the cells follow. For "1...5" that is 01
// 00 for one row, then 00 00 80 3F and 00 00 A0 40, the floats 1 and 5. A text has its length
// before it: " a " gives 03 00 20 61 20, both blanks kept.
INSTANTIATE_TEST_SUITE_P(
    Cells, EditLastRow,
    ::testing::Values(
        EditCase{"RealRangeThreeDots", ftv::Real, true, "1...5", true, "01 00 | 00 00 80 3F 00 00 A0 40"},
        EditCase{"RealRangeTwoDots", ftv::Real, true, "1..5", true, "01 00 | 00 00 80 3F 00 00 A0 40"},
        EditCase{"RealRangeUnreadableEnd", ftv::Real, true, "1..x", false, nullptr},
        EditCase{"RealRangeOpenEnd", ftv::Real, true, "2..", true, "01 00 | 00 00 00 40 05 2C 93 CE"},
        EditCase{"RealUnreadable", ftv::Real, false, "one", false, nullptr},
        EditCase{"IntegerWithoutRangeTakesTheWholeText", ftv::Integer, false, "12", true,
                 "01 00 | 0C 00 00 00"},
        EditCase{"BooleanYesIsNoFlag", ftv::Boolean, false, "yes", false, nullptr},
        EditCase{"BooleanT", ftv::Boolean, false, "t", true, "01 00 | 01"},
        EditCase{"BooleanFalse", ftv::Boolean, false, "False", true, "01 00 | 00"},
        EditCase{"DateEmptyIsDayZero", ftv::Date, false, "", true, "01 00 | 00 00 00 00 00 00 00 00"},
        EditCase{"DateDayNumber", ftv::Date, false, "40000", true, "01 00 | 00 00 00 00 00 88 E3 40"},
        EditCase{"DateNegativeDayNumber", ftv::Date, false, "-3", false, nullptr},
        EditCase{"DateRangeRefusesDayNumbers", ftv::Date, true, "40000..", false, nullptr},
        EditCase{"TextIsNotTrimmed", ftv::ANSIString, false, " a ", true, "01 00 | 03 00 20 61 20"},
        EditCase{"TextRange", ftv::ANSIString, true, "a..b", true, "01 00 | 01 00 61 | 01 00 62"},
        EditCase{"OtherTypes", ftv::Picture, false, "x", false, nullptr}),
    CaseName);

TEST(EditLastRowShape, NeedsARowAndAColumnOfTheArray) {
  auto value = MakeEntry(ftv::Real, 2);
  EXPECT_FALSE(value->EditLastRow("1", 1)) << "no row yet";
  value->AddEmptyRow();
  // Columns run from 1 to the array size, so with two columns 3 and 0 are refused and 2 still
  // works.
  EXPECT_FALSE(value->EditLastRow("1", 3));
  EXPECT_FALSE(value->EditLastRow("1", 0));
  EXPECT_TRUE(value->EditLastRow("1", 2));
  EXPECT_FALSE(MakeEntry(ftv::Real)->EditLastRow("1", 1)) << "a single value";
}

TEST(EditLastRowShape, ADateOfTheShortFormat) {
  auto value = MakeEntry(ftv::Date, 1, true);
  value->AddEmptyRow();
  ASSERT_TRUE(value->EditLastRow(DateToStr(40000) + ".." + DateToStr(40001), 1));
  // Rows count from 1 but the values inside a row from 0; a range column takes two of them, start
  // and then end.
  EXPECT_EQ(RowCell<double>(*value->FRows, 1, 0), 40000.0);
  EXPECT_EQ(RowCell<double>(*value->FRows, 1, 1), 40001.0);
}

TEST(Rows, AddEmptyRowLeavesSingleValuesAlone) {
  auto single = MakeEntry(ftv::ANSIString);
  single->FS[0] = "a";
  const std::string before = Written(*single);
  single->AddEmptyRow();
  EXPECT_EQ(ToHex(Written(*single)), ToHex(before));
  auto ranges = MakeEntry(ftv::ANSIString, 2, true);
  ranges->AddEmptyRow();
  ASSERT_EQ(ranges->FNRow, 1);
  // Two range columns need 2 * 2 = 4 strings a row, and a new row fills them with a blank, not
  // with an empty string.
  ASSERT_EQ(ranges->FStrings->Count(), 4);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(ranges->FStrings->Strings(k), " ");
}

TEST(Rows, DeleteRowKeepsTheOthersInOrder) {
  auto texts = MakeEntry(ftv::ANSIString, 1, false, true);
  for (const char* text : {"a", "b", "c"}) {
    texts->AddEmptyRow();
    texts->EditLastRow(text, 1);
  }
  texts->DeleteRow(2);
  // Two rows are left. In both, 00 00 is an empty atom list, 01 00 the length of the text and 61
  // or 63 the letter a or c.
  EXPECT_EQ(ToHex(Written(*texts)), ToHex(Hex("02 00 | 00 00 01 00 61 | 00 00 01 00 63")));
  // Two rows remain after the first deletion, so this call names a row past the end and must
  // change nothing.
  texts->DeleteRow(3);
  EXPECT_EQ(texts->FNRow, 2);

  auto numbers = MakeEntry(ftv::Integer, 1, false, true);
  for (const char* text : {"1", "2", "3"}) {
    numbers->AddEmptyRow();
    numbers->EditLastRow(text, 1);
  }
  TListar atoms(1);
  atoms.PutData(1, 9);
  // The atom goes to the last row so that deleting the one before it shows whether the assignment
  // moves along with its value: 3 ends up as row 2 and still has atom 9.
  numbers->SetAssignment(3, &atoms);
  numbers->DeleteRow(2);
  EXPECT_EQ(ToHex(Written(*numbers)), ToHex(Hex("02 00 | 01 00 00 00 00 00 | 03 00 00 00 01 00 09 00")));
}

TEST_F(ListFolder, AddRowDataMapsItemsByName) {
  // The same name has different numbers in the two lists and differs in case. Source number 2 is
  // "red", which matches "Red" and becomes 1; number 1 is "Blue", which the target's list lacks,
  // so it is added there as 2. Numbers copied unchanged would give 2 and 1.
  Write("mine.lds", "1 Red\r\n");
  Write("theirs.lds", "1 Blue\r\n2 red\r\n");
  Write("mydb.lrf", "1 alpha.zov\r\n");
  Write("theirdb.lrf", "5 beta.zov\r\n");
  auto directory = Directory();
  const auto field = [](TSingleBase& f, int32_t type, const char* list) {
    f.FieldType = type;
    f.ArraySize = 1;
    // List names count from 1 and the entry's FUnitPointer from 0, so this name belongs to
    // FUnitPointer[0].
    f.ListName[1] = list;
  };
  TSingleBase mine, theirs, myLinks, theirLinks;
  field(mine, ftv::List, "mine");
  field(theirs, ftv::List, "theirs");
  field(myLinks, ftv::DatabaseLink, "mydb");
  field(theirLinks, ftv::DatabaseLink, "theirdb");
  TSingleEntry target(&mine, ftv::List, 1, false, false, directory.get());
  TSingleEntry source(&theirs, ftv::List, 1, false, false, directory.get());
  for (const int32_t id : {2, 1}) {
    source.AddEmptyRow();
    PutRowCell(*source.FRows, source.FNRow, 0, id);
  }
  target.AddRowData(source, 1);
  target.AddRowData(source, 2);
  ASSERT_EQ(target.FNRow, 2);
  EXPECT_EQ(RowCell<int32_t>(*target.FRows, 1, 0), 1) << "red is Red";
  EXPECT_EQ(RowCell<int32_t>(*target.FRows, 2, 0), 2);
  EXPECT_EQ(target.FUnitPointer[0]->GetIDName(2), "Blue");

  TSingleEntry links(&myLinks, ftv::DatabaseLink, 1, false, false, directory.get());
  TSingleEntry other(&theirLinks, ftv::DatabaseLink, 1, false, false, directory.get());
  // A link row takes two strings, and the object of the first carries the number of the database,
  // here 5 for beta.zov. The row is built by hand, so FNRow has to be set as well.
  other.FStrings->AddObject("x", IntToObj(5));
  other.FStrings->AddObject("y", IntToObj(0));
  other.FNRow = 1;
  links.AddRowData(other, 1);
  ASSERT_EQ(links.FNRow, 1);
  EXPECT_EQ(links.FStrings->Strings(1), "y");
  EXPECT_EQ(links.FUnitPointer[0]->GetIDName(static_cast<int32_t>(ObjToInt(links.FStrings->Objects(0)))),
            "beta.zov");

  links.AddRowData(source, 1);
  EXPECT_EQ(links.FNRow, 1) << "another type adds nothing";
  directory.reset();
}

// A single or array text value holding texts.
std::unique_ptr<TSingleEntry> Texts(const std::vector<std::string>& texts, bool array) {
  auto value = MakeEntry(ftv::ANSIString, array ? 1 : 0);
  for (const std::string& text : texts) {
    if (!array) {
      value->FS[0] = text;
      continue;
    }
    value->AddEmptyRow();
    value->EditLastRow(text, 1);
  }
  return value;
}

// As the table shows, mergeType 1 appends, 2 adds what is not there yet and 3 fills a value that
// is empty.
struct MergeCase {
  const char* name;
  int32_t mergeType;
  bool array;
  std::vector<std::string> target, source;
  std::vector<std::string> expected;
};

class Merge : public ::testing::TestWithParam<MergeCase> {};

TEST_P(Merge, JoinsTheValues) {
  const MergeCase& c = GetParam();
  auto target = Texts(c.target, c.array);
  auto source = Texts(c.source, c.array);
  target->MergeData(*source, c.mergeType, ";", false, false);
  std::vector<std::string> texts;
  if (c.array) {
    for (int32_t k = 0; k < target->FStrings->Count(); ++k) texts.push_back(target->FStrings->Strings(k));
  } else {
    texts.push_back(target->FS[0]);
  }
  EXPECT_EQ(texts, c.expected);
}

// Type 2 compares part by part and ignores case: "B" is found in "a;b", and of the rows b, c and C
// just c is added to a and b. Repeats within the source are dropped too, so b, b into an empty
// array gives one b.
INSTANTIATE_TEST_SUITE_P(
    Types, Merge,
    ::testing::Values(MergeCase{"OnlyNewSkipsAPartPresent", 2, false, {"a;b"}, {"B"}, {"a;b"}},
                      MergeCase{"AppendAddsThePart", 1, false, {"a;b"}, {"b"}, {"a;b;b"}},
                      MergeCase{"OnlyNewAddsAnotherPart", 2, false, {"a;b"}, {"c"}, {"a;b;c"}},
                      MergeCase{"FillOnlyAnEmptyText", 3, false, {""}, {"c"}, {"c"}},
                      MergeCase{"FillKeepsAText", 3, false, {"a"}, {"c"}, {"a"}},
                      MergeCase{"OnlyNewRows", 2, true, {"a", "b"}, {"b", "c", "C"}, {"a", "b", "c"}},
                      MergeCase{"OnlyNewRowsIntoAnEmptyArray", 2, true, {}, {"b", "b"}, {"b"}},
                      MergeCase{"AppendEveryRow", 1, true, {"a"}, {"a", "b"}, {"a", "a", "b"}},
                      MergeCase{"FillKeepsRows", 3, true, {"a"}, {"b"}, {"a"}},
                      MergeCase{"FillAnEmptyArray", 3, true, {}, {"b"}, {"b"}}),
    CaseName);

TEST(MergeShapes, ATextTakesTheFirstCellsOfArrayRows) {
  auto text = MakeEntry(ftv::Text);
  text->SetText(std::make_unique<AnsiString>("a"));
  auto rows = Texts({"b", "c"}, true);
  text->MergeData(*rows, 1, "; ", false, false);
  EXPECT_EQ(*text->FText, "a; b; c");
  auto ranges = MakeEntry(ftv::ANSIString, 0, true);
  ranges->FS = {"a", "b"};
  ranges->MergeData(*Texts({"c"}, false), 1, ";", false, false);
  EXPECT_EQ(ranges->FS[0], "a") << "text ranges do not merge";
}

}  // namespace
