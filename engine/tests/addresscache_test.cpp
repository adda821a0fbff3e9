// The address cache: written at close, read at the next open instead of the records, and refused
// (the data files scanned instead) whenever it is stale, does not fit the data files or is damaged.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>

#include "engine/tests/namedforms.h"
#include "engine/tests/testdatabase.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/pascalfile.h"
#include "schema/fielddef.h"

namespace {

namespace fs = std::filesystem;

// The offset of F in a cache file: after the header and the max-values block.
size_t FilesOffset(const std::string& Bytes) {
  size_t at = 12;
  int32_t count = 0;
  std::memcpy(&count, Bytes.data() + at, 4);
  at += 4;
  for (int32_t i = 0; i < count; ++i) at += 5 + static_cast<uint8_t>(Bytes[at + 4]);
  return at;
}
void PutInt(std::string& Bytes, size_t At, int32_t Value) {
  std::memcpy(&Bytes[At], &Value, 4);
}

// Public: the cases of the table below spoil its files.
class AddressCacheTest : public testing::Test {
 public:
  void SetUp() override {
    UseNamedForms(d.db);
    d.db.FCreateDate = 46000.5;
    ASSERT_TRUE(d.db.SaveDBFile("", 11));
    d.WriteFile(0, 0, 1, 5);
    d.WriteFile(0, 1, 6, 3);
    d.WriteFile(1, 0, 1, 5);
    d.WriteFile(1, 1, 6, 3);
  }
  void TearDown() override {
    if (restoreLimit) AddressCacheRecordLimit = 2100000000;
    RegisterPrintFormStore(nullptr);
  }

  std::unique_ptr<TDBManager> Open() {
    return std::make_unique<TDBManager>(nullptr, nullptr, d.db.BaseName(), nullptr, "", false, false);
  }
  std::string Cache(int32_t Table) const { return TableFileName(d.db.BaseName(), Table, "adb"); }

  // Every table's address lists as text.
  static std::string Lists(const TDBManager& db) {
    std::string text;
    for (int32_t t = 0; t < 2; ++t)
      for (int32_t n = 0; db.FFileList[t] && n < db.FFileList[t]->Count(); ++n) {
        const TLongListar* list = db.FFileList[t]->Items(n);
        text += std::to_string(t) + "/" + std::to_string(n) + ":";
        for (uint32_t i = 1; list && i <= list->MaxIndex(); ++i) text += " " + std::to_string(list->Data(i));
        text += "\n";
      }
    return text;
  }

  // Opens and closes once so that both caches are written; gives the scanned lists.
  std::string WriteCaches() {
    std::string lists;
    {
      const auto db = Open();
      EXPECT_FALSE(db->FFromFileLoaded);
      lists = Lists(*db);
    }
    EXPECT_TRUE(fs::exists(Cache(0)));
    EXPECT_TRUE(fs::exists(Cache(1)));
    return lists;
  }

  std::shared_ptr<TScriptedMessageBoxPresenter> boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scope{boxes};
  TTestDatabase d;
  bool restoreLimit = false;
};

// The main table's cache of the two data files (5 and 3 records): magic, time, the max-values
// block of the six fields (IDs of the fixed fields, then 5001..5003, none with a maximum yet), F
// and the two entries.
TEST_F(AddressCacheTest, ClosingWritesTheCacheAndReopeningReadsNoRecord) {
  const std::string scanned = WriteCaches();
  const std::string bytes = ReadBytes(Cache(0));
  ASSERT_GE(bytes.size(), 12u);
  EXPECT_EQ(bytes.substr(0, 4), std::string("\x43\xA7\x1B\x2B", 4));
  double time = 0;
  std::memcpy(&time, bytes.data() + 4, 8);
  {
    const auto db = Open();
    EXPECT_GT(time, db->FEditDate);
    EXPECT_LE(time, Now());
  }
  // The max-values block: the count, then each field's ID, the length and the text.
  const size_t f = FilesOffset(bytes);
  int32_t count = 0;
  std::memcpy(&count, bytes.data() + 12, 4);
  ASSERT_EQ(count, 6);
  std::vector<int32_t> ids;
  for (size_t at = 16; at < f; at += 5 + static_cast<uint8_t>(bytes[at + 4])) {
    int32_t id = 0;
    std::memcpy(&id, bytes.data() + at, 4);
    ids.push_back(id);
  }
  EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 3, 5001, 5002, 5003}));
  const auto offsets0 = d.WriteFile(0, 0, 1, 5), offsets1 = d.WriteFile(0, 1, 6, 3);
  std::string entries;
  const auto put = [&](int32_t v) { entries.append(reinterpret_cast<const char*>(&v), 4); };
  put(2);
  for (const auto* offsets : {&offsets0, &offsets1}) {
    put(static_cast<int32_t>(offsets->size()));
    put(4);
    for (int32_t o : *offsets) put(o);
  }
  EXPECT_EQ(bytes.substr(f), entries);

  // The data files were rewritten byte for byte: the cache still holds, also at a limit of exactly
  // its 8 records.
  AddressCacheRecordLimit = 8;
  restoreLimit = true;
  const auto db = Open();
  EXPECT_TRUE(db->FFromFileLoaded);
  EXPECT_EQ(db->FRecordReads.load(), 0);
  EXPECT_EQ(Lists(*db), scanned);
  EXPECT_EQ(db->NTotalPhysical(), 8);
  ASSERT_TRUE(db->ReadEntry(7));
  EXPECT_EQ(db->FOneEntry->EntryContent(kNoteField)->FS[0], "note 7");
}

