#pragma once
// How a search splits its record set over worker threads: contiguous slices of positions in the
// sorted order, one a thread, none much smaller than a thousand records.

#include <cstdint>
#include <vector>

// Positions StartIndex..EndIndex, counted from 1; an empty slice has EndIndex = StartIndex - 1.
struct TSearchSlice {
  int32_t StartIndex = 1;
  int32_t EndIndex = 0;
  bool operator==(const TSearchSlice&) const = default;
};

// The slices of Count records on NProcessors processors (below 1 counts as 1, above 1024 as 1024);
// OneThread gives a single slice (label and calculated-value searches).
std::vector<TSearchSlice> SearchSlices(int32_t Count, int32_t NProcessors, bool OneThread);
