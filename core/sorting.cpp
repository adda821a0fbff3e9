#include "core/sorting.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "core/quicksort.h"
#include "core/undef.h"

namespace {

template <class T>
int Sign(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

// Keys whose unsigned order is the order of CompareFloatResult / CompareIntegerResult: undefined
// values lowest, then the values by number (-0 equal to 0). Sorting these gives the same comparisons'
// signs, hence the same order, with cheaper comparisons.
uint64_t FloatOrderKey(float x) {
  if (x == UndefReal) return 0;
  uint32_t bits = std::bit_cast<uint32_t>(x == 0.0f ? 0.0f : x);
  bits ^= (bits >> 31) != 0 ? 0xFFFFFFFFu : 0x80000000u;
  return (uint64_t{1} << 32) | bits;
}

uint64_t IntOrderKey(int32_t x) {
  if (x == UndefInteger) return 0;
  return (uint64_t{1} << 32) | (static_cast<uint32_t>(x) ^ 0x80000000u);
}

auto OrderKeyCompare(bool ascending) {
  return [ascending](uint64_t a, uint64_t b) { return ascending ? Sign(a, b) : Sign(b, a); };
}

inline unsigned char FoldAscii(unsigned char c) {
  return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c;
}

int CompareTexts(const char* p1, const char* p2, bool caseSensitive) {
  auto a = reinterpret_cast<const unsigned char*>(p1);
  auto b = reinterpret_cast<const unsigned char*>(p2);
  if (caseSensitive) {
    while (*a != 0 && *a == *b) ++a, ++b;
    return Sign(*a, *b);
  }
  while (*a != 0 && FoldAscii(*a) == FoldAscii(*b)) ++a, ++b;
  return Sign(FoldAscii(*a), FoldAscii(*b));
}

// Sorts the rows 0..n-1 of a table by its key column: the keys and a row permutation move
// together, then every column takes the permutation once.
template <class Key, class Compare>
std::vector<uint32_t> SortedRowOrder(std::vector<Key>& keys, Compare compare) {
  std::vector<uint32_t> order(keys.size());
  for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  if (!keys.empty())
    HoareQuickSort(
        0, static_cast<int64_t>(keys.size()) - 1, [&](int64_t i) { return keys[static_cast<size_t>(i)]; },
        compare,
        [&](int64_t i, int64_t j) {
          std::swap(keys[static_cast<size_t>(i)], keys[static_cast<size_t>(j)]);
          std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(j)]);
        });
  return order;
}

template <class T, class Get, class Put>
void Permute(const std::vector<uint32_t>& order, Get get, Put put) {
  std::vector<T> old(order.size());
  for (size_t i = 0; i < order.size(); ++i) old[i] = get(i);
  for (size_t i = 0; i < order.size(); ++i) put(i, old[order[i]]);
}

template <class T, class OrderKey>
void SortPlainColumns(T* const* columns, int lastColumn, int32_t rowCount, int sortColumn, bool ascending,
                      OrderKey orderKey) {
  if (columns == nullptr || lastColumn < 0 || sortColumn < 0 || sortColumn > lastColumn || rowCount <= 0)
    return;
  std::vector<uint64_t> keys(static_cast<size_t>(rowCount));
  for (size_t i = 0; i < keys.size(); ++i) keys[i] = orderKey(columns[sortColumn][i]);
  std::vector<uint32_t> order = SortedRowOrder(keys, OrderKeyCompare(ascending));
  for (int c = 0; c <= lastColumn; ++c) {
    T* column = columns[c];
    Permute<T>(
        order, [column](size_t i) { return column[i]; }, [column](size_t i, T v) { column[i] = v; });
  }
}

// Sorts indexes by gathered keys, reporting every exchange.
template <class Key, class Compare>
void SortIndexes(std::vector<Key>& keys, int32_t* indexes, Compare compare,
                 const TSortExchangeEvent& onExchange) {
  if (keys.empty()) return;
  HoareQuickSort(
      0, static_cast<int64_t>(keys.size()) - 1, [&](int64_t i) { return keys[static_cast<size_t>(i)]; },
      compare,
      [&](int64_t i, int64_t j) {
        std::swap(keys[static_cast<size_t>(i)], keys[static_cast<size_t>(j)]);
        std::swap(indexes[i], indexes[j]);
        if (onExchange) onExchange(static_cast<int32_t>(i), static_cast<int32_t>(j));
      });
}

}  // namespace

int CompareFloatResult(float r1, float r2, bool isAscendent) {
  int result;
  if (r1 == UndefReal)
    result = r2 == UndefReal ? 0 : -1;
  else if (r2 == UndefReal)
    result = 1;
  else
    result = Sign(r1, r2);
  return isAscendent ? result : -result;
}

