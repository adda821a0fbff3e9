// Catalogue batch work on a 1,000,000-record database (CompoundID, Name and MP; 50 data files of
// 20,000 records, generated once into ZARN_CATALOGUE_DIR, default /tmp/zarn-catalogue-bench):
//  - AppendDatabaseParts appends it to an empty database of the same structure, beside a plain copy
//    of the same data files (std::filesystem::copy_file: the I/O floor) and SQLite's INSERT INTO ...
//    SELECT of the same rows between two attached databases, in the same run. None of them syncs to
//    the disk (SQLite at synchronous=OFF). Rates are megabytes of our data files per second.
//  - BuildFileIDLookupFiles writes the lookup files of its identifiers, beside Python sorting the same
//    identifiers (sorted() of their bytes, timed inside the script), which also checks that the .enum
//    order of our files is its sorted order. Rates are identifiers per second.
// Each side's result is checked: the appended records and rows are counted, the lookup order compared.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bench/support/pythonscript.h"
#include "drawing/layerservices.h"
#include "engine/datafiles.h"
#include "engine/dbmanager.h"
#include "engine/engineservices.h"
#include "platform/rtl/pascalfile.h"
#include "printing/dbprintforms.h"
#include "records/fullentrycontent.h"
#include "recordsets/catalogue.h"
#include "recordsets/idlookupfiles.h"
#include "recordsets/mergedatabases.h"
#include "schema/fielddef.h"

namespace {

namespace fs = std::filesystem;

// Records has to stay a multiple of PerFile: Make starts a new data file at each multiple, while
// the byte count and the plain copy loop over Records / PerFile = 50 files and would miss a
// partial last one. A finished folder is reused without comparing it with these numbers, so delete
// it after changing them.
constexpr int32_t Records = 1000000, PerFile = 20000;

double Seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// sqlite3_step answers SQLITE_ROW or SQLITE_DONE on success, the other calls SQLITE_OK. Any other
// code ends the process, since a rate measured on a half-made database would mean nothing.
void Check(int rc, sqlite3* db) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
    std::fprintf(stderr, "SQLite: %s\n", sqlite3_errmsg(db));
    std::abort();
  }
}

// A variable set to an empty string counts as unset. Make deletes this folder with all its
// contents when the marker file is missing, so it must be a folder of the benchmark's own.
std::string Root() {
  const char* env = std::getenv("ZARN_CATALOGUE_DIR");
  return env && *env ? env : "/tmp/zarn-catalogue-bench";
}

// Draws of 1234567 and 3 give "CAT-1234567-D". The number isn't padded, so byte order differs from
// numeric order ("CAT-10-A" sorts before "CAT-9-A"), and an identifier can occur more than once.
std::string Identifier(std::mt19937& random) {
  return "CAT-" + std::to_string(random() % 5000000) + "-" + static_cast<char>('A' + random() % 26);
}

void CreateDatabase(const std::string& Base) {
  auto content = std::make_unique<TFullDBContent>();
  int32_t id = 5001;
  for (const auto& [name, type] : {std::pair{"CompoundID", ftv::ANSIString},
                                   std::pair{"Name", ftv::ANSIString}, std::pair{"MP", ftv::Real}}) {
    TSingleBase field;
    field.FieldName = name;
    field.FieldType = type;
    // CompoundID, Name and MP get 5001, 5002 and 5003. Source and Target both come through here,
    // which is what gives them the same structure.
    field.ThisID = id++;
    content->Add(&field);
  }
  TDBManager db(nullptr, nullptr, Base, std::move(content), "", false, false);
}

// The source database and the same rows in SQLite, made once.
struct TData {
  // Source and Target are base names from which TableFileName builds the file names, not folders.
  // Ids has one identifier a line in record order, the input of the Python sort.
  std::string Source, Target, CopyFolder, SqlSource, SqlTarget, Ids;
  // Total size of the source data files. It is the numerator of all three MB/s rates, SQLite's
  // too, so that they describe the same rows and can be divided by each other.
  int64_t Bytes = 0;

