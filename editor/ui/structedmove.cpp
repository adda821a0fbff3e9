// The drags of the editing canvas that move atoms: moving an atom, a bond, a group or a fragment,
// turning a group or a fragment in the drawing plane, and turning out of it.
#include <cmath>
#include <memory>
#include <vector>

#include "editor/directionangle.h"
#include "editor/ui/structed.h"
#include "editor/ui/structeddrag.h"
#include "molecule/bondarray.h"

namespace {

// Mouse pixels per radian of a turn by dragging, and with Ctrl held (low speed).
constexpr double PixelsPerRadian = 100, SlowPixelsPerRadian = 500;

TPoint Rounded(double X, double Y) {
  return {TSimpleMolecule::XRoundForDC(static_cast<float>(X)),
          TSimpleMolecule::YRoundForDC(static_cast<float>(Y))};
}

}  // namespace

// Lists the bonds with at least one end in Atoms, each once and in ascending order. Bonds with
// just one moving end belong here too, because they change along with it.
std::vector<uint16_t> TEditStructure::BondsTouching(const std::vector<uint16_t>& Atoms) const {
  const TBondArray& bonds = *FMolecule->FBond;
  std::vector<bool> listed(FMolecule->FAtom->NAtoms() + 1, false);
  for (uint16_t a : Atoms)
    if (a < listed.size()) listed[a] = true;
  auto in = [&](uint16_t a) { return a < listed.size() && listed[a]; };
  std::vector<uint16_t> touching;
  for (uint32_t b = 1; b <= bonds.NBonds(); b++)
    if (in(bonds.AT(b, 1)) || in(bonds.AT(b, 2))) touching.push_back(static_cast<uint16_t>(b));
  return touching;
}

TEditStructure::TFeedback TEditStructure::MovingFeedback(const std::vector<uint16_t>& Atoms,
                                                         const std::vector<uint16_t>& Bonds) const {
  TFeedback feedback;
  feedback.Moving = Atoms;
  feedback.MovingBonds = Bonds;
  const TAtomArray& atoms = *FMolecule->FAtom;
  // A lone atom without bonds has no bond line to show where it is, so it gets a cross at its
  // position.
  if (Atoms.size() == 1 && Atoms[0] <= atoms.NAtoms() && atoms.NB(Atoms[0]) == 0)
    feedback.Cross = Rounded(atoms.RX(Atoms[0]), atoms.RY(Atoms[0]));
  return feedback;
}

// Dx and Dy are the step since the last call, not the distance from the start of the drag, because
// they are added to the atoms' current coordinates. N and Bn say how many entries of AtList and
// List count.
void TEditStructure::AtomMove(uint16_t N, int32_t Dx, int32_t Dy, uint16_t& Bn, const TListar& List,
                              const TListar& AtList) {
  if (N == 0) return;
  TAtomArray& atoms = *FMolecule->FAtom;
  const std::vector<uint16_t> moving = VectorOf(AtList, N);
  for (uint16_t a : moving) {
    if (a == 0 || a > atoms.NAtoms()) continue;
    atoms.SetRX(a, atoms.RX(a) + static_cast<float>(Dx));
    atoms.SetRY(a, atoms.RY(a) + static_cast<float>(Dy));
  }
  SetFeedback(MovingFeedback(moving, VectorOf(List, Bn)));
}

// Moves the picked atom (660), both ends of the picked bond (661), the group (662) or a fragment
// (663, where a picked atom goes before a picked bond). The atoms themselves follow the mouse, and
// with nothing to move no drag starts.
void TEditStructure::IconMove(TSelection& Sel) {
  const TAtomArray& atoms = *FMolecule->FAtom;
  const TBondArray& bonds = *FMolecule->FBond;
  const bool atomPicked = Sel.CHA1 != 0 && Sel.CHA1 <= atoms.NAtoms();
  const bool bondPicked = Sel.CHB1 != 0 && Sel.CHB1 <= bonds.NBonds();
  std::vector<uint16_t> moving;
  switch (Sel.CommandNo) {
    case 660:
      if (atomPicked) moving = {Sel.CHA1};
      break;
    case 661:
      if (bondPicked) moving = {bonds.AT(Sel.CHB1, 1), bonds.AT(Sel.CHB1, 2)};
      break;
    case 662:
      moving = GroupOf(Sel);
      break;
    case 663:
      if (atomPicked)
        moving = FragmentOf(Sel.CHA1);
      else if (bondPicked)
        moving = FragmentOf(bonds.AT(Sel.CHB1, 1));
      break;
    default:
      return;
  }
  if (moving.empty()) return;
  const std::vector<uint16_t> touching = BondsTouching(moving);
  const std::unique_ptr<TListar> atList = ListOf(moving), bondList = ListOf(touching);
  auto n = static_cast<uint16_t>(moving.size()), bn = static_cast<uint16_t>(touching.size());
  // A group drag measures its first step from the second stored position, the others from the
  // first. A wrong start would make the atoms jump at the first move.
  TPoint previous = Sel.CommandNo == 662 ? Sel.CurPos2 : Sel.CurPos1;
  {
    // The inner block ends the drag before the fit and the repaint, so the feedback and the mouse
    // capture are gone by then.
    TDrag drag(*this, 2095);
    SetFeedback(MovingFeedback(moving, touching));
    // The release ends the loop without a step of its own, so the atoms stay where the last move
    // put them.
    while (drag.Next(Sel.MouseButton1)) {
      const TPoint p = drag.Position();
      AtomMove(n, p.X - previous.X, p.Y - previous.Y, bn, *bondList, *atList);
      previous = p;
    }
  }
  FitWhenOutside();
  Invalidate();
  SetIsModified(true);
}

