// The label search's matching: the carboxyl query of drawing/tests/data/match_judge.py with its
// carbonyl oxygen labelled, against the SD file of molfile_bench (at least 100,000 records; see
// bench/support/sdfstructures.h), atom a of structure s assigned when (7a + s) mod 3 = 0. Prints
// records per second beside RDKit's rate for all embeddings plus the assignment lookup on the same
// structures in the same run (bench/labelsearch_rdkit.py, reading excluded), and the ratio.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/propmol.h"
#include "bench/support/sdfstructures.h"

namespace {

constexpr size_t QueryIndex = 3;  // "carboxyl" in the judge's list
constexpr int Label = 2;          // its carbonyl oxygen

void BM_LabelSearch(benchmark::State& state) {
  const std::string path = BenchSdfPath();
  const std::string dir = WriteBenchQueries();
  const auto queries = ReadBenchStructures(dir + "/queries.sdf");
  const auto structures = ReadBenchStructures(path);
  if (structures.size() < 100000 || queries.size() <= QueryIndex) {
    state.SkipWithError("fewer than 100,000 structures or no query");
    return;
  }
  std::vector<std::unique_ptr<TListar>> assigned;
  for (size_t s = 1; s <= structures.size(); ++s) {
    std::vector<uint16_t> atoms;
    for (uint32_t a = 1; a <= structures[s - 1]->FAtom->NAtoms(); ++a)
      if ((7 * a + s) % 3 == 0) atoms.push_back(static_cast<uint16_t>(a));
    assigned.push_back(std::make_unique<TListar>(static_cast<uint32_t>(atoms.size())));
    for (size_t i = 0; i < atoms.size(); ++i)
      assigned.back()->PutData(static_cast<uint32_t>(i + 1), atoms[i]);
  }
  TListar labels(1);
  labels.PutData(1, Label);
  TPropertyMolecule query;
  query.FIOPT12 = ss_Exact;
  if (query.PrepareQuery(queries[QueryIndex].get(), &labels) != 0) {
    state.SkipWithError("query not prepared");
    return;
  }
  TSimpleMolecule work;
  size_t hits = 0;
  double ours = 0;
  for (auto _ : state) {
    hits = 0;
    const auto start = std::chrono::steady_clock::now();
    for (size_t s = 0; s < structures.size(); ++s) {
      work.MoleculeCopy(structures[s].get());
      hits += query.SingleAtomPropertySearch(work, assigned[s].get()) > 0;
    }
    ours = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const auto records = static_cast<double>(structures.size());
  state.counters["records/s"] = records / ours;
  state.counters["hits"] = static_cast<double>(hits);
  std::istringstream rdkit(
      RunBenchPython({std::string(ZARN_BENCH_DIR) + "/labelsearch_rdkit.py", dir + "/queries.sdf", path,
                      std::to_string(QueryIndex), std::to_string(Label)}));
  double seconds = 0, rdkitHits = 0, rdkitRecords = 0;
  rdkit >> seconds >> rdkitHits >> rdkitRecords;
  if (seconds > 0) {
    state.counters["rdkit records/s"] = rdkitRecords / seconds;
    state.counters["rdkit hits"] = rdkitHits;
    state.counters["ratio"] = (rdkitRecords / seconds) > 0 ? (records / ours) / (rdkitRecords / seconds) : 0;
  }
}
BENCHMARK(BM_LabelSearch)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
