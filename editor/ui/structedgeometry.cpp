// Geometry of the editing canvas that needs no drag: a bond turned horizontal or vertical, a group
// or the smaller side of a bond flipped, mirroring, resizing, laying out anew and reflecting ring
// fragments between two atoms.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "editor/ui/structed.h"
#include "molecule/bondarray.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"

namespace {

// The factor of one enlarging or lengthening step: the fourth root of 2.
const double ResizeFactor = std::pow(2.0, 0.25);

// A bond shorter than this gives no length to copy onto.
constexpr double ShortestBond = 0.001;

}  // namespace

// Turns a vector into the 1-based list the molecule's routines take: {7, 9} becomes entry 1 = 7
// and entry 2 = 9. An empty vector still gets a list with room for one entry, so the count has to
// be passed beside the list.
std::unique_ptr<TListar> TEditStructure::ListOf(const std::vector<uint16_t>& Numbers) {
  auto list = std::make_unique<TListar>(std::max<uint32_t>(static_cast<uint32_t>(Numbers.size()), 1));
  for (size_t k = 0; k < Numbers.size(); k++) list->PutData(static_cast<uint32_t>(k + 1), Numbers[k]);
  return list;
}

// The reverse of ListOf. N is the count that a molecule routine reported; it is capped at the
// list's own size, so a larger N gives a shorter vector instead of a read past the end.
std::vector<uint16_t> TEditStructure::VectorOf(const TListar& List, uint32_t N) {
  std::vector<uint16_t> numbers;
  for (uint32_t k = 1; k <= N && k <= List.MaxIndex(); k++) numbers.push_back(List.GetData(k));
  return numbers;
}

// Collects the atoms connected to AtomN. Callers that want one side of a bond start at one end and
// pass the other end as Excluded. An atom number out of range gives an empty vector, which callers
// take as nothing to do.
std::vector<uint16_t> TEditStructure::FragmentOf(uint16_t AtomN, uint16_t Excluded) const {
  if (AtomN == 0 || AtomN > FMolecule->FAtom->NAtoms()) return {};
  TListar list(FMolecule->ListarSize());
  uint16_t n = 0;
  bool reached = false;
  FMolecule->MakeFragment(n, list, AtomN, Excluded, reached);
  return VectorOf(list, n);
}

std::vector<uint16_t> TEditStructure::AllAtoms() const {
  std::vector<uint16_t> atoms;
  for (uint32_t a = 1; a <= FMolecule->FAtom->NAtoms(); a++) atoms.push_back(static_cast<uint16_t>(a));
  return atoms;
}

// The picked group ends at the first zero entry of ListA. Numbers above the atom count are
// skipped, so the result can index the atom array directly.
std::vector<uint16_t> TEditStructure::GroupOf(const TSelection& Sel) const {
  std::vector<uint16_t> group;
  for (uint32_t k = 1; k <= Sel.ListA->MaxIndex(); k++) {
    const uint16_t a = Sel.ListA->GetData(k);
    if (a == 0) break;
    if (a <= FMolecule->FAtom->NAtoms()) group.push_back(a);
  }
  return group;
}

// Swaps up and down wedges on the bonds that belong to Atoms. A wedge's narrow end is its first
// atom, so with EitherAtom false a wedge counts by that end alone; with true either end will do.
// The loop runs over bonds, so a bond with both ends listed is still swapped just once.
void TEditStructure::ExchangeWedges(const std::vector<uint16_t>& Atoms, bool EitherAtom) {
  TBondArray& bonds = *FMolecule->FBond;
  std::vector<bool> listed(FMolecule->FAtom->NAtoms() + 1, false);
  for (uint16_t a : Atoms)
    if (a < listed.size()) listed[a] = true;
  auto in = [&](uint16_t a) { return a < listed.size() && listed[a]; };
  for (uint32_t b = 1; b <= bonds.NBonds(); b++) {
    if (!in(bonds.AT(b, 1)) && !(EitherAtom && in(bonds.AT(b, 2)))) continue;
    if (bonds.TB(b) == btWedgeUp)
      bonds.SetTB(b, btWedgeDown);
    else if (bonds.TB(b) == btWedgeDown)
      bonds.SetTB(b, btWedgeUp);
  }
}

