// A list's values written into the matched records (the list load with the update switch on) in a
// child process that is killed at a seeded file operation, or meets a failing write there: the
// reopened database holds every record in its old or its new form, and all of them new when the
// edit returned. CI runs a short series; ZARN_KILL_SEED and ZARN_KILL_RUNS choose a longer one.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/int32list.h"
#include "core/tests/scratchfolder.h"
#include "engine/tests/killharness.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/sysutils.h"
#include "transfer/ui/tests/loadlistdatabase.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kRecords = 5;

struct TValues {
  std::string Note, Num;
  bool operator==(const TValues&) const = default;
};

TValues OldValues(int32_t k) {
  return {"n" + std::to_string(k), std::to_string(10 * k)};
}
// The list gives every record a longer note, so that the records grow and move.
TValues NewValues(int32_t k) {
  return {"note " + std::string(static_cast<size_t>(40 * k), 'x'), std::to_string(1000 + k)};
}

class ListEditKillTest : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(original);
    MakeLoadDatabase(AnsiString(original));
    std::string text = "ID\tNote\tNum\r\n";
    for (int32_t k = kRecords; k >= 1; --k) {
      const TValues v = NewValues(k);
      text += "R\t" + v.Note + "\t" + v.Num + "\r\n";
    }
    list = folder.Write("list.txt", text);
  }
  std::string FreshCopy() const {
    fs::remove_all(run);
    fs::copy(original, run, fs::copy_options::recursive);
    return run + "/load";
  }
  // Opens the database and writes the list's columns into records 5 .. 1 (list lines 2 .. 6).
  bool Edit(const std::string& Base) const {
    const TMessageBoxSilencer silence;
    auto db = OpenFixtureDatabase(AnsiString(Base));
    TInt32List entries, fields;
    for (int32_t k = kRecords; k >= 1; --k) entries.Add(k);
    for (int32_t f : {-1, -1, -1, -1, kLoadNote, kLoadNum}) fields.Add(f);
    return db->OverrideDataFromExtraction(list, &entries, &fields, '\t', 2, 1000000000, true) <= 1;
  }

  ScratchFolder folder;
  std::string original = std::string(folder.Name("original").c_str());
  std::string run = std::string(folder.Name("run").c_str());
  AnsiString list;
};

TEST_F(ListEditKillTest, EveryRecordIsOldOrNewAfterAKill) {
  const int32_t operations = CountFileOperations([&] { EXPECT_TRUE(Edit(FreshCopy())); });
  ASSERT_GT(operations, 0);
  for (const TInterruptedRun& interrupted : InterruptedRuns(operations, 6)) {
    SCOPED_TRACE(DescribeRun(interrupted));
    const std::string base = FreshCopy();
    const TChildEnd end =
        RunChild([&] { ArmInterruption(interrupted); }, [&](int32_t) { return Edit(base); }, 1);
    ASSERT_GE(end.Confirmed, 0);
    auto db = OpenFixtureDatabase(AnsiString(base));
    ASSERT_NE(db, nullptr);
    ASSERT_EQ(db->NTotalPhysical(), kRecords);
    TFullEntryContent content(db->FDBContent.get(), db->FAllList, 0, 0);
    for (int32_t k = 1; k <= kRecords; ++k) {
      ASSERT_TRUE(db->ReadExternalContent(k, &content)) << "record " << k;
      const TValues got{std::string(Trim(content.EntryContent(kLoadNote)->AsString())),
                        std::string(Trim(content.EntryContent(kLoadNum)->AsString()))};
      if (end.Confirmed == 1)
        EXPECT_EQ(got, NewValues(k)) << "record " << k;
      else
        EXPECT_TRUE(got == OldValues(k) || got == NewValues(k))
            << "record " << k << ": " << got.Note << " " << got.Num;
    }
  }
}

}  // namespace
