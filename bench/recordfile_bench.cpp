// The record stream of a data file: 100,000 records of distinct real structures (the SD file of
// make_molfile_sdf.py --distinct, named by ZARN_RECORDS_SDF, by default /tmp/zarn_distinct.sdf)
// with a text and an integer field, written with TFullEntryContent::SaveToFile and read back
// with LoadFromShareFile (structures decoded with and without IsOpen). Beside each, in the same
// run, SQLite (the C library) writes the same records as rows of one table in one transaction
// (synchronous=OFF, as our writer does not flush either) and reads them back. Both sides start
// from and end in the same molecules in memory: SQLite's rows hold the molecule record (the
// structure value's stored form, made and decoded by the same code) as a BLOB, the formula, the
// weight, the text and the integer. Rates are records per second of processor time (the machine
// may be shared).

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "drawing/layerservices.h"
#include "formats/inchiintf.h"
#include "formats/tests/molfiletestutil.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/streams.h"
#include "records/fullentrycontent.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"

namespace {

constexpr size_t RecordCount = 100000;

double CpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

std::string SdfPath() {
  const char* path = std::getenv("ZARN_RECORDS_SDF");
  return path ? path : "/tmp/zarn_distinct.sdf";
}

std::string Scratch(const char* name) {
  return std::string("/tmp/zarn_recordfile_") + name + std::to_string(getpid());
}

struct TSample {
  std::unique_ptr<TFullDBContent> List;
  std::vector<std::unique_ptr<TDrawMolecule>> Molecules;  // keys prepared
  std::string Error;
};

TSample& Sample() {
  static TSample sample = [] {
    TSample s;
    RegisterDrawingLayerServices();
    LoadInChILibrary();
    s.List = std::make_unique<TFullDBContent>();
    TSingleBase text, integer;
    text.FieldName = "Name";
    text.FieldType = ftv::ANSIString;
    text.ThisID = 10;
    integer.FieldName = "ID";
    integer.FieldType = ftv::Integer;
    integer.ThisID = 11;
    s.List->Add(&text);
    s.List->Add(&integer);
    auto read = ReadSdFile(SdfPath());
    if (read.size() < RecordCount) {
      s.Error = "run bench/make_molfile_sdf.py " + SdfPath() + " 100000 --distinct first";
      return s;
    }
    TSingleEntry entry(nullptr, ftv::Structure, 0, false, false, nullptr);
    TMemoryStream scratch;
    for (size_t n = 0; n < RecordCount; ++n) {
      auto mol = std::make_unique<TDrawMolecule>();
      mol->MoleculeCopy(read[n].get());
      mol->DefineConn();
      mol->DetermineFormula();
      // Writing once prepares the structure keys, which every later write keeps.
      std::swap(entry.FMolecule, mol);
      entry.SaveToStream(scratch);
      std::swap(entry.FMolecule, mol);
      s.Molecules.push_back(std::move(mol));
    }
    return s;
  }();
  return sample;
}

void Fill(TFullEntryContent& c, TSample& s, size_t n) {
  std::swap(c.EntryContent(0)->FMolecule, s.Molecules[n]);
  c.EntryContent(3)->FS[0] = "NSC-" + std::to_string(1000 + n);
  c.EntryContent(4)->FL[0] = static_cast<int32_t>(n + 1);
}

// Our writer: the data file of RecordCount records; processor seconds.
double WriteOurs(TSample& s, const std::string& name) {
  TFullEntryContent c(s.List.get(), nullptr, 0, 0);
  File f;
  AssignFile(f, name);
  Rewrite(f, 1);
  const double start = CpuSeconds();
  for (size_t n = 0; n < RecordCount; ++n) {
    Fill(c, s, n);
    const int32_t result = c.SaveToFile(f, 0);
    Fill(c, s, n);  // hands the molecule back
    if (result < 0) std::abort();
  }
  CloseFile(f);
  return CpuSeconds() - start;
}

double ReadOurs(TSample& s, const std::string& name, bool isOpen) {
  TFullEntryContent c(s.List.get(), nullptr, 0, 0);
  const int h = FileOpen(name, fmOpenRead);
  TReadFast fast;
  const double start = CpuSeconds();
  for (size_t n = 0; n < RecordCount; ++n)
    if (c.LoadFromShareFile(h, isOpen, isOpen, &fast, 0) < 0) std::abort();
  const double seconds = CpuSeconds() - start;
  FileClose(h);
  return seconds;
}

void Check(int rc) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) std::abort();
}

