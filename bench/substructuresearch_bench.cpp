// Screened substructure search over the benchmark database against RDKit, in the same run.
// The database (fields of bench/database) is built through AppendEntry from the SD file of distinct
// structures in ZARN_DISTINCT_SDF (bench/make_molfile_sdf.py --distinct; default
// /tmp/zarn-distinct-100k.sdf), with the structure index, once: later runs open it again (its build
// or open time prints apart; bench/support/searchrun.h tells where it lies). Each query of
// drawing/tests/data/match_judge.py, then each rare fragment of bench/rare_fragments.py (few records
// hold them, so the screens should leave few to match), runs through the search driver (index pass,
// record reads with a warm file cache, tests) on all cores and on one thread. RDKit's side is a
// SubstructLibrary over a PatternHolder (bench/substructure_rdkit.py), molecules in memory, on one
// thread and on 16. Printed per query: our hits, times and records read after the index pass, RDKit's
// hits and times, the ratios, and whether the hit sets (by the <ID> item) are equal, leaving out the
// records whose aromatic bonds RDKit counts otherwise; then the totals of the corpus queries, of the
// rare fragments and of both.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "bench/support/sdfstructures.h"
#include "bench/support/searchrun.h"
#include "drawing/layerservices.h"
#include "search/structuresearch.h"

