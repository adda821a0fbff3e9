/*
 * Joins a second molecule or a template to the edited one, maintains its brackets, and reduces a
 * structure to its ring parts. The joins derive a scale, a rotation and a target point from the
 * two attachment places and hand them to AddFragment, which copies the chosen atoms and then fuses
 * them along a bond, lets one replace an atom, or leaves the linking bond to the caller. The plain
 * appends go through AppendMolecule and link nothing. New atoms go to the end, so the atom count
 * taken before a copy is the offset that turns source numbers into new ones.
 */
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/int32list.h"
#include "drawing/editedmolecule.h"
#include "platform/rtl/strtable.h"

namespace {

constexpr float DefaultBondLength = 30;

struct TVec2 {
  float X, Y;
};

float Dist2(const TAtomArray& a, uint32_t i, uint32_t j) {
  const float dx = a.RX(i) - a.RX(j), dy = a.RY(i) - a.RY(j);
  return dx * dx + dy * dy;
}

// A direction turned to the nearest multiple of 30 degrees (halves to even).
TVec2 SnapTo30(float x, float y) {
  double t;
  // The half-angle formula tan(a/2) = y / (1 + x) needs a unit vector and has no finite value at
  // 180 degrees, so directions close to -x get a huge tangent instead. For (0.8, 0.6), t is 0.333
  // and deg about 36.9, which snaps to 30 degrees, or (0.866, 0.5).
  if (x <= -0.999f)
    t = y > 0 ? 1e9 : -1e9;
  else
    t = y / (x + 1.0);
  const double deg = 2 * std::atan(t) * 180 / std::numbers::pi;
  const double snapped = std::nearbyint(deg / 30) * 30 * std::numbers::pi / 180;
  return {static_cast<float>(std::cos(snapped)), static_cast<float>(std::sin(snapped))};
}

// Where an atom-mode placement points from an atom that the new group replaces: along its only
// bond, or its free direction; snapped to 30 degrees.
TVec2 ReplaceDirection(const TSimpleMolecule& m, uint16_t an) {
  float x = 1, y = 0;
  const int nb = m.FAtom->NB(an);
  if (nb == 1) {
    const uint16_t o = m.FAtom->AC(an, 1);
    const float dx = m.FAtom->RX(an) - m.FAtom->RX(o), dy = m.FAtom->RY(an) - m.FAtom->RY(o);
    const float len = std::sqrt(dx * dx + dy * dy);
    if (len > 1e-4f) {
      x = dx / len;
      y = dy / len;
    }
  } else if (nb > 1) {
    m.UnitVector(an, x, y);
  }
  return SnapTo30(x, y);
}

// Returns -1 for an atom without bonds; addAsTemplate tests for that and substitutes another
// length.
float NearestNeighbourDistance(const TSimpleMolecule& m, uint16_t an) {
  float best = -1;
  for (int k = 1; k <= m.FAtom->NB(an); ++k) {
    const float d = std::sqrt(Dist2(*m.FAtom, an, m.FAtom->AC(an, k)));
    if (best < 0 || d < best) best = d;
  }
  return best;
}

// The rotation (cosine, sine) that turns v onto d.
void Turn(const TVec2& d, const TVec2& v, float& CFi, float& SFi) {
  // The dot product is the cosine and the cross product the sine, which holds only for unit
  // vectors. Turning (1, 0) onto (0, 1) gives 0 and 1.
  CFi = d.X * v.X + d.Y * v.Y;
  SFi = v.X * d.Y - d.X * v.Y;
}

}  // namespace

void TEditedMolecule::RaiseLimit(int Id) {
  throw EIntOverflow(GetResString(Id));
}

