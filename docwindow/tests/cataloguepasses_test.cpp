// The supplier-row consolidation and the compound renumbering over a catalogue database written
// data file by data file: the rows kept, the new data files, and data files left exactly as they
// were after a refusal, a cancel, a failing write or a killed process.
#include "docwindow/cataloguepasses.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "docwindow/tests/cataloguedatabase.h"
#include "engine/tests/killharness.h"
#include "platform/rtl/filefaults.h"
#include "platform/rtl/filehandles.h"

using namespace catalogue_pass_test;

namespace {

namespace fs = std::filesystem;

class CataloguePassTest : public testing::Test {
 protected:
  void SetUp() override { folder.Create("catalogue", kCatalogueFields); }
  std::unique_ptr<TDBManager> Open() const { return folder.Open("catalogue"); }
  // The bytes of the data files, by name.
  std::map<std::string, std::string> DataFiles() const {
    std::map<std::string, std::string> files;
    for (const auto& [name, bytes] : Snapshot(folder.Folder()))
      if (fs::path(name).filename().string().starts_with("catalogue.0")) files[name] = bytes;
    return files;
  }
  TCatalogueFolder folder;
};

// Duplicate and nameless suppliers go with their rows; the other lists follow the names, and a
// record without atoms is dropped.
TEST_F(CataloguePassTest, SupplierRowsAreAlignedAndDuplicatesDropped) {
  const TFillRecord first = Supplied(true, {"X", "x", ""}, {"1", "2", "3", "4"});
  const TFillRecord noAtoms = Supplied(false, {"Q"}, {"9"});
  folder.Write("catalogue", 0, 1, 2,
               [&](TFullEntryContent& r, int32_t k) { (k == 1 ? first : noAtoms)(r, k); });
  folder.Write("catalogue", 1, 3, 1, Supplied(true, {"A", "B", "a"}, {"a1"}));
  {
    auto db = Open();
    ASSERT_EQ(db->NTotalPhysical(), 3);
    EXPECT_EQ(ConsolidateSupplierRows(*db, nullptr), TPassEnd::Done);
    // The engine reads the new files at once.
    EXPECT_EQ(db->NTotalPhysical(), 2);
  }
  auto db = Open();
  ASSERT_EQ(db->NTotalPhysical(), 2);
  ASSERT_TRUE(db->ReadEntry(1));
  EXPECT_EQ(Text(*db, "compoundID"), "C1");
  EXPECT_EQ(Rows(*db, "SupplierName"), std::vector<std::string>{"X"});
  EXPECT_EQ(Rows(*db, "SupplierIDs"), std::vector<std::string>{"1"});
  EXPECT_EQ(Rows(*db, "Price"), std::vector<std::string>{"Price-0"});
  EXPECT_EQ(Rows(*db, "isGramm"), std::vector<std::string>{"isGramm-0"});
  EXPECT_EQ(Rows(*db, "chemistData").size(), 1u);
  EXPECT_EQ(Text(*db, "Supplier_String"), "X: 1;");
  ASSERT_TRUE(db->ReadEntry(2));
  EXPECT_EQ(Text(*db, "compoundID"), "C3");
  EXPECT_EQ(Rows(*db, "SupplierName"), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(Rows(*db, "SupplierIDs"), (std::vector<std::string>{"a1", ""}));
  EXPECT_EQ(Rows(*db, "Weight"), (std::vector<std::string>{"Weight-0", "Weight-1"}));
  EXPECT_EQ(Text(*db, "Supplier_String"), "A: a1; B: ;");
  EXPECT_FALSE(FileExists(folder.DataFile("catalogue", 1)));
}

// 45,000 kept records fill new files of 20,000, 20,000 and 5,000 records in their order, whatever
// the old files held; the surplus old file goes.
TEST_F(CataloguePassTest, KeptRecordsFillNewDataFilesOfTwentyThousand) {
  // Blocks of 1,000 records, C1 to C1000, repeated: in the first every tenth has no atoms.
  const TFillRecord empty = Supplied(false, {"A"}, {"1"});
  folder.Write("catalogue", 0, 1, 1000,
               [&](TFullEntryContent& r, int32_t k) { (k % 10 == 0 ? empty : kPlain)(r, k); });
  folder.Write("catalogue", 1, 1, 1000, kPlain);
  const std::string sparse = ReadBytes(folder.DataFile("catalogue", 0)),
                    full = ReadBytes(folder.DataFile("catalogue", 1));
  const auto repeat = [&](int32_t n, const std::string& block, int32_t times) {
    std::ofstream out(folder.DataFile("catalogue", n), std::ios::binary);
    for (int32_t i = 0; i < times; ++i) out << block;
  };
  repeat(0, sparse, 10);
  repeat(1, full, 19);
  repeat(2, full, 17);
  folder.Write("catalogue", 3, 1, 10, empty);
  {
    auto db = Open();
    ASSERT_EQ(db->NTotalPhysical(), 46010);
    std::vector<std::pair<int32_t, int32_t>> progress;
    EXPECT_EQ(ConsolidateSupplierRows(*db, [&](TObject*, int32_t total, int32_t current,
                                               bool&) { progress.emplace_back(total, current); }),
              TPassEnd::Done);
    EXPECT_EQ(progress, (std::vector<std::pair<int32_t, int32_t>>{{4, 1}, {4, 2}, {4, 3}, {4, 4}}));
  }
  auto db = Open();
  ASSERT_EQ(db->NTotalPhysical(), 45000);
  EXPECT_EQ(db->FileEntryCount(0), 20000);
  EXPECT_EQ(db->FileEntryCount(1), 20000);
  EXPECT_EQ(db->FileEntryCount(2), 5000);
  EXPECT_FALSE(FileExists(folder.DataFile("catalogue", 3)));
  for (const auto& [record, id] : std::vector<std::pair<int32_t, std::string>>{{1, "C1"},
                                                                               {9, "C9"},
                                                                               {10, "C11"},
                                                                               {900, "C999"},
                                                                               {9000, "C999"},
                                                                               {9001, "C1"},
                                                                               {45000, "C1000"}}) {
    ASSERT_TRUE(db->ReadEntry(record));
    EXPECT_EQ(Text(*db, "compoundID"), id) << record;
  }
}

// A refusal, a cancel or a failing write leaves every data file byte for byte as it was.
TEST_F(CataloguePassTest, ARefusalACancelOrAFailingWriteChangesNoDataFile) {
  for (int32_t f = 0; f < 3; ++f) folder.Write("catalogue", f, 1 + 50 * f, 50, kPlain);
  const auto before = DataFiles();
  {
    auto db = Open();
    EXPECT_EQ(ConsolidateSupplierRows(
                  *db, [](TObject*, int32_t, int32_t current, bool& cancel) { cancel = current == 2; }),
              TPassEnd::Cancelled);
    EXPECT_TRUE(DataFiles() == before);
    TScopedFileFaults faults;
    AddFileFault({TFileOperation::Write, "catalogue.000", ENOSPC, 20, 1, 7});
    EXPECT_THROW(ConsolidateSupplierRows(*db, nullptr), EWriteError);
    EXPECT_TRUE(DataFiles() == before);
    ClearFileFaults();
    AddFileFault({TFileOperation::Rename, "catalogue.000", EIO, 0, 1});
    EXPECT_THROW(ConsolidateSupplierRows(*db, nullptr), EWriteError);
    EXPECT_TRUE(DataFiles() == before);
    EXPECT_THROW(RenumberCompoundIDs(*db, "", nullptr), Exception);
    EXPECT_TRUE(DataFiles() == before);
  }
  for (const auto& entry : fs::directory_iterator(folder.Folder()))
    EXPECT_FALSE(entry.path().filename().string().ends_with(".tmp")) << entry.path();

  // A database without one of the fields is refused with its name.
  folder.Create("plain", {{"Name"}});
  auto plain = folder.Open("plain");
  try {
    ConsolidateSupplierRows(*plain, nullptr);
    ADD_FAILURE() << "no refusal";
  } catch (const Exception& e) {
    EXPECT_NE(std::string(e.Message()).find("SupplierName"), std::string::npos) << e.Message();
  }
  EXPECT_THROW(RenumberCompoundIDs(*plain, "C1", nullptr), Exception);
}

struct TRenumbering {
  const char* Name;
  const char* LastID;
  std::vector<std::string> IDs;
};

class RenumberTest : public CataloguePassTest, public testing::WithParamInterface<TRenumbering> {};

// The records of every data file, in order, count on from LastID.
TEST_P(RenumberTest, CountsOnFromTheLastIdentifier) {
  folder.Write("catalogue", 0, 1, 2, kPlain);
  folder.Write("catalogue", 1, 3, 1, kPlain);
  {
    auto db = Open();
    EXPECT_EQ(RenumberCompoundIDs(*db, GetParam().LastID, nullptr), TPassEnd::Done);
    ASSERT_TRUE(db->ReadEntry(3));
    EXPECT_EQ(Text(*db, "compoundID"), GetParam().IDs[2]);
  }
  auto db = Open();
  for (int32_t k = 1; k <= 3; ++k) {
    ASSERT_TRUE(db->ReadEntry(k));
    EXPECT_EQ(Text(*db, "compoundID"), GetParam().IDs[static_cast<size_t>(k - 1)]) << k;
    EXPECT_EQ(Text(*db, "Supplier_String"), "");
    EXPECT_EQ(Rows(*db, "SupplierName"), std::vector<std::string>{"A"});
  }
}

INSTANTIATE_TEST_SUITE_P(
    Identifiers, RenumberTest,
    testing::Values(TRenumbering{"LetterAndDigits", "C0009", {"C0010", "C0011", "C0012"}},
                    TRenumbering{"Digits", "9", {"10", "11", "12"}},
                    TRenumbering{"Letter", "Z", {"AA", "AB", "AC"}}),
    [](const testing::TestParamInfo<TRenumbering>& p) { return p.param.Name; });

// A failure in the second data file: the first keeps its new identifiers, the others their old.
TEST_F(CataloguePassTest, ARenumberingThatFailsKeepsEachDataFileOldOrNew) {
  for (int32_t f = 0; f < 3; ++f) folder.Write("catalogue", f, 1 + 3 * f, 3, kPlain);
  {
    auto db = Open();
    TScopedFileFaults faults;
    AddFileFault({TFileOperation::Write, "catalogue.001", ENOSPC, 1, 1, 3});
    EXPECT_THROW(RenumberCompoundIDs(*db, "N0", nullptr), EWriteError);
    ASSERT_TRUE(db->ReadEntry(4));
    EXPECT_EQ(Text(*db, "compoundID"), "C4");
  }
  auto db = Open();
  ASSERT_EQ(db->NTotalPhysical(), 9);
  for (int32_t k = 1; k <= 9; ++k) {
    ASSERT_TRUE(db->ReadEntry(k));
    EXPECT_EQ(Text(*db, "compoundID"), (k <= 3 ? "N" : "C") + std::to_string(k)) << k;
  }
}

// A child process runs a pass and is killed at a seeded file operation, or meets a failing write
// there. The reopened database holds all old or all new records (consolidation), or each data file
// old or new (renumbering); every record whole.
class CataloguePassKillTest : public CataloguePassTest {
 protected:
  void Series(const std::function<void(TDBManager&)>& Pass, const std::function<void()>& Check) {
    const auto original = Snapshot(folder.Folder());
    const auto restore = [&] {
      for (const auto& entry : fs::directory_iterator(folder.Folder())) fs::remove_all(entry.path());
      for (const auto& [name, bytes] : original) std::ofstream(name, std::ios::binary) << bytes;
    };
    const auto work = [&] {
      auto db = Open();
      Pass(*db);
    };
    const int32_t operations = CountFileOperations(work);
    Check();
    ASSERT_GT(operations, 5);
    for (const TInterruptedRun& interruption : InterruptedRuns(operations, 8)) {
      SCOPED_TRACE(DescribeRun(interruption));
      restore();
      const TChildEnd end = RunChild([&] { ArmInterruption(interruption); },
                                     [&](int32_t) {
                                       try {
                                         work();
                                         return true;
                                       } catch (const std::exception&) {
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
};

TEST_F(CataloguePassKillTest, AnInterruptedConsolidationLeavesAllOldOrAllNew) {
  // Old: 3 files of 4 records, every second one without atoms and with a duplicate supplier.
  for (int32_t f = 0; f < 3; ++f)
    folder.Write("catalogue", f, 1 + 4 * f, 4, [](TFullEntryContent& r, int32_t k) {
      Supplied(k % 2 == 1, {"S", "s"}, {"id" + std::to_string(k)})(r, k);
    });
  Series([](TDBManager& db) { ConsolidateSupplierRows(db, nullptr); },
         [&] {
           auto db = Open();
           const int32_t n = db->NTotalPhysical();
           ASSERT_TRUE(n == 12 || n == 6) << n;
           for (int32_t k = 1; k <= n; ++k) {
             ASSERT_TRUE(db->ReadEntry(k)) << k;
             const int32_t id = n == 12 ? k : 2 * k - 1;
             EXPECT_EQ(Text(*db, "compoundID"), "C" + std::to_string(id));
             EXPECT_EQ(Rows(*db, "SupplierName").size(), n == 12 ? 2u : 1u);
           }
         });
}

TEST_F(CataloguePassKillTest, AnInterruptedRenumberingLeavesEachDataFileOldOrNew) {
  for (int32_t f = 0; f < 3; ++f) folder.Write("catalogue", f, 1 + 3 * f, 3, kPlain);
  Series([](TDBManager& db) { RenumberCompoundIDs(db, "N0", nullptr); },
         [&] {
           auto db = Open();
           ASSERT_EQ(db->NTotalPhysical(), 9);
           for (int32_t f = 0; f < 3; ++f) {
             int32_t renumbered = 0;
             for (int32_t k = 1 + 3 * f; k <= 3 + 3 * f; ++k) {
               ASSERT_TRUE(db->ReadEntry(k)) << k;
               const std::string id = Text(*db, "compoundID");
               EXPECT_TRUE(id == "N" + std::to_string(k) || id == "C" + std::to_string(k)) << id;
               renumbered += id[0] == 'N' ? 1 : 0;
               EXPECT_EQ(Rows(*db, "SupplierName"), std::vector<std::string>{"A"});
             }
             EXPECT_TRUE(renumbered == 0 || renumbered == 3) << "data file " << f;
           }
         });
}

}  // namespace