int CompareIntegerResult(int32_t l1, int32_t l2, bool isAscendent) {
  int result;
  if (l1 == UndefInteger)
    result = l2 == UndefInteger ? 0 : -1;
  else if (l2 == UndefInteger)
    result = 1;
  else
    result = Sign(l1, l2);
  return isAscendent ? result : -result;
}

int CompareNullStrings(const char* p1, const char* p2, bool caseSensitive, bool isAscendent) {
  int result = CompareTexts(p1, p2, caseSensitive);
  return isAscendent ? result : -result;
}

bool TSortObject::Execute(TLongListar& enumerator, const TObject* arrayData, const char* pc, bool isAscendent,
                          bool isCase) {
  const uint32_t n = enumerator.MaxIndex();
  auto longData = dynamic_cast<const TLongListar*>(arrayData);
  auto floatData = dynamic_cast<const TFloatListar*>(arrayData);
  enum { None, Text, Integer, Real } mode = None;
  if (n > 0) {
    if (pc != nullptr && longData != nullptr && longData->MaxIndex() == n + 1)
      mode = Text;
    else if (longData != nullptr && longData->MaxIndex() == n)
      mode = Integer;
    else if (floatData != nullptr && floatData->MaxIndex() == n)
      mode = Real;
  }
  const uint32_t dataCount =
      longData != nullptr ? longData->MaxIndex() : (floatData ? floatData->MaxIndex() : 0);
  for (uint32_t i = 1; mode != None && i <= n; ++i) {
    int32_t record = enumerator.GetData(i);
    if (record < 1 || static_cast<uint32_t>(record) > dataCount) mode = None;
  }
  if (mode == None) {
    if (OnEnd) OnEnd(1);
    return true;
  }
  if (!Terminated()) {
    int64_t steps = 0;
    auto step = [&] {
      if (Terminated()) return false;
      if (++steps % 1000 == 0 && OnProcess) OnProcess(static_cast<intptr_t>(steps));
      return true;
    };
    // The keys are gathered next to their record numbers so that the partitions run over one
    // contiguous array; the record numbers are written back in their final order.
    auto run = [&](auto keyOf, auto compare) {
      using Key = decltype(keyOf(1));
      std::vector<std::pair<Key, int32_t>> rows(n);
      for (uint32_t i = 0; i < n; ++i) {
        int32_t record = enumerator.GetData(i + 1);
        rows[i] = {keyOf(record), record};
      }
      HoareQuickSort(
          0, int64_t{n} - 1, [&](int64_t i) { return rows[static_cast<size_t>(i)].first; }, compare,
          [&](int64_t i, int64_t j) {
            std::swap(rows[static_cast<size_t>(i)], rows[static_cast<size_t>(j)]);
          },
          step);
      for (uint32_t i = 0; i < n; ++i) enumerator.PutData(i + 1, rows[i].second);
    };
    switch (mode) {
      case Text:
        run([&](int32_t r) { return pc + longData->GetData(static_cast<uint32_t>(r)); },
            [&](const char* a, const char* b) { return CompareNullStrings(a, b, isCase, isAscendent); });
        break;
      case Integer:
        run([&](int32_t r) { return IntOrderKey(longData->GetData(static_cast<uint32_t>(r))); },
            OrderKeyCompare(isAscendent));
        break;
      case Real:
        run([&](int32_t r) { return FloatOrderKey(floatData->GetData(static_cast<uint32_t>(r))); },
            OrderKeyCompare(isAscendent));
        break;
      case None:
        break;
    }
  }
  bool terminated = Terminated();
  if (OnEnd) OnEnd(terminated ? 1 : 0);
  return terminated;
}

void SortIndexBySingles(const TInt32List& values, TInt32List& indexes, bool ascending,
                        const TSortExchangeEvent& onExchange) {
  std::vector<float> keys(static_cast<size_t>(indexes.Count()));
  for (int32_t i = 0; i < indexes.Count(); ++i)
    keys[static_cast<size_t>(i)] = values.getAsSingle(indexes.getAsLongint(i));
  SortIndexes(
      keys, indexes.List(), [ascending](float a, float b) { return ascending ? Sign(a, b) : Sign(b, a); },
      onExchange);
}

void SortIndexByIntegers(const TInt32List& values, TInt32List& indexes, bool ascending,
                         const TSortExchangeEvent& onExchange) {
  std::vector<int32_t> keys(static_cast<size_t>(indexes.Count()));
  for (int32_t i = 0; i < indexes.Count(); ++i)
    keys[static_cast<size_t>(i)] = values.getAsLongint(indexes.getAsLongint(i));
  SortIndexes(
      keys, indexes.List(), [ascending](int32_t a, int32_t b) { return ascending ? Sign(a, b) : Sign(b, a); },
      onExchange);
}

