#pragma once
// Small molecules with 2D coordinates for the layout clean-up tests.

#include <initializer_list>
#include <memory>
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
