// The database engine's appends and reads: 100,000 records of the SD file of make_molfile_sdf.py
// (path in ZARN_MOLFILE_SDF, default /tmp/zarn-molfile-bench.sdf; made when missing) appended one by
// one through AppendEntry into a new database (bench/database), then the database opened afresh and
// every record read back with ReadEntry. Beside each, in the same run, SQLite (the C library) stores
// the same values as rows of one table (the structure as its stored form in a BLOB, made and decoded
// by the same code; the InChIKey indexed, as our index holds it): once with every insert its own transaction,
// as every append is complete when it returns, and once with all inserts in one transaction, SQLite's fastest
// bulk load. Neither side flushes to the disk (synchronous=OFF). Rates are records per second of processor
// time.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/database/benchdatabase.h"
#include "bench/support/sdfstructures.h"
#include "bench/support/sqliterow.h"
#include "drawing/layerservices.h"
#include "engine/dbmanager.h"
#include "platform/rtl/streams.h"
#include "records/fullentrycontent.h"

namespace {

constexpr size_t RecordCount = 100000;

double CpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

struct TSample {
  std::vector<TBenchRecord> Records;
  std::string Error;
};

TSample& Sample() {
  static TSample sample = [] {
    TSample s;
    RegisterDrawingLayerServices();
    s.Records = ReadBenchRecords(BenchSdfPath(), RecordCount);
    if (s.Records.size() < RecordCount)
      s.Error = "fewer than 100,000 records; run bench/make_molfile_sdf.py";
    else if (s.Records[0].InChIKey.empty())
      s.Error = "the SD file has no <INCHIKEY> items; delete it so that it is made again";
    // Writing once prepares the structure keys, which every later write keeps.
    TSingleEntry entry(nullptr, ftv::Structure, 0, false, false, nullptr);
    TMemoryStream scratch;
    for (TBenchRecord& r : s.Records) {
      std::swap(entry.FMolecule, r.Structure);
      scratch.SetPosition(0);
      entry.SaveToStream(scratch);
      std::swap(entry.FMolecule, r.Structure);
    }
    return s;
  }();
  return sample;
}

std::string ScratchRoot() {
  return "/tmp/zarn_database_bench_" + std::to_string(getpid());
}

// A fresh scratch folder for one side of one run.
std::string Scratch(const char* name) {
  const std::string folder = ScratchRoot() + "/" + name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

void Check(int rc) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) std::abort();
}

double WriteOurs(TSample& s, const std::string& folder) {
  const double start = CpuSeconds();
  if (!BuildBenchDatabase(folder + "/bench", s.Records)) std::abort();
  return CpuSeconds() - start;
}

// The same values as rows; OneTransaction wraps every insert in one transaction.
double WriteSqlite(TSample& s, const std::string& folder, bool OneTransaction) {
  TSingleEntry structure(nullptr, ftv::Structure, 0, false, false, nullptr);
  TMemoryStream blob;
  sqlite3* db = nullptr;
  const double start = CpuSeconds();
  Check(sqlite3_open((folder + "/bench.sqlite").c_str(), &db));
  Check(sqlite3_exec(db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr));
  Check(sqlite3_exec(db,
                     "CREATE TABLE rec(id INTEGER PRIMARY KEY, structure BLOB, inchikey TEXT, name TEXT, "
                     "weight REAL)",
                     nullptr, nullptr, nullptr));
  // Indexed as ours is: our index holds every structure's InChIKey from the first append on.
  Check(sqlite3_exec(db, "CREATE INDEX rec_inchikey ON rec(inchikey)", nullptr, nullptr, nullptr));
  sqlite3_stmt* insert = nullptr;
  Check(sqlite3_prepare_v2(db, "INSERT INTO rec VALUES(?,?,?,?,?)", -1, &insert, nullptr));
  if (OneTransaction) Check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr));
  for (TBenchRecord& r : s.Records) {
    const std::string name = "Compound " + std::to_string(r.ID);
    std::swap(structure.FMolecule, r.Structure);
    blob.SetPosition(0);
    const int32_t bytes = structure.SaveToStream(blob);
    std::swap(structure.FMolecule, r.Structure);
    sqlite3_bind_int(insert, 1, r.ID);
    sqlite3_bind_blob(insert, 2, blob.Memory(), bytes, SQLITE_STATIC);
    sqlite3_bind_text(insert, 3, r.InChIKey.data(), static_cast<int>(r.InChIKey.size()), SQLITE_STATIC);
    sqlite3_bind_text(insert, 4, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_double(insert, 5, r.Structure->MolWeight());
    Check(sqlite3_step(insert));
    sqlite3_reset(insert);
  }
  if (OneTransaction) Check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
  sqlite3_finalize(insert);
  sqlite3_close(db);
  return CpuSeconds() - start;
}

