// Hydrogens: implicit counts from valence, bonds and charge, and the conversion between implicit
// hydrogens and explicit hydrogen atoms.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "molecule/randomsource.h"
#include "molecule/rings.h"
#include "molecule/simplemolecule.h"

namespace {

constexpr uint32_t MaxAtomsForNewHydrogen = 999;

// Valence left for hydrogens: NV - bond orders (an aromatic bond counts 1) - |charge| - radical.
int Deficit(const TAtomArray& atoms, uint32_t i) {
  return atoms.NV(i) - atoms.CurrValence(i) - std::abs(atoms.NC(i)) - atoms.RL(i);
}

}  // namespace

int TSimpleMolecule::GetImplicitNH(int AtomN) const {
  if (AtomN < 1 || static_cast<uint32_t>(AtomN) > FAtom->NAtoms()) return 0;
  const uint32_t i = static_cast<uint32_t>(AtomN);
  int v = FAtom->NV(i);
  const int na = FAtom->NA(i), nc = FAtom->NC(i);
  if (na == 7 && nc == 1) v = 5;
  if ((na == 8 || na == 16) && nc == 1) v = 4;
  if (na == 15 && FAtom->CurrValence(i) == 4) v = 5;
  const int n = v - FAtom->CurrValence(i) - std::abs(nc) - FAtom->RL(i);
  return n < 0 ? 0 : n;
}

int TSimpleMolecule::GetNH(int AtomN) {
  int n = GetImplicitNH(AtomN);
  if (n == 0 && (AtomN < 1 || static_cast<uint32_t>(AtomN) > FAtom->NAtoms())) return 0;
  const uint32_t i = static_cast<uint32_t>(AtomN);
  for (int k = 1; k <= FAtom->NB(i); ++k) {
    const uint16_t a = FAtom->AC(i, k);
    if (a >= 1 && a <= FAtom->NAtoms() && FAtom->NA(a) == 1) ++n;
  }
  return n;
}

namespace {

// AverageBondLength's sum, bond by bond in the same order, carried along while hydrogens are added
// so that each one need not measure every bond again.
class TLengthSum {
 public:
  float Average(const TSimpleMolecule& M) {
    const uint32_t n = M.FBond->NBonds();
    if (FBonds != n) {  // first use, or bonds changed behind our back
      FSum = 0;
      for (uint32_t b = 1; b <= n; ++b) FSum += M.BondLength(static_cast<uint16_t>(b));
      FBonds = n;
    }
    return n == 0 ? 1.0f : static_cast<float>(FSum / n);
  }
  // A bond was appended: adds its length when the sum was current.
  void Appended(const TSimpleMolecule& M) {
    const uint32_t n = M.FBond->NBonds();
    if (FBonds + 1 != n) return;
    FSum += M.BondLength(static_cast<uint16_t>(n));
    FBonds = n;
  }