// The first NaDEF cells of List name the template atoms to copy. A non-zero CHB fuses template
// bond CHB1 onto bond CHB. With CHB = 0, a ButtonStatus of 2 or more puts the first listed atom in
// the place of CHA, and a lower one just appends. Refused arguments return false and exceeded
// limits throw, both before this molecule has changed.
bool TEditedMolecule::AddFragment(const TEditedMolecule& EMolecule, uint16_t NaDEF, uint16_t CHA,
                                  uint16_t CHB, uint16_t CHB1, TListar& List, float XOldCenter,
                                  float YOldCenter, float XNewCenter, float YNewCenter, float Scale,
                                  float CFi, float SFi, uint8_t ButtonStatus) {
  const uint32_t tn = EMolecule.FAtom->NAtoms(), tb = EMolecule.FBond->NBonds();
  const bool fuse = CHB != 0;
  // Numbers from the caller are checked before anything changes.
  if (NaDEF > List.MaxIndex() || (fuse && (CHB > FBond->NBonds() || CHB1 == 0 || CHB1 > tb)) ||
      CHA > FAtom->NAtoms() || (!fuse && ButtonStatus >= 2 && CHA == 0) || (fuse && NaDEF < 2))
    return false;
  std::vector<int> position(tn + 1, 0);
  for (uint32_t i = 1; i <= NaDEF; ++i) {
    // position maps a template atom to its place in List, with 0 for atoms not copied. Repeated
    // numbers are refused because the atom would be appended twice while its bonds could reach one
    // copy only.
    const uint16_t a = List.Data(i);
    if (a == 0 || a > tn || position[a] != 0) return false;
    position[a] = static_cast<int>(i);
  }
  if (FAtom->NAtoms() + NaDEF > EditedMaxAtoms - 1) RaiseLimit(2208);
  // Counts bonds with at least one copied atom. This is an upper bound, since only bonds with both
  // ends copied are appended below.
  uint32_t touched = 0;
  for (uint32_t b = 1; b <= tb; ++b)
    if (position[EMolecule.FBond->AT(b, 1)] != 0 || position[EMolecule.FBond->AT(b, 2)] != 0) ++touched;
  if (touched + FBond->NBonds() > EditedMaxBonds - 1) RaiseLimit(2209);

  const uint32_t E = FAtom->NAtoms(), B0 = FBond->NBonds();
  uint16_t A1 = 0, A2 = 0;
  if (fuse) {
    A1 = FBond->AT(CHB, 1);
    A2 = FBond->AT(CHB, 2);
    const uint16_t s = EMolecule.FBond->AT(CHB1, 1), r = EMolecule.FBond->AT(CHB1, 2);
    if (position[s] == 0 || position[r] == 0) return false;
    // The list is to end with s, r: the atoms laid onto the bond.
    std::vector<uint16_t> order;
    // With List 1 2 3 4, s = 1 and r = 2, the order becomes 3 4 1 2. The atom s reaches the place
    // before r because it started the list, so the caller has to put it first.
    for (uint32_t i = 2; i <= NaDEF; ++i) order.push_back(List.Data(i));
    order.push_back(List.Data(1));
    std::erase(order, r);
    order.push_back(r);
    for (uint32_t i = 1; i <= NaDEF; ++i) {
      List.PutData(i, order[i - 1]);
      position[order[i - 1]] = static_cast<int>(i);
    }
  }
  for (uint32_t i = 1; i <= NaDEF; ++i) {
    // Rotates and scales about the old centre, then moves to the new one: an offset of (10, 0)
    // with CFi 0, SFi 1 and Scale 2 ends at (0, 20) from the new centre.
    TSingleAtom a = EMolecule.FAtom->Data(List.Data(i));
    const float x = a.RX - XOldCenter, y = a.RY - YOldCenter;
    a.RX = XNewCenter + (x * CFi - y * SFi) * Scale;
    a.RY = YNewCenter + (x * SFi + y * CFi) * Scale;
    a.AEnumerator = 0;
    a.FragIndex = 0;
    a.AFColor = clDefaultColor;
    a.ABColor = clDefaultColor;
    FAtom->Append(&a, 1);
  }
  uint16_t matchLast = 0, matchPrev = 0;
  if (fuse) {
    const uint32_t last = E + NaDEF;
    // The last copy goes to the nearer end of the bond, A1 on a tie, and the copy before it to the
    // other end, so the two are not laid onto the same atom.
    matchLast = Dist2(*FAtom, last, A2) >= Dist2(*FAtom, last, A1) ? A1 : A2;
    matchPrev = matchLast == A1 ? A2 : A1;
  }
  for (uint32_t b = 1; b <= tb; ++b) {
    // The template's version of the shared bond is left out; bond CHB stays and serves both parts.
    if (fuse && b == CHB1) continue;
    const int p1 = position[EMolecule.FBond->AT(b, 1)], p2 = position[EMolecule.FBond->AT(b, 2)];
    if (p1 == 0 || p2 == 0) continue;
    TSingleBond nb{};
    TBondArray::BondZero(nb);
    nb.TB = EMolecule.FBond->TB(b);
    nb.AT[0] = static_cast<uint16_t>(E + p1);
    nb.AT[1] = static_cast<uint16_t>(E + p2);
    nb.BEnumerator = 0;
    FBond->Append(&nb, 1);
  }
  if (fuse) {
    // Bonds move to the existing atoms before the two copies are deleted. As these copies hold the
    // highest numbers, removing them shifts no other atom, which is why the list had to end with
    // them.
    const auto prev = static_cast<uint16_t>(E + NaDEF - 1), last = static_cast<uint16_t>(E + NaDEF);
    for (uint32_t b = 1; b <= FBond->NBonds(); ++b)
      for (int e = 1; e <= 2; ++e) {
        if (FBond->AT(b, e) == prev)
          FBond->SetAT(b, e, matchPrev);
        else if (FBond->AT(b, e) == last)
          FBond->SetAT(b, e, matchLast);
      }
    FAtom->Delete(E + NaDEF - 1, 2);
    // Template atoms that land on atoms already here become those atoms.
    for (uint32_t q = 1; q <= E; ++q) {
      uint32_t f = E + 1;
      while (f <= FAtom->NAtoms()) {
        if (Dist2(*FAtom, q, f) > 9) {
          ++f;
          continue;
        }
        // Bonds are redirected first, so none refers to f when it is deleted. f is not advanced
        // afterwards, because the next atom moves down into its number.
        for (uint32_t b = 1; b <= FBond->NBonds(); ++b)
          for (int e = 1; e <= 2; ++e)
            if (FBond->AT(b, e) == f) FBond->SetAT(b, e, static_cast<uint16_t>(q));
        DeleteAtom(f);
        uint32_t b = 1;
        while (b <= FBond->NBonds()) {
          const uint16_t x = FBond->AT(b, 1), y = FBond->AT(b, 2);
          // Merging can turn a bond into a loop or make it repeat another. Of a repeated pair the
          // later bond is dropped, so the one that was here before the copy keeps its order.
          bool repeat = x == y;
          for (uint32_t k = 1; k < b && !repeat; ++k) {
            const uint16_t u = FBond->AT(k, 1), v = FBond->AT(k, 2);
            repeat = (u == x && v == y) || (u == y && v == x);
          }
          if (repeat)
            DeleteBond(b);
          else
            ++b;
        }
      }
    }
    DefineConn();
  } else if (ButtonStatus >= 2) {
    // The first copied atom, E + 1, inherits the bonds of CHA. This comes before the deletion, so
    // CHA has no bonds left when it goes.
    for (uint32_t b = 1; b <= FBond->NBonds(); ++b)
      for (int e = 1; e <= 2; ++e)
        if (FBond->AT(b, e) == CHA) FBond->SetAT(b, e, static_cast<uint16_t>(E + 1));
    DefineConn();
    DeleteAtom(CHA);
  } else {
    DefineConn();
  }
  if (fuse) RepairNewBondOrders(B0);
  return true;
}

