// Deleting records: which data files are rewritten, removed or moved down, that every remaining
// record reads back under the number the key store and the callers' lists give it, and the
// deletions that must change nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

#include "engine/enumerator.h"
#include "engine/tests/writerecords_fixture.h"
#include "platform/rtl/filefaults.h"
#include "platform/rtl/msgbox.h"

namespace {

namespace fs = std::filesystem;

using DeleteTest = WriteRecordsTest;

struct DeleteCase {
  const char* Name;
  std::vector<int32_t> Counts;   // records of data files 0, 1, ...
  std::vector<int32_t> Deleted;  // physical numbers, in the caller's order
  int32_t Slots;                 // slots of every table's list afterwards
  int32_t Files;                 // data files of every table on disk afterwards
};

class DeleteCaseTest : public WriteRecordsTest, public testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteCaseTest, TheRemainingRecordsReadBackInOrderUnderTheirNewNumbers) {
  const DeleteCase& c = GetParam();
  Build(c.Counts);
  UseKey(kCountField);
  const int32_t total = std::accumulate(c.Counts.begin(), c.Counts.end(), 0);
  std::vector<int32_t> model;
  for (int32_t k = 1; k <= total; ++k)
    if (std::find(c.Deleted.begin(), c.Deleted.end(), k) == c.Deleted.end()) model.push_back(k);

  TInt32List list;
  for (const int32_t e : c.Deleted) list.Add(e);
  ASSERT_TRUE(d.db.DeleteEntries(list));
  for (int32_t i = 1; i < list.Count(); ++i) EXPECT_LT(list.AsLongint(i - 1), list.AsLongint(i));

  ASSERT_EQ(d.db.NTotalPhysical(), static_cast<int32_t>(model.size()));
  std::string keys;
  for (size_t r = 0; r < model.size(); ++r) {
    EXPECT_EQ(Text(static_cast<int32_t>(r + 1)), Expected(model[r])) << "record " << r + 1;
    keys += (r > 0 ? " " : "") + std::to_string(model[r]);
  }
  EXPECT_EQ(Keys(), keys);
  for (int32_t t = 0; t < 2; ++t) {
    EXPECT_EQ(d.db.FFileList[t]->Count(), c.Slots) << "table " << t;
    for (int32_t n = 0; n < static_cast<int32_t>(c.Counts.size()); ++n)
      EXPECT_EQ(fs::exists(d.Path(t, n)), n < c.Files) << "table " << t << " file " << n;
  }
  EXPECT_TRUE(fs::exists(d.Path(0, 0)));
}

INSTANTIATE_TEST_SUITE_P(
    Deletions, DeleteCaseTest,
    testing::Values(DeleteCase{"EveryRecordOfTheLastOfThree", {3, 2, 4}, {9, 6, 7, 8}, 2, 2},
                    DeleteCase{"EveryRecordOfFileOneOfTwo", {3, 2}, {5, 4}, 2, 1},
                    DeleteCase{"EveryRecordOfFileZeroOfThreeKeepsTheOrder", {3, 2, 4}, {2, 1, 3}, 2, 2},
                    DeleteCase{"EveryRecordOfTheMiddleFile", {3, 2, 4}, {4, 5}, 2, 2},
                    DeleteCase{"EveryRecordOfAOneFileDatabase", {4}, {1, 2, 3, 4}, 1, 1},
                    DeleteCase{"ScatteredOverEveryFile", {3, 2, 4}, {9, 1, 5, 3}, 3, 3},
                    DeleteCase{"EveryRecordOfFilesZeroAndTwo", {2, 3, 2, 1}, {1, 2, 6, 7}, 2, 2}),
    [](const auto& c) { return std::string(c.param.Name); });

TEST_F(DeleteTest, OneRecordShrinksItsFileAndKeepsTheOldOneAsBackup) {
  Build({200});
  const std::string old = ReadBytes(d.Path(0, 0));
  const TLongListar& before = *d.db.FFileList[0]->Items(0);
  const int32_t size = before.Data(51) - before.Data(50);
  const uint32_t items = before.MaxIndex();
  std::vector<int32_t> later;
  for (uint32_t i = 51; i <= items; ++i) later.push_back(before.Data(i));

  TInt32List list;
  list.Add(50);
  ASSERT_TRUE(d.db.DeleteEntries(list));
  EXPECT_EQ(ReadBytes(d.Path(0, 0)).size(), old.size() - static_cast<size_t>(size));
  EXPECT_EQ(ReadBytes(BackupFileName(d.Path(0, 0))), old);
  const TLongListar& after = *d.db.FFileList[0]->Items(0);
  ASSERT_EQ(after.MaxIndex(), items - 1);
  for (size_t i = 0; i < later.size(); ++i)
    EXPECT_EQ(after.Data(static_cast<uint32_t>(50 + i)), later[i] - size);
  EXPECT_EQ(Text(50), Expected(51));
}

