// The SD import where it must not go on: a full disk at record 12, a temporary or locked
// database; and the temporary copy of a file with LF line ends, and the quick temporary import.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "drawing/drawmolecule.h"
#include "engine/dbmanager.h"
#include "platform/gui/buttons.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/filefaults.h"
#include "platform/rtl/files.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "engine/tests/killharness.h"
#include "transfer/ui/tests/importwindow.h"

namespace {

// Both ends are included: Records(1, 11) gives eleven records, and a From above To gives an empty
// text. CRLF line ends keep the converted copy for LF files out of the tests that use this.
std::string Records(int32_t From, int32_t To) {
  std::string text;
  for (int32_t k = From; k <= To; ++k) text += NCISDRecord(k);
  return WithCRLF(text);
}

// The files in Folder.
std::set<std::string> FilesIn(const std::string& Folder) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(Folder)) names.insert(e.path().string());
  return names;
}

class ImportFailuresTest : public ImportWindowTest {};

// Runs in two passes: the first counts the data writes of eleven records without disturbing them,
// the second lets just that many through on a like database, so that the disk is full when record
// 12 is written.
TEST_F(ImportFailuresTest, AFullDiskAtRecordTwelveStopsTheImportAndKeepsTheRecordsBefore) {
  ProgramOptions().ImportDouplicated = 1;
  // The writes of eleven appends, counted on a database of the same making.
  ScratchFolder dry;
  TScopedFileFaults faults;
  {
    auto* counting = new TMDIChild(OpenFixtureDatabase(MakeFixtureDatabase(dry.Path(), "work", 2)), 700, 500, false);
    SwitchUpdate(*counting, true);
    // A fault that lets 1 << 30 operations pass never fires here; it serves as a counter of the
    // matching writes. It is added once the database has been made, so the writes of its making
    // are not counted.
    AddFileFault({TFileOperation::Write, dry.Path() + "/work.0*", ENOSPC, 1 << 30, 1, 0});
    // Only the appends write the data files.
    ASSERT_TRUE(ImportSDF(*counting, WriteSD("eleven.sdf", Records(1, 11)), true));
    CloseResults();
    delete counting;
  }
  const int writes = FileOperationsMatched();
  ClearFileFaults();

  OpenFilled(2);
  const AnsiString source = WriteSD("twenty.sdf", Records(1, 20));
  // The first `writes` writes pass and each one after them fails, so the first failure falls on
  // record 12.
  AddFileFault({TFileOperation::Write, folder.Path() + "/work.0*", ENOSPC, writes, kFailAlways, 0});
  EXPECT_FALSE(ImportSDF(*child, source, true));
  ClearFileFaults();
  const std::string log = LogText();
  EXPECT_NE(log.find("Can not append 12 structure from twenty.sdf file to database. Memory low or disk full."),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("***************   Import failed  ********************"), std::string::npos);
  // The record that could not be stored is counted as bad, and the import ends there: record 13 is
  // not tried.
  EXPECT_NE(log.find("appended: 11\r\noverwritten: 0\r\nskipped: 0\r\nbad records: 1"), std::string::npos) << log;
  EXPECT_EQ(log.find("Record number=13"), std::string::npos);
  EXPECT_NE(Story().find("Can not append 12 structure"), std::string::npos);

  // Opened again, the database holds the eleven records whole.
  CloseResults();
  // The window and its database go before the files are opened again, and child is cleared so that
  // the fixture keeps no dangling pointer.
  delete child;
  child = nullptr;
  auto reopened = OpenFixtureDatabase(folder.Name("work"));
  ASSERT_EQ(reopened->NTotalPhysical(), 13);
  const int32_t smiles = reopened->FDBContent->FindField("SMILES", -1);
  // Two records were there before the import, so stored record r comes from source record r - 2: 3
  // from 1, 13 from 11.
  for (int32_t r = 3; r <= 13; ++r) {
    ASSERT_TRUE(reopened->ReadEntry(r));
    EXPECT_EQ(reopened->FOneEntry->EntryContent(static_cast<uint32_t>(smiles))->AsString(),
              NCISampleRecord(r - 2).Item("SMILES"));
    EXPECT_GT(reopened->FOneEntry->EntryContent(0)->FMolecule->FAtom->NAtoms(), 0u);
  }
}

