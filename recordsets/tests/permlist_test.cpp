// Stored record sets: the bytes of the set file, reading it back (also cut at every length), deleting
// sets (also when killed or failing midway), names, ordering and resolving identifiers.
#include "recordsets/permlist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/int32list.h"
#include "core/tests/scratchfolder.h"
#include "engine/tests/killharness.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/stringlist.h"

namespace {

// The four bytes as they lie in memory, so in the byte order of the machine that runs the test.
std::string Int32(int32_t v) {
  return std::string(reinterpret_cast<const char*>(&v), 4);
}
std::string Double(double v) {
  return std::string(reinterpret_cast<const char*>(&v), 8);
}

// The expected layout of one stored set: a 32-bit 1, set name and field name each behind a length
// byte, the date as a double, then the text behind its 32-bit length. Set "empty" with field "ID"
// takes 4 + 1 + 5 + 1 + 2 + 8 + 4 + 0 = 25 bytes. A length byte holds 255 at most, so longer names
// do not fit.
std::string Record(const std::string& set, const std::string& field, double date, const std::string& text) {
  return Int32(1) + static_cast<char>(set.size()) + set + static_cast<char>(field.size()) + field +
         Double(date) + Int32(static_cast<int32_t>(text.size())) + text;
}

// The manager takes the creation date from the clock, so a test that checks dates sets FDay before
// this call.
void Add(TPermanentListManager& m, const std::string& set, const std::string& field,
         const std::vector<std::string>& ids) {
  TStringList lines;
  for (const auto& id : ids) lines.Add(id);
  m.AddSet(set, field, lines);
}

// The list starts out empty, so an index without a set gives an empty result.
std::vector<std::string> Data(const TPermanentListManager& m, int32_t index) {
  TStringList lines;
  m.FillData(index, lines);
  std::vector<std::string> items;
  for (int32_t i = 0; i < lines.Count(); ++i) items.push_back(lines.Strings(i));
  return items;
}

// Names in the manager's own order, which is the order in the file.
std::vector<std::string> Names(const TPermanentListManager& m) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < m.NumberOfLists(); ++i) names.push_back(m.Set(i).FSetName);
  return names;
}

// Three sets stored on three successive days.
class PermList : public ::testing::Test {
 protected:
  // The clock has to be replaced before the first set is added. The lambda reads FDay at each
  // call, so assigning FDay is enough to move to the next day. The manager ends with this
  // function, and the tests read the sets back from the file.
  void SetUp() override {
    SetNowOverride([this] { return FDay; });
    TPermanentListManager m(File());
    FDay = 46000.5;
    Add(m, "Screen A", "CatNo", {"A1", "A2", "A3"});
    FDay = 46001.25;
    Add(m, "empty", "ID", {});
    FDay = 46002.75;
    Add(m, "abc", "CatNo", {"B7", "B8"});
  }
  // The replaced clock points to this fixture and must not outlive it.
  void TearDown() override { SetNowOverride(nullptr); }
  AnsiString File() const { return FDir.Name("Cpds.plm"); }
  // The file SetUp should have left, put together without the manager: 43 + 25 + 34 = 102 bytes.
  std::string Golden() const {
    return Record("Screen A", "CatNo", 46000.5, "A1\r\nA2\r\nA3\r\n") + Record("empty", "ID", 46001.25, "") +
           Record("abc", "CatNo", 46002.75, "B7\r\nB8\r\n");
  }

  ScratchFolder FDir;
  // The present moment for the code under test, in days with the time as the fraction.
  double FDay = 0;
};

TEST_F(PermList, GoldenBytesOfThreeSetsAndTheirHeadersReadBack) {
  EXPECT_EQ(ScratchFolder::Read(File()), Golden());
  TPermanentListManager m(File());
  ASSERT_EQ(m.NumberOfLists(), 3);
  EXPECT_EQ(Names(m), (std::vector<std::string>{"Screen A", "empty", "abc"}));
  EXPECT_EQ(m.Set(0).FNumEntries, 3);
  EXPECT_EQ(m.Set(1).FNumEntries, 0);
  EXPECT_EQ(m.Set(2).FNumEntries, 2);
  EXPECT_EQ(m.Set(2).FCreationDate, 46002.75);
  EXPECT_EQ(m.GetFieldName(1), "ID");
  // One past the last set: an empty name, not an error.
  EXPECT_EQ(m.GetFieldName(3), "");
  int32_t end = 0;
  // Sets lie back to back, so each starts where the one before ends: at 0, 43 and 68, with the end
  // at 102.
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(m.Set(i).FFilePos, end);
    end += m.Set(i).FLength;
  }
  EXPECT_EQ(end, static_cast<int32_t>(Golden().size()));
  EXPECT_EQ(Data(m, 0), (std::vector<std::string>{"A1", "A2", "A3"}));
  EXPECT_TRUE(Data(m, 1).empty());
  EXPECT_TRUE(Data(m, 7).empty());
}

