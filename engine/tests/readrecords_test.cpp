// Reading records: the full read and its bounds, missing sub-table files, the upgrade of old
// structure records, the quick reads that keep a file open, worker threads, protected structures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "core/protectedvalue.h"
#include "core/story.h"
#include "core/tests/scratchfolder.h"
#include "engine/tests/namedforms.h"
#include "engine/tests/testdatabase.h"
#include "platform/rtl/filefaults.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/pascalfile.h"

namespace {

namespace fs = std::filesystem;

// The test database with data files 0 to 2 of both tables (40, 53 and 66 records, structures in
// file 1) opened by an engine.
class ReadTest : public testing::Test {
 protected:
  void SetUp() override {
    RegisterPrintFormStore([] { return std::make_unique<TNamedForms>(); });
  }
  void TearDown() override { RegisterPrintFormStore(nullptr); }

  void WriteDatabase() {
    d.db.FDBFormContent = std::make_unique<TFullFormContent>();
    d.db.FDBTableContent = std::make_unique<TFullTableContent>();
    d.db.FDBPrintFormContent = std::make_unique<TNamedForms>();
    ASSERT_TRUE(d.db.SaveDBFile("", 11));
    for (int32_t t = 0; t < 2; ++t)
      for (int32_t n = 0; n < 3; ++n) offsets[t][n] = d.WriteFile(t, n, first[n], count[n], n == 1);
  }
  std::unique_ptr<TDBManager> Open() {
    return std::make_unique<TDBManager>(nullptr, nullptr, d.db.BaseName(), nullptr, "", false, false);
  }
  // The record's values as one text: name, count and note.
  static std::string Text(const TFullEntryContent& c) {
    return c.EntryContent(kNameField)->FS[0] + "|" + std::to_string(c.EntryContent(kCountField)->FL[0]) +
           "|" + c.EntryContent(kNoteField)->FS[0];
  }
  static std::string Expected(int32_t k) {
    return "record " + std::to_string(k) + std::string(static_cast<size_t>(k % 7), '-') + "|" +
           std::to_string(k) + "|note " + std::to_string(k);
  }

