#include "core/sorting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <thread>
#include <vector>

#include "core/objslots.h"
#include "core/undef.h"

namespace {

void SetFloats(TFloatListar& a, std::initializer_list<float> values) {
  a.ReDim(static_cast<uint32_t>(values.size()));
  uint32_t i = 1;
  for (float v : values) a.PutData(i++, v);
}

void SetLongs(TLongListar& a, const std::vector<int32_t>& values) {
  a.ReDim(static_cast<uint32_t>(values.size()));
  for (uint32_t i = 1; i <= values.size(); ++i) a.PutData(i, values[i - 1]);
}

template <class A>
auto Values(const A& a) {
  std::vector<decltype(a.GetData(1))> v;
  for (uint32_t i = 1; i <= a.MaxIndex(); ++i) v.push_back(a.GetData(i));
  return v;
}

// An enumerator 1..n.
void Identity(TLongListar& e, uint32_t n) {
  e.ReDim(n);
  for (uint32_t i = 1; i <= n; ++i) e.PutData(i, static_cast<int32_t>(i));
}

}  // namespace

TEST(Sorting, Comparisons) {
  EXPECT_EQ(CompareFloatResult(UndefReal, UndefReal, true), 0);
  EXPECT_EQ(CompareFloatResult(UndefReal, -1e30f, true), -1);
  EXPECT_EQ(CompareFloatResult(-1e30f, UndefReal, true), 1);
  EXPECT_EQ(CompareFloatResult(UndefReal, 0, false), 1);
  EXPECT_EQ(CompareFloatResult(2, 1, true), 1);
  EXPECT_EQ(CompareFloatResult(2, 1, false), -1);
  EXPECT_EQ(CompareIntegerResult(UndefInteger, INT32_MIN, true), -1);
  EXPECT_EQ(CompareIntegerResult(5, UndefInteger, false), -1);
  EXPECT_EQ(CompareIntegerResult(3, 3, false), 0);
  EXPECT_EQ(CompareNullStrings("abc", "ABC", false, true), 0);
  EXPECT_GT(CompareNullStrings("abc", "ABC", true, true), 0);
  EXPECT_LT(CompareNullStrings("", "a", true, true), 0);
  EXPECT_GT(CompareNullStrings("", "a", true, false), 0);
  EXPECT_GT(CompareNullStrings("\xE9", "z", true, true), 0);  // bytes compare unsigned
  EXPECT_GT(CompareNullStrings("a_", "AB", false, true), 0);  // only a..z fold; '_' stays above 'B'
}

TEST(Sorting, TableSortPutsUndefinedFirstAscendingAndLastDescending) {
  TFloatListar x(0), y(0);
  SetFloats(x, {3, UndefReal, 1});
  SetFloats(y, {30, 99, 10});
  TFloatListar* columns[] = {&x, &y};
  SortFloatListarColumns(columns, 1, 0, true);
  EXPECT_EQ(Values(x), (std::vector<float>{UndefReal, 1, 3}));
  EXPECT_EQ(Values(y), (std::vector<float>{99, 10, 30}));
  SortFloatListarColumns(columns, 1, 0, false);
  EXPECT_EQ(Values(x), (std::vector<float>{3, 1, UndefReal}));
  EXPECT_EQ(Values(y), (std::vector<float>{30, 10, 99}));
  SortFloatListarColumns(columns, 1, 1, true);
  EXPECT_EQ(Values(y), (std::vector<float>{10, 30, 99}));
}

TEST(Sorting, TableSortRefusals) {
  TFloatListar a(5), b(6);
  TFloatListar* columns[] = {&a, &b};
  try {
    SortFloatListarColumns(columns, 1, 2, true);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Bad sort column");
  }
  EXPECT_THROW(SortFloatListarColumns(columns, 1, -1, true), Exception);
  SortFloatListarColumns(columns, -1, 5, true);  // no columns: nothing, no error
  a.PutData(1, 5);
  SortFloatListarColumns(columns, 1, 0, true);  // different lengths: nothing
  EXPECT_EQ(a.GetData(1), 5);
}