// Turns by the horizontal mouse step since the last call and adds it to the running total GR. A
// move of 50 pixels to the right gives -0.5 radian, or -0.1 with ControlState.
void TEditStructure::RotateFragment(uint16_t NB, uint16_t BN, float Xc, float Yc, float Xo, float Xn,
                                    float& GR, const TListar& AtList, const TListar& List,
                                    bool ControlState) {
  const double a = (Xo - Xn) / (ControlState ? SlowPixelsPerRadian : PixelsPerRadian);
  GR += static_cast<float>(a);
  const std::vector<uint16_t> turning = VectorOf(AtList, NB);
  TurnAtoms(turning, Xc, Yc, a);
  SetFeedback(MovingFeedback(turning, VectorOf(List, BN)));
}

// Turns the group about the picked atom (666) or a fragment about the mean position of its atoms
// (667). During the drag the atoms are turned step by step; afterwards they are put back and
// turned once by the snapped total. The caller repaints and marks the change.
void TEditStructure::TurnByDragging(TSelection& Sel) {
  TAtomArray& atoms = *FMolecule->FAtom;
  const TBondArray& bonds = *FMolecule->FBond;
  std::vector<uint16_t> turning;
  double cx = 0, cy = 0;
  float previous;
  if (Sel.CommandNo == 666) {
    if (Sel.CHA1 == 0 || Sel.CHA1 > atoms.NAtoms()) return;
    turning = GroupOf(Sel);
    cx = atoms.RX(Sel.CHA1);
    cy = atoms.RY(Sel.CHA1);
    previous = static_cast<float>(Sel.CurPos2.X);
  } else {
    if (Sel.CHB1 != 0 && Sel.CHB1 <= bonds.NBonds()) Sel.CHA1 = bonds.AT(Sel.CHB1, 1);
    turning = FragmentOf(Sel.CHA1);
    for (uint16_t a : turning) {
      cx += atoms.RX(a);
      cy += atoms.RY(a);
    }
    // An atom number out of range gives an empty fragment; this keeps the division from zero, and
    // the method then returns before any drag.
    if (!turning.empty()) {
      cx /= static_cast<double>(turning.size());
      cy /= static_cast<double>(turning.size());
    }
    previous = static_cast<float>(Sel.CurPos1.X);
  }
  if (turning.empty()) return;
  const std::vector<uint16_t> touching = BondsTouching(turning);
  const std::unique_ptr<TListar> atList = ListOf(turning), bondList = ListOf(touching);
  // Positions before the drag, with atom a at index a - 1. They are needed because the feedback
  // turns the real atoms.
  std::vector<std::pair<float, float>> saved;
  for (uint32_t a = 1; a <= atoms.NAtoms(); a++) saved.emplace_back(atoms.RX(a), atoms.RY(a));
  float total = 0;
  {
    TDrag drag(*this, 2092);
    SetFeedback(MovingFeedback(turning, touching));
    while (drag.Next(Sel.MouseButton1)) {
      const auto x = static_cast<float>(drag.Position().X);
      RotateFragment(static_cast<uint16_t>(turning.size()), static_cast<uint16_t>(touching.size()),
                     static_cast<float>(cx), static_cast<float>(cy), previous, x, total, *atList, *bondList,
                     drag.Ctrl());
      previous = x;
    }
  }
  // The turn is applied once from the start, so that snapped totals come out exact.
  for (uint32_t a = 1; a <= atoms.NAtoms() && a <= saved.size(); a++) {
    atoms.SetRX(a, saved[a - 1].first);
    atoms.SetRY(a, saved[a - 1].second);
  }
  // The total is kept in radians but snapped in degrees, hence the conversion both ways: 100
  // pixels to the left make 1 radian, and about 57.3 goes into SnapTurnTotal.
  TurnAtoms(turning, cx, cy, SnapTurnTotal(total * 180 / M_PI) * M_PI / 180);
}

