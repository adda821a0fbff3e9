// Adding a field with a value for every record, in a child process killed, or meeting a failing
// write, at a seeded file operation. The next open finds the old layout under the old definition or
// the new layout under the new one, every record whole: never a mixture.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "core/int32list.h"
#include "engine/engineservices.h"
#include "engine/tests/killharness.h"
#include "engine/tests/namedforms.h"
#include "engine/tests/testdatabase.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/stringlist.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kFiles = 3, kPerFile = 4, kRecords = kFiles * kPerFile;

class RestructureKillTest : public testing::Test {
 protected:
  void SetUp() override {
    UseNamedForms(d.db);
    d.db.FCreateDate = 46000.5;
    ASSERT_TRUE(d.db.SaveDBFile("", 11));
    for (int32_t n = 0; n < kFiles; ++n) {
      d.WriteFile(0, n, n * kPerFile + 1, kPerFile);
      d.WriteFile(1, n, n * kPerFile + 1, kPerFile);
    }
    for (const auto& entry : fs::directory_iterator(d.Folder()))
      original[entry.path().filename().string()] = ReadBytes(entry.path().string());
  }
  void TearDown() override { RegisterPrintFormStore(nullptr); }

  void FreshCopy() const {
    fs::remove_all(d.Folder());
    fs::create_directories(d.Folder());
    for (const auto& [name, bytes] : original) WriteBytes(d.Folder() + "/" + name, bytes);
  }
  std::unique_ptr<TDBManager> Open() const {
    return std::make_unique<TDBManager>(nullptr, nullptr, d.db.BaseName(), nullptr, "", false, false);
  }
  // Opens the database and adds the field Batch holding 1000 + k in record k.
  bool AddBatch() const {
    try {
      auto db = Open();
      auto values = std::make_unique<TInt32List>();
      for (int32_t k = 1; k <= kRecords; ++k) values->Add(1000 + k);
      TStringList names;
      names.AddObject("Batch", IntToObj(ftv::Integer));
      return db->AddFields(names, std::move(values));
    } catch (const Exception&) {
      return false;
    }
  }

  TTestDatabase d;
  std::map<std::string, std::string> original;
  std::shared_ptr<TScriptedMessageBoxPresenter> boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scope{boxes};
};

TEST_F(RestructureKillTest, AnInterruptedRewriteLeavesTheOldLayoutOrTheNewOne) {
  FreshCopy();
  const int32_t operations = CountFileOperations([&] { ASSERT_TRUE(AddBatch()); });
  ASSERT_GT(operations, 2 * kFiles);

  int32_t oldOnes = 0, newOnes = 0;
  for (const TInterruptedRun& interruption : InterruptedRuns(operations, 12)) {
    SCOPED_TRACE(DescribeRun(interruption));
    FreshCopy();
    const TChildEnd end =
        RunChild([&] { ArmInterruption(interruption); }, [&](int32_t) { return AddBatch(); }, 1);
    ASSERT_GE(end.Confirmed, 0);

    auto db = Open();
    ASSERT_EQ(db->NTotalPhysical(), kRecords);
    const bool added = db->FDBContent->SBFromName("Batch") != nullptr;
    // A rewrite reported done is never lost.
    if (end.Confirmed == 1) {
      EXPECT_TRUE(added);
    }
    for (int32_t k = 1; k <= kRecords; ++k) {
      ASSERT_TRUE(db->ReadEntry(k)) << k;
      EXPECT_EQ(db->FOneEntry->ContentFromName("Count")->FL[0], k);
      EXPECT_EQ(db->FOneEntry->ContentFromName("Note")->FS[0], "note " + std::to_string(k));
      if (added) {
        EXPECT_EQ(db->FOneEntry->ContentFromName("Batch")->FL[0], 1000 + k);
      }
    }
    ++(added ? newOnes : oldOnes);
    while (boxes->PendingAnswers() > 0) boxes->Present({});
  }
  RecordProperty("OldLayouts", oldOnes);
  RecordProperty("NewLayouts", newOnes);
}

}  // namespace