  const int32_t first[3] = {1, 41, 94}, count[3] = {40, 53, 66};
  std::vector<int32_t> offsets[2][3];
  TTestDatabase d;
};

TEST_F(ReadTest, ReadEntryReadsEveryTableWithinTheBounds) {
  WriteDatabase();
  const auto db = Open();
  ASSERT_EQ(db->NTotalPhysical(), 159);
  ASSERT_TRUE(db->ReadEntry(45));
  EXPECT_EQ(Text(*db->FOneEntry), Expected(45));
  EXPECT_EQ(db->FOneEntry->EntryContent(kStructureField)->FMolecule->FAtom->NAtoms(), 1u);  // 45 % 5 + 1
  for (int32_t outside : {0, 160, -3}) {
    EXPECT_FALSE(db->ReadEntry(outside)) << outside;
    EXPECT_EQ(db->FLastReadEntry, 45);
  }
  ASSERT_TRUE(db->ReadEntry(159));
  EXPECT_EQ(db->FLastReadEntry, 159);
  EXPECT_EQ(Text(*db->FOneEntry), Expected(159));
  TFullEntryContent mine(db->FDBContent.get(), nullptr, 0, 0);
  ASSERT_TRUE(db->ReadExternalContent(94, &mine));
  EXPECT_EQ(Text(mine), Expected(94));
  EXPECT_EQ(db->FLastReadEntry, 159);
  EXPECT_FALSE(db->ReadExternalContent(160, &mine));
  EXPECT_FALSE(db->ReadExternalContent(1, nullptr));
  db->FIsBusy = true;
  EXPECT_FALSE(db->ReadEntry(1));
}

// Another record's sub-table values must not pass for this record's: they are emptied, the rest
// of the record reads, and the missing file is logged once.
TEST_F(ReadTest, ASubTableFileDeletedBehindTheEngineGivesEmptyValues) {
  WriteDatabase();
  const auto db = Open();
  const ScratchFolder logFolder;
  StoryInitialize(logFolder.Name("PSTORY.TXT"));
  ASSERT_TRUE(db->ReadEntry(1));
  EXPECT_EQ(Text(*db->FOneEntry), Expected(1));
  fs::remove(d.Path(1, 1));
  ASSERT_TRUE(db->ReadEntry(45));
  EXPECT_EQ(db->FOneEntry->EntryContent(kNoteField)->FS[0], "");
  EXPECT_EQ(db->FOneEntry->EntryContent(kCountField)->FL[0], 45);
  TFullEntryContent mine(db->FDBContent.get(), nullptr, 0, 0);
  ASSERT_TRUE(db->ReadExternalContent(1, &mine));
  ASSERT_TRUE(db->ReadExternalContent(46, &mine));
  EXPECT_EQ(mine.EntryContent(kNoteField)->FS[0], "");
  EXPECT_EQ(mine.EntryContent(kCountField)->FL[0], 46);
  StoryFinalize();
  const std::string log = ScratchFolder::Read(logFolder.Name("PSTORY.TXT"));
  const std::string line = "File " + d.Path(1, 1) + " does not exist";
  const size_t at = log.find(line);
  ASSERT_NE(at, std::string::npos) << log;
  EXPECT_EQ(log.find(line, at + 1), std::string::npos) << log;
}

TEST_F(ReadTest, ADamagedRecordIsFalseAndTheFilesStayWhenScanned) {
  WriteDatabase();
  const auto db = Open();
  // Record 3 of sub-table file 0 becomes unreadable after the scan.
  std::string bytes = ReadBytes(d.Path(1, 0));
  const int32_t huge = 0x7FFFFFF0;
  bytes.replace(static_cast<size_t>(offsets[1][0][2]), 4, reinterpret_cast<const char*>(&huge), 4);
  WriteBytes(d.Path(1, 0), bytes);
  EXPECT_FALSE(db->ReadEntry(3));
  EXPECT_FALSE(db->FIsBusy);
  EXPECT_TRUE(db->ReadEntry(4));
}

struct UpgradeCase {
  const char* name;
  bool readOnly;
  int failingWrite;      // 1 the codes, 2 the version word, 0 none
  int64_t bytesWritten;  // by the failing write
};

class UpgradeTest : public ReadTest, public testing::WithParamInterface<UpgradeCase> {};

// Structure records of data version 1025 get their codes again: on disk the version becomes 1026,
// followed by the codes where they changed; a read-only database is never written. A write that
// stops at any point (a full disk, a kill) leaves a record that the next read upgrades in full.
TEST_P(UpgradeTest, OldStructureRecordsAreMarkedWithTheirNewCodes) {
  const UpgradeCase& c = GetParam();
  WriteDatabase();
  // Data file 1 rewritten with version-1025 structure records whose stored codes are zero.
  TFullEntryContent writer(d.db.FDBContent.get(), nullptr, 0, 0);
  writer.EntryContent(kStructureField)->SetOldVersionWrite(2);
  File f;
  AssignFile(f, d.Path(0, 1));
  Rewrite(f, 1);
  std::vector<int32_t> starts{0};
  for (int32_t k = 41; k < 41 + 53; ++k) {
    TTestDatabase::Fill(writer, k, true);
    starts.push_back(starts.back() + writer.SaveToFile(f, 0));
  }
  CloseFile(f);
  std::string bytes = ReadBytes(d.Path(0, 1));
  for (size_t r = 0; r + 1 < starts.size(); ++r) {
    const uint16_t version = 1025;
    bytes.replace(static_cast<size_t>(starts[r]) + 4, 2, reinterpret_cast<const char*>(&version), 2);
    bytes.replace(static_cast<size_t>(starts[r]) + 6, 8, std::string(8, '\0'));
  }
  WriteBytes(d.Path(0, 1), bytes);
  const auto db = Open();
  db->FIsReadOnly = c.readOnly;
  {
    TScopedFileFaults faults;
    if (c.failingWrite > 0)
      AddFileFault({TFileOperation::Write, "chem.001", EIO, c.failingWrite - 1, 1, c.bytesWritten});
    ASSERT_TRUE(db->ReadEntry(43));  // record 3 of file 1: a chain of 4 carbons
    EXPECT_EQ(FileFaultsFired(), c.failingWrite > 0 ? 1 : 0);
  }
  const auto chain = TTestDatabase::Chain(4);
  const TSimpleMolecule& mol = *db->FOneEntry->EntryContent(kStructureField)->FMolecule;
  EXPECT_EQ(mol.UnC1(), c.readOnly ? 0 : chain->UnC1());
  EXPECT_EQ(mol.UnC2(), c.readOnly ? 0 : chain->UnC2());
  std::string expected = bytes;
  if (!c.readOnly) {
    const uint16_t version = 1026;
    const int32_t codes[2] = {chain->UnC1(), chain->UnC2()};
    expected.replace(static_cast<size_t>(starts[2]) + 4, 2, reinterpret_cast<const char*>(&version), 2);
    expected.replace(static_cast<size_t>(starts[2]) + 6, 8, reinterpret_cast<const char*>(codes), 8);
  }
  if (c.failingWrite == 0) {
    EXPECT_EQ(ReadBytes(d.Path(0, 1)), expected);
  }
  ASSERT_TRUE(db->ReadEntry(43));
  EXPECT_EQ(ReadBytes(d.Path(0, 1)), expected);
  ASSERT_TRUE(db->ReadEntry(44));
  EXPECT_EQ(Text(*db->FOneEntry), Expected(44));
}

INSTANTIATE_TEST_SUITE_P(Databases, UpgradeTest,
                         testing::Values(UpgradeCase{"Writable", false, 0, 0},
                                         UpgradeCase{"ReadOnly", true, 0, 0},
                                         UpgradeCase{"CodesCutShort", false, 1, 3},
                                         UpgradeCase{"VersionNotWritten", false, 2, 0},
                                         UpgradeCase{"VersionCutShort", false, 2, 1}),
                         [](const auto& p) { return std::string(p.param.name); });

// The descriptors of this process that hold the file open.
int OpenDescriptors(const std::string& Path) {
  int found = 0;
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    const fs::path target = fs::read_symlink(entry.path(), error);
    if (!error && target == fs::path(Path)) ++found;
  }
  return found;
}