TEST_F(ImportFailuresTest, AFileWithLFLineEndsIsReadThroughACopyInTheTemporaryFolder) {
  OpenFilled(1);
  ProgramOptions().ImportDouplicated = 1;
  std::string text;
  for (int32_t k = 3; k <= 6; ++k) text += NCISDRecord(k);
  // Written without WithCRLF, so the LF line ends reach the import.
  const AnsiString source = WriteSD("unix.sdf", text);
  // It has the source's name with another extension, where a careless temporary copy would land;
  // its text must come through unchanged.
  WriteImportFile(folder.Name("unix.tmp"), "a file of the user's");
  // A temporary folder of the test's own shows what the import leaves there.
  const std::string temp = folder.Path() + "/temp";
  std::filesystem::create_directory(temp);
  const char* previous = std::getenv("TMPDIR");
  // Copied into a string, since setenv may invalidate the pointer that getenv returned.
  const std::string kept = previous ? previous : "";
  setenv("TMPDIR", temp.c_str(), 1);
  // Taken after the temporary folder was made, so that folder counts among the names known before.
  const std::set<std::string> besideBefore = FilesIn(folder.Path());
  TScopedFileFaults faults;
  // Used only to count the writes in the temporary folder; it never fires.
  AddFileFault({TFileOperation::Write, temp + "/*", ENOSPC, 1 << 30, 1, 0});
  // The result is kept and asserted only after TMPDIR is restored: an ASSERT failing here would
  // leave the test at once, with the variable still changed for the tests that follow.
  const bool imported = ImportSDF(*child, source, true);
  // The copy was written there.
  EXPECT_GT(FileOperationsMatched(), 0);
  const std::set<std::string> leftInTemp = FilesIn(temp);
  if (previous)
    setenv("TMPDIR", kept.c_str(), 1);
  else
    unsetenv("TMPDIR");
  ASSERT_TRUE(imported);
  EXPECT_EQ(db()->NTotalPhysical(), 5);
  EXPECT_EQ(ImportFileText(folder.Name("unix.tmp")), "a file of the user's");
  EXPECT_TRUE(leftInTemp.empty());
  // Beside the source only the import's own log and the database's files changed.
  for (const std::string& name : FilesIn(folder.Path()))
    EXPECT_TRUE(besideBefore.count(name) || name.find("/work") != std::string::npos || name.find("import.log") != std::string::npos)
        << name;
  // The log names the file the user chose, not the copy that was read.
  EXPECT_NE(LogText().find("Import source file: " + source + "\r\n"), std::string::npos);
}

// The two refusals differ in kind: a temporary database raises an exception, while a database with
// updates off shows a message and makes ImportSDF return false.
TEST_F(ImportFailuresTest, ATemporaryDatabaseRaisesAndALockedOneRefuses) {
  OpenFilled(1);
  const AnsiString source = WriteSD("some.sdf", Records(3, 4));
  db()->FTemporaryDatabase = true;
  try {
    ImportSDF(*child, source, true);
    ADD_FAILURE() << "no exception";
  } catch (const EInOutError& e) {
    EXPECT_STREQ(e.what(), "Cannot copy or edit data to/from temporary database");
  }
  // Cleared again, or the next import would raise instead of showing the message for a locked
  // database.
  db()->FTemporaryDatabase = false;
  EXPECT_EQ(db()->NTotalPhysical(), 1);

  SwitchUpdate(*child, false);
  const size_t shown = Boxes().size();
  EXPECT_FALSE(ImportSDF(*child, source, true));
  EXPECT_EQ(db()->NTotalPhysical(), 1);
  const std::string text = "Update is forbidden! Please, turn update mode to ON to save changes.";
  ASSERT_EQ(Boxes().size(), shown + 1);
  EXPECT_EQ(Boxes().back(), text);
  EXPECT_NE(Story().find(text), std::string::npos);
  // The refusal comes before the user is asked to match any fields.
  EXPECT_EQ(matchings, 0);

  // A file that is not there is named.
  SwitchUpdate(*child, true);
  // Updates are on again, so the missing file is the reason left for refusing.
  EXPECT_FALSE(ImportSDF(*child, folder.Name("missing.sdf"), true));
  EXPECT_EQ(Boxes().back(), "Can not open file " + folder.Name("missing.sdf"));
}

TEST_F(ImportFailuresTest, AQuickTemporaryImportStoresDummyScreens) {
  OpenNew();
  ProgramOptions().ImportDouplicated = 1;
  QuickTemporaryImport = true;
  // The import itself turns the new database into a temporary one, which the flag and the button
  // confirm afterwards.
  ASSERT_TRUE(ImportSDF(*child, WriteSD("quick.sdf", Records(3, 5)), true));
  EXPECT_TRUE(db()->FTemporaryDatabase);
  EXPECT_TRUE(child->SpeedConvertTemporary->Visible());
  ASSERT_EQ(db()->NTotalPhysical(), 3);
  ASSERT_TRUE(db()->ReadEntry(2));
  // A dummy screen has all 32 bits set, whatever the structure.
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(db()->FOneEntry->EntryContent(0)->FMolecule->Screens(k), 0xFFFFFFFFu) << k;
  db()->FTemporaryDatabase = false;
}

