// Appending records: the data file a record goes to, its number, the key store, the limits that
// refuse an append, and writes that fail part-way.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/tests/writerecords_fixture.h"
#include "platform/rtl/filefaults.h"

namespace {

namespace fs = std::filesystem;

using AppendTest = WriteRecordsTest;

TEST_F(AppendTest, IntoAnEmptyDatabaseDataFileZeroIsMadeAndTheRecordIsOne) {
  for (const bool atEnd : {false, true}) {
    TTestDatabase empty;
    TTestDatabase::Fill(*empty.db.FOneEntry, 7, true);
    EXPECT_EQ(empty.db.AppendEntry(atEnd), 1) << atEnd;
    EXPECT_TRUE(fs::exists(empty.Path(0, 0)));
    EXPECT_TRUE(fs::exists(empty.Path(1, 0)));
    EXPECT_EQ(empty.db.NTotalPhysical(), 1);
    EXPECT_FALSE(empty.db.fTestDeleted);
    ASSERT_TRUE(empty.db.ReadEntry(1));
    EXPECT_EQ(empty.db.FOneEntry->EntryContent(kNoteField)->FS[0], "note 7");
  }
}

struct KeyCase {
  const char* Name;
  int32_t Field;
  int32_t After;  // records in data file 1
  const char* Keys;
};

class AppendKeyTest : public WriteRecordsTest, public testing::WithParamInterface<KeyCase> {};

// A record put into file 0 numbers before every record of file 1: the key store moves them up.
TEST_P(AppendKeyTest, NotAtEndTheRecordGoesIntoTheFirstFileWithRoom) {
  Build({3, GetParam().After});
  UseKey(GetParam().Field);
  Fill(100);
  EXPECT_EQ(d.db.AppendEntry(false), 4);
  EXPECT_TRUE(d.db.fTestDeleted);
  EXPECT_EQ(d.db.FileEntryCount(0), 4);
  EXPECT_EQ(Keys(), GetParam().Keys);
  EXPECT_EQ(Text(4), Expected(100));
  EXPECT_EQ(Text(3), Expected(3));
  EXPECT_EQ(Text(5), Expected(4));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, AppendKeyTest,
    testing::Values(KeyCase{"IntegerTwoAfter", kCountField, 2, "1 2 3 100 4 5"},
                    KeyCase{"IntegerOneAfter", kCountField, 1, "1 2 3 100 4"},
                    KeyCase{"TextTwoAfter", kNameField, 2,
                            "record 1-|record 2--|record 3---|record 100--|record 4----|record 5-----"},
                    KeyCase{"TextOneAfter", kNameField, 1,
                            "record 1-|record 2--|record 3---|record 100--|record 4----"}),
    [](const auto& c) { return std::string(c.param.Name); });

TEST_F(AppendTest, AtEndUsesTheLastFileUntilItIsFull) {
  Build({3, 2});
  UseKey(kCountField);
  Fill(100);
  EXPECT_EQ(d.db.AppendEntry(true), 6);
  EXPECT_FALSE(d.db.fTestDeleted);
  EXPECT_EQ(Keys(), "1 2 3 4 5 100");
  EXPECT_EQ(Text(6), Expected(100));
  // A full last file (its list faked, nothing read from it) gets a new file after it.
  TTestDatabase full;
  full.AddList(0, MaxRecordsPerDataFile);
  full.AddList(1, MaxRecordsPerDataFile);
  TTestDatabase::Fill(*full.db.FOneEntry, 9, true);
  EXPECT_EQ(full.db.AppendEntry(true), MaxRecordsPerDataFile + 1);
  EXPECT_EQ(full.db.FFileList[0]->Count(), 2);
  EXPECT_TRUE(fs::exists(full.Path(0, 1)));
  EXPECT_TRUE(fs::exists(full.Path(1, 1)));
}

// Every data-file number in use, the files faked through their lists (the files are not written).
TEST_F(AppendTest, WithEveryDataFileNumberFullNoAppendCanSucceed) {
  d.db.FFileList[1].reset();
  for (int32_t n = 0; n < MaxDataFileCount; ++n)
    d.db.FFileList[0]->Add(std::make_unique<TLongListar>(static_cast<uint32_t>(MaxRecordsPerDataFile + 1)));
  EXPECT_FALSE(d.db.CanAppend());
  Fill(1);
  EXPECT_EQ(d.db.AppendEntry(false), 0);
  EXPECT_EQ(d.db.AppendEntry(true), 0);
  EXPECT_FALSE(fs::exists(d.Path(0, MaxDataFileCount)));
  // One file with room is enough.
  TTestDatabase room;
  room.db.FFileList[1].reset();
  for (int32_t n = 0; n < MaxDataFileCount; ++n)
    room.db.FFileList[0]->Add(
        std::make_unique<TLongListar>(static_cast<uint32_t>(n == 1234 ? 10 : MaxRecordsPerDataFile + 1)));
  EXPECT_TRUE(room.db.CanAppend());
}

struct RefusalCase {
  const char* Name;
  void (*Set)(TDBManager&);
};

class AppendRefusalTest : public WriteRecordsTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(AppendRefusalTest, NothingIsWritten) {
  Build({3, 2});
  TScopedFileFaults faults;
  GetParam().Set(d.db);
  const auto before = Snapshot();
  Fill(100);
  EXPECT_FALSE(d.db.CanAppend());
  EXPECT_EQ(d.db.AppendEntry(true), 0);
  EXPECT_EQ(d.db.AppendEntry(false), 0);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(d.db.NTotalPhysical(), 5);
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, AppendRefusalTest,
    testing::Values(RefusalCase{"ReadOnly", [](TDBManager& db) { db.FIsReadOnly = true; }},
                    RefusalCase{"UpdatingOff", [](TDBManager& db) { db.FIsUpdateEnabled = false; }},
                    RefusalCase{"EditPasswordNotGiven", [](TDBManager& db) { db.FEditAccess = false; }},
                    RefusalCase{"StillLoading", [](TDBManager& db) { db.FIsLoadState = true; }},
                    RefusalCase{"FreeSpaceExactly100000", [](TDBManager&) { SetDiskFree(100000); }}),
    [](const auto& c) { return std::string(c.param.Name); });

TEST_F(AppendTest, OneByteMoreThan100000FreeIsEnough) {
  Build({3});
  TScopedFileFaults faults;
  SetDiskFree(100001);
  EXPECT_TRUE(d.db.CanAppend());
  Fill(100);
  EXPECT_EQ(d.db.AppendEntry(true), 4);
}

// The free space is an estimate between measures, which near the limit are taken for every append,
// and far from it again after a moment.
TEST_F(AppendTest, TheFreeSpaceIsMeasuredNearTheLimitAndAfterAMoment) {
  Build({3});
  TScopedFileFaults faults;
  SetDiskFree(100000 + TFreeSpaceGauge::Margin);
  Fill(100);
  EXPECT_EQ(d.db.AppendEntry(true), 4);
  SetDiskFree(100000);
  EXPECT_FALSE(d.db.CanAppend());
  EXPECT_EQ(d.db.AppendEntry(true), 0);
  SetDiskFree(100001);
  EXPECT_EQ(d.db.AppendEntry(true), 5);

  SetDiskFree(int64_t{1} << 40);
  EXPECT_TRUE(d.db.CanAppend());
  SetDiskFree(100000);
  std::this_thread::sleep_for(TFreeSpaceGauge::Moment + std::chrono::milliseconds(20));
  EXPECT_FALSE(d.db.CanAppend());
  EXPECT_EQ(d.db.NTotalPhysical(), 5);
}

struct FaultCase {
  const char* Name;
  const char* Pattern;
  int64_t BytesWritten;
  int Skip = 0;  // writes of the files that succeed first
};

class AppendFaultTest : public WriteRecordsTest, public testing::WithParamInterface<FaultCase> {};

// A part that cannot be written, or the note of the ends after the parts, cuts every table back: no
// file keeps a piece of the record.
TEST_P(AppendFaultTest, EveryFileStaysByteIdentical) {
  Build({3, 2});
  UseKey(kCountField);
  const auto before = Snapshot();
  const std::string lists = d.Addresses(0, 1) + "/" + d.Addresses(1, 1);
  Fill(100);
  {
    TScopedFileFaults faults;
    AddFileFault(
        {TFileOperation::Write, GetParam().Pattern, ENOSPC, GetParam().Skip, 1, GetParam().BytesWritten});
    EXPECT_EQ(d.db.AppendEntry(true), 0);
    EXPECT_EQ(FileFaultsFired(), 1);
  }
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(d.Addresses(0, 1) + "/" + d.Addresses(1, 1), lists);
  EXPECT_EQ(Keys(), "1 2 3 4 5");
  // The next append writes the record whole.
  EXPECT_EQ(d.db.AppendEntry(true), 6);
  EXPECT_EQ(Text(6), Expected(100));
  EXPECT_EQ(Text(5), Expected(5));
}

INSTANTIATE_TEST_SUITE_P(Faults, AppendFaultTest,
                         testing::Values(FaultCase{"SubTableNothingWritten", "chem_1.001", 0},
                                         FaultCase{"SubTableHalfWritten", "chem_1.001", 7},
                                         FaultCase{"MainTableHalfWritten", "chem.001", 5},
                                         FaultCase{"NoteAfterThePartsHalfWritten", "chem.intent", 9, 1}),
                         [](const auto& c) { return std::string(c.param.Name); });

}  // namespace
