// Marks of one picked atom, bond or bracket on the editing canvas: R/S and E/Z labels (told, taken
// from the drawing, or set by hand with a wedge chosen to express them), charge, radical, isotope,
// valence and reaction-centre marks, deleting, and polymer brackets.
#include <cmath>
#include <utility>
#include <vector>

#include "editor/ui/structed.h"
#include "molecule/bondarray.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"

namespace {

// The changes of ChangeChargeIsotop.
enum : uint16_t {
  // These numbers arrive as the CHS2 argument, so a new change belongs at the end; one put in the
  // middle would renumber those after it.
  ccChargeUp = 1,
  ccChargeDown,
  ccRadical,
  ccHeavier,
  ccLighter,
  ccValence,
  ccReactionCentre,
  ccBiradical
};

constexpr int MaxCharge = 8, MinCharge = -7, MaxIsotopeDifference = 31;
// Lies outside the range of -31 to 31 that stepping can reach, so it cannot be mistaken for a mass
// difference.
constexpr int8_t NaturalIsotopeMix = -128;

}  // namespace

// Button 1 just reports the configuration read from the drawing. Another button stores it as the
// atom's label, and a result of 0 clears an earlier label.
void TEditStructure::DetermineRS(uint16_t CHA, uint16_t ButtonStatus) {
  if (CHA == 0 || CHA > FMolecule->FAtom->NAtoms()) return;
  const uint16_t rsn = DrawnConfiguration(CHA);
  if (ButtonStatus == 1) {
    if (rsn == 1 || rsn == 2)
      MessageDlg(GetResString(rsn == 1 ? 2090 : 2091), mtInformation, {mbOK});
    else
      MessageDlg(GetResString(2089), mtError, {mbOK});
    return;
  }
  FMolecule->FAtom->SetAStereo(CHA, rsn);
  InvalidateAtom(CHA);
  SetIsModified(true);
}

// Works like DetermineRS, for a bond. For a bond that is not double c stays 0, so button 1 gives
// the error message and another button clears the label.
void TEditStructure::DetermineZE(uint16_t CHB, uint16_t ButtonStatus) {
  if (CHB == 0 || CHB > FMolecule->FBond->NBonds()) return;
  uint16_t c = 0;
  // Only a double bond has a configuration; the side test alone would call a single bond Z or E.
  if (FMolecule->FBond->TB(CHB) == btDouble) FMolecule->AnalizeZE(CHB, c);
  if (ButtonStatus == 1) {
    if (c == 1 || c == 2)
      MessageDlg(GetResString(c == 1 ? 2087 : 2088), mtInformation, {mbOK});
    else
      MessageDlg(GetResString(2086), mtError, {mbOK});
    return;
  }
  // The bond's label codes E as 1 and Z as 2.
  FMolecule->FBond->SetBStereo(CHB, c == 1 ? 2 : (c == 2 ? 1 : 0));
  InvalidateBond(CHB);
  SetIsModified(true);
}

// Reads the wedges as they stand now, in the same codes as the atom's label (1 R, 2 S).
// AdjustWedges can therefore change a bond, call this and compare.
uint16_t TEditStructure::DrawnConfiguration(uint16_t AtomN) {
  uint16_t rsn = 0;
  FMolecule->AnalizeRS(AtomN, rsn, false);
  return rsn;
}

