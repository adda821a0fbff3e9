// Calculated fields: the equation "A*2+AB/3" over two Real fields of 1,000,000 records, computed
// with CalculateFieldValue on one thread and on every core (each thread with a record content of
// its own, as the search and export threads have), beside SQLite (the C library, in memory)
// evaluating the same arithmetic over the same two columns in the same run. A second benchmark
// computes "MSMOLWEIGHT" over the structures of the NCI sample and is reported alone. Rates are
// values per second of wall-clock time; the one-thread runs' ratio is ours to SQLite's.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "drawing/layerservices.h"
#include "formats/tests/molfiletestutil.h"
#include "records/calcdata.h"
#include "records/fullentrycontent.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"

namespace {

constexpr size_t RecordCount = 1000000;
constexpr int32_t PositionA = 3, PositionAB = 4;

double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct TSample {
  std::unique_ptr<TFullDBContent> Fields;
  AnsiString Equation;  // compiled
  std::vector<float> A, AB;
  sqlite3* Db = nullptr;
};

TSample& Sample() {
  static TSample sample = [] {
    TSample s;
    s.Fields = std::make_unique<TFullDBContent>();
    for (const char* name : {"A", "AB"}) {
      TSingleBase field;
      field.FieldName = name;
      field.FieldType = ftv::Real;
      s.Fields->Add(&field);
    }
    s.Equation = "A*2+AB/3";
    CompileFieldReferences(s.Equation, *s.Fields);
    std::mt19937 random(71);
    std::uniform_real_distribution<float> values(-1000, 1000);
    for (size_t i = 0; i < RecordCount; ++i) {
      s.A.push_back(values(random));
      s.AB.push_back(values(random));
    }
    sqlite3_open(":memory:", &s.Db);
    sqlite3_exec(s.Db, "CREATE TABLE t(a REAL, ab REAL); BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(s.Db, "INSERT INTO t VALUES(?, ?)", -1, &insert, nullptr);
    for (size_t i = 0; i < RecordCount; ++i) {
      sqlite3_bind_double(insert, 1, s.A[i]);
      sqlite3_bind_double(insert, 2, s.AB[i]);
      sqlite3_step(insert);
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(s.Db, "COMMIT", nullptr, nullptr, nullptr);
    return s;
  }();
  return sample;
}

// Records [First, Last) through one record content, as a worker thread computes them.
double Calculate(TSample& s, size_t First, size_t Last) {
  TFullEntryContent record(s.Fields.get(), nullptr, 0, 0);
  TSingleEntry& a = *record.GetEntryContent(PositionA);
  TSingleEntry& ab = *record.GetEntryContent(PositionAB);
  double sum = 0;
  for (size_t i = First; i < Last; ++i) {
    a.FR[0] = s.A[i];
    ab.FR[0] = s.AB[i];
    sum += CalculateFieldValue(s.Equation, record, NoRow, 0);
  }
  return sum;
}

double OursOneThread(TSample& s) {
  const double start = WallSeconds();
  benchmark::DoNotOptimize(Calculate(s, 0, RecordCount));
  return WallSeconds() - start;
}

double OursAllCores(TSample& s, unsigned Threads) {
  const double start = WallSeconds();
  std::vector<std::thread> threads;
  std::vector<double> sums(Threads);
  for (unsigned t = 0; t < Threads; ++t)
    threads.emplace_back(
        [&, t] { sums[t] = Calculate(s, RecordCount * t / Threads, RecordCount * (t + 1) / Threads); });
  for (std::thread& thread : threads) thread.join();
  benchmark::DoNotOptimize(sums);
  return WallSeconds() - start;
}

double SqliteSeconds(TSample& s) {
  sqlite3_stmt* select = nullptr;
  sqlite3_prepare_v2(s.Db, "SELECT a*2+ab/3 FROM t", -1, &select, nullptr);
  const double start = WallSeconds();
  double sum = 0;
  size_t rows = 0;
  while (sqlite3_step(select) == SQLITE_ROW) {
    sum += sqlite3_column_double(select, 0);
    ++rows;
  }
  const double seconds = WallSeconds() - start;
  sqlite3_finalize(select);
  benchmark::DoNotOptimize(sum);
  if (rows != RecordCount) std::abort();
  return seconds;
}

void Report(benchmark::State& state, double ours, double sqlite) {
  const double n = static_cast<double>(RecordCount) * static_cast<double>(state.iterations());
  state.counters["ours_values_per_s"] = n / ours;
  state.counters["sqlite_values_per_s"] = n / sqlite;
  state.counters["ours_to_sqlite"] = sqlite / ours;
}

void BM_CalculatedTwoReferencesOneThread(benchmark::State& state) {
  TSample& s = Sample();
  double ours = 0, sqlite = 0;
  for (auto _ : state) {
    ours += OursOneThread(s);
    sqlite += SqliteSeconds(s);
  }
  Report(state, ours, sqlite);
}

void BM_CalculatedTwoReferencesAllCores(benchmark::State& state) {
  TSample& s = Sample();
  const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  double ours = 0, sqlite = 0;
  for (auto _ : state) {
    ours += OursAllCores(s, threads);
    sqlite += SqliteSeconds(s);
  }
  Report(state, ours, sqlite);
  state.counters["threads"] = threads;
}

// "MSMOLWEIGHT" over the structures of the NCI sample, each in a record of its own.
void BM_CalculatedExactMass(benchmark::State& state) {
  RegisterDrawingLayerServices();
  TFullDBContent fields;
  auto molecules = ReadSdFile("/usr/share/RDKit/Data/NCI/first_200.props.sdf");
  if (molecules.empty()) {
    state.SkipWithError("the NCI sample of rdkit-data is missing");
    return;
  }
  std::vector<std::unique_ptr<TFullEntryContent>> records;
  for (const auto& mol : molecules) {
    records.push_back(std::make_unique<TFullEntryContent>(&fields, nullptr, 0, 0));
    records.back()->GetEntryContent(0)->FMolecule->MoleculeCopy(mol.get());
  }
  AnsiString equation = "MSMOLWEIGHT";
  CompileFieldReferences(equation, fields);
  size_t values = 0;
  double sum = 0;
  for (auto _ : state) {
    for (const auto& record : records) sum += CalculateFieldValue(equation, *record, NoRow, 0);
    values += records.size();
  }
  benchmark::DoNotOptimize(sum);
  state.counters["values_per_s"] =
      benchmark::Counter(static_cast<double>(values), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_CalculatedTwoReferencesOneThread)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalculatedTwoReferencesAllCores)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalculatedExactMass)->Unit(benchmark::kMillisecond);
