#pragma once
// Clean-up passes of the molfile file reader that the reader of molfile text held in memory shares.

#include <functional>
#include <string_view>
#include <vector>

#include "platform/rtl/types.h"

class TSimpleMolecule;

// Charge-separated S+-O- become S=O and ammonium nitrogens get their hydrogens as atoms;
// checkAromatic: an aromatic bond at the nitrogen excludes it.
void NormaliseMolfileCharges(TSimpleMolecule& mol, bool checkAromatic);
// The atoms' charges (index 1 up) as NormaliseMolfileCharges saw them, for RestoreAmmoniumHydrogens.
std::vector<int8_t> MolfileCharges(const TSimpleMolecule& mol);
// Most programs write charges only in "M  CHG" lines or V3000 CHG= fields, which come after the
// ammonium rule of NormaliseMolfileCharges: a nitrogen that such a field made +1 (its charge in
// chargesBefore was not +1) gets its hydrogens as atoms by the same rule, so that formula and InChI
// count them. Left as read: a charged radical (the writer puts its charge only in those lines) and
// a nitrogen whose valence the file gave below the default, which says it carries fewer hydrogens.
void RestoreAmmoniumHydrogens(TSimpleMolecule& mol, const std::vector<int8_t>& chargesBefore,
                              bool checkAromatic);
// Hydrogens that other programs leave implicit where the element's default valence gives none:
// a neutral phosphorus with four bond orders and no valence field gets valence 5 (one hydrogen,
// as a SMILES reader gives it); with addAtoms, an oxonium or sulfonium cation (charge +1, no
// radical, no negatively charged neighbour, no aromatic bond) gets the hydrogens that GetImplicitNH
// counts as atoms, as ammonium nitrogens get theirs, or fewer when its valence field says so, and
// keeps the element's default valence. statedValences holds the atom block's valence fields (index
// 1 up, 0 for none); without them (V3000) a valence other than the default counts as stated.
void RestoreDonorHydrogens(TSimpleMolecule& mol, const std::vector<int>& statedValences, bool addAtoms,
                           bool checkAromatic);
// A boron anion read with valence 3 or 4 that has room for hydrogens gets valence 5, so that it
// carries the hydrogens that four bonds and the charge leave it: the file writer gives a B- of
// valence above 3 the valence field 0 (as it does for N+), and other programs write the total
// valence 4 for every B-. Four-bonded borates and atoms of any other valence stay as read.
void RestoreBorateValences(TSimpleMolecule& mol);
// Double bonds of open configuration: an either bond beside them, or the mark cleared in a ring;
// where no neighbouring bond can take the either mark the double bond keeps its open mark.
void ResolveMolfileOpenDoubleBonds(TSimpleMolecule& mol);
// An applier for the "G " lines of one record (upper-cased line, group text): a known group is
// marked (GroupID on its atom, AEnumerator 1 on the atoms it stands for; nothing is deleted), an
// unknown "R1".."R9" labels its atom.
std::function<void(std::string_view, const AnsiString&)> MolfileGroupMarker(TSimpleMolecule& mol);
