#pragma once
// Clean-up passes of the molfile file reader that the reader of molfile text held in memory shares.

#include <functional>
#include <string_view>

#include "platform/rtl/types.h"

class TSimpleMolecule;

// Charge-separated S+-O- become S=O and ammonium nitrogens get their hydrogens as atoms;
// checkAromatic: an aromatic bond at the nitrogen excludes it.
void NormaliseMolfileCharges(TSimpleMolecule& mol, bool checkAromatic);
// Double bonds of open configuration: an either bond beside them, or the mark cleared in a ring.
void ResolveMolfileOpenDoubleBonds(TSimpleMolecule& mol);
// An applier for the "G " lines of one record (upper-cased line, group text): a known group is
// marked (GroupID on its atom, AEnumerator 1 on the atoms it stands for; nothing is deleted), an
// unknown "R1".."R9" labels its atom.
std::function<void(std::string_view, const AnsiString&)> MolfileGroupMarker(TSimpleMolecule& mol);