TEST(Sorting, PlainColumns) {
  int32_t keys[] = {3, UndefInteger, 1, 2};
  int32_t tags[] = {30, 0, 10, 20};
  int32_t* columns[] = {keys, tags};
  SortIntegerColumns(columns, 1, 4, 0, true);
  EXPECT_EQ(std::vector<int32_t>(keys, keys + 4), (std::vector<int32_t>{UndefInteger, 1, 2, 3}));
  EXPECT_EQ(std::vector<int32_t>(tags, tags + 4), (std::vector<int32_t>{0, 10, 20, 30}));
  SortIntegerColumns(columns, 1, 4, 2, false);  // bad column: nothing, no error
  EXPECT_EQ(keys[1], 1);

  float r[] = {0.5f, UndefReal, 0.25f};
  float n[] = {1, 2, 3};
  float* fcolumns[] = {r, n};
  SortSingleColumns(fcolumns, 1, 3, 0, false);
  EXPECT_EQ(std::vector<float>(n, n + 3), (std::vector<float>{1, 3, 2}));
}

TEST(Sorting, IndexSorts) {
  TInt32List values, indexes;
  for (float v : {2.5f, -1.0f, 7.0f, UndefReal}) values.AddSingle(v);
  for (int32_t i : {0, 1, 2, 3}) indexes.Add(i);
  std::vector<int32_t> mirror = {0, 1, 2, 3};
  SortIndexBySingles(values, indexes, true, [&](int32_t i, int32_t j) { std::swap(mirror[i], mirror[j]); });
  // No undefined rule here: UndefReal is just a large negative number.
  EXPECT_EQ(std::vector<int32_t>(indexes.List(), indexes.List() + 4), (std::vector<int32_t>{3, 1, 0, 2}));
  EXPECT_EQ(mirror, (std::vector<int32_t>{3, 1, 0, 2}));
  EXPECT_EQ(values.AsSingle(0), 2.5f);

  TInt32List ints, order;
  for (int32_t v : {40, 10, 30}) ints.Add(v);
  for (int32_t i : {2, 0, 1}) order.Add(i);
  SortIndexByIntegers(ints, order, false);
  EXPECT_EQ(std::vector<int32_t>(order.List(), order.List() + 3), (std::vector<int32_t>{0, 2, 1}));

  int32_t plain[] = {5, 3, 9};
  int32_t idx[] = {0, 1, 2};
  SortIndexArrayByIntegers(plain, idx, 3, true);
  EXPECT_EQ(std::vector<int32_t>(idx, idx + 3), (std::vector<int32_t>{1, 0, 2}));
}

TEST(Sorting, SortObjectKeyModes) {
  TSortObject sorter;
  std::vector<intptr_t> ends;
  sorter.OnEnd = [&](intptr_t v) { ends.push_back(v); };

  TLongListar e(0), data(0);
  Identity(e, 4);
  SetLongs(data, {30, UndefInteger, 10, 20});
  EXPECT_FALSE(sorter.Execute(e, &data, nullptr, true, false));
  EXPECT_EQ(Values(e), (std::vector<int32_t>{2, 3, 4, 1}));
  EXPECT_FALSE(sorter.Execute(e, &data, nullptr, false, false));
  EXPECT_EQ(Values(e), (std::vector<int32_t>{1, 4, 3, 2}));

  TFloatListar reals(0);
  SetFloats(reals, {0.5f, -2, UndefReal, 1});
  Identity(e, 4);
  EXPECT_FALSE(sorter.Execute(e, &reals, nullptr, true, false));
  EXPECT_EQ(Values(e), (std::vector<int32_t>{3, 2, 1, 4}));

  const char text[] = "beta\0Alpha\0alpha\0Gamma\0";
  TLongListar offsets(0);
  SetLongs(offsets, {0, 5, 11, 17, 23});
  Identity(e, 4);
  EXPECT_FALSE(sorter.Execute(e, &offsets, text, true, true));
  EXPECT_EQ(Values(e), (std::vector<int32_t>{2, 4, 3, 1}));  // Alpha Gamma alpha beta
  Identity(e, 4);
  EXPECT_FALSE(sorter.Execute(e, &offsets, text, false, false));
  EXPECT_EQ(Values(e)[0], 4);  // Gamma first descending
  EXPECT_EQ(Values(e)[3] == 2 || Values(e)[3] == 3, true);

  EXPECT_EQ(ends, (std::vector<intptr_t>{0, 0, 0, 0, 0}));
}

