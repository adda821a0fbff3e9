#pragma once
// The program's quicksort: a Hoare partition around the middle element's key (copied before
// partitioning); the left index advances while key < pivot, the right one retreats while
// key > pivot, crossing indexes exchange (also an index with itself) and step. Not stable; the
// order of equal keys is that of this scheme. A partition depth beyond 2 log2(n) + 8 finishes the
// range by heapsort, so that no input costs more than O(n log n).

#include <bit>
#include <cstdint>

namespace zarn_sort {

template <class KeyAt, class Compare, class Swap>
void HeapSortRange(int64_t l, int64_t r, KeyAt& keyAt, Compare& compare, Swap& swap) {
  int64_t n = r - l + 1;
  auto siftDown = [&](int64_t root, int64_t end) {
    for (;;) {
      int64_t child = 2 * root + 1;
      if (child >= end) return;
      if (child + 1 < end && compare(keyAt(l + child), keyAt(l + child + 1)) < 0) ++child;
      if (compare(keyAt(l + root), keyAt(l + child)) >= 0) return;
      swap(l + root, l + child);
      root = child;
    }
  };
  for (int64_t i = n / 2; i-- > 0;) siftDown(i, n);
  for (int64_t end = n - 1; end > 0; --end) {
    swap(l, l + end);
    siftDown(0, end);
  }
}

// Returns false when step() asked to stop.
template <class KeyAt, class Compare, class Swap, class Step>
bool HoareRange(int64_t l, int64_t r, int depth, KeyAt& keyAt, Compare& compare, Swap& swap, Step& step) {
  do {
    if (!step()) return false;
    if (depth-- <= 0) {
      HeapSortRange(l, r, keyAt, compare, swap);
      return true;
    }
    int64_t i = l, j = r;
    auto pivot = keyAt(static_cast<int64_t>(static_cast<uint64_t>(l + r) >> 1));
    do {
      while (compare(keyAt(i), pivot) < 0) ++i;
      while (compare(keyAt(j), pivot) > 0) --j;
      if (i <= j) {
        swap(i, j);
        ++i;
        --j;
      }
    } while (i <= j);
    if (l < j && !HoareRange(l, j, depth, keyAt, compare, swap, step)) return false;
    l = i;
  } while (l < r);
  return true;
}

}  // namespace zarn_sort

// Sorts positions l..r (inclusive). keyAt(i) gives the key at position i, compare(a, b) a negative,
// zero or positive int, swap(i, j) exchanges two positions; step() runs before each partition step
// and stops the sort when it returns false (the result is then false).
template <class KeyAt, class Compare, class Swap, class Step>
bool HoareQuickSort(int64_t l, int64_t r, KeyAt keyAt, Compare compare, Swap swap, Step step) {
  if (l > r) return true;
  int depth = 2 * std::bit_width(static_cast<uint64_t>(r - l + 1)) + 8;
  return zarn_sort::HoareRange(l, r, depth, keyAt, compare, swap, step);
}

template <class KeyAt, class Compare, class Swap>
void HoareQuickSort(int64_t l, int64_t r, KeyAt keyAt, Compare compare, Swap swap) {
  auto always = [] { return true; };
  HoareQuickSort(l, r, keyAt, compare, swap, always);
}
