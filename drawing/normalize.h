#pragma once
// The normal form that structure codes are computed on: protons moved from cations to anions of a
// neutral salt or zwitterion, metal-to-atom single bonds broken into ion pairs, conjugated systems
// that hold a mobile hydrogen or charge made aromatic, and fragments stripped of their charges.
// Every operation changes the molecule it is given; callers pass a working copy.

class TSimpleMolecule;
class TBondConnection;

// Moves one proton from the positive atom P to the negative atom Q; true when done.
bool RemoveProton(TSimpleMolecule& M, int P, int Q);
// The steps after the neutralising of charge-separated bonds: pentavalent nitrogen and boron
// rewritten with explicit hydrogens, hydroxylamine-like adducts split, protons moved within a
// neutral molecule, metal single bonds broken into ions. Connections must be current.
void NormalizeProtonsAndMetals(TSimpleMolecule& M);
// The whole rewrite: charge-separated bonds neutralised, valences raised where the hydrogen count
// stays, then NormalizeProtonsAndMetals.
void NormalizeStructure(TSimpleMolecule& M);
// Aromatic ring codes for azulene-like fused 7-5 systems drawn in a Kekule form; bonds of type 8
// become aromatic. BK must be current.
void MarkFusedAromaticRings(TSimpleMolecule& M, const TBondConnection& BK);
// Turns conjugated systems with mobile hydrogens or charges into aromatic bonds. BK may be null
// (then built here).
void NormalizeForIndices(TSimpleMolecule& M, const TBondConnection* BK);
// The sum of the atom charges; leaves the molecule uncharged, except +1 hetero atoms that carry no
// terminal hydrogen to give away. A molecule without charges is left as it is.
int NeutralizeCharges(TSimpleMolecule& M);
