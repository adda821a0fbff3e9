// A set copy between two databases in a child process that is killed at a seeded file operation, or
// meets a failing write there: the target then opens with its own records and every record whose
// append had returned, each equal to its source record, and nothing half written. CI runs a short
// series; ZARN_KILL_SEED and ZARN_KILL_RUNS choose a longer one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/int32list.h"
#include "core/tests/scratchfolder.h"
#include "drawing/drawmolecule.h"
#include "engine/dbmanager.h"
#include "engine/tests/killharness.h"
#include "forms/testing/fixturedatabase.h"
#include "platform/rtl/msgbox.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "records/structurekeys.h"
#include "schema/dbcontent.h"
#include "transfer/recordsetcopy.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kTargetRecords = 3, kSourceRecords = 8, kSmiles = 3, kIndex = 4;

struct TRecordValues {
  std::string Smiles, Key;
  int32_t Index = 0;
  bool operator==(const TRecordValues&) const = default;
};

TRecordValues ValuesOf(TDBManager& DB, int32_t R) {
  TFullEntryContent content(DB.FDBContent.get(), DB.FAllList, 0, 0);
  if (!DB.ReadExternalContent(R, &content)) return {"unreadable", "", -1};
  TDrawMolecule* mol = content.EntryContent(0)->FMolecule.get();
  if (mol) CalculateStructureKeys(*mol);
  return {std::string(content.EntryContent(kSmiles)->AsString()), mol ? std::string(mol->inChIKey()) : "",
          content.EntryContent(kIndex)->FL[0]};
}

class SetCopyKillTest : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(original);
    MakeFixtureDatabase(AnsiString(original), "target", kTargetRecords);
    MakeFixtureDatabase(AnsiString(original), "source", kSourceRecords);
  }
  void FreshCopy() const {
    fs::remove_all(run);
    fs::copy(original, run, fs::copy_options::recursive);
  }
  // Copies every source record into the target; Appended hears each append that returned.
  bool Copy(const std::function<void(int32_t)>& Appended) const {
    const TMessageBoxSilencer silence;
    auto source = OpenFixtureDatabase(AnsiString(run + "/source"));
    auto target = OpenFixtureDatabase(AnsiString(run + "/target"));
    TInt32List list, fields;
    for (int32_t r = 1; r <= kSourceRecords; ++r) list.Add(r);
    source->FDBContent->AutoFieldMatch(*target->FDBContent, fields, false);
    TRecordSetCopy copy;
    copy.Source = source.get();
    copy.SourceList = &list;
    copy.Target = target.get();
    copy.FieldList = &fields;
    copy.OnAppended = Appended;
    return CopyRecordSet(copy).FailedAt == 0;
  }

  ScratchFolder folder;
  std::string original = std::string(folder.Name("original").c_str());
  std::string run = std::string(folder.Name("run").c_str());
};

TEST_F(SetCopyKillTest, EveryReturnedAppendSurvivesAKill) {
  FreshCopy();
  const int32_t operations = CountFileOperations([&] { EXPECT_TRUE(Copy(nullptr)); });
  ASSERT_GT(operations, 0);
  std::vector<TRecordValues> expected;
  {
    auto source = OpenFixtureDatabase(AnsiString(original + "/source"));
    for (int32_t r = 1; r <= kSourceRecords; ++r) expected.push_back(ValuesOf(*source, r));
  }
  for (const TInterruptedRun& interrupted : InterruptedRuns(operations, 6)) {
    SCOPED_TRACE(DescribeRun(interrupted));
    FreshCopy();
    int reports[2];
    ASSERT_EQ(pipe(reports), 0);
    const TChildEnd end = RunChild(
        [&] {
          close(reports[0]);
          ArmInterruption(interrupted);
        },
        [&](int32_t) {
          int32_t returned = 0;
          Copy([&](int32_t) {
            ++returned;
            if (write(reports[1], &returned, 4) != 4) _exit(1);
          });
          return true;
        },
        1);
    close(reports[1]);
    int32_t returned = 0;
    for (int32_t k = 0; read(reports[0], &k, 4) == 4;) returned = k;
    close(reports[0]);
    ASSERT_GE(end.Confirmed, 0);
    auto target = OpenFixtureDatabase(AnsiString(run + "/target"));
    ASSERT_NE(target, nullptr);
    const int32_t total = target->NTotalPhysical();
    // The append under way when the child died may have landed whole, or not at all.
    EXPECT_GE(total, kTargetRecords + returned);
    EXPECT_LE(total, kTargetRecords + std::min(returned + 1, kSourceRecords));
    for (int32_t r = kTargetRecords + 1; r <= total; ++r)
      EXPECT_EQ(ValuesOf(*target, r), expected[static_cast<size_t>(r - kTargetRecords - 1)])
          << "record " << r;
  }
}

}  // namespace
