// The index of an open database: the open indexes every record, each read is checked against the
// index, and appends (also those numbered before later files' records) and edits keep it in step.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/int32list.h"
#include "engine/tests/namedforms.h"
#include "engine/tests/testdatabase.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/variant.h"

namespace {

class IndexUpkeepTest : public testing::Test {
 protected:
  void SetUp() override {
    RegisterPrintFormStore([] { return std::make_unique<TNamedForms>(); });
    for (int32_t f : {kNameField, kCountField, kNoteField}) d.db.FDBContent->GetItem(f)->TypeFlag |= tfIndex;
    d.db.FDBFormContent = std::make_unique<TFullFormContent>();
    d.db.FDBTableContent = std::make_unique<TFullTableContent>();
    d.db.FDBPrintFormContent = std::make_unique<TNamedForms>();
    ASSERT_TRUE(d.db.SaveDBFile("", 11));
    // File 0 without structures, file 1 with them.
    for (int32_t t = 0; t < 2; ++t) {
      d.WriteFile(t, 0, 1, 40, false);
      d.WriteFile(t, 1, 41, 53, true);
    }
    db = std::make_unique<TDBManager>(nullptr, nullptr, d.db.BaseName(), nullptr, "", false, false);
    ASSERT_NE(db->IndexManager(), nullptr);
    db->IndexManager()->FastAccessToFields();
  }
  void TearDown() override { RegisterPrintFormStore(nullptr); }

  TIndexManager& Index() { return *db->IndexManager(); }
  int32_t ByCount(int32_t Count) { return Index().IDPresent(Count, kCountField); }
  // The records whose count is Count, by the sorted run.
  std::vector<int32_t> RunOf(int32_t Count) {
    int32_t from = 0, to = 0;
    const TInt32List* order = nullptr;
    Index().FindValue(kCountField, Count, from, to, order);
    std::vector<int32_t> records;
    for (int32_t p = from; p >= 0 && p <= to; ++p) records.push_back(order->getAsLongint(p));
    return records;
  }
  // Every record reads, which includes its check against the index.
  void ExpectAllRead() {
    for (int32_t r = 1; r <= db->NTotalPhysical(); ++r) ASSERT_TRUE(db->ReadEntry(r)) << "record " << r;
  }

