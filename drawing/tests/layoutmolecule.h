#pragma once
// Small molecules with 2D coordinates for the layout clean-up tests.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <random>
#include <vector>

#include "molecule/simplemolecule.h"
#include "molecule/tests/molbuilder.h"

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
  std::vector<AtomSpec> atomSpecs;
  for (const TLayoutAtom& a : atoms) atomSpecs.push_back({a.element, LayoutValence(a.element), a.x, a.y});
  std::vector<BondSpec> bondSpecs;
  for (const TLayoutBond& b : bonds) bondSpecs.push_back({b.a1, b.a2, b.type});
  auto m = std::make_unique<TSimpleMolecule>();
  FillFrom(*m, atomSpecs, bondSpecs);
  m->DetermineFormula();
  m->AllAboutCycles();
  return m;
}

// A tree of N carbons at the points Place(k) gives for atom k, each atom after the first bonded
// to an earlier one that Rng picks; connections are current.
template <class Rng, class Place>
std::unique_ptr<TSimpleMolecule> RandomLayoutTree(uint32_t N, Rng& rng, Place place) {
  auto m = LayoutMolecule({}, {});
  m->FAtom->ReDim(N);
  for (uint32_t i = 1; i <= N; ++i) {
    TSingleAtom rec{};
    TAtomArray::AtomZero(rec);
    m->FAtom->SetData(i, rec);
    m->FAtom->SetNA(i, 6);
    const auto [x, y] = place(i);
    m->FAtom->SetRX(i, x);
    m->FAtom->SetRY(i, y);
  }
  m->FBond->ReDim(N - 1);
  for (uint32_t b = 1; b < N; ++b) {
    TSingleBond rec{};
    TBondArray::BondZero(rec);
    m->FBond->SetData(b, rec);
    m->FBond->SetTB(b, 1);
    m->FBond->SetAT(b, 1, static_cast<uint16_t>(b + 1));
    m->FBond->SetAT(b, 2, static_cast<uint16_t>(std::uniform_int_distribution<uint32_t>(1, b)(rng)));
  }
  m->DefineConn();
  return m;
}