// Relieves atoms that are over their valence after a fusion, changing only bonds numbered above
// B0, the ones copied in. A pass takes the first overloaded atom, follows unused bonds from it in
// the order double, single, double, and swaps their orders; atoms inside the path keep their sum.
void TEditedMolecule::RepairNewBondOrders(uint32_t B0) {
  const uint32_t nb = FBond->NBonds();
  std::vector<bool> used(nb + 1, false);
  const auto other = [this](uint32_t b, uint16_t a) {
    return FBond->AT(b, 1) == a ? FBond->AT(b, 2) : FBond->AT(b, 1);
  };
  const auto atAtom = [this](uint32_t b, uint16_t a) { return FBond->AT(b, 1) == a || FBond->AT(b, 2) == a; };
  const auto addValence = [this](uint16_t a, int d) {
    FAtom->SetCurrValence(a, static_cast<uint8_t>(std::max(0, FAtom->CurrValence(a) + d)));
  };
  for (uint32_t guard = 0; guard <= 2 * nb; ++guard) {  // each pass marks or lowers a new bond
    uint16_t start = 0;
    for (uint32_t i = 1; i <= FAtom->NAtoms() && start == 0; ++i)
      if (FAtom->CurrValence(i) > TAtomArray::ValencyOfAtom(FAtom->NA(i))) start = static_cast<uint16_t>(i);
    if (start == 0) return;
    std::vector<uint32_t> path;
    uint16_t end = start;
    for (;;) {
      const int want = path.size() % 2 == 0 ? btDouble : btSingle;
      uint32_t next = 0;
      for (uint32_t b = B0 + 1; b <= nb && next == 0; ++b)
        if (!used[b] && FBond->TB(b) == want && atAtom(b, end)) next = b;
      if (next == 0 || path.size() >= WorkListSize) break;
      used[next] = true;
      path.push_back(next);
      end = other(next, end);
    }
    if (path.empty()) {
      // With no fresh path, a new double bond at this atom is lowered to single even if it was
      // used before, which takes one from both its ends. Without such a bond the repair stops, as
      // older bonds are left alone.
      uint32_t dbl = 0;
      for (uint32_t b = B0 + 1; b <= nb && dbl == 0; ++b)
        if (FBond->TB(b) == btDouble && atAtom(b, start)) dbl = b;
      if (dbl == 0) return;
      FBond->SetTB(dbl, btSingle);
      addValence(FBond->AT(dbl, 1), -1);
      addValence(FBond->AT(dbl, 2), -1);
      continue;
    }
    for (size_t k = 0; k < path.size(); ++k) FBond->SetTB(path[k], k % 2 == 0 ? btSingle : btDouble);
    addValence(start, -1);
    // The far end loses one if the path ended on a double bond and gains one if it ended on a
    // single. Double, single, double becomes single, double, single, with both ends down by one. A
    // far end overloaded by its gain is picked up in a later pass.
    addValence(end, path.size() % 2 == 0 ? 1 : -1);
  }
}

