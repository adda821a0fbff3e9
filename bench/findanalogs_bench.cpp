// The analog search of a file of query structures beside RDKit, in the same run: 100 structures
// spread over the SD file of 100,000 distinct structures (bench/make_molfile_sdf.py) are the
// queries, the database holds ZARN_ANALOG_RECORDS records (default 1,000,000: the file's records
// appended round after round, as bench/support/scaledatabases.h builds its databases). Ours runs the
// document window's operation 4 (threshold 0.7, 20 analogs kept, the list written) and compares
// every record's structure codes with every query's; RDKit's BulkTanimotoSimilarity compares each
// query's Morgan fingerprint (radius 2, 2,048 bits) with the precomputed fingerprints of the same
// records (bench/analogs_rdkit.py, one thread). Printed: record comparisons per second of both and
// the ratio. Both sides must have compared every query with every record and found each query's own
// record at similarity 1 (the measures differ, so the other hits are only printed). Scratch files
// under ZARN_ANALOG_DIR (default /tmp).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bench/support/pythonscript.h"
#include "bench/support/scaledatabases.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "recordsets/findanalogs.h"

namespace {

using namespace scale;

constexpr size_t QueryCount = 100;
constexpr float Threshold = 0.7f;
constexpr int32_t Kept = 20;

std::string ScratchRoot() { return ScratchFolder("ZARN_ANALOG_DIR", "zarn_analog_bench_"); }

// The records Picked (0-based, ascending) of an SD file, as they stand, into the file Out.
void CopyRecords(const std::string& Sdf, const std::vector<size_t>& Picked, const std::string& Out) {
  std::ifstream in(Sdf, std::ios::binary);
  std::ofstream out(Out, std::ios::binary);
  size_t record = 0, next = 0;
  for (std::string line; next < Picked.size() && std::getline(in, line);) {
    if (record == Picked[next]) out << line << '\n';
    if (line.starts_with("$$$$")) {
      if (record == Picked[next]) ++next;
      ++record;
    }
  }
}

struct TAnalogBench {
  std::unique_ptr<TDBManager> DB;
  std::vector<int32_t> QueryIds;
  std::string Queries;
  double RdkitSeconds = 0;  // the 100 bulk comparisons
  size_t RdkitRecords = 0, RdkitHits = 0;
  std::string Error;
};

TAnalogBench& Bench() {
  static TAnalogBench b = [] {
    TAnalogBench t;
    const std::string sdf = BenchDistinctSdfPath();
    TScaleData data;
    RegisterDrawingLayerServices();
    const char* env = std::getenv("ZARN_ANALOG_RECORDS");
    data.Records = std::max<size_t>(
        SampleCount, (env && *env ? std::strtoull(env, nullptr, 10) : 1000000) / SampleCount * SampleCount);
    if (t.Error = ReadScaleSample(data, sdf); !t.Error.empty()) return t;
    FreshScratchFolder(ScratchRoot());
    std::vector<size_t> picked;
    for (size_t q = 0; q < QueryCount; ++q) {
      picked.push_back(q * SampleCount / QueryCount);
      t.QueryIds.push_back(data.Sample[picked.back()].ID);
    }
    t.Queries = ScratchRoot() + "/queries.sdf";
    CopyRecords(sdf, picked, t.Queries);
    const double built = AppendOurs(data, ScratchRoot() + "/bench");
    std::printf("our database of %zu records built in %.1f s (not counted)\n", data.Records, built);
    data.Sample.clear();
    t.DB =
        std::make_unique<TDBManager>(nullptr, nullptr, ScratchRoot() + "/bench", nullptr, "ID", true, false);
    std::vector<AnsiString> args{std::string(ZARN_BENCH_DIR) + "/analogs_rdkit.py", sdf,
                                 std::to_string(data.Records / SampleCount), std::to_string(Threshold)};
    for (const int32_t id : t.QueryIds) args.push_back(std::to_string(id));
    std::istringstream rdkit(RunBenchPython(args));
    double load = 0;
    rdkit >> load >> t.RdkitRecords;
    std::printf("RDKit load + Morgan fingerprints: %.1f s (not counted)\n", load);
    for (const int32_t id : t.QueryIds) {
      int32_t got = 0;
      double seconds = 0;
      size_t hits = 0, own = 0;
      rdkit >> got >> seconds >> hits >> own;
      if (got != id || own != data.Records / SampleCount)
        t.Error = "RDKit did not find every query's own records";
      t.RdkitSeconds += seconds;
      t.RdkitHits += hits;
    }
    if (t.RdkitRecords != data.Records) t.Error = "RDKit compared other records";
    return t;
  }();
  return b;
}

void BM_AnalogSearch(benchmark::State& state) {
  TAnalogBench& b = Bench();
  if (!b.Error.empty()) {
    state.SkipWithError(b.Error.c_str());
    return;
  }
  const int32_t records = b.DB->NTotalPhysical();
  TEnumerator list(b.DB.get());
  TAnalogOperation op;
  op.Operation = 4;
  op.StringData1 = b.Queries;
  op.StringData2 = ScratchRoot() + "/analogs.txt";
  // The identifier is the second data item (<ID>), the database's "ID" field; the list only.
  op.IntData1 = 1 | (kBenchID << 8) | (Kept << 16) | (1 << 25);
  std::memcpy(&op.intData3, &Threshold, sizeof Threshold);
  std::set<int32_t> marked;
  int32_t lastProgress = 0;
  double seconds = 0;
  for (auto _ : state) {
    marked.clear();
    const double start = Seconds();
    FindAnalogsWithSuppliers(
        op, *b.DB, list, 1, [&](TObject*, int32_t, int32_t current, bool&) { lastProgress = current; },
        [&](int32_t index, bool) { marked.insert(index); });
    seconds += Seconds() - start;
  }
  // Each query lists its own record (the first round's, first in scan order) at similarity 1.
  std::ifstream in(ScratchRoot() + "/analogs.lst", std::ios::binary);
  std::set<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.insert(line);
  for (const int32_t id : b.QueryIds)
    if (!lines.count(std::to_string(id) + "\t" + std::to_string(id) + "\t1.000\r")) {
      state.SkipWithError(("our search did not list query " + std::to_string(id) + " itself").c_str());
      return;
    }
  if (records != static_cast<int32_t>(b.RdkitRecords)) {
    state.SkipWithError("the two sides compared other records");
    return;
  }
  const double comparisons = static_cast<double>(QueryCount) * records;
  const double ours = comparisons * static_cast<double>(state.iterations()) / seconds;
  const double theirs = comparisons / b.RdkitSeconds;
  std::printf(
      "%zu queries x %d records: ours %.2f s (%zu records marked, %zu list lines), RDKit %.2f s "
      "(%zu query-record pairs at or above %.1f)\n",
      QueryCount, records, seconds / static_cast<double>(state.iterations()), marked.size(), lines.size() - 2,
      b.RdkitSeconds, b.RdkitHits, Threshold);
  state.counters["records"] = records;
  state.counters["comparisons_per_s"] = ours;
  state.counters["rdkit_bulk_tanimoto_per_s"] = theirs;
  state.counters["ratio_vs_rdkit"] = ours / theirs;
}

}  // namespace

BENCHMARK(BM_AnalogSearch)->Unit(benchmark::kSecond)->Iterations(1);
