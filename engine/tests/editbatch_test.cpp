// Batches of edits: edits that keep every part's size wait until the batch ends and are then written
// together; a read of a waiting record, a resized part or a failed end keep files, reads and keys
// consistent.
#include <gtest/gtest.h>

#include <cmath>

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
  const auto after = Snapshot();  // the intent file is empty again
  ASSERT_EQ(after.size(), before.size());
  for (const auto& [name, bytes] : before) EXPECT_EQ(after.at(name).size(), bytes.size()) << name;
  EXPECT_EQ(Text(2), Edited(2, 777));
  EXPECT_EQ(Text(4), Edited(4, 904));
  for (int32_t r : {1, 3, 5}) EXPECT_EQ(Text(r), Expected(r)) << r;
}

TEST_F(EditBatchTest, AReadOrAResizedPartWritesTheWaitingEditsFirst) {
  d.db.BeginEditBatch();
  SameSize(3, 903);
  ASSERT_TRUE(d.db.EditEntry(3));
  EXPECT_EQ(Text(3), Edited(3, 903));  // read back inside the batch
  SameSize(1, 901);
  ASSERT_TRUE(d.db.EditEntry(1));
  Fill(2);
  d.db.FOneEntry->EntryContent(kNameField)->FS[0] += "0123456789";
  ASSERT_TRUE(d.db.EditEntry(2));  // data file 0 is replaced with record 1's waiting edit in it
  EXPECT_EQ(ReadBytes(d.Folder() + "/chem.intent"), "");
  ASSERT_TRUE(d.db.EndEditBatch());
  EXPECT_EQ(Text(1), Edited(1, 901));
  EXPECT_EQ(Text(2), "record 2--0123456789|2|note 2");
  EXPECT_EQ(Text(3), Edited(3, 903));
  for (int32_t r : {4, 5}) EXPECT_EQ(Text(r), Expected(r)) << r;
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
  ASSERT_TRUE(d.db.EditEntry(3));  // writes the waiting edits, then replaces data file 0
  SameSize(5, 905);
  EXPECT_FALSE(d.db.EditEntry(5));  // measured again after those writes
  ASSERT_TRUE(d.db.EndEditBatch());
  EXPECT_EQ(Text(2), Edited(2, 902));
  EXPECT_EQ(Text(3), "record 3---0123456789|3|note 3");
  EXPECT_EQ(Text(4), Edited(4, 904));
  EXPECT_EQ(Text(5), Expected(5));
}

struct TBatchFault {
  const char* Name;
  TFileFault Fault;
};

class EditBatchFaultTest : public EditBatchTest, public testing::WithParamInterface<TBatchFault> {};

// The main table's parts are written first, then the sub-table's; the note is flushed before them
// and every written data file after them.
const TBatchFault kBatchFaults[] = {
    {"NoteNotFlushed", {TFileOperation::Flush, "chem.intent", EIO, 0, 1, 0}},
    {"SubTablePartCutShort", {TFileOperation::Write, "chem_1.001", ENOSPC, 0, 1, 3}},
    {"DataFileNotFlushed", {TFileOperation::Flush, "chem_1.000", EIO, 0, 1, 0}},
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
