#include "formats/smiles/doublebondgeometry.h"

#include "drawing/overlaps.h"
#include "molecule/simplemolecule.h"

namespace {

// The side of the line from atom 1 to atom 2 of the bond on which atom S lies: +1, -1, or 0 on it.
int SideOf(const TSimpleMolecule& M, uint32_t Bond, uint16_t S) {
  const TAtomArray& A = *M.FAtom;
  const uint16_t a1 = M.FBond->AT(Bond, 1), a2 = M.FBond->AT(Bond, 2);
  const double dx = A.RX(a2) - A.RX(a1), dy = A.RY(a2) - A.RY(a1);
  const double c = dx * (A.RY(S) - A.RY(a1)) - dy * (A.RX(S) - A.RX(a1));
  return c > 0 ? 1 : c < 0 ? -1 : 0;
}

// Whether the layout draws the bond against its geometry (false where it cannot be told).
bool DrawnTheOtherWay(const TSimpleMolecule& M, const TDoubleBondGeometry& G) {
  const int s1 = SideOf(M, G.Bond, G.Ref1), s2 = SideOf(M, G.Bond, G.Ref2);
  return s1 != 0 && s2 != 0 && (s1 == s2) != G.Cis;
}

// The atoms reached from Start without passing From, Start among them.
std::vector<uint16_t> Behind(const TSimpleMolecule& M, uint16_t Start, uint16_t From) {
  const TAtomArray& A = *M.FAtom;
  std::vector<bool> seen(A.NAtoms() + 1, false);
  seen[From] = seen[Start] = true;
  std::vector<uint16_t> side{Start};
  for (std::size_t k = 0; k < side.size(); ++k)
    for (int j = 1; j <= A.NB(side[k]); ++j) {
      const uint16_t next = A.AC(side[k], j);
      if (seen[next]) continue;
      seen[next] = true;
      side.push_back(next);
    }
  return side;
}

void ReflectSmallerSide(TSimpleMolecule& M, uint32_t Bond) {
  TAtomArray& A = *M.FAtom;
  const uint16_t a1 = M.FBond->AT(Bond, 1), a2 = M.FBond->AT(Bond, 2);
  const std::vector<uint16_t> side1 = Behind(M, a1, a2), side2 = Behind(M, a2, a1);
  const std::vector<uint16_t>& side = side1.size() < side2.size() ? side1 : side2;
  const double x1 = A.RX(a1), y1 = A.RY(a1), dx = A.RX(a2) - x1, dy = A.RY(a2) - y1;
  const double len2 = dx * dx + dy * dy;
  if (!(len2 > 0)) return;
  for (const uint16_t a : side) {
    const double px = A.RX(a) - x1, py = A.RY(a) - y1;
    const double t = (px * dx + py * dy) / len2;
    A.SetRX(a, static_cast<float>(x1 + 2 * t * dx - px));
    A.SetRY(a, static_cast<float>(y1 + 2 * t * dy - py));
  }
}

// Reflects every chain bond drawn the other way; true when one was.
bool Reflect(TSimpleMolecule& M, const std::vector<TDoubleBondGeometry>& Geometry) {
  bool moved = false;
  for (const TDoubleBondGeometry& g : Geometry) {
    if (M.FBond->DB(g.Bond) != 0 || !DrawnTheOtherWay(M, g)) continue;
    ReflectSmallerSide(M, g.Bond);
    moved = true;
  }
  return moved;
}

}  // namespace

void ApplyDoubleBondGeometry(TSimpleMolecule& M, const std::vector<TDoubleBondGeometry>& Geometry) {
  if (!Reflect(M, Geometry)) return;
  RemoveOverlaps(M);
  Reflect(M, Geometry);
}