namespace {

// One substructure search of Query over every record on Processors threads.
TOurRun Search(const TBenchSearchDatabase& Base, const TSimpleMolecule& Query, int32_t Processors) {
  // Read whole, as the query builder asks for a substructure search: the matcher needs the atoms.
  return RunBenchSearch(
      Base,
      [&](const TSingleBase* Field) {
        auto s = std::make_unique<TSubstructureSearch>(Field);
        TSimpleMolecule q;
        q.MoleculeCopy(&Query);
        s->SetQuery(&q, true, true, true, 0);
        return std::unique_ptr<TSearchObject>(std::move(s));
      },
      Processors, kBenchStructure, true);
}

void BM_SubstructureSearch(benchmark::State& state) {
  RegisterDrawingLayerServices();
  const std::string sdf = DistinctBenchSdf();
  const std::string dir = WriteBenchQueries();
  RunBenchPython({std::string(ZARN_BENCH_DIR) + "/rare_fragments.py", dir + "/rare.sdf"});
  auto queries = ReadBenchStructures(dir + "/queries.sdf");
  const size_t corpusQueries = queries.size();
  for (auto& q : ReadBenchStructures(dir + "/rare.sdf")) queries.push_back(std::move(q));
  TBenchSearchDatabase base(sdf);
  if (!base.Db) {
    state.SkipWithError("the benchmark database could not be built");
    return;
  }
  // The aromatic bonds of our ring perception in each structure; the structures held in memory are
  // freed then, as the searches read the database (a million of them would crowd RDKit's side).
  std::vector<int> aromatic;
  {
    TSimpleMolecule work;
    for (TBenchRecord& r : base.Records) {
      work.MoleculeCopy(r.Structure.get());
      work.DefineConn();
      work.AllAboutCycles();
      int ours = 0;
      for (uint32_t b = 1; b <= work.FBond->NBonds(); ++b)
        ours += work.FBond->DB(b) == 2 || work.FBond->DB(b) == 3;
      aromatic.push_back(ours);
      r.Structure.reset();
    }
    malloc_trim(0);
  }
  // RDKit first: its load and fingerprints print apart; then its times per query.
  std::istringstream rdkit(RunBenchPython({std::string(ZARN_BENCH_DIR) + "/substructure_rdkit.py",
                                           dir + "/queries.sdf", dir + "/rare.sdf", sdf}));
  double rdkitLoad = 0;
  rdkit >> rdkitLoad;
  std::printf("RDKit load + pattern fingerprints: %.1f s (not counted)\n", rdkitLoad);
  // Records whose aromatic bonds RDKit counts otherwise than our ring perception (rings with an
  // exocyclic carbonyl, quinoid rings) are left out of the hit-set comparison.
  std::set<int32_t> incomparable;
  {
    std::map<int32_t, int> theirs;
    size_t n = 0;
    rdkit >> n;
    for (size_t k = 0; k < n; ++k) {
      int32_t id = 0;
      int count = 0;
      rdkit >> id >> count;
      theirs[id] = count;
    }
    for (size_t k = 0; k < base.Records.size(); ++k) {
      const auto it = theirs.find(base.Records[k].ID);
      if (it == theirs.end() || it->second != aromatic[k]) incomparable.insert(base.Records[k].ID);
    }
  }
  std::printf(
      "%zu records left out of the hit-set comparison (aromaticity differs or RDKit cannot read them)\n",
      incomparable.size());
  const auto comparable = [&](std::vector<int32_t> Ids) {
    std::erase_if(Ids, [&](int32_t id) { return incomparable.count(id) != 0; });
    return Ids;
  };
  const int32_t cores = static_cast<int32_t>(sysconf(_SC_NPROCESSORS_ONLN));
  std::printf("%-16s %7s %9s %9s %8s %7s %9s %9s %7s %7s %7s %s\n", "query", "hits", "ours N s", "ours 1 s",
              "read", "rd hits", "rdkit1 s", "rdkit16 s", "N/rd1", "1/rd1", "N/rd16", "hit sets");
  // Seconds summed over the corpus queries [0] and over the rare fragments [1].
  struct TTotals {
    double Ours = 0, Ours1 = 0, Rd1 = 0, Rd16 = 0, Processor = 0, Processor1 = 0;
  } totals[2];
  for (auto _ : state) {
    for (size_t k = 0; k < queries.size(); ++k) {
      const auto& query = queries[k];
      const TOurRun all = Search(base, *query, cores);
      const TOurRun one = Search(base, *query, 1);
      std::string name;
      double r1 = 0, r16 = 0;
      size_t n = 0;
      rdkit >> name >> r1 >> r16 >> n;
      std::vector<int32_t> theirs(n);
      for (auto& id : theirs) rdkit >> id;
      const std::vector<int32_t> a = comparable(all.Ids), b = comparable(theirs);
      std::printf("%-16s %7zu %9.3f %9.3f %8lld %7zu %9.3f %9.3f %7.2f %7.2f %7.2f ", name.c_str(),
                  all.Ids.size(), all.Seconds, one.Seconds, static_cast<long long>(all.Read), n, r1, r16,
                  r1 / all.Seconds, r1 / one.Seconds, r16 / all.Seconds);
      PrintHitSets(a, one.Ids == all.Ids, b, "RDKit");
      std::printf(
          "%-16s all cores: read %.3f s, test %.3f s (threads summed), processor %.3f s; one thread: "
          "processor %.3f s\n",
          "", all.ReadSeconds, all.TestSeconds, all.ProcessorSeconds, one.ProcessorSeconds);
      TTotals& t = totals[k < corpusQueries ? 0 : 1];
      t.Ours += all.Seconds;
      t.Ours1 += one.Seconds;
      t.Rd1 += r1;
      t.Rd16 += r16;
      t.Processor += all.ProcessorSeconds;
      t.Processor1 += one.ProcessorSeconds;
    }
  }
  const TTotals all{totals[0].Ours + totals[1].Ours,
                    totals[0].Ours1 + totals[1].Ours1,
                    totals[0].Rd1 + totals[1].Rd1,
                    totals[0].Rd16 + totals[1].Rd16,
                    totals[0].Processor + totals[1].Processor,
                    totals[0].Processor1 + totals[1].Processor1};
  for (const auto& [kind, t] : {std::pair{"corpus queries", totals[0]},
                                std::pair{"rare fragments", totals[1]}, std::pair{"all queries", all}})
    std::printf(
        "total, %s: ours %.3f s on %d threads, %.3f s on one; RDKit %.3f s on one, %.3f s on 16; "
        "N/rd1 %.2f, 1/rd1 %.2f, N/rd16 %.2f; our processor seconds %.3f on all cores, %.3f on one\n",
        kind, t.Ours, cores, t.Ours1, t.Rd1, t.Rd16, t.Rd1 / t.Ours, t.Rd1 / t.Ours1, t.Rd16 / t.Ours,
        t.Processor, t.Processor1);
  state.counters["ours/rdkit1 (all cores)"] = all.Rd1 / all.Ours;
  state.counters["ours/rdkit1 (one thread)"] = all.Rd1 / all.Ours1;
  state.counters["ours/rdkit16 (all cores)"] = all.Rd16 / all.Ours;
}
BENCHMARK(BM_SubstructureSearch)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