// Without IsFreeze the two molecules are linked by a new bond between ANHere and ANAdd; with it
// ANAdd takes the place and the bonds of ANHere. Atom numbers out of range or an empty molecule on
// either side return false.
bool TEditedMolecule::CombineMolecules(int ANHere, const TEditedMolecule& MolAdd, int ANAdd, bool IsFreeze) {
  const int n = static_cast<int>(FAtom->NAtoms()), m = static_cast<int>(MolAdd.FAtom->NAtoms());
  if (n == 0 || m == 0 || ANHere < 1 || ANHere > n || ANAdd < 1 || ANAdd > m) return false;
  const auto here = static_cast<uint16_t>(ANHere), add = static_cast<uint16_t>(ANAdd);
  // A molecule without bonds has no length to measure: it counts with the default bond length.
  const auto firstDistance = [](const TSimpleMolecule& mol, uint16_t a) {
    if (mol.FBond->NBonds() == 0) return DefaultBondLength;
    float d =
        mol.FAtom->NB(a) > 0 ? std::sqrt(Dist2(*mol.FAtom, a, mol.FAtom->AC(a, 1))) : mol.AverageBondLength();
    return std::min(d, mol.usualBondLength(a));
  };
  const float q = firstDistance(MolAdd, add), s = firstDistance(*this, here);
  // Brings MolAdd to the size used around ANHere: a length of 30 here against 1.5 there gives a
  // scale of 20.
  const float scale = q > 0 ? s / q : 1;
  float ux, uy;
  UnitVector(here, ux, uy);
  TVec2 d = SnapTo30(ux, uy);
  TListar list(static_cast<uint32_t>(m));
  float xc, yc;
  uint8_t status;
  if (!IsFreeze) {
    xc = FAtom->RX(here) + s * d.X;
    yc = FAtom->RY(here) + s * d.Y;
    // The order is left as it is, so ANAdd becomes atom e + ANAdd, the number AddBond uses below.
    for (int i = 1; i <= m; ++i) list.PutData(static_cast<uint32_t>(i), static_cast<uint16_t>(i));
    status = 1;
  } else {
    d = FAtom->NB(here) == 0 ? SnapTo30(1, 0) : ReplaceDirection(*this, here);
    xc = FAtom->RX(here);
    yc = FAtom->RY(here);
    uint32_t k = 1;
    // ANAdd goes first because AddFragment gives the bonds of the replaced atom to the first atom
    // in the list.
    list.PutData(k++, add);
    for (int i = 1; i <= m; ++i)
      if (i != ANAdd) list.PutData(k++, static_cast<uint16_t>(i));
    status = 2;
  }
  float vx, vy;
  MolAdd.UnitVector(add, vx, vy);
  float cfi, sfi;
  // Turning the negated free direction of ANAdd onto d makes its free side face back to ANHere, so
  // the rest of MolAdd points away.
  Turn(d, TVec2{-vx, -vy}, cfi, sfi);
  const uint32_t e = FAtom->NAtoms();
  const bool ok = AddFragment(MolAdd, static_cast<uint16_t>(m), here, 0, 0, list, MolAdd.FAtom->RX(add),
                              MolAdd.FAtom->RY(add), xc, yc, scale, cfi, sfi, status);
  if (ok && !IsFreeze) AddBond(static_cast<uint16_t>(e + ANAdd), here);
  return ok;
}