 private:
  double FSum = 0;
  uint32_t FBonds = UINT32_MAX;
};

// AddDefaultHydrogen; Lengths, when given, keeps the bond lengths' sum from one hydrogen to the next.
bool AddHydrogen(TSimpleMolecule& M, int ATN, bool forStereo, TLengthSum* Lengths) {
  TAtomArray& atoms = *M.FAtom;
  TBondArray& bonds = *M.FBond;
  const uint32_t n = atoms.NAtoms();
  if (n >= MaxAtomsForNewHydrogen || ATN < 1 || static_cast<uint32_t>(ATN) > n) return false;
  const uint32_t atom = static_cast<uint32_t>(ATN);
  const int nb = atoms.NB(atom);
  if (nb >= 20) return false;

  TSingleAtom h{};
  TAtomArray::AtomZero(h);
  h.NA = 1;
  h.NV = TAtomArray::ValencyOfAtom(1);
  float xv = 1, yv = 0;
  M.UnitVector(static_cast<uint16_t>(atom), xv, yv);
  const float ax = atoms.RX(atom), ay = atoms.RY(atom);

  bool placed = false;
  if (forStereo) {
    // A stereo centre drawn with three bonds all at least 90 degrees apart: the hydrogen takes the
    // place of the wedge's far atom, so that the wedge keeps its meaning.
    std::vector<float> dx, dy;
    bool usable = true;
    for (uint32_t b = 1; b <= bonds.NBonds() && usable; ++b) {
      if (bonds.AT(b, 1) != atom && bonds.AT(b, 2) != atom) continue;
      const uint16_t other = bonds.AT(b, 1) == atom ? bonds.AT(b, 2) : bonds.AT(b, 1);
      const float ox = atoms.RX(other) - ax, oy = atoms.RY(other) - ay;
      const float len = std::sqrt(ox * ox + oy * oy);
      if (len == 0) {
        usable = false;
      } else {
        dx.push_back(ox / len);
        dy.push_back(oy / len);
      }
    }
    for (uint32_t b = 1; b <= bonds.NBonds() && usable; ++b) {
      if (bonds.AT(b, 1) != atom && bonds.AT(b, 2) != atom) continue;
      const uint8_t tb = bonds.TB(b);
      if (tb == btDouble) break;
      if ((tb == btWedgeUp || tb == btWedgeDown) && bonds.AT(b, 1) == atom && nb == 3) {
        if (dx.size() == 3) {
          bool wide = true;
          for (int p = 0; p < 3; ++p)
            for (int q = p + 1; q < 3; ++q) wide = wide && dx[p] * dx[q] + dy[p] * dy[q] <= 0;
          if (wide) {
            h.RX = atoms.RX(bonds.AT(b, 2));
            h.RY = atoms.RY(bonds.AT(b, 2));
            placed = true;
          }
        }
        break;
      }
    }
  }
  if (!placed) {
    // The jitter is drawn from the source as it stands (callers seed it once per molecule); a
    // molecule without bond lengths gets none, so nothing is drawn for it.
    const float average = Lengths ? Lengths->Average(M) : M.AverageBondLength();
    if (average != 0) {
      xv += static_cast<float>((MoleculeRandom() - 0.5) * average / 1000);
      yv += static_cast<float>((MoleculeRandom() - 0.5) * average / 1000);
    }
    float r = average;
    if (nb > 0) {
      const uint16_t first = atoms.AC(atom, 1);
      r = std::hypot(atoms.RX(first) - ax, atoms.RY(first) - ay);
    }
    if (!(r > 0)) r = 30;
    h.RX = ax + r * xv;
    h.RY = ay + r * yv;
  }
  h.NB = 1;
  h.AC[0] = static_cast<uint16_t>(atom);
  h.CurrValence = 1;
  atoms.Append(&h, 1);
  const uint16_t hNumber = static_cast<uint16_t>(atoms.NAtoms());
  atoms.SetNB(atom, nb + 1);
  atoms.SetAC(atom, nb + 1, hNumber);
  atoms.SetCurrValence(atom, static_cast<uint8_t>(atoms.CurrValence(atom) + 1));
  TSingleBond bond{};
  TBondArray::BondZero(bond);
  bond.AT[0] = static_cast<uint16_t>(atom);
  bond.AT[1] = hNumber;
  bonds.Append(&bond, 1);
  if (Lengths) Lengths->Appended(M);
  return true;
}

}  // namespace

bool TSimpleMolecule::AddDefaultHydrogen(int ATN, bool forStereo) {
  return AddHydrogen(*this, ATN, forStereo, nullptr);
}

bool TSimpleMolecule::AddAllHydrogens(bool forStereo) {
  RandomizeMolecule();
  TLengthSum lengths;
  const uint32_t n = FAtom->NAtoms();
  for (uint32_t i = 1; i <= n; ++i) {
    const int atom = static_cast<int>(i);
    const bool stereo = forStereo && GetImplicitNH(atom) == 1;
    while (GetImplicitNH(atom) > 0)
      if (!AddHydrogen(*this, static_cast<int>(i), stereo, &lengths)) return false;
  }
  return true;
}