TEST(Sorting, SortObjectRefusesDataThatFitNoMode) {
  TSortObject sorter;
  intptr_t end = -1;
  sorter.OnEnd = [&](intptr_t v) { end = v; };
  TLongListar e(0);
  Identity(e, 10);
  TFloatListar nine(9);
  EXPECT_TRUE(sorter.Execute(e, &nine, nullptr, true, false));
  EXPECT_EQ(end, 1);

  TLongListar empty(0);
  TFloatListar none(0);
  end = -1;
  EXPECT_TRUE(sorter.Execute(empty, &none, nullptr, true, false));
  EXPECT_EQ(end, 1);

  TLongListar bad(0);
  SetLongs(bad, {1, 11});  // record 11 has no key
  TFloatListar two(2);
  end = -1;
  EXPECT_TRUE(sorter.Execute(bad, &two, nullptr, true, false));
  EXPECT_EQ(end, 1);
  EXPECT_EQ(Values(bad), (std::vector<int32_t>{1, 11}));
}

TEST(Sorting, SortObjectStopsWhenTerminatedFromAnotherThread) {
  const uint32_t n = 200000;
  TLongListar e(0);
  Identity(e, n);
  TFloatListar keys(n);
  std::mt19937 random(7);
  for (uint32_t i = 1; i <= n; ++i) keys.PutData(i, static_cast<float>(random()));

  TSortObject sorter;
  std::atomic<bool> progressed{false};
  intptr_t end = -1;
  sorter.OnProcess = [&](intptr_t) {
    progressed = true;
    // Hold the sort until the other thread has asked it to stop.
    while (!sorter.Terminated()) std::this_thread::yield();
  };
  sorter.OnEnd = [&](intptr_t v) { end = v; };
  std::thread stopper([&] {
    while (!progressed) std::this_thread::yield();
    sorter.SetTerminated(true);
  });
  EXPECT_TRUE(sorter.Execute(e, &keys, nullptr, true, false));
  stopper.join();
  EXPECT_EQ(end, 1);
  std::vector<int32_t> records = Values(e);
  std::sort(records.begin(), records.end());
  for (uint32_t i = 0; i < n; ++i) ASSERT_EQ(records[i], static_cast<int32_t>(i + 1));  // still a permutation

  TSortObject already;
  already.SetTerminated(true);
  TLongListar small(0);
  Identity(small, 3);
  TFloatListar k(0);
  SetFloats(k, {3, 2, 1});
  EXPECT_TRUE(already.Execute(small, &k, nullptr, true, false));
  EXPECT_EQ(Values(small), (std::vector<int32_t>{1, 2, 3}));
}

TEST(Sorting, LargeSortsMatchAReferenceOrder) {
  // Random keys with many ties, an already sorted run and a pattern that defeats a middle pivot.
  std::mt19937 random(11);
  std::vector<std::vector<int32_t>> inputs(3);
  for (int i = 0; i < 200000; ++i) inputs[0].push_back(static_cast<int32_t>(random() % 1000));
  for (int i = 0; i < 200000; ++i) inputs[1].push_back(i);
  for (int i = 0; i < 100000; ++i) inputs[2].push_back(i % 2 ? i : 100000 - i);
  for (auto& input : inputs) {
    TInt32List list;
    for (int32_t v : input) list.Add(v);
    list.Sort(CompareIntItems);
    std::vector<int32_t> expected = input;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(std::vector<int32_t>(list.List(), list.List() + list.Count()), expected);
  }
}

