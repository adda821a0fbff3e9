// Data-file names, physical record numbers over the address lists and their kept total, room for new
// records and the length-prefixed block read.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "engine/addresslists.h"
#include "engine/tests/testdatabase.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/filehandles.h"

namespace {

// Checks how data files are named, numbered, measured and read. Extension and path tests call the
// naming functions directly; the addressing and room tests build address lists in a TTestDatabase
// and ask its engine for positions, sizes and the file that can take a new record. The block test
// feeds short files to SafeReadBinary. The last group drives TAddressLists without an engine and
// compares its kept total with known sums. Throughout, a file's address array has one more entry
// than the file has records, so a lone address 0 means an empty file.
struct ExtensionCase {
  int32_t n;
  const char* extension;
};

// Numbers below 1000 are decimal. The next 2560 use a letter A to J and two hex digits: 3500 -
// 1000 = 2500 = 9 * 256 + 196, so J and C4. That makes a block of 3560 names, and later blocks
// append a letter: 4779 - 3560 = 1219 gives KK1 with A. Number 1219 itself would spell ADB by the
// hex rule, an extension the database folder also uses, so it gets KK1 instead.
TEST(DataFileExtension, NumbersBlocksAndReservedNames) {
  const ExtensionCase cases[] = {{0, "000"},     {7, "007"},      {999, "999"},   {1000, "A00"},
                                 {1010, "A0A"},  {1218, "ADA"},   {1219, "KK1"},  {1256, "B00"},
                                 {3500, "JC4"},  {3559, "JFF"},   {3560, "000A"}, {4779, "KK1A"},
                                 {7120, "000B"}, {71199, "JFFS"}, {36599, "999J"}};
  for (const auto& c : cases) EXPECT_EQ(DataFileExtension(c.n), c.extension) << c.n;
  try {
    // 71200 is 20 * 3560, one past the last block, whose letter is S. Without the ADD_FAILURE a
    // call that returned normally would let the test pass.
    DataFileExtension(71200);
    ADD_FAILURE() << "71200 gave an extension";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.Message(), "TooManyFiles");
  }
}

TEST(DataFileNames, SubTablesCarryTheirNumber) {
  TTestDatabase d;
  // Table 0 has no infix in its name, while table 2 gets "_2"; the extension depends on the file
  // number alone.
  EXPECT_EQ(d.db.DataFileName(0, 1219), d.Folder() + "/chem.KK1");
  EXPECT_EQ(d.db.DataFileName(2, 3), d.Folder() + "/chem_2.003");
}

// Files of 3, 0 (an empty slot) and 2 records.
class AddressingTest : public testing::Test {
 protected:
  // AddList takes the table, the number of records and the size of each, so the main table's files
  // hold 30 and 50 bytes. The null entry is a file number without a file.
  void SetUp() override {
    d.AddList(0, 3, 10);
    d.db.FFileList[0]->Add(nullptr);
    d.AddList(0, 2, 25);
    d.AddList(1, 3, 7);
    d.AddList(1, 0);
    d.AddList(1, 2, 100);
  }
  std::pair<int32_t, int32_t> SO(int32_t index) const {
    // Starting values that GetSO does not return here, so an output it left unset would fail the
    // comparison.
    int32_t f = 99, e = 99;
    d.db.GetSO(index, f, e);
    return {f, e};
  }
  TTestDatabase d;
};

