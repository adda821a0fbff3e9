// A child process deletes records (scattered ones, and every record of a data file, so that later
// files move down) and is killed at a seeded file operation, or meets a failing write there. The
// database then opens with every record that no returned step deleted, with its values in both
// tables, none twice, none of the returned steps' deletions, and of the step under way each data
// file's deletions all made or none.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "engine/tests/namedforms.h"
#include "engine/tests/writerecords_fixture.h"

namespace {

namespace fs = std::filesystem;

// The records (by their fixture numbers) of each data file.
using TLayout = std::vector<std::vector<int32_t>>;

const std::vector<std::vector<int32_t>> kSteps = {{2, 6, 11}, {5, 7}, {1, 12, 3}, {8, 9, 10}};

TLayout LayoutAfter(size_t Steps) {
  TLayout files = {{1, 2, 3, 4}, {5, 6, 7}, {8, 9, 10, 11, 12}};
  for (size_t s = 0; s < Steps; ++s) {
    for (auto& file : files)
      std::erase_if(file, [&](int32_t k) { return std::ranges::count(kSteps[s], k) > 0; });
    // Emptied files leave the numbering; file 0 stays.
    for (size_t n = files.size(); n-- > 1;)
      if (files[n].empty()) files.erase(files.begin() + static_cast<std::ptrdiff_t>(n));
    if (files.size() > 1 && files[0].empty()) files.erase(files.begin());
  }
  return files;
}

// The physical numbers, in the layout, of the records of step s.
std::vector<int32_t> Numbers(const TLayout& Layout, size_t s) {
  std::vector<int32_t> numbers;
  int32_t r = 0;
  for (const auto& file : Layout)
    for (const int32_t k : file) {
      ++r;
      if (std::ranges::count(kSteps[s], k) > 0) numbers.push_back(r);
    }
  return numbers;
}

class DeleteKillTest : public WriteRecordsTest {
 protected:
  void SetUp() override {
    UseNamedForms(d.db);
    d.db.FCreateDate = 46000.5;
    ASSERT_TRUE(d.db.SaveDBFile("", 11));
    Build({4, 3, 5});
    original = Snapshot();
    run = d.Folder() + "_run";
  }
  void TearDown() override {
    RegisterPrintFormStore(nullptr);
    fs::remove_all(run);
  }
  std::string FreshCopy() const {
    fs::remove_all(run);
    fs::create_directories(run);
    for (const auto& [name, bytes] : original) WriteBytes(run + "/" + name, bytes);
    return run + "/chem";
  }
  static std::unique_ptr<TDBManager> Open(const std::string& Base) {
    return std::make_unique<TDBManager>(nullptr, nullptr, Base, nullptr, "", false, false);
  }
  static bool RunStep(TDBManager& DB, int32_t s) {
    const std::vector<int32_t> numbers =
        Numbers(LayoutAfter(static_cast<size_t>(s - 1)), static_cast<size_t>(s - 1));
    TInt32List list;
    for (const int32_t e : numbers) list.Add(e);
    return DB.DeleteEntries(list);
  }
  static std::string Read(TDBManager& DB, int32_t r) {
    if (!DB.ReadEntry(r)) return "unreadable";
    const TFullEntryContent& c = *DB.FOneEntry;
    return c.EntryContent(kNameField)->FS[0] + "|" + std::to_string(c.EntryContent(kCountField)->FL[0]) +
           "|" + c.EntryContent(kNoteField)->FS[0];
  }

  std::map<std::string, std::string> original;
  std::string run;
};

TEST_F(DeleteKillTest, EveryRecordOutsideTheDeletionsSurvivesAKillOrAFailingWrite) {
  const auto steps = static_cast<int32_t>(kSteps.size());
  std::unique_ptr<TDBManager> db = Open(FreshCopy());
  const int32_t operations = CountFileOperations([&] {
    for (int32_t s = 1; s <= steps; ++s) ASSERT_TRUE(RunStep(*db, s)) << s;
  });
  // The series as the model has it, without interruption.
  ASSERT_EQ(db->NTotalPhysical(), 1);
  db.reset();
  ASSERT_GT(operations, steps);

  for (const TInterruptedRun& interruption : InterruptedRuns(operations, 16)) {
    SCOPED_TRACE(DescribeRun(interruption));
    const std::string base = FreshCopy();
    std::unique_ptr<TDBManager> child;
    const TChildEnd end = RunChild(
        [&] {
          child = Open(base);
          ArmInterruption(interruption);
        },
        [&](int32_t s) { return RunStep(*child, s); }, steps);
    ASSERT_GE(end.Confirmed, 0);
    const bool stopped =
        interruption.Kill ? WIFSIGNALED(end.Status)
                          : WIFEXITED(end.Status) && (WEXITSTATUS(end.Status) == 1 || end.Confirmed == steps);
    ASSERT_TRUE(stopped) << end.Status << " after step " << end.Confirmed;

    const auto done = static_cast<size_t>(end.Confirmed);
    const TLayout before = LayoutAfter(done);
    const std::unique_ptr<TDBManager> reopened = Open(base);
    EXPECT_EQ(reopened->FRecoverList->MaxIndex(), 0u);  // no damaged record
    std::multiset<int32_t> present;
    for (int32_t r = 1; r <= reopened->NTotalPhysical(); ++r) {
      const std::string text = Read(*reopened, r);
      const auto k = static_cast<int32_t>(std::strtol(text.substr(text.find('|') + 1).c_str(), nullptr, 10));
      EXPECT_EQ(text, Expected(k)) << r;
      present.insert(k);
    }
    for (const auto& file : before) {
      // The step under way deletes all of this file's records of it or none.
      int32_t inFlight = 0, inFlightPresent = 0;
      for (const int32_t k : file) {
        const bool deleting = done < kSteps.size() && std::ranges::count(kSteps[done], k) > 0;
        EXPECT_LE(present.count(k), 1u) << k;
        if (!deleting) {
          EXPECT_EQ(present.count(k), 1u) << k;
          continue;
        }
        ++inFlight;
        inFlightPresent += static_cast<int32_t>(present.count(k));
      }
      EXPECT_TRUE(inFlightPresent == 0 || inFlightPresent == inFlight)
          << inFlightPresent << " of " << inFlight;
    }
    // Nothing that a returned step deleted is back.
    for (const int32_t k : present)
      EXPECT_TRUE(std::ranges::any_of(before, [k](const auto& file) {
        return std::ranges::count(file, k) > 0;
      })) << k;
  }
}

}  // namespace
