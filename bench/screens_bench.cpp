// Screens: computes the five screen words of the structures of the SD file of molfile_bench (at
// least 100,000 records) and screens the queries of drawing/tests/data/match_judge.py (their
// screens computed in query mode) against them. Prints both rates (structures per second, and
// query x structure screen tests per second) and RDKit's rates for its MACCS keys on the same
// structures and queries, and its rate for its pattern fingerprints (its own substructure screen)
// on the same structures, measured in the same run (bench/screens_rdkit.py, reading excluded),
// with the ratios; the pattern fingerprints' ratio also in processor time, which on a shared
// machine leaves out the time taken by other programs.

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <ctime>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/support/sdfstructures.h"
#include "drawing/screens.h"

namespace {

using TScreen = std::array<uint32_t, ScreenWordCount>;

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The processor time of this thread: on a shared machine it leaves out the time others take.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Aromatic bonds carry the aromatic ring code, as the index computation gives them.
void MarkAromaticBonds(TSimpleMolecule& M) {
  for (uint32_t b = 1; b <= M.FBond->NBonds(); ++b)
    if (M.FBond->TB(b) == 4) M.FBond->SetDB(b, 3);
}

void BM_Screens(benchmark::State& state) {
  const std::string path = BenchSdfPath();
  const std::string dir = WriteBenchQueries();
  const auto queries = ReadBenchStructures(dir + "/queries.sdf");
  const auto structures = ReadBenchStructures(path);
  if (structures.size() < 100000) state.SkipWithError("fewer than 100,000 structures");
  for (const auto& m : structures) MarkAromaticBonds(*m);
  std::vector<TScreen> queryScreens;
  for (const auto& q : queries) {
    MarkAromaticBonds(*q);
    CalculateScreenBits(*q, queryScreens.emplace_back().data(), ScreenWordCount - 1, true);
  }
  std::vector<TScreen> screens(structures.size());
  size_t passing = 0;
  double computing = 0, computingCpu = 0, screening = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    const double cpuStart = ThreadSeconds();
    for (size_t i = 0; i < structures.size(); ++i)
      CalculateScreenBits(*structures[i], screens[i].data(), ScreenWordCount - 1, false);
    computing = SecondsSince(start);
    computingCpu = ThreadSeconds() - cpuStart;
    start = std::chrono::steady_clock::now();
    passing = 0;
    for (const TScreen& q : queryScreens)
      for (const TScreen& s : screens) {
        uint32_t missing = 0;
        for (int w = 0; w < ScreenWordCount; ++w) missing |= q[w] & ~s[w];
        passing += missing == 0;
      }
    benchmark::DoNotOptimize(passing);
    screening = SecondsSince(start);
  }
  const double n = static_cast<double>(structures.size());
  const double tests = static_cast<double>(queryScreens.size()) * n;
  state.counters["screens/s"] = n / computing;
  state.counters["screen tests/s"] = tests / screening;
  state.counters["passing"] = static_cast<double>(passing) / tests;
  std::istringstream rdkit(
      RunBenchPython({std::string(ZARN_BENCH_DIR) + "/screens_rdkit.py", dir + "/queries.sdf", path}));
  double rdkitComputing = 0, rdkitScreening = 0, rdkitPassing = 0, rdkitPattern = 0, rdkitPatternCpu = 0;
  rdkit >> rdkitComputing >> rdkitScreening >> rdkitPassing >> rdkitPattern >> rdkitPatternCpu;
  if (rdkitComputing > 0 && rdkitScreening > 0) {
    state.counters["rdkit maccs/s"] = n / rdkitComputing;
    state.counters["rdkit tests/s"] = tests / rdkitScreening;
    state.counters["rdkit passing"] = rdkitPassing / tests;
    state.counters["ratio screens"] = rdkitComputing / computing;
    state.counters["ratio tests"] = rdkitScreening / screening;
  }
  if (rdkitPattern > 0) {
    state.counters["rdkit pattern fps/s"] = n / rdkitPattern;
    state.counters["ratio screens vs pattern"] = rdkitPattern / computing;
  }
  if (rdkitPatternCpu > 0) {
    state.counters["screens/s cpu"] = n / computingCpu;
    state.counters["rdkit pattern fps/s cpu"] = n / rdkitPatternCpu;
    state.counters["ratio screens vs pattern cpu"] = rdkitPatternCpu / computingCpu;
  }
}
BENCHMARK(BM_Screens)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
