// The supplier-row consolidation of the 500,000-record catalogue benchmark database: the bench
// generator's SD file in its repeat mode with supplier lists (the NCI sample repeated; one to four
// suppliers a compound, the first of them again in capitals, one identifier row too many and one salt
// row too few), made into a database by the bench database tool (make_bench_database --catalogue)
// once, into ZARN_CATALOGUE_PASS_DIR (default /tmp/zarn-cataloguepass-bench). Beside it, SQLite keeps
// the first row of each name (letter case ignored) of the compounds with a structure and builds the
// supplier summary of each into a new table, from the same rows (read from our records before the
// timing, the lists already aligned with the names) in the same run (synchronous=OFF). Rates are
// records per second; both sides must keep the number of compounds and supplier rows counted from
// the records, and give every 997th compound the same summary.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bench/database/benchdatabase.h"
#include "bench/support/benchsteps.h"
#include "docwindow/cataloguepasses.h"
#include "drawing/drawmolecule.h"
#include "drawing/layerservices.h"
#include "engine/dbmanager.h"
#include "molecule/atomarray.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/process.h"
#include "printing/dbprintforms.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"

namespace {

namespace fs = std::filesystem;

// Sampled picks the records whose number after the pass is divisible by 997, at most 501 of them.
constexpr int32_t Records = 500000, Sampled = 997;

double Seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void Check(int rc, sqlite3* db) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
    std::fprintf(stderr, "SQLite: %s\n", sqlite3_errmsg(db));
    std::abort();
  }
}

std::string Root() {
  const char* env = std::getenv("ZARN_CATALOGUE_PASS_DIR");
  return env && *env ? env : "/tmp/zarn-cataloguepass-bench";
}

// Copies a list field of the record row by row. The field is used without a test, so Name must be
// one the database has.
std::vector<std::string> Rows(const TFullEntryContent& Record, const char* Name) {
  std::vector<std::string> rows;
  const TSingleEntry* value = Record.ContentFromName(Name);
  for (int32_t i = 0; i < value->FStrings->Count(); ++i) rows.push_back(value->FStrings->Strings(i));
  return rows;
}

// The pristine database, its SQLite rows, and the counts both sides must reach.
struct TData {
  // Pristine and Work are folders, each holding a database with the base name "catalogue"; Sql is
  // a single file. Pristine is only copied from, so it serves every run.
  std::string Pristine, Work, Sql;
  // KeptRecords counts the records with at least one atom, KeptRows the different supplier names
  // in them, letter case ignored and empty names left out.
  int64_t KeptRecords = 0, KeptRows = 0;

  TData() {
    const std::string root = Root();
    Pristine = root + "/pristine";
    Work = root + "/work";
    Sql = root + "/suppliers.sqlite";
    if (!fs::exists(root + "/complete")) Make(root);
    // The marker file also carries the two counts. They are read back from it even straight after
    // Make, so a new and a reused folder take the same path.
    FILE* counts = std::fopen((root + "/complete").c_str(), "r");
    long long records = 0, rows = 0;
    if (!counts || std::fscanf(counts, "%lld %lld", &records, &rows) != 2) std::abort();
    std::fclose(counts);
    KeptRecords = records;
    KeptRows = rows;
  }

