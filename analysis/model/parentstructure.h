#pragma once
// The scaffold of a structure: side chains, methylene linkers, large rings, benzo rings and the
// kind of hetero atoms reduced away, so that analogues share one scaffold, and the InChIKey
// connectivity block by which scaffolds are compared.

#include <cstdint>

#include "platform/rtl/types.h"

class TSimpleMolecule;

// Element modes of MakeParentStructure.
enum TParentElementMode : int32_t {
  pemKeep = 0,        // elements as they are
  pemByClass = 1,     // halogens At, alkali metals Fr, B/Si/Ge/As/Sb B, other hetero atoms N, metals Al or Np
  pemAllNitrogen = 2  // every atom other than carbon (and hydrogen) N
};

// Turns M, in place, into its scaffold; with SideChains the acyclic carbon chains go too. Never
// raises: after an internal failure M keeps its heavy atoms with hydrogens on carbon removed.
void MakeParentStructure(TSimpleMolecule& M, int32_t ElementMode, bool SideChains);

// The first 14 characters of the InChIKey of M's scaffold (element mode 1, side chains removed);
// "" when no key was obtained. M becomes the scaffold. EInOutError when the InChI library is missing.
AnsiString ParentInChIKeyBlock(TSimpleMolecule& M);

// Removes one chain of N aromatic CH carbons fused between two atoms with three aromatic bonds
// (N 4: a benzo ring, N 3: a fused five-membered carbocycle); false, M as it was, when none.
bool StripFusedRingChain(TSimpleMolecule& M, int32_t N);