// A second manager reads the file, which shows that the set reached the disk and not just the list
// in memory.
TEST(PermListFile, MissingFileHasNoSetsAndTheFirstAddCreatesIt) {
  ScratchFolder dir;
  TPermanentListManager m(dir.Name("new.plm"));
  EXPECT_EQ(m.NumberOfLists(), 0);
  Add(m, "s", "f", {"x"});
  EXPECT_EQ(TPermanentListManager(dir.Name("new.plm")).NumberOfLists(), 1);
}

// Each line counts, also a last one without a line end, so "A\r\nB" gives 2 just as "A\r\nB\r\n"
// would.
TEST(PermListFile, IdentifierCountRule) {
  EXPECT_EQ(CountIdentifiers(""), 0);
  EXPECT_EQ(CountIdentifiers("A\r\nB\r\nC\r\n"), 3);
  EXPECT_EQ(CountIdentifiers("A\r\nB"), 2);
  EXPECT_EQ(CountIdentifiers("A"), 1);
}

TEST_F(PermList, DeletingTheMiddleSetLeavesTheOthersBackToBack) {
  TPermanentListManager m(File());
  // DeleteSet returns 0 when the set is gone, 1 for a number without a set and 2 when the file
  // could not be rewritten.
  EXPECT_EQ(m.DeleteSet(1), 0);
  EXPECT_EQ(ScratchFolder::Read(File()), Record("Screen A", "CatNo", 46000.5, "A1\r\nA2\r\nA3\r\n") +
                                             Record("abc", "CatNo", 46002.75, "B7\r\nB8\r\n"));
  EXPECT_EQ(Names(m), (std::vector<std::string>{"Screen A", "abc"}));
  // The manager that deleted has to move its own positions too: "abc" goes from 68 to 43, the
  // length of the first set. With the old position, the next Data call would read from the wrong
  // place.
  EXPECT_EQ(m.Set(1).FFilePos, m.Set(0).FLength);
  EXPECT_EQ(Data(m, 1), (std::vector<std::string>{"B7", "B8"}));
  EXPECT_EQ(TPermanentListManager(File()).NumberOfLists(), 2);
}

// No set follows that would have to move up, so the file is simply its first 68 bytes.
TEST_F(PermList, DeletingTheLastSetKeepsOnlyTheBytesBeforeIt) {
  TPermanentListManager m(File());
  EXPECT_EQ(m.DeleteSet(2), 0);
  EXPECT_EQ(ScratchFolder::Read(File()),
            Record("Screen A", "CatNo", 46000.5, "A1\r\nA2\r\nA3\r\n") + Record("empty", "ID", 46001.25, ""));
}

TEST_F(PermList, DeletingAnInvalidNumberChangesNothing) {
  TPermanentListManager m(File());
  EXPECT_EQ(m.DeleteSet(-1), 1);
  EXPECT_EQ(m.DeleteSet(3), 1);
  EXPECT_EQ(m.NumberOfLists(), 3);
  EXPECT_EQ(ScratchFolder::Read(File()), Golden());
}

TEST_F(PermList, AFailedRewriteLeavesFileAndListAsTheyWere) {
  TPermanentListManager m(File());
  TScopedFileFaults faults;
  // Any operation on any file fails as if the disk were full.
  AddFileFault({TFileOperation::Any, "*", ENOSPC, 0, 1000, 0, false});
  EXPECT_EQ(m.DeleteSet(0), 2);
  // The faults match every file, so they end before the checks read the set file again.
  ClearFileFaults();
  EXPECT_EQ(m.NumberOfLists(), 3);
  EXPECT_EQ(ScratchFolder::Read(File()), Golden());
  // The text is still found at its old position, so the failed delete did not shift the list in
  // memory.
  EXPECT_EQ(Data(m, 2), (std::vector<std::string>{"B7", "B8"}));
}

TEST_F(PermList, NamesMatchIgnoringCase) {
  TPermanentListManager m(File());
  // The result is the index of the set, or -1. "abcd" shows that the whole name must match, not
  // just its beginning.
  EXPECT_EQ(m.NameExists("ABC"), 2);
  EXPECT_EQ(m.NameExists("screen a"), 0);
  EXPECT_EQ(m.NameExists("abcd"), -1);
}