// Every data file after a deletion holds exactly the bytes of its kept records, in order, and its
// addresses are theirs: the file as a copy record by record of the old one would write it, whether
// the deletions sit at the start, at the end, in runs, over a whole file, or on both sides of the
// blocks that a large file is copied in.
struct DeleteBytesCase {
  const char* Name;
  std::vector<int32_t> Counts;
  std::vector<int32_t> Deleted;
  bool LargerThanABlock = false;  // data file 0 of table 0 spans two copy blocks and more
};

class DeleteBytesTest : public WriteRecordsTest, public testing::WithParamInterface<DeleteBytesCase> {};

TEST_P(DeleteBytesTest, EachFileHoldsTheBytesOfItsKeptRecords) {
  const DeleteBytesCase& c = GetParam();
  Build(c.Counts);
  const auto files = static_cast<int32_t>(c.Counts.size());
  // Per table, the expected content and addresses of each data file that keeps a record.
  std::vector<std::string> contents[2];
  std::vector<std::vector<int32_t>> addresses[2];
  for (int32_t t = 0; t < 2; ++t) {
    int32_t first = 1;
    for (int32_t n = 0; n < files; ++n) {
      const std::string old = ReadBytes(d.Path(t, n));
      const TLongListar& list = *d.db.FFileList[t]->Items(n);
      std::string bytes;
      std::vector<int32_t> ends{0};
      for (int32_t k = 0; k < c.Counts[static_cast<size_t>(n)]; ++k) {
        if (std::ranges::count(c.Deleted, first + k) > 0) continue;
        const uint32_t i = static_cast<uint32_t>(k) + 1;
        bytes += old.substr(static_cast<size_t>(list.Data(i)),
                            static_cast<size_t>(list.Data(i + 1) - list.Data(i)));
        ends.push_back(static_cast<int32_t>(bytes.size()));
      }
      first += c.Counts[static_cast<size_t>(n)];
      // Emptied files leave the numbering, the later ones moving down.
      if (ends.size() > 1) {
        contents[t].push_back(bytes);
        addresses[t].push_back(ends);
      }
    }
    if (contents[t].empty()) {
      contents[t].emplace_back();
      addresses[t].push_back({0});
    }
  }
  if (c.LargerThanABlock) {
    ASSERT_GT(d.db.FFileList[0]->FileSize(0), 2 << 20);
  }
  TInt32List list;
  for (const int32_t e : c.Deleted) list.Add(e);
  ASSERT_TRUE(d.db.DeleteEntries(list));
  for (int32_t t = 0; t < 2; ++t) {
    for (size_t n = 0; n < contents[t].size(); ++n) {
      SCOPED_TRACE("table " + std::to_string(t) + " file " + std::to_string(n));
      const auto number = static_cast<int32_t>(n);
      EXPECT_TRUE(ReadBytes(d.Path(t, number)) == contents[t][n]);
      const TLongListar& after = *d.db.FFileList[t]->Items(number);
      std::vector<int32_t> ends;
      for (uint32_t i = 1; i <= after.MaxIndex(); ++i) ends.push_back(after.Data(i));
      EXPECT_EQ(ends, addresses[t][n]);
    }
    EXPECT_FALSE(fs::exists(d.Path(t, static_cast<int32_t>(contents[t].size()))));
  }
}

std::vector<int32_t> Range(int32_t From, int32_t To) {
  std::vector<int32_t> numbers(static_cast<size_t>(To - From + 1));
  std::iota(numbers.begin(), numbers.end(), From);
  return numbers;
}

std::vector<int32_t> AcrossTheBlocks() {
  std::vector<int32_t> numbers = Range(6100, 6200);
  for (const int32_t e : {1, 2, 1700, 3601, 9000, 12499, 12500}) numbers.push_back(e);
  for (int32_t e = 7; e < 12500; e += 331) numbers.push_back(e);
  return numbers;
}