TEST_F(ReadTest, QuickReadsKeepOneDataFileOpen) {
  WriteDatabase();
  const auto db = Open();
  int F = -1;
  int32_t ELast = -1;
  ASSERT_TRUE(db->ReadQuickEntry(F, 1, ELast, true, 0));
  const int first = F;
  for (int32_t run = 0; run < 2; ++run)
    for (int32_t k = 1; k <= 40; ++k) {
      ASSERT_TRUE(db->ReadQuickEntry(F, k, ELast, true, 0));
      EXPECT_EQ(db->FOneEntry->EntryContent(kNameField)->FS[0], Expected(k).substr(0, Expected(k).find('|')));
    }
  EXPECT_EQ(F, first);
  EXPECT_EQ(ELast, 0);
  EXPECT_EQ(OpenDescriptors(d.Path(0, 0)), 1);
  ASSERT_TRUE(db->ReadQuickEntry(F, 41, ELast, true, 0));
  EXPECT_EQ(ELast, 1);
  EXPECT_EQ(OpenDescriptors(d.Path(0, 0)), 0);
  EXPECT_EQ(OpenDescriptors(d.Path(0, 1)), 1);
  // Without decoding only the structure is refreshed, from its record header.
  const AnsiString name = db->FOneEntry->EntryContent(kNameField)->FS[0];
  ASSERT_TRUE(db->ReadQuickEntry(F, 42, ELast, false, 0));
  EXPECT_EQ(db->FOneEntry->EntryContent(kNameField)->FS[0], name);
  // The sub-table through its own pair.
  int G = -1;
  int32_t GLast = -1;
  ASSERT_TRUE(db->ReadQuickEntry(G, 100, GLast, true, 1));
  EXPECT_EQ(db->FOneEntry->EntryContent(kNoteField)->FS[0], "note 100");
  EXPECT_FALSE(db->ReadQuickEntry(G, 160, GLast, true, 1));
  FileClose(F);
  FileClose(G);
}

