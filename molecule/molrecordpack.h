#pragma once
// Packing of atoms, bonds and coordinates in the molecule record (shared by the readers and
// writers; not for use outside molecule/).

#include <cstdint>

#include "molecule/atomarray.h"

// The element code of the coding before data version 1032 (0: none).
int OldElementCode(int na);
// The 16-bit atom word: radical bit, charge, valence, stereo descriptor and isotope (5 bits and
// the RC flag when newIsotope, else 6 bits); with groupRule a group atom stores its GroupID.
uint16_t PackAtomWord(const TSingleAtom& a, bool newIsotope, bool groupRule);
void UnpackAtomWord(uint16_t w, bool newIsotope, TSingleAtom& a);
// The 32-bit bond word: two atoms of 10 bits, a 3-bit type code, stereo and ring code.
uint32_t PackBondWord(const TSingleBond& b);
void UnpackBondWord(uint32_t w, TSingleBond& b);
// The largest absolute coordinate (1 when all are 0); a stored coordinate is v * 32000 / scale.
float CoordinateScale(const TAtomArray& atoms);
int16_t ScaledCoordinate(float v, float scale);
