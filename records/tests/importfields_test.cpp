// The field readers of the imports over small files written by each test, and over real SD files
// whose data items RDKit's SD reader lists.
#include "records/importfields.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/tests/scratchfolder.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/process.h"
#include "schema/dbcontent.h"

namespace {

// Runs the field readers for text tables and SD files on small files written into one scratch
// folder, which is created at first use and shared by the tests. Each test compares the names,
// types and flags found after the three fixed fields, along with the line or record count. Message
// boxes go to a scripted presenter that the fixture installs, so error texts can be checked
// without a user. The last group reads installed SD files and compares the result with the output
// of a Python process using RDKit.
const ScratchFolder& Scratch() {
  static const ScratchFolder folder;
  return folder;
}

// The expected FieldType codes, given as numbers of their own, so that a reader storing a
// different code fails the comparison.
constexpr int32_t Real = 3, Integer = 5, TextLine = 6, LongText = 8;

// Answers every message box with OK and keeps their texts.
class ImportFieldsTest : public testing::Test {
 protected:
  // The presenter is global to the program, so the former one is kept here and put back in
  // TearDown; otherwise later tests would answer through this fixture's object.
  void SetUp() override { previous = SetMessageBoxPresenter(messages); }
  void TearDown() override { SetMessageBoxPresenter(previous); }

  AnsiString Write(const std::string& name, const std::string& text) {
    const AnsiString path = Scratch().Name(name);
    // Binary mode keeps CR LF and LF as the test wrote them. The stream is a temporary, closed at
    // the end of the statement, so the file is complete before its path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  std::vector<AnsiString> Messages() const {
    std::vector<AnsiString> texts;
    for (const TMessageBoxRequest& r : messages->Requests()) texts.push_back(r.Text);
    return texts;
  }

