#pragma once
// Structure codes: two 32-bit codes that equal molecules share, and the sorted list of atom
// environment codes (pairs of sphere codes) used by similarity measures. The arithmetic (32-bit
// wrapping integers, the orders of sorting and removal) is part of the stored format.

#include <cstdint>
#include <vector>

class TSimpleMolecule;
class TVirtArray;
class TBondConnection;

struct TFragmentCode {
  int32_t C1, C2;
};
static_assert(sizeof(TFragmentCode) == 8);

// Code 1 of a molecule (its groups already expanded): sphere-weighted atom and bond codes summed
// over every start atom, the sum's single-precision bits. Connections must be current.
// DataVersion 0 also mixes the valence into the atom codes. BK, when given, holds the bond
// connections (else they are built here).
int32_t UniqueSymbolCode(const TSimpleMolecule& M, int DataVersion, const TBondConnection* BK = nullptr);
// Sorts a list of 8-byte code pairs by first and then second value and removes repeated pairs;
// raises Exception "Bad result" when the list is not in order afterwards.
void SortFragmentCodes(TVirtArray& List);
// Code 2 from the sphere-code pairs of every atom (in atom order).
int32_t SecondSymbolCode(std::vector<TFragmentCode> AtomPairs);
// Appends pairs of a fragment's list to the molecule's list (see strcodes.cpp for which).
void MergeFragmentCodes(TVirtArray& MoleculeList, const TVirtArray& FragmentList);
