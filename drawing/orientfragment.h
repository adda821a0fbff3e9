#pragma once
// Turning a laid-out fragment into its reading position: a frame of reference is chosen from one
// bond (a non-carbon centre with four chain bonds, a four-membered ring, or else the bond that makes
// the drawing widest with the most vertical bonds) and every atom is moved into that frame.

#include <cstdint>

class TSimpleMolecule;
class TListar;

// The frame that takes bond Ref (from its second atom towards its first) onto the unit direction
// (Tx, Ty): X' = (x - X0)·C + (y - Y0)·S, Y' = (x - X0)·S - (y - Y0)·C (a mirror image). Width and
// Height are the extents of the atoms of Bonds[1..BondCount] in the frame; NearVertical counts the
// listed bonds with |ΔX'/ΔY'| below 0.02. When Ref is not listed, everything is 0 except C = 1.
void MeasureFragmentInFrame(const TSimpleMolecule& Fragment, const TListar& Bonds, int BondCount, int Ref,
                            float Tx, float Ty, int& NearVertical, float& X0, float& Y0, float& Width,
                            float& Height, float& C, float& S);

// Moves the atoms Atoms[1..AtomCount] (all atoms when Atoms is nullptr) into the frame chosen from
// the bonds among them. Ring codes must be current.
void OrientFragment(TSimpleMolecule& Fragment, const TListar* Atoms, int AtomCount);
