// Overwriting records by their ID: 100,000 records of a 1,000,000-record database (bench/database,
// the 100,000 records of the SD file of make_molfile_sdf.py appended ten times with their IDs moved
// on by 1,000,000 each time) get a new name of the old one's length ("Compound <ID>" becomes
// "Modified <ID>", so each record is rewritten in place) through OverrideWithID, in a random order of IDs.
// Ours writes them in batches of 10,000 edits (TDBManager::BeginEditBatch/EndEditBatch); beside it, in the
// same run, SQLite (the C library) updates the name of the same rows of a table of the same values (the
// structure's stored form as a BLOB, as database_bench stores it), found by an indexed ID column, one
// transaction per 10,000 rows. Both sides write durably (each of our batches flushes its note and its data
// files; SQLite at its default synchronous=FULL). Rates are records per second of wall time.
// Both databases are built once into ZARN_IDRECORDS_DIR (default /tmp/zarn-idrecords-bench; delete the
// folder to build them again) and kept; each run overwrites fresh copies of them.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench/database/benchdatabase.h"
#include "bench/support/sdfstructures.h"
#include "drawing/layerservices.h"
#include "engine/dbmanager.h"
#include "engine/engineservices.h"
#include "engine/idrecords.h"
#include "printing/dbprintforms.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"

namespace {

constexpr size_t SampleCount = 100000, Rounds = 10, Overwrites = 100000, Batch = 10000;
constexpr int32_t RoundStep = 1000000;

double Seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void Check(int rc) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) std::abort();
}

std::string Root() {
  const char* env = std::getenv("ZARN_IDRECORDS_DIR");
  return env && *env ? env : "/tmp/zarn-idrecords-bench";
}

std::string KeptRoot() {
  return Root() + "/kept";
}

std::string ScratchRoot() {
  return Root() + "/run_" + std::to_string(getpid());
}

// The 1,000,000-record database: the sample appended Rounds times, IDs moved on each round.
std::unique_ptr<TDBManager> BuildOurs(std::vector<TBenchRecord>& records, const std::string& folder) {
  auto db = BuildBenchDatabase(folder + "/bench", records);
  if (!db) std::abort();
  for (size_t round = 1; round < Rounds; ++round)
    for (TBenchRecord& r : records) {
      r.ID += RoundStep;
      SwapBenchRecord(*db->FOneEntry, r);
      const int32_t appended = db->AppendEntry(true);
      SwapBenchRecord(*db->FOneEntry, r);
      if (appended == 0) std::abort();
    }
  for (TBenchRecord& r : records) r.ID -= static_cast<int32_t>(Rounds - 1) * RoundStep;
  return db;
}

// The same values as rows of one table: the structure as its stored form in a BLOB (as
// database_bench stores it), the key, ID, name and weight.
sqlite3* BuildSqlite(std::vector<TBenchRecord>& records, const std::string& folder) {
  sqlite3* db = nullptr;
  Check(sqlite3_open((folder + "/bench.sqlite").c_str(), &db));
  Check(sqlite3_exec(db,
                     "CREATE TABLE rec(structure BLOB, inchikey TEXT, id INTEGER, name TEXT, weight REAL)",
                     nullptr, nullptr, nullptr));
  sqlite3_stmt* insert = nullptr;
  Check(sqlite3_prepare_v2(db, "INSERT INTO rec VALUES(?,?,?,?,?)", -1, &insert, nullptr));
  TSingleEntry structure(nullptr, ftv::Structure, 0, false, false, nullptr);
  TMemoryStream blob;
  Check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr));
  for (size_t round = 0; round < Rounds; ++round)
    for (TBenchRecord& r : records) {
      const int32_t id = r.ID + static_cast<int32_t>(round) * RoundStep;
      const std::string name = "Compound " + std::to_string(id);
      std::swap(structure.FMolecule, r.Structure);
      blob.SetPosition(0);
      const int32_t bytes = structure.SaveToStream(blob);
      std::swap(structure.FMolecule, r.Structure);
      sqlite3_bind_blob(insert, 1, blob.Memory(), bytes, SQLITE_STATIC);
      sqlite3_bind_text(insert, 2, r.InChIKey.data(), static_cast<int>(r.InChIKey.size()), SQLITE_STATIC);
      sqlite3_bind_int(insert, 3, id);
      sqlite3_bind_text(insert, 4, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
      sqlite3_bind_double(insert, 5, r.Structure->MolWeight());
      Check(sqlite3_step(insert));
      sqlite3_reset(insert);
    }
  Check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
  Check(sqlite3_exec(db, "CREATE INDEX rec_id ON rec(id)", nullptr, nullptr, nullptr));
  sqlite3_finalize(insert);
  return db;
}

