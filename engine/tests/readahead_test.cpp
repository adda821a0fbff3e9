// Read-ahead for the quick reads of a worker thread: whatever it was told to expect, each read gives
// what a plain quick read gives, record by record, and counts as one read.
#include "engine/readahead.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/int32list.h"

#include "engine/tests/namedforms.h"
#include "engine/tests/testdatabase.h"
#include "platform/rtl/filehandles.h"

namespace {

struct TAheadCase {
  const char* Name;
  std::vector<int32_t> Expected;  // what the read-ahead is told
  std::vector<int32_t> Reads;     // what is then read, in this order
  int32_t DamagedRecord = 0;      // a record whose length word is overwritten first (0: none)
};

std::vector<int32_t> Range(int32_t From, int32_t To, int32_t Step = 1) {
  std::vector<int32_t> r;
  for (int32_t k = From; k <= To; k += Step) r.push_back(k);
  return r;
}

class ReadAheadTest : public testing::TestWithParam<TAheadCase> {
 protected:
  void SetUp() override {
    RegisterPrintFormStore([] { return std::make_unique<TNamedForms>(); });
  }
  void TearDown() override { RegisterPrintFormStore(nullptr); }

  // Data files 0 to 2 of both tables (40, 53 and 66 records, structures in file 1), opened.
  std::unique_ptr<TDBManager> Open() {
    d.db.FDBFormContent = std::make_unique<TFullFormContent>();
    d.db.FDBTableContent = std::make_unique<TFullTableContent>();
    d.db.FDBPrintFormContent = std::make_unique<TNamedForms>();
    EXPECT_TRUE(d.db.SaveDBFile("", 11));
    const int32_t first[3] = {1, 41, 94}, count[3] = {40, 53, 66};
    for (int32_t t = 0; t < 2; ++t)
      for (int32_t n = 0; n < 3; ++n) offsets[t][n] = d.WriteFile(t, n, first[n], count[n], n == 1);
    return std::make_unique<TDBManager>(nullptr, nullptr, d.db.BaseName(), nullptr, "", false, false);
  }
  // What a read gave: its result, the values and the structure's atoms.
  static std::string Seen(bool Read, const TFullEntryContent& c) {
    const TDrawMolecule* mol = c.EntryContent(kStructureField)->FMolecule.get();
    return std::to_string(Read) + c.EntryContent(kNameField)->FS[0] + "|" +
           std::to_string(c.EntryContent(kCountField)->FL[0]) + "|" + c.EntryContent(kNoteField)->FS[0] +
           "|" + std::to_string(mol ? mol->FAtom->NAtoms() : 0);
  }

