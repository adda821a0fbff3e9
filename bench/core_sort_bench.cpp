// Sorting a million-entry float column of a record list and a million-entry TInt32List.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "core/int32list.h"
#include "core/objslots.h"
#include "core/sorting.h"
#include "core/undef.h"

namespace {

// Times three project sorts and std::sort on a million entries each. The float benchmarks draw
// their keys from FillColumn, whose fixed seed gives them the same column, so their rates can be
// compared; the integer list has random keys of its own. Each iteration restores unsorted input
// while the timer is paused, so that no pass starts from already sorted data.
constexpr uint32_t N = 1000000;

// A float column with a few undefined values and many repeated keys, as a real field column has.
void FillColumn(TFloatListar& keys) {
  // About 20,000 of a million entries become UndefReal; the rest fall on 200,000 steps from 0.0 to
  // 19999.9, so a key occurs about five times.
  std::mt19937 random(42);
  for (uint32_t i = 1; i <= keys.MaxIndex(); ++i)
    keys.PutData(i, random() % 50 == 0 ? UndefReal : static_cast<float>(random() % 200000) / 10.0f);
}

void BM_SortObjectFloatColumn(benchmark::State& state) {
  TFloatListar keys(N);
  FillColumn(keys);
  TLongListar enumerator(N);
  for (auto _ : state) {
    state.PauseTiming();
    // Back to record order 1 to N; keys is filled once and not restored.
    for (uint32_t i = 1; i <= N; ++i) enumerator.PutData(i, static_cast<int32_t>(i));
    state.ResumeTiming();
    TSortObject sorter;
    benchmark::DoNotOptimize(sorter.Execute(enumerator, &keys, nullptr, true, false));
  }
  state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(BM_SortObjectFloatColumn)->Unit(benchmark::kMillisecond);

void BM_SortFloatListarColumns(benchmark::State& state) {
  TFloatListar x(N), y(N), source(N);
  FillColumn(source);
  TFloatListar* columns[] = {&x, &y};
  for (auto _ : state) {
    state.PauseTiming();
    // Both columns start as equal copies of source.
    x.Assign(source);
    y.Assign(source);
    state.ResumeTiming();
    SortFloatListarColumns(columns, 1, 0, true);
  }
  state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(BM_SortFloatListarColumns)->Unit(benchmark::kMillisecond);

void BM_Int32ListSort(benchmark::State& state) {
  std::mt19937 random(7);
  TInt32List source;
  // The cast makes about half of the keys negative.
  for (uint32_t i = 0; i < N; ++i) source.Add(static_cast<int32_t>(random()));
  TInt32List list;
  for (auto _ : state) {
    state.PauseTiming();
    list.Assign(source);
    state.ResumeTiming();
    list.Sort(CompareIntItems);
  }
  state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(BM_Int32ListSort)->Unit(benchmark::kMillisecond);

// Reference: the standard library's sort of the same keys with their record numbers.
void BM_StdSortReference(benchmark::State& state) {
  TFloatListar keys(N);
  FillColumn(keys);
  std::vector<std::pair<float, int32_t>> rows(N);
  for (auto _ : state) {
    state.PauseTiming();
    // The listar counts from 1 and the vector from 0: rows[0] takes entry 1 and record number 1.
    for (uint32_t i = 0; i < N; ++i) rows[i] = {keys.GetData(i + 1), static_cast<int32_t>(i + 1)};
    state.ResumeTiming();
    // Only the float is compared, so records with equal keys may end in any order.
    std::sort(rows.begin(), rows.end(),
              [](const auto& a, const auto& b) { return CompareFloatResult(a.first, b.first, true) < 0; });
  }
  state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(BM_StdSortReference)->Unit(benchmark::kMillisecond);

}  // namespace
