// Comparing databases over the 1,000,000-record benchmark database (ZARN_COMPARE_RECORDS records,
// default 1,000,000): the bench generator's SD file in its repeat mode (the NCI sample repeated, so
// that every structure repeats) made into a database by the bench database tool
// (make_bench_database --index-id), built once into ZARN_COMPARE_DIR (default
// /tmp/zarn-compare-bench) with its SD file and a second copy.
// - Duplicate structures: the window compared with itself on its structure field, the whole
//   InChIKey with stereo compared, in the automatic form that lists the identifiers of each pair.
//   Beside it, in the same run, Open Babel computes the InChIKeys of the same SD file (obabel FILE
//   -oinchikey) and the keys are grouped with a sort. Both sides must find the same pairs (their
//   number and an order-free checksum of their record numbers); a run that finds none fails.
// - Content: the two copies, both in their physical (ID) order and the second with every 1000th
//   "Name" changed, compared record by record over every field of the same name (as "Database
//   &content" with the fields matched automatically). Beside it SQLite (the C library) joins two
//   tables of the same values (read from our records before the timing; the structure as its stored
//   bytes) on rowid and compares the same columns. Both sides must find the same differing records.
// Rates are records per second of wall time.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "analysis/ui/oversel.h"
#include "bench/database/benchdatabase.h"
#include "bench/support/benchsteps.h"
#include "bench/support/documentwindow.h"
#include "bench/support/guibenchmain.h"
#include "core/programoptions.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "forms/ui/navigator.h"
#include "platform/gui/modal.h"
#include "platform/rtl/process.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/stringlist.h"
#include "printing/dbprintforms.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "transfer/ui/comparedatabases.h"
#include "transfer/ui/contentcompare.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kChangedEvery = 1000;

double Seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

int32_t Records() {
  const char* env = std::getenv("ZARN_COMPARE_RECORDS");
  return env && *env ? std::atoi(env) : 1000000;
}

std::string Root() {
  const char* env = std::getenv("ZARN_COMPARE_DIR");
  return env && *env ? env : "/tmp/zarn-compare-bench";
}

void Check(int rc, sqlite3* db) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
    std::fprintf(stderr, "SQLite: %s\n", sqlite3_errmsg(db));
    std::abort();
  }
}

// Pairs of record numbers, counted and folded into a sum that does not depend on their order.
struct TPairs {
  int64_t Count = 0;
  uint64_t Sum = 0;
  void Add(int64_t A, int64_t B) {
    uint64_t h = (static_cast<uint64_t>(std::min(A, B)) << 32 | static_cast<uint64_t>(std::max(A, B))) *
                 0x9E3779B97F4A7C15ull;
    Sum += h ^ (h >> 29);
    ++Count;
  }
  bool operator==(const TPairs&) const = default;
};

// The two identifier lists of the automatic comparison, keeping nothing: each destination
// identifier closes a pair with the source identifier added just before it.
class TPairList : public TStrings {
 public:
  TPairList(TPairs& APairs, TPairList* ASource) : FPairs(APairs), FSource(ASource) {}
  int32_t Add(const AnsiString& S) override {
    const int64_t id = std::atoll(S.c_str());
    if (FSource)
      FPairs.Add(FSource->FLast, id);
    else
      FLast = id;
    return 0;
  }
  void Insert(int32_t, const AnsiString&) override {}
  void Delete(int32_t) override {}
  void Clear() override {}

 protected:
  AnsiString Get(int32_t) const override { return {}; }
  int32_t GetCount() const override { return 0; }

 private:
  TPairs& FPairs;
  TPairList* FSource;
  int64_t FLast = 0;
};

// The stored bytes of a value.
std::string Bytes(TSingleEntry& Value) {
  TMemoryStream s;
  Value.SaveToStream(s);
  return std::string(static_cast<const char*>(s.Memory()), static_cast<size_t>(s.Size()));
}

struct TData {
  std::string Sdf, A, B, Sql;

  TData() {
    const std::string root = Root();
    Sdf = root + "/repeated.sdf";
    A = root + "/a/bench";
    B = root + "/b/bench";
    Sql = root + "/tables.sqlite";
    if (!fs::exists(root + "/complete")) Make(root);
  }

