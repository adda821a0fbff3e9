// The benchmark database: 1,000 records of the generator's SD file appended through the engine come
// back from a fresh open with every structure and value, the key field holds their IDs and the
// structure index their screens.
#include "bench/database/benchdatabase.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/tests/scratchfolder.h"
#include "engine/dbmanager.h"
#include "engine/indexmanager.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/process.h"
#include "platform/rtl/streams.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"

namespace {

constexpr size_t kRecords = 1000;

// The structure value's stored form: what the data file must give back.
std::string StoredForm(TSingleEntry& Value) {
  TMemoryStream s;
  EXPECT_GT(Value.SaveToStream(s), 0);
  return std::string(static_cast<const char*>(s.Memory()), static_cast<size_t>(s.Size()));
}

// Runs the generator (Debian's python3 with RDKit, and Open Babel for the keys) for Records records.
void MakeSdFile(const AnsiString& Name, size_t Records = kRecords, bool Suppliers = false) {
  TProcessOptions options;
  options.Program = "/usr/bin/python3";
  options.Arguments = {AnsiString(ZARN_BENCH_DIR) + "/make_molfile_sdf.py", Name, std::to_string(Records)};
  if (Suppliers) options.Arguments.push_back("--suppliers");
  options.CaptureError = true;
  const TProcessResult run = RunProcess(options);
  ASSERT_EQ(run.ExitCode, 0) << run.Error;
}

TEST(BenchDatabaseTest, AThousandRecordsOpenAndReadBack) {
  ScratchFolder folder;
  ASSERT_NO_FATAL_FAILURE(MakeSdFile(folder.Name("bench.sdf")));
  std::vector<TBenchRecord> records = ReadBenchRecords(folder.Name("bench.sdf"), kRecords + 1);
  ASSERT_EQ(records.size(), kRecords);
  // The NCI sample's first structure is 2-methyl-p-benzoquinone.
  EXPECT_EQ(records[0].InChIKey, "VTWDKFNVVLAELH-UHFFFAOYSA-N");
  std::vector<std::string> structures;
  TSingleEntry structure(nullptr, ftv::Structure, 0, false, false, nullptr);
  for (size_t i = 0; i < kRecords; ++i) {
    EXPECT_EQ(records[i].ID, static_cast<int32_t>(i + 1));
    EXPECT_GT(records[i].Structure->FAtom->NAtoms(), 0);
    std::swap(structure.FMolecule, records[i].Structure);
    structures.push_back(StoredForm(structure));
    std::swap(structure.FMolecule, records[i].Structure);
  }

  const AnsiString base = folder.Name("bench");
  ASSERT_NE(BuildBenchDatabase(base, records), nullptr);
  // The records are the caller's again; a second build refuses the existing database.
  for (const TBenchRecord& r : records) ASSERT_NE(r.Structure, nullptr);
  EXPECT_EQ(BuildBenchDatabase(base, records), nullptr);

  TDBManager db(nullptr, nullptr, base, nullptr, "ID", false, false);
  ASSERT_EQ(db.NTotalPhysical(), static_cast<int32_t>(kRecords));
  ASSERT_NE(db.FIDStore, nullptr);
  ASSERT_EQ(db.FIDStore->MaxIndex(), kRecords);
  for (int32_t r = 1; r <= static_cast<int32_t>(kRecords); ++r) {
    SCOPED_TRACE("record " + std::to_string(r));
    const TBenchRecord& expected = records[static_cast<size_t>(r - 1)];
    int32_t key = 0;
    std::memcpy(&key, db.FIDStore->ItemPtr(static_cast<uint32_t>(r)), 4);
    EXPECT_EQ(key, r);
    ASSERT_TRUE(db.ReadEntry(r));
    TFullEntryContent& c = *db.FOneEntry;
    ASSERT_NE(c.EntryContent(kBenchStructure)->FMolecule, nullptr);
    EXPECT_EQ(StoredForm(*c.EntryContent(kBenchStructure)), structures[static_cast<size_t>(r - 1)]);
    EXPECT_EQ(c.EntryContent(kBenchInChIKey)->FS[0], expected.InChIKey);
    EXPECT_EQ(c.EntryContent(kBenchID)->FL[0], r);
    EXPECT_EQ(c.EntryContent(kBenchName)->FS[0], "Compound " + std::to_string(r));
    EXPECT_EQ(c.EntryContent(kBenchWeight)->FR[0], expected.Structure->MolWeight());
    EXPECT_GT(c.EntryContent(kBenchWeight)->FR[0], 0);
    // The structure index holds the record's screens, which a substructure search's index pass
    // needs: without them it would let no record through.
    uint32_t screens[5];
    uint32_t any = 0;
    for (int k = 1; k <= 5; ++k) any |= screens[k - 1] = expected.Structure->Screens(k);
    EXPECT_NE(any, 0u);
    ASSERT_NE(db.IndexManager(), nullptr);
    EXPECT_TRUE(db.IndexManager()->SubstructureMightPresent(r, screens));
  }

  // Read and appended one by one from the file: the same records, here with "ID" indexed.
  const AnsiString streamed = folder.Name("streamed");
  ASSERT_NE(BuildBenchDatabaseFromFile(folder.Name("bench.sdf"), streamed, kRecords, true), nullptr);
  TDBManager other(nullptr, nullptr, streamed, nullptr, "", false, false);
  ASSERT_EQ(other.NTotalPhysical(), static_cast<int32_t>(kRecords));
  ASSERT_NE(other.IndexManager(), nullptr);
  for (int32_t r : {1, 500, static_cast<int32_t>(kRecords)}) {
    ASSERT_TRUE(other.ReadEntry(r)) << r;
    EXPECT_EQ(StoredForm(*other.FOneEntry->EntryContent(kBenchStructure)),
              structures[static_cast<size_t>(r - 1)]);
    EXPECT_EQ(other.FOneEntry->EntryContent(kBenchInChIKey)->FS[0],
              records[static_cast<size_t>(r - 1)].InChIKey);
    EXPECT_EQ(other.IndexManager()->GetString(kBenchID, r), std::to_string(r));
  }
}

// The catalogue database of the generator's supplier lists: every record comes back with its
// structure, "C<ID>" and each list row for row as the SD file holds it; the lists are out of line
// as the generator writes them (one identifier more, one salt row fewer than names).
TEST(BenchDatabaseTest, TheCatalogueDatabaseHoldsTheSupplierListsOfTheFile) {
  constexpr size_t records = 40;
  ScratchFolder folder;
  ASSERT_NO_FATAL_FAILURE(MakeSdFile(folder.Name("suppliers.sdf"), records, true));
  const std::vector<TBenchRecord> read = ReadBenchRecords(folder.Name("suppliers.sdf"), records);
  ASSERT_EQ(read.size(), records);
  const AnsiString base = folder.Name("catalogue");
  ASSERT_NE(BuildCatalogueBenchDatabase(folder.Name("suppliers.sdf"), base, records), nullptr);
  EXPECT_EQ(BuildCatalogueBenchDatabase(folder.Name("suppliers.sdf"), base, records), nullptr);

  TDBManager db(nullptr, nullptr, base, nullptr, "", false, false);
  ASSERT_EQ(db.NTotalPhysical(), static_cast<int32_t>(records));
  const auto rows = [&db](const char* Name) {
    std::vector<std::string> lines;
    const TSingleEntry* value = db.FOneEntry->ContentFromName(Name);
    for (int32_t i = 0; i < value->FStrings->Count(); ++i) lines.push_back(value->FStrings->Strings(i));
    EXPECT_EQ(value->NRow(), lines.size()) << Name;
    return lines;
  };
  std::set<size_t> nameCounts;
  for (int32_t r = 1; r <= static_cast<int32_t>(records); ++r) {
    SCOPED_TRACE("record " + std::to_string(r));
    const TBenchRecord& expected = read[static_cast<size_t>(r - 1)];
    ASSERT_TRUE(db.ReadEntry(r));
    EXPECT_GT(db.FOneEntry->EntryContent(kBenchStructure)->FMolecule->FAtom->NAtoms(), 0);
    EXPECT_EQ(db.FOneEntry->ContentFromName("compoundID")->FS[0], "C" + std::to_string(r));
    EXPECT_TRUE(rows("chemistData").empty());
    std::map<std::string, std::vector<std::string>> items;
    for (const auto& [name, lines] : expected.Items) items[name].assign(lines.begin(), lines.end());
    ASSERT_EQ(items.size(), 7u);
    for (const auto& [name, lines] : items) EXPECT_EQ(rows(name.c_str()), lines) << name;
    const std::vector<std::string>& names = items["SupplierName"];
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(AnsiUpperCase(names.front()), names.back());
    EXPECT_EQ(items["SupplierIDs"].size(), names.size() + 1);
    EXPECT_EQ(items["Saltdata"].size(), names.size() - 1);
    nameCounts.insert(names.size());
  }
  // One to four suppliers, each list ending with the first name again.
  EXPECT_EQ(nameCounts, (std::set<size_t>{2, 3, 4, 5}));
}

}  // namespace
