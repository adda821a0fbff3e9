// From drawings to atom parities and back: the parity of a wedged centre from the numbering of its
// neighbours, and the choice and orientation of a wedge that reproduces a parity or an R/S label.

#include <algorithm>
#include <cmath>
#include <vector>

#include "molecule/simplemolecule.h"

namespace {

// btWedgeEither is left out on purpose: it gives no up or down, so no parity can be computed from
// it, and CalculateAStereodescriptors handles it in a pass of its own.
bool IsWedge(uint8_t type) {
  return type == btWedgeUp || type == btWedgeDown;
}

bool IsSingleKind(uint8_t type) {
  return type == btSingle || IsWedge(type);
}

// The atom must be one of the bond's two ends; for any other atom the first end comes back
// unnoticed.
uint16_t OtherAtom(const TBondArray& bonds, uint32_t bond, uint32_t atom) {
  return bonds.AT(bond, 1) == atom ? bonds.AT(bond, 2) : bonds.AT(bond, 1);
}

// The bonds at an atom in table order.
std::vector<uint16_t> BondsAt(const TBondArray& bonds, uint32_t atom) {
  std::vector<uint16_t> list;
  for (uint32_t b = 1; b <= bonds.NBonds(); ++b)
    if (bonds.AT(b, 1) == atom || bonds.AT(b, 2) == atom) list.push_back(static_cast<uint16_t>(b));
  return list;
}

struct TUnit {
  double x = 0, y = 0;
};

// The unit direction from an atom along a bond; (0, 0) for a bond of length 0.
TUnit UnitFrom(const TAtomArray& atoms, const TBondArray& bonds, uint32_t bond, uint32_t atom) {
  const uint16_t other = OtherAtom(bonds, bond, atom);
  const double dx = atoms.RX(other) - atoms.RX(atom), dy = atoms.RY(other) - atoms.RY(atom);
  const double l = std::sqrt(dx * dx + dy * dy);
  // A zero direction gives a dot product of 0 with every other bond, so a bond of no length ranks
  // as if it were perpendicular, and nothing is divided by zero.
  return l > 0 ? TUnit{dx / l, dy / l} : TUnit{};
}

// Makes the given atom end 1 of the bond, because a wedge belongs to the centre at its first end.
// The atom must already be an end of the bond, since any mismatch with end 1 causes a swap.
void Orient(TBondArray& bonds, uint32_t bond, uint16_t first) {
  TSingleBond rec = bonds.Data(bond);
  if (rec.AT[0] != first) std::swap(rec.AT[0], rec.AT[1]);
  bonds.SetData(bond, rec);
}

}  // namespace