// Aromatic bonds count one unit each in the deficit, so an aromatic atom's plain deficit says
// nothing about where the ring's double bonds lie: a pyridine and a pyrrole nitrogen look alike.
// The counts are therefore those of a Kekule form, which is what the InChI library gives for the
// molecule drawn in Kekule form. The Kekule form is a matching over the aromatic bonds (a matched
// bond is double): every atom with aromatic bonds has a capacity, its valence (with the cation
// correction of GetImplicitNH) minus its other bond orders, one unit per aromatic bond, |charge|
// and radical. Atoms of capacity 0 (a ring carbonyl carbon, a substituted nitrogen, a furan
// oxygen) take no double bond. Every other atom must be matched, except uncharged pi donors
// (N, P, O, S ...) and carbanions, which may keep their unit as a hydrogen or lone pair instead:
// that is the pyrrole nitrogen of pyrrole, indole, imidazole or a pyridone. The search takes the
// atoms in atom order, each with the first free partner that lets the rest succeed; an optional
// atom is left unmatched only when no partner does, so that a phthalazine keeps its N=N and gains
// no hydrogens; a lactam nitrogen (next to a ring atom with an exocyclic double bond, as in a
// pyridone, uracil or phthalazinedione) is tried unmatched first. An atom's hydrogens are then its capacity
// minus one when it is matched. When no such matching exists, an atom with aromatic bonds loses one hydrogen
// for the double bond it would carry, except a pi donor with two bonds in an aromatic five-membered ring.
// Atoms without aromatic bonds get GetImplicitNH's count, whose cation valences give [NH+] and [NH3+] their
// hydrogens as the InChI input expects.
namespace {

constexpr int MaxMatchingSteps = 200000;

class TAromaticMatching {
 public:
  TAromaticMatching(const TSimpleMolecule& m, const std::vector<int>& capacity,
                    const std::vector<char>& optional)
      : FCapacity(capacity), FOptional(optional), FPartner(capacity.size(), 0) {
    const uint32_t n = m.FAtom->NAtoms();
    FNeighbours.assign(n + 1, {});
    std::vector<char> exoDouble(n + 1, 0);
    for (uint32_t b = 1; b <= m.FBond->NBonds(); ++b) {
      const uint16_t a1 = m.FBond->AT(b, 1), a2 = m.FBond->AT(b, 2);
      if (a1 == a2 || a1 > n || a2 > n) continue;
      if (m.FBond->TB(b) == btDouble) exoDouble[a1] = exoDouble[a2] = 1;
      if (m.FBond->TB(b) != btAromatic) continue;
      FNeighbours[a1].push_back(a2);
      FNeighbours[a2].push_back(a1);
    }
    FLactam.assign(n + 1, 0);
    for (uint32_t i = 1; i <= n; ++i)
      for (uint16_t j : FNeighbours[i])
        if (FOptional[i] && m.FAtom->NA(i) == 7 && FCapacity[j] < 1 && exoDouble[j]) FLactam[i] = 1;
  }
  // True with Matched() filled when every obligatory atom is matched.
  bool Solve() { return Extend(1); }
  bool Matched(uint32_t i) const { return FPartner[i] != 0; }

 private:
  bool Extend(uint32_t from) {
    if (++FSteps > MaxMatchingSteps) return false;
    uint32_t i = from;
    while (i < FPartner.size() && (FPartner[i] != 0 || FCapacity[i] < 1)) ++i;
    if (i >= FPartner.size()) return true;
    // A lactam nitrogen keeps its hydrogen unless the rest needs its double bond.
    if (FLactam[i] && Extend(i + 1)) return true;
    for (uint16_t j : FNeighbours[i]) {
      if (FPartner[j] != 0 || FCapacity[j] < 1) continue;
      FPartner[i] = j;
      FPartner[j] = static_cast<uint16_t>(i);
      if (Extend(i + 1)) return true;
      FPartner[i] = FPartner[j] = 0;
      if (FSteps > MaxMatchingSteps) return false;
    }
    // An optional atom stays unmatched only when matching it leads nowhere.
    return FOptional[i] && !FLactam[i] && Extend(i + 1);
  }

  const std::vector<int>& FCapacity;
  const std::vector<char>& FOptional;
  std::vector<char> FLactam;  // optional nitrogen next to a ring atom with an exocyclic double bond
  std::vector<uint16_t> FPartner;
  std::vector<std::vector<uint16_t>> FNeighbours;
  int FSteps = 0;
};

}  // namespace