double WriteSqlite(TSample& s, const std::string& name) {
  TSingleEntry structure(nullptr, ftv::Structure, 0, false, false, nullptr);
  TMemoryStream blob;
  DeleteFile(name);
  sqlite3* db = nullptr;
  Check(sqlite3_open(name.c_str(), &db));
  Check(sqlite3_exec(db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr));
  Check(sqlite3_exec(db,
                     "CREATE TABLE rec(id INTEGER PRIMARY KEY, structure BLOB, formula BLOB, weight REAL, "
                     "name TEXT, number INTEGER)",
                     nullptr, nullptr, nullptr));
  sqlite3_stmt* insert = nullptr;
  Check(sqlite3_prepare_v2(db, "INSERT INTO rec VALUES(?,?,?,?,?,?)", -1, &insert, nullptr));
  const double start = CpuSeconds();
  Check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr));
  for (size_t n = 0; n < RecordCount; ++n) {
    const TFormula& formula = s.Molecules[n]->BFormula();
    const std::string text = "NSC-" + std::to_string(1000 + n);
    std::swap(structure.FMolecule, s.Molecules[n]);
    blob.SetPosition(0);
    const int32_t bytes = structure.SaveToStream(blob);
    std::swap(structure.FMolecule, s.Molecules[n]);
    sqlite3_bind_int64(insert, 1, static_cast<sqlite3_int64>(n + 1));
    sqlite3_bind_blob(insert, 2, blob.Memory(), bytes, SQLITE_STATIC);
    sqlite3_bind_blob(insert, 3, &formula, 1 + 3 * formula.ND, SQLITE_STATIC);
    sqlite3_bind_double(insert, 4, s.Molecules[n]->MolWeight());
    sqlite3_bind_text(insert, 5, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(insert, 6, static_cast<int>(n + 1));
    Check(sqlite3_step(insert));
    sqlite3_reset(insert);
  }
  Check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
  const double seconds = CpuSeconds() - start;
  sqlite3_finalize(insert);
  sqlite3_close(db);
  return seconds;
}

// Reads every row back: the structure decoded from its BLOB as our reader decodes it, the other
// values copied out.
double ReadSqlite(const std::string& name, bool isOpen) {
  TSingleEntry entry(nullptr, ftv::Structure, 0, false, false, nullptr);
  TMyMemoryStream blob;
  sqlite3* db = nullptr;
  Check(sqlite3_open(name.c_str(), &db));
  sqlite3_stmt* select = nullptr;
  Check(sqlite3_prepare_v2(db, "SELECT structure, formula, weight, name, number FROM rec ORDER BY id", -1,
                           &select, nullptr));
  std::string formula, text;
  double weight = 0;
  int number = 0;
  size_t rows = 0;
  const double start = CpuSeconds();
  while (sqlite3_step(select) == SQLITE_ROW) {
    blob.IncludePointer(const_cast<void*>(sqlite3_column_blob(select, 0)), sqlite3_column_bytes(select, 0));
    entry.EntryZero(false, "");
    if (entry.LoadFromStream(blob, isOpen, isOpen) < 0) std::abort();
    blob.IncludePointer(nullptr, 0);
    formula.assign(static_cast<const char*>(sqlite3_column_blob(select, 1)),
                   static_cast<size_t>(sqlite3_column_bytes(select, 1)));
    weight = sqlite3_column_double(select, 2);
    text.assign(reinterpret_cast<const char*>(sqlite3_column_text(select, 3)),
                static_cast<size_t>(sqlite3_column_bytes(select, 3)));
    number = sqlite3_column_int(select, 4);
    ++rows;
  }
  const double seconds = CpuSeconds() - start;
  benchmark::DoNotOptimize(weight);
  benchmark::DoNotOptimize(number);
  sqlite3_finalize(select);
  sqlite3_close(db);
  if (rows != RecordCount) std::abort();
  return seconds;
}

void Report(benchmark::State& state, double ours, double sqlite) {
  const double n = static_cast<double>(RecordCount);
  state.counters["ours_records_per_s"] = n / ours;
  state.counters["sqlite_records_per_s"] = n / sqlite;
  state.counters["ours_to_sqlite"] = sqlite / ours;
}

void BM_RecordFileWrite(benchmark::State& state) {
  TSample& s = Sample();
  if (!s.Error.empty()) {
    state.SkipWithError(s.Error.c_str());
    return;
  }
  double ours = 0, sqlite = 0;
  for (auto _ : state) {
    ours += WriteOurs(s, Scratch("ours"));
    sqlite += WriteSqlite(s, Scratch("sqlite"));
  }
  Report(state, ours, sqlite);
}

void ReadRecords(benchmark::State& state, bool isOpen) {
  TSample& s = Sample();
  if (!s.Error.empty()) {
    state.SkipWithError(s.Error.c_str());
    return;
  }
  WriteOurs(s, Scratch("ours"));
  WriteSqlite(s, Scratch("sqlite"));
  double ours = 0, sqlite = 0;
  for (auto _ : state) {
    ours += ReadOurs(s, Scratch("ours"), isOpen);
    sqlite += ReadSqlite(Scratch("sqlite"), isOpen);
  }
  Report(state, ours, sqlite);
  DeleteFile(Scratch("ours"));
  DeleteFile(Scratch("sqlite"));
}

void BM_RecordFileRead(benchmark::State& state) {
  ReadRecords(state, false);
}
void BM_RecordFileReadOpen(benchmark::State& state) {
  ReadRecords(state, true);
}

}  // namespace

BENCHMARK(BM_RecordFileWrite)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordFileRead)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordFileReadOpen)->Iterations(1)->Unit(benchmark::kMillisecond);
