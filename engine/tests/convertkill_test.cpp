// A conversion in a child process is killed, or meets a failing write, at a seeded file operation.
// The next open finds either the old database, which offers the conversion again, or the converted
// one; never converted files under the old definition or old files under the new one.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/tests/convertfixture.h"
#include "engine/tests/killharness.h"

namespace {

namespace fs = std::filesystem;

using Files = std::map<std::string, std::string>;

std::unique_ptr<TDBManager> Open(const std::string& Base) {
  return std::make_unique<TDBManager>(nullptr, nullptr, Base, nullptr, "", false, false);
}

class ConvertKillTest : public testing::Test {
 protected:
  void SetUp() override {
    original = old.Snapshot();
    converted = original;
    converted["chem.000"] = old.Expected(1, 12);
    converted["chem.001"] = old.Expected(13, 5);
    run = old.Folder() + "_run";
  }
  void TearDown() override { fs::remove_all(run); }

  std::string FreshCopy() const {
    fs::remove_all(run);
    fs::create_directories(run);
    for (const auto& [name, bytes] : original) WriteBytes(run + "/" + name, bytes);
    return run + "/chem";
  }
  Files RunFolder() const {
    Files files;
    // The address cache and index written at close carry the time of their writing; the writer's
    // lock file holds nothing.
    for (const auto& entry : fs::directory_iterator(run)) {
      const std::string ext = entry.path().extension().string();
      if (ext == ".adb" || ext == ".idx" || ext == ".lock") continue;
      files[entry.path().filename().string()] = ReadBytes(entry.path().string());
    }
    return files;
  }

  void Drain() const {
    while (boxes->PendingAnswers() > 0) boxes->Present({});
  }

  OldDatabase old{10, {12, 5}};
  Files original, converted;
  std::string run;
  std::shared_ptr<TScriptedMessageBoxPresenter> boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scope{boxes};
};

TEST_F(ConvertKillTest, AnInterruptedConversionLeavesTheOldDatabaseOrTheConvertedOne) {
  std::string base = FreshCopy();
  boxes->Answer(mrYes);
  const int32_t operations = CountFileOperations([&] { ASSERT_EQ(Open(base)->NTotalPhysical(), 17); });
  ASSERT_GT(operations, 17);

  int32_t oldOnes = 0, convertedOnes = 0;
  for (const TInterruptedRun& interruption : InterruptedRuns(operations, 16)) {
    SCOPED_TRACE(DescribeRun(interruption));
    base = FreshCopy();
    boxes->Answer(mrYes);  // the child's answer
    const TChildEnd end = RunChild([&] { ArmInterruption(interruption); },
                                   [&](int32_t) {
                                     try {
                                       return Open(base) != nullptr;
                                     } catch (const Exception&) {
                                       return false;
                                     }
                                   },
                                   1);
    ASSERT_GE(end.Confirmed, 0);
    if (interruption.Kill) {
      EXPECT_TRUE(WIFSIGNALED(end.Status) || end.Confirmed == 1) << end.Status;
    }

    // The child's answer is still queued here. The parent's, when the old database asks again: No.
    Drain();
    boxes->Answer(mrNo);
    const size_t asked = boxes->Requests().size();
    bool opened = false;
    try {
      opened = Open(base)->NTotalPhysical() == 17;
    } catch (const Exception&) {
    }
    const bool askedAgain = boxes->Requests().size() > asked;
    Files after = RunFolder();
    EXPECT_EQ(after["chem.intent"], "");
    after.erase("chem.intent");  // present once a change began
    if (askedAgain) {
      EXPECT_FALSE(opened);
      EXPECT_EQ(after, original);
      ++oldOnes;
    } else {
      EXPECT_TRUE(opened);
      after.erase("chem.zov");  // the definition carries the time of its writing
      Files expected = converted;
      expected.erase("chem.zov");
      EXPECT_EQ(after, expected);
      EXPECT_EQ(VersionOf(base + ".zov"), 11);
      ++convertedOnes;
    }
    Drain();
  }
  RecordProperty("OldDatabases", oldOnes);
  RecordProperty("ConvertedDatabases", convertedOnes);
}

}  // namespace