// Physical record numbers start at 1 and run on across the files. Record 4 lies past the 3 records
// of file 0 and the 0 of slot 1, so it is record 1 of file 2. Numbers outside 1 to 5 give file -1
// and position 0.
TEST_F(AddressingTest, PhysicalRecordsMapToFileAndPosition) {
  EXPECT_EQ(d.db.NTotalPhysical(), 5);
  EXPECT_EQ(d.db.FileEntryCount(0), 3);
  EXPECT_EQ(d.db.FileEntryCount(1), 0);
  EXPECT_EQ(d.db.FileEntryCount(2), 2);
  EXPECT_EQ(d.db.FileEntryCount(3), 0);
  EXPECT_EQ(d.db.FileEntryCount(-1), 0);
  EXPECT_EQ(SO(0), std::make_pair(-1, 0));
  EXPECT_EQ(SO(-4), std::make_pair(-1, 0));
  EXPECT_EQ(SO(1), std::make_pair(0, 1));
  EXPECT_EQ(SO(3), std::make_pair(0, 3));
  EXPECT_EQ(SO(4), std::make_pair(2, 1));  // the empty slot keeps file 2 its number
  EXPECT_EQ(SO(5), std::make_pair(2, 2));
  EXPECT_EQ(SO(6), std::make_pair(-1, 0));
}

TEST_F(AddressingTest, SizesCoverEveryTable) {
  // The largest file belongs to sub-table 1 (2 records of 100 bytes), so a search of the main
  // table alone would give 50.
  EXPECT_EQ(d.db.GetMaxFileSize(), 200);
  EXPECT_EQ(d.db.GetTotalDataSize(), 30 + 50 + 21 + 0 + 200);
}

TEST(Addressing, WithoutAMainListThereAreNoRecords) {
  TDBManager db;
  int32_t f = 5, e = 5;
  db.GetSO(1, f, e);
  EXPECT_EQ(f, -1);
  EXPECT_EQ(e, 0);
  EXPECT_EQ(db.NTotalPhysical(), 0);
  EXPECT_EQ(db.GetMaxFileSize(), 0);
  // With no main list the answer is -1, unlike a database whose list exists but is empty, which
  // gets file 0.
  EXPECT_EQ(db.FindDataFileWithRoom(), -1);
}

struct RoomCase {
  const char* name;
  int32_t mainRecords;  // records of file 0
  int32_t subFileSize;  // size of sub-table file 0
  int32_t expected;     // the file with room
};

class RoomTest : public testing::TestWithParam<RoomCase> {};

// The main records are 1 byte each, so file 0 of the main table can only reach the record limit;
// the sub-table's single record brings the size limit into play. Either limit closes the file
// number for all tables at once.
TEST_P(RoomTest, TheFirstFileWithRoomOrANewOne) {
  const RoomCase& c = GetParam();
  TTestDatabase d;
  d.AddList(0, c.mainRecords, 1);
  d.AddList(1, 1, c.subFileSize);
  EXPECT_EQ(d.db.FindDataFileWithRoom(), c.expected);
  const bool created = c.expected == 1;
  EXPECT_EQ(std::filesystem::exists(d.Path(0, 1)), created);
  EXPECT_EQ(std::filesystem::exists(d.Path(1, 1)), created);
  EXPECT_EQ(d.db.FFileList[0]->Count(), created ? 2 : 1);
  EXPECT_EQ(d.db.FFileList[1]->Count(), created ? 2 : 1);
  if (created) {
    // The new file's array starts with address 0, ready for the first append.
    EXPECT_EQ(d.Addresses(1, 1), "0");
  }
}

