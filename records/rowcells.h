#pragma once
// Cells of the row table of an array value: row r (1-based) holds for each column one number, or two
// (start, then end) for a range.

#include <cstdint>
#include <cstring>

#include "core/virtarray.h"

// Cell k (0-based, counted in numbers of the row) of row r.
template <class T>
T RowCell(const TVirtArray& rows, uint32_t r, uint32_t k) {
  T value;
  std::memcpy(&value, rows.ItemPtr(r) + size_t{k} * sizeof(T), sizeof(T));
  return value;
}

template <class T>
void PutRowCell(TVirtArray& rows, uint32_t r, uint32_t k, T value) {
  std::memcpy(rows.ItemPtr(r) + size_t{k} * sizeof(T), &value, sizeof(T));
}
