// The document object's maxFieldValue over a database of ZARN_MAXFIELD_RECORDS records (default
// 1,000,000; support/scaledatabases.h, the distinct structures of bench/make_molfile_sdf.py), on the
// integer "ID" and the text line "Name" of an open document window, beside SQLite (the C library)
// holding the same rows without any index: SELECT MAX(id) and SELECT MAX(name), and a full decoded
// SELECT of every row (the structure decoded from its BLOB by the same code as ours, the other
// values copied out). Both sides must find the same greatest value, and SQLite every row. Rates
// are records per second of wall time with a warm page cache; "ours_to_sqlite_max" and
// "ours_to_sqlite_scan" are SQLite's seconds over ours (above 1 when ours is faster). The databases
// are built once into ZARN_MAXFIELD_DIR (default the temp folder) and kept for later runs.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/support/documentwindow.h"
#include "bench/support/guibenchmain.h"
#include "bench/support/scaledatabases.h"
#include "bench/support/sqliterow.h"
#include "docwindow/ui/mdichild.h"
#include "docwindow/ui/zarndoc.h"
#include "engine/dbmanager.h"
#include "platform/gui/application.h"
#include "platform/gui/forms.h"
#include "printing/dbprintforms.h"
#include "shell/ui/zarndocobject.h"

namespace {

size_t Records() {
  const char* env = std::getenv("ZARN_MAXFIELD_RECORDS");
  return env && *env ? scale::RecordCount("ZARN_MAXFIELD_RECORDS") : 1000000;
}

std::string Base() {
  return document_window::BasePath("ZARN_MAXFIELD_DIR", "zarn-maxfield-" + std::to_string(Records()));
}

std::string SqliteFile() {
  return Base() + ".sqlite";
}

bool EnsureDatabases() {
  static const bool ready = document_window::EnsureDatabases(Base(), Records());
  return ready;
}

// SQLite's one-value answer of Sql (MAX of a column) as text.
std::string SqliteMax(sqlite3* db, const char* Sql) {
  sqlite3_stmt* select = nullptr;
  scale::Check(sqlite3_prepare_v2(db, Sql, -1, &select, nullptr));
  std::string value;
  if (sqlite3_step(select) == SQLITE_ROW && sqlite3_column_type(select, 0) != SQLITE_NULL)
    value.assign(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)),
                 static_cast<size_t>(sqlite3_column_bytes(select, 0)));
  sqlite3_finalize(select);
  return value;
}

// Every row read, its structure decoded as our reader decodes a record's: the rows read.
size_t SqliteScan(sqlite3* db) {
  TSingleEntry entry(nullptr, ftv::Structure, 0, false, false, nullptr);
  TMyMemoryStream blob;
  std::string key, name;
  double weight = 0;
  int64_t id = 0;
  size_t rows = 0;
  sqlite3_stmt* select = nullptr;
  scale::Check(
      sqlite3_prepare_v2(db, "SELECT structure, inchikey, name, weight, id FROM rec", -1, &select, nullptr));
  while (sqlite3_step(select) == SQLITE_ROW) {
    TakeStructureRow(select, entry, blob, key, name);
    weight = sqlite3_column_double(select, 3);
    id = sqlite3_column_int64(select, 4);
    ++rows;
  }
  sqlite3_finalize(select);
  benchmark::DoNotOptimize(id);
  benchmark::DoNotOptimize(weight);
  return rows;
}

// maxFieldValue of Field beside SQLite's MAX(Column) and its full decoded scan.
void RunMax(benchmark::State& state, const char* Field, const char* Column) {
  if (!EnsureDatabases()) {
    state.SkipWithError("the benchmark databases could not be built");
    return;
  }
  const std::unique_ptr<document_window::TWindow> w = document_window::OpenWindow(Base() + ".zov");
  const auto doc = w ? std::dynamic_pointer_cast<TZarnDocObject>(w->Child->OleObject()) : nullptr;
  if (!doc) {
    state.SkipWithError("the document window did not open with its document object");
    return;
  }
  const size_t records = Records();
  if (w->Child->Manager()->NTotalPhysical() != static_cast<int32_t>(records)) {
    state.SkipWithError("the database does not hold the records asked for; delete it to build it again");
    return;
  }
  sqlite3* lite = nullptr;
  scale::Check(sqlite3_open_v2(SqliteFile().c_str(), &lite, SQLITE_OPEN_READONLY, nullptr));
  const std::string maxSql = std::string("SELECT MAX(") + Column + ") FROM rec";
  double ours = 0, sqliteMax = 0, sqliteScan = 0;
  AnsiString oursValue;
  std::string liteValue;
  for (auto _ : state) {
    double start = scale::Seconds();
    oursValue = doc->maxFieldValue(Field);
    ours += scale::Seconds() - start;
    start = scale::Seconds();
    liteValue = SqliteMax(lite, maxSql.c_str());
    sqliteMax += scale::Seconds() - start;
    start = scale::Seconds();
    const size_t rows = SqliteScan(lite);
    sqliteScan += scale::Seconds() - start;
    if (rows != records) {
      state.SkipWithError("SQLite's scan did not read every row");
      break;
    }
  }
  sqlite3_close(lite);
  if (oursValue.empty() || oursValue != liteValue) {
    std::fprintf(stderr, "%s: ours \"%s\", SQLite \"%s\"\n", Field, oursValue.c_str(), liteValue.c_str());
    state.SkipWithError("the greatest values differ");
    return;
  }
  const double n = static_cast<double>(records) * static_cast<double>(state.iterations());
  state.counters["ours_records_per_s"] = n / ours;
  state.counters["sqlite_max_records_per_s"] = n / sqliteMax;
  state.counters["sqlite_scan_records_per_s"] = n / sqliteScan;
  state.counters["ours_to_sqlite_max"] = sqliteMax / ours;
  state.counters["ours_to_sqlite_scan"] = sqliteScan / ours;
  state.SetLabel(oursValue);
}

void BM_MaxFieldValueInteger(benchmark::State& state) {
  RunMax(state, "ID", "id");
}

void BM_MaxFieldValueTextLine(benchmark::State& state) {
  RunMax(state, "Name", "name");
}

}  // namespace

BENCHMARK(BM_MaxFieldValueInteger)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MaxFieldValueTextLine)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  return RunWindowBenchmarks(
      argc, argv, [] { RegisterZarnDocFactory([] { return std::make_shared<TZarnDocObject>(); }); });
}
