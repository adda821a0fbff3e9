// Substructure search without screens: the queries of drawing/tests/data/match_judge.py against
// the SD file of molfile_bench (at least 100,000 records made by bench/make_molfile_sdf.py; path
// in ZARN_MOLFILE_SDF, default /tmp/zarn-molfile-bench.sdf). Prints matches (query x structure
// tests) per second, and RDKit's rate for the same queries and structures measured in the same
// run (bench/match_rdkit.py, reading excluded) with the ratio.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/support/sdfstructures.h"
#include "drawing/editedmolecule.h"

namespace {

void BM_FragmentSearch(benchmark::State& state) {
  const std::string path = BenchSdfPath();
  const std::string dir = WriteBenchQueries();
  const auto queries = ReadBenchStructures(dir + "/queries.sdf");
  const auto structures = ReadBenchStructures(path);
  if (structures.size() < 100000) state.SkipWithError("fewer than 100,000 structures");
  std::vector<std::unique_ptr<TEditedMolecule>> matchers;
  for (const auto& q : queries) {
    matchers.push_back(std::make_unique<TEditedMolecule>());
    matchers.back()->FIOPT12 = ss_Exact;
    matchers.back()->PrepareQuery(q.get(), false);
  }
  TSimpleMolecule work;
  size_t hits = 0;
  double ours = 0;
  for (auto _ : state) {
    hits = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto& m : matchers)
      for (const auto& s : structures) {
        work.MoleculeCopy(s.get());
        hits += m->FragmentSearch(work, nullptr);
      }
    ours = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const double tests = static_cast<double>(matchers.size() * structures.size());
  state.counters["matches/s"] = tests / ours;
  state.counters["hits"] = static_cast<double>(hits);
  std::istringstream rdkit(
      RunBenchPython({std::string(ZARN_BENCH_DIR) + "/match_rdkit.py", dir + "/queries.sdf", path}));
  double seconds = 0, rdkitHits = 0;
  rdkit >> seconds >> rdkitHits;
  if (seconds > 0) {
    state.counters["rdkit matches/s"] = tests / seconds;
    state.counters["rdkit hits"] = rdkitHits;
    state.counters["ratio"] = seconds / ours;
  }
}
BENCHMARK(BM_FragmentSearch)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
