#pragma once
// Lowering the clashes of a generated 2D layout: reflecting the parts of a molecule that hang on
// acyclic bonds, greedily and then over every combination of a few bonds, and stretching acyclic
// bonds as a last resort. Only coordinates change. Connections and ring codes must be current.

#include <cstdint>
#include <vector>

#include "core/virtarray.h"
#include "drawing/editedmolecule.h"
#include "molecule/auxarrays.h"

class TSimpleMolecule;

// Reflects the atoms behind atom 2 of Bond (all but atom 1, the whole ring system for a ring
// bond) across the bond's line. Nothing for bond 0, a terminal bond or a bond of length 0.
void MirrorFragmentAtBond(TSimpleMolecule& Mol, int Bond);
// Moves the atoms on the side of atom 1 of Bond by the vector from atom 2 to atom 1, doubling the
// bond's length; by (1, 1) when the bond has length 0.
void StretchBondFragment(TSimpleMolecule& Mol, int Bond);
// Topological classes of the atoms (1, 2, ... by first appearance; equal sphere codes share a
// class) into Classes, sized to the atom count. SkeletonOnly judges the bare skeleton: every atom
// a tetravalent uncharged carbon, every bond single.
void DefineTopologyClasses(const TSimpleMolecule& Mol, TListar& Classes, bool SkeletonOnly);
// The code lists behind those classes, each atom's worked out when first asked for, from the
// molecule as it was at construction: two atoms share a class exactly when their lists are equal.
class TTopologyCodes {
 public:
  TTopologyCodes(const TSimpleMolecule& Mol, bool SkeletonOnly);
  uint32_t Atoms() const { return static_cast<uint32_t>(FLists.size() - 1); }
  // Empty for a number that is no atom (never equal to an atom's list).
  const std::vector<int32_t>& Of(uint16_t Atom);

 private:
  TEditedMolecule FWork;
  TListar FAtomCodes{1}, FBondCodes{1};
  TBondConnection FConnections{1};
  TLongListar FSphere{1};
  std::vector<std::vector<int32_t>> FLists;
  std::vector<bool> FDone;
};
// The next value of the counters 0..N, position 0 counting fastest, each up to its limit; false
// (all counters 0 again) after the last.
bool NextCombination(std::vector<int>& Counters, int N, const std::vector<int>& Limits);
// Lowers the clash count (CountLayoutClashes at a sixth of the average bond length) and returns
// the clashes left.
int RemoveOverlaps(TSimpleMolecule& Mol);
