// Value searches over the benchmark database against Python, in the same run: gross formula
// (element-count ranges, elements that must be absent, an exact formula), numbers (the molecular
// weight through the structure index, the real "Weight" item, the integer "ID") and texts (a word in
// "Name", the same as a whole word, a phrase beginning). The database is that of
// substructuresearch_bench. Python's side (bench/values_rdkit.py) filters the molecules and data
// items that RDKit read from the same SD file. Printed per query: our hits, times on all cores and
// on one thread and records read, Python's hits and time, the ratios and whether the hit sets (by
// the <ID> item) are equal; then the totals.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "bench/support/pythonscript.h"
#include "bench/support/searchrun.h"
#include "core/int32list.h"
#include "drawing/layerservices.h"
#include "platform/rtl/stringlist.h"
#include "search/numbersearch.h"
#include "search/textsearch.h"

namespace {

using TMake = std::function<std::unique_ptr<TSearchObject>(const TSingleBase*)>;

struct TValueQuery {
  std::string Name;
  int32_t Field;
  TMake Make;
};

struct TGroupLine {
  std::string Elements;
  int32_t Min, Max;
};

TMake Formula(std::vector<TGroupLine> Lines, bool OthersAllowed) {
  return [Lines = std::move(Lines), OthersAllowed](const TSingleBase* Field) {
    TStringList elements;
    TInt32List mins, maxs;
    for (const TGroupLine& line : Lines) {
      elements.Add(line.Elements);
      mins.Add(line.Min);
      maxs.Add(line.Max);
    }
    auto s = std::make_unique<TBruttoFormulaSearch>(Field);
    s->SetQuery(elements, mins, maxs, OthersAllowed);
    return std::unique_ptr<TSearchObject>(std::move(s));
  };
}

TMake Number(double Min, double Max) {
  return [=](const TSingleBase* Field) {
    auto s = std::make_unique<TNumberSearch>(Field);
    s->SetQuery(Min, Max, nullptr, false, -1, 0);
    return std::unique_ptr<TSearchObject>(std::move(s));
  };
}

TMake Text(std::string Word, bool WholeWord, bool PhraseBegin) {
  return [=](const TSingleBase* Field) {
    TStringList cells;
    cells.Add(Word);
    if (PhraseBegin) cells.Add("");  // no upper bound: the phrase begins with Word
    auto s = std::make_unique<TStringSearch>(Field);
    s->SetQuery(&cells, WholeWord, false, PhraseBegin, false, false, false);
    return std::unique_ptr<TSearchObject>(std::move(s));
  };
}

void BM_ValuesSearch(benchmark::State& state) {
  RegisterDrawingLayerServices();
  const std::string sdf = DistinctBenchSdf();
  const TBenchSearchDatabase base(sdf);
  if (!base.Db) {
    state.SkipWithError("the benchmark database could not be built");
    return;
  }
  std::istringstream python(RunBenchPython({std::string(ZARN_BENCH_DIR) + "/values_rdkit.py", sdf}));
  double load = 0;
  python >> load;
  std::printf("RDKit load + Python values: %.1f s (not counted)\n", load);
  // The exact formula: every element with its count, no other element.
  std::vector<TGroupLine> exact;
  size_t elements = 0;
  python >> elements;
  std::string formula;
  for (size_t k = 0; k < elements; ++k) {
    TGroupLine line;
    python >> line.Elements >> line.Min;
    line.Max = line.Min;
    formula += line.Elements + std::to_string(line.Min);
    exact.push_back(line);
  }
  std::printf("exact formula: %s\n", formula.c_str());
  constexpr int32_t FormulaField = 1, WeightField = 2;
  const std::vector<TValueQuery> queries{
      {"formula_ranges", FormulaField, Formula({{"C", 10, 20}, {"N", 1, 3}}, true)},
      {"formula_absent", FormulaField, Formula({{"Cl+Br+I", 0, 0}}, true)},
      {"formula_exact", FormulaField, Formula(exact, false)},
      {"weight_index", WeightField, Number(200, 300)},
      {"weight_item", kBenchWeight, Number(300, 400)},
      {"id_range", kBenchID, Number(1000, 1999)},
      {"name_word", kBenchName, Text("12", false, false)},
      {"name_whole_word", kBenchName, Text("12", true, false)},
      {"name_phrase", kBenchName, Text("Compound 12", false, true)},
  };
  const int32_t cores = static_cast<int32_t>(sysconf(_SC_NPROCESSORS_ONLN));
  std::printf("%-16s %7s %9s %9s %8s %7s %9s %7s %7s %s\n", "query", "hits", "ours N s", "ours 1 s", "read",
              "py hits", "python s", "N/py", "1/py", "hit sets");
  double ours = 0, ours1 = 0, py = 0;
  for (auto _ : state) {
    for (const TValueQuery& q : queries) {
      // Read as the query builder asks for these fields: no value search opens the structures.
      const TOurRun all = RunBenchSearch(base, q.Make, cores, q.Field, false);
      const TOurRun one = RunBenchSearch(base, q.Make, 1, q.Field, false);
      std::string name;
      double seconds = 0;
      size_t n = 0;
      python >> name >> seconds >> n;
      std::vector<int32_t> theirs(n);
      for (auto& id : theirs) python >> id;
      std::printf("%-16s %7zu %9.4f %9.4f %8lld %7zu %9.4f %7.2f %7.2f ", q.Name.c_str(), all.Ids.size(),
                  all.Seconds, one.Seconds, static_cast<long long>(all.Read), n, seconds,
                  seconds / all.Seconds, seconds / one.Seconds);
      PrintHitSets(all.Ids, one.Ids == all.Ids, theirs, "Python");
      ours += all.Seconds;
      ours1 += one.Seconds;
      py += seconds;
    }
  }
  std::printf("total: ours %.3f s on %d threads, %.3f s on one; Python %.3f s on one\n", ours, cores, ours1,
              py);
  state.counters["ours/python (all cores)"] = py / ours;
  state.counters["ours/python (one thread)"] = py / ours1;
}
BENCHMARK(BM_ValuesSearch)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
