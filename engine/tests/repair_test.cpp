// Repairing a damaged data file: good head, empty fillers and the intact tail, the damaged file kept
// as "BAD_<file>"; and the scan for the intact tail.
#include "engine/repair.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <iterator>
#include <random>

#include "engine/tests/testdatabase.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/msgbox.h"

namespace {

namespace fs = std::filesystem;

std::string Int32Bytes(int32_t Value) {
  return std::string(reinterpret_cast<const char*>(&Value), 4);
}

// ScanRecordChain over Bytes written to a file, from Position.
std::pair<int32_t, int32_t> Scan(const std::string& Folder, const std::string& Bytes, int64_t Position = 0) {
  const std::string name = Folder + "/scan.bin";
  WriteBytes(name, Bytes);
  const int handle = FileOpen(name, fmOpenRead);
  EXPECT_GE(handle, 0);
  FileSeek(handle, Position, 0);
  int32_t offset = 0, count = 0;
  ScanRecordChain(handle, offset, count);
  EXPECT_EQ(FileSeek(handle, 0, 1), static_cast<int64_t>(Bytes.size()));
  FileClose(handle);
  return {offset, count};
}

// The walk from every start in turn, as the definition of the result reads.
std::pair<int32_t, int32_t> NaiveScan(const std::string& Bytes) {
  const auto rest = static_cast<int64_t>(Bytes.size());
  if (rest < 5) return {-1, 0};
  for (int64_t s = 0; s + 4 <= rest; ++s) {
    int64_t at = s;
    int32_t count = 0;
    while (at + 4 <= rest) {
      int32_t length = 0;
      std::memcpy(&length, &Bytes[static_cast<size_t>(at)], 4);
      if (length < 0 || length > 1000000000 || at + 4 + length > rest) break;
      at += 4 + length;
      ++count;
    }
    if (at == rest) return {static_cast<int32_t>(s), count};
  }
  return {-1, 0};
}

TEST(ScanRecordChainTest, FindsTheSmallestStartOfAChainToTheEnd) {
  TTestDatabase d;
  EXPECT_EQ(Scan(d.Folder(), std::string(4, '\0')), std::make_pair(-1, 0));  // too short
  EXPECT_EQ(Scan(d.Folder(), std::string(8, '\0')), std::make_pair(0, 2));
  // Counted from the position: three junk bytes, then records of 2 and 0 bytes.
  const std::string chain = Int32Bytes(2) + "ab" + Int32Bytes(0);
  EXPECT_EQ(Scan(d.Folder(), "xyz" + chain, 3), std::make_pair(3, 2));
  EXPECT_EQ(Scan(d.Folder(), std::string(60, '\xFF')), std::make_pair(-1, 0));
}

// The one-pass scan gives what walking from every start gives, over seeded buffers of chains
// behind junk, cut records and stray lengths.
TEST(ScanRecordChainTest, AgreesWithTheWalkFromEveryStart) {
  TTestDatabase d;
  std::mt19937 random(104);
  for (int run = 0; run < 300; ++run) {
    std::string bytes;
    const int junk = static_cast<int>(random() % 12);
    for (int i = 0; i < junk; ++i) bytes += static_cast<char>(random() % 4 == 0 ? 0 : random());
    const int records = static_cast<int>(random() % 5);
    for (int i = 0; i < records; ++i) {
      const int32_t length = static_cast<int32_t>(random() % 9);
      bytes += Int32Bytes(length);
      for (int32_t k = 0; k < length; ++k) bytes += static_cast<char>(random() % 3);
    }
    if (random() % 4 == 0 && !bytes.empty()) bytes.pop_back();
    EXPECT_EQ(Scan(d.Folder(), bytes), NaiveScan(bytes)) << "run " << run;
  }
}

class RepairTest : public testing::Test {
 protected:
  void SetUp() override {
    for (int32_t i = 0; i < Empty.Count(); ++i)
      Empty.EntryContent(static_cast<uint32_t>(i))->EntryZero(false, "");
    TMemoryStream filler;
    ASSERT_TRUE(WriteEmptyRecords(Empty, 0, 1, filler));
    Filler = std::string(static_cast<const char*>(filler.Memory()), static_cast<size_t>(filler.Size()));
  }

  // Data file N of the main table with Count records from First: its bytes and record offsets.
  std::string WriteFile(int32_t N, int32_t First, int32_t Count, std::vector<int32_t>& Offsets) {
    Offsets = d.WriteFile(0, N, First, Count);
    return ReadBytes(d.Path(0, N));
  }
  std::string Bad(int32_t N) const {
    return d.Folder() + "/BAD_" + fs::path(d.Path(0, N)).filename().string();
  }
  // The repair of data file N; Replaced gets the records that fillers stand in for.
  int32_t Repair(int32_t N, bool& Blocked, int32_t Expected, int32_t BadOffset, int32_t BadRecordNo,
                 bool OneTable = false) {
    return RepairDataFile(d.db, N, 0, Blocked, Expected, BadOffset, BadRecordNo, Empty, OneTable, &Replaced);
  }
  std::string Fillers(int32_t Count) const {
    std::string text;
    for (int32_t i = 0; i < Count; ++i) text += Filler;
    return text;
  }