  void Make(const std::string& root) {
    fs::remove_all(root);
    fs::create_directories(root + "/a");
    RunBenchTool("/usr/bin/python3",
                 {std::string(ZARN_BENCH_DIR) + "/make_molfile_sdf.py", Sdf, std::to_string(Records())});
    RunBenchTool(ZARN_MAKE_BENCH_DATABASE, {"--index-id", Sdf, A});
    fs::copy(root + "/a", root + "/b");
    RegisterPrintForms();
    sqlite3* sql = nullptr;
    Check(sqlite3_open(Sql.c_str(), &sql), sql);
    Check(sqlite3_exec(sql, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr), sql);
    for (const std::string& base : {A, B}) {
      TDBManager db(nullptr, nullptr, base, nullptr, "", true, false);
      if (db.NTotalPhysical() != Records()) std::abort();
      const char* table = base == A ? "a" : "b";
      Check(sqlite3_exec(sql,
                         (std::string("CREATE TABLE ") + table +
                          "(structure BLOB, formula BLOB, mw REAL, inchikey TEXT, id INTEGER, name TEXT, "
                          "weight REAL); BEGIN")
                             .c_str(),
                         nullptr, nullptr, nullptr),
            sql);
      sqlite3_stmt* insert = nullptr;
      Check(sqlite3_prepare_v2(
                sql, (std::string("INSERT INTO ") + table + " VALUES (?, ?, ?, ?, ?, ?, ?)").c_str(), -1,
                &insert, nullptr),
            sql);
      for (int32_t k = 1; k <= Records(); ++k) {
        if (!db.ReadEntry(k)) std::abort();
        TFullEntryContent& record = *db.FOneEntry;
        if (base == B && k % kChangedEvery == 0) {
          record.EntryContent(kBenchName)->FS[0] = "Changed " + std::to_string(k);
          if (!db.EditEntry(k)) std::abort();
        }
        const std::string structure = Bytes(*record.EntryContent(0)),
                          formula = Bytes(*record.EntryContent(1));
        sqlite3_bind_blob(insert, 1, structure.data(), static_cast<int>(structure.size()), SQLITE_TRANSIENT);
        sqlite3_bind_blob(insert, 2, formula.data(), static_cast<int>(formula.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(insert, 3, record.EntryContent(2)->FR[0]);
        sqlite3_bind_text(insert, 4, record.EntryContent(kBenchInChIKey)->FS[0].c_str(), -1,
                          SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 5, record.EntryContent(kBenchID)->FL[0]);
        sqlite3_bind_text(insert, 6, record.EntryContent(kBenchName)->FS[0].c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(insert, 7, record.EntryContent(kBenchWeight)->FR[0]);
        Check(sqlite3_step(insert), sql);
        sqlite3_reset(insert);
      }
      sqlite3_finalize(insert);
      Check(sqlite3_exec(sql, "COMMIT", nullptr, nullptr, nullptr), sql);
    }
    sqlite3_close(sql);
    std::fclose(std::fopen((root + "/complete").c_str(), "w"));
  }
};

TData& Data() {
  static TData data;
  return data;
}

// Every repetition's rates and what each side found; at the end the medians are printed.
struct TFigures {
  std::vector<double> OurKeys, BabelKeys, OurContent, SqlContent;
  TPairs OurPairs, BabelPairs;
  std::vector<int32_t> OurDiffering, SqlDiffering;
  ~TFigures() {
    if (!OurKeys.empty() && !BabelKeys.empty())
      std::printf("duplicates, median records/s: ours %.0f, Open Babel %.0f, ratio %.2f\n", Median(OurKeys),
                  Median(BabelKeys), Median(OurKeys) / Median(BabelKeys));
    if (!OurContent.empty() && !SqlContent.empty())
      std::printf("content, median records/s: ours %.0f, SQLite %.0f, ratio %.2f\n", Median(OurContent),
                  Median(SqlContent), Median(OurContent) / Median(SqlContent));
  }
} figures;

void BM_OurDuplicateStructures(benchmark::State& state) {
  TData& d = Data();
  auto window = document_window::OpenWindow(d.A + ".zov");
  if (!window) {
    state.SkipWithError("the database did not open");
    return;
  }
  for (auto _ : state) {
    TPairs pairs;
    TPairList source(pairs, nullptr), destination(pairs, &source);
    TCompareDatabasesOptions options;
    options.StereoSearchType = 0;
    options.IsVisual = false;
    options.IDSource = &source;
    options.IDDestination = &destination;
    options.IDFieldName = "ID";
    const double start = Seconds();
    CompareDatabases(*window->Child, *window->Child, options);
    const double seconds = Seconds() - start;
    state.SetIterationTime(seconds);
    figures.OurKeys.push_back(Records() / seconds);
    figures.OurPairs = pairs;
  }
  state.counters["records/s"] = figures.OurKeys.back();
  state.counters["pairs"] = static_cast<double>(figures.OurPairs.Count);
}

void BM_OpenBabelDuplicateStructures(benchmark::State& state) {
  TData& d = Data();
  std::vector<std::pair<std::string, int32_t>> keys;
  for (auto _ : state) {
    const double start = Seconds();
    TProcessOptions options;
    options.Program = "obabel";
    options.Arguments = {d.Sdf, "-oinchikey"};
    options.CaptureOutput = true;
    options.CaptureError = true;
    const TProcessResult run = RunProcess(options);
    std::istringstream lines(run.Output);
    keys.clear();
    std::string line;
    for (int32_t record = 1; std::getline(lines, line); ++record) {
      const std::string key = line.substr(0, line.find_first_of(" \t\r"));
      if (!key.empty()) keys.emplace_back(key, record);
    }
    std::sort(keys.begin(), keys.end());
    const double seconds = Seconds() - start;
    state.SetIterationTime(seconds);
    figures.BabelKeys.push_back(Records() / seconds);
  }
  // The pairs of each group of equal keys.
  TPairs pairs;
  for (size_t first = 0, next = 0; first < keys.size(); first = next) {
    for (next = first + 1; next < keys.size() && keys[next].first == keys[first].first; ++next) {
    }
    for (size_t i = first; i < next; ++i)
      for (size_t j = i + 1; j < next; ++j) pairs.Add(keys[i].second, keys[j].second);
  }
  figures.BabelPairs = pairs;
  state.counters["records/s"] = figures.BabelKeys.back();
  state.counters["keys"] = static_cast<double>(keys.size());
  state.counters["pairs"] = static_cast<double>(pairs.Count);
  if (figures.OurPairs.Count == 0 || !(figures.OurPairs == pairs))
    state.SkipWithError("the two sides found other pairs (or none)");
}

std::vector<int32_t> Marked(TMDIChild& Child) {
  std::vector<int32_t> marked;
  for (int32_t k = 1; k <= Child.ENumerator()->Count(); ++k)
    if (Child.DBNavigator()->GetBookmark(k)) marked.push_back(k);
  return marked;
}

void BM_OurContent(benchmark::State& state) {
  TData& d = Data();
  ProgramOptions().ImportLogFileName = Root() + "/compare.log";
  auto target = document_window::OpenWindow(d.A + ".zov");
  auto source = document_window::OpenWindow(d.B + ".zov");
  if (!target || !source) {
    state.SkipWithError("the databases did not open");
    return;
  }
  for (auto _ : state) {
    PushModalHook([](TForm* Form) {
      auto* dialog = dynamic_cast<TFormSelectedOverride*>(Form);
      if (!dialog) std::abort();
      dialog->BitAutoMatchClick(nullptr);
      dialog->BitOKClick(nullptr);
    });
    const double start = Seconds();
    CompareDatabaseContent(*target->Child, *source->Child);
    const double seconds = Seconds() - start;
    state.SetIterationTime(seconds);
    figures.OurContent.push_back(Records() / seconds);
    figures.OurDiffering = Marked(*target->Child);
    if (Marked(*source->Child) != figures.OurDiffering) state.SkipWithError("the two windows marked apart");
  }
  state.counters["records/s"] = figures.OurContent.back();
  state.counters["differing"] = static_cast<double>(figures.OurDiffering.size());
}

void BM_SQLiteContent(benchmark::State& state) {
  TData& d = Data();
  sqlite3* sql = nullptr;
  Check(sqlite3_open(d.Sql.c_str(), &sql), sql);
  for (auto _ : state) {
    const double start = Seconds();
    sqlite3_stmt* select = nullptr;
    Check(sqlite3_prepare_v2(
              sql,
              "SELECT a.rowid FROM a JOIN b ON a.rowid = b.rowid WHERE a.structure IS NOT "
              "b.structure OR a.formula IS NOT b.formula OR a.mw IS NOT b.mw OR a.inchikey IS NOT "
              "b.inchikey OR a.id IS NOT b.id OR a.name IS NOT b.name OR a.weight IS NOT b.weight "
              "ORDER BY a.rowid",
              -1, &select, nullptr),
          sql);
    std::vector<int32_t> differing;
    while (sqlite3_step(select) == SQLITE_ROW) differing.push_back(sqlite3_column_int(select, 0));
    sqlite3_finalize(select);
    const double seconds = Seconds() - start;
    state.SetIterationTime(seconds);
    figures.SqlContent.push_back(Records() / seconds);
    figures.SqlDiffering = differing;
  }
  sqlite3_close(sql);
  state.counters["records/s"] = figures.SqlContent.back();
  state.counters["differing"] = static_cast<double>(figures.SqlDiffering.size());
  if (figures.SqlDiffering.empty() || figures.SqlDiffering != figures.OurDiffering)
    state.SkipWithError("the two sides found other differing records (or none)");
}

BENCHMARK(BM_OurDuplicateStructures)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_OpenBabelDuplicateStructures)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_OurContent)->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kSecond);
BENCHMARK(BM_SQLiteContent)->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  return RunWindowBenchmarks(argc, argv, [] {});
}
