// Reading SD data items and RD files as other programs write them, imperfect ones included.

#include "transfer/sdrdread.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/tests/scratchfolder.h"
#include "drawing/drawmolecule.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"

namespace {

// Three atoms, C, C and O, joined by two single bonds. The hydrogens are implied, so the tests
// expect the formula "C2 H6 O".
constexpr char Molfile[] =
    "ethanol\n  test\n\n  3  2  0  0  0  0  0  0  0  0999 V2000\n"
    "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "    1.2990    0.7500    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "    2.5981    0.0000    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "  1  2  1  0\n  2  3  1  0\nM  END\n";

struct TField {
  const char* Name;
  int32_t Type;
  bool Range = false;
  int32_t ArraySize = 0;
};

// Builds a field list in the order given. ThisID is taken from the count before the field is
// added, so the IDs run from 1.
std::unique_ptr<TFullDBContent> Fields(const std::vector<TField>& fields) {
  auto content = std::make_unique<TFullDBContent>();
  for (const TField& f : fields) {
    TSingleBase b;
    b.FieldName = f.Name;
    b.FieldType = f.Type;
    b.TypeFlag = f.Range ? tfRange : 0;
    b.ArraySize = static_cast<uint8_t>(f.ArraySize);
    b.ThisID = content->Count() + 1;
    content->Add(&b);
  }
  return content;
}

// Holds the file being read and the record it is read into. A test calls Make for the fields and
// Open for the text, in either order, before it calls a reader; Rest then shows where that reader
// stopped.
class Reading : public testing::Test {
 protected:
  void Open(const std::string& text) {
    name = scratch.Write("in.txt", text);
    AssignFile(file, name);
    Reset(file);
  }
  // The record refers to the field list by a plain pointer, so the list has to be made first and
  // must outlive it.
  void Make(const std::vector<TField>& fields) {
    content = Fields(fields);
    record = std::make_unique<TFullEntryContent>(content.get(), nullptr, 0, 0);
  }
  AnsiString Value(const char* field) { return Trim(record->ContentFromName(field)->AsText()); }
  // Takes one more line from the file, so a second call gives the line after it. "<end>" tells the
  // end of the file from an empty line.
  AnsiString Rest() {
    AnsiString line;
    if (Eof(file)) return "<end>";
    Readln(file, line);
    return line;
  }
  // Runs before the members are destroyed, so the file is closed while its scratch folder still
  // exists. Tests that loop over several files have closed theirs already, hence the check of the
  // mode.
  ~Reading() override {
    if (file.Mode() != fmClosed) CloseFile(file);
  }

