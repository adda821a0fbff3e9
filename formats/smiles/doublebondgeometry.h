#pragma once
// Double-bond geometry given by a line notation, put into a 2D layout that was made without it.

#include <cstdint>
#include <vector>

class TSimpleMolecule;

// A double bond whose geometry the text gives: Cis when Ref1, a neighbour of the bond's atom 1,
// and Ref2, a neighbour of its atom 2, lie on the same side of the bond.
struct TDoubleBondGeometry {
  uint32_t Bond;
  uint16_t Ref1, Ref2;
  bool Cis;
};

// After a layout: each chain double bond of Geometry that was drawn the other way gets its
// geometry by reflecting the smaller side across the bond's axis. When anything moved, the overlap
// clean-up runs once more and any bond it turned over is reflected back. Ring bonds keep the
// layout's geometry. Connections and ring codes must be current; only coordinates change.
void ApplyDoubleBondGeometry(TSimpleMolecule& M, const std::vector<TDoubleBondGeometry>& Geometry);
