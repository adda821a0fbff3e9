// The end of loading, with scripted answers: damaged files repaired or listed as failed, files and
// records that sub-tables lack made up with empty ones, and No closing the window untouched.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>

#include "engine/enginewindows.h"
#include "engine/tests/killharness.h"
#include "engine/tests/namedforms.h"
#include "engine/tests/testdatabase.h"
#include "platform/rtl/filefaults.h"
#include "platform/rtl/msgbox.h"

namespace {

namespace fs = std::filesystem;

class FinishLoadingTest : public testing::Test {
 protected:
  void SetUp() override {
    UseNamedForms(d.db);
    d.db.FCreateDate = 46000.5;
    ASSERT_TRUE(d.db.SaveDBFile("", 11));
    EngineWindows().PostCloseRequest = [this](TObject*) { ++closeRequests; };
  }
  void TearDown() override {
    EngineWindows().PostCloseRequest = nullptr;
    RegisterPrintFormStore(nullptr);
  }

  std::unique_ptr<TDBManager> Open() {
    return std::make_unique<TDBManager>(nullptr, nullptr, d.db.BaseName(), nullptr, "", false, false);
  }
  // The open's failure text; "" when it opened.
  std::string OpenFails() {
    try {
      Open();
    } catch (const EBadData& e) {
      return e.what();
    }
    return "";
  }
  std::string Question() const {
    return "Error while loading database " + d.db.BaseName() + ". Repair file content?";
  }
  // Main-table file 0 with five records, the third with a negative length; sub-table 1 alike intact.
  void DamageThirdRecord() {
    const auto at = d.WriteFile(0, 0, 1, 5);
    d.WriteFile(1, 0, 1, 5);
    std::string bytes = ReadBytes(d.Path(0, 0));
    std::memcpy(&bytes[static_cast<size_t>(at[2])], "\xFF\xFF\xFF\xFF", 4);
    WriteBytes(d.Path(0, 0), bytes);
  }
  // The name and note of each record of a fresh open.
  std::vector<std::string> Records() {
    const auto db = Open();
    std::vector<std::string> records;
    for (int32_t r = 1; r <= db->NTotalPhysical(); ++r) {
      EXPECT_TRUE(db->ReadEntry(r)) << r;
      records.push_back(db->FOneEntry->EntryContent(kNameField)->FS[0] + "|" +
                        db->FOneEntry->EntryContent(kNoteField)->FS[0]);
    }
    return records;
  }