  TTestDatabase d;
  std::unique_ptr<TDBManager> db;
};

TEST_F(IndexUpkeepTest, TheOpenIndexesEveryRecordAndEveryReadIsCheckedAgainstIt) {
  ASSERT_EQ(Index().DescriptorCount(), 4);  // the structure field is indexed in every database
  for (int32_t n = 1; n <= 4; ++n) EXPECT_EQ(Index().Descriptor(n).Count, 93);
  EXPECT_TRUE(Index().AppendSynchronized());
  EXPECT_EQ(ByCount(17), 17);
  EXPECT_EQ(RunOf(60), std::vector<int32_t>{60});
  EXPECT_EQ(Index().IDPresent("NOTE 77", kNoteField), 77);
  EXPECT_EQ(Index().GetString(kNameField, 3), "RECORD 3---");
  // Records of file 1 carry the keys their structures were written with; file 0's none.
  ASSERT_TRUE(db->ReadEntry(45));
  const AnsiString key = db->FOneEntry->EntryContent(kStructureField)->FMolecule->inChIKey();
  EXPECT_EQ(key.size(), 27u);
  const TIndexDescriptor& structures = Index().Descriptor(1);
  EXPECT_EQ(TIndexManager::StoredKey(TIndexManager::StructureRecord(structures, 45)), key);
  EXPECT_EQ(TIndexManager::StoredKey(TIndexManager::StructureRecord(structures, 5)), "");
  ExpectAllRead();
  // A record that disagrees with the index does not read.
  Index().Descriptor(3).Integers->setAsLongint(9, 999);
  EXPECT_FALSE(db->ReadEntry(10));
  EXPECT_TRUE(db->ReadEntry(11));
}

TEST_F(IndexUpkeepTest, RewritesOfManyRecordsKeepTheIndexInStep) {
  TInt32List list;
  list.Add(60);
  list.Add(5);
  TStringList fields;
  fields.Add("Name");
  fields.Add("Note");
  ASSERT_EQ(db->ReplaceData(&list, &fields, Variant(AnsiString("record")), Variant(AnsiString("entry")),
                            false, false, nullptr, 0),
            0);
  ASSERT_EQ(db->SubstituteValues("Count", "777", 0, &list, nullptr), 0);
  ExpectAllRead();
  EXPECT_EQ(Index().IDPresent("ENTRY 5-----", kNameField), 5);
  EXPECT_EQ(Index().GetString(kNameField, 60), "ENTRY 60----");
  EXPECT_LE(Index().IDPresent("RECORD 5-----", kNameField), 0);  // not found
  EXPECT_EQ(RunOf(777), (std::vector<int32_t>{5, 60}));
  EXPECT_EQ(RunOf(60), std::vector<int32_t>{});
}

TEST_F(IndexUpkeepTest, AppendsAndEditsKeepTheIndexInStep) {
  // At the end: found in the unsorted tail at once; the index was presized for a bulk of appends.
  db->ExpandCapacity(1000);
  EXPECT_EQ(Index().Descriptor(3).StoreSize(), 1093);
  TTestDatabase::Fill(*db->FOneEntry, 500, true);
  ASSERT_EQ(db->AppendEntry(true), 94);
  EXPECT_FALSE(Index().AppendSynchronized());
  EXPECT_EQ(ByCount(500), 94);
  EXPECT_EQ(Index().IDPresent("NOTE 500", kNoteField), 94);
  // Into file 0, which has room: the record becomes number 41 and the later ones move up by one.
  TTestDatabase::Fill(*db->FOneEntry, 600, true);
  ASSERT_EQ(db->AppendEntry(false), 41);
  EXPECT_EQ(ByCount(600), 41);
  EXPECT_EQ(ByCount(41), 42);
  EXPECT_EQ(ByCount(500), 95);
  EXPECT_EQ(RunOf(93), std::vector<int32_t>{94});
  EXPECT_EQ(Index().IDPresent("NOTE 40", kNoteField), 40);
  for (int32_t n = 1; n <= 4; ++n) EXPECT_EQ(Index().Descriptor(n).Count, 95);
  ExpectAllRead();

  // An edit in place and one that grows the record.
  ASSERT_TRUE(db->ReadEntry(10));
  db->FOneEntry->EntryContent(kCountField)->FL[0] = 7777;
  ASSERT_TRUE(db->EditEntry(10));
  EXPECT_EQ(RunOf(7777), std::vector<int32_t>{10});
  EXPECT_EQ(ByCount(10), 0);
  db->FOneEntry->EntryContent(kNameField)->FS[0] = "a much longer name than before";
  db->FOneEntry->EntryContent(kNoteField)->FS[0] = "other note";
  ASSERT_TRUE(db->EditEntry(10));
  EXPECT_EQ(Index().IDPresent("A MUCH LONGER NAME THAN BEFORE", kNameField), 10);
  EXPECT_EQ(Index().IDPresent("OTHER NOTE", kNoteField), 10);
  EXPECT_EQ(Index().IDPresent("NOTE 10", kNoteField), 0);
  // A refused edit leaves the index as it was.
  db->FIsReadOnly = true;
  db->FOneEntry->EntryContent(kCountField)->FL[0] = 8888;
  EXPECT_FALSE(db->EditEntry(10));
  EXPECT_EQ(ByCount(8888), 0);
  EXPECT_EQ(ByCount(7777), 10);
  db->FIsReadOnly = false;
  ExpectAllRead();
}

// A data file cut inside its last record is left without addresses: a main-table file's records
// leave the numbering, a sub-table file's records read with empty values. The index follows both.
TEST_F(IndexUpkeepTest, ADamagedDataFileLeavesTheIndexAsTheReadsFindTheRecords) {
  struct Case {
    int32_t table, total, firstCount;
    const char* note1;
  };
  // The repair offered at the end of loading is declined: the damaged file stays out.
  const auto boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  const TScopedMessageBoxPresenter scope(boxes);
  for (const Case c : {Case{0, 53, 41, "NOTE 41"}, Case{1, 93, 1, ""}}) {
    db.reset();
    boxes->Answer(mrNo);
    for (int32_t t = 0; t < 2; ++t) d.WriteFile(t, 0, 1, 40, false);
    const std::string path = d.Path(c.table, 0);
    std::filesystem::resize_file(path, std::filesystem::file_size(path) - 3);
    db = std::make_unique<TDBManager>(nullptr, nullptr, d.db.BaseName(), nullptr, "", false, false);
    db->IndexManager()->FastAccessToFields();
    ASSERT_EQ(db->NTotalPhysical(), c.total) << "table " << c.table;
    for (int32_t n = 1; n <= 4; ++n) EXPECT_EQ(Index().Descriptor(n).Count, c.total) << "table " << c.table;
    EXPECT_EQ(Index().GetString(kCountField, 1), std::to_string(c.firstCount)) << "table " << c.table;
    EXPECT_EQ(Index().GetString(kNoteField, 1), c.note1) << "table " << c.table;
    EXPECT_EQ(Index().IDPresent("NOTE 41", kNoteField), c.total - 52) << "table " << c.table;
    ExpectAllRead();
  }
}

// Records of an older structure version hold no key. Written between records with keys, each reads
// without the key of the record read before it, and so agrees with the index.
TEST_F(IndexUpkeepTest, RecordsStoredWithoutAKeyReadWithoutOneWhateverWasReadBefore) {
  db.reset();
  TFullEntryContent writer(d.db.FDBContent.get(), nullptr, 0, 0);
  File f;
  AssignFile(f, d.Path(0, 1));
  Rewrite(f, 1);
  for (int32_t k = 41; k < 41 + 53; ++k) {
    TTestDatabase::Fill(writer, k, true);
    writer.EntryContent(kStructureField)->SetOldVersionWrite(k % 2 == 0 ? 2 : 0);
    ASSERT_GT(writer.SaveToFile(f, 0), 0);
  }
  CloseFile(f);
  db = std::make_unique<TDBManager>(nullptr, nullptr, d.db.BaseName(), nullptr, "", false, false);
  const TIndexDescriptor& structures = Index().Descriptor(1);
  EXPECT_EQ(TIndexManager::StoredKey(TIndexManager::StructureRecord(structures, 45)).size(), 27u);
  EXPECT_EQ(TIndexManager::StoredKey(TIndexManager::StructureRecord(structures, 46)), "");
  for (int32_t r : {45, 46, 47, 44, 93, 42}) {
    ASSERT_TRUE(db->ReadEntry(r)) << "record " << r;
    EXPECT_EQ(db->FOneEntry->EntryContent(kStructureField)->FMolecule->inChIKey().empty(), r % 2 == 0) << r;
  }
}

}  // namespace
