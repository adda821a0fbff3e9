// The supplier-row consolidation of a 500,000-record catalogue database (25 data files of 20,000
// records, generated once into ZARN_CATALOGUE_PASS_DIR, default /tmp/zarn-cataloguepass-bench):
// every compound has three to six supplier rows, among them a name repeated in another letter case
// and a nameless row, and every 50th has no structure. Beside it, SQLite keeps the first row of each
// name (letter case ignored) and builds the supplier summary of each kept compound into a new
// table, from the same rows in the same run (synchronous=OFF). Rates are records per second; both
// sides must keep the same number of compounds and supplier rows.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "docwindow/cataloguepasses.h"
#include "drawing/drawmolecule.h"
#include "drawing/layerservices.h"
#include "engine/datafiles.h"
#include "engine/dbmanager.h"
#include "formats/smiles/smilesparser.h"
#include "molecule/drawingservices.h"
#include "platform/rtl/pascalfile.h"
#include "printing/dbprintforms.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/fielddef.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t Records = 500000, PerFile = 20000;
const char* const Lists[] = {"SupplierName", "SupplierIDs", "Weight",  "CompoundIDs",
                             "Saltdata",     "Price",       "isGramm", "chemistData"};
const char* const Smiles[] = {"CCO", "c1ccccc1O", "CC(=O)Nc1ccc(O)cc1", "OC(=O)c1ccccc1OC(C)=O",
                              "CN1CCC[C@H]1c1cccnc1"};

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

std::string DataFile(const std::string& Base, int32_t n) {
  return TableFileName(Base, 0, DataFileExtension(n));
}

void SetRows(TFullEntryContent& Record, const char* Name, const std::vector<std::string>& Rows) {
  TSingleEntry* value = Record.ContentFromName(Name);
  value->FStrings->Clear();
  for (const std::string& row : Rows) value->FStrings->Add(row);
  value->FNRow = static_cast<uint16_t>(Rows.size());
}

// The pristine data files, their SQLite rows, and the counts both sides must reach.
struct TData {
  std::string Pristine, Work, Sql;
  int64_t KeptRecords = 0, KeptRows = 0;

  TData() {
    const std::string root = Root();
    Pristine = root + "/pristine";
    Work = root + "/work/catalogue";
    Sql = root + "/suppliers.sqlite";
    if (!fs::exists(root + "/complete")) Make(root);
    FILE* counts = std::fopen((root + "/complete").c_str(), "r");
    long long records = 0, rows = 0;
    if (!counts || std::fscanf(counts, "%lld %lld", &records, &rows) != 2) std::abort();
    std::fclose(counts);
    KeptRecords = records;
    KeptRows = rows;
  }

