#pragma once
// Stereo comparison of two molecules that have the same constitution: each atom of the first is
// mapped onto the second with the substructure matcher and the configurations of stereocentres
// (and, on request, of double bonds) are compared under the mapping.

#include <cstdint>

class TSimpleMolecule;

// Flags of StereoIdentical.
constexpr int32_t scMirrorIdentical = 1;  // all independent centres inverted counts as identical
constexpr int32_t scStrict = 2;           // a stereo element on one side only is a difference
constexpr int32_t scDoubleBonds = 4;      // E/Z of acyclic double bonds are compared
constexpr int32_t scStoredMarks = 8;      // stored R/S and E/Z marks must agree; implies 2 and 4

// Whether the stereo of Molecule2 matches that of Molecule1 as the flags ask. Neither molecule is
// changed. Bonds to metals are broken first (the metal takes the charge), so a salt drawn with a
// metal bond compares like its separated ions.
bool StereoIdentical(const TSimpleMolecule& Molecule1, const TSimpleMolecule& Molecule2, int32_t Flags);

// Stored R/S or E/Z marks, wedges, and with flag 4 acyclic double bonds between atoms with two or
// more neighbours each; with flag 8 also either-bonds.
bool HasStereoInformation(const TSimpleMolecule& Molecule, int32_t Flags);
