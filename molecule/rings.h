#pragma once
// Shared facts of ring perception and the bond-order code that builds on it.

#include <cstdint>

#include "core/virtarray.h"

// Elements whose atom, between the two single bonds of a five-membered ring, gives the ring its
// sixth pi electron: N, O, P, S, As, Se, Sb, Te and the query atom Q.
inline constexpr uint8_t PiDonorElements[9] = {7, 8, 15, 16, 33, 34, 51, 52, 214};

constexpr bool IsPiDonorElement(int code) {
  for (uint8_t e : PiDonorElements)
    if (e == code) return true;
  return false;
}

// Limits of one perception: stored rings, and cells of the concatenated ring bond lists.
constexpr int MaxStoredRings = 1000;
constexpr int MaxRingStore = 65535;

// Makes sure a work list has at least `cells` cells; existing cells keep their values.
inline void EnsureListarCells(TListar& list, uint32_t cells) {
  if (list.MaxIndex() < cells) list.ReDim(cells);
}
