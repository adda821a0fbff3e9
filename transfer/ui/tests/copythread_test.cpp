// The copy thread over real databases: the data files it writes in each layout, its parts, the
// copy opened by the engine, a source block that cannot be read, and what a failure or a kill
// leaves behind.

#include "transfer/copythread.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/tests/scratchfolder.h"
#include "engine/datafiles.h"
#include "engine/dbmanager.h"
#include "forms/testing/fixturedatabase.h"
#include "platform/rtl/filefaults.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/msgbox.h"
#include "transfer/partfilename.h"
#include "transfer/ui/tests/copysource.h"
#include "transfer/ui/tests/exportrun.h"

namespace {

using TWatchedCopy = TWatchedExport<TCopyThread>;

// Copies the records of Source (List: these physical numbers) into Target in parts of PartSize, as
// the command does: the engine writes each part's definition, the thread fills the data files.
int32_t Copy(TDBManager& Source, const AnsiString& Target, int32_t OldVersion, int32_t PartSize = 2000000000,
             const TInt32List* List = nullptr, int32_t* BaseError = nullptr) {
  const int32_t total = List ? List->Count() : Source.NTotalPhysical();
  for (int32_t p = 1; p <= (total - 1) / std::min(PartSize, total) + 1; ++p)
    EXPECT_TRUE(Source.CopyToNewBase(MakePartBaseName(Target, p, PartSize, total), List, true, OldVersion));
  TExportOutcome outcome;
  auto* thread = new TWatchedCopy(outcome, Target, &Source, List, nullptr, PartSize);
  thread->SetOldVersion(OldVersion);
  int32_t baseError = 0;
  thread->OnTerminate = [&outcome, &baseError, thread](TObject*) {
    ++outcome.EndCalls;
    outcome.ErrCode = thread->ErrCode();
    baseError = thread->baseError();
  };
  RunExport(thread, outcome);
  if (BaseError) *BaseError = baseError;
  return outcome.ErrCode;
}

class CopyThreadTest : public ::testing::Test {
 protected:
  // Older copies are converted when they are opened: the question is answered Yes.
  void AnswerYes(int Times) {
    for (int k = 0; k < Times; ++k) boxes->Answer(mrYes);
  }
  ScratchFolder folder;
  std::shared_ptr<TScriptedMessageBoxPresenter> boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scope{boxes};
};

// The records of each data file of a copy, by layout, size and tables.
struct TLimitCase {
  const char* Name;
  int32_t Records;
  bool SubTable;
  int32_t OldVersion;
  std::vector<int32_t> PerFile;  // records in data files 0, 1, ... of every table written
  int32_t Tables;                // tables with data files in the copy
};

class CopyLimits : public CopyThreadTest, public ::testing::WithParamInterface<TLimitCase> {};

TEST_P(CopyLimits, StartsANewDataFileAtTheLimit) {
  const TLimitCase& c = GetParam();
  auto source = OpenFixtureDatabase(MakeBulkSource(folder.Path(), "bulk", c.Records, c.SubTable));
  ASSERT_EQ(source->NTotalPhysical(), c.Records);
  const AnsiString target = folder.Name("copy");
  ASSERT_EQ(Copy(*source, target, c.OldVersion), 0);
  for (int32_t t = 0; t < MaxTables; ++t)
    EXPECT_EQ(BlockCounts(target, t), t < c.Tables ? c.PerFile : std::vector<int32_t>{}) << "table " << t;
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, CopyLimits,
    ::testing::Values(TLimitCase{"CurrentWithSubTable", 45000, true, 0, {20000, 20000, 5000}, 2},
                      TLimitCase{"CurrentMainTableOnly", 21000, false, 0, {20000, 1000}, 1},
                      TLimitCase{"Older2WithSubTable", 11000, true, 2, {5000, 5000, 1000}, 2},
                      TLimitCase{"Older3", 5000, true, 3, {5000}, 2},
                      TLimitCase{"Older1WritesTheMainTableOnly", 6000, true, 1, {5000, 1000}, 1}),
    [](const ::testing::TestParamInfo<TLimitCase>& p) { return std::string(p.param.Name); });

// A copy in the current layout holds the source's blocks unchanged and opens with the same records;
// a record list copies those records in its order.
TEST_F(CopyThreadTest, TheCurrentLayoutCopiesTheBlocksAndOpens) {
  auto source = OpenFixtureDatabase(MakeFixtureDatabase(folder.Path(), "nci", 30));
  ASSERT_EQ(Copy(*source, folder.Name("whole"), 0), 0);
  EXPECT_EQ(FileBytes(folder.Name("whole.000")), FileBytes(folder.Name("nci.000")));
  auto whole = OpenFixtureDatabase(folder.Name("whole"));
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->NTotalPhysical(), 30);