// Each limit is tried on both sides: 20000 records or 20,000,000 bytes already count as full.
INSTANTIATE_TEST_SUITE_P(Files, RoomTest,
                         testing::Values(RoomCase{"Holds19999", 19999, 100, 0},
                                         RoomCase{"Holds20000", 20000, 100, 1},
                                         RoomCase{"SubTableBelowTheSizeLimit", 5, 19999999, 0},
                                         RoomCase{"SubTableAtTheSizeLimit", 5, 20000000, 1}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(Room, AnEmptyDatabaseGetsFileZero) {
  TTestDatabase d;
  EXPECT_EQ(d.db.FindDataFileWithRoom(), 0);
  EXPECT_TRUE(std::filesystem::exists(d.Path(0, 0)));
  EXPECT_TRUE(std::filesystem::exists(d.Path(1, 0)));
}

// Tables are created in order. Table 0 gets its file and list entry, sub-table 1 fails because a
// directory has its name, and sub-table 2 is not reached.
TEST(Room, AddDataFileStopsAtTheFirstTableItCannotCreate) {
  TTestDatabase d;
  d.db.FFileList[2] = std::make_unique<TAddressLists>();
  std::filesystem::create_directory(d.Path(1, 0));  // stands in the way of sub-table 1
  EXPECT_FALSE(d.db.AddDataFile());
  EXPECT_TRUE(std::filesystem::exists(d.Path(0, 0)));
  EXPECT_FALSE(std::filesystem::exists(d.Path(2, 0)));
  EXPECT_EQ(d.db.FFileList[0]->Count(), 1);
  EXPECT_EQ(d.db.FFileList[1]->Count(), 0);
  EXPECT_EQ(d.db.FFileList[2]->Count(), 0);
}

TEST(Room, AddDataFileTruncatesAnOldFileOfTheNextNumber) {
  TTestDatabase d;
  // The file is on disk under number 0, the number AddDataFile hands out next, so its old records
  // must not survive.
  d.WriteFile(0, 0, 1, 3);
  EXPECT_TRUE(d.db.AddDataFile());
  EXPECT_EQ(std::filesystem::file_size(d.Path(0, 0)), 0u);
  EXPECT_EQ(d.Addresses(0, 0), "0");
}

struct BlockCase {
  const char* name;
  std::string bytes;
  int32_t expected;
};

// The length is passed apart from the data so that a case can claim more bytes than follow.
std::string Block(int32_t length, const std::string& data) {
  return std::string(reinterpret_cast<const char*>(&length), 4) + data;
}

TEST(SafeReadBinary, LengthsTheFileCannotHoldFail) {
  TTestDatabase d;
  const BlockCase cases[] = {
      {"Whole", Block(5, "abcde"), 5},
      {"Empty", Block(0, ""), 0},
      {"CutLength", std::string("\x05\x00", 2), -1},
      {"CutData", Block(5, "abc"), -1},
      {"Negative", Block(-1, "abc"), -1},
      {"Huge", Block(999999999, "abc"), -1},
      {"BeyondTheLimit", Block(1000000001, "abc"), -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = d.Folder() + "/block";
    WriteBytes(name, c.bytes);
    const int handle = FileOpen(name, fmOpenRead);
    // Smaller than the 5 bytes of the whole block, so the reader has to enlarge it.
    std::vector<uint8_t> mem(2, 'x');
    EXPECT_EQ(TDBManager::SafeReadBinary(handle, mem), c.expected);
    if (c.expected > 0) {
      EXPECT_EQ(std::string(mem.begin(), mem.begin() + c.expected), "abcde");
    }
    // The claimed length must be checked against the file before the buffer grows; otherwise the
    // "Huge" case would allocate nearly a gigabyte.
    EXPECT_LE(mem.size(), 5u) << "a buffer sized by a length the file does not hold";
    FileClose(handle);
  }
  std::vector<uint8_t> mem;
  // Handle 0 is refused just as -1 is.
  EXPECT_EQ(TDBManager::SafeReadBinary(0, mem), -1);
  EXPECT_EQ(TDBManager::SafeReadBinary(-1, mem), -1);
}

// The address array of a file with Records records (each of 10 bytes).
std::unique_ptr<TLongListar> AddressesOf(int32_t Records) {
  // Three records give the addresses 0, 10, 20 and 30, the last being the end of the data. PutData
  // counts positions from 1.
  auto list = std::make_unique<TLongListar>(static_cast<uint32_t>(Records + 1));
  for (int32_t i = 0; i <= Records; ++i) list->PutData(static_cast<uint32_t>(i + 1), 10 * i);
  return list;
}

// The kept total, asked for after every kind of change (so that each change finds one kept), is
// the sum over the files' arrays.
TEST(TotalEntries, FollowsEveryChangeOfTheArrays) {
  TAddressLists lists;
  const auto walked = [&lists] {
    int32_t total = 0;
    for (int32_t n = 0; n < lists.Count(); ++n) total += lists.EntryCount(n);
    return total;
  };
  struct Step {
    const char* name;
    std::function<void()> change;
    int32_t total;
  };
  const std::unique_ptr<TLongListar> two = AddressesOf(2);
  // The steps build on one another, so their order matters. For example, file 2 falling from 4
  // records to 2 takes the total from 8 to 6, and taking file 0 with its 4 records leaves 2.
  const Step steps[] = {
      {"Empty", [] {}, 0},
      {"AddFileOf3", [&] { lists.Add(AddressesOf(3)); }, 3},
      {"AddEmptySlot", [&] { lists.Add(nullptr); }, 3},
      {"AddFileOf4", [&] { lists.Add(AddressesOf(4)); }, 7},
      {"AppendToFile0", [&] { lists.AppendAddress(0, 40); }, 8},
      {"PutKeepsTheCount", [&] { lists.PutAddress(0, 2, 5); }, 8},
      {"AssignTwoRecordsToFile2", [&] { lists.AssignAddresses(2, *two); }, 6},
      {"TakeFile0", [&] { lists.Take(0); }, 2},
      {"PutFile0Back", [&] { lists.Put(0, AddressesOf(5)); }, 7},
      {"ShrinkToOneFile", [&] { lists.Shrink(1); }, 5},
      {"AddFileWithoutAddresses", [&] { lists.Add(std::make_unique<TLongListar>(0)); }, 5},
      {"FirstAddressCountsNoRecord", [&] { lists.AppendAddress(1, 0); }, 5},
      {"AppendToFile1", [&] { lists.AppendAddress(1, 10); }, 6},
      {"AppendToFile0", [&] { lists.AppendAddress(0, 60); }, 7},
  };
  for (const Step& step : steps) {
    step.change();
    // The fixed number guards against an error that the kept total and the walked sum would share.
    EXPECT_EQ(lists.TotalEntries(), step.total) << step.name;
    EXPECT_EQ(lists.TotalEntries(), walked()) << step.name;
  }
}

// Appends in a row with nobody asking in between carry the kept total along.
TEST(TotalEntries, AppendsInARowKeepTheTotalTrue) {
  TAddressLists lists;
  lists.Add(AddressesOf(2));
  lists.Add(AddressesOf(0));
  // Asking here makes the lists keep a total, which the following appends then have to carry to 2
  // + 5 + 1 = 8.
  ASSERT_EQ(lists.TotalEntries(), 2);
  for (int32_t i = 1; i <= 5; ++i) lists.AppendAddress(1, 10 * i);
  lists.AppendAddress(0, 30);
  EXPECT_EQ(lists.TotalEntries(), 8);
  EXPECT_EQ(lists.EntryCount(0) + lists.EntryCount(1), 8);
}

// Readers on other threads asking for the total while files are added and records appended never
// keep a total older than the last change.
TEST(TotalEntries, ReadersOnOtherThreadsKeepNoStaleTotal) {
  TAddressLists lists;
  lists.Add(AddressesOf(0));
  std::atomic<bool> done{false};
  std::vector<std::thread> readers;
  for (int i = 0; i < 3; ++i)
    readers.emplace_back([&] {
      while (!done.load()) (void)lists.TotalEntries();
    });
  int32_t expected = 0;
  for (int32_t i = 0; i < 2000; ++i) {
    // Adding a file and appending a record change the total by different routes, so both are mixed
    // in; either way it grows by one.
    if (i % 500 == 499) {
      lists.Add(AddressesOf(1));
    } else {
      lists.AppendAddress(0, 10 * (lists.EntryCount(0) + 1));
    }
    ++expected;
  }
  done = true;
  // The readers must be joined before the lists go out of scope, and a std::thread destroyed while
  // joinable ends the program.
  for (std::thread& reader : readers) reader.join();
  EXPECT_EQ(lists.TotalEntries(), expected);
}

}  // namespace