  std::shared_ptr<TScriptedMessageBoxPresenter> boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scope{boxes};
  TTestDatabase d;
  TFullEntryContent Empty{d.db.FDBContent.get(), nullptr, 0, 0};
  std::string Filler;
  std::vector<int32_t> Replaced;
};

// The third of five records has a negative length: records 1 and 2, the fillers that make up the
// expected count, records 4 and 5; the damaged file stays as BAD_chem.000, byte for byte. The
// fillers' places are the records replaced.
TEST_F(RepairTest, ANegativeLengthInTheMiddleKeepsHeadAndTail) {
  for (const int32_t expected : {4, 5, 7}) {
    std::vector<int32_t> at;
    std::string damaged = WriteFile(0, 1, 5, at);
    std::memcpy(&damaged[static_cast<size_t>(at[2])], "\xFF\xFF\xFF\xFF", 4);
    WriteBytes(d.Path(0, 0), damaged);
    bool blocked = false;
    EXPECT_EQ(Repair(0, blocked, expected, at[2], 3), RepairRebuilt) << expected;
    EXPECT_TRUE(blocked);
    EXPECT_EQ(ReadBytes(d.Path(0, 0)), damaged.substr(0, static_cast<size_t>(at[2])) + Fillers(expected - 4) +
                                           damaged.substr(static_cast<size_t>(at[3])))
        << expected;
    EXPECT_EQ(ReadBytes(Bad(0)), damaged) << expected;
    EXPECT_EQ(Replaced, (expected == 4   ? std::vector<int32_t>{}
                         : expected == 5 ? std::vector<int32_t>{3}
                                         : std::vector<int32_t>{3, 4, 5}))
        << expected;
  }
}

// Without an intact tail: a first record damaged gives the expected count of fillers; a last record
// cut short after good ones gives the good ones and the fillers, and counts as rebuilt.
TEST_F(RepairTest, WithoutATailFillersStandInForTheRest) {
  const std::string ruined = Int32Bytes(1000) + std::string(60, '\xFF');
  WriteBytes(d.Path(0, 0), ruined);
  bool blocked = false;
  EXPECT_EQ(Repair(0, blocked, 10, 0, 1), RepairRebuilt);
  EXPECT_EQ(ReadBytes(d.Path(0, 0)), Fillers(10));
  EXPECT_EQ(ReadBytes(Bad(0)), ruined);
  EXPECT_EQ(Replaced, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));

  std::vector<int32_t> at;
  const std::string whole = WriteFile(1, 1, 3, at);
  // Only the length word of record 3 is left: too little for any tail.
  const std::string cut = whole.substr(0, static_cast<size_t>(at[2]) + 4);
  WriteBytes(d.Path(0, 1), cut);
  blocked = false;
  EXPECT_EQ(Repair(1, blocked, 4, at[2], 3), RepairRebuilt);
  EXPECT_EQ(ReadBytes(d.Path(0, 1)), whole.substr(0, static_cast<size_t>(at[2])) + Fillers(2));
  EXPECT_EQ(ReadBytes(Bad(1)), cut);
  EXPECT_EQ(Replaced, (std::vector<int32_t>{3, 4}));
}

// A one-table database whose file 4 is damaged in its first record and is to hold none: files 5 and
// 6 become 4 and 5.
TEST_F(RepairTest, AnEmptiedFileOfOneTableLeavesTheNumbering) {
  std::vector<int32_t> at;
  for (int32_t n = 0; n < 4; ++n) WriteFile(n, 10 * n, 2, at);
  const std::string ruined = Int32Bytes(-7) + std::string(40, '\xFF');
  WriteBytes(d.Path(0, 4), ruined);
  const std::string five = WriteFile(5, 50, 3, at), six = WriteFile(6, 60, 2, at);
  bool blocked = false;
  EXPECT_EQ(Repair(4, blocked, 0, 0, 1, true), RepairRebuilt);
  EXPECT_EQ(ReadBytes(d.Path(0, 4)), five);
  EXPECT_EQ(ReadBytes(d.Path(0, 5)), six);
  EXPECT_FALSE(fs::exists(d.Path(0, 6)));
  EXPECT_EQ(ReadBytes(Bad(4)), ruined);
  EXPECT_TRUE(Replaced.empty());
}

// Blocked (a read-only database): only the message; no file is touched.
TEST_F(RepairTest, BlockedShowsTheMessageAndTouchesNothing) {
  const std::string ruined = Int32Bytes(-1) + std::string(40, 'x');
  WriteBytes(d.Path(0, 0), ruined);
  bool blocked = true;
  EXPECT_EQ(Repair(0, blocked, 3, 0, 1), RepairNothingRebuilt);
  ASSERT_EQ(boxes->Requests().size(), 1u);
  EXPECT_EQ(boxes->Requests()[0].Text, "Unable to recover data...");
  EXPECT_EQ(ReadBytes(d.Path(0, 0)), ruined);
  EXPECT_FALSE(fs::exists(Bad(0)));
  EXPECT_EQ(std::distance(fs::directory_iterator(d.Folder()), fs::directory_iterator()), 1);
}

}  // namespace
