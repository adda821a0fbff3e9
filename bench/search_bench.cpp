// The search objects of the structure searches over 100,000 record contents held in memory (the
// structures of molfile_bench's SD file, with their stored keys and codes), on one thread, without
// screens: records per second for each kind. The substructure kind also prints the bare matcher's
// rate on the same query and record pairs and RDKit's HasSubstructMatch rate for the same queries
// and structures (bench/match_rdkit.py, reading excluded), measured in the same run, with the ratios.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/support/sdfstructures.h"
#include "drawing/editedmolecule.h"
#include "drawing/layerservices.h"
#include "molecule/drawingservices.h"
#include "records/fullentrycontent.h"
#include "schema/dbcontent.h"
#include "search/structuresearch.h"

namespace {

constexpr size_t RecordCount = 100000;

// The records as the search threads read them: the structure with its keys and codes.
struct TBenchRecords {
  TFullDBContent List;
  std::vector<std::unique_ptr<TFullEntryContent>> Records;
  double BuildSeconds = 0;
  TBenchRecords() {
    RegisterDrawingLayerServices();
    const auto start = std::chrono::steady_clock::now();
    auto structures = ReadBenchStructures(BenchSdfPath());
    if (structures.size() > RecordCount) structures.resize(RecordCount);
    for (auto& s : structures) {
      auto record = std::make_unique<TFullEntryContent>(&List, nullptr, 0, 0);
      TSingleEntry& value = *record->GetEntryContent(0);
      value.FMolecule = std::make_unique<TDrawMolecule>();
      value.FMolecule->MoleculeCopy(s.get());
      value.FMolecule->DefineConn();
      DrawingServices().CalculateAllIndeces(*value.FMolecule);
      value.inchiKeyCalculate();
      Records.push_back(std::move(record));
    }
    BuildSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
};

TBenchRecords& Records() {
  static TBenchRecords records;
  return records;
}

// Seconds of one pass of Search over every record; hits counted.
double Pass(TSearchObject& Search, size_t& Hits) {
  const auto start = std::chrono::steady_clock::now();
  for (auto& record : Records().Records) {
    float rFactor;
    Hits += Search.ExecuteSearch(*record, 0, rFactor);
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Queries: records spread over the set.
std::vector<std::unique_ptr<TSimpleMolecule>> SampleQueries() {
  std::vector<std::unique_ptr<TSimpleMolecule>> queries;
  const auto& records = Records().Records;
  for (size_t k : {size_t{0}, records.size() / 3, records.size() * 2 / 3}) {
    queries.push_back(std::make_unique<TSimpleMolecule>());
    queries.back()->MoleculeCopy(records[k]->GetEntryContent(0)->FMolecule.get());
  }
  return queries;
}

void Report(benchmark::State& state, double seconds, size_t tests, size_t hits) {
  state.counters["records/s"] = static_cast<double>(tests) / seconds;
  state.counters["hits"] = static_cast<double>(hits);
  state.counters["records"] = static_cast<double>(Records().Records.size());
  state.counters["build s"] = Records().BuildSeconds;
}

void BM_ExactStructureSearch(benchmark::State& state) {
  if (Records().Records.size() < RecordCount) state.SkipWithError("fewer than 100,000 structures");
  const auto queries = SampleQueries();
  double seconds = 0;
  size_t hits = 0;
  for (auto _ : state) {
    seconds = 0;
    hits = 0;
    for (const auto& q : queries) {
      TExactStructureSearch search(Records().List.GetItem(0));
      search.SetQuery(q.get(), 0, 0, 3);
      seconds += Pass(search, hits);
    }
  }
  Report(state, seconds, queries.size() * Records().Records.size(), hits);
}
BENCHMARK(BM_ExactStructureSearch)->Unit(benchmark::kSecond)->Iterations(1);

void BM_SimilarStructureSearch(benchmark::State& state) {
  if (Records().Records.size() < RecordCount) state.SkipWithError("fewer than 100,000 structures");
  const auto queries = SampleQueries();
  double seconds = 0;
  size_t hits = 0;
  for (auto _ : state) {
    seconds = 0;
    hits = 0;
    for (const auto& q : queries) {
      TSimilarStructureSearch search(Records().List.GetItem(0));
      search.SetQuery(q.get(), 60, 100, false);
      seconds += Pass(search, hits);
    }
  }
  Report(state, seconds, queries.size() * Records().Records.size(), hits);
}
BENCHMARK(BM_SimilarStructureSearch)->Unit(benchmark::kSecond)->Iterations(1);

void BM_SubstructureSearch(benchmark::State& state) {
  auto& records = Records().Records;
  if (records.size() < RecordCount) state.SkipWithError("fewer than 100,000 structures");
  const std::string dir = WriteBenchQueries();
  const auto queries = ReadBenchStructures(dir + "/queries.sdf");
  std::vector<std::unique_ptr<TSubstructureSearch>> searches;
  std::vector<std::unique_ptr<TEditedMolecule>> bare;
  for (const auto& q : queries) {
    TSimpleMolecule copy;
    copy.MoleculeCopy(q.get());
    searches.push_back(std::make_unique<TSubstructureSearch>(Records().List.GetItem(0)));
    searches.back()->SetQuery(&copy, true, true, true, 0);
    bare.push_back(std::make_unique<TEditedMolecule>());
    bare.back()->FIOPT12 = ss_Exact;
    bare.back()->PrepareQuery(q.get(), false);
  }
  // A first search prepares each record's molecule for matching in place; both timed passes
  // below then meet the records alike.
  size_t hits = 0, bareHits = 0;
  Pass(*searches.front(), hits);
  double ours = 0, matcher = 0;
  for (auto _ : state) {
    hits = bareHits = 0;
    ours = matcher = 0;
    for (auto& s : searches) ours += Pass(*s, hits);
    const auto start = std::chrono::steady_clock::now();
    for (auto& m : bare)
      for (auto& record : records)
        bareHits += m->FragmentSearch(*record->GetEntryContent(0)->FMolecule, nullptr);
    matcher = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const size_t tests = queries.size() * records.size();
  Report(state, ours, tests, hits);
  state.counters["matcher records/s"] = static_cast<double>(tests) / matcher;
  state.counters["matcher hits"] = static_cast<double>(bareHits);
  state.counters["search/matcher"] = matcher / ours;
  std::istringstream rdkit(RunBenchPython(
      {std::string(ZARN_BENCH_DIR) + "/match_rdkit.py", dir + "/queries.sdf", BenchSdfPath()}));
  double seconds = 0, rdkitHits = 0;
  rdkit >> seconds >> rdkitHits;
  if (seconds > 0) {
    state.counters["rdkit records/s"] = static_cast<double>(tests) / seconds;
    state.counters["rdkit hits"] = rdkitHits;
    state.counters["search/rdkit"] = seconds / ours;
  }
}
BENCHMARK(BM_SubstructureSearch)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
