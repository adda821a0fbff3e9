// Regular rings drawn on the editing canvas: on empty space, spiro at an atom, or fused onto a bond.
#include <cmath>
#include <utility>

#include "editor/ui/structed.h"
#include "molecule/bondarray.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"

namespace {

// New atoms of a fused ring this close (squared, in rounded pixels) to an old atom merge with it.
constexpr int32_t MergeDistance2 = 9;
// A fused ring starts at the bond atom whose first step about the centre does not land this close
// to the other bond atom.
constexpr double SameSpot = 0.01;

// Only the two ends are set; everything else keeps what BondZero gives. Both atoms must already be
// in the molecule, and MakePoli calls DefineConn once after the last bond.
void AppendBond(TBondArray& Bonds, uint16_t A1, uint16_t A2) {
  TSingleBond bond{};
  TBondArray::BondZero(bond);
  bond.AT[0] = A1;
  bond.AT[1] = A2;
  Bonds.Append(&bond, 1);
}

}  // namespace

// Folds new atoms into the old ones they land on. Only numbers above OldCount are ever deleted, so
// o stays valid throughout. An offset of (3, 0) pixels gives 9 and merges; (3, 1) gives 10 and
// does not.
void TEditStructure::MergeRingAtoms(uint32_t OldCount) {
  TAtomArray& atoms = *FMolecule->FAtom;
  TBondArray& bonds = *FMolecule->FBond;
  auto px = [&](uint32_t a) { return TSimpleMolecule::XRoundForDC(atoms.RX(a)); };
  auto py = [&](uint32_t a) { return TSimpleMolecule::YRoundForDC(atoms.RY(a)); };
  for (uint32_t o = 1; o <= OldCount; o++) {
    uint32_t w = OldCount + 1;
    while (w <= atoms.NAtoms()) {
      const int32_t dx = px(o) - px(w), dy = py(o) - py(w);
      if (dx * dx + dy * dy > MergeDistance2) {
        w++;
        continue;
      }
      // The bonds of w move to o before the atom goes, so the ring stays closed through the old
      // atom. Afterwards w is not advanced, because the next atom has taken its number and must be
      // compared too.
      for (uint32_t b = 1; b <= bonds.NBonds(); b++)
        for (int e = 1; e <= 2; e++)
          if (bonds.AT(b, e) == w) bonds.SetAT(b, e, static_cast<uint16_t>(o));
      FMolecule->DeleteAtom(w);
      // The merge doubles bonds or joins an atom to itself: those go.
      uint32_t k = 1;
      while (k <= bonds.NBonds()) {
        const uint16_t k1 = bonds.AT(k, 1), k2 = bonds.AT(k, 2);
        bool repeated = k1 == k2;
        // Only earlier bonds are compared, in both directions, so of two equal bonds the
        // lower-numbered one stays. Ring bonds are appended last, so an old bond wins over the
        // ring's copy.
        for (uint32_t j = 1; j < k && !repeated; j++) {
          const uint16_t j1 = bonds.AT(j, 1), j2 = bonds.AT(j, 2);
          repeated = (j1 == k1 && j2 == k2) || (j1 == k2 && j2 == k1);
        }
        if (repeated)
          FMolecule->DeleteBond(k);
        else
          k++;
      }
    }
  }
}