// Returns 1 or 2 for the parity and 0 where none can be read. BNumber 0 picks the first wedge that
// starts at the atom; a BNumber passed in must itself be such a wedge, as its second end is taken
// for the raised or lowered neighbour.
int TSimpleMolecule::SingleAtomicDescriptor(int ANumber, int BNumber, bool UseEnumerator) const {
  const int n = static_cast<int>(FAtom->NAtoms());
  if (ANumber < 1 || ANumber > n) return 0;
  const int nb = FAtom->NB(ANumber);
  std::vector<uint16_t> neighbours;
  for (int k = 1; k <= nb; ++k) neighbours.push_back(FAtom->AC(ANumber, k));
  // With UseEnumerator the neighbours are ordered by FragIndex instead of atom number, and one
  // neighbour still at 0 leaves the order undefined.
  if (UseEnumerator)
    for (uint16_t x : neighbours)
      if (FAtom->Data(x).FragIndex == 0) return 0;
  if (BNumber == 0) {
    for (uint32_t b = 1; b <= FBond->NBonds() && BNumber == 0; ++b)
      if (IsWedge(FBond->TB(b)) && FBond->AT(b, 1) == ANumber) BNumber = static_cast<int>(b);
    if (BNumber == 0) return 0;
  }
  if (BNumber < 0 || static_cast<uint32_t>(BNumber) > FBond->NBonds() || nb <= 2) return 0;
  std::stable_sort(neighbours.begin(), neighbours.end(), [&](uint16_t a, uint16_t b) {
    return UseEnumerator ? FAtom->Data(a).FragIndex < FAtom->Data(b).FragIndex : a < b;
  });
  const uint16_t far = FBond->AT(static_cast<uint32_t>(BNumber), 2);
  uint16_t chosen[3] = {neighbours[0], neighbours[1], neighbours[2]};
  // Of four neighbours the wedged one is dropped and the last takes its slot. With neighbours 1,
  // 2, 3, 4 and the wedge to 2, the directions compared are those of 1, 4, 3.
  if (nb == 4)
    for (uint16_t& x : chosen)
      if (x == far) x = neighbours[3];
  TUnit d[3];
  for (int k = 0; k < 3; ++k) {
    const double dx = FAtom->RX(chosen[k]) - FAtom->RX(ANumber);
    const double dy = FAtom->RY(chosen[k]) - FAtom->RY(ANumber);
    const double l = std::sqrt(dx * dx + dy * dy);
    if (l == 0) return 0;
    d[k] = TUnit{dx / l, dy / l};
  }
  // A pseudo-angle from d1 that falls steadily as the angle grows towards positive cross products.
  auto pseudoAngle = [&](const TUnit& v) {
    // The value runs from 1 at 0 degrees through 0 at 90 and -1 at 180 to nearly -3 before the
    // full turn, so directions can be ordered without an arctangent.
    const double c = d[0].x * v.y - d[0].y * v.x;
    const double p = d[0].x * v.x + d[0].y * v.y;
    return c >= 0 ? p : -2 - p;
  };
  const double a2 = pseudoAngle(d[1]), a3 = pseudoAngle(d[2]);
  if (a2 == a3) return 0;
  // For three neighbours at 0, 120 and 240 degrees the values are -0.5 and -1.5, so the flag is
  // true: an up wedge gives 1 and a down wedge 2.
  bool flag = a2 > a3;
  if (FBond->TB(static_cast<uint32_t>(BNumber)) == btWedgeDown) flag = !flag;
  // Putting the fourth neighbour into another's slot is one exchange and reverses the parity. When
  // the wedge goes to the fourth itself no exchange took place, so the flag is turned here to keep
  // both cases consistent.
  if (nb == 4 && far == neighbours[3]) flag = !flag;
  return flag ? 1 : 2;
}

// Fills List with one entry per atom, atom a at index a - 1: 0 for none, 1 or 2 from a wedge, 3
// for an undefined centre.
void TSimpleMolecule::CalculateAStereodescriptors(TInt32List& List) {
  DefineConn();
  const uint32_t n = FAtom->NAtoms();
  List.SetCount(static_cast<int32_t>(n));
  for (uint32_t i = 0; i < n; ++i) List.setAsLongint(static_cast<int32_t>(i), 0);
  for (uint32_t b = 1; b <= FBond->NBonds(); ++b) {
    if (!IsWedge(FBond->TB(b))) continue;
    const uint16_t a = FBond->AT(b, 1);
    // The first wedge that yields a parity decides; a result of 0 leaves the atom open to its
    // later wedges.
    if (a == 0 || a > n || List.getAsLongint(a - 1) != 0) continue;
    if (FAtom->NB(a) == 3 || FAtom->NB(a) == 4)
      List.setAsLongint(a - 1, SingleAtomicDescriptor(a, static_cast<int>(b), false));
  }
  // This pass must follow the wedges, so that 3 goes only to atoms still at 0. Both ends of the
  // bond are considered, unlike a wedge, which counts for its first end alone.
  for (uint32_t b = 1; b <= FBond->NBonds(); ++b) {
    if (FBond->TB(b) != btWedgeEither) continue;
    for (int end = 1; end <= 2; ++end) {
      const uint16_t a = FBond->AT(b, end);
      if (a == 0 || a > n || List.getAsLongint(a - 1) != 0) continue;
      if (FAtom->NA(a) == 6 && FAtom->NB(a) > 2) List.setAsLongint(a - 1, 3);
    }
  }
}

