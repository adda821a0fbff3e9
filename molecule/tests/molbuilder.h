#pragma once
// Builds small test molecules: atoms by element code and valence, bonds by atom numbers and type.

#include <initializer_list>
#include <memory>
#include <utility>

#include "molecule/simplemolecule.h"

struct AtomSpec {
  int NA;
  int NV;
  float X = 0, Y = 0;
};

struct BondSpec {
  int A1, A2, TB = 1;
};

// Atoms and bonds from any ranges of AtomSpec and BondSpec; connections are current.
template <class Atoms, class Bonds>
void FillFrom(TSimpleMolecule& m, const Atoms& atoms, const Bonds& bonds) {
  m.FAtom->ReDim(0);
  m.FBond->ReDim(0);
  for (const AtomSpec& a : atoms) {
    TSingleAtom rec{};
    TAtomArray::AtomZero(rec);
    rec.NA = static_cast<uint8_t>(a.NA);
    rec.NV = static_cast<uint8_t>(a.NV);
    rec.RX = a.X;
    rec.RY = a.Y;
    m.FAtom->Append(&rec, 1);
  }
  for (const BondSpec& b : bonds) {
    TSingleBond rec{};
    TBondArray::BondZero(rec);
    rec.AT[0] = static_cast<uint16_t>(b.A1);
    rec.AT[1] = static_cast<uint16_t>(b.A2);
    rec.TB = static_cast<uint8_t>(b.TB);
    m.FBond->Append(&rec, 1);
  }
  m.DefineConn();
}

inline void Fill(TSimpleMolecule& m, std::initializer_list<AtomSpec> atoms,
                 std::initializer_list<BondSpec> bonds) {
  FillFrom(m, atoms, bonds);
}

inline std::unique_ptr<TSimpleMolecule> Make(std::initializer_list<AtomSpec> atoms,
                                             std::initializer_list<BondSpec> bonds) {
  auto m = std::make_unique<TSimpleMolecule>();
  Fill(*m, atoms, bonds);
  return m;
}