  std::shared_ptr<TScriptedMessageBoxPresenter> messages = std::make_shared<TScriptedMessageBoxPresenter>();
  std::shared_ptr<IMessageBoxPresenter> previous;
};

struct TField {
  std::string name;
  int32_t type;
  uint8_t flags;
  bool operator==(const TField&) const = default;
};

std::ostream& operator<<(std::ostream& os, const TField& f) {
  // The flags are converted to int because a uint8_t would be printed as a character.
  return os << "{" << f.name << ", " << f.type << ", " << int{f.flags} << "}";
}

// The file's fields, after the three fixed ones.
std::vector<TField> FileFields(const TFullDBContent& c) {
  std::vector<TField> fields;
  for (int32_t i = 3; i < c.Count(); ++i)
    fields.push_back({c.GetItem(i)->FieldName, c.GetItem(i)->FieldType, c.GetItem(i)->TypeFlag});
  return fields;
}

TEST_F(ImportFieldsTest, TextTableTypesEachColumnByItsCells) {
  const AnsiString file = Write("mass.txt", "ID;Name;Mass\r\n1;ethanol;46.07\r\n\r\n2;water;18.02\r\n");
  int32_t lines = 0;
  char delimiter = '\0';
  auto c = ReadTextTableFields(file, lines, delimiter, 1);
  ASSERT_TRUE(c);
  EXPECT_EQ(delimiter, ';');
  // The header and two data lines; the empty line between them is not counted.
  EXPECT_EQ(lines, 3);
  EXPECT_EQ(c->GetItem(0)->FieldType, 1);  // the fixed fields come first
  EXPECT_EQ(FileFields(*c),
            (std::vector<TField>{{"ID", Integer, 0}, {"Name", TextLine, 0}, {"Mass", Real, 0}}));
  // Columns are numbered from 1 without regard to the fixed fields, so positions 3, 4 and 5 have
  // the IDs 1, 2 and 3.
  for (int32_t i = 3; i < 6; ++i) EXPECT_EQ(c->GetItem(i)->ThisID, i - 2);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(ImportFieldsTest, TextTableRangesAndColumnsBeyondTheHeader) {
  const AnsiString file = Write("ranges.txt",
                                "skipped line\nA,B,C\n5...10,1...2,abc\n7,1.5...2,1...2\n"
                                "1,2,3,4,5\n,,,,\n");
  int32_t lines = 0;
  char delimiter = '\0';
  auto c = ReadTextTableFields(file, lines, delimiter, 2);
  ASSERT_TRUE(c);
  EXPECT_EQ(delimiter, ',');
  EXPECT_EQ(lines, 6);  // the skipped line, the header and four data lines
  // Each column takes the widest type among its cells. In B, 1.5...2 turns the whole numbers into
  // Real and the ranges set the flag; in C, abc makes the column text and the later 1...2 does not
  // set it. Columns 4 and 5 have no header, so their names come from their position, and the line
  // of empty cells changes no type.
  EXPECT_EQ(FileFields(*c), (std::vector<TField>{{"A", Integer, tfRange},
                                                 {"B", Real, tfRange},
                                                 {"C", TextLine, 0},
                                                 {"Column4", Integer, 0},
                                                 {"Column5", Integer, 0}}));
}

struct TDelimiterCase {
  const char* name;
  const char* header;
  char expected;
};

class TextTableDelimiter : public ImportFieldsTest, public testing::WithParamInterface<TDelimiterCase> {};

// The rank of the delimiter decides, not its place in the header: "a,b;c" gives the semicolon
// although the comma comes first.
TEST_P(TextTableDelimiter, IsDetectedInTheOrderTabSemicolonComma) {
  const TDelimiterCase& p = GetParam();
  int32_t lines = 0;
  char delimiter = '\0';
  auto c = ReadTextTableFields(Write("d.txt", std::string(p.header) + "\n1\n"), lines, delimiter, 0);
  ASSERT_TRUE(c);
  EXPECT_EQ(delimiter, p.expected);
}

INSTANTIATE_TEST_SUITE_P(Headers, TextTableDelimiter,
                         testing::Values(TDelimiterCase{"TabFirst", "a,b;c\td", '\t'},
                                         TDelimiterCase{"SemicolonBeforeComma", "a,b;c", ';'},
                                         TDelimiterCase{"Comma", "a,b", ','},
                                         TDelimiterCase{"NoneGivesTab", "a b", '\t'}),
                         [](const testing::TestParamInfo<TDelimiterCase>& i) {
                           return std::string(i.param.name);
                         });

TEST_F(ImportFieldsTest, EmptyAndUnopenableTextFilesGiveTheirMessages) {
  int32_t lines = 0;
  char delimiter = '\0';
  // The messages name the file without its folder, so the expected texts do not depend on where
  // the scratch folder lies.
  EXPECT_FALSE(ReadTextTableFields(Write("empty.txt", ""), lines, delimiter, 1));
  EXPECT_FALSE(ReadTextTableFields(Scratch().Name("missing.txt"), lines, delimiter, 1));
  EXPECT_EQ(Messages(),
            (std::vector<AnsiString>{"File empty.txt is empty", "Can not open file missing.txt"}));
}

// An SD record: the molfile head with the given name, comment and structure-text count, then the
// data items (name, value lines).
std::string Record(const std::vector<std::pair<std::string, std::string>>& items,
                   const std::string& name = "", const std::string& comment = "", int texts = 0) {
  std::ostringstream s;
  char counts[64];
  // The counts line has fields three characters wide, so texts must stay below 1000 to keep the
  // later columns in place. It is the sixth number, the count of structure texts.
  std::snprintf(counts, sizeof counts, "  1  0  0  0  0%3d            999 V2000", texts);
  s << name << "\n  program\n"
    << comment << "\n"
    << counts << "\n"
    << "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\nM  END\n";
  // The blank line after the value ends the item, so a value must not contain an empty line
  // itself.
  for (const auto& [item, value] : items) s << ">  <" << item << ">\n" << value << "\n\n";
  s << "$$$$\n";
  return s.str();
}

struct TSDCase {
  const char* name;
  std::vector<std::string> values;  // of one item, one record each
  int32_t type;
  uint8_t flags;
};

class SDItemTyping : public ImportFieldsTest, public testing::WithParamInterface<TSDCase> {};

TEST_P(SDItemTyping, FollowsTheValuesOfAllRecords) {
  const TSDCase& p = GetParam();
  std::string sd;
  for (const std::string& v : p.values) sd += Record({{"Item", v}});
  int32_t count = 0;
  auto c = ReadSDFileFields(Write("t.sdf", sd), count, true);
  ASSERT_TRUE(c);
  EXPECT_EQ(count, static_cast<int32_t>(p.values.size()));
  EXPECT_EQ(FileFields(*c), (std::vector<TField>{{"Item", p.type, p.flags}}));
}

// The type must hold the values of all records: 1 and 2.5 give Real, and 12345678901 exceeds 32
// bits and becomes text, while -2147483648 just fits. 00123 stays text, as a number would lose its
// zeros. A whole-number range alone is text with the range flag, whereas 12.5 - 15.0 is Real with
// it.
INSTANTIATE_TEST_SUITE_P(
    Values, SDItemTyping,
    testing::Values(TSDCase{"Integers", {"1", "2", "3"}, Integer, 0}, TSDCase{"Reals", {"1", "2.5"}, Real, 0},
                    TSDCase{"LeadingZeroCode", {"00123"}, TextLine, 0},
                    TSDCase{"BeyondThirtyTwoBits", {"12345678901"}, TextLine, 0},
                    TSDCase{"NegativeIntegerLimit", {"-2147483648", "7"}, Integer, 0},
                    TSDCase{"RealRange", {"12.5 - 15.0", "13.1"}, Real, tfRange},
                    TSDCase{"WholeRangeAlone", {"12 - 15"}, TextLine, tfRange},
                    TSDCase{"BrokenRange", {"12 - abc"}, TextLine, 0},
                    TSDCase{"LongExponentIsText", {"1.5E+300"}, TextLine, 0},
                    TSDCase{"Exponent", {"1.5E10"}, Real, 0},
                    TSDCase{"TwoLines", {"first\nsecond"}, LongText, 0},
                    TSDCase{"EmptyValueChangesNothing", {"", "2"}, Integer, 0},
                    TSDCase{"AtomAssigned", {"1.5    ##atoms: 1,2"}, Real, tfAtomAssigned}),
    [](const testing::TestParamInfo<TSDCase>& i) { return std::string(i.param.name); });

TEST_F(ImportFieldsTest, SDNamesCommentsAndStructureTexts) {
  // The first record has a name and the second a comment, so $MNAME and $MCOMMENT each come from
  // one record only. Both have structure texts, yet these make a single field, placed before the
  // data items.
  const std::string sd =
      Record({{"Code", "A1"}, {"code", "B2"}}, "aspirin", "", 1) + Record({}, "", "made by hand", 2);
  int32_t count = 0;
  auto c = ReadSDFileFields(Write("n.sdf", sd), count, true);
  ASSERT_TRUE(c);
  EXPECT_EQ(count, 2);
  // Names differing only in case are one field, spelt as first met.
  EXPECT_EQ(FileFields(*c), (std::vector<TField>{{"Structure comment", LongText, 0},
                                                 {"Code", TextLine, 0},
                                                 {"$MNAME", TextLine, 0},
                                                 {"$MCOMMENT", TextLine, 0}}));
  // Each field has an identifier of its own, after those of the fixed fields.
  for (int32_t i = 0; i < c->Count(); ++i) EXPECT_EQ(c->GetItem(i)->ThisID, i + 1);
}

TEST_F(ImportFieldsTest, SDWithoutRecordEndOrCancelledGivesNoList) {
  int32_t count = 0;
  std::string text = Record({{"A", "1"}});
  // Removes the last 5 characters, the four dollar signs and their line break.
  text.resize(text.size() - 5);  // no "$$$$"
  EXPECT_FALSE(ReadSDFileFields(Write("none.sdf", text), count, true));
  EXPECT_EQ(Messages(), (std::vector<AnsiString>{"File none.sdf is not SDF file!"}));
  // With false as the last argument the failure is silent, so the number of messages stays at 1.
  EXPECT_FALSE(ReadSDFileFields(Write("none.sdf", text), count, false));
  EXPECT_EQ(Messages().size(), 1u);

  int calls = 0;
  const AnsiString two = Write("two.sdf", Record({{"A", "1"}}) + Record({{"A", "2"}}));
  // The callback gets the number of records read so far. Cancelling at 1 ends the reading after a
  // single call and gives no list, though the file is valid.
  EXPECT_FALSE(ReadSDFileFields(two, count, true, [&](int32_t soFar, bool& cancel) {
    ++calls;
    cancel = soFar == 1;
  }));
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(ReadSDFileFields(two, count, true, [&](int32_t, bool&) { ++calls; }));
  // The counter goes on from 1, so the uncancelled run added one call for each of the two records.
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(count, 2);
}

// RDKit's SD reader on the same file: the record count, then the data item names in the order
// first met, names equal but for case counted once.
constexpr const char* ListItems = R"(import sys
from rdkit import Chem
names, seen, count = [], set(), 0
for m in Chem.SDMolSupplier(sys.argv[1], sanitize=False, removeHs=False, strictParsing=False):
    count += 1
    for n in (m.GetPropNames() if m is not None else []):
        if n.upper() not in seen:
            seen.add(n.upper())
            names.append(n)
print(count)
for n in names:
    print(n)
)";

class SDFieldsOfRealFiles : public ImportFieldsTest, public testing::WithParamInterface<const char*> {};

TEST_P(SDFieldsOfRealFiles, AreTheDataItemsRDKitReads) {
  const AnsiString file = GetParam();
  int32_t count = 0;
  auto c = ReadSDFileFields(file, count, true);
  ASSERT_TRUE(c);
  std::vector<std::string> ours;
  // These three come from the molfile part of a record, not from its data items, so RDKit does not
  // list them.
  for (const TField& f : FileFields(*c))
    if (f.name != "$MNAME" && f.name != "$MCOMMENT" && f.name != "Structure comment") ours.push_back(f.name);

  TProcessOptions options;
  options.Program = "/usr/bin/python3";
  // After -c, Python puts the next argument into sys.argv[1], which is where the script looks for
  // the file.
  options.Arguments = {"-c", ListItems, file};
  options.CaptureOutput = true;
  const TProcessResult r = RunProcess(options);
  ASSERT_EQ(r.ExitCode, 0);
  std::istringstream lines(r.Output);
  std::string line;
  ASSERT_TRUE(std::getline(lines, line));
  // The script counts records that RDKit cannot parse too, so both sides count the same thing;
  // such records only add no names.
  EXPECT_EQ(std::to_string(count), line);
  std::vector<std::string> theirs;
  while (std::getline(lines, line)) theirs.push_back(line);
  EXPECT_EQ(ours, theirs);
  // Two empty lists would be equal as well, so this makes sure that names were really compared.
  EXPECT_FALSE(theirs.empty());
}

INSTANTIATE_TEST_SUITE_P(RDKitData, SDFieldsOfRealFiles,
                         testing::Values("/usr/share/RDKit/Data/NCI/first_200.props.sdf",
                                         "/usr/share/RDKit/Projects/DbCLI/testData/pubchem.200.sdf",
                                         "/usr/share/RDKit/Contrib/PBF/testData/egfr.sdf"));

}  // namespace
