// Batches of edits: edits wait until the batch ends and are then written together, in place where
// every part keeps its size, else by one copy of each data file with all its parts; a read of a
// waiting record, the room the copies need or a failed end keep files, reads and keys consistent.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <set>
#include <tuple>

#include "engine/editbatch.h"

#include "engine/datafiles.h"
#include "engine/intentfile.h"
#include "engine/tests/writerecords_fixture.h"
#include "platform/rtl/filefaults.h"

namespace {

class EditBatchTest : public WriteRecordsTest {
 protected:
  void SetUp() override {
    Build({3, 2});
    UseKey(kCountField);
  }
  // Record r with the count Count and its note upper-cased: both tables' parts keep their size.
  void SameSize(int32_t r, int32_t Count) {
    Fill(r);
    d.db.FOneEntry->EntryContent(kCountField)->FL[0] = Count;
    d.db.FOneEntry->EntryContent(kNoteField)->FS[0] = "NOTE " + std::to_string(r);
  }
  static std::string Edited(int32_t r, int32_t Count) {
    return "record " + std::to_string(r) + std::string(static_cast<size_t>(r % 7), '-') + "|" +
           std::to_string(Count) + "|NOTE " + std::to_string(r);
  }
};

TEST_F(EditBatchTest, EditsWaitUntilTheBatchEndsAndTheKeysFollowAtOnce) {
  const auto before = Snapshot();
  d.db.BeginEditBatch();
  SameSize(2, 902);
  ASSERT_TRUE(d.db.EditEntry(2));
  SameSize(4, 904);
  ASSERT_TRUE(d.db.EditEntry(4));
  SameSize(2, 777);  // the same record again: the last values count
  ASSERT_TRUE(d.db.EditEntry(2));
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(Keys(), "1 777 3 904 5");
  ASSERT_TRUE(d.db.EndEditBatch());
  EXPECT_FALSE(d.db.InEditBatch());
  auto after = Snapshot();
  // The note stays until the data files written in place are flushed, at the next change or the
  // close: it holds the new bytes.
  TIntentNote note;
  ASSERT_EQ(DecodeIntentNote(after["chem.intent"], note), TNoteReading::Complete);
  for (const TIntentNote::TWrite& w : note.Writes)
    EXPECT_EQ(after.at(TableFileName("chem", w.Table, DataFileExtension(w.FileNumber)))
                  .substr(static_cast<size_t>(w.Offset), w.Bytes.size()),
              w.Bytes);
  EXPECT_EQ(note.Writes.size(), 4u);  // the counts and the notes of records 2 and 4
  after.erase("chem.intent");
  ASSERT_EQ(after.size(), before.size());
  for (const auto& [name, bytes] : before) EXPECT_EQ(after.at(name).size(), bytes.size()) << name;
  EXPECT_EQ(Text(2), Edited(2, 777));
  EXPECT_EQ(Text(4), Edited(4, 904));
  for (int32_t r : {1, 3, 5}) EXPECT_EQ(Text(r), Expected(r)) << r;
}

TEST_F(EditBatchTest, AReadWritesTheWaitingEditsFirstAndAResizedPartWaitsToo) {
  d.db.BeginEditBatch();
  SameSize(3, 903);
  ASSERT_TRUE(d.db.EditEntry(3));
  EXPECT_EQ(Text(3), Edited(3, 903));  // read back inside the batch
  const auto written = Snapshot();
  SameSize(1, 901);
  ASSERT_TRUE(d.db.EditEntry(1));
  Fill(2);
  d.db.FOneEntry->EntryContent(kNameField)->FS[0] += "0123456789";
  ASSERT_TRUE(d.db.EditEntry(2));
  EXPECT_EQ(Snapshot(), written);
  EXPECT_EQ(Keys(), "901 2 903 4 5");
  ASSERT_TRUE(d.db.EndEditBatch());  // data file 0 is replaced with record 1's edit in it
  EXPECT_EQ(Text(1), Edited(1, 901));
  EXPECT_EQ(Text(2), "record 2--0123456789|2|note 2");
  EXPECT_EQ(Text(3), Edited(3, 903));
  for (int32_t r : {4, 5}) EXPECT_EQ(Text(r), Expected(r)) << r;
}

// A batch that resizes parts of both tables in both data files, with edits in place among them,
// leaves every file byte for byte as the same edits made one by one outside a batch.
TEST_F(EditBatchTest, AResizingBatchWritesTheBytesOfEditsOneByOne) {
  const auto before = Snapshot();
  std::vector<std::vector<int32_t>> lists;
  for (int32_t t = 0; t < 2; ++t)
    for (int32_t n = 0; n < 2; ++n) {
      const TLongListar& list = *d.db.FFileList[t]->Items(n);
      lists.emplace_back();
      for (uint32_t i = 1; i <= list.MaxIndex(); ++i) lists.back().push_back(list.Data(i));
    }
  const auto edit = [this](int32_t r) {
    Fill(r);
    d.db.FOneEntry->EntryContent(kCountField)->FL[0] = 900 + r;
    if (r % 2 == 1)
      d.db.FOneEntry->EntryContent(kNameField)->FS[0] += std::string(static_cast<size_t>(r), '+');
    if (r >= 4) d.db.FOneEntry->EntryContent(kNoteField)->FS[0] = "n" + std::to_string(r);
    return d.db.EditEntry(r);
  };
  d.db.BeginEditBatch();
  for (int32_t r : {5, 1, 2, 3, 4}) ASSERT_TRUE(edit(r)) << r;
  EXPECT_EQ(Snapshot(), before);
  ASSERT_TRUE(d.db.EndEditBatch());
  const auto batched = Snapshot();
  const std::string texts = Text(1) + " " + Text(2) + " " + Text(3) + " " + Text(4) + " " + Text(5);
  EXPECT_EQ(texts,
            "record 1-+|901|note 1 record 2--|902|note 2 record 3---+++|903|note 3 "
            "record 4----|904|n4 record 5-----+++++|905|n5");
  EXPECT_EQ(Keys(), "901 902 903 904 905");

  for (const auto& [name, bytes] : before) WriteBytes(d.Folder() + "/" + name, bytes);
  size_t l = 0;
  for (int32_t t = 0; t < 2; ++t)
    for (int32_t n = 0; n < 2; ++n, ++l)
      for (size_t i = 0; i < lists[l].size(); ++i)
        d.db.FFileList[t]->PutAddress(n, static_cast<uint32_t>(i + 1), lists[l][i]);
  for (int32_t r : {5, 1, 2, 3, 4}) ASSERT_TRUE(edit(r)) << r;
  EXPECT_EQ(Snapshot(), batched);
}

// The copies of a batch need room beside each other: a resized part of a second data file that
// would not find room for both copies writes the waiting edits first.
TEST_F(EditBatchTest, ASecondCopyWithoutRoomWritesTheWaitingEditsFirst) {
  TScopedFileFaults faults;
  const int64_t needed = std::llround(1.1 * d.db.GetMaxFileSize() + 10000);
  SetDiskFree(needed);
  const auto before = Snapshot();
  d.db.BeginEditBatch();
  Fill(2);
  d.db.FOneEntry->EntryContent(kNameField)->FS[0] += "0123456789";
  ASSERT_TRUE(d.db.EditEntry(2));
  EXPECT_EQ(Snapshot(), before);
  Fill(5);
  d.db.FOneEntry->EntryContent(kNameField)->FS[0] += "0123456789";
  ASSERT_TRUE(d.db.EditEntry(5));  // data file 0 is copied now
  const auto written = Snapshot();
  EXPECT_NE(written.at("chem.000"), before.at("chem.000"));
  EXPECT_EQ(written.at("chem.001"), before.at("chem.001"));
  ASSERT_TRUE(d.db.EndEditBatch());
  EXPECT_EQ(Text(2), "record 2--0123456789|2|note 2");
  EXPECT_EQ(Text(5), "record 5-----0123456789|5|note 5");
}

// The free space is measured at the batch's first edit and again only after the batch has written
// something: edits that wait take no room on the disk.
TEST_F(EditBatchTest, TheFreeSpaceIsMeasuredAgainOnlyAfterTheBatchWrites) {
  TScopedFileFaults faults;
  const int64_t needed = std::llround(1.1 * d.db.GetMaxFileSize() + 10000);
  SetDiskFree(needed - 1);
  d.db.BeginEditBatch();
  SameSize(2, 902);
  EXPECT_FALSE(d.db.EditEntry(2));  // too little room from the start
  ASSERT_TRUE(d.db.EndEditBatch());
  EXPECT_EQ(Text(2), Expected(2));

  SetDiskFree(needed);
  d.db.BeginEditBatch();
  SameSize(2, 902);
  ASSERT_TRUE(d.db.EditEntry(2));
  SetDiskFree(needed - 1);
  SameSize(4, 904);
  ASSERT_TRUE(d.db.EditEntry(4));  // nothing written since the measurement
  Fill(3);
  d.db.FOneEntry->EntryContent(kNameField)->FS[0] += "0123456789";
  ASSERT_TRUE(d.db.EditEntry(3));      // waits too
  EXPECT_EQ(Text(2), Edited(2, 902));  // the read writes the waiting edits
  SameSize(5, 905);
  EXPECT_FALSE(d.db.EditEntry(5));  // measured again after those writes
  ASSERT_TRUE(d.db.EndEditBatch());
  EXPECT_EQ(Text(3), "record 3---0123456789|3|note 3");
  EXPECT_EQ(Text(4), Edited(4, 904));
  EXPECT_EQ(Text(5), Expected(5));
}

// An edit whose old bytes cannot all be read fails and leaves the batch as it was: none of the
// record's parts waits, the edits before it are written at the end.
TEST_F(EditBatchTest, AnEditWhoseOldPartCannotBeReadLeavesTheBatchAsItWas) {
  d.db.BeginEditBatch();
  SameSize(2, 902);
  ASSERT_TRUE(d.db.EditEntry(2));
  SameSize(4, 904);  // the main table's old part is read, the sub-table's fails
  {
    TScopedFileFaults faults;
    AddFileFault({TFileOperation::Read, "chem_1.001", EIO, 0, kFailAlways, 0});
    EXPECT_FALSE(d.db.EditEntry(4));
    // The serialising reads the stored values first; the failure there only leaves none kept.
    EXPECT_EQ(FileFaultsFired(), 2);
  }
  EXPECT_EQ(Keys(), "1 902 3 4 5");
  ASSERT_TRUE(d.db.EndEditBatch());
  TIntentNote note;
  ASSERT_EQ(DecodeIntentNote(Snapshot()["chem.intent"], note), TNoteReading::Complete);
  EXPECT_EQ(note.Writes.size(), 2u);  // the count and the note of record 2
  EXPECT_EQ(Text(2), Edited(2, 902));
  for (int32_t r : {1, 3, 4, 5}) EXPECT_EQ(Text(r), Expected(r)) << r;
}

// The stored bytes an edit replaces are those on the disk: a record changed since it was read (here
// by an edit outside the batch) is read again, so that the batch writes every byte that differs.
TEST_F(EditBatchTest, ARecordChangedSinceItsReadIsReadAgainBeforeItsEditWaits) {
  ASSERT_TRUE(d.db.ReadEntry(2));
  d.db.FOneEntry->EntryContent(kCountField)->FL[0] = 555;
  ASSERT_TRUE(d.db.EditEntry(2));
  d.db.BeginEditBatch();
  d.db.FOneEntry->EntryContent(kCountField)->FL[0] = 2;  // the count the read gave
  d.db.FOneEntry->EntryContent(kNoteField)->FS[0] = "NOTE 2";
  ASSERT_TRUE(d.db.EditEntry(2));
  ASSERT_TRUE(d.db.EndEditBatch());
  EXPECT_EQ(Text(2), "record 2--|2|NOTE 2");
}

// The waiting parts of a long batch, as a batch keeps them, against a plain map: parts found again
// or added (many thousand, so that the lookup table grows several times), the parts of a record
// whose read fails dropped again, records held. After every step each key is found exactly when the
// map has it, and at the end every part comes back once, in file order, with its bytes.
TEST(EditBatchParts, FindHoldDropAndTakeAsAPlainMapDoes) {
  TEditBatch batch;
  std::map<TEditBatch::TKey, std::string> model;
  std::set<std::pair<int32_t, int32_t>> held;
  std::mt19937 rng(29);
  const auto anyKey = [&] {
    return TEditBatch::TKey{static_cast<int32_t>(rng() % 2), static_cast<int32_t>(rng() % 40),
                            static_cast<int64_t>(rng() % 20000) * 2048};
  };
  for (int step = 0; step < 12000; ++step) {
    const int32_t file = static_cast<int32_t>(rng() % 40), record = static_cast<int32_t>(rng() % 20000);
    // One record's parts in two tables, as an edit adds them; now and then the second read fails.
    std::vector<TEditBatch::TKey> keys = {anyKey(), anyKey()};
    std::get<0>(keys[0]) = 0;
    std::get<0>(keys[1]) = 1;
    std::vector<bool> added;
    for (const auto& [table, number, offset] : keys) {
      bool isNew = false;
      TEditBatch::TWrite& write = batch.Slot(table, number, record, offset, isNew);
      EXPECT_EQ(isNew, !model.contains({table, number, offset}));
      if (!isNew) {
        EXPECT_EQ(write.New, model.at({table, number, offset}));
      }
      added.push_back(isNew);
    }
    if (step % 9 == 4) {
      for (size_t i = keys.size(); i-- > 0;)
        if (added[i]) batch.DropLast();
      continue;
    }
    for (const auto& [table, number, offset] : keys) {
      bool isNew = true;
      const std::string bytes = std::to_string(step) + "/" + std::to_string(table);
      batch.Slot(table, number, record, offset, isNew).New = bytes;
      EXPECT_FALSE(isNew);
      model[{table, number, offset}] = bytes;
    }
    batch.Hold(file, record, 1);
    held.emplace(file, record);
    if (step % 1000 == 0) {
      for (int32_t f = 0; f < 42; ++f)
        for (int32_t r = 0; r < 20010; r += 7)
          ASSERT_EQ(batch.Holds(f, r), held.contains({f, r})) << "step " << step << ", " << f << "/" << r;
    }
  }
  TEditBatch::TTaken taken = batch.Take();
  ASSERT_EQ(taken.Order.size(), model.size());
  auto expected = model.begin();
  for (const auto& [key, write] : taken.Order) {
    EXPECT_EQ(key, expected->first);
    EXPECT_EQ(write->New, expected->second);
    ++expected;
  }
  EXPECT_TRUE(batch.Empty());
  EXPECT_FALSE(batch.Holds(std::begin(held)->first, std::begin(held)->second));
}

struct TBatchFault {
  const char* Name;
  TFileFault Fault;
};

class EditBatchFaultTest : public EditBatchTest, public testing::WithParamInterface<TBatchFault> {};

// The main table's parts are written first, then the sub-table's; the note is flushed before them.
// The data files are flushed at the next change (WriteKillTest.ADataFileThatFailsItsLaterFlush...).
const TBatchFault kBatchFaults[] = {
    {"NoteNotFlushed", {TFileOperation::Flush, "chem.intent", EIO, 0, 1, 0}},
    {"SubTablePartCutShort", {TFileOperation::Write, "chem_1.001", ENOSPC, 0, 1, 3}},
};

TEST_P(EditBatchFaultTest, AFailedEndLeavesEveryFileAndTheKeysAsBefore) {
  const auto before = Snapshot();
  d.db.BeginEditBatch();
  SameSize(2, 902);
  ASSERT_TRUE(d.db.EditEntry(2));
  SameSize(5, 905);
  ASSERT_TRUE(d.db.EditEntry(5));
  {
    TScopedFileFaults faults;
    AddFileFault(GetParam().Fault);
    EXPECT_FALSE(d.db.EndEditBatch());
    EXPECT_EQ(FileFaultsFired(), 1);
  }
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(Keys(), "1 2 3 4 5");
  EXPECT_FALSE(d.db.FChangeUnfinished);
  // The next batch is written.
  d.db.BeginEditBatch();
  SameSize(5, 905);
  ASSERT_TRUE(d.db.EditEntry(5));
  ASSERT_TRUE(d.db.EndEditBatch());
  EXPECT_EQ(Text(5), Edited(5, 905));
  EXPECT_EQ(Text(2), Expected(2));
  EXPECT_EQ(Keys(), "1 2 3 4 905");
}

INSTANTIATE_TEST_SUITE_P(Faults, EditBatchFaultTest, testing::ValuesIn(kBatchFaults),
                         [](const testing::TestParamInfo<TBatchFault>& Info) { return Info.param.Name; });

}  // namespace
