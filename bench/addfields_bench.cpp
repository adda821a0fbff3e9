// Adding an integer field with a value for every record to a 100,000-record database (the records of
// the SD file of make_molfile_sdf.py, bench/database): AddFields rewrites every data file and the
// definition as one change and reads the address lists and index anew. Beside it, in the same run,
// SQLite (the C library) adds the same column to a table of the same values and fills it, ALTER TABLE
// and UPDATE by rowid in one transaction. Rates are records per second of wall time.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/database/benchdatabase.h"
#include "bench/support/sdfstructures.h"
#include "core/int32list.h"
#include "drawing/layerservices.h"
#include "engine/dbmanager.h"
#include "platform/rtl/stringlist.h"
#include "records/singleentry.h"

namespace {

constexpr size_t SampleCount = 100000;

double Seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void Check(int rc) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) std::abort();
}

std::string ScratchRoot() {
  return "/tmp/zarn_addfields_bench_" + std::to_string(getpid());
}

sqlite3* BuildSqlite(const std::vector<TBenchRecord>& records, const std::string& folder) {
  sqlite3* db = nullptr;
  Check(sqlite3_open((folder + "/bench.sqlite").c_str(), &db));
  Check(sqlite3_exec(db, "CREATE TABLE rec(inchikey TEXT, id INTEGER, name TEXT, weight REAL)", nullptr,
                     nullptr, nullptr));
  sqlite3_stmt* insert = nullptr;
  Check(sqlite3_prepare_v2(db, "INSERT INTO rec VALUES(?,?,?,?)", -1, &insert, nullptr));
  Check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr));
  for (const TBenchRecord& r : records) {
    const std::string name = "Compound " + std::to_string(r.ID);
    sqlite3_bind_text(insert, 1, r.InChIKey.data(), static_cast<int>(r.InChIKey.size()), SQLITE_STATIC);
    sqlite3_bind_int(insert, 2, r.ID);
    sqlite3_bind_text(insert, 3, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_double(insert, 4, 0);
    Check(sqlite3_step(insert));
    sqlite3_reset(insert);
  }
  Check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
  sqlite3_finalize(insert);
  return db;
}

double AddOurs(TDBManager& db, const std::string& Name) {
  auto values = std::make_unique<TInt32List>();
  for (int32_t k = 1; k <= db.NTotalPhysical(); ++k) values->Add(k * 7);
  TStringList names;
  names.AddObject(Name, IntToObj(ftv::Integer));
  const double start = Seconds();
  if (!db.AddFields(names, std::move(values))) std::abort();
  return Seconds() - start;
}

double AddSqlite(sqlite3* db, const std::string& Name, int64_t Rows) {
  const double start = Seconds();
  Check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr));
  Check(sqlite3_exec(db, ("ALTER TABLE rec ADD COLUMN " + Name + " INTEGER").c_str(), nullptr, nullptr,
                     nullptr));
  sqlite3_stmt* update = nullptr;
  Check(
      sqlite3_prepare_v2(db, ("UPDATE rec SET " + Name + "=? WHERE rowid=?").c_str(), -1, &update, nullptr));
  for (int64_t k = 1; k <= Rows; ++k) {
    sqlite3_bind_int64(update, 1, k * 7);
    sqlite3_bind_int64(update, 2, k);
    Check(sqlite3_step(update));
    sqlite3_reset(update);
  }
  sqlite3_finalize(update);
  Check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
  return Seconds() - start;
}

void BM_AddFieldWithValues(benchmark::State& state) {
  RegisterDrawingLayerServices();
  std::vector<TBenchRecord> records = ReadBenchRecords(BenchSdfPath(), SampleCount);
  if (records.size() < SampleCount) {
    state.SkipWithError("fewer than 100,000 records; run bench/make_molfile_sdf.py");
    return;
  }
  std::filesystem::remove_all(ScratchRoot());
  std::filesystem::create_directories(ScratchRoot() + "/ours");
  std::filesystem::create_directories(ScratchRoot() + "/sqlite");
  auto ours = BuildBenchDatabase(ScratchRoot() + "/ours/bench", records);
  if (!ours) std::abort();
  sqlite3* sqlite = BuildSqlite(records, ScratchRoot() + "/sqlite");
  double oursSeconds = 0, sqliteSeconds = 0;
  int round = 0;
  for (auto _ : state) {
    const std::string name = "Batch" + std::to_string(++round);
    oursSeconds += AddOurs(*ours, name);
    sqliteSeconds += AddSqlite(sqlite, name, static_cast<int64_t>(records.size()));
  }
  sqlite3_close(sqlite);
  ours.reset();
  std::filesystem::remove_all(ScratchRoot());
  const double n = static_cast<double>(records.size()) * static_cast<double>(state.iterations());
  state.counters["records"] = static_cast<double>(records.size());
  state.counters["ours_records_per_s"] = n / oursSeconds;
  state.counters["sqlite_records_per_s"] = n / sqliteSeconds;
  state.counters["ours_to_sqlite"] = sqliteSeconds / oursSeconds;
}

}  // namespace

BENCHMARK(BM_AddFieldWithValues)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
