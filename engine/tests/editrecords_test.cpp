// Editing records: in place when a part keeps its size, a whole new data file when it does not,
// the addresses and keys that follow, the cases that write nothing, and writes that fail.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "engine/tests/writerecords_fixture.h"
#include "platform/rtl/filefaults.h"

namespace {

class EditTest : public WriteRecordsTest {
 protected:
  // Record 2 of file 0 with the count 999 and the note "NOTE 9": every part keeps its size
  // (the note differs in more bytes than the sub-table fault below lets through).
  void SameSize() {
    Fill(2);
    d.db.FOneEntry->EntryContent(kCountField)->FL[0] = 999;
    d.db.FOneEntry->EntryContent(kNoteField)->FS[0] = "NOTE 9";
  }
  // Record 2 of file 0 with a name 10 bytes longer: the main table's part grows by 10.
  void Grown() {
    Fill(2);
    d.db.FOneEntry->EntryContent(kNameField)->FS[0] += "0123456789";
  }
  std::string AllAddresses() const {
    std::string text;
    for (int32_t t = 0; t < 2; ++t)
      for (int32_t n = 0; n < 2; ++n) text += d.Addresses(t, n) + "/";
    return text;
  }
};

TEST_F(EditTest, ASameSizePartIsWrittenInPlace) {
  Build({3, 2});
  UseKey(kCountField);
  const auto before = Snapshot();
  const std::string addresses = AllAddresses();
  SameSize();
  ASSERT_TRUE(d.db.EditEntry(2));
  const auto after = Snapshot();
  ASSERT_EQ(after.size(), before.size());  // no ".~" file, nothing else left behind
  for (const auto& [name, bytes] : before) EXPECT_EQ(after.at(name).size(), bytes.size()) << name;
  EXPECT_EQ(AllAddresses(), addresses);
  EXPECT_EQ(Text(2), "record 2--|999|NOTE 9");
  for (int32_t r : {1, 3, 4, 5}) EXPECT_EQ(Text(r), Expected(r)) << r;
  EXPECT_EQ(Keys(), "1 999 3 4 5");
}

TEST_F(EditTest, AGrownPartMovesTheLaterAddressesOfItsFileOnly) {
  Build({3, 2});
  UseKey(kNameField);
  const auto before = Snapshot();
  const std::string main0 = d.Addresses(0, 0),
                    others = d.Addresses(0, 1) + d.Addresses(1, 0) + d.Addresses(1, 1);
  Grown();
  ASSERT_TRUE(d.db.EditEntry(2));
  const TLongListar& list = *d.db.FFileList[0]->Items(0);
  std::string moved;
  for (uint32_t i = 1; i <= list.MaxIndex(); ++i) moved += (i > 1 ? " " : "") + std::to_string(list.Data(i));
  // "0 a b c" became "0 a b+10 c+10".
  std::istringstream was(main0);
  std::vector<int32_t> w;
  for (int32_t v; was >> v;) w.push_back(v);
  EXPECT_EQ(moved, std::to_string(w[0]) + " " + std::to_string(w[1]) + " " + std::to_string(w[2] + 10) + " " +
                       std::to_string(w[3] + 10));
  EXPECT_EQ(d.Addresses(0, 1) + d.Addresses(1, 0) + d.Addresses(1, 1), others);
  const auto after = Snapshot();
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after.at("chem.000").size(), before.at("chem.000").size() + 10);
  EXPECT_EQ(after.at("chem.001"), before.at("chem.001"));
  EXPECT_EQ(after.at("chem_1.000"), before.at("chem_1.000"));
  EXPECT_EQ(Text(2), "record 2--0123456789|2|note 2");
  for (int32_t r : {1, 3, 4, 5}) EXPECT_EQ(Text(r), Expected(r)) << r;
  EXPECT_EQ(Keys(), "record 1-|record 2--0123456789|record 3---|record 4----|record 5-----");
}

