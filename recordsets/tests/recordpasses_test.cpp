// The passes over catalogue records: supplier texts parsed and cleaned, structure codes recomputed,
// supplier texts searched for the texts of a list; a read-only database, missing fields, and
// processes killed while modes 1 and 2 save records.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/tests/killharness.h"
#include "platform/rtl/exception.h"
#include "recordsets/suppliertext.h"
#include "recordsets/tests/catalogue.h"

namespace {

// Checks the parser and cleaner of supplier texts against a table of cases, then runs the passes
// over a four-record catalogue and judges them by return value, stored fields, Marks and the bytes
// on disk. Mode packs the arguments into a TAnalogOperation, whose code selects the work: 1
// recomputes structure codes, 2 cleans supplier texts, 3 searches them. The fixture builds its
// catalogue anew for every test. The last test closes that catalogue and lets child processes work
// on copies of its files, so that each interruption starts from the same bytes.
struct TCleanCase {
  const char* Name;
  const char* Text;
  int32_t Flags, ParsingMode;
  const char *Remove, *First;
  const char* Expected;  // "" : nothing deleted
};

class CleanSupplierText : public testing::TestWithParam<TCleanCase> {};

TEST_P(CleanSupplierText, GivesTheRebuiltText) {
  const TCleanCase& c = GetParam();
  const std::vector<AnsiString> remove = SupplierNameList(c.Remove), first = SupplierNameList(c.First);
  TSupplierEntries e = ParseSupplierText(c.Text, remove, c.ParsingMode);
  const bool deleted = CleanSupplierEntries(e, c.Flags, remove, first);
  EXPECT_EQ(deleted ? SupplierText(e) : AnsiString(), c.Expected);
}

// In mode 0 a name from the lists still ends an entry: with BETA to remove, "ACME:1 BETA:2;"
// splits in two and flag 1 drops the second. Without a list the same shape stays one entry, so
// nothing is deleted. Names in the second list lose against an equal identifier even when they
// come first: "BETA:12; ACME:12;" with beta listed keeps ACME.
const TCleanCase kCleanCases[] = {
    {"EqualIdentifiersKeepTheFirst", "ACME:12; BETA:12; GAMMA:7;", 2, 0, "", "", "ACME:12; GAMMA:7;"},
    {"TheSecondListDeletesItsEntry", "ACME:12; BETA:12; GAMMA:7;", 2, 0, "", "beta", "ACME:12; GAMMA:7;"},
    {"TheSecondListWhateverTheOrder", "BETA:12; ACME:12; GAMMA:7;", 2, 0, "", " Beta ,", "ACME:12; GAMMA:7;"},
    {"ParsingModeOneSplitsAtTheSecondName", "ACME:12 BETA:7; ACME:7;", 2, 1, "", "", "ACME:12; BETA:7;"},
    {"ParsingModeZeroKeepsOneEntry", "ACME:12 BETA:7; GAMMA:7;", 2, 0, "", "", ""},
    {"RemovingTheOnlyEntryLeavesNone", "ACME:12;", 1, 0, "acme", "", ""},
    {"RemovingNamedSuppliers", "ACME:1; BETA:2; acme:3;", 1, 0, "ACME", "", "BETA:2;"},
    {"KnownNameEndsAnEntry", "ACME:1 BETA:2;", 1, 0, "BETA", "", "ACME:1;"},
    {"EqualNamesAndIdentifiers", "ACME:1; acme:1; ACME:2; BETA:1;", 4, 0, "", "", "ACME:1; ACME:2; BETA:1;"},
    {"EqualNamesOnly", "ACME:1; ACME:2; A:3; A:4;", 8 | 2, 0, "", "", "ACME:1; A:3; A:4;"},
};
INSTANTIATE_TEST_SUITE_P(Cases, CleanSupplierText, testing::ValuesIn(kCleanCases),
                         [](const auto& p) { return std::string(p.param.Name); });

// A file that cannot be opened gives an empty string, because the iterators meet the end at once.
std::string ReadText(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The map is ordered by file name, so two snapshots compare equal whatever order the directory
// iterator returns. Subfolders are left out.
std::map<std::string, std::string> FolderBytes(const std::string& Folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(Folder))
    if (entry.is_regular_file()) files[entry.path().filename().string()] = ReadText(entry.path().string());
  return files;
}

TAnalogOperation Mode(int64_t Code, int32_t Flags = 0, const char* S1 = "", const char* S2 = "") {
  TAnalogOperation op;
  op.Operation = Code;
  op.IntData1 = Flags;
  op.StringData1 = S1;
  op.StringData2 = S2;
  return op;
}

// ACME and BETA share identifier 12, so mode 2 with flag 2 turns kDirty into kClean. The kill test
// relies on this pair: a stored text must be exactly one of the two.
const char* const kDirty = "ACME:12; BETA:12; GAMMA:7;";
const char* const kClean = "ACME:12; GAMMA:7;";

class RecordPasses : public testing::Test {
 protected:
  void SetUp() override {
    blocks = MolfileBlocks(kNciSample, 4);
    c.Build({{blocks[0], "C1", kClean},
             {blocks[1], "C2", kDirty},
             {blocks[2], "C3", "ACME:12;"},
             {blocks[3], "C4", "BETA:9; beta:9;"}});
  }
  void ReopenAfterKill() {
    c.List.reset();
    c.db = std::make_unique<TDBManager>(nullptr, nullptr, c.Path("catalogue"), nullptr, "", false, false);
    c.List = std::make_unique<TEnumerator>(c.db.get());
  }
  // The record's structure stored without its fragment codes, as an older program stored it; the
  // number of codes it had.
  uint32_t SpoilCodes(int32_t Record) {
    EXPECT_TRUE(c.db->ReadEntry(Record));
    TDrawMolecule& mol = *c.db->FOneEntry->EntryContent(0)->FMolecule;
    // The count is taken before ReDim(0) empties the list, as it is the value a later
    // recomputation has to reach again.
    const uint32_t good = mol.FragmentCodeList()->MaxIndex();
    mol.FragmentCodeList()->ReDim(0);
    EXPECT_TRUE(c.db->EditEntry(Record));
    return good;
  }
  uint32_t Codes(int32_t Record) {
    EXPECT_TRUE(c.db->ReadEntry(Record));
    return c.db->FOneEntry->EntryContent(0)->FMolecule->FragmentCodeList()->MaxIndex();
  }

