#include "search/searchslices.h"

#include <algorithm>

std::vector<TSearchSlice> SearchSlices(int32_t Count, int32_t NProcessors, bool OneThread) {
  int32_t n = OneThread ? 1 : std::clamp(NProcessors, 1, 1024);
  int32_t g = Count / n;
  // One thread for each processor would leave small slices: one for each whole thousand, plus one.
  if (g < 1000 && n > 1 && g >= 1) {
    n = Count / 1000 + 1;
    g = Count / n;
  }
  std::vector<TSearchSlice> slices(static_cast<size_t>(n));
  int32_t start = 1;
  for (int32_t k = 0; k < n; ++k) {
    slices[static_cast<size_t>(k)].StartIndex = start;
    slices[static_cast<size_t>(k)].EndIndex = k == n - 1 ? Count : start + g - 1;
    start += g;
  }
  return slices;
}
