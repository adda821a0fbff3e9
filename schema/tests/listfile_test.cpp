// List files: their line layout, type recognition, loading and writing back.
#include <gtest/gtest.h>

#include "core/undef.h"
#include "schema/listmain.h"
#include "schema/tests/listtest.h"

namespace {

// Writes small list files into a scratch folder, loads them through TListMain and compares items,
// saved bytes and reported messages. The four texts here are in the exact layout that saving
// produces, so they serve both as input for the round trips and as the expected output. Other
// tests feed in loosely written files to show which type is recognised, which lines are dropped
// and what a missing or unusable file leaves in the list. The message boxes collected by the
// fixture tell whether a load complained.
constexpr char SimpleText[] = "          1 Red\r\n          2 Green\r\n";
// The parent takes twelve places after the eleven of the ID, and 0 marks an entry without a
// parent. One blank separates the numbers from the name.
constexpr char HierarchyText[] = "          1           0 Metals\r\n          2           1 Iron\r\n";
// The two factors follow the ID, each after a blank and fourteen characters wide. The first of
// these is the place of the sign, blank for a positive number and filled in -2.73150E+0002.
constexpr char UnitsText[] =
    "          1  1.00000E+0000  0.00000E+0000 m\r\n          3  1.00000E-0003  0.00000E+0000 mm\r\n"
    "          4  1.00000E+0000 -2.73150E+0002 odd\r\n";
// A tab parts the file name from the field name, and it is what tells this type from a simple
// list.
constexpr char ReferenceText[] = "          1 Samples.zov\tName\r\n          5 Other.zov\tCAS\r\n";

using FileListTest = ListTest;

TEST_F(FileListTest, SimpleListLoadsUndefinedFirstAndWritesTheTwoLinesBack) {
  // The input has bare line feeds and no padding, so the comparison at the end also shows that
  // saving brings the lines into the standard layout.
  const AnsiString file = folder.Write("colors.lds", "1 Red\n2 Green\n");
  TListMain list(file, ltAny);
  ASSERT_EQ(list.ListType(), ltSimple);
  // Two lines give three items, because a simple list puts an "Undefined" entry in front.
  ASSERT_EQ(list.NumberItems(), 3);
  // Names are addressed from 1 and IDs from 0: "Red" is name 2 but ID index 1.
  EXPECT_EQ(list.GetContentName(1), "Undefined");
  EXPECT_EQ(list.GetContentID(0), UndefInteger);
  EXPECT_EQ(list.GetContentName(2), "Red");
  EXPECT_EQ(list.GetContentID(1), 1);
  EXPECT_EQ(list.GetContentName(3), "Green");
  EXPECT_EQ(list.GetContentID(2), 2);
  ASSERT_TRUE(list.SaveToFile());
  // The "Undefined" entry exists in memory alone and must not reach the file, or each save and
  // load would add another.
  EXPECT_EQ(ScratchFolder::Read(file), SimpleText);
  EXPECT_TRUE(Boxes().empty());
}

TEST(ListLines, MeasureUnitLineAndFactorForm) {
  TListLine line;
  line.ID = 3;
  line.A = 0.001f;
  line.B = 0;
  line.Name = "mm";
  EXPECT_EQ(FormatListLine(ltEnumerated, line),
            AnsiString(10, ' ') + "3  1.00000E-0003  0.00000E+0000 mm\r\n");
  // Factors have five decimals and an exponent of four digits, whatever their size.
  EXPECT_EQ(FormatListFactor(1), " 1.00000E+0000");
  EXPECT_EQ(FormatListFactor(0), " 0.00000E+0000");
  EXPECT_EQ(FormatListFactor(0.3048f), " 3.04800E-0001");
  EXPECT_EQ(FormatListFactor(-273.15f), "-2.73150E+0002");
  EXPECT_EQ(FormatListFactor(1.0e-30f), " 1.00000E-0030");
  // A number wider than its column is written whole.
  line.ID = -2147483647;
  EXPECT_EQ(FormatListLine(ltSimple, line), "-2147483647 mm\r\n");
}

struct RoundTripCase {
  const char* Name;
  TListType Type;
  const char* Extension;
  const char* Text;
  // Items in memory, not lines in the file: the simple list has 3 for its two lines, the other
  // types have as many as lines.
  int32_t Items;
};

// ListTest is already a test fixture, so the parameter comes in through WithParamInterface.
// TestWithParam would bring in testing::Test a second time.
class ListRoundTrip : public ListTest, public testing::WithParamInterface<RoundTripCase> {};

TEST_P(ListRoundTrip, IsRecognisedAndWrittenBackByteForByte) {
  const RoundTripCase& c = GetParam();
  const AnsiString file = folder.Write(std::string("list.") + c.Extension, c.Text);
  EXPECT_EQ(TListMain::FileType(file), c.Type);
  TListMain list(file, c.Type);
  EXPECT_EQ(list.NumberItems(), c.Items);
  // Saved under another name, so the comparison cannot pass merely because the source file was
  // left untouched.
  const AnsiString copy = folder.Name(std::string("copy.") + c.Extension);
  ASSERT_TRUE(list.SaveToFile(copy));
  EXPECT_EQ(ScratchFolder::Read(copy), c.Text);
  EXPECT_TRUE(Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(EveryType, ListRoundTrip,
                         testing::Values(RoundTripCase{"Simple", ltSimple, "lds", SimpleText, 3},
                                         RoundTripCase{"Hierarchy", ltParent, "ldp", HierarchyText, 2},
                                         RoundTripCase{"MeasureUnits", ltEnumerated, "lde", UnitsText, 3},
                                         RoundTripCase{"Reference", ltDBReference, "lrf", ReferenceText, 2}),
                         [](const auto& p) { return std::string(p.param.Name); });

struct RecognitionCase {
  const char* Name;
  const char* Text;
  TListType Type;
};

class ListRecognition : public ListTest, public testing::WithParamInterface<RecognitionCase> {};

TEST_P(ListRecognition, FollowsTheFirstLine) {
  // All cases use the extension lds, so the differing results can come from the text alone. "1 2
  // Fast" reads as an ID, a parent and a name, and "1 2 3 Name" as an ID, two factors and a name.
  EXPECT_EQ(TListMain::FileType(folder.Write("x.lds", GetParam().Text)), GetParam().Type);
}

// The first reading that succeeds wins, so names that begin with numbers are misread.
INSTANTIATE_TEST_SUITE_P(FirstLines, ListRecognition,
                         testing::Values(RecognitionCase{"Empty", "", ltAny},
                                         RecognitionCase{"BlankLines", "  \r\n\n   \r\n", ltAny},
                                         RecognitionCase{"SimpleName", "1 Meter\r\n", ltSimple},
                                         RecognitionCase{"AfterBlankLines", "\r\n\r\n   7 Red", ltSimple},
                                         RecognitionCase{"ParentAndName", "1 0 Metals", ltParent},
                                         RecognitionCase{"NameStartingWithANumber", "1 2 Fast", ltParent},
                                         RecognitionCase{"Factors", "1 1 0 m", ltEnumerated},
                                         RecognitionCase{"NameStartingWithTwoNumbers", "1 2 3 Name",
                                                         ltEnumerated},
                                         RecognitionCase{"TabInName", "4 Base.zov\tName", ltDBReference},
                                         RecognitionCase{"NoID", "Red\r\n1 Green", ltAny},
                                         RecognitionCase{"IDTooLarge", "99999999999 Red", ltAny}),
                         [](const auto& p) { return std::string(p.param.Name); });

TEST_F(FileListTest, MissingFileIsOfNoType) {
  EXPECT_EQ(TListMain::FileType(folder.Name("none.lds")), ltAny);
  EXPECT_EQ(TListMain::FileType(""), ltAny);
}

TEST_F(FileListTest, MeasureUnitsFromASimpleLineReportTheLineAndHoldThePlaceholderUnit) {
  const AnsiString file = folder.Write("length.lde", "1 Meter\r\n");
  // The line has an ID but no factors. The list keeps ID 1 and puts the placeholder unit with the
  // factors 1 and 0 in place of "Meter".
  TListMain list(file, ltEnumerated);
  ASSERT_EQ(list.NumberItems(), 1);
  EXPECT_EQ(list.GetContentName(1), "Base value must be present. Please, edit text of the line at case.");
  EXPECT_EQ(list.GetContentID(0), 1);
  // Start values opposite to the expected ones prove that the call fills both.
  float a = 0, b = 1;
  ASSERT_TRUE(list.GetABValue(1, a, b));
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
  // The message is compared letter for letter, including the two blanks after the file name.
  EXPECT_EQ(Boxes(), std::vector<AnsiString>{
                         "Some line(s) in the file " + file +
                         "  have bad format. Please, read help or manual to corrrect the problem."});
  // Putting in the placeholder does not count as an edit, so the file on disk keeps its text until
  // someone saves.
  EXPECT_FALSE(list.Modified());
  EXPECT_EQ(ScratchFolder::Read(file), "1 Meter\r\n");
}

TEST_F(FileListTest, FileOfBlankLinesLoadsNothing) {
  const AnsiString file = folder.Write("blank.lds", "\r\n   \r\n\r\n");
  TListMain list(file, ltAny);
  // No line reveals a type, so it stays ltAny. Without a type there is no "Undefined" entry
  // either, hence the zero items below.
  EXPECT_EQ(list.ListType(), ltAny);
  EXPECT_FALSE(list.LoadFromFile());
  EXPECT_EQ(list.NumberItems(), 0);
  EXPECT_TRUE(Boxes().empty());
}

// Bad lines are dropped and reported once; a line short of a number takes it from the next line;
// a CR without LF is dropped; names keep inner tabs and lose outer blanks.
TEST_F(FileListTest, ReadsLinesAsTheReaderDoes) {
  // "2" lacks its parent and takes the 1 from the next line, which makes Child an entry with ID 2
  // and parent 1. The lines with x in place of an ID or a parent are dropped, leaving the entries
  // 1, 2 and 3.
  const AnsiString file =
      folder.Write("odd.ldp", "1 0   Top  \r\nx 1 Bad\r\n2\r\n1 Child\r\n3 1 Ta\tb\rc\n\n   \n4 x Bad\n");
  TListMain list(file, ltParent);
  // Stops the test on a wrong count, so the lookups below are not made for entries that are not
  // there.
  ASSERT_EQ(list.NumberItems(), 3);
  EXPECT_EQ(list.GetIDName(1), "Top");
  EXPECT_EQ(list.GetIDName(2), "Child");
  EXPECT_EQ(list.GetParentID(2), 1);
  EXPECT_EQ(list.GetIDName(3), "Ta\tbc");
  // Two lines are bad, but they share one message.
  EXPECT_EQ(Boxes().size(), 1u);
}

TEST_F(FileListTest, MissingFileIsCreatedEmptyOrWithThePlaceholderUnit) {
  const AnsiString simple = folder.Name("new.lds");
  TListMain list(simple, ltSimple);
  // The one item is the "Undefined" entry, which is not written, so the new file is empty.
  EXPECT_EQ(list.NumberItems(), 1);
  EXPECT_EQ(ScratchFolder::Read(simple), "");
  const AnsiString units = folder.Name("new.lde");
  TListMain unitList(units, ltEnumerated);
  EXPECT_EQ(unitList.NumberItems(), 1);
  // The placeholder unit, by contrast, is an ordinary entry and goes into the file as a full line
  // with ID 1.
  EXPECT_EQ(ScratchFolder::Read(units),
            "          1  1.00000E+0000  0.00000E+0000 Base value must be present. Please, edit text of the "
            "line at "
            "case.\r\n");
  // Neither a file nor a folder for it can be made: the simple list keeps its "Undefined" entry.
  TListMain nowhere(folder.Name("no/such/folder.lds"), ltSimple);
  EXPECT_FALSE(nowhere.LoadFromFile());
  EXPECT_EQ(nowhere.NumberItems(), 1);
}

TEST(ListNames, FileNameCutAtTheFirstDotAndUpperCased) {
  // A list without a file has an empty name.
  TListMain list("", ltSimple);
  EXPECT_EQ(list.ListName(), "");
  ScratchFolder folder;
  // The blank in front is dropped and the first dot ends the name, so ".v2" goes together with the
  // extension.
  TListMain named(folder.Write(" colours.v2.lds", "1 Red"), ltSimple);
  EXPECT_EQ(named.ListName(), "COLOURS");
}

}  // namespace