  TInt32List list;
  for (int32_t en : {7, 3, 30}) list.Add(en);
  ASSERT_EQ(Copy(*source, folder.Name("some"), 0, 2000000000, &list), 0);
  auto some = OpenFixtureDatabase(folder.Name("some"));
  ASSERT_TRUE(some);
  ASSERT_EQ(some->NTotalPhysical(), 3);
  for (int32_t k = 0; k < 3; ++k) {
    ASSERT_TRUE(source->ReadEntry(list.AsLongint(k)));
    ASSERT_TRUE(some->ReadEntry(k + 1));
    EXPECT_EQ(some->FOneEntry->ContentFromName("Index")->FL[0], source->FOneEntry->ContentFromName("Index")->FL[0]);
    EXPECT_EQ(some->FOneEntry->ContentFromName("SMILES")->FS[0], source->FOneEntry->ContentFromName("SMILES")->FS[0]);
    EXPECT_EQ(some->FOneEntry->EntryContent(0)->FMolecule->UnC1(), source->FOneEntry->EntryContent(0)->FMolecule->UnC1());
  }
}

// Copies for the older programs open through the engine's conversion of those versions, with the
// source's values and structures.
class CopyOlder : public CopyThreadTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(CopyOlder, OpensThroughTheConversionWithTheSameValues) {
  auto source = OpenFixtureDatabase(MakeFixtureDatabase(folder.Path(), "nci", 12));
  const AnsiString target = folder.Name("old");
  ASSERT_EQ(Copy(*source, target, GetParam()), 0);
  AnswerYes(3);
  auto copy = OpenFixtureDatabase(target);
  ASSERT_TRUE(copy);
  ASSERT_EQ(copy->NTotalPhysical(), 12);
  for (int32_t en = 1; en <= 12; ++en) {
    ASSERT_TRUE(source->ReadEntry(en));
    ASSERT_TRUE(copy->ReadEntry(en)) << en;
    const TFullEntryContent &a = *source->FOneEntry, &b = *copy->FOneEntry;
    EXPECT_EQ(b.ContentFromName("Index")->FL[0], a.ContentFromName("Index")->FL[0]);
    EXPECT_EQ(b.ContentFromName("SMILES")->FS[0], a.ContentFromName("SMILES")->FS[0]);
    ASSERT_TRUE(b.EntryContent(0)->FMolecule);
    EXPECT_EQ(b.EntryContent(0)->FMolecule->FAtom->NAtoms(), a.EntryContent(0)->FMolecule->FAtom->NAtoms());
    EXPECT_EQ(b.EntryContent(0)->FMolecule->FBond->NBonds(), a.EntryContent(0)->FMolecule->FBond->NBonds());
    EXPECT_EQ(b.EntryContent(0)->FMolecule->UnC1(), a.EntryContent(0)->FMolecule->UnC1());
  }
}

INSTANTIATE_TEST_SUITE_P(Versions, CopyOlder, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int32_t>& p) { return "Version" + std::to_string(p.param); });