// Picks the bond of A that is to become a wedge, or returns 0 if there is none. Hydrogens are
// tried first, then bonds outside rings, then the directions of the bonds. Atoms with fewer than
// three or more than four bonds, or without a single bond, are turned down at once.
uint16_t TEditStructure::WedgeBondFor(uint16_t A) const {
  const TAtomArray& atoms = *FMolecule->FAtom;
  const TBondArray& bonds = *FMolecule->FBond;
  std::vector<uint16_t> own;
  for (uint32_t b = 1; b <= bonds.NBonds(); b++)
    if (bonds.AT(b, 1) == A || bonds.AT(b, 2) == A) own.push_back(static_cast<uint16_t>(b));
  if (own.size() < 3 || own.size() > 4) return 0;
  bool anySingle = false;
  for (uint16_t b : own) anySingle = anySingle || bonds.TB(b) == btSingle;
  if (!anySingle) return 0;
  auto other = [&](uint16_t b) { return bonds.AT(b, 1) == A ? bonds.AT(b, 2) : bonds.AT(b, 1); };
  // The last bond to a hydrogen.
  uint16_t r = 0;
  for (uint16_t b : own)
    if (atoms.NA(other(b)) == 1) r = b;
  if (r != 0) return r;
  // A chain bond, preferably the last one to a terminal atom; none at a centre with four bonds
  // of which more than one is a chain bond.
  TListar side(FMolecule->ListarSize());
  int chainBonds = 0;
  for (uint16_t b : own) {
    uint16_t count = 0;
    if (FMolecule->RingBond(b, side, count)) continue;
    ++chainBonds;
    // The first chain bond is taken provisionally and gives way to one with a terminal atom. A
    // itself has at least three bonds, so a count of 1 can only be the other end's.
    if (r == 0 || atoms.NB(bonds.AT(b, 1)) == 1 || atoms.NB(bonds.AT(b, 2)) == 1) r = b;
  }
  if (chainBonds > 1 && own.size() == 4) r = 0;
  if (r != 0) return r;
  // The single bond lying most nearly alongside two others.
  std::vector<std::pair<double, double>> unit;
  for (uint16_t b : own) {
    const double dx = atoms.RX(other(b)) - atoms.RX(A), dy = atoms.RY(other(b)) - atoms.RY(A);
    const double l = std::hypot(dx, dy);
    // A bond of zero length gets a zero vector instead of a division by zero.
    unit.emplace_back(l > 0 ? dx / l : 0, l > 0 ? dy / l : 0);
  }
  double best = -1;
  for (size_t i = 0; i < own.size(); i++) {
    if (bonds.TB(own[i]) != btSingle) continue;
    double highest = -1, next = -1;
    for (size_t k = 0; k < own.size(); k++) {
      // One plus the cosine of the angle between the two bonds: 2 for the same direction, 1 at a
      // right angle, 0 for opposite ones.
      const double s = k == i ? 0 : 1 + unit[i].first * unit[k].first + unit[i].second * unit[k].second;
      if (s > highest) {
        next = highest;
        highest = s;
      }
    }
    if (highest + next > best) {
      best = highest + next;
      r = own[i];
    }
  }
  return r;
}

// Makes the wedges that start at A agree with its label, which must already be set. Label 0 turns
// them back into single bonds. Existing wedges are all reversed if the drawing shows something
// else, and with no wedge one is made. Wedges whose narrow end is at a neighbour are left alone.
void TEditStructure::AdjustWedges(uint16_t A) {
  TBondArray& bonds = *FMolecule->FBond;
  const uint8_t label = FMolecule->FAtom->AStereo(A);
  std::vector<uint16_t> wedges;
  for (uint32_t b = 1; b <= bonds.NBonds(); b++)
    if ((bonds.TB(b) == btWedgeUp || bonds.TB(b) == btWedgeDown) && bonds.AT(b, 1) == A)
      wedges.push_back(static_cast<uint16_t>(b));
  if (label == 0) {
    for (uint16_t b : wedges) {
      bonds.SetTB(b, btSingle);
      InvalidateBond(b);
    }
    return;
  }
  if (!wedges.empty()) {
    if (DrawnConfiguration(A) != label)
      for (uint16_t b : wedges) {
        bonds.SetTB(b, bonds.TB(b) == btWedgeUp ? btWedgeDown : btWedgeUp);
        InvalidateBond(b);
      }
    return;
  }
  const uint16_t r = WedgeBondFor(A);
  if (r == 0) return;
  if (bonds.AT(r, 2) == A) {  // the narrow end at A
    // The far atom is copied to the second place first; writing A to the first place before that
    // would lose its number.
    bonds.SetAT(r, 2, bonds.AT(r, 1));
    bonds.SetAT(r, 1, A);
  }
  // Tries up, then down, reading the drawing again after each change. If neither shows the label,
  // the bond becomes single again and the label stays without a wedge.
  bonds.SetTB(r, btWedgeUp);
  if (DrawnConfiguration(A) != label) bonds.SetTB(r, btWedgeDown);
  if (DrawnConfiguration(A) != label) bonds.SetTB(r, btSingle);
  InvalidateBond(r);
}

// Sets a label by hand, and choosing the label the atom already has clears it. Button 1 changes
// the label alone; another button also adjusts the wedges, except for 649, which no single wedge
// could express.
void TEditStructure::NewStereo(TSelection& Selection) {
  const uint16_t A = Selection.CHA1;
  const uint16_t c = Selection.CommandNo;
  if (A != 0 && A <= FMolecule->FAtom->NAtoms() && c >= 647 && c <= 649) {
    const int label = c - 646;  // 1 R, 2 S, 3 R or S
    FMolecule->FAtom->SetAStereo(A, FMolecule->FAtom->AStereo(A) == label ? 0 : label);
    if (Selection.MouseButton1 != 1 && c != 649) AdjustWedges(A);
    InvalidateAtom(A);
  }
  SetIsModified(true);
}