  std::shared_ptr<TScriptedMessageBoxPresenter> boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scope{boxes};
  TTestDatabase d;
  int closeRequests = 0;
};

TEST_F(FinishLoadingTest, ADamagedRecordIsRepairedWithTheSummary) {
  DamageThirdRecord();
  const std::string damaged = ReadBytes(d.Path(0, 0));
  boxes->Answer(mrYes);
  EXPECT_EQ(OpenFails(),
            "Next file(s) were recovered \r\nchem.000\r\n Some data were substituted by zero values\r\n\r\n"
            "Empty records stand in for the damaged records:\r\nchem.000: 3");
  ASSERT_EQ(boxes->Requests().size(), 1u);
  EXPECT_EQ(boxes->Requests()[0].Text, Question());
  EXPECT_EQ(closeRequests, 1);
  EXPECT_EQ(ReadBytes(d.Folder() + "/BAD_chem.000"), damaged);
  // Every intact record reads back; the damaged one is empty, its sub-table part kept.
  const std::vector<std::string> records = Records();
  ASSERT_EQ(records.size(), 5u);
  EXPECT_EQ(records[1], "record 2--|note 2");
  EXPECT_EQ(records[2], "|note 3");
  EXPECT_EQ(records[3], "record 4----|note 4");
  EXPECT_EQ(records[4], "record 5-----|note 5");
  EXPECT_EQ(boxes->Requests().size(), 1u);
}

// The last record cut short (a copy that stopped midway): records 1 to 4 read back, record 5 is
// empty.
TEST_F(FinishLoadingTest, ARecordCutShortIsRepaired) {
  const auto at = d.WriteFile(0, 0, 1, 5);
  d.WriteFile(1, 0, 1, 5);
  WriteBytes(d.Path(0, 0), ReadBytes(d.Path(0, 0)).substr(0, static_cast<size_t>(at[4]) + 4));
  boxes->Answer(mrYes);
  EXPECT_EQ(OpenFails(),
            "Next file(s) were recovered \r\nchem.000\r\n Some data were substituted by zero values\r\n\r\n"
            "Empty records stand in for the damaged records:\r\nchem.000: 5");
  const std::vector<std::string> records = Records();
  ASSERT_EQ(records.size(), 5u);
  EXPECT_EQ(records[0], "record 1-|note 1");
  EXPECT_EQ(records[3], "record 4----|note 4");
  EXPECT_EQ(records[4], "|note 5");
}

TEST_F(FinishLoadingTest, ARepairThatCannotWriteIsListedAndChangesNothing) {
  DamageThirdRecord();
  const std::string damaged = ReadBytes(d.Path(0, 0));
  TScopedFileFaults faults;
  AddFileFault({TFileOperation::Write, "chem.000", ENOSPC, 0, kFailAlways, 0});
  boxes->Answer(mrYes);
  EXPECT_EQ(OpenFails(),
            "Next file(s) \r\nchem.000\r\n can not be recovered. File(s) have read-only attributes or not "
            "enough disk space or the database was damaged permanently.");
  EXPECT_EQ(ReadBytes(d.Path(0, 0)), damaged);
}

TEST_F(FinishLoadingTest, NoLeavesTheFilesAndClosesTheWindow) {
  DamageThirdRecord();
  const std::string damaged = ReadBytes(d.Path(0, 0));
  boxes->Answer(mrNo);
  const auto db = Open();
  EXPECT_EQ(closeRequests, 1);
  EXPECT_EQ(db->FRecoverList->MaxIndex(), 1u);
  EXPECT_EQ(ReadBytes(d.Path(0, 0)), damaged);
  EXPECT_FALSE(fs::exists(d.Folder() + "/BAD_chem.000"));
}

// Sub-table 1 lacks data file 1: it is made with as many empty records as the main table's file 1.
TEST_F(FinishLoadingTest, AMissingSubTableFileIsCreatedEmpty) {
  d.WriteFile(0, 0, 1, 5);
  d.WriteFile(0, 1, 6, 3);
  d.WriteFile(1, 0, 1, 5);
  boxes->Answer(mrYes);
  EXPECT_EQ(
      OpenFails(),
      "Some file(s) have been lost. File(s) with empty data were created instead:\r\nchem_1.001\r\n Try "
      "to re-load the database. Please note that additional recovery procedures may be implemented");
  EXPECT_EQ(closeRequests, 1);
  const std::vector<std::string> records = Records();
  ASSERT_EQ(records.size(), 8u);
  EXPECT_EQ(records[4], "record 5-----|note 5");
  EXPECT_EQ(records[5], "record 6------|");
  EXPECT_EQ(boxes->Requests().size(), 1u);
}

// Sub-table 1's file 0 holds 3 records where the main table's holds 5: two empty records follow.
TEST_F(FinishLoadingTest, AShortSubTableFileIsPadded) {
  d.WriteFile(0, 0, 1, 5);
  d.WriteFile(1, 0, 1, 3);
  boxes->Answer(mrYes);
  EXPECT_EQ(OpenFails(),
            "Next file(s) were recovered \r\nchem_1.000\r\n Some data were substituted by zero values\r\n\r\n"
            "Empty records stand in for the damaged records:\r\nchem_1.000: 4-5");
  const std::vector<std::string> records = Records();
  ASSERT_EQ(records.size(), 5u);
  EXPECT_EQ(records[2], "record 3---|note 3");
  EXPECT_EQ(records[3], "record 4----|");
  EXPECT_EQ(records[4], "record 5-----|");
  EXPECT_EQ(boxes->Requests().size(), 1u);
}

// The repair killed, or meeting a failing write, at each of its file operations in turn: the data
// file is always there, damaged as before or repaired whole, and a later open (repairing again
// when asked) gives every intact record.
TEST_F(FinishLoadingTest, ARepairInterruptedAnywhereLosesNoRecord) {
  DamageThirdRecord();
  std::map<std::string, std::string> before;
  for (const auto& entry : fs::directory_iterator(d.Folder()))
    before[entry.path().filename().string()] = ReadBytes(entry.path().string());
  const auto restore = [&] {
    for (const auto& entry : fs::directory_iterator(d.Folder())) fs::remove(entry.path());
    for (const auto& [name, bytes] : before) WriteBytes(d.Folder() + "/" + name, bytes);
  };
  const auto repair = [this] {
    boxes->Answer(mrYes);
    return !OpenFails().empty();
  };
  const int32_t operations = CountFileOperations([&] { EXPECT_TRUE(repair()); });
  const std::string repaired = ReadBytes(d.Path(0, 0));
  ASSERT_GT(operations, 2);
  for (const bool kill : {true, false}) {
    for (int32_t operation = 0; operation < operations; ++operation) {
      SCOPED_TRACE((kill ? "killed at " : "failing at ") + std::to_string(operation));
      restore();
      const TChildEnd end = RunChild(
          [&] {
            ArmInterruption({0, kill, operation, 5});
          },
          [&](int32_t) { return repair(); }, 1);
      ASSERT_GE(end.Confirmed, 0);
      const std::string data = ReadBytes(d.Path(0, 0));
      EXPECT_TRUE(data == before["chem.000"] || data == repaired);
      boxes->Answer(mrYes);
      OpenFails();
      const std::vector<std::string> records = Records();
      ASSERT_EQ(records.size(), 5u);
      EXPECT_EQ(records[1], "record 2--|note 2");
      EXPECT_EQ(records[2], "|note 3");
      EXPECT_EQ(records[4], "record 5-----|note 5");
      for (const auto& entry : fs::directory_iterator(d.Folder()))
        EXPECT_FALSE(entry.path().string().ends_with(".tmp")) << entry.path();
    }
  }
}

}  // namespace