// Parts of 1,000: 2,500 records give 1,000, 1,000 and 500, exactly 2,000 give two parts.
TEST_F(CopyThreadTest, SplitsIntoPartsOfTheSize) {
  auto source = OpenFixtureDatabase(MakeBulkSource(folder.Path(), "bulk", 2500, true));
  const AnsiString target = folder.Name("parts");
  ASSERT_EQ(Copy(*source, target, 0, 1000), 0);
  for (int32_t t = 0; t < 2; ++t) {
    EXPECT_EQ(BlockCounts(target + "_1", t), std::vector<int32_t>{1000});
    EXPECT_EQ(BlockCounts(target + "_2", t), std::vector<int32_t>{1000});
    EXPECT_EQ(BlockCounts(target + "_3", t), std::vector<int32_t>{500});
  }
  auto third = OpenFixtureDatabase(target + "_3");
  ASSERT_TRUE(third);
  EXPECT_EQ(third->NTotalPhysical(), 500);
  ASSERT_TRUE(third->ReadEntry(1));
  EXPECT_EQ(third->FOneEntry->EntryContent(kBulkCount)->FL[0], 2001);
  EXPECT_EQ(third->FOneEntry->EntryContent(kBulkNote)->FS[0], "note 2001");

  TInt32List first;
  for (int32_t en = 1; en <= 2000; ++en) first.Add(en);
  ASSERT_EQ(Copy(*source, folder.Name("even"), 0, 1000, &first), 0);
  EXPECT_TRUE(FileExists(folder.Name("even_2.000")));
  EXPECT_FALSE(FileExists(folder.Name("even_3.zov")));
  EXPECT_FALSE(FileExists(folder.Name("even_3.000")));
}

// A source block that cannot be read costs the record that table's values; the copy goes on and
// asks for the source's address cache to be rebuilt.
TEST_F(CopyThreadTest, AnUnreadableSubTableBlockLosesOnlyThatTable) {
  auto source = OpenFixtureDatabase(MakeBulkSource(folder.Path(), "bulk", 100, true));
  const AnsiString note = folder.Name("bulk_1.000");
  std::filesystem::resize_file(note.c_str(), std::filesystem::file_size(note.c_str()) / 2);
  int32_t baseError = 0;
  ASSERT_EQ(Copy(*source, folder.Name("copy"), 0, 2000000000, nullptr, &baseError), 0);
  EXPECT_EQ(baseError, -1);
  EXPECT_EQ(BlockCounts(folder.Name("copy"), 0), std::vector<int32_t>{100});
  const std::vector<int32_t> notes = BlockCounts(folder.Name("copy"), 1);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_GT(notes[0], 40);
  EXPECT_LT(notes[0], 60);
}

// A write that fails ends the copy with -2 and removes the part under way; finished parts and the
// source stay as they were.
struct TFailCase {
  const char* Name;
  const char* Pattern;   // the target file whose write fails
  int64_t BytesWritten;  // what the failing write still writes
  std::vector<std::string> Left;
};

class CopyFailure : public CopyThreadTest, public ::testing::WithParamInterface<TFailCase> {};

