// A child process appends one database to another, or writes alternative identifiers into every data
// file, and is killed at a seeded file operation or meets a failing write there. The reopened database
// opens, holds whole records only, and each data file is its old or its new content: an append keeps a
// prefix of the appended records, a rewrite all old or all new values of the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "engine/tests/killharness.h"
#include "recordsets/alternativeids.h"
#include "recordsets/mergedatabases.h"
#include "recordsets/tests/cataloguefixture.h"

namespace {

namespace fs = std::filesystem;

class CatalogueKillTest : public testing::Test {
 protected:
  // Keeps the prepared databases, to put them back before each run.
  void Keep() {
    for (const auto& entry : fs::directory_iterator(folder.Folder()))
      if (entry.is_regular_file())
        original[entry.path().filename().string()] = ReadBytes(entry.path().string());
  }
  void Restore() {
    for (const auto& entry : fs::directory_iterator(folder.Folder())) fs::remove_all(entry.path());
    for (const auto& [name, bytes] : original) std::ofstream(folder.Path(name), std::ios::binary) << bytes;
  }
  // Runs Work in children interrupted at seeded file operations, checking the database after each.
  void Series(const std::function<void()>& Work, const std::function<void()>& Check) {
    Restore();
    const int32_t operations = CountFileOperations(Work);
    Check();
    ASSERT_GT(operations, 5);
    for (const TInterruptedRun& interruption : InterruptedRuns(operations, 10)) {
      SCOPED_TRACE(DescribeRun(interruption));
      Restore();
      const TChildEnd end = RunChild([&] { ArmInterruption(interruption); },
                                     [&](int32_t) {
                                       try {
                                         Work();
                                         return true;
                                       } catch (const Exception&) {
                                         return false;
                                       }
                                     },
                                     1);
      ASSERT_GE(end.Confirmed, 0);
      Check();
      for (const auto& entry : fs::directory_iterator(folder.Folder()))
        EXPECT_FALSE(entry.path().filename().string().ends_with(".tmp")) << entry.path();
    }
  }

  TCatalogueFolder folder;
  std::map<std::string, std::string> original;
};

const TFillRecord kNamed = [](TFullEntryContent& r, int32_t k) {
  SetText(r, "Name", "r" + std::to_string(k));
};

// 19,998 records in the target's data file, 5 appended: two there, three in a new data file.
TEST_F(CatalogueKillTest, AnInterruptedAppendKeepsWholeRecordsInOrder) {
  folder.Create("t", {{"Name"}});
  folder.Create("s", {{"Name"}});
  folder.Write("t", 0, 1, 19998, kNamed);
  folder.Write("s", 0, 19999, 3, kNamed);
  folder.Write("s", 1, 20002, 2, kNamed);
  Keep();
  Series([&] { AppendDatabaseParts(folder.Path("t"), folder.Path("s"), nullptr); },
         [&] {
           const auto db = folder.Open("t");
           const int32_t n = db->NTotalPhysical();
           EXPECT_GE(n, 19998);
           EXPECT_LE(n, 20003);
           for (int32_t k = n; k > 19990; --k) {
             ASSERT_TRUE(db->ReadEntry(k)) << k;
             ASSERT_EQ(db->FOneEntry->ContentFromName("Name")->FS[0], "r" + std::to_string(k));
           }
         });
}

// Three data files rewritten one after another: each holds all old or all new values.
TEST_F(CatalogueKillTest, AnInterruptedRewriteLeavesEachDataFileOldOrNew) {
  folder.Create("t", {{"CompoundID"}, {"AlternativeID"}, {"Name"}});
  for (int32_t f = 0; f < 3; ++f)
    folder.Write("t", f, 1 + 3 * f, 3, [](TFullEntryContent& r, int32_t k) {
      SetText(r, "CompoundID", "Z" + std::to_string(k));
      SetText(r, "AlternativeID", "old" + std::to_string(k));
      SetText(r, "Name", std::string(static_cast<size_t>(k) * 5, 'n'));
    });
  std::ofstream(folder.Path("ids.txt")) << "ID\nZ1\nZ2\nZ3\nZ4\nZ5\nZ6\nZ7\nZ8\nZ9\n";
  std::ofstream(folder.Path("values.txt")) << "A.1\nA.2\nA.3\nA.4\nA.5\nA.6\nA.7\nA.8\nA.9\n";
  Keep();
  Series(
      [&] {
        AssignAlternativeIDs(folder.Path("t"), folder.Path("ids.txt"), folder.Path("values.txt"), nullptr);
      },
      [&] {
        const auto db = folder.Open("t");
        ASSERT_EQ(db->NTotalPhysical(), 9);
        for (int32_t f = 0; f < 3; ++f) {
          int32_t rewritten = 0;
          for (int32_t k = 1 + 3 * f; k <= 3 + 3 * f; ++k) {
            ASSERT_TRUE(db->ReadEntry(k)) << k;
            const std::string value = db->FOneEntry->ContentFromName("AlternativeID")->FS[0];
            EXPECT_TRUE(value == "A." + std::to_string(k) || value == "old" + std::to_string(k)) << value;
            rewritten += value[0] == 'A' ? 1 : 0;
            EXPECT_EQ(db->FOneEntry->ContentFromName("Name")->FS[0],
                      std::string(static_cast<size_t>(k) * 5, 'n'));
          }
          EXPECT_TRUE(rewritten == 0 || rewritten == 3) << "data file " << f;
        }
      });
}

}  // namespace