// Reflects Atoms across the line through the bond, which must be a valid bond number. With the
// unit direction (dx, dy), c2 and s2 are the cosine and sine of twice the line's angle. A
// horizontal bond gives c2 = 1 and s2 = 0, so an offset (u, v) becomes (u, -v).
void TEditStructure::ReflectAcrossBond(uint16_t Bond, const std::vector<uint16_t>& Atoms) {
  TAtomArray& atoms = *FMolecule->FAtom;
  const uint16_t a = FMolecule->FBond->AT(Bond, 1), b = FMolecule->FBond->AT(Bond, 2);
  double dx = atoms.RX(b) - atoms.RX(a), dy = atoms.RY(b) - atoms.RY(a);
  const double l = std::hypot(dx, dy);
  // Atoms lying on one spot define no axis; the negated test also stops a length that is not a
  // number.
  if (!(l > 0)) return;
  dx /= l;
  dy /= l;
  const double c2 = dx * dx - dy * dy, s2 = 2 * dx * dy, ax = atoms.RX(a), ay = atoms.RY(a);
  for (uint16_t p : Atoms) {
    const double u = atoms.RX(p) - ax, v = atoms.RY(p) - ay;
    atoms.SetRX(p, static_cast<float>(ax + u * c2 + v * s2));
    atoms.SetRY(p, static_cast<float>(ay + u * s2 - v * c2));
  }
  // Reflection alone would invert the drawn stereo centres. Swapping the wedges as well makes the
  // result a half turn about the bond, which keeps their configuration.
  ExchangeWedges(Atoms, false);
}

// Angle is in radians. At a quarter turn the offset (1, 0) becomes (0, 1). Both offsets are read
// before either coordinate is written, since the second formula still needs the old x.
void TEditStructure::TurnAtoms(const std::vector<uint16_t>& Atoms, double Cx, double Cy, double Angle) {
  TAtomArray& atoms = *FMolecule->FAtom;
  const double c = std::cos(Angle), s = std::sin(Angle);
  for (uint16_t a : Atoms) {
    const double u = atoms.RX(a) - Cx, v = atoms.RY(a) - Cy;
    atoms.SetRX(a, static_cast<float>(Cx + u * c - v * s));
    atoms.SetRY(a, static_cast<float>(Cy + u * s + v * c));
  }
}

// Common end of the geometry changes. The fit comes before the repaint request because it may
// still change the picture.
void TEditStructure::FinishGeometry() {
  FitWhenOutside();
  Invalidate();
  SetIsModified(true);
}

// List holds the NB atoms on the first atom's side of bond CHB. A side of one atom is just the
// bond's own end, which lies on the axis, so there is nothing to flip and the molecule is not
// marked as modified.
void TEditStructure::FlipSmall(const TListar& List, uint16_t CHB, uint16_t NB) {
  if (CHB == 0 || CHB > FMolecule->FBond->NBonds() || NB == 1) return;
  const uint16_t a1 = FMolecule->FBond->AT(CHB, 1), a2 = FMolecule->FBond->AT(CHB, 2);
  const std::vector<uint16_t> side2 = FragmentOf(a2, a1);
  if (side2.size() <= 1) return;
  // The smaller side flips; on equal counts the first atom's side.
  ReflectAcrossBond(CHB, side2.size() < NB ? side2 : VectorOf(List, NB));
  FinishGeometry();
}

