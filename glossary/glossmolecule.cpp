/*
 * Reads one binary molecule record from a file handle into the atom and bond tables, or only
 * checks and measures it. A record is an atom count, a bond count, then blocks of 8 bytes per
 * atom, 4 per bond and 6 per label, in that order. The result is the record's length or the code
 * of the part that failed.
 */
#include "glossary/glossmolecule.h"

#include <cstring>

#include "core/readfast.h"
#include "platform/rtl/filehandles.h"

// Unpacking restores charges from -11 to 13 only: charge -1 with stereo 1 packs to 24 and comes
// back, but -12 with stereo 1 packs to 13 and reads as charge 13, stereo 0.
int8_t PackGlossaryCharge(int Charge, int AStereo) {
  return static_cast<int8_t>(Charge + 25 * AStereo);
}

void UnpackGlossaryCharge(int8_t Packed, int& Charge, int& AStereo) {
  int value = Packed;
  AStereo = 0;
  while (value > 13) {
    value -= 25;
    ++AStereo;
  }
  Charge = value;
}

int TGlossaryMolecule::LoadFromFileHandle(int F, TReadFast* RFastObject, bool IsConnection) {
  auto read = [&](void* buffer, int32_t count) {
    if (RFastObject) return RFastObject->ReadHandle(F, buffer, count);
    return FileRead(F, buffer, count) == count;
  };
  uint8_t counts[2];
  if (!read(counts, 1)) return GlossaryNoAtomCount;
  const uint32_t n = counts[0];
  // An empty molecule is this one byte, with no bond count after it, hence length 1.
  if (n == 0) {
    MoleculeZero();
    return 1;
  }
  if (!read(counts + 1, 1)) return RFastObject ? GlossaryNoAtomCount : GlossaryNoBondCount;
  const uint32_t m = counts[1];
  // Each block in one read: a short one gives its code as a read atom by atom would.
  uint8_t block[8 * 255];
  if (!IsConnection) {
    // Measuring: the blocks are read and the bonds checked; the tables keep what they hold.
    if (FAtom->NAtoms() < n) FAtom->ReDim(n);
    if (FBond->NBonds() < m) FBond->ReDim(m);
    if (!read(block, static_cast<int32_t>(8 * n))) return GlossaryShortAtoms;
    if (!read(block, static_cast<int32_t>(4 * m))) return GlossaryShortBonds;
    for (uint32_t i = 0; i < m; ++i)
      if (const uint8_t* b = block + 4 * i; b[1] < 1 || b[1] > n || b[2] < 1 || b[2] > n)
        return GlossaryShortBonds;
    // The labels are read though unused, so that a record cut short here still fails.
    if (!read(block, static_cast<int32_t>(6 * n))) return GlossaryShortLabels;
    return GlossaryRecordLength(static_cast<int32_t>(n), static_cast<int32_t>(m));
  }
  FAtom->ReDim(n);
  FBond->ReDim(m);
  if (!read(block, static_cast<int32_t>(8 * n))) return GlossaryShortAtoms;
  for (uint32_t i = 1; i <= n; ++i) {
    const uint8_t* b = block + 8 * (i - 1);
    TSingleAtom atom;
    TAtomArray::AtomZero(atom);
    atom.NA = b[0];
    atom.NV = b[1];
    int charge = 0, stereo = 0;
    UnpackGlossaryCharge(static_cast<int8_t>(b[2]), charge, stereo);
    atom.NC = static_cast<int8_t>(charge);
    atom.AStereo = static_cast<uint8_t>(stereo);
    atom.IZ = static_cast<int8_t>(b[3]);
    // Coordinates are signed 16-bit, low byte first: FE FF gives -2.
    atom.RX = static_cast<int16_t>(b[4] | b[5] << 8);
    atom.RY = static_cast<int16_t>(b[6] | b[7] << 8);
    FAtom->SetData(i, atom);
  }
  if (!read(block, static_cast<int32_t>(4 * m))) return GlossaryShortBonds;
  for (uint32_t i = 1; i <= m; ++i) {
    const uint8_t* b = block + 4 * (i - 1);
    // Atom numbers count from 1. A refusal here leaves the atoms and earlier bonds in the tables.
    if (b[1] < 1 || b[1] > n || b[2] < 1 || b[2] > n) return GlossaryShortBonds;
    TSingleBond bond;
    TBondArray::BondZero(bond);
    // One byte holds type and stereo: 27 gives type 2, stereo 1.
    bond.TB = static_cast<uint8_t>(b[0] % 25);
    bond.BStereo = static_cast<uint8_t>(b[0] / 25);
    bond.AT[0] = b[1];
    bond.AT[1] = b[2];
    bond.DB = b[3];
    FBond->SetData(i, bond);
  }
  if (!read(block, static_cast<int32_t>(6 * n))) return GlossaryShortLabels;
  for (uint32_t i = 1; i <= n; ++i) {
    const uint8_t* b = block + 6 * (i - 1);
    // The atom is fetched again so that storing its label keeps the fields set above.
    TSingleAtom atom = FAtom->Data(i);
    // A length byte, then up to five characters; a longer length is cut to what was stored.
    atom.ANum.Len = b[0] > 5 ? 5 : b[0];
    std::memset(atom.ANum.Chars, 0, sizeof atom.ANum.Chars);
    std::memcpy(atom.ANum.Chars, b + 1, atom.ANum.Len);
    FAtom->SetData(i, atom);
  }
  DefineConn();
  DetermineFormula();
  return GlossaryRecordLength(static_cast<int32_t>(n), static_cast<int32_t>(m));
}
