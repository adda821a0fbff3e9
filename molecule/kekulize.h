#pragma once
// Kekule assignment: turns the aromatic bonds (type 4, and the other undetermined types 5 to 8) of
// a molecule into single and double bonds so that every atom gets a plausible valence.

#include "platform/rtl/exception.h"

class TSimpleMolecule;

// An algorithm met data it cannot work with.
ZARN_DECLARE_EXCEPTION(EAlgorithmError, Exception)

// True when the molecule has no aromatic bond (nothing changes) or an assignment was found and
// written; false when none was found (bonds forced single by valence stay single). Raises
// EAlgorithmError when an atom has more bonds than its target valence. Neighbour lists may be
// stale afterwards; every atom's AFColor ends 0.
bool KekulizeStructure(TSimpleMolecule& molecule);