// Commands 664 and 665 turn the picked bond's whole fragment about the bond's midpoint, 666 and
// 667 hand over to a drag, and 668 reflects the picked group across the picked bond.
// TurnByDragging neither repaints nor marks the change; it relies on the FinishGeometry call here.
void TEditStructure::Rotate(TSelection& Sel) {
  TAtomArray& atoms = *FMolecule->FAtom;
  TBondArray& bonds = *FMolecule->FBond;
  const bool bondPicked = Sel.CHB1 != 0 && Sel.CHB1 <= bonds.NBonds();
  switch (Sel.CommandNo) {
    case 664:
    case 665:
      if (bondPicked) {
        const uint16_t a = bonds.AT(Sel.CHB1, 1), b = bonds.AT(Sel.CHB1, 2);
        const float cx = (atoms.RX(a) + atoms.RX(b)) / 2, cy = (atoms.RY(a) + atoms.RY(b)) / 2;
        const std::vector<uint16_t> fragment = FragmentOf(a);
        const std::unique_ptr<TListar> list = ListOf(fragment);
        const auto n = static_cast<uint16_t>(fragment.size());
        const bool horizontal = Sel.CommandNo == 664;
        // The target point is one unit from the midpoint, along x for 664 and along y for 665, so
        // it gives a direction and not a length.
        FMolecule->RotateFragment1(n, cx, cy, atoms.RX(a), atoms.RY(a), horizontal ? cx + 1 : cx,
                                   horizontal ? cy : cy + 1, *list);
        FMolecule->changeHeteroRightDown(list.get(), n);
      }
      break;
    case 666:
    case 667:
      TurnByDragging(Sel);
      break;
    case 668:
      if (bondPicked) ReflectAcrossBond(Sel.CHB1, GroupOf(Sel));
      break;
    default:
      return;
  }
  FinishGeometry();
}

// Command 672 mirrors in x and 673 in y, about a line through the picked atom or, with none
// picked, through the click position. Then the picked atom's fragment or the whole drawing moves.
void TEditStructure::Mirror(TSelection& Sel) {
  TAtomArray& atoms = *FMolecule->FAtom;
  if (Sel.CommandNo == 674) {
    if (FMolecule->ExchangeBonds(Sel.CHB1, Sel.CHB2) != 0) MessageDlg(GetResString(2093), mtError, {mbOK});
  } else if (Sel.CommandNo == 672 || Sel.CommandNo == 673) {
    const bool picked = Sel.CHA1 != 0 && Sel.CHA1 <= atoms.NAtoms();
    const bool inX = Sel.CommandNo == 672;
    const std::vector<uint16_t> list = picked ? FragmentOf(Sel.CHA1) : AllAtoms();
    // Fixed before the loop, since the picked atom is itself in the list. With the axis at 100, an
    // atom at 130 goes to 70 and the picked atom stays put.
    double axis;
    if (picked)
      axis = inX ? atoms.RX(Sel.CHA1) : atoms.RY(Sel.CHA1);
    else
      axis = inX ? Sel.CurPos1.X : Sel.CurPos1.Y;
    for (uint16_t a : list) {
      if (inX)
        atoms.SetRX(a, static_cast<float>(2 * axis - atoms.RX(a)));
      else
        atoms.SetRY(a, static_cast<float>(2 * axis - atoms.RY(a)));
    }
    // Mirroring the coordinates and swapping the wedges cancel out for stereo centres: the drawing
    // shows the same molecule turned over.
    ExchangeWedges(list, true);
  }
  FinishGeometry();
}