  TData() {
    const std::string root = Root();
    Source = root + "/source";
    Target = root + "/target";
    CopyFolder = root + "/copy";
    SqlSource = root + "/source.sqlite";
    SqlTarget = root + "/target.sqlite";
    Ids = root + "/ids.txt";
    // The marker is the last thing Make writes, so a run broken off halfway leaves none and the
    // next run starts again from an empty folder.
    if (!fs::exists(root + "/complete")) Make(root);
    for (int32_t n = 0; n < Records / PerFile; ++n)
      Bytes += static_cast<int64_t>(fs::file_size(DataFile(Source, n)));
  }
  static std::string DataFile(const std::string& Base, int32_t n) {
    return TableFileName(Base, 0, DataFileExtension(n));
  }

  // One loop writes each record three times, to our data file, to the identifier list and to the
  // SQLite table, so the sides compared later hold the same values in the same order.
  void Make(const std::string& root) {
    fs::remove_all(root);
    fs::create_directories(root);
    CreateDatabase(Source);
    CreateDatabase(Target);
    sqlite3* sql = nullptr;
    Check(sqlite3_open(SqlSource.c_str(), &sql), sql);
    // The BEGIN stays open until the COMMIT after the loop. Without it each of the million inserts
    // would be a transaction of its own.
    Check(sqlite3_exec(sql,
                       "PRAGMA synchronous=OFF; CREATE TABLE rec(id INTEGER PRIMARY KEY, compoundid TEXT, "
                       "name TEXT, mp REAL); BEGIN",
                       nullptr, nullptr, nullptr),
          sql);
    sqlite3_stmt* insert = nullptr;
    Check(sqlite3_prepare_v2(sql, "INSERT INTO rec VALUES (?, ?, ?, ?)", -1, &insert, nullptr), sql);
    // This manager only lends its field definitions to the record below; the records go straight
    // into the data files. The record is built on a raw pointer into it, so the manager is
    // declared first and destroyed last.
    TDBManager db(nullptr, nullptr, Source, nullptr, "", false, true);
    TFullEntryContent record(db.FDBContent.get(), nullptr, 0, 0);
    std::mt19937 random(162);
    FILE* ids = std::fopen(Ids.c_str(), "wb");
    File f;
    for (int32_t k = 0; k < Records; ++k) {
      // k = 0 opens file 0, k = 20,000 closes it and opens file 1, and so on to file 49 at k =
      // 980,000, which is closed after the loop.
      if (k % PerFile == 0) {
        if (k > 0) CloseFile(f);
        AssignFile(f, DataFile(Source, k / PerFile));
        Rewrite(f, 1);
      }
      const std::string id = Identifier(random);
      // Zero to 39 asterisks at the end make the records differ in length.
      const std::string name = "Catalogue compound " + std::to_string(k) + std::string(random() % 40, '*');
      const float mp = static_cast<float>(random() % 4000) / 10.0f;
      record.ContentFromName("CompoundID")->FS[0] = id;
      record.ContentFromName("Name")->FS[0] = name;
      record.ContentFromName("MP")->FR[0] = mp;
      if (record.SaveToFile(f, 0) <= 0) std::abort();
      std::fprintf(ids, "%s\n", id.c_str());
      sqlite3_bind_int(insert, 1, k + 1);
      sqlite3_bind_text(insert, 2, id.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 3, name.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_double(insert, 4, mp);
      Check(sqlite3_step(insert), sql);
      // A statement that has been stepped must be reset before new values can be bound to it.
      sqlite3_reset(insert);
    }
    CloseFile(f);
    std::fclose(ids);
    // The statement has to go first: sqlite3_close refuses to close a connection that still has
    // one.
    sqlite3_finalize(insert);
    Check(sqlite3_exec(sql, "COMMIT", nullptr, nullptr, nullptr), sql);
    sqlite3_close(sql);
    std::fclose(std::fopen((root + "/complete").c_str(), "w"));
  }
};

// The data is made or opened at the first call, inside the first benchmark that needs it, and
// shared by the later ones. The call stands before the timed part.
TData& Data() {
  static TData data;
  return data;
}

// Append, Copy, Sql and Lookup keep the best iteration, PythonSort its single run. BM_Comparison
// prints what the benchmarks before it left here.
struct TFigures {
  double Append = 0, Copy = 0, Sql = 0, Lookup = 0, PythonSort = 0;
} figures;

// Empties a database but leaves its other files, and so its structure, in place. The loop stops at
// the first missing number, so the files must be numbered without a gap.
void RemoveDataFiles(const std::string& Base) {
  for (int32_t n = 0; fs::exists(TData::DataFile(Base, n)); ++n) fs::remove(TData::DataFile(Base, n));
}

int64_t CountRecords(const std::string& Base) {
  int64_t count = 0;
  for (int32_t n = 0; fs::exists(TData::DataFile(Base, n)); ++n) {
    TRawRecords records(TData::DataFile(Base, n));
    const char* record = nullptr;
    size_t bytes = 0;
    while (records.Next(record, bytes)) ++count;
  }
  return count;
}

void BM_AppendDatabaseParts(benchmark::State& state) {
  TData& d = Data();
  for (auto _ : state) {
    // Without this the second iteration would append to the result of the first, and the count
    // below would find 2,000,000 records.
    RemoveDataFiles(d.Target);
    const double start = Seconds();
    AppendDatabaseParts(d.Target, d.Source, nullptr);
    const double seconds = Seconds() - start;
    state.SetIterationTime(seconds);
    figures.Append = std::max(figures.Append, d.Bytes / 1e6 / seconds);
  }
  if (CountRecords(d.Target) != Records) state.SkipWithError("the append lost records");
  state.counters["MB/s"] = figures.Append;
}

void BM_PlainCopy(benchmark::State& state) {
  TData& d = Data();
  for (auto _ : state) {
    // copy_file fails on a destination that already exists, so each iteration starts with an empty
    // folder.
    fs::remove_all(d.CopyFolder);
    fs::create_directories(d.CopyFolder);
    const double start = Seconds();
    for (int32_t n = 0; n < Records / PerFile; ++n)
      fs::copy_file(TData::DataFile(d.Source, n), d.CopyFolder + "/" + std::to_string(n));
    const double seconds = Seconds() - start;
    state.SetIterationTime(seconds);
    figures.Copy = std::max(figures.Copy, d.Bytes / 1e6 / seconds);
  }
  fs::remove_all(d.CopyFolder);
  state.counters["MB/s"] = figures.Copy;
}

void BM_SqliteInsertSelect(benchmark::State& state) {
  TData& d = Data();
  int64_t rows = 0;
  for (auto _ : state) {
    fs::remove(d.SqlTarget);
    sqlite3* sql = nullptr;
    Check(sqlite3_open(d.SqlTarget.c_str(), &sql), sql);
    Check(sqlite3_exec(sql,
                       "PRAGMA synchronous=OFF; CREATE TABLE rec(id INTEGER PRIMARY KEY, compoundid TEXT, "
                       "name TEXT, mp REAL)",
                       nullptr, nullptr, nullptr),
          sql);
    const std::string attach = "ATTACH DATABASE '" + d.SqlSource + "' AS src";
    Check(sqlite3_exec(sql, attach.c_str(), nullptr, nullptr, nullptr), sql);
    // The INSERT runs outside an explicit transaction, so its commit falls within the measured
    // time. Opening, creating the table and attaching don't.
    const double start = Seconds();
    Check(sqlite3_exec(sql, "INSERT INTO main.rec SELECT * FROM src.rec", nullptr, nullptr, nullptr), sql);
    const double seconds = Seconds() - start;
    sqlite3_stmt* count = nullptr;
    Check(sqlite3_prepare_v2(sql, "SELECT COUNT(*) FROM main.rec", -1, &count, nullptr), sql);
    Check(sqlite3_step(count), sql);
    rows = sqlite3_column_int64(count, 0);
    sqlite3_finalize(count);
    sqlite3_close(sql);
    state.SetIterationTime(seconds);
    figures.Sql = std::max(figures.Sql, d.Bytes / 1e6 / seconds);
  }
  fs::remove(d.SqlTarget);
  if (rows != Records) state.SkipWithError("SQLite copied another number of rows");
  state.counters["MB/s"] = figures.Sql;
}

// Reads the identifiers as bytes and times sorted() alone. The .addr file is unpacked as one more
// little-endian 32-bit offset than there are identifiers, so identifier e is text[addr[e]:addr[e +
// 1]], the last one included. Texts are compared, not record numbers, so equal identifiers may
// stand in either order in .enum. Prints the seconds, then 1 or 0.
const char* const SortScript = R"(import struct, sys, time
ids = [line.rstrip(b"\n") for line in open(sys.argv[1], "rb")]
start = time.perf_counter()
ordered = sorted(ids)
seconds = time.perf_counter() - start
stem = sys.argv[2]
text = open(stem + ".text", "rb").read()
addr = struct.unpack("<%di" % (len(ids) + 1), open(stem + ".addr", "rb").read())
enum = struct.unpack("<%di" % len(ids), open(stem + ".enum", "rb").read())
same = [text[addr[e]:addr[e + 1]] for e in enum] == ordered
print(seconds, 1 if same else 0)
)";

