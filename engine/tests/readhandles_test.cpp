// The data files that record reads keep open: one handle per file, opened again after any file
// was renamed or deleted, a bounded number open, none left behind; and the engine's reads after
// every operation that puts new data files in place give the new content.
#include "engine/readhandles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "core/int32list.h"
#include "engine/datachange.h"
#include "engine/tests/namedforms.h"
#include "engine/tests/testdatabase.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/stringlist.h"

namespace {

namespace fs = std::filesystem;

size_t OpenDescriptors() {
  size_t count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

std::string ReadAt(int Handle, int64_t Offset, size_t Count) {
  std::string bytes(Count, '\0');
  const int64_t got = FileReadAt(Handle, Offset, bytes.data(), static_cast<int64_t>(Count));
  bytes.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return bytes;
}

class ReadHandlesTest : public testing::Test {
 protected:
  std::string Name(int i) const { return d.Folder() + "/file" + std::to_string(i); }
  TTestDatabase d;  // only its folder
  TReadHandles handles;
};

TEST_F(ReadHandlesTest, AFileIsOpenedOnceAndSeesWritesInPlaceAndAppends) {
  WriteBytes(Name(0), "first");
  const int handle = handles.Handle(Name(0));
  ASSERT_GE(handle, 0);
  EXPECT_EQ(handles.Handle(Name(0)), handle);
  const int writer = FileOpen(Name(0), fmOpenReadWrite);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(FileWrite(writer, "FIRST", 5), 5);
  FileSeek(writer, 0, 2);
  ASSERT_EQ(FileWrite(writer, " more", 5), 5);
  FileClose(writer);
  EXPECT_EQ(handles.Handle(Name(0)), handle);
  EXPECT_EQ(ReadAt(handle, 0, 20), "FIRST more");
  EXPECT_EQ(handles.OpenCount(), 1u);
}

// A rename over the name, a deletion, or a rename of another file to the name: the handle kept
// would reach the old file, so the name is opened again.
TEST_F(ReadHandlesTest, ARenameOrDeletionOpensTheFileAgainByName) {
  WriteBytes(Name(0), "old");
  ASSERT_EQ(ReadAt(handles.Handle(Name(0)), 0, 10), "old");
  WriteBytes(Name(1), "new");
  ASSERT_TRUE(RenameFileOver(Name(1), Name(0)));
  EXPECT_EQ(ReadAt(handles.Handle(Name(0)), 0, 10), "new");

  ASSERT_TRUE(DeleteFile(Name(0)));
  EXPECT_EQ(handles.Handle(Name(0)), -1);
  EXPECT_EQ(handles.OpenCount(), 0u);

  WriteBytes(Name(2), "moved");
  ASSERT_TRUE(RenameFile(Name(2), Name(0)));
  EXPECT_EQ(ReadAt(handles.Handle(Name(0)), 0, 10), "moved");
  // A file missing at first is found once it is there: failures are not kept.
  EXPECT_EQ(handles.Handle(Name(3)), -1);
  WriteBytes(Name(3), "late");
  EXPECT_EQ(ReadAt(handles.Handle(Name(3)), 0, 10), "late");
}

TEST_F(ReadHandlesTest, AtMostAFewFilesStayOpenAndCloseLeavesNone) {
  const size_t before = OpenDescriptors();
  for (int i = 0; i < 20; ++i) WriteBytes(Name(i), "file " + std::to_string(i));
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 20; ++i) {
      ASSERT_EQ(ReadAt(handles.Handle(Name(i)), 0, 10), "file " + std::to_string(i)) << i;
      EXPECT_LE(handles.OpenCount(), TReadHandles::MaxHandles);
    }
  }
  EXPECT_EQ(OpenDescriptors(), before + TReadHandles::MaxHandles);
  // The file used last stays open when others are opened after the limit.
  const int kept = handles.Handle(Name(19));
  for (int i = 0; i < static_cast<int>(TReadHandles::MaxHandles) - 1; ++i) handles.Handle(Name(i));
  EXPECT_EQ(handles.Handle(Name(19)), kept);
  handles.Close();
  EXPECT_EQ(handles.OpenCount(), 0u);
  EXPECT_EQ(OpenDescriptors(), before);
}