// Eight worker threads, each with its own content and handle pair, read every record while the
// main thread reads through the shared buffer: each gets what a single thread gets.
TEST_F(ReadTest, ThreadedWorkersReadWhatOneThreadReads) {
  WriteDatabase();
  const auto db = Open();
  const int32_t total = db->NTotalPhysical();
  const auto readAll = [&](std::vector<std::string>& out) {
    TFullEntryContent content(db->FDBContent.get(), nullptr, 0, 0);
    int F = -1, G = -1;
    int32_t ELast = -1, GLast = -1;
    for (int32_t k = 1; k <= total; ++k) {
      const bool main = db->ReadQuickEntryInExternal(&content, F, k, ELast, true, 0);
      const bool sub = db->ReadQuickEntryInExternal(&content, G, k, GLast, true, 1);
      const TDrawMolecule* mol = content.EntryContent(kStructureField)->FMolecule.get();
      out.push_back(std::to_string(main && sub) + Text(content) +
                    std::to_string(mol ? mol->FAtom->NAtoms() : 0));
    }
    if (ELast >= 0) FileClose(F);
    if (GLast >= 0) FileClose(G);
  };
  std::vector<std::string> reference;
  readAll(reference);
  for (int32_t k = 1; k <= total; ++k)
    EXPECT_EQ(reference[static_cast<size_t>(k - 1)].substr(1, Expected(k).size()), Expected(k));
  std::vector<std::vector<std::string>> results(8);
  std::vector<std::thread> threads;
  for (auto& result : results) threads.emplace_back([&] { readAll(result); });
  for (int32_t k = 1; k <= total; ++k) EXPECT_TRUE(db->ReadEntry(k));
  for (auto& thread : threads) thread.join();
  for (const auto& result : results) EXPECT_EQ(result, reference);
}

// A protected structure field stores its bonds masked; the quick structure read unmasks them as
// the record reader does.
TEST_F(ReadTest, ReadQuickStructureUnmasksProtectedStructures) {
  d.db.FDBContent->SetProtectedFlag(kStructureField, true);
  WriteDatabase();
  const auto db = Open();
  File F;
  int32_t ELast = -1;
  TDrawMolecule mol;
  for (int32_t k : {44, 45, 60}) {
    ASSERT_TRUE(db->ReadQuickStructure(F, k, ELast, &mol, true)) << k;
    const auto chain = TTestDatabase::Chain(k % 5 + 1);
    ASSERT_EQ(mol.FBond->NBonds(), chain->FBond->NBonds()) << k;
    for (uint32_t b = 1; b <= mol.FBond->NBonds(); ++b) {
      EXPECT_EQ(mol.FBond->AT(b, 1), chain->FBond->AT(b, 1));
      EXPECT_EQ(mol.FBond->AT(b, 2), chain->FBond->AT(b, 2));
    }
    ASSERT_TRUE(db->ReadEntry(k));
    const TBondArray& bonds = *db->FOneEntry->EntryContent(kStructureField)->FMolecule->FBond;
    ASSERT_EQ(bonds.NBonds(), chain->FBond->NBonds());
    if (bonds.NBonds() > 0) {
      EXPECT_EQ(bonds.AT(1, 2), chain->FBond->AT(1, 2));
    }
  }
  EXPECT_EQ(ELast, 1);
  EXPECT_FALSE(db->ReadQuickStructure(F, 0, ELast, &mol, true));
  EXPECT_FALSE(db->ReadQuickStructure(F, 1, ELast, nullptr, true));
  CloseFile(F);
}

}  // namespace