// Draws the wedge that makes SingleAtomicDescriptor return the given parity. A centre that already
// has a wedge starting at it is left unchanged.
void TSimpleMolecule::AssignBondFromStereodescriptor(int AtomNo, int AtomChirality, bool /*ignoreH*/) {
  if (AtomChirality == 0 || AtomNo < 1 || static_cast<uint32_t>(AtomNo) > FAtom->NAtoms()) return;
  const int nb = FAtom->NB(AtomNo);
  if (nb < 3 || nb > 4) return;
  const std::vector<uint16_t> bonds = BondsAt(*FBond, static_cast<uint32_t>(AtomNo));
  bool hasDouble = false;
  for (uint16_t b : bonds) {
    if (IsWedge(FBond->TB(b)) && FBond->AT(b, 1) == AtomNo) return;
    hasDouble = hasDouble || FBond->TB(b) == btDouble;
  }
  const int na = FAtom->NA(AtomNo);
  if (hasDouble && !((na == 15 || na == 16) && nb == 4)) return;

  uint16_t chosen = 0;
  if (nb == 3) {
    for (uint16_t b : bonds)
      if (chosen == 0 && FBond->TB(b) == btSingle && FBond->DB(b) <= 2) chosen = b;
    for (uint16_t b : bonds)
      if (chosen == 0 && FBond->TB(b) == btSingle) chosen = b;
  } else {
    // The two closest bonds.
    uint16_t first = 0, second = 0;
    double best = 0;
    for (size_t i = 0; i < bonds.size(); ++i)
      for (size_t j = i + 1; j < bonds.size(); ++j) {
        const TUnit u = UnitFrom(*FAtom, *FBond, bonds[i], static_cast<uint32_t>(AtomNo));
        const TUnit v = UnitFrom(*FAtom, *FBond, bonds[j], static_cast<uint32_t>(AtomNo));
        const double dot = u.x * v.x + u.y * v.y;
        // The larger dot product means the smaller angle: bonds 60 degrees apart give 0.5 and beat
        // a right angle at 0. Ties keep the earlier pair.
        if (first == 0 || dot > best) {
          best = dot;
          first = bonds[i];
          second = bonds[j];
        }
      }
    const auto singleChain = [&](uint16_t b) { return FBond->TB(b) == btSingle && FBond->DB(b) < 2; };
    const auto single = [&](uint16_t b) { return FBond->TB(b) == btSingle; };
    const auto dbl = [&](uint16_t b) { return FBond->TB(b) == btDouble; };
    if (singleChain(first))
      chosen = first;
    else if (singleChain(second))
      chosen = second;
    else if (single(first))
      chosen = first;
    else if (single(second))
      chosen = second;
    else if (dbl(first))
      chosen = first;
    else if (dbl(second))
      chosen = second;
  }
  if (chosen == 0) return;
  Orient(*FBond, chosen, static_cast<uint16_t>(AtomNo));
  // A wedge takes the place of the bond's type, so the double bond is first made single, and NC is
  // shifted by +1 at the centre and -1 at the other atom, leaving their sum unchanged.
  if (FBond->TB(chosen) == btDouble) {
    FBond->SetTB(chosen, btSingle);
    const uint16_t other = FBond->AT(chosen, 2);
    FAtom->SetNC(static_cast<uint32_t>(AtomNo), FAtom->NC(AtomNo) + 1);
    FAtom->SetNC(other, FAtom->NC(other) - 1);
  }
  FBond->SetTB(chosen, btWedgeUp);
  // The geometry is tried rather than derived: up, then down, and back to a plain bond if neither
  // matches, as with a parity of 3.
  if (SingleAtomicDescriptor(AtomNo, chosen, false) != AtomChirality) {
    FBond->SetTB(chosen, btWedgeDown);
    if (SingleAtomicDescriptor(AtomNo, chosen, false) != AtomChirality) FBond->SetTB(chosen, btSingle);
  }
}