void SortIndexArrayByIntegers(const int32_t* values, int32_t* indexes, int32_t count, bool ascending,
                              const TSortExchangeEvent& onExchange) {
  if (values == nullptr || indexes == nullptr || count <= 0) return;
  std::vector<int32_t> keys(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) keys[static_cast<size_t>(i)] = values[indexes[i]];
  SortIndexes(
      keys, indexes, [ascending](int32_t a, int32_t b) { return ascending ? Sign(a, b) : Sign(b, a); },
      onExchange);
}

void SortFloatListarColumns(TFloatListar* const* columns, int lastColumn, int sortColumn, bool ascending) {
  if (lastColumn < 0) return;
  if (sortColumn < 0 || sortColumn > lastColumn) throw Exception("Bad sort column");
  const uint32_t rows = columns[0]->MaxIndex();
  for (int c = 1; c <= lastColumn; ++c)
    if (columns[c]->MaxIndex() != rows) return;
  if (rows == 0) return;
  std::vector<uint64_t> keys(rows);
  for (uint32_t i = 0; i < rows; ++i) keys[i] = FloatOrderKey(columns[sortColumn]->GetData(i + 1));
  std::vector<uint32_t> order = SortedRowOrder(keys, OrderKeyCompare(ascending));
  for (int c = 0; c <= lastColumn; ++c) {
    TFloatListar* column = columns[c];
    Permute<float>(
        order, [column](size_t i) { return column->GetData(static_cast<uint32_t>(i + 1)); },
        [column](size_t i, float v) { column->PutData(static_cast<uint32_t>(i + 1), v); });
  }
}

void SortIntegerColumns(int32_t* const* columns, int lastColumn, int32_t rowCount, int sortColumn,
                        bool ascending) {
  SortPlainColumns(columns, lastColumn, rowCount, sortColumn, ascending, IntOrderKey);
}

void SortSingleColumns(float* const* columns, int lastColumn, int32_t rowCount, int sortColumn,
                       bool ascending) {
  SortPlainColumns(columns, lastColumn, rowCount, sortColumn, ascending, FloatOrderKey);
}

void BracketSearch(const int32_t* values, int32_t n, int32_t value, int32_t& hi, int32_t& lo) {
  if (values == nullptr || n <= 0) return;
  auto at = [values](int32_t position) { return values[position - 1]; };
  const bool ascending = at(n) >= at(1);
  if (ascending ? value < at(1) : value > at(1)) {
    hi = lo = 0;
    return;
  }
  if (ascending ? value > at(n) : value < at(n)) {
    hi = lo = n + 1;
    return;
  }
  lo = 1;
  hi = n;
  while (hi - lo > 1) {
    int32_t mid = lo + (hi - lo) / 2;
    if (at(mid) == value) {
      lo = hi = mid;
      return;
    }
    if (ascending ? value > at(mid) : value < at(mid))
      lo = mid;
    else
      hi = mid;
  }
  if (lo != hi) {
    if (at(lo) == value)
      hi = lo;
    else if (at(hi) == value)
      lo = hi;
  }
}

int32_t NearestIndex(const TFloatListar* values, float x) {
  if (values == nullptr || values->MaxIndex() == 0) return UndefInteger;
  if (values->MaxIndex() == 1) return 1;
  uint32_t lo = 1, hi = values->MaxIndex();
  while (lo <= hi && values->GetData(lo) == UndefReal) ++lo;
  while (hi >= lo && values->GetData(hi) == UndefReal) --hi;
  if (lo > hi) return UndefInteger;
  const bool ascending = values->GetData(hi) > values->GetData(lo);
  while (hi - lo > 1) {
    uint32_t mid = lo + (hi - lo) / 2;
    float v = values->GetData(mid);
    if (ascending ? v < x : v > x)
      lo = mid;
    else
      hi = mid;
  }
  double dLo = std::abs(double{x} - values->GetData(lo));
  double dHi = std::abs(double{x} - values->GetData(hi));
  return static_cast<int32_t>(dLo < dHi ? lo : hi);
}

void FindInEnumeratedOrder(const TInt32List& enumerator, const TInt32List& order, int32_t value,
                           int32_t& last, int32_t& first) {
  auto key = [&](int32_t p) { return enumerator.getAsLongint(order.getAsLongint(p)); };
  // The first position whose key is not below value, and the first whose key is above it.
  auto bound = [&](bool above) {
    int32_t l = 0, r = order.Count();
    while (l < r) {
      int32_t mid = l + (r - l) / 2;
      if (above ? key(mid) <= value : key(mid) < value)
        l = mid + 1;
      else
        r = mid;
    }
    return l;
  };
  first = bound(false);
  if (first >= order.Count() || key(first) != value) {
    first = last = -1;
    return;
  }
  last = bound(true) - 1;
}