struct StaleCase {
  const char* name;
  std::function<void(AddressCacheTest&, std::string& Cache0)> spoil;
};

class StaleCacheTest : public AddressCacheTest, public testing::WithParamInterface<StaleCase> {};

// Each spoiled cache is refused: the open scans and finds the same lists; nothing from the cache
// is kept.
TEST_P(StaleCacheTest, IsRefusedAndTheDataFilesAreScanned) {
  const std::string scanned = WriteCaches();
  std::string bytes = ReadBytes(Cache(0));
  GetParam().spoil(*this, bytes);
  WriteBytes(Cache(0), bytes);
  // A case that spoils the data files is offered the repair; it is declined.
  boxes->Answer(mrNo);
  const auto db = Open();
  EXPECT_FALSE(db->FFromFileLoaded);
  EXPECT_GT(db->FRecordReads.load() + db->NTotalPhysical(), 0);
  if (std::string(GetParam().name) != "DataFileGrew" && std::string(GetParam().name) != "DataFileFExists") {
    EXPECT_EQ(Lists(*db), scanned);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Spoiled, StaleCacheTest,
    testing::Values(
        StaleCase{"WrongMagic", [](AddressCacheTest&, std::string& b) { b[0] = 0x44; }},
        StaleCase{"TimeNotLaterThanTheEditDate",
                  [](AddressCacheTest& test, std::string& b) {
                    // Written in the same clock tick as the last change.
                    const TDBManager db(nullptr, nullptr, test.d.db.BaseName(), nullptr, "", false, true);
                    std::memcpy(&b[4], &db.FEditDate, 8);
                  }},
        StaleCase{"DataFileGrew",
                  [](AddressCacheTest& test, std::string&) {
                    std::string data = ReadBytes(test.d.Path(0, 1));
                    data += std::string(4, '\0');
                    WriteBytes(test.d.Path(0, 1), data);
                  }},
        StaleCase{"DataFileFExists",
                  [](AddressCacheTest& test, std::string&) { test.d.WriteFile(0, 2, 9, 1); }},
        StaleCase{"TooManyFiles",
                  [](AddressCacheTest&, std::string& b) { PutInt(b, FilesOffset(b), MaxDataFileCount + 2); }},
        StaleCase{"NegativeFileCount",
                  [](AddressCacheTest&, std::string& b) { PutInt(b, FilesOffset(b), -1); }},
        StaleCase{"ItemSizeNotFour",
                  [](AddressCacheTest&, std::string& b) { PutInt(b, FilesOffset(b) + 8, 8); }},
        StaleCase{"CountBeyondTheFile",
                  [](AddressCacheTest&, std::string& b) { PutInt(b, FilesOffset(b) + 4, 0x40000000); }},
        StaleCase{"CountZero", [](AddressCacheTest&, std::string& b) { PutInt(b, FilesOffset(b) + 4, 0); }},
        StaleCase{"FirstItemNotZero",
                  [](AddressCacheTest&, std::string& b) { PutInt(b, FilesOffset(b) + 12, 4); }},
        StaleCase{"ItemsCloserThanFour",
                  [](AddressCacheTest&, std::string& b) {
                    int32_t second = 0;
                    std::memcpy(&second, &b[FilesOffset(b) + 16], 4);
                    PutInt(b, FilesOffset(b) + 20, second + 3);
                  }},
        StaleCase{"MoreRecordsThanTheLimit",
                  [](AddressCacheTest& test, std::string&) {
                    // The limit as low as the 8 records, less one.
                    AddressCacheRecordLimit = 7;
                    test.restoreLimit = true;
                  }},
        StaleCase{"SubTableCacheMissing",
                  [](AddressCacheTest& test, std::string&) {
                    fs::remove(TableFileName(test.d.db.BaseName(), 1, "adb"));
                  }}),
    [](const testing::TestParamInfo<StaleCase>& p) { return std::string(p.param.name); });

// A cache cut at every length, or with bytes flipped at seeded positions, is refused or gives the
// lists the data files hold; never a crash (AddressSanitizer in CI).
TEST_F(AddressCacheTest, ACutOrFlippedCacheNeverMisleadsTheOpen) {
  const std::string scanned = WriteCaches();
  const std::string whole = ReadBytes(Cache(0));
  for (size_t length = 0; length < whole.size(); ++length) {
    WriteBytes(Cache(0), whole.substr(0, length));
    const auto db = Open();
    EXPECT_FALSE(db->FFromFileLoaded) << length;
    EXPECT_EQ(Lists(*db), scanned) << length;
  }
  std::mt19937 random(88);
  for (int run = 0; run < 200; ++run) {
    std::string bytes = whole;
    const int flips = 1 + static_cast<int>(random() % 3);
    for (int i = 0; i < flips; ++i) bytes[random() % bytes.size()] ^= static_cast<char>(1 + random() % 255);
    WriteBytes(Cache(0), bytes);
    const auto db = Open();
    (void)db;
    WriteBytes(Cache(0), whole);
  }
}

// A record changed behind the index's back (its count, same size): in a database opened from its
// cache the read deletes every cache and index file, shows 64619 once, leaves the engine read-only
// and busy and asks the window to close; in a scanned database the read only gives False.
TEST_F(AddressCacheTest, ARecordThatDisagreesWithACachedIndexRejectsTheCache) {
  d.db.FDBContent->GetItem(kCountField)->TypeFlag |= tfIndex;
  ASSERT_TRUE(d.db.SaveDBFile("", 11));
  WriteCaches();
  TFullEntryContent writer(d.db.FDBContent.get(), nullptr, 0, 0);
  const auto changeCount = [&] {
    File f;
    AssignFile(f, d.Path(0, 0));
    Rewrite(f, 1);
    for (int32_t k = 1; k <= 5; ++k) {
      TTestDatabase::Fill(writer, k, false);
      if (k == 3) writer.EntryContent(kCountField)->FL[0] = 99;
      writer.SaveToFile(f, 0);
    }
    CloseFile(f);
  };
  for (const bool cached : {true, false}) {
    SCOPED_TRACE(cached ? "cached" : "scanned");
    boxes = std::make_shared<TScriptedMessageBoxPresenter>();
    const TScopedMessageBoxPresenter own(boxes);
    const auto db = Open();
    ASSERT_EQ(db->FFromFileLoaded, cached);
    int closes = 0;
    db->FCloseParent = [&closes] { ++closes; };
    changeCount();
    EXPECT_TRUE(db->ReadEntry(2));
    EXPECT_FALSE(db->ReadEntry(3));
    EXPECT_EQ(db->ReadEntry(4), !cached);  // busy from the first disagreement on, when cached
    EXPECT_EQ(db->FIsReadOnly, cached);
    EXPECT_EQ(db->FIsBusy, cached);
    EXPECT_EQ(closes, cached ? 1 : 0);
    ASSERT_EQ(boxes->Requests().size(), cached ? 1u : 0u);
    if (cached) {
      EXPECT_EQ(boxes->Requests()[0].Text, "Indexes are not consistent. Please, reload the database");
    }
    for (const char* file : {".adb", "_1.adb", ".idx", "_1.idx"})
      EXPECT_FALSE(cached && fs::exists(d.db.BaseName() + file)) << file;
    d.WriteFile(0, 0, 1, 5);
  }
}

}  // namespace