// Name, count and note of record r as the engine reads it (by name: a field added to the main table
// comes before the sub-table's once the database is opened again).
std::string Text(TDBManager& db, int32_t r) {
  if (!db.ReadEntry(r)) return "unreadable";
  TFullEntryContent& c = *db.FOneEntry;
  return c.ContentFromName("Name")->FS[0] + "|" + std::to_string(c.ContentFromName("Count")->FL[0]) + "|" +
         c.ContentFromName("Note")->FS[0];
}

std::string Expected(int32_t k) {
  return "record " + std::to_string(k) + std::string(static_cast<size_t>(k % 7), '-') + "|" +
         std::to_string(k) + "|note " + std::to_string(k);
}

// A database of three data files of four records in both tables, opened by the engine, every record
// read before each operation so that its data files are held open.
class ReplacedFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    UseNamedForms(d.db);
    d.db.FCreateDate = 46000.5;
    ASSERT_TRUE(d.db.SaveDBFile("", 11));
  }
  void TearDown() override { RegisterPrintFormStore(nullptr); }

  std::shared_ptr<TScriptedMessageBoxPresenter> boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scope{boxes};
  TTestDatabase d;
};

struct TReplacingCase {
  const char* Name;
  // The operation on the open engine; false when it failed.
  std::function<bool(TDBManager&)> Operation;
  // What record r reads afterwards, and how many records there are.
  std::function<std::string(int32_t)> After;
  int32_t Records;
};