void BM_BuildFileIDLookupFiles(benchmark::State& state) {
  TData& d = Data();
  for (auto _ : state) {
    const double start = Seconds();
    BuildFileIDLookupFiles(d.Source, nullptr);
    const double seconds = Seconds() - start;
    state.SetIterationTime(seconds);
    figures.Lookup = std::max(figures.Lookup, Records / seconds);
  }
  const std::string script = Root() + "/sort.py";
  {
    FILE* f = std::fopen(script.c_str(), "w");
    std::fputs(SortScript, f);
    std::fclose(f);
  }
  std::istringstream out(RunBenchPython({script, d.Ids, d.Source + "_CompoundID"}));
  double seconds = 0, same = 0;
  // Missing or unreadable output fails the extraction and ends here too, and the test on seconds
  // keeps the division below from a zero.
  if (!(out >> seconds >> same) || same != 1 || seconds <= 0) {
    state.SkipWithError("Python did not sort the same identifiers into our order");
    return;
  }
  figures.PythonSort = Records / seconds;
  state.counters["ids/s"] = figures.Lookup;
  state.counters["python_ids/s"] = figures.PythonSort;
}

// The empty loop is there because the library expects each benchmark to run through its state. The
// figures are filled only by the benchmarks registered above, so this one has to come last.
void BM_Comparison(benchmark::State& state) {
  for (auto _ : state) {
  }
  std::printf(
      "\nAppend: ours %.0f MB/s, plain copy %.0f MB/s (ratio %.2f, target >= 0.5), SQLite INSERT ... SELECT "
      "%.0f MB/s (ours %.1fx)\n",
      figures.Append, figures.Copy, figures.Append / figures.Copy, figures.Sql, figures.Append / figures.Sql);
  std::printf(
      "Lookup files: ours %.0f identifiers/s, Python's sort alone %.0f identifiers/s (ratio %.2f, target >= "
      "1)\n",
      figures.Lookup, figures.PythonSort, figures.Lookup / figures.PythonSort);
}

struct TRegistered {
  TRegistered() {
    RegisterDrawingLayerServices();
    RegisterPrintForms();
  }
} registered;

}  // namespace

// With manual time the library reports only what SetIterationTime was given, so the clearing and
// checking around the work don't count. The fixed number of iterations keeps it from choosing its
// own.
BENCHMARK(BM_AppendDatabaseParts)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainCopy)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteInsertSelect)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildFileIDLookupFiles)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Comparison)->Iterations(1);