  void Make(const std::string& root) {
    fs::remove_all(root);
    fs::create_directories(Pristine);
    const std::string sdf = root + "/suppliers.sdf";
    RunBenchTool("/usr/bin/python3", {std::string(ZARN_BENCH_DIR) + "/make_molfile_sdf.py", sdf,
                                      std::to_string(Records), "--suppliers"});
    RunBenchTool(ZARN_MAKE_BENCH_DATABASE, {"--catalogue", sdf, Pristine + "/catalogue"});
    // Only the database made from it is needed from here on.
    fs::remove(sdf);

    sqlite3* sql = nullptr;
    Check(sqlite3_open(Sql.c_str(), &sql), sql);
    Check(sqlite3_exec(sql,
                       "PRAGMA synchronous=OFF; CREATE TABLE rec(id INTEGER PRIMARY KEY, compound TEXT, "
                       "atoms INTEGER); CREATE TABLE sup(rec INTEGER, row INTEGER, name TEXT, sid TEXT, "
                       "weight TEXT, cid TEXT, salt TEXT, price TEXT, gramm TEXT); BEGIN",
                       nullptr, nullptr, nullptr),
          sql);
    sqlite3_stmt *insertRec = nullptr, *insertSup = nullptr;
    Check(sqlite3_prepare_v2(sql, "INSERT INTO rec VALUES (?, ?, ?)", -1, &insertRec, nullptr), sql);
    Check(sqlite3_prepare_v2(sql, "INSERT INTO sup VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)", -1, &insertSup,
                             nullptr),
          sql);
    TDBManager db(nullptr, nullptr, Pristine + "/catalogue", nullptr, "", true, false);
    // Every record of the SD file must have arrived, because the rates of both sides are computed
    // from Records and not from a count.
    if (db.NTotalPhysical() != Records) std::abort();
    int64_t keptRecords = 0, keptRows = 0;
    // Records are numbered from 1. ReadEntry puts the record into db.FOneEntry, so what is needed
    // from it is copied out before the next pass of the loop.
    for (int32_t k = 1; k <= Records; ++k) {
      if (!db.ReadEntry(k)) std::abort();
      const TFullEntryContent& record = *db.FOneEntry;
      const TDrawMolecule* structure = record.EntryContent(0)->FMolecule.get();
      // A missing molecule and one without atoms both count as no structure. Such a record still
      // goes into the SQLite tables, with atoms = 0, and the timed query has to filter it out.
      const bool atoms = structure && structure->FAtom->NAtoms() > 0;
      const std::string compound = record.ContentFromName("compoundID")->FS[0];
      sqlite3_bind_int(insertRec, 1, k);
      sqlite3_bind_text(insertRec, 2, compound.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int(insertRec, 3, atoms ? 1 : 0);
      Check(sqlite3_step(insertRec), sql);
      sqlite3_reset(insertRec);
      const std::vector<std::string> names = Rows(record, "SupplierName");
      std::vector<std::vector<std::string>> lists;
      // The names were read just above, so the loop starts at 1 and takes the six lists beside
      // them. They land in lists[0] to lists[5] and are bound to parameters 4 to 9.
      for (size_t c = 1; c < 7; ++c) lists.push_back(Rows(record, kBenchSupplierLists[c]));
      std::set<std::string> seen;
      for (size_t r = 0; r < names.size(); ++r) {
        sqlite3_bind_int(insertSup, 1, k);
        sqlite3_bind_int(insertSup, 2, static_cast<int>(r));
        sqlite3_bind_text(insertSup, 3, names[r].c_str(), -1, SQLITE_TRANSIENT);
        for (size_t c = 0; c < lists.size(); ++c) {
          // The names decide the number of rows. With three names, a fourth identifier is never
          // read, and a salt list of two gives an empty cell in the third row. The cell is an
          // empty string and not NULL, which would turn the whole concatenation in the summary
          // query into NULL.
          const std::string cell = r < lists[c].size() ? lists[c][r] : std::string();
          sqlite3_bind_text(insertSup, static_cast<int>(c) + 4, cell.c_str(), -1, SQLITE_TRANSIENT);
        }
        Check(sqlite3_step(insertSup), sql);
        sqlite3_reset(insertSup);
        // The same rule as the query's lower(name) and name <> '': "Abc" and "ABC" count once, an
        // empty name not at all.
        if (!names[r].empty()) seen.insert(AnsiLowerCase(names[r]));
      }
      if (atoms) {
        ++keptRecords;
        keptRows += static_cast<int64_t>(seen.size());
      }
    }
    sqlite3_finalize(insertRec);
    sqlite3_finalize(insertSup);
    Check(sqlite3_exec(sql, "COMMIT", nullptr, nullptr, nullptr), sql);
    sqlite3_close(sql);
    // Written after the commit and as the last step, because its existence tells the next run that
    // the folder is complete.
    FILE* complete = std::fopen((root + "/complete").c_str(), "w");
    std::fprintf(complete, "%lld %lld\n", static_cast<long long>(keptRecords),
                 static_cast<long long>(keptRows));
    std::fclose(complete);
  }
};

TData& Data() {
  static TData data;
  return data;
}

// The rates of every repetition; at the end the medians' ratio is printed.
struct TFigures {
  // One rate for each repetition, so the benchmark functions add to these lists and don't clear
  // them.
  std::vector<double> Ours, Sql;
  // Filled by BM_ConsolidateSupplierRows and compared in BM_SQLiteGrouping, with the compoundID as
  // the key, since record numbers can shift when the pass drops records.
  std::map<std::string, std::string> Summaries;  // our "Supplier_String" of sampled compounds
  // Runs when the process ends, after the last repetition. Nothing is printed if one of the sides
  // was left out of the run.
  ~TFigures() {
    if (!Ours.empty() && !Sql.empty())
      std::printf("median records/s: ours %.0f, SQLite %.0f, ratio %.2f\n", Median(Ours), Median(Sql),
                  Median(Ours) / Median(Sql));
  }
} figures;

void BM_ConsolidateSupplierRows(benchmark::State& state) {
  TData& d = Data();
  int64_t records = 0, rows = 0;
  for (auto _ : state) {
    // The pass changes the database it is given, so each run gets a new copy. Copying and opening
    // it are not timed.
    fs::remove_all(d.Work);
    fs::copy(d.Pristine, d.Work);
    // Belongs to the loop body, so the database is closed before its folder is deleted, both in
    // the next iteration and after the loop.
    auto db = std::make_unique<TDBManager>(nullptr, nullptr, d.Work + "/catalogue", nullptr, "", true, false);
    const double start = Seconds();
    if (ConsolidateSupplierRows(*db, nullptr) != TPassEnd::Done) std::abort();
    const double seconds = Seconds() - start;
    state.SetIterationTime(seconds);
    // Counts the records that went in, not those kept, as the SQLite side does.
    figures.Ours.push_back(Records / seconds);
    records = db->NTotalPhysical();
    rows = 0;
    figures.Summaries.clear();
    // Reads the result back after the clock has stopped. NTotalPhysical is asked again because the
    // pass leaves fewer records.
    for (int32_t k = 1; k <= records; ++k) {
      if (!db->ReadEntry(k)) std::abort();
      rows += db->FOneEntry->ContentFromName("SupplierName")->NRow();
      if (k % Sampled == 0)
        figures.Summaries[db->FOneEntry->ContentFromName("compoundID")->FS[0]] =
            db->FOneEntry->ContentFromName("Supplier_String")->FS[0];
    }
  }
  fs::remove_all(d.Work);
  if (records != d.KeptRecords || rows != d.KeptRows)
    state.SkipWithError("the pass kept other compounds or supplier rows");
  state.counters["records/s"] = figures.Ours.empty() ? 0 : figures.Ours.back();
  state.counters["kept"] = static_cast<double>(records);
  state.counters["rows"] = static_cast<double>(rows);
}

void BM_SQLiteGrouping(benchmark::State& state) {
  TData& d = Data();
  int64_t records = 0, rows = 0;
  size_t agreeing = 0;
  for (auto _ : state) {
    sqlite3* sql = nullptr;
    Check(sqlite3_open(d.Sql.c_str(), &sql), sql);
    // The SQLite file is kept between repetitions, so the tables of the last one are dropped
    // before the clock starts.
    Check(sqlite3_exec(sql, "PRAGMA synchronous=OFF; DROP TABLE IF EXISTS tidy; DROP TABLE IF EXISTS kept",
                       nullptr, nullptr, nullptr),
          sql);
    const double start = Seconds();
    // The rows of a compound are numbered within each lower-cased name, and number 1 is kept,
    // which is the first spelling. Rows "Abc", "Xyz", "ABC" with identifiers 1, 2, 3 leave the
    // first two and the summary "Abc: 1; Xyz: 2;". BEGIN and COMMIT are inside, so the commit is
    // timed.
    Check(
        sqlite3_exec(sql,
                     "BEGIN;"
                     "CREATE TABLE kept AS SELECT rec, row, name, sid, weight, cid, salt, price, gramm FROM "
                     "(SELECT s.*, ROW_NUMBER() OVER (PARTITION BY s.rec, lower(s.name) ORDER BY s.row) AS n "
                     "FROM sup s JOIN rec r ON r.id = s.rec WHERE r.atoms = 1 AND s.name <> '') WHERE n = 1;"
                     "CREATE TABLE tidy AS SELECT rec, group_concat(x, ' ') AS summary FROM (SELECT rec, "
                     "name || ': ' || sid || ';' AS x FROM kept ORDER BY rec, row) GROUP BY rec;"
                     "COMMIT",
                     nullptr, nullptr, nullptr),
        sql);
    const double seconds = Seconds() - start;
    state.SetIterationTime(seconds);
    figures.Sql.push_back(Records / seconds);
    sqlite3_stmt* count = nullptr;
    // A compound gets a row in tidy only through a named supplier, so this count can equal
    // KeptRecords only if each compound with a structure has one.
    Check(sqlite3_prepare_v2(sql, "SELECT (SELECT COUNT(*) FROM tidy), (SELECT COUNT(*) FROM kept)", -1,
                             &count, nullptr),
          sql);
    Check(sqlite3_step(count), sql);
    records = sqlite3_column_int64(count, 0);
    rows = sqlite3_column_int64(count, 1);
    sqlite3_finalize(count);
    sqlite3_stmt* summary = nullptr;
    Check(sqlite3_prepare_v2(sql,
                             "SELECT t.summary FROM tidy t JOIN rec r ON r.id = t.rec WHERE r.compound = ?",
                             -1, &summary, nullptr),
          sql);
    agreeing = 0;
    for (const auto& [compound, ours] : figures.Summaries) {
      sqlite3_bind_text(summary, 1, compound.c_str(), -1, SQLITE_TRANSIENT);
      // A compound that SQLite doesn't find counts as a disagreement, because agreeing must reach
      // the number of samples.
      if (sqlite3_step(summary) == SQLITE_ROW &&
          ours == reinterpret_cast<const char*>(sqlite3_column_text(summary, 0)))
        ++agreeing;
      sqlite3_reset(summary);
    }
    sqlite3_finalize(summary);
    sqlite3_close(sql);
  }
  // No summaries means that the consolidation benchmark didn't run before this one. That is
  // reported as an error too, as nothing was compared.
  if (records != d.KeptRecords || rows != d.KeptRows)
    state.SkipWithError("SQLite kept other compounds or rows");
  else if (figures.Summaries.empty() || agreeing != figures.Summaries.size())
    state.SkipWithError("SQLite's supplier summaries differ from ours");
  state.counters["records/s"] = figures.Sql.empty() ? 0 : figures.Sql.back();
  state.counters["summaries"] = static_cast<double>(agreeing);
}

struct TRegistered {
  TRegistered() {
    RegisterDrawingLayerServices();
    RegisterPrintForms();
  }
} registered;

// Three repetitions of one iteration call the function three times and give three rates for the
// median. This benchmark is registered first because the next one needs its summaries.
BENCHMARK(BM_ConsolidateSupplierRows)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_SQLiteGrouping)->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kSecond);

}  // namespace