  void Make(const std::string& root) {
    fs::remove_all(root);
    fs::create_directories(root + "/pristine");
    {
      auto content = std::make_unique<TFullDBContent>();
      int32_t id = 5001;
      for (const char* name : {"compoundID", "Supplier_String"}) {
        TSingleBase field;
        field.FieldName = name;
        field.FieldType = ftv::ANSIString;
        field.ThisID = id++;
        content->Add(&field);
      }
      for (const char* name : Lists) {
        TSingleBase field;
        field.FieldName = name;
        field.FieldType = ftv::ANSIString;
        field.ArraySize = 1;
        field.ThisID = id++;
        content->Add(&field);
      }
      TDBManager db(nullptr, nullptr, Pristine + "/catalogue", std::move(content), "", false, false);
    }
    std::vector<std::unique_ptr<TDrawMolecule>> molecules;
    for (const char* smiles : Smiles) {
      auto mol = std::make_unique<TDrawMolecule>();
      if (!SmilesToMolecule(smiles, *mol, true)) std::abort();
      mol->DefineConn();
      mol->DetermineFormula();
      DrawingServices().CalculateAllIndeces(*mol);
      molecules.push_back(std::move(mol));
    }
    sqlite3* sql = nullptr;
    Check(sqlite3_open(Sql.c_str(), &sql), sql);
    Check(
        sqlite3_exec(
            sql,
            "PRAGMA synchronous=OFF; CREATE TABLE rec(id INTEGER PRIMARY KEY, compound TEXT, atoms INTEGER);"
            "CREATE TABLE sup(rec INTEGER, row INTEGER, name TEXT, sid TEXT, weight TEXT, cid TEXT, "
            "salt TEXT, price TEXT, gramm TEXT); BEGIN",
            nullptr, nullptr, nullptr),
        sql);
    sqlite3_stmt *insertRec = nullptr, *insertSup = nullptr;
    Check(sqlite3_prepare_v2(sql, "INSERT INTO rec VALUES (?, ?, ?)", -1, &insertRec, nullptr), sql);
    Check(sqlite3_prepare_v2(sql, "INSERT INTO sup VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)", -1, &insertSup,
                             nullptr),
          sql);
    TDBManager db(nullptr, nullptr, Pristine + "/catalogue", nullptr, "", false, true);
    TFullEntryContent record(db.FDBContent.get(), nullptr, 0, 0);
    std::mt19937 random(171);
    const char* const names[] = {"Acme", "Borax", "Chemco", "Delta", "Enamine", "Fluka", "Gelest", "Hampton"};
    int64_t keptRecords = 0, keptRows = 0;
    File f;
    for (int32_t k = 0; k < Records; ++k) {
      if (k % PerFile == 0) {
        if (k > 0) CloseFile(f);
        AssignFile(f, DataFile(Pristine + "/catalogue", k / PerFile));
        Rewrite(f, 1);
      }
      for (int32_t i = 0; i < record.Count(); ++i)
        record.EntryContent(static_cast<uint32_t>(i))->EntryZero(false, "");
      const bool atoms = k % 50 != 0;
      // A record without atoms keeps the emptied structure.
      if (atoms)
        record.EntryContent(0)->FMolecule->MoleculeCopy(
            molecules[static_cast<size_t>(k) % molecules.size()].get());
      const std::string compound = "C" + std::to_string(k + 1);
      record.ContentFromName("compoundID")->FS[0] = compound;
      // Three to six rows: distinct names, then one of them again in capitals and a nameless row.
      const int32_t distinct = 1 + static_cast<int32_t>(random() % 4);
      std::vector<std::string> rowNames;
      for (int32_t r = 0; r < distinct; ++r) rowNames.push_back(names[(k + 3 * r) % 8]);
      std::string again = rowNames[0];
      for (char& c : again) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      rowNames.push_back(again);
      rowNames.push_back("");
      std::vector<std::vector<std::string>> columns(8);
      for (size_t r = 0; r < rowNames.size(); ++r) {
        columns[0].push_back(rowNames[r]);
        for (size_t c = 1; c < 8; ++c)
          columns[c].push_back(std::string(Lists[c]).substr(0, 3) + std::to_string(k) + "-" +
                               std::to_string(r));
      }
      for (size_t c = 0; c < 8; ++c) SetRows(record, Lists[c], columns[c]);
      if (record.SaveToFile(f, 0) <= 0) std::abort();
      sqlite3_bind_int(insertRec, 1, k + 1);
      sqlite3_bind_text(insertRec, 2, compound.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int(insertRec, 3, atoms ? 1 : 0);
      Check(sqlite3_step(insertRec), sql);
      sqlite3_reset(insertRec);
      for (size_t r = 0; r < rowNames.size(); ++r) {
        sqlite3_bind_int(insertSup, 1, k + 1);
        sqlite3_bind_int(insertSup, 2, static_cast<int>(r));
        for (int c = 0; c < 7; ++c)
          sqlite3_bind_text(insertSup, c + 3, columns[static_cast<size_t>(c)][r].c_str(), -1,
                            SQLITE_TRANSIENT);
        Check(sqlite3_step(insertSup), sql);
        sqlite3_reset(insertSup);
      }
      if (atoms) {
        ++keptRecords;
        keptRows += distinct;
      }
    }
    CloseFile(f);
    sqlite3_finalize(insertRec);
    sqlite3_finalize(insertSup);
    Check(sqlite3_exec(sql, "COMMIT", nullptr, nullptr, nullptr), sql);
    sqlite3_close(sql);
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

struct TFigures {
  double Ours = 0, Sql = 0;
} figures;

void BM_ConsolidateSupplierRows(benchmark::State& state) {
  TData& d = Data();
  int64_t records = 0, rows = 0;
  for (auto _ : state) {
    fs::remove_all(fs::path(d.Work).parent_path());
    fs::copy(d.Pristine, fs::path(d.Work).parent_path());
    auto db = std::make_unique<TDBManager>(nullptr, nullptr, d.Work, nullptr, "", true, false);
    const double start = Seconds();
    if (ConsolidateSupplierRows(*db, nullptr) != TPassEnd::Done) std::abort();
    const double seconds = Seconds() - start;
    state.SetIterationTime(seconds);
    figures.Ours = std::max(figures.Ours, Records / seconds);
    records = db->NTotalPhysical();
    rows = 0;
    for (int32_t k = 1; k <= records; k += 997)
      rows += db->ReadEntry(k) ? db->FOneEntry->ContentFromName("SupplierName")->NRow() : 0;
  }
  if (records != d.KeptRecords) state.SkipWithError("the pass kept another number of records");
  state.counters["records/s"] = figures.Ours;
  state.counters["kept"] = static_cast<double>(records);
  benchmark::DoNotOptimize(rows);
}

void BM_SQLiteGrouping(benchmark::State& state) {
  TData& d = Data();
  int64_t records = 0, rows = 0;
  for (auto _ : state) {
    sqlite3* sql = nullptr;
    Check(sqlite3_open(d.Sql.c_str(), &sql), sql);
    Check(sqlite3_exec(sql, "PRAGMA synchronous=OFF; DROP TABLE IF EXISTS tidy; DROP TABLE IF EXISTS kept",
                       nullptr, nullptr, nullptr),
          sql);
    const double start = Seconds();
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
    figures.Sql = std::max(figures.Sql, Records / seconds);
    sqlite3_stmt* count = nullptr;
    Check(sqlite3_prepare_v2(sql, "SELECT (SELECT COUNT(*) FROM tidy), (SELECT COUNT(*) FROM kept)", -1,
                             &count, nullptr),
          sql);
    Check(sqlite3_step(count), sql);
    records = sqlite3_column_int64(count, 0);
    rows = sqlite3_column_int64(count, 1);
    sqlite3_finalize(count);
    sqlite3_close(sql);
  }
  if (records != d.KeptRecords || rows != d.KeptRows)
    state.SkipWithError("SQLite kept other compounds or rows");
  state.counters["records/s"] = figures.Sql;
  state.counters["ratio"] = figures.Sql > 0 ? figures.Ours / figures.Sql : 0;
}

struct TRegistered {
  TRegistered() {
    RegisterDrawingLayerServices();
    RegisterPrintForms();
  }
} registered;

BENCHMARK(BM_ConsolidateSupplierRows)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_SQLiteGrouping)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
