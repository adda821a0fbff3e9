// Templates put on the editing canvas: on empty space, hung on an atom by a new bond, merged into
// an atom, or fused onto a bond; then turned and sized by dragging.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "editor/directionangle.h"
#include "editor/ui/structed.h"
#include "editor/ui/structeddrag.h"
#include "molecule/bondarray.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"

namespace {

// The drag turns and sizes the template only once the mouse is this far (pixels, in x or y) from
// the click, and never to a bond shorter than MinDragLength.
constexpr int32_t DragThreshold = 10;
constexpr double MinDragLength = 0.1;
// A picture whose consecutive atoms lie on average less than this apart (pixels) gets fitted.
constexpr int32_t TinyPicture = 5;

// The distance from an atom to its first neighbour; 30 without neighbours.
float FirstNeighbourDistance(const TSimpleMolecule& Mol, uint16_t AtomN) {
  const TAtomArray& atoms = *Mol.FAtom;
  if (atoms.NB(AtomN) == 0) return DefaultBondLength;
  const uint16_t n = atoms.AC(AtomN, 1);
  return std::hypot(atoms.RX(n) - atoms.RX(AtomN), atoms.RY(n) - atoms.RY(AtomN));
}

// Whether the atoms of consecutive numbers lie so close that the picture cannot be worked on.
bool TinyDrawing(const TAtomArray& Atoms) {
  const uint32_t n = Atoms.NAtoms();
  if (n <= 1) return false;
  int64_t sum = 0;
  for (uint32_t i = 1; i < n; i++)
    sum +=
        std::abs(TSimpleMolecule::XRoundForDC(Atoms.RX(i)) - TSimpleMolecule::XRoundForDC(Atoms.RX(i + 1))) +
        std::abs(TSimpleMolecule::YRoundForDC(Atoms.RY(i)) - TSimpleMolecule::YRoundForDC(Atoms.RY(i + 1)));
  return sum / static_cast<int64_t>(n) < TinyPicture;
}

// A unit vector snapped to 30 degrees unless Exact; Angle gets its direction angle in degrees.
void Snap(bool Exact, float& X, float& Y, double& Angle) {
  Angle = DirectionAngle(X, Y);
  if (Exact) return;
  Angle = SnapTo30(Angle);
  X = static_cast<float>(std::cos(Angle * M_PI / 180));
  Y = static_cast<float>(std::sin(Angle * M_PI / 180));
}

}  // namespace