// Opens the database and reads every record into the shared record buffer.
double ReadOurs(const std::string& folder) {
  const double start = CpuSeconds();
  TDBManager db(nullptr, nullptr, folder + "/bench", nullptr, "ID", false, false);
  const int32_t n = db.NTotalPhysical();
  if (n != static_cast<int32_t>(RecordCount)) std::abort();
  for (int32_t r = 1; r <= n; ++r)
    if (!db.ReadEntry(r)) std::abort();
  return CpuSeconds() - start;
}

// Reads every row: the structure decoded from its BLOB as our reader decodes it, the other values
// copied out.
double ReadSqlite(const std::string& folder) {
  TSingleEntry entry(nullptr, ftv::Structure, 0, false, false, nullptr);
  TMyMemoryStream blob;
  std::string key, name;
  double weight = 0;
  int id = 0;
  size_t rows = 0;
  const double start = CpuSeconds();
  sqlite3* db = nullptr;
  Check(sqlite3_open((folder + "/bench.sqlite").c_str(), &db));
  sqlite3_stmt* select = nullptr;
  Check(sqlite3_prepare_v2(db, "SELECT structure, inchikey, name, weight, id FROM rec ORDER BY id", -1,
                           &select, nullptr));
  while (sqlite3_step(select) == SQLITE_ROW) {
    TakeStructureRow(select, entry, blob, key, name);
    weight = sqlite3_column_double(select, 3);
    id = sqlite3_column_int(select, 4);
    ++rows;
  }
  sqlite3_finalize(select);
  sqlite3_close(db);
  const double seconds = CpuSeconds() - start;
  benchmark::DoNotOptimize(weight);
  benchmark::DoNotOptimize(id);
  if (rows != RecordCount) std::abort();
  return seconds;
}

// Our rate beside SQLite's (Suffix names SQLite's way of working) and our rate over it.
void Report(benchmark::State& state, double ours, double sqlite, const std::string& Suffix) {
  const double n = static_cast<double>(RecordCount) * static_cast<double>(state.iterations());
  state.counters["ours_records_per_s"] = n / ours;
  state.counters["sqlite" + Suffix + "_records_per_s"] = n / sqlite;
  state.counters["ours_to_sqlite" + Suffix] = sqlite / ours;
}

void BM_DatabaseAppend(benchmark::State& state) {
  TSample& s = Sample();
  if (!s.Error.empty()) {
    state.SkipWithError(s.Error.c_str());
    return;
  }
  double ours = 0, sqlite = 0, batch = 0;
  for (auto _ : state) {
    ours += WriteOurs(s, Scratch("ours"));
    sqlite += WriteSqlite(s, Scratch("sqlite"), false);
    batch += WriteSqlite(s, Scratch("batch"), true);
  }
  Report(state, ours, sqlite, "");
  Report(state, ours, batch, "_batch");
  std::filesystem::remove_all(ScratchRoot());
}

void BM_DatabaseOpenAndRead(benchmark::State& state) {
  TSample& s = Sample();
  if (!s.Error.empty()) {
    state.SkipWithError(s.Error.c_str());
    return;
  }
  const std::string ours = Scratch("ours"), sqlite = Scratch("sqlite");
  WriteOurs(s, ours);
  WriteSqlite(s, sqlite, true);
  double oursSeconds = 0, sqliteSeconds = 0;
  for (auto _ : state) {
    oursSeconds += ReadOurs(ours);
    sqliteSeconds += ReadSqlite(sqlite);
  }
  Report(state, oursSeconds, sqliteSeconds, "");
  std::filesystem::remove_all(ScratchRoot());
}

}  // namespace

BENCHMARK(BM_DatabaseAppend)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DatabaseOpenAndRead)->Iterations(1)->Unit(benchmark::kMillisecond);
