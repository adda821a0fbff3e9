// Similarity search over the benchmark database against RDKit, in the same run. The database is that
// of substructuresearch_bench. The queries are 10 structures of the file, spread over it, each with
// the windows 70..100 and 90..100 (Tanimoto over the structure codes), on all cores and on one
// thread. RDKit's side compares Morgan fingerprints of radius 2 by BulkTanimotoSimilarity
// (bench/similarity_rdkit.py), fingerprints in memory. The measures differ, so hit sets are only
// printed, not compared. Printed per query: our hits, times and records read after the index pass,
// RDKit's hits and time, and the ratios; then the totals.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "bench/support/pythonscript.h"
#include "bench/support/searchrun.h"
#include "drawing/layerservices.h"
#include "search/structuresearch.h"

namespace {

constexpr size_t QueryCount = 10;

TOurRun Search(const TBenchSearchDatabase& Base, const TSimpleMolecule& Query, float Min,
               int32_t Processors) {
  return RunBenchSearch(
      Base,
      [&](const TSingleBase* Field) {
        auto s = std::make_unique<TSimilarStructureSearch>(Field);
        TSimpleMolecule q;
        q.MoleculeCopy(&Query);
        s->SetQuery(&q, Min, 100, true);
        return std::unique_ptr<TSearchObject>(std::move(s));
      },
      Processors, kBenchStructure, true);
}

void BM_SimilaritySearch(benchmark::State& state) {
  RegisterDrawingLayerServices();
  const std::string sdf = DistinctBenchSdf();
  const TBenchSearchDatabase base(sdf);
  if (!base.Db) {
    state.SkipWithError("the benchmark database could not be built");
    return;
  }
  std::vector<size_t> picked;
  for (size_t q = 0; q < QueryCount; ++q) picked.push_back(q * base.Records.size() / QueryCount);
  std::vector<AnsiString> args{std::string(ZARN_BENCH_DIR) + "/similarity_rdkit.py", sdf};
  for (const size_t k : picked) args.push_back(std::to_string(base.Records[k].ID));
  std::istringstream rdkit(RunBenchPython(args));
  double load = 0;
  rdkit >> load;
  std::printf("RDKit load + Morgan fingerprints: %.1f s (not counted)\n", load);
  const int32_t cores = static_cast<int32_t>(sysconf(_SC_NPROCESSORS_ONLN));
  std::printf("%-8s %6s %7s %9s %9s %8s %7s %9s %7s %7s\n", "query", "window", "hits", "ours N s", "ours 1 s",
              "read", "rd hits", "rdkit s", "N/rd", "1/rd");
  double ours = 0, ours1 = 0, rd = 0;
  for (auto _ : state) {
    for (const size_t k : picked) {
      TSimpleMolecule query;
      query.MoleculeCopy(base.Records[k].Structure.get());
      for (const float window : {70.0f, 90.0f}) {
        const TOurRun all = Search(base, query, window, cores);
        const TOurRun one = Search(base, query, window, 1);
        int32_t id = 0, rdWindow = 0;
        double seconds = 0;
        size_t n = 0;
        rdkit >> id >> rdWindow >> seconds >> n;
        std::printf("%-8d %6.0f %7zu %9.4f %9.4f %8lld %7zu %9.4f %7.2f %7.2f%s\n", base.Records[k].ID,
                    window, all.Ids.size(), all.Seconds, one.Seconds, static_cast<long long>(all.Read), n,
                    seconds, seconds / all.Seconds, seconds / one.Seconds,
                    one.Ids == all.Ids ? "" : "  (one thread found other records)");
        ours += all.Seconds;
        ours1 += one.Seconds;
        rd += seconds;
      }
    }
  }
  std::printf("total: ours %.3f s on %d threads, %.3f s on one; RDKit %.3f s on one\n", ours, cores, ours1,
              rd);
  state.counters["ours/rdkit (all cores)"] = rd / ours;
  state.counters["ours/rdkit (one thread)"] = rd / ours1;
}
BENCHMARK(BM_SimilaritySearch)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