void PrintTo(const TReplacingCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class ReplacingOperationTest : public ReplacedFilesTest,
                               public testing::WithParamInterface<TReplacingCase> {};

TEST_P(ReplacingOperationTest, EveryRecordReadsTheNewContent) {
  const TReplacingCase& c = GetParam();
  auto db = d.WriteAndOpen(3, 4);
  ASSERT_EQ(db->NTotalPhysical(), 12);
  for (int32_t r = 1; r <= 12; ++r) ASSERT_EQ(Text(*db, r), Expected(r)) << r;
  ASSERT_GT(db->FReadHandles.OpenCount(), 0u);
  ASSERT_TRUE(c.Operation(*db));
  ASSERT_EQ(db->NTotalPhysical(), c.Records);
  for (int32_t r = 1; r <= c.Records; ++r) EXPECT_EQ(Text(*db, r), c.After(r)) << "record " << r;
  // What the reads gave is what the files hold: a new engine reads the same.
  db.reset();
  TDBManager reopened(nullptr, nullptr, d.db.BaseName(), nullptr, "", false, false);
  for (int32_t r = 1; r <= c.Records; ++r) EXPECT_EQ(Text(reopened, r), c.After(r)) << "reopened " << r;
}

// Records 2, 5 and 6 of the old numbering go; the others close up.
std::string AfterDeletion(int32_t r) {
  static const int32_t kept[] = {1, 3, 4, 7, 8, 9, 10, 11, 12};
  return Expected(kept[r - 1]);
}

// The records were just read in ascending order, so the reads after an operation that writes in
// place would find the old bytes in the read-ahead if it were kept.
const TReplacingCase kReplacingCases[] = {
    {"AnEditOfTheSameSizeWritesInPlace",
     [](TDBManager& db) {
       if (!db.ReadEntry(6)) return false;
       db.FOneEntry->EntryContent(kNoteField)->FS[0] = "NOTE 6";
       return db.EditEntry(6);
     },
     [](int32_t r) { return r == 6 ? "record 6------|6|NOTE 6" : Expected(r); }, 12},
    {"AnEditBatchOfTheSameSizeWritesInPlace",
     [](TDBManager& db) {
       db.BeginEditBatch();
       for (const int32_t r : {2, 3}) {
         if (!db.ReadEntry(r)) return false;
         db.FOneEntry->EntryContent(kCountField)->FL[0] = 100 + r;
         if (!db.EditEntry(r)) return false;
       }
       return db.EndEditBatch();
     },
     [](int32_t r) {
       return r == 2 || r == 3 ? "record " + std::to_string(r) + std::string(static_cast<size_t>(r), '-') +
                                     "|" + std::to_string(100 + r) + "|note " + std::to_string(r)
                               : Expected(r);
     },
     12},
    {"AppendingARecordWritesAtTheEndOfTheLastFile",
     [](TDBManager& db) {
       if (!db.ReadEntry(12)) return false;
       db.FOneEntry->EntryContent(kNameField)->FS[0] = "appended";
       return db.AppendEntry(true) == 13;
     },
     [](int32_t r) { return r == 13 ? "appended|12|note 12" : Expected(r); }, 13},
    {"DeletingRecordsRewritesAndRemovesDataFiles",
     [](TDBManager& db) {
       TInt32List list;
       for (const int32_t r : {6, 2, 5}) list.Add(r);
       return db.DeleteEntries(list);
     },
     AfterDeletion, 9},
    {"DeletingEveryRecordOfTheMiddleFileMovesTheLastFileDown",
     [](TDBManager& db) {
       TInt32List list;
       for (const int32_t r : {5, 6, 7, 8}) list.Add(r);
       return db.DeleteEntries(list);
     },
     [](int32_t r) { return Expected(r <= 4 ? r : r + 4); }, 8},
    {"AnEditThatGrowsARecordRewritesItsDataFile",
     [](TDBManager& db) {
       if (!db.ReadEntry(6)) return false;
       db.FOneEntry->EntryContent(kNameField)->FS[0] += "0123456789";
       return db.EditEntry(6);
     },
     [](int32_t r) { return r == 6 ? "record 6------0123456789|6|note 6" : Expected(r); }, 12},
    {"AnEditBatchThatShrinksARecordRewritesItsDataFile",
     [](TDBManager& db) {
       db.BeginEditBatch();
       if (!db.ReadEntry(6)) return false;
       db.FOneEntry->EntryContent(kNoteField)->FS[0] = "n";
       return db.EditEntry(6) && db.EndEditBatch();
     },
     [](int32_t r) { return r == 6 ? "record 6------|6|n" : Expected(r); }, 12},
    {"AddingAFieldRewritesEveryDataFile",
     [](TDBManager& db) {
       TStringList names;
       names.AddObject("Batch", IntToObj(ftv::Integer));
       return db.AddFields(names, nullptr);
     },
     Expected, 12},
    {"ANewFileRenamedOverADataFileInOneChange",
     [](TDBManager& db) {
       // The same records with another name of the same size: the addresses stay.
       std::string bytes = ReadBytes(db.DataFileName(0, 1));
       const size_t at = bytes.find("record 5");
       if (at == std::string::npos) return false;
       bytes.replace(at, 8, "RECORD 5");
       TDataFileChange change(db, 1);
       TStream& file = change.NewFile(0);
       file.Write(bytes.data(), static_cast<int64_t>(bytes.size()));
       return change.Commit();
     },
     [](int32_t r) { return r == 5 ? "RECORD 5-----|5|note 5" : Expected(r); }, 12},
};

INSTANTIATE_TEST_SUITE_P(Operations, ReplacingOperationTest, testing::ValuesIn(kReplacingCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// Many databases opened, read and closed one after another leave no descriptor open.
TEST_F(ReplacedFilesTest, OpeningReadingAndClosingDatabasesLeavesNoDescriptorOpen) {
  auto first = d.WriteAndOpen(3, 4);
  for (int32_t r = 1; r <= 12; ++r) ASSERT_EQ(Text(*first, r), Expected(r));
  first.reset();
  const size_t before = OpenDescriptors();
  for (int i = 0; i < 40; ++i) {
    TDBManager db(nullptr, nullptr, d.db.BaseName(), nullptr, "", false, false);
    for (int32_t r = 12; r >= 1; --r) ASSERT_EQ(Text(db, r), Expected(r)) << i;
    EXPECT_LE(db.FReadHandles.OpenCount(), 6u);  // three files of two tables
  }
  EXPECT_EQ(OpenDescriptors(), before);
}

}  // namespace