// A thisBN of 1 or more selects fusing along bonds, and smAN is then replaced by the first atom of
// bond smBN. Otherwise the template is attached at thisAN. Only the template atoms that the walk
// from smAN collects are added, and numbers out of range leave the molecule as it was.
void TEditedMolecule::addAsTemplate(const TEditedMolecule& fragmentMol, int thisAN, int smAN, int thisBN,
                                    int smBN, bool isAddition) {
  const uint32_t fn = fragmentMol.FAtom->NAtoms();
  if (fn == 0) return;
  const bool bondMode = thisBN >= 1;
  if (bondMode) {
    if (static_cast<uint32_t>(thisBN) > FBond->NBonds() || smBN < 1 ||
        static_cast<uint32_t>(smBN) > fragmentMol.FBond->NBonds())
      return;
    smAN = fragmentMol.FBond->AT(static_cast<uint32_t>(smBN), 1);
  } else if (thisAN < 1 || static_cast<uint32_t>(thisAN) > FAtom->NAtoms()) {
    return;
  }
  if (smAN < 1 || static_cast<uint32_t>(smAN) > fn) return;
  TListar list(WorkListSize);
  uint16_t count = 0;
  bool test = false;
  fragmentMol.MakeFragment(count, list, static_cast<uint16_t>(smAN), 0, test);
  const auto sm = static_cast<uint16_t>(smAN);
  float r, s;
  if (bondMode) {
    r = fragmentMol.BondLength(static_cast<uint16_t>(smBN));
    s = BondLength(static_cast<uint16_t>(thisBN));
  } else {
    r = NearestNeighbourDistance(fragmentMol, sm);
    if (r < 0) r = DefaultBondLength;
    s = NearestNeighbourDistance(*this, static_cast<uint16_t>(thisAN));
    if (s < 0) s = FBond->NBonds() > 0 ? AverageBondLength() : DefaultBondLength;
  }
  const float scale = r > 0 ? s / r : 1;
  float xo = fragmentMol.FAtom->RX(sm), yo = fragmentMol.FAtom->RY(sm);
  if (bondMode) {
    const uint16_t b1 = fragmentMol.FBond->AT(smBN, 1), b2 = fragmentMol.FBond->AT(smBN, 2);
    xo = (fragmentMol.FAtom->RX(b1) + fragmentMol.FAtom->RX(b2)) / 2;
    yo = (fragmentMol.FAtom->RY(b1) + fragmentMol.FAtom->RY(b2)) / 2;
  }
  float cfi, sfi;
  const uint32_t e = FAtom->NAtoms();
  if (!bondMode) {
    const auto an = static_cast<uint16_t>(thisAN);
    TVec2 d;
    float xc = FAtom->RX(an), yc = FAtom->RY(an);
    if (isAddition) {
      float ux, uy;
      UnitVector(an, ux, uy);
      d = SnapTo30(ux, uy);
      // Atom sm is placed one length s out along d, ready for the bond added after the copy. A
      // replacement keeps the position of the old atom.
      xc += s * d.X;
      yc += s * d.Y;
    } else {
      d = ReplaceDirection(*this, an);
    }
    float vx, vy;
    fragmentMol.UnitVector(sm, vx, vy);
    Turn(d, TVec2{-vx, -vy}, cfi, sfi);
    const bool ok = AddFragment(fragmentMol, count, an, 0, static_cast<uint16_t>(std::max(smBN, 0)), list, xo,
                                yo, xc, yc, scale, cfi, sfi, isAddition ? 1 : 2);
    // e + 1 is the copy of the first atom in list, which has to be sm for the bond to join the
    // right atom.
    if (ok && isAddition) AddBond(static_cast<uint16_t>(e + 1), an);
    return;
  }
  const auto bn = static_cast<uint16_t>(thisBN);
  const float xc = (FAtom->RX(FBond->AT(bn, 1)) + FAtom->RX(FBond->AT(bn, 2))) / 2;
  const float yc = (FAtom->RY(FBond->AT(bn, 1)) + FAtom->RY(FBond->AT(bn, 2))) / 2;
  float dx, dy, vx, vy;
  BondUnitVector(bn, dx, dy);
  fragmentMol.BondUnitVector(static_cast<uint16_t>(smBN), vx, vy);
  // Which template end lands on which end of the bond need not be settled here, since AddFragment
  // matches them by distance.
  Turn(TVec2{dx, dy}, TVec2{-vx, -vy}, cfi, sfi);
  const auto an = static_cast<uint16_t>(std::max(thisAN, 0));
  AddFragment(fragmentMol, count, an, bn, static_cast<uint16_t>(smBN), list, xo, yo, xc, yc, scale, cfi, sfi,
              1);
}