void TEditStructure::MakePoli(TSelection& Sel) {
  TAtomArray& atoms = *FMolecule->FAtom;
  TBondArray& bonds = *FMolecule->FBond;
  const int n = Sel.TransferNumber;
  const auto na = static_cast<int>(atoms.NAtoms()), nb = static_cast<int>(bonds.NBonds());
  // Both limits are tested for n before anything changes. That is the most a ring can need: a
  // spiro ring adds n - 1 atoms and n bonds, a fused one n - 2 atoms and n - 1 bonds.
  if (n > EditedMaxAtoms || na > EditedMaxAtoms - n) {
    MessageDlg(GetResString(2081), mtError, {mbOK});
    return;
  }
  if (n > EditedMaxBonds || nb > EditedMaxBonds - n) {
    MessageDlg(GetResString(2082), mtError, {mbOK});
    return;
  }
  if (n < 3) return;  // no ring
  const double alpha = 2 * M_PI / n, ca = std::cos(alpha), sa = std::sin(alpha);
  // One ring step about the centre (counter-clockwise on the screen).
  auto step = [&](double cx, double cy, double& x, double& y) {
    // The offsets are taken before x is overwritten, as y needs the old one. Screen y grows
    // downwards: with n = 4 the offset (1, 0) becomes (0, -1), from right of the centre to above
    // it.
    const double u = x - cx, v = y - cy;
    x = cx + u * ca + v * sa;
    y = cy - u * sa + v * ca;
  };
  double cx, cy, px, py;
  int k;
  uint16_t start = 0, end = 0;
  const uint16_t A = Sel.CHA1 <= atoms.NAtoms() ? Sel.CHA1 : 0;
  const uint16_t B = A == 0 && Sel.CHB1 <= bonds.NBonds() ? Sel.CHB1 : 0;
  if (A != 0) {
    // A spiro ring hangs two more bonds on A, so two places must be free.
    if (atoms.NB(A) > EditedMaxNeighbours - 2) {
      MessageDlg(GetResString(2083), mtError, {mbOK});
      return;
    }
    // The radius through the corners for a side of FirstBondLength: with n = 6 the sine is 0.5 and
    // r equals the side.
    const double r = FirstBondLength(A) / (2 * std::sin(M_PI / n));
    float dx = 1, dy = 0;
    FMolecule->UnitVector(A, dx, dy);
    px = atoms.RX(A);
    py = atoms.RY(A);
    cx = px + r * dx;
    cy = py + r * dy;
    k = n - 1;
    start = end = A;
  } else if (B != 0) {
    const uint16_t a1 = bonds.AT(B, 1), a2 = bonds.AT(B, 2);
    if (atoms.NB(a1) >= EditedMaxNeighbours || atoms.NB(a2) >= EditedMaxNeighbours) {
      MessageDlg(GetResString(2083), mtError, {mbOK});
      return;
    }
    // The distance from the middle of the bond to the centre: with n = 4 the tangent is 1 and d is
    // half the bond.
    const double d = FMolecule->BondLength(B) / (2 * std::tan(M_PI / n));
    float ux = 0, uy = 0;
    FMolecule->BondUnitVector(B, ux, uy);
    cx = (atoms.RX(a1) + atoms.RX(a2)) / 2.0 + d * ux;
    cy = (atoms.RY(a1) + atoms.RY(a2)) / 2.0 + d * uy;
    start = a1;
    end = a2;
    double x = atoms.RX(a1), y = atoms.RY(a1);
    step(cx, cy, x, y);
    // If a step from a1 lands on a2, going on from a1 would put a new atom on a2. Starting at a2
    // instead sends the n - 2 new atoms round the far side to end beside a1.
    if (std::hypot(x - atoms.RX(a2), y - atoms.RY(a2)) < SameSpot) std::swap(start, end);
    px = atoms.RX(start);
    py = atoms.RY(start);
    k = n - 2;
  } else {
    cx = Sel.CurPos1.X;
    cy = Sel.CurPos1.Y;
    px = cx - DefaultBondLength / (2 * std::sin(M_PI / n));
    py = cy;
    k = n;
  }
  const auto b = static_cast<uint16_t>(na);
  for (int i = 1; i <= k; i++) {
    step(cx, cy, px, py);
    TSingleAtom atom{};
    TAtomArray::AtomZero(atom);
    atom.RX = static_cast<float>(px);
    atom.RY = static_cast<float>(py);
    atoms.Append(&atom, 1);
  }
  // In a fused triangle k is 1, so this loop adds nothing and both closing bonds go to the single
  // new atom.
  for (int i = 1; i < k; i++)
    AppendBond(bonds, static_cast<uint16_t>(b + i), static_cast<uint16_t>(b + i + 1));
  if (start != 0) {
    AppendBond(bonds, start, static_cast<uint16_t>(b + 1));
    AppendBond(bonds, end, static_cast<uint16_t>(b + k));
  } else {
    AppendBond(bonds, static_cast<uint16_t>(b + 1), static_cast<uint16_t>(b + k));
  }
  // Here b is still the atom count from before the ring. Merging comes before DefineConn, which
  // then works on the final atoms and bonds.
  if (B != 0) MergeRingAtoms(b);
  FMolecule->DefineConn();
  FitWhenOutside();
  Invalidate();
  SetIsModified(true);
}
