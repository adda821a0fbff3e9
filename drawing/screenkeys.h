#pragma once
// The screen keys decided by counting atoms, bonds, hydrogens and charges (the rest come from
// matching the screen dictionary's structures).

#include <cstdint>

#include "drawing/screenbits.h"

class TSimpleMolecule;

// Sets the counted keys of M in Keys (key k at Keys[k - 1]; other keys are left as they are). M is
// the molecule as drawn with its explicit hydrogens removed; connections and ring codes must be
// current. In query mode the keys that depend on hydrogens or charges are not set.
void CalculateCountedScreenKeys(TSimpleMolecule& M, uint8_t (&Keys)[ScreenKeyCount], bool QueryMode);