INSTANTIATE_TEST_SUITE_P(
    Files, DeleteBytesTest,
    testing::Values(DeleteBytesCase{"TheFirstRecord", {5, 4, 6}, {1}},
                    DeleteBytesCase{"TheLastRecord", {5, 4, 6}, {15}},
                    DeleteBytesCase{"TheFirstAndLastOfEveryFile", {5, 4, 6}, {1, 5, 6, 9, 10, 15}},
                    DeleteBytesCase{"AdjacentRuns", {5, 4, 6}, {2, 3, 4, 7, 8, 11, 12, 13}},
                    DeleteBytesCase{"AWholeFileAndARecordOnEachSide", {5, 4, 6}, {5, 6, 7, 8, 9, 10}},
                    DeleteBytesCase{"AllButOne", {5, 4, 6}, Range(2, 15)},
                    DeleteBytesCase{"AcrossTheCopyBlocksOfALargeFile", {12500, 3}, AcrossTheBlocks(), true}),
    [](const auto& c) { return std::string(c.param.Name); });

// A text key field: its store drops the deleted records' keys and closes up like the records.
TEST_F(DeleteTest, TextKeysCloseUpWithTheirRecords) {
  Build({3, 4});
  UseKey(kNameField);
  std::vector<std::string> keys;
  for (int32_t i = 0; i < d.db.FIDStringStore->Count(); ++i) keys.push_back(d.db.FIDStringStore->Strings(i));
  ASSERT_EQ(keys.size(), 7u);
  TInt32List list;
  for (int32_t k : {6, 1, 4}) list.Add(k);
  ASSERT_TRUE(d.db.DeleteEntries(list));
  EXPECT_EQ(Keys(), keys[1] + "|" + keys[2] + "|" + keys[4] + "|" + keys[6]);
}

// The fixture with the check of a database against a model of its records.
class DeleteRandomTest : public WriteRecordsTest {
 protected:
  // The records of the model read back in order, and the key store lists them.
  void ExpectModel(const std::vector<int32_t>& Model) {
    ASSERT_EQ(d.db.NTotalPhysical(), static_cast<int32_t>(Model.size()));
    std::string keys;
    for (size_t r = 0; r < Model.size(); ++r) {
      EXPECT_EQ(Text(static_cast<int32_t>(r + 1)), Expected(Model[r])) << "record " << r + 1;
      keys += (r > 0 ? " " : "") + std::to_string(Model[r]);
    }
    EXPECT_EQ(Keys(), keys);
  }
};

// Seeded deletions, whole files among them, checked after each step against the model; a window's
// record list in its own order, mirrored with the same deletions, names the same records as before.
TEST_F(DeleteRandomTest, EveryStepKeepsTheRemainingRecordsAndTheWindowsListAligned) {
  Build({40, 25, 60, 10, 35});
  UseKey(kCountField);
  std::vector<int32_t> model(170);
  std::iota(model.begin(), model.end(), 1);
  std::mt19937 random(92);
  TEnumerator window(&d.db);
  std::vector<int32_t> shown;  // the record (by its fixture number) each cell of the window names
  window.Clear();
  for (int32_t r = static_cast<int32_t>(model.size()); r >= 1; r -= 2) {
    window.Add(r);
    shown.push_back(r);
  }
  for (int step = 0; step < 8 && !model.empty(); ++step) {
    TInt32List list;
    std::vector<int32_t> gone;
    if (step % 3 == 1) {
      // Every record of one data file.
      const int32_t n = std::uniform_int_distribution<int32_t>(0, d.db.FFileList[0]->Count() - 1)(random);
      int32_t first = 1;
      for (int32_t i = 0; i < n; ++i) first += d.db.FileEntryCount(i);
      for (int32_t k = 0; k < d.db.FileEntryCount(n); ++k) list.Add(first + k);
    } else {
      std::vector<int32_t> all(model.size());
      std::iota(all.begin(), all.end(), 1);
      std::shuffle(all.begin(), all.end(), random);
      const auto count = std::uniform_int_distribution<size_t>(1, std::min<size_t>(30, all.size()))(random);
      for (size_t i = 0; i < count; ++i) list.Add(all[i]);
    }
    for (int32_t i = 0; i < list.Count(); ++i)
      gone.push_back(model[static_cast<size_t>(list.AsLongint(i) - 1)]);
    ASSERT_TRUE(d.db.DeleteEntries(list)) << "step " << step;
    window.DeleteEntries(list);
    std::erase_if(model, [&](int32_t k) { return std::find(gone.begin(), gone.end(), k) != gone.end(); });
    std::erase_if(shown, [&](int32_t k) { return std::find(gone.begin(), gone.end(), k) != gone.end(); });
    SCOPED_TRACE("step " + std::to_string(step));
    ExpectModel(model);
    ASSERT_EQ(window.Count(), static_cast<int32_t>(shown.size()));
    for (int32_t i = 0; i < window.Count(); ++i)
      EXPECT_EQ(model[static_cast<size_t>(window.AsLongint(i) - 1)], shown[static_cast<size_t>(i)])
          << "cell " << i;
  }
}