// Overwrites distinct IDs spread over the whole database.
std::vector<int32_t> Targets(const std::vector<TBenchRecord>& records) {
  std::vector<int32_t> ids;
  for (size_t round = 0; round < Rounds; ++round)
    for (const TBenchRecord& r : records) ids.push_back(r.ID + static_cast<int32_t>(round) * RoundStep);
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  std::shuffle(ids.begin(), ids.end(), std::mt19937(83));
  ids.resize(std::min(ids.size(), Overwrites));
  return ids;
}

double OverwriteOurs(TDBManager& db, const std::vector<int32_t>& ids) {
  TSingleEntry name(nullptr, ftv::ANSIString, 0, false, false, nullptr);
  const double start = Seconds();
  for (size_t i = 0; i < ids.size(); ++i) {
    if (i % Batch == 0) db.BeginEditBatch();
    name.FS[0] = "Modified " + std::to_string(ids[i]);
    if (OverrideWithID(db, ids[i], name.VariantData(), kBenchName, false, true) != idChanged) std::abort();
    if ((i % Batch == Batch - 1 || i + 1 == ids.size()) && !db.EndEditBatch()) std::abort();
  }
  return Seconds() - start;
}

double OverwriteSqlite(sqlite3* db, const std::vector<int32_t>& ids) {
  sqlite3_stmt* update = nullptr;
  Check(sqlite3_prepare_v2(db, "UPDATE rec SET name=? WHERE id=?", -1, &update, nullptr));
  const double start = Seconds();
  for (size_t i = 0; i < ids.size(); ++i) {
    if (i % Batch == 0) Check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr));
    const std::string name = "Modified " + std::to_string(ids[i]);
    sqlite3_bind_text(update, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(update, 2, ids[i]);
    Check(sqlite3_step(update));
    if (sqlite3_changes(db) < 1) std::abort();
    sqlite3_reset(update);
    if (i % Batch == Batch - 1 || i + 1 == ids.size())
      Check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
  }
  sqlite3_finalize(update);
  return Seconds() - start;
}

// Builds both databases into KeptRoot() unless an earlier run left them complete there.
void KeepDatabases(std::vector<TBenchRecord>& records) {
  const std::string complete = KeptRoot() + "/complete";
  if (std::filesystem::exists(complete)) return;
  std::filesystem::remove_all(KeptRoot());
  std::filesystem::create_directories(KeptRoot() + "/ours");
  std::filesystem::create_directories(KeptRoot() + "/sqlite");
  auto ours = BuildOurs(records, KeptRoot() + "/ours");
  // The orders of our index are sorted once after the appends, as SQLite's index is made above; the
  // close writes the address cache and the index file the next open reads.
  if (TIndexManager* index = ours->IndexManager()) index->SynchronizeAppended();
  ours.reset();
  sqlite3_close(BuildSqlite(records, KeptRoot() + "/sqlite"));
  if (FILE* f = std::fopen(complete.c_str(), "w")) std::fclose(f);
}

void BM_OverwriteByID(benchmark::State& state) {
  RegisterDrawingLayerServices();
  std::vector<TBenchRecord> records = ReadBenchRecords(BenchSdfPath(), SampleCount);
  if (records.size() < SampleCount) {
    state.SkipWithError("fewer than 100,000 records; run bench/make_molfile_sdf.py");
    return;
  }
  KeepDatabases(records);
  if (!CreatePrintFormStore()) RegisterPrintForms();  // an open needs them, as a build does
  std::filesystem::remove_all(ScratchRoot());
  std::filesystem::copy(KeptRoot(), ScratchRoot(), std::filesystem::copy_options::recursive);
  ::sync();  // the copies' write-back must not fall into either side's timing
  auto ours = std::make_unique<TDBManager>(nullptr, nullptr, ScratchRoot() + "/ours/bench", nullptr, "ID",
                                           true, false);
  if (ours->NTotalPhysical() != static_cast<int32_t>(Rounds * SampleCount)) std::abort();
  sqlite3* sqlite = nullptr;
  Check(sqlite3_open((ScratchRoot() + "/sqlite/bench.sqlite").c_str(), &sqlite));
  const std::vector<int32_t> ids = Targets(records);
  if (TIndexManager* index = ours->IndexManager()) index->SynchronizeAppended();
  double oursSeconds = 0, sqliteSeconds = 0;
  for (auto _ : state) {
    oursSeconds += OverwriteOurs(*ours, ids);
    sqliteSeconds += OverwriteSqlite(sqlite, ids);
  }
  sqlite3_close(sqlite);
  ours.reset();
  std::filesystem::remove_all(ScratchRoot());
  const double n = static_cast<double>(ids.size()) * static_cast<double>(state.iterations());
  state.counters["records"] = static_cast<double>(Rounds * SampleCount);
  state.counters["ours_records_per_s"] = n / oursSeconds;
  state.counters["sqlite_records_per_s"] = n / sqliteSeconds;
  state.counters["ours_to_sqlite"] = sqliteSeconds / oursSeconds;
}

}  // namespace

BENCHMARK(BM_OverwriteByID)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