  std::vector<int32_t> offsets[2][3];
  TTestDatabase d;
};

TEST_P(ReadAheadTest, EveryReadGivesWhatAPlainQuickReadGives) {
  const TAheadCase& c = GetParam();
  const auto db = Open();
  if (c.DamagedRecord > 0) {
    // Record 5 of data file 0: its length word no longer fits its addresses.
    const int h = FileOpen(d.Path(0, 0), fmOpenReadWrite);
    ASSERT_GE(h, 0);
    const int32_t wrong = 3;
    const int64_t at = offsets[0][0][static_cast<size_t>(c.DamagedRecord - 1)];
    ASSERT_EQ(FileSeek(h, at, 0), at);
    ASSERT_EQ(FileWrite(h, &wrong, 4), 4);
    FileClose(h);
  }
  for (const int32_t table : {0, 1}) {
    TFullEntryContent plain(db->FDBContent.get(), nullptr, 0, 0), ahead(db->FDBContent.get(), nullptr, 0, 0);
    int F = -1, G = -1;
    int32_t ELast = -1, GLast = -1;
    TQuickReadAhead reader;
    reader.Expect(c.Expected.data(), c.Expected.size());
    for (const int32_t k : c.Reads) {
      const int64_t before = db->FRecordReads;
      const std::string want = Seen(db->ReadQuickEntryInExternal(&plain, F, k, ELast, true, table), plain);
      const int64_t between = db->FRecordReads;
      const std::string got = Seen(reader.Read(*db, ahead, G, k, GLast, true, table, true), ahead);
      EXPECT_EQ(got, want) << "table " << table << ", record " << k;
      EXPECT_EQ(db->FRecordReads - between, between - before) << "table " << table << ", record " << k;
    }
    if (ELast >= 0) FileClose(F);
    if (GLast >= 0) FileClose(G);
  }
}

// The expected records that lie together come with the first of them: the file may lose them after.
TEST_F(ReadAheadTest, TheExpectedRecordsOfAFileComeInOneRead) {
  const auto db = Open();
  TFullEntryContent content(db->FDBContent.get(), nullptr, 0, 0);
  int F = -1;
  int32_t ELast = -1;
  TQuickReadAhead reader;
  const std::vector<int32_t> expected = Range(3, 12);
  reader.Expect(expected.data(), expected.size());
  ASSERT_TRUE(reader.Read(*db, content, F, 3, ELast, true, 0, true));
  std::filesystem::resize_file(d.Path(0, 0), 0);
  for (const int32_t k : Range(4, 12)) {
    ASSERT_TRUE(reader.Read(*db, content, F, k, ELast, true, 0, true)) << k;
    EXPECT_EQ(content.EntryContent(kCountField)->FL[0], k);
  }
  EXPECT_FALSE(reader.Read(*db, content, F, 13, ELast, true, 0, true)) << "not read ahead";
  FileClose(F);
}

// Full reads and a run of quick reads going up a file read ahead: an edit in place between two
// reads, an append and a deletion are seen by the reads after them.
TEST_F(ReadAheadTest, ReadsGoingUpAFileSeeTheChangesMadeBetweenThem) {
  const auto db = Open();
  const auto full = [&](int32_t k) {
    return db->ReadEntry(k) ? db->FOneEntry->EntryContent(kCountField)->FL[0] : -1;
  };
  int F = -1;
  int32_t ELast = -1;
  const auto quick = [&](int32_t k) {
    return db->ReadQuickEntry(F, k, ELast, true, 0) ? db->FOneEntry->EntryContent(kCountField)->FL[0] : -1;
  };
  const auto edit = [&](int32_t k, int32_t Count) {
    db->FOneEntry->EntryContent(kCountField)->FL[0] = Count;
    return db->EditEntry(k);
  };
  for (const int32_t k : Range(1, 3)) ASSERT_EQ(full(k), k);
  ASSERT_TRUE(edit(3, 999));
  EXPECT_EQ(full(3), 999) << "the record edited after it was read ahead";
  EXPECT_EQ(full(4), 4);
  for (const int32_t k : Range(10, 12)) ASSERT_EQ(quick(k), k);
  ASSERT_TRUE(edit(12, 777));
  EXPECT_EQ(quick(12), 777) << "the record edited after it was read ahead";
  EXPECT_EQ(quick(13), 13);

  ASSERT_EQ(full(159), 159);
  ASSERT_EQ(db->AppendEntry(true), 160);
  TInt32List gone;
  gone.Add(41);
  ASSERT_TRUE(db->DeleteEntries(gone));
  for (const int32_t k : Range(150, 159)) EXPECT_EQ(full(k), k == 159 ? 159 : k + 1) << k;
  for (const int32_t k : Range(150, 159)) EXPECT_EQ(quick(k), k == 159 ? 159 : k + 1) << k;
  if (ELast >= 0) FileClose(F);
}

// The block of ascending reads: it comes with the second read of a run, serves the records in it
// while the files stay as they were, and goes after a write, through another handle or too long.
TEST(SequentialReadAheadTest, ABlockServesOnlyAnUnchangedFileThroughItsHandle) {
  TTestDatabase d;  // only its folder
  const std::string name = d.Folder() + "/data";
  std::string bytes;
  for (int i = 0; i < 1000; ++i) bytes += static_cast<char>('a' + i % 26);
  WriteBytes(name, bytes);
  const int h = FileOpen(name, fmOpenRead), other = FileOpen(name, fmOpenReadWrite);
  ASSERT_GE(h, 0);
  ASSERT_GE(other, 0);
  TSequentialReadAhead ahead;
  const auto at = [&](int Handle, int64_t Start) {
    const uint8_t* p = ahead.Bytes(Handle, 0, 0, Start, 10);
    return p ? std::string(reinterpret_cast<const char*>(p), 10) : std::string("-");
  };
  EXPECT_EQ(at(h, 0), "-") << "a single read reads itself";
  EXPECT_EQ(at(h, 10), bytes.substr(10, 10));
  EXPECT_EQ(at(h, 20), bytes.substr(20, 10));
  EXPECT_EQ(at(h, 500), bytes.substr(500, 10)) << "a jump inside the block";
  EXPECT_EQ(at(other, 510), "-") << "another handle";
  EXPECT_EQ(at(h, 10), "-") << "not ascending, no block";
  EXPECT_EQ(at(h, 20), bytes.substr(20, 10));
  ASSERT_EQ(FileSeek(other, 30, 0), 30);
  ASSERT_EQ(FileWrite(other, "0123456789", 10), 10);
  EXPECT_EQ(at(h, 30), "-") << "a write drops the block; the read after it reads itself";
  EXPECT_EQ(at(h, 40), bytes.substr(40, 10));
  for (const int64_t start : {50, 60}) {
    ASSERT_EQ(FileSeek(other, start, 0), start);
    ASSERT_EQ(FileWrite(other, "0123456789", 10), 10);
    EXPECT_EQ(at(h, start), "-") << "reads with writes between them read themselves";
  }
  EXPECT_EQ(at(h, 70), bytes.substr(70, 10));
  EXPECT_EQ(at(h, 80), bytes.substr(80, 10));
  std::this_thread::sleep_for(std::chrono::milliseconds(TReadStamp::MaxAgeMs + 20));
  ASSERT_EQ(::pwrite(other, "ABCDEFGHIJ", 10, 90), 10);  // as another program writes
  EXPECT_EQ(at(h, 90), "ABCDEFGHIJ") << "an old block is read again";
  FileClose(h);
  FileClose(other);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ReadAheadTest,
    ::testing::Values(TAheadCase{"EveryRecordOfEveryFile", Range(1, 159), Range(1, 159)},
                      TAheadCase{"EveryThirdAcrossTheFiles", Range(2, 159, 3), Range(2, 159, 3)},
                      TAheadCase{"ReadsBesideTheExpected", Range(30, 60, 2), Range(25, 70)},
                      TAheadCase{"ReadsOutOfOrder", Range(1, 40), {7, 3, 12, 1, 40, 39}},
                      TAheadCase{"NothingExpected", {}, Range(35, 45)},
                      TAheadCase{"RecordsPastTheDatabase", {158, 159, 160, 161}, {158, 159, 160, 161}},
                      TAheadCase{"ADamagedLengthWord", Range(1, 10), Range(1, 10), 5}),
    [](const ::testing::TestParamInfo<TAheadCase>& p) { return std::string(p.param.Name); });

}  // namespace
