// Find-and-replace over listed records: only the listed records change, the rest stay byte for byte,
// no temporary or backup file remains, and a cancel, a failing write or an exception leave the data
// file being rewritten as it was.
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/int32list.h"
#include "engine/enginewindows.h"
#include "engine/tests/rewritefixture.h"
#include "platform/rtl/filefaults.h"
#include "platform/rtl/variant.h"

namespace {

// A progress window that cancels, or raises, at its Nth poll.
class TScriptedProgress : public TEngineProcessWindow {
 public:
  // Zero means never: the count in IsCancelled starts at 1, and SetNTotal compares Polls + 1,
  // which is at least 1 too.
  int32_t CancelAt = 0, ThrowAt = 0;
  mutable int32_t Polls = 0;
  // The equality makes a single poll answer true: with CancelAt 2 the answers run false, true,
  // false, so code that polled on after a cancel would not be told again.
  bool IsCancelled() const override { return ++Polls == CancelAt; }
  void Hide() override {}
  void NewPrepare(const AnsiString&, int64_t) override {}
  void SetNTotal(int64_t) override {
    // The exception comes from setting the total, not from the poll itself. With ThrowAt 2 it is
    // raised after one poll has been counted and before the second, when the rewrite is already
    // under way.
    if (Polls + 1 == ThrowAt) throw std::runtime_error("scripted");
  }
  void HideCancel() override {}
};

class ReplaceDataTest : public testing::Test {
 protected:
  TRewriteDatabase d{RewriteFolder()};