// Scales a fragment or the drawing (654, 655), changes the length of one bond by a step (656,
// 657), or gives the second picked bond the length of the first (658). Unlike FinishGeometry, the
// end of this method does not refit the picture.
void TEditStructure::Resize(TSelection& Sel) {
  TAtomArray& atoms = *FMolecule->FAtom;
  TBondArray& bonds = *FMolecule->FBond;
  auto scale = [&](const std::vector<uint16_t>& list, double cx, double cy, double f) {
    for (uint16_t a : list) {
      atoms.SetRX(a, static_cast<float>(cx + (atoms.RX(a) - cx) * f));
      atoms.SetRY(a, static_cast<float>(cy + (atoms.RY(a) - cy) * f));
    }
  };
  auto shift = [&](const std::vector<uint16_t>& list, double dx, double dy) {
    for (uint16_t a : list) {
      atoms.SetRX(a, static_cast<float>(atoms.RX(a) + dx));
      atoms.SetRY(a, static_cast<float>(atoms.RY(a) + dy));
    }
  };
  // Side 1 of a bond (its first atom's), and whether the bond lies in a ring.
  auto sideOne = [&](uint16_t b, bool& ring) {
    TListar list(FMolecule->ListarSize());
    uint16_t n = 0;
    ring = FMolecule->RingBond(b, list, n);
    return VectorOf(list, n);
  };
  auto validBond = [&](uint16_t b) { return b != 0 && b <= bonds.NBonds(); };
  switch (Sel.CommandNo) {
    case 654:
    case 655: {
      // A picked bond overrides the picked atom, and the caller sees the new CHA1 in its
      // selection.
      if (validBond(Sel.CHB1)) Sel.CHA1 = bonds.AT(Sel.CHB1, 1);
      const bool picked = Sel.CHA1 != 0 && Sel.CHA1 <= atoms.NAtoms();
      const double cx = picked ? atoms.RX(Sel.CHA1) : Sel.CurPos1.X;
      const double cy = picked ? atoms.RY(Sel.CHA1) : Sel.CurPos1.Y;
      // One step multiplies distances by about 1.19, so four steps of 654 double them, and 655
      // undoes one step up to rounding. The centre was copied to cx and cy, so it stays fixed
      // while its own atom passes through the loop.
      scale(picked ? FragmentOf(Sel.CHA1) : AllAtoms(), cx, cy,
            Sel.CommandNo == 654 ? ResizeFactor : 1 / ResizeFactor);
      break;
    }
    case 656:
    case 657: {
      const uint16_t B = Sel.CHB1;
      if (!validBond(B)) break;
      bool ring = false;
      const std::vector<uint16_t> side1 = sideOne(B, ring);
      // A ring bond has no separate sides, so moving one end's atoms would distort the rest of the
      // ring. The return leaves the molecule unmodified.
      if (ring) {
        MessageDlg(GetResString(2094), mtError, {mbOK});
        return;
      }
      const uint16_t a1 = bonds.AT(B, 1), a2 = bonds.AT(B, 2);
      std::vector<uint16_t> moving = side1;
      if (side1.size() != 1) {
        std::vector<uint16_t> side2 = FragmentOf(a2, a1);
        if (side2.size() < side1.size()) moving = std::move(side2);
      }
      // Finds which end of the bond moves (m) and which stays (s). This relies on the side list
      // starting with the bond's own atom.
      const uint16_t m = !moving.empty() && moving.front() == a1 ? a1 : a2, s = m == a1 ? a2 : a1;
      const double dx = atoms.RX(m) - atoms.RX(s), dy = atoms.RY(m) - atoms.RY(s), l = std::hypot(dx, dy);
      if (!(l > 0)) break;
      const double target = Sel.CommandNo == 656 ? l * ResizeFactor : l / ResizeFactor;
      // Slides the moving side along the bond. A horizontal bond of length 20 gets the target
      // 23.78 from 656, so the shift is 0.189 * 20 = 3.78.
      shift(moving, (target / l - 1) * dx, (target / l - 1) * dy);
      break;
    }
    case 658: {
      if (!validBond(Sel.CHB1) || !validBond(Sel.CHB2)) break;
      const double lr = FMolecule->BondLength(Sel.CHB1), l = FMolecule->BondLength(Sel.CHB2);
      // The length l is a divisor below.
      if (l <= ShortestBond) break;
      const uint16_t a1 = bonds.AT(Sel.CHB2, 1), a2 = bonds.AT(Sel.CHB2, 2);
      bool ring = false;
      const std::vector<uint16_t> side1 = sideOne(Sel.CHB2, ring);
      if (ring) {
        // A ring bond cannot be stretched alone, so the whole drawing is scaled about its
        // midpoint: lengths of 30 and 20 enlarge everything 1.5 times.
        scale(AllAtoms(), (atoms.RX(a1) + atoms.RX(a2)) / 2.0, (atoms.RY(a1) + atoms.RY(a2)) / 2.0, lr / l);
        break;
      }
      const std::vector<uint16_t> side2 = FragmentOf(a2, a1);
      const std::vector<uint16_t>& moving = side2.size() < side1.size() ? side2 : side1;
      if (moving.empty()) break;
      const uint16_t m = moving.front(), s = m == a1 ? a2 : a1;
      shift(moving, (atoms.RX(m) - atoms.RX(s)) * (lr / l - 1), (atoms.RY(m) - atoms.RY(s)) * (lr / l - 1));
      break;
    }
    default:
      return;
  }
  Invalidate();
  SetIsModified(true);
}

