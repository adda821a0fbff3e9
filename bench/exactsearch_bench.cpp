// Exact structure search over the benchmark database against RDKit, in the same run.
// The database is that of substructuresearch_bench (distinct structures, structure index on). The
// queries are 20 structures of the file, spread over it, each asked without stereo (the index
// answers by the first 14 characters of the key) and with stereo (the index pass, then the records
// it lets through are read and compared), on all cores and on one thread; a search that the index
// answers alone starts no thread. RDKit's side looks the
// query's precomputed InChIKey up in tables of the file's keys (bench/exact_rdkit.py), 14 characters
// without stereo and 27 with. Printed per query: our hits, times and records read, RDKit's hits and
// time, the ratios and whether the hit sets (by the <ID> item) are equal; then the totals.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "bench/support/pythonscript.h"
#include "bench/support/searchrun.h"
#include "drawing/layerservices.h"
#include "formats/inchiintf.h"
#include "search/structuresearch.h"

namespace {

constexpr size_t QueryCount = 20;

// One exact search for Query; StereoKind -1 without stereo, 6 with (atoms and bonds).
TOurRun Search(const TBenchSearchDatabase& Base, const TSimpleMolecule& Query, int32_t StereoKind,
               int32_t Processors) {
  return RunBenchSearch(
      Base,
      [&](const TSingleBase* Field) {
        auto s = std::make_unique<TExactStructureSearch>(Field);
        s->SetQuery(&Query, 0, 0, StereoKind);
        return std::unique_ptr<TSearchObject>(std::move(s));
      },
      Processors, kBenchStructure, false);
}

void BM_ExactSearch(benchmark::State& state) {
  RegisterDrawingLayerServices();
  // The query's key is its InChIKey, as the index stores it; without the library every query
  // would carry the fallback key and find nothing.
  if (!LoadInChILibrary()) {
    state.SkipWithError("the InChI library cannot be loaded");
    return;
  }
  const std::string sdf = DistinctBenchSdf();
  const TBenchSearchDatabase base(sdf);
  if (!base.Db) {
    state.SkipWithError("the benchmark database could not be built");
    return;
  }
  // Queries spread evenly over the records that carry a key.
  std::vector<size_t> keyed;
  for (size_t k = 0; k < base.Records.size(); ++k)
    if (!base.Records[k].InChIKey.empty() && base.Records[k].Structure) keyed.push_back(k);
  std::vector<size_t> picked;
  for (size_t q = 0; q < QueryCount && !keyed.empty(); ++q)
    picked.push_back(keyed[q * keyed.size() / QueryCount]);
  std::vector<AnsiString> args{std::string(ZARN_BENCH_DIR) + "/exact_rdkit.py", sdf};
  for (const size_t k : picked) args.push_back(std::to_string(base.Records[k].ID));
  std::istringstream rdkit(RunBenchPython(args));
  double rdkitLoad = 0;
  rdkit >> rdkitLoad;
  std::printf("RDKit load + key tables: %.1f s (not counted)\n", rdkitLoad);
  const int32_t cores = static_cast<int32_t>(sysconf(_SC_NPROCESSORS_ONLN));
  std::printf("%-8s %-6s %5s %10s %10s %6s %7s %10s %9s %9s %s\n", "query", "stereo", "hits", "ours N ms",
              "ours 1 ms", "read", "rd hits", "rdkit ms", "N/rd", "1/rd", "hit sets");
  double ours[2] = {}, ours1[2] = {}, rd[2] = {};
  int differing = 0;
  for (auto _ : state) {
    for (const size_t k : picked) {
      TSimpleMolecule query;
      query.MoleculeCopy(base.Records[k].Structure.get());
      for (int stereo = 0; stereo < 2; ++stereo) {
        const int32_t kind = stereo ? 6 : -1;
        const TOurRun all = Search(base, query, kind, cores);
        const TOurRun one = Search(base, query, kind, 1);
        int32_t id = 0;
        int rdKind = 0;
        double seconds = 0;
        size_t n = 0;
        rdkit >> id >> rdKind >> seconds >> n;
        std::vector<int32_t> theirs(n);
        for (auto& t : theirs) rdkit >> t;
        std::printf("%-8d %-6s %5zu %10.3f %10.3f %6lld %7zu %10.4f %9.4f %9.4f ", base.Records[k].ID,
                    stereo ? "with" : "no", all.Ids.size(), all.Seconds * 1e3, one.Seconds * 1e3,
                    static_cast<long long>(all.Read), n, seconds * 1e3, seconds / all.Seconds,
                    seconds / one.Seconds);
        if (!PrintHitSets(all.Ids, one.Ids == all.Ids, theirs, "RDKit")) ++differing;
        ours[stereo] += all.Seconds;
        ours1[stereo] += one.Seconds;
        rd[stereo] += seconds;
      }
    }
  }
  const double queries = static_cast<double>(std::max<size_t>(picked.size(), 1));
  for (int stereo = 0; stereo < 2; ++stereo)
    std::printf(
        "total %s stereo: ours %.3f ms on %d threads, %.3f ms on one; RDKit %.4f ms; per query: "
        "ours %.3f ms and %.3f ms, RDKit %.4f ms\n",
        stereo ? "with" : "without", ours[stereo] * 1e3, cores, ours1[stereo] * 1e3, rd[stereo] * 1e3,
        ours[stereo] * 1e3 / queries, ours1[stereo] * 1e3 / queries, rd[stereo] * 1e3 / queries);
  std::printf("%d of %zu query runs with differing hit sets\n", differing, 2 * picked.size());
  state.counters["ours/rdkit (all cores, no stereo)"] = rd[0] / ours[0];
  state.counters["ours/rdkit (all cores, stereo)"] = rd[1] / ours[1];
}
BENCHMARK(BM_ExactSearch)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