// The sort fills a list with set indexes and leaves the sets where they are. By entries the counts
// are 3, 0 and 2, hence 1, 2, 0. By name the order is abc, empty, Screen A, so case is ignored: by
// byte value the capital S would come first.
TEST_F(PermList, EnumeratorSortByEachKind) {
  TPermanentListManager m(File());
  struct Case {
    const char* Name;
    int32_t Kind;
    bool Ascending;
    std::vector<int32_t> Order;
  };
  const Case cases[] = {
      {"entries ascending", 0, true, {1, 2, 0}},    {"date descending (newest first)", 1, false, {2, 1, 0}},
      {"date ascending", 1, true, {0, 1, 2}},       {"set name ascending", 3, true, {2, 1, 0}},
      {"set name descending", 3, false, {0, 1, 2}},
  };
  for (const Case& c : cases) {
    TInt32List order;
    m.EnumeratorSort(order, c.Kind, c.Ascending);
    std::vector<int32_t> got;
    for (int32_t i = 0; i < order.Count(); ++i) got.push_back(order.getAsLongint(i));
    EXPECT_EQ(got, c.Order) << c.Name;
  }
  TInt32List byField;  // the two CatNo sets tie and come before ID
  m.EnumeratorSort(byField, 2, true);
  // Only the last place is checked, because the order of the two tied sets is left open.
  EXPECT_EQ(byField.getAsLongint(2), 1);
}

TEST_F(PermList, ResolvedRecordNumbersAreSortedAndHandedToTheCaller) {
  std::vector<std::string> asked;
  TPermanentListManager m(File(), [&](const AnsiString& field, TStringList& ids, TInt32List& records) {
    asked.push_back(field);
    // Three identifiers give 98, 99 and 100; the two of "abc" give 99 and 100.
    for (int32_t i = ids.Count() - 1; i >= 0; --i) records.Add(100 - i);
  });
  // Checked before any call on the manager, so the constructor itself must have resolved the sets,
  // in file order.
  EXPECT_EQ(asked, (std::vector<std::string>{"CatNo", "CatNo"}));  // the empty set is not resolved
  TStringList names(true);
  m.FillSetNames(names);
  ASSERT_EQ(names.Count(), 3);
  auto* first = static_cast<TInt32List*>(names.Objects(0).Object());
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(first->Count(), 3);
  EXPECT_EQ(first->getAsLongint(0), 98);
  EXPECT_EQ(first->getAsLongint(2), 100);
  // The set without identifiers has a name in the list but no record numbers attached.
  EXPECT_TRUE(names.Objects(1).IsNil());
}

// A cut can fall inside a length, a name, the date or the text. The lengths of the sets must still
// add up to the bytes present: cut at 50, the first set covers 43, and the 7 bytes left over have
// to be counted as well.
TEST_F(PermList, FileCutAtEveryLengthReadsWithoutFault) {
  const std::string full = Golden();
  for (size_t cut = 0; cut <= full.size(); ++cut) {
    const AnsiString name = FDir.Write("cut.plm", full.substr(0, cut));
    TPermanentListManager m(name);
    int32_t end = 0;
    for (int32_t i = 0; i < m.NumberOfLists(); ++i) {
      // The result does not matter here; reading the text of a cut set just must not fail.
      Data(m, i);
      end += m.Set(i).FLength;
    }
    EXPECT_EQ(end, static_cast<int32_t>(cut)) << cut;
  }
}

TEST_F(PermList, KillOrFailureDuringDeleteLeavesOldOrNewFile) {
  const std::string old = Golden();
  const std::string fresh = Record("Screen A", "CatNo", 46000.5, "A1\r\nA2\r\nA3\r\n") +
                            Record("abc", "CatNo", 46002.75, "B7\r\nB8\r\n");
  // An undisturbed delete, to learn how many file operations there are to interrupt. It really
  // removes the set, so the old file has to be put back before each run.
  const int32_t operations = CountFileOperations([&] { TPermanentListManager(File()).DeleteSet(1); });
  ASSERT_GT(operations, 0);
  for (const TInterruptedRun& run : InterruptedRuns(operations, 6)) {
    SCOPED_TRACE(DescribeRun(run));
    // Each run starts from the full three sets, whatever the run before left behind.
    FDir.Write("Cpds.plm", old);
    const TChildEnd end =
        RunChild([&] { ArmInterruption(run); },
                 [&](int32_t) { return TPermanentListManager(File()).DeleteSet(1) == 0; }, 1);
    ASSERT_GE(end.Confirmed, 0);
    const std::string now = ScratchFolder::Read(File());
    EXPECT_TRUE(now == old || now == fresh);
    // Once the child has reported the delete as done, the old file is no longer acceptable.
    // Without that report either file will do, but never a mixture.
    if (end.Confirmed == 1) {
      EXPECT_EQ(now, fresh);
    }
    EXPECT_EQ(TPermanentListManager(File()).NumberOfLists(), now == old ? 3 : 2);
  }
}

}  // namespace