// The record count the engine keeps follows appends and deletions of single records and of whole
// files: after each it is the sum over the files, and the last record reads while the one after it
// does not.
TEST_F(DeleteRandomTest, TheKeptRecordCountFollowsAppendsAndDeletions) {
  Build({3, 4, 2});
  UseKey(kCountField);
  const auto expectCount = [this](int32_t Count, const char* After) {
    int32_t walked = 0;
    for (int32_t n = 0; n < d.db.FFileList[0]->Count(); ++n) walked += d.db.FileEntryCount(n);
    EXPECT_EQ(d.db.NTotalPhysical(), Count) << After;
    EXPECT_EQ(walked, Count) << After;
    EXPECT_TRUE(d.db.ReadEntry(Count)) << After;
    EXPECT_FALSE(d.db.ReadEntry(Count + 1)) << After;
  };
  expectCount(9, "building");
  Fill(10);
  ASSERT_EQ(d.db.AppendEntry(true), 10);
  expectCount(10, "an append");
  TInt32List one;
  one.Add(2);
  ASSERT_TRUE(d.db.DeleteEntries(one));
  expectCount(9, "a deletion");
  TInt32List file;  // every record of file 1 (records 3 to 6 now)
  for (int32_t r = 3; r <= 6; ++r) file.Add(r);
  ASSERT_TRUE(d.db.DeleteEntries(file));
  expectCount(5, "a whole file's deletion");
  Fill(11);
  ASSERT_EQ(d.db.AppendEntry(true), 6);
  expectCount(6, "an append after the deletions");
}

// A rewrite that fails in the second of three affected files: the first one's deletions stay, the
// key store drops exactly those, the user is told, and the window is asked to close.
TEST_F(DeleteRandomTest, AFailedRewriteKeepsTheDeletionsMadeAndClosesTheWindow) {
  Build({3, 3, 3});
  UseKey(kCountField);
  auto presenter = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scope(presenter);
  bool closed = false;
  d.db.FCloseParent = [&closed] { closed = true; };
  const std::string untouched = ReadBytes(d.Path(0, 0));
  TInt32List list;
  for (const int32_t e : {8, 2, 5}) list.Add(e);
  {
    TScopedFileFaults faults;
    AddFileFault({TFileOperation::Write, "chem_1.001", ENOSPC, 0, kFailAlways, 0});
    EXPECT_FALSE(d.db.DeleteEntries(list));
  }
  ExpectModel({1, 2, 3, 4, 5, 6, 7, 9});
  EXPECT_EQ(ReadBytes(d.Path(0, 0)), untouched);
  ASSERT_EQ(presenter->Requests().size(), 1u);
  EXPECT_EQ(presenter->Requests()[0].Text,
            "Can not delete data from file " + d.Path(1, 1) + ". Low disk space to make temporary file.");
  EXPECT_TRUE(closed);
}

struct RefusalCase {
  const char* Name;
  bool Result;
  void (*Set)(TDBManager&, TInt32List&);
};

class DeleteRefusalTest : public WriteRecordsTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(DeleteRefusalTest, NothingChanges) {
  Build({3, 2});
  TScopedFileFaults faults;
  TInt32List list;
  list.Add(4);
  list.Add(2);
  GetParam().Set(d.db, list);
  const auto before = Snapshot();
  EXPECT_EQ(d.db.DeleteEntries(list), GetParam().Result);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(d.db.NTotalPhysical(), 5);
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, DeleteRefusalTest,
    testing::Values(
        RefusalCase{"EmptyList", true, [](TDBManager&, TInt32List& l) { l.Clear(); }},
        RefusalCase{"ReadOnly", false, [](TDBManager& db, TInt32List&) { db.FIsReadOnly = true; }},
        RefusalCase{"UpdatingOff", false, [](TDBManager& db, TInt32List&) { db.FIsUpdateEnabled = false; }},
        RefusalCase{"EditPasswordNotGiven", false,
                    [](TDBManager& db, TInt32List&) { db.FEditAccess = false; }},
        RefusalCase{"LowDiskSpace", false, [](TDBManager&, TInt32List&) { SetDiskFree(10000); }}),
    [](const auto& c) { return std::string(c.param.Name); });

}  // namespace
