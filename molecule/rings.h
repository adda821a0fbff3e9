#pragma once
// Shared facts of ring perception and the bond-order code that builds on it.

#include <cstdint>
#include <vector>

#include "core/virtarray.h"

class TBondConnection;
class TSimpleMolecule;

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

// Marks in Chain (by bond number) the bonds that lie on no ring: the wave from such a bond finds
// nothing, however far it runs. One depth-first pass over BK (bridges of the bond graph); a bond
// whose two ends are one atom is never marked. False, marking nothing, when BK cannot serve: an
// atom has more bonds than BK keeps, so that the wave sees the bonds otherwise than the molecule
// holds them, a bond names an atom that does not exist, or numbers beyond what BK stores.
bool MarkChainBonds(const TSimpleMolecule& m, const TBondConnection& BK, std::vector<uint8_t>& Chain);
// VaweBond for a bond that MarkChainBonds left unmarked in Chain, its wave kept off the marked
// bonds: the same ring, as no ring crosses a bond on no ring.
void SmallestRingOffChains(const TSimpleMolecule& m, uint16_t BondN, const TBondConnection& BK,
                           uint16_t& RingSize, TListar& BondList, const std::vector<uint8_t>& Chain);
