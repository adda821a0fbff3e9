#pragma once
// Small molecules with 2D coordinates for the layout clean-up tests.

#include <initializer_list>
#include <memory>

#include "molecule/simplemolecule.h"

struct TLayoutAtom {
  int element;
  float x, y;
};
struct TLayoutBond {
  int a1, a2, type = 1;
};

inline int LayoutValence(int element) {
  switch (element) {
    case 6:
      return 4;
    case 7:
      return 3;
    case 8:
      return 2;
    default:
      return 1;
  }
}

// Connections, formula and ring codes are current.
inline std::unique_ptr<TSimpleMolecule> LayoutMolecule(std::initializer_list<TLayoutAtom> atoms,
                                                       std::initializer_list<TLayoutBond> bonds) {
  auto m = std::make_unique<TSimpleMolecule>();
  m->FAtom->ReDim(static_cast<uint32_t>(atoms.size()));
  uint32_t i = 0;
  for (const TLayoutAtom& a : atoms) {
    TSingleAtom rec{};
    TAtomArray::AtomZero(rec);
    m->FAtom->SetData(++i, rec);
    m->FAtom->SetNA(i, static_cast<uint8_t>(a.element));
    m->FAtom->SetNV(i, LayoutValence(a.element));
    m->FAtom->SetRX(i, a.x);
    m->FAtom->SetRY(i, a.y);
  }
  m->FBond->ReDim(static_cast<uint32_t>(bonds.size()));
  uint32_t k = 0;
  for (const TLayoutBond& b : bonds) {
    TSingleBond rec{};
    TBondArray::BondZero(rec);
    m->FBond->SetData(++k, rec);
    m->FBond->SetTB(k, b.type);
    m->FBond->SetAT(k, 1, static_cast<uint16_t>(b.a1));
    m->FBond->SetAT(k, 2, static_cast<uint16_t>(b.a2));
  }
  m->DefineConn();
  m->DetermineFormula();
  m->AllAboutCycles();
  return m;
}