namespace {

// Appends the atoms and bonds of Source; Place moves each atom record.
template <class F>
void AppendMolecule(TSimpleMolecule& m, const TSimpleMolecule& Source, F&& Place) {
  // The count before the copy is the offset for bond ends: with 10 atoms here, a source bond 1-2
  // becomes 11-12.
  const uint32_t e = m.FAtom->NAtoms();
  for (uint32_t i = 1; i <= Source.FAtom->NAtoms(); ++i) {
    TSingleAtom a = Source.FAtom->Data(i);
    Place(a);
    m.FAtom->Append(&a, 1);
  }
  for (uint32_t b = 1; b <= Source.FBond->NBonds(); ++b) {
    TSingleBond rec = Source.FBond->Data(b);
    rec.AT[0] = static_cast<uint16_t>(rec.AT[0] + e);
    rec.AT[1] = static_cast<uint16_t>(rec.AT[1] + e);
    m.FBond->Append(&rec, 1);
  }
  m.DefineConn();
}

bool WithinLimits(const TSimpleMolecule& m, const TSimpleMolecule& add) {
  // A sum equal to the limit still passes, one more than AddFragment allows, and the callers
  // refuse with false rather than throw.
  return m.FAtom->NAtoms() + add.FAtom->NAtoms() <= EditedMaxAtoms &&
         m.FBond->NBonds() + add.FBond->NBonds() <= EditedMaxBonds;
}

}  // namespace

bool TEditedMolecule::AddMolecule(float XPos, float YPos, float Scale, const TSimpleMolecule& Molecule) {
  if (!WithinLimits(*this, Molecule)) return false;
  const float xs = std::nearbyint(XPos), ys = std::nearbyint(YPos);
  AppendMolecule(*this, Molecule, [&](TSingleAtom& a) {
    a.RX = static_cast<float>(XRoundForDC(Scale * a.RX + xs));
    a.RY = static_cast<float>(YRoundForDC(Scale * a.RY + ys));
    a.RZ = Scale * a.RZ;
  });
  return true;
}

