// Adding two integer fields, each with a value for every record, to a filled database of
// ZARN_ADDFIELDS_RECORDS records (default 100,000; 1,000,000 for the large run, with
// ZARN_DISTINCT_SDF naming an SD file of as many distinct structures; bench/support/scaledatabases.h):
// each AddFields call rewrites every data file and the definition as one change and reads the
// address lists and index anew. Beside it, in the same run, SQLite (the C library) holding the same
// rows adds the same columns and fills them, ALTER TABLE and UPDATE by rowid in one transaction a
// field. Afterwards both sides must hold the same values (SQLite's sums of the columns, and a sample of
// our records read back). Rates are records per second of wall time, over both fields.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <random>
#include <string>

#include "bench/support/scaledatabases.h"
#include "core/int32list.h"
#include "engine/dbmanager.h"
#include "platform/rtl/stringlist.h"
#include "records/singleentry.h"

namespace {

using namespace scale;

constexpr int FieldsAdded = 2;

std::string ScratchRoot() {
  return ScratchFolder("ZARN_ADDFIELDS_DIR", "zarn_addfields_bench_");
}

// The value of field number Field (from 1) for record k.
int64_t ValueOf(int Field, int64_t k) {
  return k * 7 + Field;
}

double AddOurs(TDBManager& db, const std::string& Name, int Field) {
  auto values = std::make_unique<TInt32List>();
  for (int32_t k = 1; k <= db.NTotalPhysical(); ++k) values->Add(static_cast<int32_t>(ValueOf(Field, k)));
  TStringList names;
  names.AddObject(Name, IntToObj(ftv::Integer));
  const double start = Seconds();
  if (!db.AddFields(names, std::move(values))) std::abort();
  return Seconds() - start;
}

double AddSqlite(sqlite3* db, const std::string& Name, int Field, int64_t Rows) {
  const double start = Seconds();
  Exec(db, "BEGIN");
  Exec(db, ("ALTER TABLE rec ADD COLUMN " + Name + " INTEGER").c_str());
  sqlite3_stmt* update = nullptr;
  Check(
      sqlite3_prepare_v2(db, ("UPDATE rec SET " + Name + "=? WHERE rowid=?").c_str(), -1, &update, nullptr));
  for (int64_t k = 1; k <= Rows; ++k) {
    sqlite3_bind_int64(update, 1, ValueOf(Field, k));
    sqlite3_bind_int64(update, 2, k);
    Check(sqlite3_step(update));
    if (sqlite3_changes(db) != 1) std::abort();
    sqlite3_reset(update);
  }
  sqlite3_finalize(update);
  Exec(db, "COMMIT");
  return Seconds() - start;
}

// Both sides hold every added value: SQLite's column sums are those of the values, and records
// read back from ours (the first, the last and a seeded sample) carry them.
bool SameValues(TScaleDatabases& d) {
  const auto rows = static_cast<int64_t>(d.Records);
  for (int f = 1; f <= FieldsAdded; ++f) {
    const std::string sum = "SELECT sum(Added" + std::to_string(f) + ") FROM rec";
    if (CountRows(d.Lite, sum.c_str()) != 7 * rows * (rows + 1) / 2 + f * rows) return false;
  }
  TDBManager& db = *d.Ours;
  if (db.NTotalPhysical() != static_cast<int32_t>(rows)) return false;
  std::mt19937 random(3);
  for (int i = 0; i < 1002; ++i) {
    const int64_t k = i == 0 ? 1 : i == 1 ? rows : static_cast<int64_t>(random() % d.Records) + 1;
    if (!db.ReadEntry(static_cast<int32_t>(k))) return false;
    for (int f = 1; f <= FieldsAdded; ++f) {
      const TSingleEntry* value = db.FOneEntry->ContentFromName("Added" + std::to_string(f));
      if (value == nullptr || value->FL[0] != ValueOf(f, k)) return false;
    }
  }
  return true;
}

void BM_AddFieldsWithValues(benchmark::State& state) {
  TScaleDatabases d;
  MakeScaleDatabases(d, "ZARN_ADDFIELDS_RECORDS", ScratchRoot());
  if (!d.Error.empty()) {
    state.SkipWithError(d.Error.c_str());
    return;
  }
  double oursSeconds = 0, sqliteSeconds = 0;
  for (auto _ : state) {
    for (int f = 1; f <= FieldsAdded; ++f) {
      const std::string name = "Added" + std::to_string(f);
      oursSeconds += AddOurs(*d.Ours, name, f);
      sqliteSeconds += AddSqlite(d.Lite, name, f, static_cast<int64_t>(d.Records));
    }
  }
  const bool same = SameValues(d);
  FreeScaleDatabases(d, ScratchRoot());
  if (!same) {
    state.SkipWithError("the two sides do not hold the same added values");
    return;
  }
  const double n = static_cast<double>(d.Records) * FieldsAdded;
  state.counters["records"] = static_cast<double>(d.Records);
  state.counters["fields"] = FieldsAdded;
  state.counters["ours_records_per_s"] = n / oursSeconds;
  state.counters["sqlite_records_per_s"] = n / sqliteSeconds;
  state.counters["ours_to_sqlite"] = sqliteSeconds / oursSeconds;
}

}  // namespace

BENCHMARK(BM_AddFieldsWithValues)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