TEST(Sorting, Searches) {
  const int32_t up[] = {1, 3, 5, 7};
  struct Case {
    int32_t value, lo, hi;
  } cases[] = {{5, 3, 3}, {4, 2, 3}, {0, 0, 0}, {9, 5, 5}, {1, 1, 1}, {7, 4, 4}, {2, 1, 2}};
  for (const Case& c : cases) {
    int32_t hi = -7, lo = -7;
    BracketSearch(up, 4, c.value, hi, lo);
    EXPECT_EQ(lo, c.lo) << c.value;
    EXPECT_EQ(hi, c.hi) << c.value;
  }
  const int32_t down[] = {7, 5, 3, 1};
  int32_t hi = -7, lo = -7;
  BracketSearch(down, 4, 4, hi, lo);
  EXPECT_EQ(lo, 2);
  EXPECT_EQ(hi, 3);
  BracketSearch(down, 4, 9, hi, lo);
  EXPECT_EQ(lo, 0);
  hi = lo = -7;
  BracketSearch(up, 0, 4, hi, lo);
  EXPECT_EQ(lo, -7);

  TFloatListar f(0);
  SetFloats(f, {1.0f, 3.0f});
  EXPECT_EQ(NearestIndex(&f, 2.0f), 2);
  EXPECT_EQ(NearestIndex(&f, 1.9f), 1);
  SetFloats(f, {UndefReal, 10, 8, 6, 4, UndefReal});
  EXPECT_EQ(NearestIndex(&f, 7.5f), 3);
  EXPECT_EQ(NearestIndex(&f, 100), 2);
  EXPECT_EQ(NearestIndex(&f, -100), 5);
  SetFloats(f, {UndefReal, UndefReal});
  EXPECT_EQ(NearestIndex(&f, 1), UndefInteger);
  SetFloats(f, {42});
  EXPECT_EQ(NearestIndex(&f, 1), 1);
  TFloatListar empty(0);
  EXPECT_EQ(NearestIndex(&empty, 1), UndefInteger);
  EXPECT_EQ(NearestIndex(nullptr, 1), UndefInteger);

  TInt32List enumerator, order;
  for (int32_t v : {50, 10, 20, 20, 30}) enumerator.Add(v);
  for (int32_t p : {1, 2, 3, 4, 0}) order.Add(p);
  int32_t last = 0, first = 0;
  FindInEnumeratedOrder(enumerator, order, 20, last, first);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 2);
  FindInEnumeratedOrder(enumerator, order, 50, last, first);
  EXPECT_EQ(first, 4);
  EXPECT_EQ(last, 4);
  FindInEnumeratedOrder(enumerator, order, 25, last, first);
  EXPECT_EQ(first, -1);
  EXPECT_EQ(last, -1);
}

namespace {

// The record-order sort written plainly: Hoare partitions on the enumerator itself, the key
// looked up at every comparison. The fast sort must give exactly this order, ties included.
void ReferenceSort(std::vector<int32_t>& e, const std::vector<float>& keys, int l, int r, bool ascending) {
  int i;
  do {
    i = l;
    int j = r;
    float pivot = keys[static_cast<size_t>(e[static_cast<size_t>((l + r) / 2)])];
    do {
      while (CompareFloatResult(keys[static_cast<size_t>(e[static_cast<size_t>(i)])], pivot, ascending) < 0)
        ++i;
      while (CompareFloatResult(keys[static_cast<size_t>(e[static_cast<size_t>(j)])], pivot, ascending) > 0)
        --j;
      if (i <= j) std::swap(e[static_cast<size_t>(i++)], e[static_cast<size_t>(j--)]);
    } while (i <= j);
    if (l < j) ReferenceSort(e, keys, l, j, ascending);
    l = i;
  } while (i < r);
}

}  // namespace

TEST(Sorting, SortObjectKeepsTheOrderOfTiesOfThePlainScheme) {
  std::mt19937 random(5);
  const uint32_t n = 50000;
  std::vector<float> keys(n + 1);
  TFloatListar data(n);
  for (uint32_t i = 1; i <= n; ++i) {
    uint32_t r = random() % 100;
    keys[i] = r < 5 ? UndefReal : (r < 10 ? -0.0f : static_cast<float>(r % 17) - 8.0f);
    data.PutData(i, keys[i]);
  }
  for (bool ascending : {true, false}) {
    std::vector<int32_t> expected(n);
    TLongListar e(n);
    for (uint32_t i = 0; i < n; ++i) {
      int32_t record = static_cast<int32_t>(random() % n + 1);
      expected[i] = record;
      e.PutData(i + 1, record);
    }
    ReferenceSort(expected, keys, 0, static_cast<int>(n) - 1, ascending);
    TSortObject sorter;
    EXPECT_FALSE(sorter.Execute(e, &data, nullptr, ascending, false));
    EXPECT_EQ(Values(e), expected) << ascending;
  }
}