// Draws a wedge that makes AnalizeRS agree with the label stored in AStereo. Preference goes to a
// bond to an atom of NA 1, then to a bond outside rings, then to the most crowded direction.
void TSimpleMolecule::createStereoBonds(int cha1) {
  if (cha1 < 1 || static_cast<uint32_t>(cha1) > FAtom->NAtoms()) return;
  const auto centre = static_cast<uint32_t>(cha1);
  const std::vector<uint16_t> bonds = BondsAt(*FBond, centre);
  std::vector<TUnit> dirs;
  int singles = 0;
  for (uint16_t b : bonds) {
    dirs.push_back(UnitFrom(*FAtom, *FBond, b, centre));
    if (IsSingleKind(FBond->TB(b))) ++singles;
  }
  if (singles == 0 || bonds.size() < 3 || bonds.size() > 4) return;

  // Only single bonds may become wedges: a double bond made a wedge would lose its order.
  uint16_t chosen = 0;
  for (uint16_t b : bonds)
    if (IsSingleKind(FBond->TB(b)) && (FAtom->NA(FBond->AT(b, 1)) == 1 || FAtom->NA(FBond->AT(b, 2)) == 1))
      chosen = b;
  if (chosen == 0) {
    TListar work(ListarSize());
    int chainBonds = 0;
    for (uint16_t b : bonds) {
      uint16_t size = 0;
      if (RingBond(b, work, size)) continue;
      ++chainBonds;
      if (!IsSingleKind(FBond->TB(b))) continue;
      // The first single chain bond is a fallback; a bond with an end of one neighbour replaces
      // it, and the last such bond wins.
      if (chosen == 0 || FAtom->NB(FBond->AT(b, 1)) == 1 || FAtom->NB(FBond->AT(b, 2)) == 1) chosen = b;
    }
    // With four bonds and several outside rings, the choice is left to the geometry below.
    if (chainBonds > 1 && bonds.size() == 4) chosen = 0;
  }
  if (chosen == 0) {
    // The single bond in the most crowded direction: the largest closeness to another bond plus
    // the closeness it displaced.
    double bestSum = -1;
    for (size_t i = 0; i < bonds.size(); ++i) {
      if (!IsSingleKind(FBond->TB(bonds[i]))) continue;
      double largest = -1, displaced = -1;
      for (size_t j = 0; j < bonds.size(); ++j) {
        // Closeness is 1 plus the cosine of the angle: 0 for opposite bonds, 1 at right angles, 2
        // for the same direction.
        const double value = i == j ? 0 : 1 + dirs[i].x * dirs[j].x + dirs[i].y * dirs[j].y;
        if (value > largest) {
          displaced = largest;
          largest = value;
        }
      }
      const double sum = largest + displaced;
      if (sum > bestSum) {
        bestSum = sum;
        chosen = bonds[i];
      }
    }
  }
  if (chosen == 0) return;
  // Must precede the trials below, since the wedge has to start at the centre. A wedge already on
  // this bond is overwritten, and is lost if neither direction gives the wanted label.
  Orient(*FBond, chosen, static_cast<uint16_t>(cha1));
  const uint8_t wanted = FAtom->AStereo(centre);
  uint16_t rsn = 0;
  FBond->SetTB(chosen, btWedgeUp);
  AnalizeRS(static_cast<uint16_t>(cha1), rsn, false);
  if (rsn != wanted) {
    FBond->SetTB(chosen, btWedgeDown);
    AnalizeRS(static_cast<uint16_t>(cha1), rsn, false);
    if (rsn != wanted) FBond->SetTB(chosen, btSingle);
  }
}

bool TSimpleMolecule::CanPickUpWithStereoBond(int ATN, const TBondConnection* BK, TListar* List) {
  if (ATN < 1 || static_cast<uint32_t>(ATN) > FAtom->NAtoms()) return false;
  const int na = FAtom->NA(ATN);
  const int nb = FAtom->NB(ATN);
  if (!((na == 6 && nb >= 3) || (na == 7 && nb >= 2) || (na == 15 && nb == 4))) return false;
  std::vector<uint16_t> bonds;
  if (BK) {
    for (int k = 1; k <= BK->NB(static_cast<uint32_t>(ATN)); ++k)
      bonds.push_back(BK->BN(static_cast<uint32_t>(ATN), k));
  } else {
    bonds = BondsAt(*FBond, static_cast<uint32_t>(ATN));
  }
  // Atoms of NA 15 skip this test, so a double bond does not rule them out.
  if (na == 6 || na == 7)
    for (uint16_t b : bonds)
      if (FBond->TB(b) == btDouble || FBond->TB(b) == btTriple) return false;
  TListar ownList(6);
  // A caller that passes List gets the ranking back in it; otherwise a local one serves.
  TListar& ranked = List ? *List : ownList;
  bool hasDouble = false;
  int16_t noBondStereo = 0;
  uint16_t count = 0;
  RankSubstituents(static_cast<uint16_t>(ATN), 0, hasDouble, ranked, noBondStereo, count);
  if (count == 3 || count == 4) {
    bool complete = true;
    for (uint32_t k = 1; k <= count; ++k) complete = complete && ranked.GetData(k) != 0;
    if (complete) return true;
  }
  // Without a complete ranking of three or four substituents, one bond with DB above 1 is still
  // enough to accept the atom.
  for (uint16_t b : bonds)
    if (FBond->DB(b) > 1) return true;
  return false;
}
