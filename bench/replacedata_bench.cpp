// Changing one field of many records: find-and-replace over every tenth record of a 1,000,000-record
// database (bench/database, the 100,000 records of the SD file of make_molfile_sdf.py appended ten
// times), "Compound" becoming "Modified" in the name (records keep their sizes), and value
// substitution appending " (checked)" to the name of the same 100,000 records (every record grows,
// so every data file holding one is rewritten). Beside each, in the same run, SQLite (the C library)
// updates the same rows of a table of the same values by rowid in one transaction, with the same
// text function (replace(), ||). Both sides write durably (our rewrites flush each data file before
// it is put in place; SQLite at its default synchronous=FULL). Rates are changed records per second
// of wall time.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/database/benchdatabase.h"
#include "bench/support/repeatedbenchdatabase.h"
#include "bench/support/sdfstructures.h"
#include "core/int32list.h"
#include "drawing/layerservices.h"
#include "engine/dbmanager.h"
#include "platform/rtl/variant.h"
#include "records/fullentrycontent.h"

namespace {

constexpr size_t SampleCount = 100000, Rounds = 10, Step = 10;

double Seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void Check(int rc) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) std::abort();
}

std::string ScratchRoot() {
  return "/tmp/zarn_replacedata_bench_" + std::to_string(getpid());
}

sqlite3* BuildSqlite(const std::vector<TBenchRecord>& records, const std::string& folder) {
  sqlite3* db = nullptr;
  Check(sqlite3_open((folder + "/bench.sqlite").c_str(), &db));
  Check(sqlite3_exec(db, "CREATE TABLE rec(inchikey TEXT, id INTEGER, name TEXT, weight REAL)", nullptr,
                     nullptr, nullptr));
  sqlite3_stmt* insert = nullptr;
  Check(sqlite3_prepare_v2(db, "INSERT INTO rec VALUES(?,?,?,?)", -1, &insert, nullptr));
  Check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr));
  for (size_t round = 0; round < Rounds; ++round)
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

double UpdateSqlite(sqlite3* db, const char* Sql, const std::vector<int32_t>& rows) {
  sqlite3_stmt* update = nullptr;
  Check(sqlite3_prepare_v2(db, Sql, -1, &update, nullptr));
  const double start = Seconds();
  Check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr));
  for (const int32_t row : rows) {
    sqlite3_bind_int(update, 1, row);
    Check(sqlite3_step(update));
    if (sqlite3_changes(db) != 1) std::abort();
    sqlite3_reset(update);
  }
  Check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
  sqlite3_finalize(update);
  return Seconds() - start;
}

void BM_ReplaceAndSubstitute(benchmark::State& state) {
  RegisterDrawingLayerServices();
  std::vector<TBenchRecord> records = ReadBenchRecords(BenchSdfPath(), SampleCount);
  if (records.size() < SampleCount) {
    state.SkipWithError("fewer than 100,000 records; run bench/make_molfile_sdf.py");
    return;
  }
  std::filesystem::remove_all(ScratchRoot());
  std::filesystem::create_directories(ScratchRoot() + "/ours");
  std::filesystem::create_directories(ScratchRoot() + "/sqlite");
  auto ours = BuildRepeatedBenchDatabase(records, ScratchRoot() + "/ours/bench", Rounds);
  sqlite3* sqlite = BuildSqlite(records, ScratchRoot() + "/sqlite");
  std::vector<int32_t> rows;
  for (int32_t r = Step; r <= ours->NTotalPhysical(); r += Step) rows.push_back(r);
  TInt32List list;
  for (const int32_t r : rows) list.Add(r);
  TStringList fields;
  fields.Add("Name");

  double replaceOurs = 0, replaceSqlite = 0, substituteOurs = 0, substituteSqlite = 0;
  for (auto _ : state) {
    double start = Seconds();
    if (ours->ReplaceData(&list, &fields, Variant(AnsiString("Compound")), Variant(AnsiString("Modified")),
                          true, false, nullptr, 0) != 0)
      std::abort();
    replaceOurs += Seconds() - start;
    replaceSqlite +=
        UpdateSqlite(sqlite, "UPDATE rec SET name=replace(name,'Compound','Modified') WHERE rowid=?", rows);
    start = Seconds();
    if (ours->SubstituteValues("Name", " (checked)", 3, &list, nullptr) != 0) std::abort();
    substituteOurs += Seconds() - start;
    substituteSqlite += UpdateSqlite(sqlite, "UPDATE rec SET name=name||' (checked)' WHERE rowid=?", rows);
  }
  // Both sides changed the same rows in the same way.
  if (!ours->ReadEntry(rows.back()) ||
      ours->FOneEntry->EntryContent(kBenchName)->FS[0].rfind("Modified ", 0) != 0)
    std::abort();
  sqlite3_close(sqlite);
  ours.reset();
  std::filesystem::remove_all(ScratchRoot());
  const double n = static_cast<double>(rows.size()) * static_cast<double>(state.iterations());
  state.counters["records"] = static_cast<double>(Rounds * SampleCount);
  state.counters["changed"] = static_cast<double>(rows.size());
  state.counters["replace_ours_per_s"] = n / replaceOurs;
  state.counters["replace_sqlite_per_s"] = n / replaceSqlite;
  state.counters["replace_ours_to_sqlite"] = replaceSqlite / replaceOurs;
  state.counters["substitute_ours_per_s"] = n / substituteOurs;
  state.counters["substitute_sqlite_per_s"] = n / substituteSqlite;
  state.counters["substitute_ours_to_sqlite"] = substituteSqlite / substituteOurs;
}

}  // namespace

BENCHMARK(BM_ReplaceAndSubstitute)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
