#pragma once
// The order sort and the run lookup of the index. Index files store orders as this sort leaves them,
// and the lookups that report one of several equal records report the one it puts first, so both
// follow one fixed scheme exactly.

#include <cstdint>
#include <utility>

// Sorts Order[L..R] by the values of the record numbers it holds: a Hoare partition around the
// value of the middle position's record (copied first through ValueOf), the left index advancing
// while below it, the right one retreating while above it, crossing indexes exchanging and stepping.
// ValueOf(record) gives a value; Compare(a, b) is negative, 0 or positive. The smaller part is
// sorted by recursion and the larger one in the loop, which keeps the stack short and sorts each
// part exactly as the plain recursion would.
template <class ValueOf, class Compare>
void IndexOrderSort(int32_t* Order, int32_t L, int32_t R, const ValueOf& valueOf, const Compare& compare) {
  while (L < R) {
    const auto pivot = valueOf(Order[(L + R) / 2]);
    int32_t i = L, j = R;
    do {
      while (compare(valueOf(Order[i]), pivot) < 0) ++i;
      while (compare(valueOf(Order[j]), pivot) > 0) --j;
      if (i <= j) {
        std::swap(Order[i], Order[j]);
        ++i;
        --j;
      }
    } while (i <= j);
    if (j - L < R - i) {
      if (L < j) IndexOrderSort(Order, L, j, valueOf, compare);
      L = i;
    } else {
      if (i < R) IndexOrderSort(Order, i, R, valueOf, compare);
      R = j;
    }
  }
}

// The contiguous run of order positions 0..Length - 1 whose values the test places inside the
// wanted range: Test(position) is negative below it, 0 inside, positive above. First and Last get the
// run's first and last position, both -1 when no position is inside; an empty order tests nothing.
template <class Test>
void IndexRunLookup(int32_t Length, const Test& test, int32_t& First, int32_t& Last) {
  First = Last = -1;
  if (Length <= 0) return;
  int32_t lo = 0, hi = Length - 1, hit = -1;
  do {
    const int32_t mid = (lo + hi) / 2;
    const int c = test(mid);
    if (c == 0)
      hit = mid;
    else if (c < 0)
      lo = mid;
    else
      hi = mid;
  } while (hit < 0 && hi - lo > 1);
  if (hit < 0) {
    if (test(lo) == 0)
      hit = lo;
    else if (test(hi) == 0)
      hit = hi;
    else
      return;
  }
  First = Last = hit;
  while (First > 0 && test(First - 1) == 0) --First;
  while (Last < Length - 1 && test(Last + 1) == 0) ++Last;
}
