#pragma once
// Stand-ins for the drawing layer's services in these tests: fixed structure codes, a plain
// mirror of the fragment on one side of a bond, and the molecule's own rule layout as the full
// coordinate generation.

#include <cmath>
#include <vector>

#include "molecule/drawingservices.h"
#include "molecule/simplemolecule.h"

namespace testservices {

constexpr int32_t TestUnC1 = 0x12AB34CD;
constexpr int32_t TestUnC2 = -2;

inline void MirrorSide(TSimpleMolecule& mol, int bond) {
  if (bond <= 0) return;
  const uint16_t a1 = mol.FBond->AT(bond, 1), a2 = mol.FBond->AT(bond, 2);
  // The atoms reached from a2 without crossing the bond.
  std::vector<bool> side(mol.FAtom->NAtoms() + 1, false);
  std::vector<uint16_t> stack{a2};
  side[a2] = true;
  while (!stack.empty()) {
    const uint16_t a = stack.back();
    stack.pop_back();
    for (int k = 1; k <= mol.FAtom->NB(a); ++k) {
      const uint16_t n = mol.FAtom->AC(a, k);
      if (n == a1 || side[n]) continue;
      side[n] = true;
      stack.push_back(n);
    }
  }
  const double x1 = mol.FAtom->RX(a1), y1 = mol.FAtom->RY(a1);
  const double dx = mol.FAtom->RX(a2) - x1, dy = mol.FAtom->RY(a2) - y1;
  const double l2 = dx * dx + dy * dy;
  if (l2 < 1e-12) return;
  for (uint32_t a = 1; a <= mol.FAtom->NAtoms(); ++a) {
    if (!side[a] || a == a2) continue;
    const double px = mol.FAtom->RX(a) - x1, py = mol.FAtom->RY(a) - y1;
    const double t = (px * dx + py * dy) / l2;
    mol.FAtom->SetRX(a, static_cast<float>(x1 + 2 * t * dx - px));
    mol.FAtom->SetRY(a, static_cast<float>(y1 + 2 * t * dy - py));
  }
}

inline void Register() {
  TDrawingServices s;
  s.CalculateAllIndeces = [](TSimpleMolecule& mol) {
    mol.SetUnC1(TestUnC1);
    mol.SetUnC2(TestUnC2);
    return mol.FAtom->NAtoms() > 0;
  };
  s.CountLayoutClashes = [](TSimpleMolecule&, bool, float) { return 0; };
  s.MirrorFragmentAtBond = MirrorSide;
  s.GenerateCoordinates = [](TSimpleMolecule&) {};  // keeps the rule layout the molecule already has
  RegisterDrawingServices(std::move(s));
}

}  // namespace testservices