// AnX and AnY are totals since the start of the drag, and the positions are computed afresh from
// ATOM1, the copy made at that start. Passing the current atoms instead would apply the earlier
// turns again at each move.
void TEditStructure::RotateFragmentZ(uint16_t NB, uint16_t BN, float Xc, float Yc, float Xo, float Yo,
                                     float Xn, float Yn, const TListar& AtList, const TListar& List,
                                     bool ControlState, float& AnX, float& AnY, const TAtomArray& ATOM1) {
  const double perRadian = ControlState ? SlowPixelsPerRadian : PixelsPerRadian;
  AnX += static_cast<float>((Xo - Xn) / perRadian);
  AnY += static_cast<float>((Yo - Yn) / perRadian);
  const double cx = std::cos(AnX), sx = std::sin(AnX), cy = std::cos(AnY), sy = std::sin(AnY);
  TAtomArray& atoms = *FMolecule->FAtom;
  const std::vector<uint16_t> turning = VectorOf(AtList, NB);
  for (uint16_t a : turning) {
    if (a == 0 || a > atoms.NAtoms() || a > ATOM1.NAtoms()) continue;
    const double u = ATOM1.RX(a) - Xc, w = ATOM1.RY(a) - Yc, z = ATOM1.RZ(a);
    // About the vertical axis by AnX, then about the horizontal axis by AnY.
    atoms.SetRX(a, static_cast<float>(Xc + u * cx + z * sx));
    atoms.SetRY(a, static_cast<float>(Yc + sx * (u * sy) + w * cy - cx * (z * sy)));
    atoms.SetRZ(a, static_cast<float>(-sx * (u * cy) + w * sy + cx * (z * cy)));
  }
  TFeedback feedback = MovingFeedback(turning, VectorOf(List, BN));
  const TPoint centre = Rounded(Xc, Yc);
  // The gauge arms are 100 units per radian, the same as the normal drag speed, so their ends keep
  // pace with the mouse. With Ctrl held, 50 pixels move an end by 10.
  feedback.Gauge = {Rounded(Xc - 100.0 * AnX, Yc), centre, Rounded(Xc, Yc - 100.0 * AnY)};
  SetFeedback(std::move(feedback));
}

// Turns the picked atom's fragment, or the whole drawing about the click position, out of the
// drawing plane. There is no snapping here, so the last move's result stays.
void TEditStructure::ZROT(TSelection& Sel) {
  TAtomArray& atoms = *FMolecule->FAtom;
  if (atoms.NAtoms() == 0) return;
  const bool picked = Sel.CHA1 != 0 && Sel.CHA1 <= atoms.NAtoms();
  const std::vector<uint16_t> turning = picked ? FragmentOf(Sel.CHA1) : AllAtoms();
  // The centre is read once before the drag. A picked atom with a nonzero z moves during the turn,
  // so reading it again would make the centre wander.
  const float cx = picked ? atoms.RX(Sel.CHA1) : static_cast<float>(Sel.CurPos1.X);
  const float cy = picked ? atoms.RY(Sel.CHA1) : static_cast<float>(Sel.CurPos1.Y);
  const std::vector<uint16_t> touching = BondsTouching(turning);
  const std::unique_ptr<TListar> atList = ListOf(turning), bondList = ListOf(touching);
  // A full copy with the z values, since the turn mixes all three coordinates.
  TAtomArray kept(atoms.NAtoms());
  for (uint32_t a = 1; a <= atoms.NAtoms(); a++) kept.SetData(a, atoms.Data(a));
  float anX = 0, anY = 0;
  TPoint previous = Sel.CurPos1;
  {
    TDrag drag(*this, 2092);
    SetFeedback(MovingFeedback(turning, touching));
    while (drag.Next(Sel.MouseButton1)) {
      const TPoint p = drag.Position();
      RotateFragmentZ(static_cast<uint16_t>(turning.size()), static_cast<uint16_t>(touching.size()), cx, cy,
                      static_cast<float>(previous.X), static_cast<float>(previous.Y), static_cast<float>(p.X),
                      static_cast<float>(p.Y), *atList, *bondList, drag.Ctrl(), anX, anY, kept);
      previous = p;
    }
  }
  FitWhenOutside();
  Invalidate();
  SetIsModified(true);
}