TEST_F(EditTest, ATemporaryDatabaseRaises) {
  Build({3});
  d.db.FTemporaryDatabase = true;
  SameSize();
  try {
    d.db.EditEntry(2);
    FAIL() << "no exception";
  } catch (const EInOutError& e) {
    EXPECT_STREQ(e.what(), "Cannot copy or edit data to/from temporary database");
  }
}

struct NoWriteCase {
  const char* Name;
  void (*Set)(TDBManager&);
  int32_t Record;
  bool Result;
};

class EditNoWriteTest : public EditTest, public testing::WithParamInterface<NoWriteCase> {};

TEST_P(EditNoWriteTest, NothingIsWritten) {
  Build({3, 2});
  TScopedFileFaults faults;
  GetParam().Set(d.db);
  const auto before = Snapshot();
  const std::string addresses = AllAddresses();
  Grown();
  EXPECT_EQ(d.db.EditEntry(GetParam().Record), GetParam().Result);
  SameSize();
  EXPECT_EQ(d.db.EditEntry(GetParam().Record), GetParam().Result);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(AllAddresses(), addresses);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EditNoWriteTest,
    testing::Values(
        NoWriteCase{"RecordZero", [](TDBManager&) {}, 0, true},
        NoWriteCase{"PastTheLastRecord", [](TDBManager&) {}, 6, true},
        NoWriteCase{"ReadOnly", [](TDBManager& db) { db.FIsReadOnly = true; }, 2, false},
        NoWriteCase{"UpdatingOff", [](TDBManager& db) { db.FIsUpdateEnabled = false; }, 2, false},
        NoWriteCase{"EditPasswordNotGiven", [](TDBManager& db) { db.FEditAccess = false; }, 2, false},
        NoWriteCase{"FreeSpaceOneByteShort",
                    [](TDBManager& db) { SetDiskFree(std::llround(1.1 * db.GetMaxFileSize() + 10000) - 1); },
                    2, false}),
    [](const auto& c) { return std::string(c.param.Name); });

TEST_F(EditTest, ExactlyTheFreeSpaceNeededIsEnough) {
  Build({3, 2});
  TScopedFileFaults faults;
  SetDiskFree(std::llround(1.1 * d.db.GetMaxFileSize() + 10000));
  Grown();
  EXPECT_TRUE(d.db.EditEntry(2));
  EXPECT_EQ(Text(2), "record 2--0123456789|2|note 2");
}

struct EditFaultCase {
  const char* Name;
  bool Grows;
  TFileFault Fault;
};

class EditFaultTest : public EditTest, public testing::WithParamInterface<EditFaultCase> {};

// A failed edit leaves every data file and its records as they were, and no new file behind.
TEST_P(EditFaultTest, TheOldRecordStays) {
  Build({3, 2});
  UseKey(kCountField);
  const auto before = Snapshot();
  const std::string addresses = AllAddresses();
  if (GetParam().Grows) {
    Grown();
  } else {
    SameSize();
  }
  {
    TScopedFileFaults faults;
    AddFileFault(GetParam().Fault);
    EXPECT_FALSE(d.db.EditEntry(2));
    EXPECT_EQ(FileFaultsFired(), 1);
  }
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(AllAddresses(), addresses);
  EXPECT_EQ(Keys(), "1 2 3 4 5");
  for (int32_t r = 1; r <= 5; ++r) EXPECT_EQ(Text(r), Expected(r)) << r;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, EditFaultTest,
    testing::Values(
        EditFaultCase{"CopyWriteFails", true, {TFileOperation::Write, "chem.000", ENOSPC, 0, 1, 100}},
        EditFaultCase{"CopyFlushFails", true, {TFileOperation::Flush, "chem.000", EIO, 0, 1, 0}},
        EditFaultCase{"CopyRenameFails", true, {TFileOperation::Rename, "chem.000", EIO, 0, 1, 0}},
        // The main table's part is already in place when the sub-table's fails: it goes back.
        EditFaultCase{
            "SubTableInPlaceWriteFails", false, {TFileOperation::Write, "chem_1.000", ENOSPC, 0, 1, 3}}),
    [](const auto& c) { return std::string(c.param.Name); });

}  // namespace