  TCatalogue c;
  std::vector<std::string> blocks;
};

TEST_F(RecordPasses, SupplierTextsAreCleanedFromTheCurrentRecordOn) {
  // Record 1 lies before the current record, record 3 would be left without entries.
  EXPECT_EQ(c.Run(Mode(2, 2 | 1, "GAMMA"), 2), 2);
  EXPECT_EQ(c.Field(1, kSupplier), kClean);
  // Flag 1 drops GAMMA:7 and flag 2 drops BETA:12 as the second 12, which leaves one entry. Record
  // 4 loses beta:9 in the same way, so two records were saved.
  EXPECT_EQ(c.Field(2, kSupplier), "ACME:12;");
  EXPECT_EQ(c.Field(3, kSupplier), "ACME:12;");
  EXPECT_EQ(c.Field(4, kSupplier), "BETA:9;");
  EXPECT_EQ(c.Marks, (std::map<int32_t, int32_t>{{2, 1}, {4, 1}}));
  // After a completed pass no equal identifiers are left, so the result is 0 records; -1 is kept
  // for a pass that does not run.
  EXPECT_EQ(c.Run(Mode(2, 2)), 0);
  EXPECT_EQ(c.Run(Mode(2, 0)), -1);  // no flag: nothing to do
}

TEST_F(RecordPasses, AReadOnlyDatabaseIsLeftUntouched) {
  // Gives mode 1 a record to repair, as record 2 already gives mode 2 a text to clean. Otherwise
  // unchanged bytes would prove nothing. The snapshot comes afterwards because spoiling saves the
  // record.
  SpoilCodes(2);
  const auto before = FolderBytes(c.Folder);
  c.db->FIsReadOnly = true;
  EXPECT_EQ(c.Run(Mode(2, 2)), -1);
  EXPECT_EQ(c.Run(Mode(1)), -1);
  EXPECT_TRUE(c.Marks.empty());
  EXPECT_EQ(FolderBytes(c.Folder), before);
}

TEST_F(RecordPasses, StructureCodesAreSavedOnlyWhereTheyChanged) {
  const uint32_t good = SpoilCodes(3);
  // If the structure had no codes to begin with, emptying the list would change nothing and the
  // pass would have no record to save.
  ASSERT_GT(good, 0u);
  EXPECT_EQ(c.Run(Mode(1)), 1);
  EXPECT_EQ(c.Marks, (std::map<int32_t, int32_t>{{3, 1}}));
  EXPECT_EQ(Codes(3), good);
  EXPECT_EQ(c.Run(Mode(1)), 0);
}

TEST_F(RecordPasses, SupplierSearchWritesEveryTextWithItsRecord) {
  const std::string list = c.Path("wanted.txt");
  std::ofstream(list) << "Wanted compounds\nText\nzeta\ngamma\nbeta:9\n";
  EXPECT_EQ(c.Run(Mode(3, 0, list.c_str())), 3);
  // The first two lines are headings, and the second gains the CompoundID column. Texts are
  // matched and written in upper case. GAMMA occurs in records 1 and 2 and ends up with C2, the
  // later one; beta:9 matches only record 4, since record 2 has BETA:12. ZETA is found nowhere and
  // keeps an empty column. The result 3 counts the marked records.
  EXPECT_EQ(ReadText(list + ".lst"),
            "Wanted compounds\r\nText\tCompoundID\r\nZETA\t\r\nGAMMA\tC2\r\nBETA:9\tC4\r\n");
  EXPECT_EQ(c.Marks, (std::map<int32_t, int32_t>{{1, 1}, {2, 1}, {4, 1}}));
  EXPECT_EQ(c.Run(Mode(3, 0, c.Path("missing.txt").c_str())), -1);
}

TEST(RecordPassFields, ADatabaseWithoutTheFieldsIsRefusedByName) {
  TCatalogue c;
  c.Build({{"", "C1", ""}}, false);
  for (int64_t mode : {2, 3}) {
    const std::string list = c.Path("wanted.txt");
    // The list exists and flag 2 is set because mode 3 returns -1 without its file and mode 2
    // returns -1 without a flag; either would hide the refusal tested here.
    std::ofstream(list) << "a\nb\nc\n";
    try {
      c.Run(Mode(mode, 2, list.c_str()));
      ADD_FAILURE() << "mode " << mode << " ran";
    } catch (const Exception& e) {
      EXPECT_NE(std::string(e.what()).find("Supplier_String"), std::string::npos) << e.what();
    }
  }
  EXPECT_FALSE(std::filesystem::exists(c.Path("wanted.txt.lst")));
}

// A child process cleans the supplier texts (mode 2) and then recomputes the structure codes
// (mode 1), killed at a seeded file operation or meeting a failing write there. The database then
// opens with every record in its old or its new form, and with the new form of every returned step.
TEST_F(RecordPasses, KilledAtASeededMomentEveryRecordIsOldOrNew) {
  // Every record starts dirty, so a complete first step returns 4. One spoiled structure makes a
  // complete second step return 1.
  for (int32_t r = 1; r <= 4; ++r) {
    ASSERT_TRUE(c.db->ReadEntry(r));
    c.db->FOneEntry->EntryContent(kSupplier)->FS[0] = kDirty;
    ASSERT_TRUE(c.db->EditEntry(r));
  }
  const uint32_t good = SpoilCodes(2);
  // The enumerator goes before the database it was built on, and both go before the snapshot, so
  // that it holds the files as a closed database leaves them.
  c.List.reset();
  c.db.reset();
  const auto original = FolderBytes(c.Folder);
  const std::string run = c.Folder + "_run";
  const auto freshCopy = [&] {
    std::filesystem::remove_all(run);
    std::filesystem::create_directories(run);
    // Each temporary stream is closed at the end of its statement, so the copies are complete on
    // disk when the base name is returned.
    for (const auto& [name, bytes] : original) std::ofstream(run + "/" + name, std::ios::binary) << bytes;
    return run + "/catalogue";
  };
  std::unique_ptr<TDBManager> db;
  std::unique_ptr<TEnumerator> list;
  const auto open = [&](const std::string& Base) {
    list.reset();
    db = std::make_unique<TDBManager>(nullptr, nullptr, Base, nullptr, "", false, false);
    list = std::make_unique<TEnumerator>(db.get());
  };
  // A step succeeds only with its full count, so a pass that stopped early without an exception is
  // not taken for a finished one.
  const auto step = [&](int32_t s) {
    return FindAnalogsWithSuppliers(s == 1 ? Mode(2, 2) : Mode(1), *db, *list, 1, {}, {}) == (s == 1 ? 4 : 1);
  };
  open(freshCopy());
  // A run without interruption counts the file operations of both steps, which gives the range for
  // the interruption points. Opening stays outside the count.
  const int32_t operations = CountFileOperations([&] {
    ASSERT_TRUE(step(1));
    ASSERT_TRUE(step(2));
  });
  list.reset();
  db.reset();
  ASSERT_GT(operations, 2);

  for (const TInterruptedRun& interruption : InterruptedRuns(operations, 12)) {
    SCOPED_TRACE(DescribeRun(interruption));
    const std::string base = freshCopy();
    const TChildEnd end = RunChild(
        [&] {
          // The child opens the database before arming, so operations are counted from the same
          // point as in the rehearsal.
          open(base);
          ArmInterruption(interruption);
        },
        step, 2);
    ASSERT_GE(end.Confirmed, 0);
    // A kill must show as a signal. A failing write may end the child with exit code 1, or leave
    // both steps confirmed if neither depended on it.
    const bool stopped = interruption.Kill
                             ? WIFSIGNALED(end.Status)
                             : WIFEXITED(end.Status) && (WEXITSTATUS(end.Status) == 1 || end.Confirmed == 2);
    ASSERT_TRUE(stopped) << end.Status << " after step " << end.Confirmed;
    open(base);
    for (int32_t r = 1; r <= 4; ++r) {
      ASSERT_TRUE(db->ReadEntry(r)) << r;
      const AnsiString text = db->FOneEntry->EntryContent(kSupplier)->FS[0];
      // If the child dies in step 2, Confirmed is 1: every text must then be clean, while the
      // codes of record 2 may still be 0 or already good. Any other number would be a half-written
      // record.
      EXPECT_TRUE(end.Confirmed >= 1 ? text == kClean : text == kDirty || text == kClean)
          << r << ": " << text;
    }
    ASSERT_TRUE(db->ReadEntry(2));
    const uint32_t codes = db->FOneEntry->EntryContent(0)->FMolecule->FragmentCodeList()->MaxIndex();
    EXPECT_TRUE(end.Confirmed >= 2 ? codes == good : codes == good || codes == 0) << codes;
    // Closed here because the next freshCopy deletes the folder.
    list.reset();
    db.reset();
  }
  std::filesystem::remove_all(run);
}

}  // namespace
