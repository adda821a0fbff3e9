#pragma once
// The histogram rows of a label search: one for each hit, in the order the hits were found.

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/undef.h"

class TObject;

struct THistogramRow {
  std::array<uint16_t, 10> AtomNumbers{};  // the matched atoms, the list ending at the first 0
  int32_t RecordNo = 0;                    // the physical record number
  TObject* DocumentWindow = nullptr;       // the document window searched
  uint16_t Row = 0;                        // the array row of the value
  uint16_t FieldNumber = 0;                // the searched field
  float Value = UndefReal;                 // the numeric value (undefined for text properties)
};

// A search series appends no more rows than this.
inline constexpr size_t MaxHistogramRows = 32500;