// Lays out anew the picked fragment (687, mode 2) or the picked group (688, mode 3). For 687 a
// picked bond stands in through its first atom when no atom is picked.
void TEditStructure::CleanAll(TSelection& Selection) {
  TAtomArray& atoms = *FMolecule->FAtom;
  TBondArray& bonds = *FMolecule->FBond;
  std::vector<uint16_t> list;
  int mode;
  if (Selection.CommandNo == 687) {
    if (Selection.CHA1 == 0 && Selection.CHB1 != 0 && Selection.CHB1 <= bonds.NBonds())
      Selection.CHA1 = bonds.AT(Selection.CHB1, 1);
    if (Selection.CHA1 == 0 || Selection.CHA1 > atoms.NAtoms()) return;
    list = FragmentOf(Selection.CHA1);
    mode = 2;
  } else if (Selection.CommandNo == 688) {
    list = GroupOf(Selection);
    if (list.size() > static_cast<size_t>(EditedMaxAtoms)) list.resize(EditedMaxAtoms);
    // The picked atom goes in as the last entry, after the group has been cut to the limit, and is
    // counted in atomCount.
    list.push_back(Selection.CHA1);
    mode = 3;
  } else {
    return;
  }
  std::vector<bool> listed(atoms.NAtoms() + 1, false);
  for (uint16_t a : list)
    if (a < listed.size()) listed[a] = true;
  auto in = [&](uint16_t a) { return a < listed.size() && listed[a]; };
  std::vector<uint16_t> bondList;
  for (uint32_t b = 1; b <= bonds.NBonds(); b++) {
    const bool first = in(bonds.AT(b, 1)), second = in(bonds.AT(b, 2));
    // A fragment holds both ends of its bonds, so testing one is enough. In a group, a bond
    // leading out of it must be left out, hence both ends.
    if (mode == 2 ? first : first && second) bondList.push_back(static_cast<uint16_t>(b));
  }
  auto atomCount = static_cast<uint16_t>(list.size()), bondCount = static_cast<uint16_t>(bondList.size());
  FMolecule->Redraw(*ListOf(list), *ListOf(bondList), atomCount, bondCount, mode, Selection.CHA1,
                    Selection.CHB1, AtomShift());
  FinishGeometry();
}

// Flips the ring fragments that join two atoms which are not bonded to each other. The same atom
// picked twice, or a directly bonded pair, is refused with a message.
void TEditStructure::reflectCycles(TSelection& Sel) {
  const uint16_t a1 = Sel.CHA1, a2 = Sel.CHA2;
  const uint32_t na = FMolecule->FAtom->NAtoms();
  if (a1 == 0 || a2 == 0 || a1 > na || a2 > na) return;
  uint16_t type = 0, bond = 0;
  FMolecule->BondType(a1, a2, type, bond);
  if (a1 == a2 || bond != 0) {
    MessageDlg(GetResString(60520), mtWarning, {mbClose});
    return;
  }
  // Declared ahead of owned, so that it still exists when the destructor of owned walks through
  // it.
  TList fragments;
  // The molecule hands over the bond lists; they are freed here, also when flipping fails.
  struct TOwned {
    TList& List;
    ~TOwned() {
      for (int32_t k = 0; k < List.Count(); k++) delete static_cast<TInt32List*>(List.Items(k));
    }
  } owned{fragments};
  FMolecule->findCyclesBetweenAtoms(a1, a2, fragments);
  const int32_t count = fragments.Count();
  if (count == 0) {
    MessageDlg(GetResString(60521), mtWarning, {mbClose});
    return;
  }
  // A single fragment is flipped itself. With several, the first keeps its place and the others
  // are flipped: of three, those at index 1 and 2.
  for (int32_t k = count == 1 ? 0 : 1; k < count; k++)
    FMolecule->flipAroundAxes(a1, a2, *static_cast<TInt32List*>(fragments.Items(k)));
  RescaleStructure();
  Invalidate();
  SetIsModified(true);
}