// Meeting a full disk at a seeded write of the data files, an import leaves every record whose
// append had returned, whole, and nothing of the one being written.
TEST_F(ImportFailuresTest, AFullDiskAtAnyDataWriteKeepsTheFinishedRecords) {
  // A counting run finds how many data writes ten records take; then each seeded run fails one of
  // those writes on a fresh database and compares what is left with the records finished by then.
  ProgramOptions().ImportDouplicated = 1;
  const AnsiString source = WriteSD("ten.sdf", Records(1, 10));
  int32_t total = 0;
  {
    ScratchFolder dry;
    TScopedFileFaults faults;
    auto* counting = new TMDIChild(OpenFixtureDatabase(MakeFixtureDatabase(dry.Path(), "work", 2)), 700, 500, false);
    SwitchUpdate(*counting, true);
    AddFileFault({TFileOperation::Write, dry.Path() + "/work.0*", ENOSPC, 1 << 30, 1, 0});
    ASSERT_TRUE(ImportSDF(*counting, source, true));
    total = FileOperationsMatched();
    ClearFileFaults();
    CloseResults();
    delete counting;
  }
  // Every append writes the data files alike.
  ASSERT_GT(total, 0);
  // The division below needs the same number of writes for each record; a remainder would show
  // that this does not hold.
  ASSERT_EQ(total % 10, 0);
  const int32_t perRecord = total / 10;
  for (const TInterruptedRun& run : InterruptedRuns(total, 4)) {
    SCOPED_TRACE("seed " + std::to_string(run.Seed) + ": data write " + std::to_string(run.Operation) + " after " +
                 std::to_string(run.Bytes) + " bytes");
    ScratchFolder place;
    const AnsiString base = MakeFixtureDatabase(place.Path(), "work", 2);
    {
      TScopedFileFaults faults;
      auto* window = new TMDIChild(OpenFixtureDatabase(base), 700, 500, false);
      SwitchUpdate(*window, true);
      // Here run.Operation writes pass and the next one fails, a single time and after run.Bytes
      // bytes, so a record may be left partly written in the files.
      AddFileFault({TFileOperation::Write, place.Path() + "/work.0*", ENOSPC, run.Operation, 1, run.Bytes, false});
      EXPECT_FALSE(ImportSDF(*window, source, true));
      ClearFileFaults();
      CloseResults();
      delete window;
    }
    auto reopened = OpenFixtureDatabase(base);
    // The fixture's two records are taken off. With 5 writes a record, for example, a failure
    // after 12 writes comes in the third record, and 12 / 5 = 2 records are finished.
    const int32_t stored = reopened->NTotalPhysical() - 2, finished = run.Operation / perRecord;
    EXPECT_EQ(stored, finished);
    const int32_t smiles = reopened->FDBContent->FindField("SMILES", -1);
    for (int32_t r = 1; r <= stored; ++r) {
      ASSERT_TRUE(reopened->ReadEntry(r + 2));
      EXPECT_EQ(reopened->FOneEntry->EntryContent(static_cast<uint32_t>(smiles))->AsString(),
                NCISampleRecord(r).Item("SMILES"));
      EXPECT_GT(reopened->FOneEntry->EntryContent(0)->FMolecule->FAtom->NAtoms(), 0u);
    }
  }
}

// Cancelling the field matching is no failure: nothing is imported and no log is begun.
TEST_F(ImportFailuresTest, CancellingTheFieldMatchingImportsNothing) {
  OpenFilled(2);
  ProgramOptions().ImportDouplicated = 1;
  matchAnswer = false;
  // Returns true although nothing was stored, so the result alone does not tell a caller that
  // records were imported.
  EXPECT_TRUE(ImportSDF(*child, WriteSD("some.sdf", Records(3, 5)), true));
  EXPECT_EQ(matchings, 1);
  EXPECT_EQ(db()->NTotalPhysical(), 2);
  EXPECT_FALSE(std::filesystem::exists(folder.Name("import.log")));
  EXPECT_TRUE(Results().empty());
}

// The log is written as the disk allows: a full disk under it stops nothing and raises nothing.
TEST_F(ImportFailuresTest, AFullDiskUnderTheLogStopsNothing) {
  OpenFilled(1);
  ProgramOptions().ImportDouplicated = 1;
  const AnsiString source = WriteSD("five.sdf", Records(3, 7));
  TScopedFileFaults faults;
  // With no operation let through and no end to the failures, the log fails from its first use on.
  AddFileFault({TFileOperation::Any, folder.Name("import.log"), ENOSPC, 0, kFailAlways, 0});
  bool imported = false;
  EXPECT_NO_THROW(imported = ImportSDF(*child, source, true));
  // Shows that the import did try to use the log; without a fired fault the test would prove
  // nothing.
  EXPECT_GT(FileFaultsFired(), 0);
  ClearFileFaults();
  EXPECT_TRUE(imported);
  ASSERT_EQ(db()->NTotalPhysical(), 6);
  const int32_t smiles = db()->FDBContent->FindField("SMILES", -1);
  // One record was there before and the file starts at sample record 3, so stored record r comes
  // from r + 1: 2 from 3, 6 from 7.
  for (int32_t r = 2; r <= 6; ++r) {
    ASSERT_TRUE(db()->ReadEntry(r));
    EXPECT_EQ(db()->FOneEntry->EntryContent(static_cast<uint32_t>(smiles))->AsString(), NCISampleRecord(r + 1).Item("SMILES"));
  }
  EXPECT_EQ(Results().size(), 1u);
}

}  // namespace