bool TSimpleMolecule::AddAllHydrogensAromatic(bool forStereo) {
  DefineConn();
  AllAboutCycles();
  const uint32_t n = FAtom->NAtoms();
  std::vector<int> otherOrders(n + 1, 0), aromatic(n + 1, 0), fiveRing(n + 1, 0);
  for (uint32_t b = 1; b <= FBond->NBonds(); ++b) {
    const uint16_t a[2] = {FBond->AT(b, 1), FBond->AT(b, 2)};
    for (uint16_t atom : a) {
      if (atom < 1 || atom > n) continue;
      if (FBond->TB(b) == btAromatic) {
        ++aromatic[atom];
        fiveRing[atom] += FBond->DB(b) == 2;
      } else {
        otherOrders[atom] += TBondArray::GetValence(FBond->TB(b));
      }
    }
  }
  std::vector<int> capacity(n + 1, 0);
  std::vector<char> optional(n + 1, 0);
  for (uint32_t i = 1; i <= n; ++i) {
    if (aromatic[i] == 0) continue;
    const int na = FAtom->NA(i), nc = FAtom->NC(i);
    int v = FAtom->NV(i);
    if (na == 7 && nc == 1) v = 5;
    if ((na == 8 || na == 16) && nc == 1) v = 4;
    capacity[i] = v - otherOrders[i] - aromatic[i] - std::abs(nc) - FAtom->RL(i);
    optional[i] = (IsPiDonorElement(na) && nc == 0) || (na == 6 && nc < 0);
  }
  TAromaticMatching matching(*this, capacity, optional);
  const bool matched = matching.Solve();

  std::vector<int> wanted(n + 1, 0);
  std::vector<char> stereo(n + 1, 0);
  for (uint32_t i = 1; i <= n; ++i) {
    int deficit = Deficit(*FAtom, i);
    stereo[i] = forStereo && deficit == 1;
    if (aromatic[i] == 0) {
      deficit = GetImplicitNH(static_cast<int>(i));
    } else {
      if (matched) {
        deficit = capacity[i] - (matching.Matched(i) ? 1 : 0);
      } else if (!(IsPiDonorElement(FAtom->NA(i)) && FAtom->NB(i) == 2 && fiveRing[i] == 2)) {
        --deficit;
      }
    }
    wanted[i] = deficit;
  }
  RandomizeMolecule();
  TLengthSum lengths;
  for (uint32_t i = 1; i <= n; ++i)
    for (int k = 0; k < wanted[i]; ++k)
      if (!AddHydrogen(*this, static_cast<int>(i), stereo[i], &lengths)) return false;
  return true;
}

void TSimpleMolecule::RemoveExplicitHydrogens() {
  const uint32_t n = FAtom->NAtoms();
  bool any = false;
  for (uint32_t i = 1; i <= n && !any; ++i) any = FAtom->NA(i) == 1;
  if (!any) return;
  DefineConn();
  DetermineFormula();
  std::vector<int> before(n + 1, 0);
  for (uint32_t i = 1; i <= n; ++i) {
    FAtom->SetAEnumerator(i, static_cast<uint16_t>(i));
    before[i] = GetNH(static_cast<int>(i));
  }
  for (uint32_t i = n; i >= 1; --i)
    if (FAtom->NA(i) == 1 && FAtom->NB(i) >= 1 && FAtom->IZ(i) == 0 && FAtom->NC(i) == 0) FAtom->Delete(i, 1);
  std::vector<uint16_t> newNumber(n + 1, 0);
  for (uint32_t i = 1; i <= FAtom->NAtoms(); ++i) {
    const uint16_t old = FAtom->AEnumerator(i);
    if (old >= 1 && old <= n) newNumber[old] = static_cast<uint16_t>(i);
  }
  for (uint32_t b = FBond->NBonds(); b >= 1; --b) {
    const uint16_t a1 = FBond->AT(b, 1), a2 = FBond->AT(b, 2);
    const uint16_t n1 = a1 <= n ? newNumber[a1] : 0, n2 = a2 <= n ? newNumber[a2] : 0;
    if (n1 != 0 && n2 != 0) {
      FBond->SetAT(b, 1, n1);
      FBond->SetAT(b, 2, n2);
    } else {
      FBond->Delete(b, 1);
    }
  }
  DefineConn();
  DetermineFormula();
  for (uint32_t i = 1; i <= FAtom->NAtoms(); ++i) {
    const uint16_t old = FAtom->AEnumerator(i);
    if (old < 1 || old > n) continue;
    const int now = GetNH(static_cast<int>(i));
    if (now < before[old]) FAtom->SetNV(i, FAtom->NV(i) + before[old] - now);
  }
}

void TSimpleMolecule::MoveHBondsLast() {
  if (FBond->NBonds() < 2) return;
  uint32_t i = 1, k = FBond->NBonds();
  auto touchesHydrogen = [this](uint32_t b) {
    return FAtom->NA(FBond->AT(b, 1)) == 1 || FAtom->NA(FBond->AT(b, 2)) == 1;
  };
  while (i < k) {
    if (touchesHydrogen(i)) {
      const TSingleBond bi = FBond->Data(i);
      FBond->SetData(i, FBond->Data(k));
      FBond->SetData(k, bi);
      --k;
    } else {
      ++i;
    }
  }
}
