// Find duplicates over a 1,000,000-record database: the 100,000 records of the SD file of
// make_molfile_sdf.py (its 5,000 structures repeated) appended ten times, so that every name repeats
// ten times and every structure two hundred times. For the text field "Name" and for the structure,
// the records of the whole set are reduced to one per value (remove) and the records whose value an
// earlier record holds are found (mark), as Search > Find duplicates... does. Beside each, in the same
// run, SQLite (the C library) finds the same groups in a table of the same values, read from our
// records before the timing (names as texts compared without regard to case, structures as their
// 12-byte keys): SELECT min(rowid) ... GROUP BY for remove, the rowids not among those for mark. Both
// sides must keep and mark the same records. Rates are records of the set per second of wall time.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/database/benchdatabase.h"
#include "bench/support/repeatedbenchdatabase.h"
#include "bench/support/scaledatabases.h"
#include "bench/support/sdfstructures.h"
#include "core/int32list.h"
#include "core/virtarray.h"
#include "drawing/layerservices.h"
#include "engine/dbmanager.h"
#include "recordsets/duplicates.h"

namespace {

constexpr size_t SampleCount = 100000, Rounds = 10;

using scale::Check;
using scale::Seconds;

std::string ScratchRoot() {
  return "/tmp/zarn_findduplicates_bench_" + std::to_string(getpid());
}

// rec(name TEXT, structure BLOB): row i holds the values of our physical record i.
sqlite3* BuildSqlite(TDBManager& ours, const TInt32List& all, const std::string& path) {
  TStringList names;
  TVirtArray keys(0, 12);
  // Read with letter case kept: SQLite compares them without regard to case itself.
  if (!ours.FillStringsInteger(&all, &names, kBenchName, true, true) ||
      !ours.FillStringsInteger(&all, &keys, kBenchStructure, false, true))
    std::abort();
  sqlite3* db = nullptr;
  Check(sqlite3_open(path.c_str(), &db));
  Check(sqlite3_exec(db, "CREATE TABLE rec(name TEXT, structure BLOB)", nullptr, nullptr, nullptr));
  sqlite3_stmt* insert = nullptr;
  Check(
      sqlite3_prepare_v2(db, "INSERT INTO rec(rowid, name, structure) VALUES(?,?,?)", -1, &insert, nullptr));
  Check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr));
  std::array<int32_t, 3> key{};
  for (int32_t i = 0; i < all.Count(); ++i) {
    const AnsiString& name = names.Strings(i);
    keys.GetItem(static_cast<uint32_t>(i + 1), key.data());
    sqlite3_bind_int(insert, 1, all.getAsLongint(i));
    sqlite3_bind_text(insert, 2, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
    sqlite3_bind_blob(insert, 3, key.data(), 12, SQLITE_STATIC);
    Check(sqlite3_step(insert));
    sqlite3_reset(insert);
  }
  Check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
  sqlite3_finalize(insert);
  return db;
}

std::vector<int32_t> Rows(sqlite3* db, const std::string& Sql) {
  sqlite3_stmt* query = nullptr;
  Check(sqlite3_prepare_v2(db, Sql.c_str(), -1, &query, nullptr));
  std::vector<int32_t> rows;
  int rc = 0;
  while ((rc = sqlite3_step(query)) == SQLITE_ROW) rows.push_back(sqlite3_column_int(query, 0));
  Check(rc);
  sqlite3_finalize(query);
  return rows;
}

struct TFigures {
  double Ours = 0, Sqlite = 0;
};

// One field: remove and mark on our side and SQLite's; aborts when the two differ or find nothing.
void RunField(TDBManager& ours, sqlite3* sqlite, const TInt32List& all, int32_t Field, const char* Group,
              TFigures& Remove, TFigures& Mark) {
  double start = Seconds();
  TInt32List kept;
  kept.Assign(all);
  RemoveDuplicateRecords(kept, ours, Field);
  Remove.Ours += Seconds() - start;
  start = Seconds();
  std::vector<int32_t> groups = Rows(sqlite, std::string("SELECT min(rowid) FROM rec GROUP BY ") + Group);
  Remove.Sqlite += Seconds() - start;

  start = Seconds();
  const std::vector<int32_t> marked = DuplicateRecordPositions(all, ours, Field);
  Mark.Ours += Seconds() - start;
  start = Seconds();
  const std::vector<int32_t> repeated =
      Rows(sqlite, std::string("SELECT rowid FROM rec WHERE rowid NOT IN ") +
                       "(SELECT min(rowid) FROM rec GROUP BY " + Group + ") ORDER BY rowid");
  Mark.Sqlite += Seconds() - start;

  std::vector<int32_t> ourKept(kept.List(), kept.List() + kept.Count());
  std::sort(ourKept.begin(), ourKept.end());
  std::sort(groups.begin(), groups.end());
  // The set is every record in physical order, so a position is the record's number.
  if (ourKept.empty() || ourKept != groups || marked.empty() || marked != repeated ||
      ourKept.size() + marked.size() != static_cast<size_t>(all.Count()))
    std::abort();
}

void BM_FindDuplicates(benchmark::State& state) {
  RegisterDrawingLayerServices();
  std::vector<TBenchRecord> records = ReadBenchRecords(BenchSdfPath(), SampleCount);
  if (records.size() < SampleCount) {
    state.SkipWithError("fewer than 100,000 records; run bench/make_molfile_sdf.py");
    return;
  }
  std::filesystem::remove_all(ScratchRoot());
  std::filesystem::create_directories(ScratchRoot());
  auto ours = BuildRepeatedBenchDatabase(records, ScratchRoot() + "/bench", Rounds);
  TInt32List all;
  for (int32_t r = 1; r <= ours->NTotalPhysical(); ++r) all.Add(r);
  sqlite3* sqlite = BuildSqlite(*ours, all, ScratchRoot() + "/bench.sqlite");

  TFigures nameRemove, nameMark, structureRemove, structureMark;
  size_t nameKept = 0, structureKept = 0;
  for (auto _ : state) {
    RunField(*ours, sqlite, all, kBenchName, "name COLLATE NOCASE", nameRemove, nameMark);
    RunField(*ours, sqlite, all, kBenchStructure, "structure", structureRemove, structureMark);
  }
  nameKept = Rows(sqlite, "SELECT count(DISTINCT name COLLATE NOCASE) FROM rec").front();
  structureKept = Rows(sqlite, "SELECT count(DISTINCT structure) FROM rec").front();
  sqlite3_close(sqlite);
  ours.reset();
  std::filesystem::remove_all(ScratchRoot());
  const double n = static_cast<double>(all.Count()) * static_cast<double>(state.iterations());
  state.counters["records"] = static_cast<double>(all.Count());
  state.counters["name_groups"] = static_cast<double>(nameKept);
  state.counters["structure_groups"] = static_cast<double>(structureKept);
  const auto report = [&](const char* Name, const TFigures& f) {
    state.counters[std::string(Name) + "_ours_per_s"] = n / f.Ours;
    state.counters[std::string(Name) + "_sqlite_per_s"] = n / f.Sqlite;
    state.counters[std::string(Name) + "_ours_to_sqlite"] = f.Sqlite / f.Ours;
  };
  report("name_remove", nameRemove);
  report("name_mark", nameMark);
  report("structure_remove", structureRemove);
  report("structure_mark", structureMark);
}

}  // namespace

BENCHMARK(BM_FindDuplicates)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
