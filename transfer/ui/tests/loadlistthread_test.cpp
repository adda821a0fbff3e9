// The list loading thread over a real database: which lines and columns it reads, how values of
// each key type match records, what "list_bad.lst" and the window's error list name, reading from
// the index alone, and its failures.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/tests/scratchfolder.h"
#include "core/undef.h"
#include "engine/indexmanager.h"
#include "platform/rtl/filefaults.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/sysutils.h"
#include "transfer/ui/tests/loadlistdatabase.h"

namespace {

class LoadListTest : public ::testing::Test {
 protected:
  void SetUp() override { db = OpenFixtureDatabase(MakeLoadDatabase(folder.Path())); }
  TLoadOutcome Load(const std::string& Text, const TLoadArgs& Args) {
    return RunListLoad(db.get(), folder.Write("list.txt", Text), Args);
  }
  std::string BadFile() const { return ScratchFolder::Read(db->FDir + sListBadFile); }

  ScratchFolder folder;
  std::unique_ptr<TDBManager> db;
};

struct TLoadCase {
  const char* Name;
  std::string Text;
  TLoadArgs Args;
  std::vector<int32_t> Entries;  // per line of the range; empty: nil
  std::vector<std::string> Errors;
  std::string Bad;  // "list_bad.lst"
  bool Reported;    // "Displayed items cannot be matched..."
};

TLoadArgs Args(int32_t Field, int32_t Column = 0, char Delimiter = '\t', int32_t Start = 1) {
  TLoadArgs a;
  a.Field = Field;
  a.Column = Column;
  a.Delimiter = Delimiter;
  a.LineStart = Start;
  return a;
}

const char* const kBadLine3 = "Line 3 in list.txt file contains empty keyword (or bad value)";

class LoadListCaseTest : public LoadListTest, public ::testing::WithParamInterface<TLoadCase> {};

TEST_P(LoadListCaseTest, LinesGetTheirRecordsAndTheRestIsReported) {
  const TLoadCase& c = GetParam();
  const TLoadOutcome got = Load(c.Text, c.Args);
  EXPECT_EQ(got.ErrCode, 0);
  ASSERT_TRUE(got.Ended);
  EXPECT_EQ(got.Nothing, c.Entries.empty());
  EXPECT_EQ(got.Entries, c.Entries);
  EXPECT_EQ(got.Errors, c.Errors);
  EXPECT_EQ(BadFile(), c.Bad);
  if (c.Entries.empty())
    EXPECT_TRUE(got.Report.starts_with("No one line in the list ")) << got.Report;
  else
    EXPECT_EQ(got.Report, c.Reported ? "Displayed items cannot be matched with the " +
                                           db->FDBContent->GetItem(c.Args.Field)->FieldName +
                                           " field data. They are saved to the \"list_bad.lst\" file."
                                     : "");
}

INSTANTIATE_TEST_SUITE_P(
    Lists, LoadListCaseTest,
    ::testing::Values(
        // Line 1 is held back and heads the report file; lines 2 to 10 are matched.
        TLoadCase{"StartLine2TakesLines2To10",
                  "head\r\nABC\r\nB2\r\nC3\r\nD4\r\nE5\r\nX1\r\nX2\r\nX3\r\nX4\r\n",
                  Args(kLoadID, 0, '\t', 2),
                  {1, 2, 3, 4, 5, 0, 0, 0, 0},
                  {"Unassigned: X1", "Unassigned: X2", "Unassigned: X3", "Unassigned: X4"},
                  "head\r\nX1\r\nX2\r\nX3\r\nX4\r\n",
                  true},
        // Column 1 of "A;B2;C" is B2; a line without a second cell has no value and no record.
        TLoadCase{"ColumnOneIsTheSecondCell",
                  "A;B2;C\r\nx;C3\r\ny\r\n",
                  Args(kLoadCode, 1, ';'),
                  {2, 3, 0},
                  {},
                  "",
                  false},
        TLoadCase{"AnEmptyCellIsSkipped", "A;B;C\r\n", Args(kLoadCode, 3, ';'), {}, {}, "", false},
        // The bad value is named by its own line, after an empty one; the matching goes on.
        TLoadCase{"ABadIntegerIsReportedAtItsLine",
                  "10\r\n\r\n12x\r\n30\r\n",
                  Args(kLoadNum),
                  {1, 0, -1, 3},
                  {kBadLine3},
                  std::string(kBadLine3) + "\r\n",
                  true},
        TLoadCase{"ARepeatedKeyGetsOneRecord",
                  "B2\r\nB2\r\nC3\r\n",
                  Args(kLoadCode),
                  {2, 0, 3},
                  {"Key B2 occurs more, than one time in list file"},
                  "B2\r\n",
                  true},
        TLoadCase{"TextsMatchWithoutCaseInTheIndex", "abc\r\n", Args(kLoadID), {1}, {}, "", false},
        TLoadCase{
            "TextsMatchWithoutCaseInTheDataFiles", "abc\r\ne5\r\n", Args(kLoadCode), {1, 5}, {}, "", false},
        TLoadCase{"RealsMatch", "2.5\r\n1.5\r\n", Args(kLoadValue), {2, 1}, {}, "", false},
        TLoadCase{"AFullMatchLeavesOnlyTheHeldLines",
                  "head\r\nE5\r\nABC\r\n",
                  Args(kLoadID, 0, '\t', 2),
                  {5, 1},
                  {},
                  "head\r\n",
                  false},
        TLoadCase{
            "LineFeedsAndCarriageReturnsEndLines", "ABC\nB2\rC3", Args(kLoadCode), {1, 2, 3}, {}, "", false}),
    [](const ::testing::TestParamInfo<TLoadCase>& p) { return std::string(p.param.Name); });

// An indexed key is read from the index alone: a data file that cannot be read is never met; a key
// that is not indexed reads the data files and meets the fault.
TEST_F(LoadListTest, AnIndexedKeyReadsNoDataFile) {
  ASSERT_TRUE(db->IndexManager()->GetIsIndexField(kLoadID));
  TScopedFileFaults faults;
  AddFileFault({TFileOperation::Read, "load.*", EIO, 0, kFailAlways});
  const TLoadOutcome indexed = Load("C3\r\nABC\r\n", Args(kLoadID));
  EXPECT_TRUE(indexed.AllIndex);
  EXPECT_EQ(indexed.ErrCode, 0);
  EXPECT_EQ(indexed.Entries, (std::vector<int32_t>{3, 1}));
  EXPECT_EQ(FileFaultsFired(), 0);
  // The scan ends at the unreadable file with -2; the report and the end still come.
  const TLoadOutcome scanned = Load("C3\r\nABC\r\n", Args(kLoadCode));
  EXPECT_FALSE(scanned.AllIndex);
  EXPECT_EQ(scanned.ErrCode, -2);
  EXPECT_TRUE(scanned.Ended);
  EXPECT_TRUE(scanned.Nothing);
  EXPECT_GT(FileFaultsFired(), 0);
}

TEST_F(LoadListTest, OnlyTheWindowsRecordsAreScanned) {
  TInt32List records;
  records.Add(5);
  records.Add(3);
  TLoadArgs args = Args(kLoadID);
  args.Records = &records;
  const TLoadOutcome got = Load("ABC\r\nC3\r\nE5\r\n", args);
  EXPECT_EQ(got.Entries, (std::vector<int32_t>{0, 3, 5}));
  EXPECT_EQ(got.Errors, (std::vector<std::string>{"Unassigned: ABC"}));
}

TEST_F(LoadListTest, TheLastLineEndsTheRange) {
  TLoadArgs args = Args(kLoadID);
  args.LineEnd = 2;
  EXPECT_EQ(Load("ABC\r\nB2\r\nC3\r\n", args).Entries, (std::vector<int32_t>{1, 2}));
}

// Failures each end with a report and the end of the load, never with a crash.
TEST_F(LoadListTest, AMissingListReportsThatNoLineMatched) {
  const TLoadOutcome got = RunListLoad(db.get(), folder.Name("gone.txt"), Args(kLoadID));
  EXPECT_EQ(got.ErrCode, 0);
  EXPECT_TRUE(got.Ended);
  EXPECT_TRUE(got.Nothing);
  EXPECT_EQ(got.Report, "No one line in the list " + folder.Name("gone.txt") +
                            " can be matched with the field ID in the database " + db->DatabaseName());
}

TEST_F(LoadListTest, AKeyTypeThatDisagreesEndsWithAFailure) {
  TExportOutcome outcome;
  bool nothing = false;
  auto* thread = new TWatchedLoad(outcome, folder.Write("list.txt", "ABC\r\n"), db.get(), nullptr, nullptr, 0,
                                  kLoadID, 1, false, true, false, '\t', 1, 100, true);
  thread->OnEndLoad = [&](const TLongListar* Sender, char, int32_t, int32_t, bool) {
    nothing = Sender == nullptr;
  };
  RunExport(thread, outcome);
  EXPECT_EQ(outcome.ErrCode, -2);
  EXPECT_EQ(outcome.EndCalls, 1);
  EXPECT_TRUE(nothing);
}

TEST_F(LoadListTest, RandomBytesAndOneHugeLineEndWithAReport) {
  std::mt19937 random(153);
  std::string bytes(200000, '\0');
  for (char& b : bytes) b = static_cast<char>(random());
  const TLoadOutcome noise = Load(bytes, Args(kLoadNum));
  EXPECT_TRUE(noise.Ended);
  EXPECT_FALSE(noise.Report.empty());
  const TLoadOutcome huge = Load(std::string(10 << 20, 'x') + "\r\n", Args(kLoadCode));
  EXPECT_TRUE(huge.Ended);
  EXPECT_TRUE(huge.Nothing);
  EXPECT_EQ(huge.Errors.size(), 1u);
}

// A folder that cannot take the report file still gets the report in the window.
TEST_F(LoadListTest, AReportFileThatCannotBeWrittenStillReachesTheWindow) {
  TScopedFileFaults faults;
  AddFileFault({TFileOperation::Any, sListBadFile, EACCES, 0, kFailAlways});
  const TLoadOutcome got = Load("ABC\r\nX9\r\n", Args(kLoadID));
  EXPECT_EQ(got.Entries, (std::vector<int32_t>{1, 0}));
  EXPECT_EQ(got.Errors, (std::vector<std::string>{"Unassigned: X9"}));
  EXPECT_GT(FileFaultsFired(), 0);
  EXPECT_FALSE(FileExists(db->FDir + sListBadFile));
}

}  // namespace