  ScratchFolder scratch;
  AnsiString name;
  TextFile file;
  // Declared before record so that it is destroyed after it.
  std::unique_ptr<TFullDBContent> content;
  std::unique_ptr<TFullEntryContent> record;
};

struct SDCase {
  const char* Label;
  const char* Items;  // after the molfile
  const char* Field;
  int32_t Type;
  bool Range;
  const char* Expected;  // AsText of the field
  const char* Errors;
  const char* NextLine;  // the line after the record
};

class SDItems : public Reading, public testing::WithParamInterface<SDCase> {};

TEST_P(SDItems, ReadsTheValueOfTheItem) {
  const SDCase& c = GetParam();
  // The second field gives the items a known header other than the tested one, which the case
  // without a blank line needs.
  Make({{c.Field, c.Type, c.Range}, {"OTHER", ftv::ANSIString}});
  // Each case gets its "$$$$" here, so Items must not contain it. The line "next" proves that
  // reading stopped right behind the record.
  Open(std::string(c.Items) + "$$$$\nnext\n");
  TStringList lines;
  AnsiString errors;
  ReadSDDataItems(file, *record, &lines, errors);
  EXPECT_EQ(Value(c.Field), c.Expected);
  EXPECT_EQ(errors, c.Errors);
  EXPECT_EQ(Rest(), c.NextLine);
  // The lines handed back include the closing "$$$$", not just the data items.
  EXPECT_EQ(lines.Strings(lines.Count() - 1), "$$$$");
}

// The cases keep only the c_str() pointers of the joined texts, so these strings must live as long
// as the tests run.
const std::string L200(200, 'a'), L199(199, 'b'), L201(201, 'c');
const std::string Join200 = ">  <T>\n" + L200 + "\nzz\n\n";
const std::string Keep199 = ">  <T>\n" + L199 + "\nzz\n\n";
const std::string Keep201 = ">  <T>\n" + L201 + "\nzz\n\n";
const std::string Joined200 = L200 + "zz", Kept199 = L199 + "\r\nzz", Kept201 = L201 + "\r\nzz";

INSTANTIATE_TEST_SUITE_P(
    Cases, SDItems,
    testing::Values(
        SDCase{"PlainValueEndedByBlankLine", ">  <MP>\n12\n\n", "MP", ftv::Integer, false, "12", "", "next"},
        SDCase{"ValueEndedByNextHeaderWithoutBlank", ">  <MP>\n12\n>  <OTHER>\nx\n", "MP", ftv::Integer, false,
               "12", "", "next"},
        SDCase{"ValueEndedByDollarsWithoutBlank", ">  <NOTE>\nline one\n", "NOTE", ftv::Text, false,
               "line one", "", "next"},
        SDCase{"TwoLinesMakeALongText", ">  <NOTE>\n  one  \ntwo\n\n", "NOTE", ftv::Text, false,
               "one\r\ntwo", "", "next"},
        SDCase{"Line200JoinedToNext", Join200.c_str(), "T", ftv::Text, false,
               Joined200.c_str(), "", "next"},
        SDCase{"Line199KeepsItsBreak", Keep199.c_str(), "T", ftv::Text, false,
               Kept199.c_str(), "", "next"},
        SDCase{"Line201KeepsItsBreak", Keep201.c_str(), "T", ftv::Text, false,
               Kept201.c_str(), "", "next"},
        SDCase{"UnknownItemPassedOver", ">  <UNKNOWN>\nabc\n\n>  <MP>\n7\n\n", "MP", ftv::Integer, false, "7",
               "", "next"},
        SDCase{"ValueThatDoesNotConvertIsNamed", ">  <MP>\nabc\n\n", "MP", ftv::Integer, false, "???", "MP",
               "next"},
        SDCase{"RangeDashBecomesDots", ">  <BP>\n1 - 5\n\n", "BP", ftv::Real, true, "1...5", "", "next"}),
    [](const auto& p) { return std::string(p.param.Label); });

// The same text "1 - 5" goes into both fields. The range field splits it at the dash into FR[0] =
// 1 and FR[1] = 5, while the text field must keep the dash and its blanks.
TEST_F(Reading, ARangeValueReadsBothEndsButAPlainFieldTakesTheTextAsWritten) {
  Make({{"BP", ftv::Real, true}, {"NAME", ftv::ANSIString}});
  Open(">  <BP>\n1 - 5\n\n>  <NAME>\n1 - 5\n\n$$$$\n");
  AnsiString errors;
  ReadSDDataItems(file, *record, nullptr, errors);
  EXPECT_EQ(errors, "");
  TSingleEntry* bp = record->ContentFromName("BP");
  EXPECT_FLOAT_EQ(bp->FR[0], 1.0f);
  EXPECT_FLOAT_EQ(bp->FR[1], 5.0f);
  EXPECT_EQ(record->ContentFromName("NAME")->AsString(), "1 - 5");
}

TEST_F(Reading, TheLastValueAtTheEndOfTheFileIsStored) {
  Make({{"MP", ftv::Integer}});
  // Neither a line end, a blank line nor "$$$$" follows the value, so the end of the file itself
  // must store it.
  Open(">  <MP>\n42");
  AnsiString errors;
  ReadSDDataItems(file, *record, nullptr, errors);
  EXPECT_EQ(record->ContentFromName("MP")->AsInteger(), 42);
}

// The best name wins, not the first: ID_NUMBER beats an earlier CAS_ID, and IDENT beats an earlier
// ID. CAS_ID is used when nothing better comes along.
TEST_F(Reading, ASkippedRecordNamesItsBestIdCandidate) {
  struct {
    const char* Items;
    const char* Id;
  } cases[] = {
      {">  <CAS_ID>\n50-00-0\n>  <ID_NUMBER>\n17\n", "ID_NUMBER=17"},
      {">  <CAS_ID>\n50-00-0\n>  <NAME>\nx\n", "CAS_ID=50-00-0"},
      {">  <ID>\n1\n>  <IDENT>\n2\n", "IDENT=2"},
      {">  <NAME>\nx\n", ""},
  };
  for (const auto& c : cases) {
    Open(std::string("broken\nmolfile\n") + c.Items + "$$$$\nnext\n");
    TStringList lines;
    // The old text must be replaced even when the record has no candidate, as the last case, with
    // just a NAME, shows.
    AnsiString id = "old";
    SkipBadSDRecord(file, &lines, id);
    EXPECT_EQ(id, c.Id) << c.Items;
    EXPECT_EQ(Rest(), "next") << c.Items;
    CloseFile(file);
  }
}

// An index is cut only when it is a number above 0 in closed parentheses. Cutting also puts the
// line in capitals, so "Solvent(2)" becomes "SOLVENT", whereas the uncut "Solvent(" keeps its
// small letters.
TEST(CutVariationIndex, CutsOnlyAPositiveIndex) {
  struct {
    const char* In;
    const char* Out;
  } cases[] = {
      {"$DTYPE ROOT:Solvent(2)", "$DTYPE ROOT:SOLVENT"},
      {"$DTYPE ROOT:CATALYST(12)", "$DTYPE ROOT:CATALYST"},
      {"$DTYPE ROOT:NON_INDEX(1)", "$DTYPE ROOT:NON_INDEX"},
      {"$DTYPE ROOT:SOLVENT(0)", "$DTYPE ROOT:SOLVENT(0)"},
      {"$DTYPE ROOT:SOLVENT(x)", "$DTYPE ROOT:SOLVENT(x)"},
      {"$DTYPE ROOT:Solvent(", "$DTYPE ROOT:Solvent("},
      {"$DTYPE ROOT:MP", "$DTYPE ROOT:MP"},
  };
  for (const auto& c : cases) {
    AnsiString line = c.In;
    CutVariationIndex(line);
    EXPECT_EQ(line, c.Out) << c.In;
  }
}

// Two header lines, then for each record a "$MFMT" line, the ethanol molfile and the record's own
// items. The items must end in a line break unless they are the last ones.
std::string RDFile(const std::vector<std::string>& records) {
  std::string s = "$RDFILE 1\n$DATM 01/01/2020 10:00\n";
  for (const std::string& r : records) s += "$MFMT $MIREG 1\n" + std::string(Molfile) + r;
  return s;
}

TEST_F(Reading, TheRDSurveyGuessesTypesAndParents) {
  // This name hides the fixture's TextFile: the survey opens the file by its path.
  const AnsiString file = scratch.Write(
      "a.rdf", RDFile({"$DTYPE ROOT:MP\n$DATUM 12\n$DTYPE ROOT:FLAG\n$DATUM T\n$DTYPE ROOT:A:B:C\n$DATUM x\n"
                       "$DTYPE ROOT:NOTE\n$DATUM first\nsecond\n",
                       "$DTYPE ROOT:MP\n$DATUM 12.5\n$DTYPE ROOT:FLAG\n$DATUM FALSE\n$DTYPE ROOT:X:C\n$DATUM 1\n",
                       "$DTYPE ROOT:MP\n$DATUM abc\n$DTYPE ROOT:WHEN\n$DATUM 12.5\n$DTYPE ROOT:PRODUCT\n"
                       "$DATUM $MFMT\n" + std::string(Molfile)}));
  std::vector<TRDDataType> types;
  EXPECT_EQ(ScanRDFile(file, types, {}), 3);
  std::vector<std::string> seen;
  for (const TRDDataType& t : types)
    seen.push_back(t.Name + "/" + std::to_string(t.Parent) + "/" + std::to_string(t.Type));
  // Each entry is name, parent and type. The parent is the position in this list counted from 1,
  // with 0 for none: B's parent 4 is A, and C's parent 5 is B. C stands twice because its parents
  // differ. MP is seen as 12, 12.5 and abc, and ends with the same type as the C that holds "x",
  // so later records can change a guess.
  EXPECT_EQ(seen, (std::vector<std::string>{"STRUCTURE/0/1", "MP/0/6", "FLAG/0/9", "A/0/5", "B/4/5", "C/5/6",
                                            "NOTE/0/8", "X/0/5", "C/8/5", "WHEN/0/3", "PRODUCT/0/1"}));

  int32_t count = 0;
  std::unique_ptr<TFullDBContent> fields = ReadRDFileFields(file, count, {});
  ASSERT_TRUE(fields);
  EXPECT_EQ(count, 3);
  // The list opens with three fields of its own. STRUCTURE adds none, so the other 10 of the 11
  // types follow: MP at index 3 up to PRODUCT at index 12.
  ASSERT_EQ(fields->Count(), 3 + 10);
  EXPECT_EQ(fields->GetItem(3)->FieldName, "MP");
  EXPECT_EQ(fields->GetItem(3)->ThisID, 4);
  EXPECT_EQ(fields->GetItem(12)->FieldName, "PRODUCT");
  EXPECT_EQ(fields->GetItem(12)->FieldType, ftv::ChemStructure);
}

TEST_F(Reading, AnRDFileWithoutRecordsGivesNoFieldList) {
  for (const std::string& text : {std::string("$RDFILE 1\n$DATM 01/01/2020 10:00\n"), std::string()}) {
    // Starts at 7 so that the check below proves the count is set to 0 even when no list is
    // returned.
    int32_t count = 7;
    EXPECT_FALSE(ReadRDFileFields(scratch.Write("h.rdf", text), count, {}));
    EXPECT_EQ(count, 0);
  }
  int32_t count = 7;
  EXPECT_FALSE(ReadRDFileFields(scratch.Name("missing.rdf"), count, {}));
  EXPECT_EQ(count, 0);
}

TEST_F(Reading, TheRDSurveyReportsProgressAndCancels) {
  std::vector<std::string> records(250, "$DTYPE ROOT:MP\n$DATUM 1\n");
  const AnsiString file = scratch.Write("p.rdf", RDFile(records));
  int32_t calls = 0;
  std::vector<TRDDataType> types;
  EXPECT_EQ(ScanRDFile(file, types,
                       [&](TObject*, int32_t total, int32_t current, bool& cancel) {
                         EXPECT_EQ(total, current + 1000);
                         // Cancels at exactly 200, so a report must come at that number. Otherwise
                         // all 250 records would be read and the result would not be -1.
                         cancel = current == 200;
                         ++calls;
                       }),
            -1);
  EXPECT_GT(calls, 0);
}

TEST_F(Reading, AnRDRecordReadsIntoTheFieldsTheSurveyMade) {
  const AnsiString rd = scratch.Write(
      "r.rdf", RDFile({"$DTYPE ROOT:MP\n$DATUM 12\n$DTYPE ROOT:SOLVENT(2)\n$DATUM water\n$DTYPE ROOT:NAME:[1]\n"
                       "$DATUM ethanol\n$DTYPE ROOT:NOTE\n$DATUM first\nsecond\n$DTYPE ROOT:PRODUCT\n$DATUM $MFMT\n" +
                           std::string(Molfile),
                       "$DTYPE ROOT:MP\n$DATUM 13\n$DTYPE ROOT:NOTE\n$DATUM last"}));
  int32_t count = 0;
  // The field list comes from the survey of the same file, so this also checks that both passes
  // reduce an item's name alike: "SOLVENT(2)" must end up in SOLVENT and "NAME:[1]" in NAME.
  content = ReadRDFileFields(rd, count, {});
  ASSERT_TRUE(content);
  record = std::make_unique<TFullEntryContent>(content.get(), nullptr, 0, 0);
  AssignFile(file, rd);
  Reset(file);
  // ReadRDEntry expects the file to stand behind the record's "$MFMT" line, so the header lines
  // and that line are read first.
  AnsiString line;
  while (line.rfind("$MFMT", 0) != 0) Readln(file, line);
  AnsiString errors;
  TStringList lines;
  EXPECT_TRUE(ReadRDEntry(file, *record, errors, &lines));
  EXPECT_EQ(errors, "");
  // Entry 0 holds the record's main structure; PRODUCT, checked below, holds one that came as a
  // data item.
  EXPECT_EQ(record->GetEntryContent(0)->FMolecule->DetermineFormula(), "C2 H6 O");
  EXPECT_EQ(Value("MP"), "12");
  EXPECT_EQ(record->ContentFromName("SOLVENT")->AsString(), "water");
  EXPECT_EQ(record->ContentFromName("NAME")->AsString(), "ethanol");
  EXPECT_EQ(Value("NOTE"), "first\r\nsecond");
  EXPECT_EQ(record->ContentFromName("PRODUCT")->FMolecule->DetermineFormula(), "C2 H6 O");
  // The reader notices the end of a record by taking the next "$MFMT" line, which leaves the file
  // where the next call has to start.
  EXPECT_EQ(lines.Strings(lines.Count() - 1).substr(0, 5), "$MFMT");

  auto second = std::make_unique<TFullEntryContent>(content.get(), nullptr, 0, 0);
  // No search for "$MFMT" is needed here. The record ends with the file, in the middle of a line,
  // and must still store "last" and give true.
  EXPECT_TRUE(ReadRDEntry(file, *second, errors, nullptr));
  EXPECT_EQ(second->ContentFromName("MP")->AsInteger(), 13);
  EXPECT_EQ(second->ContentFromName("NOTE")->AsString(), "last");
}

TEST_F(Reading, ABrokenRDStructureFailsTheRecordAndNamesTheField) {
  Make({{"PRODUCT", ftv::ChemStructure}, {"MP", ftv::Integer}});
  // The text starts with the molfile itself, as if its "$MFMT" line had just been read. The main
  // structure is good; the one in PRODUCT is not.
  Open(std::string(Molfile) + "$DTYPE ROOT:PRODUCT\n$DATUM $MFMT\nnot\na\nmolfile\n$DTYPE ROOT:MP\n$DATUM abc\n");
  AnsiString errors;
  EXPECT_FALSE(ReadRDEntry(file, *record, errors, nullptr));
  // Reading goes on after the broken structure, so MP's failed conversion is named too, in file
  // order.
  EXPECT_EQ(errors, "PRODUCT, MP");
}

}  // namespace

