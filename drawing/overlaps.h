#pragma once
// Lowering the clashes of a generated 2D layout: reflecting the parts of a molecule that hang on
// acyclic bonds, greedily and then over every combination of a few bonds, and stretching acyclic
// bonds as a last resort. Only coordinates change. Connections and ring codes must be current.

#include <vector>

class TSimpleMolecule;
class TListar;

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
// The next value of the counters 0..N, position 0 counting fastest, each up to its limit; false
// (all counters 0 again) after the last.
bool NextCombination(std::vector<int>& Counters, int N, const std::vector<int>& Limits);
// Lowers the clash count (CountLayoutClashes at a sixth of the average bond length) and returns
// the clashes left.
int RemoveOverlaps(TSimpleMolecule& Mol);