  int32_t Replace(std::vector<int32_t> Records, std::vector<std::string> Fields, const char* Search,
                  const char* With, TEngineProcessWindow* FP = nullptr) {
    // The list lives in the fixture because ReplaceData gets a bare pointer and a test looks at
    // the list's order after the call.
    list = std::make_unique<TInt32List>();
    for (const int32_t r : Records) list->Add(r);
    TStringList names;
    for (const std::string& f : Fields) names.Add(f);
    return d.db.ReplaceData(list.get(), &names, Variant(AnsiString(Search)), Variant(AnsiString(With)), false,
                            false, FP, 0);
  }
  // The text of record k before any change, for example "record 3---|3|note 3". The k % 7 dashes
  // make neighbouring records differ in length, so a wrong offset shows up as wrong text.
  std::string Expected(int32_t k) const {
    return "record " + std::to_string(k) + std::string(static_cast<size_t>(k % 7), '-') + "|" +
           std::to_string(k) + "|note " + std::to_string(k);
  }
  std::unique_ptr<TInt32List> list;
};

TEST_F(ReplaceDataTest, OnlyTheListedRecordsChangeAndNothingIsLeftBehind) {
  d.Build({8});
  std::vector<std::string> main, sub;
  for (int32_t r = 1; r <= 8; ++r) {
    main.push_back(d.RecordBytes(0, r));
    sub.push_back(d.RecordBytes(1, r));
  }
  const auto files = d.Snapshot();
  ASSERT_EQ(Replace({5, 3}, {"Name"}, "record", "entry"), 0);
  // The list went in as 5, 3 and comes back ascending: ReplaceData reorders the caller's own list.
  EXPECT_EQ(list->getAsLongint(0), 3);
  EXPECT_EQ(list->getAsLongint(1), 5);
  for (int32_t r = 1; r <= 8; ++r) {
    const auto i = static_cast<size_t>(r - 1);
    EXPECT_EQ(d.RecordBytes(1, r), sub[i]) << r;
    if (r == 3 || r == 5)
      EXPECT_EQ(d.Text(r), "entry" + Expected(r).substr(6)) << r;
    else
      EXPECT_EQ(d.RecordBytes(0, r), main[i]) << r;
  }
  const auto after = d.Snapshot();
  EXPECT_EQ(after.size(), files.size());  // no ".tmp", no ".~" file
  // Together with the equal count, every old name still being there means that the set of file
  // names is unchanged.
  for (const auto& [name, bytes] : files) EXPECT_TRUE(after.contains(name)) << name;
  EXPECT_EQ(after.at("chem_1.000"), files.at("chem_1.000"));  // sub-table untouched
}

TEST_F(ReplaceDataTest, AMainFieldAndASubTableFieldChangeInOneCallOverSeveralFiles) {
  d.Build({4, 5, 3});
  // Records 1 to 4, 5 to 9 and 10 to 12 lie in data files 0, 1 and 2, so this unsorted list
  // touches one record in each.
  ASSERT_EQ(Replace({11, 2, 7}, {"Name", "Note"}, "e", "E"), 0);
  for (int32_t r = 1; r <= 12; ++r) {
    std::string wanted = Expected(r);
    // Each e of the text lies in Name or Note: record 2 turns from "record 2--|2|note 2" into
    // "rEcord 2--|2|notE 2".
    if (r == 2 || r == 7 || r == 11)
      for (char& c : wanted)
        if (c == 'e') c = 'E';
    EXPECT_EQ(d.Text(r), wanted) << r;
  }
}

TEST_F(ReplaceDataTest, ACancelLeavesTheFileBeingRewrittenAndEarlierFilesKeepTheirChanges) {
  d.Build({5, 30});
  const std::string second = ReadBytes(d.db.DataFileName(0, 1));
  TScriptedProgress progress;
  progress.CancelAt = 2;  // records 10 and 20: the second poll lies in data file 1
  std::vector<int32_t> all;
  for (int32_t r = 1; r <= 35; ++r) all.push_back(r);
  ASSERT_EQ(Replace(all, {"Name"}, "record", "entry", &progress), 1);
  // Data file 0 was finished before the cancel, and its changes are not taken back.
  for (int32_t r = 1; r <= 5; ++r) EXPECT_EQ(d.Text(r), "entry" + Expected(r).substr(6)) << r;
  EXPECT_EQ(ReadBytes(d.db.DataFileName(0, 1)), second);
  for (int32_t r = 6; r <= 35; ++r) EXPECT_EQ(d.Text(r), Expected(r)) << r;
  // Two data files for each of the two tables, so no temporary file is left.
  EXPECT_EQ(d.Snapshot().size(), 4u);
}

TEST_F(ReplaceDataTest, AFailingWriteGivesTwoAndLeavesThatFileAsItWas) {
  d.Build({4, 4});
  const auto files = d.Snapshot();
  TScopedFileFaults faults;
  AddFileFault({TFileOperation::Write, "chem.001", EIO, 0, kFailAlways});
  ASSERT_EQ(Replace({2, 6}, {"Name"}, "record", "entry"), 2);
  ClearFileFaults();
  // Record 2 lies in data file 0, which was complete before the write to data file 1 failed;
  // record 6 lies in the failing file and keeps its old text.
  EXPECT_EQ(d.Text(2), "entry" + Expected(2).substr(6));
  EXPECT_EQ(d.Text(6), Expected(6));
  const auto after = d.Snapshot();
  EXPECT_EQ(after.at("chem.001"), files.at("chem.001"));
  EXPECT_EQ(after.size(), files.size());
}

TEST_F(ReplaceDataTest, AnExceptionGivesThreeAndLeavesNoTemporaryFile) {
  d.Build({25});
  const auto files = d.Snapshot();
  TScriptedProgress progress;
  progress.ThrowAt = 2;
  std::vector<int32_t> all;
  for (int32_t r = 1; r <= 25; ++r) all.push_back(r);
  // ReplaceData turns the exception into the result 3 instead of letting it reach the caller.
  ASSERT_EQ(Replace(all, {"Name"}, "record", "entry", &progress), 3);
  EXPECT_EQ(d.Snapshot(), files);
}

TEST_F(ReplaceDataTest, NothingToDoAndMissingLists) {
  d.Build({3});
  TStringList names;
  names.Add("Name");
  EXPECT_EQ(d.db.ReplaceData(nullptr, &names, Variant(AnsiString("a")), Variant(AnsiString("b")), false,
                             false, nullptr, 0),
            4);
  EXPECT_EQ(Replace({}, {"Name"}, "record", "entry"), 0);
  d.db.FIsReadOnly = true;
  // A read-only database gives 0 as well, the same result as a success, so the text must be read
  // to show that nothing was replaced.
  EXPECT_EQ(Replace({1}, {"Name"}, "record", "entry"), 0);
  EXPECT_EQ(d.Text(1), Expected(1));
}

}  // namespace