// Applies one change to one atom. NewVal is used for the valence alone, yet a negative value stops
// every kind of change; ctrlState matters just for the two isotope steps.
void TEditStructure::ChangeChargeIsotop(uint16_t CHA, uint16_t CHS2, int32_t NewVal, bool ctrlState) {
  TAtomArray& atoms = *FMolecule->FAtom;
  if (atoms.NAtoms() == 0 || NewVal < 0 || CHA == 0 || CHA > atoms.NAtoms()) return;
  // Steps start from the element's own mass when the atom has the natural mix.
  const int difference = atoms.IZ(CHA) == NaturalIsotopeMix ? 0 : atoms.IZ(CHA);
  switch (CHS2) {
    case ccChargeUp:
      if (atoms.NC(CHA) >= MaxCharge)
        MessageDlg(GetResString(2096), mtError, {mbOK});
      else
        atoms.SetNC(CHA, atoms.NC(CHA) + 1);
      break;
    case ccChargeDown:
      if (atoms.NC(CHA) <= MinCharge)
        MessageDlg(GetResString(2097), mtError, {mbOK});
      else
        atoms.SetNC(CHA, atoms.NC(CHA) - 1);
      break;
    case ccRadical:
      // Radical and biradical share one field, so setting one replaces the other, and choosing the
      // one already set clears it.
      atoms.SetRL(CHA, atoms.RL(CHA) == 1 ? 0 : 1);
      break;
    case ccHeavier:
      if (ctrlState)
        atoms.SetIZ(CHA, NaturalIsotopeMix);
      else if (difference >= MaxIsotopeDifference)
        MessageDlg(GetResString(2098), mtError, {mbOK});
      else
        atoms.SetIZ(CHA, static_cast<int8_t>(difference + 1));
      break;
    case ccLighter:
      // Stepping from +1 down to 0 gives the element's own mass, not the natural mix; Ctrl is the
      // way back to the mix. An atom whose mass rounds to 1 or less goes no lighter.
      if (ctrlState)
        atoms.SetIZ(CHA, NaturalIsotopeMix);
      else if (difference <= -MaxIsotopeDifference)
        MessageDlg(GetResString(2098), mtError, {mbOK});
      else if (std::nearbyint(atoms.AtomMass(CHA)) <= 1)
        MessageDlg(GetResString(2099), mtError, {mbOK});
      else
        atoms.SetIZ(CHA, static_cast<int8_t>(difference - 1));
      break;
    case ccValence:
      atoms.SetNV(CHA, NewVal);
      break;
    case ccReactionCentre:
      atoms.SetRC(CHA, !atoms.RC(CHA));
      break;
    case ccBiradical:
      atoms.SetRL(CHA, atoms.RL(CHA) == 2 ? 0 : 2);
      break;
    default:
      break;
  }
  InvalidateAtom(CHA);
  SetIsModified(true);
}

// Deletes the picked atom, bond, group or fragment. For a fragment, a picked bond stands in
// through its first atom when no atom is picked.
void TEditStructure::IconDelete(TSelection& Sel) {
  TAtomArray& atoms = *FMolecule->FAtom;
  if (atoms.NAtoms() == 0) return;
  switch (Sel.CommandNo) {
    case 675:
      FMolecule->DeleteAtom(Sel.CHA1);
      break;
    case 676:
      FMolecule->DeleteBond(Sel.CHB1);
      break;
    case 677:
      FMolecule->DeleteGroup(*Sel.ListA);
      break;
    case 678: {
      uint16_t a = Sel.CHA1;
      if (a == 0 && Sel.CHB1 != 0 && Sel.CHB1 <= FMolecule->FBond->NBonds())
        a = FMolecule->FBond->AT(Sel.CHB1, 1);
      FMolecule->DeleteFragment(a);
      break;
    }
    default:
      return;
  }
  Invalidate();
  SetIsModified(true);
}

void TEditStructure::AddBrackets(TSelection& Sel) {
  // The bracket kind is the command number less 772, so command 773 passes 1.
  FMolecule->AddBrackets(Sel.CHA1, Sel.CHA2, Sel.CommandNo - 772, 1, 0);
  SetIsModified(true);
  Invalidate();
}

void TEditStructure::DeleteBrackets(TSelection& Sel) {
  FMolecule->DeleteBrackets(Sel.CHC1);
  SetIsModified(true);
  Invalidate();
}