TEST_P(CopyFailure, DeletesThePartUnderWay) {
  const TFailCase& c = GetParam();
  std::filesystem::create_directory(folder.Name("src").c_str());
  std::filesystem::create_directory(folder.Name("out").c_str());
  const AnsiString base = MakeBulkSource(folder.Name("src"), "bulk", 2500, true);
  auto source = OpenFixtureDatabase(base);
  const auto before = FolderBytes(folder.Name("src"));
  const AnsiString target = folder.Name("out/copy");
  for (int32_t p = 1; p <= 3; ++p) ASSERT_TRUE(source->CopyToNewBase(MakePartBaseName(target, p, 1000, 2500), nullptr, true, 0));
  TScopedFileFaults faults;
  AddFileFault({TFileOperation::Write, c.Pattern, ENOSPC, 0, 1, c.BytesWritten});
  TExportOutcome outcome;
  RunExport(new TWatchedCopy(outcome, target, source.get(), nullptr, nullptr, 1000), outcome);
  ClearFileFaults();
  EXPECT_EQ(outcome.ErrCode, -2);
  std::vector<std::string> left = FolderFiles(folder.Name("out"));
  EXPECT_EQ(left, c.Left);
  EXPECT_EQ(FolderBytes(folder.Name("src")), before);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, CopyFailure,
    ::testing::Values(
        // Part 1 fills the disk half-way: nothing of it stays, nor the definitions of the parts
        // the copy did not reach.
        TFailCase{"DiskFullInPart1", "copy_1.000", 5000, {}},
        TFailCase{"WriteFaultInPart2",
                  "copy_2_1.000",
                  0,
                  {"copy_1.000", "copy_1.zov", "copy_1_1.000", "copy_1_1.dbp"}}),
    [](const ::testing::TestParamInfo<TFailCase>& p) { return std::string(p.param.Name); });

// A target folder that cannot be written: the engine refuses the definition, so no part is made.
TEST_F(CopyThreadTest, AnUnwritableFolderMakesNoPart) {
  std::filesystem::permissions(folder.Path(), std::filesystem::perms::all, std::filesystem::perm_options::add);
  const AnsiString base = MakeBulkSource(folder.Path(), "bulk", 50, false);
  { OpenFixtureDatabase(base); }
  std::filesystem::permissions(folder.Path(), std::filesystem::perms::all, std::filesystem::perm_options::add);
  std::filesystem::create_directory(folder.Name("locked").c_str());
  std::filesystem::permissions(folder.Name("locked").c_str(),
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                   std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
  const AnsiString target = folder.Name("locked/copy");
  const int code = RunInChild([&] {
    DropSuperuser();
    auto source = OpenFixtureDatabase(base);
    if (!source) return 2;
    if (source->CopyToNewBase(target, nullptr, true, 0)) return 3;
    const auto requests = boxes->Requests();
    return !requests.empty() && requests.back().Text == "Can not create file: " + target + "." ? 0 : 4;
  });
  std::filesystem::permissions(folder.Name("locked").c_str(), std::filesystem::perms::owner_all);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(FolderFiles(folder.Name("locked")), std::vector<std::string>{});
}

// Killed at seeded writes, the copy leaves the source byte for byte as it was, and it opens.
TEST_F(CopyThreadTest, AKilledCopyLeavesTheSourceIntact) {
  std::filesystem::create_directory(folder.Name("src").c_str());
  std::filesystem::create_directory(folder.Name("out").c_str());
  const AnsiString base = MakeBulkSource(folder.Name("src"), "bulk", 3000, true);
  { OpenFixtureDatabase(base); }
  const auto before = FolderBytes(folder.Name("src"));
  for (int seed : {0, 1, 3, 5}) {
    SCOPED_TRACE(seed);
    const int code = RunInChild([&] {
      auto source = OpenFixtureDatabase(base);
      for (int32_t p = 1; p <= 3; ++p)
        if (!source->CopyToNewBase(MakePartBaseName(folder.Name("out/copy"), p, 1000, 3000), nullptr, true, 0))
          return 3;
      AddFileFault({TFileOperation::Write, "copy*", ENOSPC, seed, 1, 100, true});
      TExportOutcome outcome;
      RunExport(new TWatchedCopy(outcome, folder.Name("out/copy"), source.get(), nullptr, nullptr, 1000), outcome);
      return 4;
    });
    EXPECT_EQ(code, -1);
    EXPECT_EQ(FolderBytes(folder.Name("src")), before);
    auto reopened = OpenFixtureDatabase(base);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->NTotalPhysical(), 3000);
  }
}

}  // namespace