namespace {

// Truncated, corrupted and oversized files: every reader ends at the file's end without a fault.
TEST_F(Reading, DamagedFilesEndEveryReaderCleanly) {
  std::string binary(4096, '\0');
  // 131 is odd, so the products run through all 256 byte values before they repeat: the 4096 bytes
  // hold each of them 16 times, zeros and line ends included.
  for (size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>((i * 131) & 0xFF);
  const std::vector<std::string> files = {
      ">  <MP>\n12",                                       // ends inside a value, no "$$$$"
      ">  <",                                              // ends inside a header
      ">  <MP\n\r\r\n>",                                   // header without ">", stray line ends
      ">  <NOTE>\n" + std::string(3 << 20, 'x') + "\n",  // one huge line
      binary,
      "$MFMT\n" + std::string(Molfile).substr(0, 60),                        // molfile cut short
      "$MFMT\n$DTYPE\n$DATUM\n$DTYPE ROOT:\n$DATUM $MFMT\n$DTYPE :::[\n",  // empty names
      "$MFMT\n$DTYPE ROOT:NOTE\n$DATUM " + std::string(1 << 20, 'y'),
  };
  for (const std::string& text : files) {
    // Every text gets a new record, so nothing read from one file is left for the next.
    Make({{"MP", ftv::Integer}, {"NOTE", ftv::Text}, {"P", ftv::ChemStructure}});
    AnsiString errors, id;
    Open(text);
    ReadSDDataItems(file, *record, nullptr, errors);
    // None of the texts contains "$$$$", so a single call has to run to the end of the file.
    EXPECT_TRUE(Eof(file));
    CloseFile(file);
    Open(text);
    SkipBadSDRecord(file, nullptr, id);
    EXPECT_TRUE(Eof(file));
    CloseFile(file);
    Open(text);
    // The limit of 10 makes a reader that stops advancing fail the check below instead of hanging
    // the test.
    for (int i = 0; i < 10 && !Eof(file); ++i) ReadRDEntry(file, *record, errors, nullptr);  // one a "$MFMT"
    EXPECT_TRUE(Eof(file));
    CloseFile(file);
    int32_t count = 0;
    // Opens the file by name, after the fixture has closed it. The result is left open, since only
    // a normal return matters here.
    ReadRDFileFields(name, count, {});
  }
}

}  // namespace