bool TEditedMolecule::AddMoleculeNoScale(const TSimpleMolecule& Molecule) {
  if (!WithinLimits(*this, Molecule)) return false;
  AppendMolecule(*this, Molecule, [](TSingleAtom&) {});
  return true;
}

bool TEditedMolecule::addMoleculeAutoScale(const TSimpleMolecule& molecule) {
  const uint32_t m = molecule.FAtom->NAtoms();
  if (m == 0) return true;
  if (FAtom->NAtoms() == 0) {
    MoleculeCopy(&molecule);
    return true;
  }
  if (!WithinLimits(*this, molecule)) return false;
  const auto scaleOf = [](const TSimpleMolecule& mol) {
    // Falls back from bond length to atom distance to 1, so the division by g below has a positive
    // divisor.
    float d = mol.FBond->NBonds() > 0 ? mol.AverageBondLength() : 0;
    if (d <= 0) d = mol.AverageAtomDistance();
    return d > 0 ? d : 1.0f;
  };
  const float d = scaleOf(*this), g = scaleOf(molecule);
  float maxX = FAtom->RX(1), minY = FAtom->RY(1), maxY = minY;
  for (uint32_t i = 2; i <= FAtom->NAtoms(); ++i) {
    maxX = std::max(maxX, FAtom->RX(i));
    minY = std::min(minY, FAtom->RY(i));
    maxY = std::max(maxY, FAtom->RY(i));
  }
  float mx = molecule.FAtom->RX(1), my1 = molecule.FAtom->RY(1), my2 = my1;
  for (uint32_t i = 2; i <= m; ++i) {
    mx = std::min(mx, molecule.FAtom->RX(i));
    my1 = std::min(my1, molecule.FAtom->RY(i));
    my2 = std::max(my2, molecule.FAtom->RY(i));
  }
  AppendMolecule(*this, molecule, [&](TSingleAtom& a) {
    // The left edge of the new part lands two lengths d to the right of the old right edge, with
    // the vertical middles level. With maxX 100, d 30 and g 1.5, the leftmost atom goes to 160 and
    // one lying 1.5 further right to 190.
    a.RX = maxX + 2 * d + (a.RX - mx) * d / g;
    a.RY = (minY + maxY) / 2 + (a.RY - (my1 + my2) / 2) * d / g;
  });
  return true;
}

void TEditedMolecule::AddBrackets(int AN1, int AN2, int BracketType, int UnitType, int GroupNo) {
  const int n = static_cast<int>(FAtom->NAtoms());
  if (AN1 < 1 || AN1 > n || AN2 < 1 || AN2 > n) return;
  const auto has = [](uint16_t x, uint16_t y, int a) { return x == a || y == a; };
  for (uint32_t i = 1; i <= FBrackets->MaxIndex(); ++i) {
    const uint16_t p1 = FBrackets->BOND1(i, 1), p2 = FBrackets->BOND1(i, 2);
    const uint16_t q1 = FBrackets->BOND2(i, 1), q2 = FBrackets->BOND2(i, 2);
    // The same two atoms in either order mean the same bracket, which is updated instead of being
    // added twice. An end of 0 cannot match, because both atom numbers are at least 1.
    if ((has(p1, p2, AN1) && has(q1, q2, AN2)) || (has(p1, p2, AN2) && has(q1, q2, AN1))) {
      FBrackets->SetBT(i, static_cast<uint8_t>(BracketType));
      FBrackets->SetUT(i, static_cast<uint8_t>(UnitType));
      FBrackets->SetGroupNo(i, static_cast<uint16_t>(GroupNo));
      return;
    }
  }
  TSingleBracket br{};
  TBracketArray::BracketZero(br);
  br.BTYPE = static_cast<uint8_t>(BracketType);
  br.UTYPE = static_cast<uint8_t>(UnitType);
  br.GroupNo = static_cast<uint16_t>(GroupNo);
  br.BOND1[0] = static_cast<uint16_t>(AN1);
  br.BOND2[0] = static_cast<uint16_t>(AN2);
  FBrackets->Append(&br, 1);
  DefineConn();
}