void TEditStructure::Template(TSelection& Sel) {
  const TEditedMolecule& t = *Sel.TempMol;
  TAtomArray& atoms = *FMolecule->FAtom;
  TBondArray& bonds = *FMolecule->FBond;
  if (t.FAtom->NAtoms() == 0) return;
  const uint16_t A = Sel.CHA1 <= atoms.NAtoms() ? Sel.CHA1 : 0;
  const uint16_t B = A == 0 && Sel.CHB1 <= bonds.NBonds() ? Sel.CHB1 : 0;
  const bool anchorBond = Sel.CHB2 != 0 && Sel.CHB2 <= t.FBond->NBonds();
  // The template atom at which it is put: its anchor atom, or its anchor bond's first atom.
  uint16_t m = Sel.CHA2;
  if (B != 0 || (A == 0 && anchorBond)) m = anchorBond ? t.FBond->AT(Sel.CHB2, 1) : 0;
  if (m == 0 || m > t.FAtom->NAtoms()) return;
  TListar list(t.ListarSize());
  uint16_t n = 0;
  bool reached = false;
  t.MakeFragment(n, list, m, 0, reached);

  const uint32_t atomsBefore = atoms.NAtoms(), bondsBefore = bonds.NBonds();
  uint32_t firstAdded = atomsBefore + 1;
  double theta = 0, ox = Sel.CurPos1.X, oy = Sel.CurPos1.Y;
  bool added = false;
  if (A != 0) {
    const bool joined = Sel.MouseButton1 == 1;
    if (atoms.NB(A) >= EditedMaxNeighbours ||
        (!joined && atoms.NB(A) + t.FAtom->NB(m) > EditedMaxNeighbours)) {
      MessageDlg(GetResString(2083), mtError, {mbOK});
      return;
    }
    const float lt = std::min(FirstNeighbourDistance(t, m), t.usualBondLength(m));
    float ls;
    if (atoms.NB(A) > 0)
      ls = FirstNeighbourDistance(*FMolecule, A);
    else
      ls = bonds.NBonds() > 0 ? FMolecule->AverageBondLength() : DefaultBondLength;
    ls = std::min(ls, FMolecule->usualBondLength(A));
    const float scale = lt > 0 ? ls / lt : 1;
    ox = atoms.RX(A);
    oy = atoms.RY(A);
    float x = 1, y = 0;
    if (joined || atoms.NB(A) > 1) {
      FMolecule->UnitVector(A, x, y);
    } else if (atoms.NB(A) == 1) {
      const uint16_t k = atoms.AC(A, 1);
      const float dx = atoms.RX(A) - atoms.RX(k), dy = atoms.RY(A) - atoms.RY(k), d = std::hypot(dx, dy);
      if (d > 0.0001f) {
        x = dx / d;
        y = dy / d;
      }
    }
    Snap(Sel.IsC1, x, y, theta);
    float u = 1, v = 0;
    t.UnitVector(Sel.CHA2, u, v);
    u = -u;
    v = -v;
    const float newX = joined ? static_cast<float>(ox + lt * scale * x) : static_cast<float>(ox);
    const float newY = joined ? static_cast<float>(oy + lt * scale * y) : static_cast<float>(oy);
    added = FMolecule->AddFragment(t, n, A, 0, Sel.CHB2, list, t.FAtom->RX(Sel.CHA2), t.FAtom->RY(Sel.CHA2),
                                   newX, newY, scale, x * u + y * v, u * y - x * v, Sel.MouseButton1);
    if (added && joined) FMolecule->AddBond(A, static_cast<uint16_t>(atomsBefore + 1));
    if (!joined) firstAdded = atomsBefore;  // the anchor took A's place
  } else if (B != 0) {
    if (anchorBond) {
      const uint16_t t1 = t.FBond->AT(Sel.CHB2, 1), t2 = t.FBond->AT(Sel.CHB2, 2);
      const int g = std::max(t.FAtom->NB(t1), t.FAtom->NB(t2)) - 1;
      if (atoms.NB(bonds.AT(B, 1)) > EditedMaxNeighbours - g ||
          atoms.NB(bonds.AT(B, 2)) > EditedMaxNeighbours - g) {
        MessageDlg(GetResString(2083), mtError, {mbOK});
        return;
      }
      const float lt = t.BondLength(Sel.CHB2);
      const float scale = lt > 0 ? FMolecule->BondLength(B) / lt : 1;
      const uint16_t b1 = bonds.AT(B, 1), b2 = bonds.AT(B, 2);
      float x = 0, y = 0, u = 0, v = 0;
      FMolecule->BondUnitVector(B, x, y);
      t.BondUnitVector(Sel.CHB2, u, v);
      u = -u;
      v = -v;
      added =
          FMolecule->AddFragment(t, n, 0, B, Sel.CHB2, list, (t.FAtom->RX(t1) + t.FAtom->RX(t2)) / 2,
                                 (t.FAtom->RY(t1) + t.FAtom->RY(t2)) / 2, (atoms.RX(b1) + atoms.RX(b2)) / 2,
                                 (atoms.RY(b1) + atoms.RY(b2)) / 2, scale, x * u + y * v, u * y - x * v, 1);
    }
  } else {
    added = FMolecule->AddFragment(t, n, 0, 0, Sel.CHB2, list, t.FAtom->RX(m), t.FAtom->RY(m),
                                   static_cast<float>(Sel.CurPos1.X), static_cast<float>(Sel.CurPos1.Y), 1, 1,
                                   0, 1);
  }

  if (B == 0 && added && bonds.NBonds() > bondsBefore) {
    std::vector<uint16_t> newAtoms, newBonds;
    for (uint32_t a = firstAdded; a <= atoms.NAtoms(); a++) newAtoms.push_back(static_cast<uint16_t>(a));
    for (uint32_t b = bondsBefore + 1; b <= bonds.NBonds(); b++) newBonds.push_back(static_cast<uint16_t>(b));
    std::vector<std::pair<float, float>> saved;
    for (uint16_t a : newAtoms) saved.emplace_back(atoms.RX(a), atoms.RY(a));
    const double l0 = FMolecule->BondLength(newBonds.back());
    double l = l0, drawnPhi = 0, drawnL = l0;
    TDrag drag(*this, 2085);
    SetFeedback(MovingFeedback(newAtoms, newBonds));
    while (drag.Next(Sel.MouseButton1)) {
      const TPoint p = drag.Position();
      const double dx = p.X - Sel.CurPos1.X, dy = p.Y - Sel.CurPos1.Y, d = std::hypot(dx, dy);
      if (drag.Shift()) l = d;
      if (!(d > 0.00001) || (std::abs(dx) <= DragThreshold && std::abs(dy) <= DragThreshold) ||
          !(l > MinDragLength))
        continue;
      double phi = DirectionAngle(dx / d, dy / d) - theta;
      if (!drag.Ctrl()) phi = SnapTo30(phi);
      if (phi == drawnPhi && l == drawnL) continue;
      drawnPhi = phi;
      drawnL = l;
      const double c = std::cos(phi * M_PI / 180), s = std::sin(phi * M_PI / 180), f = l0 > 0 ? l / l0 : 1;
      for (size_t k = 0; k < newAtoms.size(); k++) {
        const double u = saved[k].first - ox, v = saved[k].second - oy;
        atoms.SetRX(newAtoms[k], static_cast<float>(ox + (u * c - v * s) * f));
        atoms.SetRY(newAtoms[k], static_cast<float>(oy + (u * s + v * c) * f));
      }
      SetFeedback(MovingFeedback(newAtoms, newBonds));
    }
  } else {
    ExchangeMessage("");
  }
  if (TinyDrawing(atoms))
    FitPicture();
  else
    FitWhenOutside();
  Invalidate();
  SetIsModified(true);
}
