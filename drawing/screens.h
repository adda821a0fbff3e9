#pragma once
// Screen keys and the five screen words of a molecule: the counted keys plus the keys whose
// dictionary structures occur in it. The dictionary is decoded once per program, on first use,
// under a lock; a load that fails raises and is tried again next time. Its queries are prepared
// once for each search running at the same time as others, so that threads compute screens side
// by side.

#include <cstdint>

#include "drawing/screenbits.h"

class TSimpleMolecule;
class TStream;

// Loads the built-in dictionary unless loaded; raises when it cannot be loaded.
void EnsureScreensLoaded();
// Builds the dictionary from a dictionary stream unless one is loaded.
void LoadScreensFromStream(TStream& Stream);
bool ScreensLoaded();

// The keys of M (key k at Keys[k - 1]); all clear while no dictionary is loaded. M is not changed.
// In query mode the dictionary structures that depend on hydrogens or charges, or that ask for a
// chain bond, are not tried: a query's screen must not demand what the structures it finds lack.
void CalculateScreenKeys(const TSimpleMolecule& M, uint8_t (&Keys)[ScreenKeyCount], bool QueryMode);
// Words[0..High] from the keys of M, loading the dictionary first. An any-atom in a five-ring of M
// (a query) keeps only the keys that hold both for it and for a hetero atom in its place.
void CalculateScreenBits(const TSimpleMolecule& M, uint32_t* Words, int High, bool QueryMode);