void TEditedMolecule::DeleteBrackets(int BN) {
  if (BN >= 1 && static_cast<uint32_t>(BN) <= FBrackets->MaxIndex())
    FBrackets->Delete(static_cast<uint32_t>(BN), 1);
  DefineConn();
}

// Works in two stages: first atoms that have no bonds or lie only in rings without a hetero atom
// are deleted, then bonds outside rings are dropped. The result is true only when atoms were
// removed; dropped bonds alone do not set it.
bool TEditedMolecule::RemoveCondenced(bool DeleteDoubleAttached, bool DeleteSingleAttached) {
  const auto refresh = [this] {
    DefineConn();
    DetermineFormula();
    AllAboutCycles();
  };
  refresh();
  bool result = false;
  uint32_t nb = FBond->NBonds();
  std::vector<bool> marked(nb + 1, false);
  TBondConnection bk(std::max<uint32_t>(FAtom->NAtoms(), 1));
  DefineBondConnection(bk);
  TListar ring(std::max<uint32_t>(ListarSize(), WorkListSize));
  for (uint32_t b = 1; b <= nb; ++b) {
    if (FBond->DB(b) < 2) {
      marked[b] = true;
      continue;
    }
    uint16_t size = 0;
    VaweBond(static_cast<uint16_t>(b), bk, size, ring);
    bool hetero = false;
    for (uint32_t k = 1; k <= size && !hetero; ++k) {
      const uint32_t rb = ring.Data(k);
      hetero = TAtomArray::IsHetero(FAtom->NA(FBond->AT(rb, 1))) ||
               TAtomArray::IsHetero(FAtom->NA(FBond->AT(rb, 2)));
    }
    // One hetero atom protects the whole ring found for a bond. A carbon shared with such a ring
    // therefore stays, even if its other ring is all carbon.
    if (hetero)
      for (uint32_t k = 1; k <= size; ++k) marked[ring.Data(k)] = true;
  }
  std::vector<bool> keep(FAtom->NAtoms() + 1, false);
  for (uint32_t b = 1; b <= nb; ++b)
    if (marked[b]) keep[FBond->AT(b, 1)] = keep[FBond->AT(b, 2)] = true;
  // Counting down keeps the numbers still to be tested valid while atoms are deleted.
  for (uint32_t a = FAtom->NAtoms(); a >= 1; --a)
    if (!keep[a]) {
      DeleteAtom(a);
      result = true;
    }
  // The deletions have renumbered the structure and may have opened rings, so the ring data is
  // rebuilt before DB is read again.
  refresh();
  nb = FBond->NBonds();
  std::vector<bool> ringAtom(FAtom->NAtoms() + 1, false);
  for (uint32_t b = 1; b <= nb; ++b)
    if (FBond->DB(b) >= 2) ringAtom[FBond->AT(b, 1)] = ringAtom[FBond->AT(b, 2)] = true;
  std::vector<bool> drop(nb + 1, false);
  for (uint32_t b = 1; b <= nb; ++b) {
    if (FBond->DB(b) >= 2) continue;
    // Every bond outside a ring goes, with one exception: when DeleteDoubleAttached is set and
    // DeleteSingleAttached is not, a double bond touching a ring atom stays.
    if (FBond->TB(b) != btDouble || (DeleteDoubleAttached && DeleteSingleAttached))
      drop[b] = true;
    else
      drop[b] = !(DeleteDoubleAttached && (ringAtom[FBond->AT(b, 1)] || ringAtom[FBond->AT(b, 2)]));
  }
  for (uint32_t b = nb; b >= 1; --b)
    if (drop[b]) DeleteBond(b);
  refresh();
  if (DeleteUnconnected() > 0) result = true;
  for (uint32_t b = 1; b <= FBond->NBonds(); ++b) {
    if (FBond->BEnumerator(b) == 0) continue;
    FBond->SetBEnumerator(b, 0);
    if (FBond->DB(b) != 2 && FBond->DB(b) != 3) FBond->SetTB(b, btAromatic);
  }
  return result;
}
