// The toolbar's identifier search over a clipboard text of 10,000 InChIKeys and 1,000 CAS numbers,
// one a line, in two open document windows of ZARN_IDSEARCH_RECORDS records each (default
// 1,000,000; support/scaledatabases.h, the distinct structures of bench/make_molfile_sdf.py, with
// the text line "Name" indexed): the text is scanned, and each window looks every identifier up in
// its index, marks the records found, describes them and makes them its set. Beside it, in the same
// run, SQLite (the C library) looks the same keys up in the inchikey column and the CAS numbers in the
// name column of two tables of the same rows, both columns indexed. Both sides must find the same
// records in each database, and some. Rates are identifiers per second of wall time with a warm page
// cache; "ours_to_sqlite" is SQLite's seconds over ours (the target is at least 1), "search_to_sqlite"
// the same without the text scan. The databases are built once into ZARN_IDSEARCH_DIR (default the
// temp folder) and kept for later runs.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bench/support/documentwindow.h"
#include "bench/support/guibenchmain.h"
#include "bench/support/scaledatabases.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "platform/rtl/stringlist.h"
#include "recordsets/idscan.h"

namespace {

constexpr size_t Keys = 10000, CASNumbers = 1000;

size_t Records() {
  const char* env = std::getenv("ZARN_IDSEARCH_RECORDS");
  return env && *env ? scale::RecordCount("ZARN_IDSEARCH_RECORDS") : 1000000;
}

std::string Base(const char* Side) {
  return document_window::BasePath("ZARN_IDSEARCH_DIR",
                                   "zarn-idsearch-" + std::to_string(Records()) + "-" + Side);
}

// A CAS number with a correct check digit that no record holds.
std::string CASNumber(size_t K) {
  const std::string digits = std::to_string(4100000 + 7 * K);
  int sum = 0;
  for (size_t i = 0; i < digits.size(); ++i)
    sum += (digits[digits.size() - 1 - i] - '0') * static_cast<int>(i + 1);
  return digits.substr(0, digits.size() - 2) + "-" + digits.substr(digits.size() - 2) + "-" +
         std::to_string(sum % 10);
}

// Both sides' databases of one side, built when missing; the sample's distinct keys, in sample
// order, go to Keys. False (with the reason on stderr) when they cannot be made.
bool EnsureDatabases(const std::string& Base, std::vector<std::string>* KeyList) {
  const std::string lite = Base + ".sqlite";
  const bool present = std::filesystem::exists(Base + ".zov") && std::filesystem::exists(lite);
  if (present && !KeyList) return true;
  scale::TScaleData data;
  scale::LoadScaleData(data, Records());
  if (!data.Error.empty()) {
    std::fprintf(stderr, "%s\n", data.Error.c_str());
    return false;
  }
  if (KeyList) {
    std::set<std::string> seen;
    for (const TBenchRecord& r : data.Sample)
      if (KeyList->size() < Keys && r.InChIKey.size() == 27 && seen.insert(r.InChIKey).second)
        KeyList->push_back(r.InChIKey);
  }
  if (present) return true;
  std::filesystem::remove(lite);
  if (!std::filesystem::exists(Base + ".zov")) {
    const double seconds = scale::AppendOurs(data, Base, false, true);
    std::printf("built %s: %zu records in %.1f s\n", Base.c_str(), data.Records, seconds);
  }
  sqlite3* db = nullptr;
  scale::AppendSqlite(data, lite, false, scale::Batch, data.Records, &db);
  scale::Exec(db, "CREATE INDEX rec_name ON rec(name)");
  sqlite3_close(db);
  return true;
}

// SQLite's rows of every key in the inchikey column and every CAS number in the name column.
std::set<int64_t> SqliteSearch(sqlite3* Lite, const std::vector<std::string>& KeyList,
                               const std::vector<std::string>& CAS) {
  std::set<int64_t> rows;
  const auto lookUp = [&](const char* Sql, const std::vector<std::string>& Values) {
    sqlite3_stmt* select = nullptr;
    scale::Check(sqlite3_prepare_v2(Lite, Sql, -1, &select, nullptr));
    for (const std::string& value : Values) {
      sqlite3_bind_text(select, 1, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
      while (sqlite3_step(select) == SQLITE_ROW) rows.insert(sqlite3_column_int64(select, 0));
      sqlite3_reset(select);
    }
    sqlite3_finalize(select);
  };
  lookUp("SELECT rowid FROM rec WHERE inchikey=?", KeyList);
  lookUp("SELECT rowid FROM rec WHERE name=?", CAS);
  return rows;
}

// The physical records the window described as found.
std::set<int64_t> Described(TMDIChild& Child) {
  std::set<int64_t> records;
  const TStringList& lines = Child.CompoundDescription();
  for (int32_t i = 0; i < lines.Count(); ++i) records.insert(ObjToInt(lines.Objects(i)));
  return records;
}

void BM_IdentifierSearch(benchmark::State& state) {
  std::vector<std::string> keys;
  if (!EnsureDatabases(Base("a"), &keys) || !EnsureDatabases(Base("b"), nullptr)) {
    state.SkipWithError("the benchmark databases could not be built");
    return;
  }
  std::vector<std::string> cas;
  for (size_t k = 0; k < CASNumbers; ++k) cas.push_back(CASNumber(k));
  AnsiString text;
  for (const std::string& key : keys) text += key + "\r\n";
  for (const std::string& number : cas) text += number + "\r\n";
  const std::unique_ptr<document_window::TWindow> a = document_window::OpenWindow(Base("a") + ".zov");
  const std::unique_ptr<document_window::TWindow> b = document_window::OpenWindow(Base("b") + ".zov");
  if (!a || !b || a->Child->Manager()->NTotalPhysical() != static_cast<int32_t>(Records()) ||
      b->Child->Manager()->NTotalPhysical() != static_cast<int32_t>(Records())) {
    state.SkipWithError("the databases do not hold the records asked for; delete them to build them again");
    return;
  }
  sqlite3 *liteA = nullptr, *liteB = nullptr;
  scale::Check(sqlite3_open_v2((Base("a") + ".sqlite").c_str(), &liteA, SQLITE_OPEN_READONLY, nullptr));
  scale::Check(sqlite3_open_v2((Base("b") + ".sqlite").c_str(), &liteB, SQLITE_OPEN_READONLY, nullptr));
  double scan = 0, search = 0, lite = 0;
  size_t identifiers = 0;
  std::set<int64_t> oursA, oursB, sqliteA, sqliteB;
  for (auto _ : state) {
    TStringList catalogue, found, texts;
    double start = scale::Seconds();
    ScanTextForIdentifiers(text, catalogue, found, texts);
    scan += scale::Seconds() - start;
    identifiers = static_cast<size_t>(texts.Count());
    start = scale::Seconds();
    a->Child->indexSearch(catalogue, found, texts);
    b->Child->indexSearch(catalogue, found, texts);
    search += scale::Seconds() - start;
    oursA = Described(*a->Child);
    oursB = Described(*b->Child);
    start = scale::Seconds();
    sqliteA = SqliteSearch(liteA, keys, cas);
    sqliteB = SqliteSearch(liteB, keys, cas);
    lite += scale::Seconds() - start;
  }
  sqlite3_close(liteA);
  sqlite3_close(liteB);
  if (identifiers != keys.size() + cas.size()) {
    std::fprintf(stderr, "scanned %zu identifiers of %zu\n", identifiers, keys.size() + cas.size());
    state.SkipWithError("the scan did not recognise every identifier");
    return;
  }
  if (oursA.empty() || oursA != sqliteA || oursB != sqliteB) {
    std::fprintf(stderr, "ours %zu + %zu records, SQLite %zu + %zu\n", oursA.size(), oursB.size(),
                 sqliteA.size(), sqliteB.size());
    state.SkipWithError("the two sides found different records");
    return;
  }
  const double n = static_cast<double>(identifiers) * static_cast<double>(state.iterations());
  state.counters["ours_ids_per_s"] = n / (scan + search);
  state.counters["ours_search_ids_per_s"] = n / search;
  state.counters["sqlite_ids_per_s"] = n / lite;
  state.counters["ours_to_sqlite"] = lite / (scan + search);
  state.counters["search_to_sqlite"] = lite / search;
  state.counters["records_found"] = static_cast<double>(oursA.size() + oursB.size());
}

}  // namespace

BENCHMARK(BM_IdentifierSearch)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  return RunWindowBenchmarks(argc, argv, [] {});
}
