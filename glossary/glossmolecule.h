#pragma once
// The glossary's compact structure record: atom and bond counts, 8-byte atoms, 4-byte bonds and
// 6-byte atom labels, little-endian, as the glossary's structure files hold them.

#include <cstdint>

#include "molecule/simplemolecule.h"

class TReadFast;

// Result codes of LoadFromFileHandle.
constexpr int GlossaryNoAtomCount = -1;
constexpr int GlossaryNoBondCount = -2;
constexpr int GlossaryShortAtoms = -5;
constexpr int GlossaryShortBonds = -7;
constexpr int GlossaryIOError = -8;
constexpr int GlossaryShortLabels = -9;

// The record length of n atoms and m bonds.
constexpr int32_t GlossaryRecordLength(int32_t n, int32_t m) {
  return n == 0 ? 1 : 2 + 14 * n + 4 * m;
}

class TGlossaryMolecule : public TSimpleMolecule {
 public:
  // Reads one record at the handle's position, through RFastObject when given, else directly. The
  // bytes taken, or a negative code. IsConnection sizes the tables exactly and derives the
  // connection table and the formula (the form to show); without it the tables only grow and
  // nothing is derived (the form to measure). A bond naming an atom outside the record is a short
  // bond block: its atom numbers would index past the atom table.
  int LoadFromFileHandle(int F, TReadFast* RFastObject, bool IsConnection);
};

// The packed atom byte of a charge and an R/S descriptor, and its decoding (charges -11 to +13).
int8_t PackGlossaryCharge(int Charge, int AStereo);
void UnpackGlossaryCharge(int8_t Packed, int& Charge, int& AStereo);
