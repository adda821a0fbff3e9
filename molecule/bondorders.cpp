// Bond orders: aromatic bonds to alternating single and double bonds (the Kekule assignment, then
// an older backtracking search on randomly renumbered copies), and raising bond orders between
// atoms that carry more hydrogens than wanted.

#include <cstdlib>
#include <memory>
#include <numeric>
#include <vector>

#include "molecule/kekulize.h"
#include "molecule/randomsource.h"
#include "molecule/rings.h"
#include "molecule/simplemolecule.h"

namespace {

constexpr int ShuffleAttempts = 10;
constexpr int ShuffleSwaps = 100;
// Bounds the rounds of the depth-first loop in Run. Beyond it the search gives up, so a failure
// does not prove that no alternation exists.
constexpr int MaxSearchSteps = 1000;

// Valence electrons of an atom that can take part in an alternation, 0 for any other.
int ValenceElectrons(const TAtomArray& atoms, uint32_t i) {
  // Valence 3 stands for five electrons, except for element 5, which keeps three, and valence 2
  // stands for six. The charge then shifts the count: neutral nitrogen gives 5, its cation 5 - 1 =
  // 4, and a carbon with charge -1 gives 4 + 1 = 5.
  const int na = atoms.NA(i);
  const int valence = TAtomArray::ValencyOfAtom(na);
  int v = valence;
  if (valence == 3 && na != 5) v = 5;
  if (valence == 2) v = 6;
  v -= atoms.NC(i);
  return IsPiDonorElement(na) || valence == 4 ? v : 0;
}

// The older search over one numbering of the molecule: per-bond order L (0 not in the problem,
// 1, 2, 3 undetermined), ring class R (2 five-ring, 1 six-ring, 0 none), per-atom bond lists.
class TBacktrack {
 public:
  // Keeps references to the molecule and its two tables, so these must outlive the search.
  explicit TBacktrack(TSimpleMolecule& m) : FMol(m), FAtoms(*m.FAtom), FBonds(*m.FBond) {}
  bool Run();

 private:
  bool Propagate();
  void Write();
  bool AnyUndetermined() const {
    for (size_t b = 1; b < L.size(); ++b)
      if (L[b] == 3) return true;
    return false;
  }

  TSimpleMolecule& FMol;
  TAtomArray& FAtoms;
  TBondArray& FBonds;
  std::vector<int> L, R, E;                // per bond (1-based) and valence electrons per atom
  std::vector<std::vector<uint16_t>> FAt;  // bonds at each atom in bond-connection order
};

// Draws all forced conclusions from the orders known so far and returns false on a contradiction.
// It changes L alone, so the caller can undo a failed trial. Each change turns at least one 3 into
// 1 or 2, which is why starting again from atom 1 comes to an end.
bool TBacktrack::Propagate() {
  const uint32_t n = FAtoms.NAtoms();
  for (uint32_t i = 1; i <= n;) {
    uint16_t rel[20];
    int nRel = 0;
    for (uint16_t b : FAt[i])
      if (L[b] != 0 && nRel < 20) rel[nRel++] = b;
    bool changed = false;
    if (nRel == 2) {
      const int l1 = L[rel[0]], l2 = L[rel[1]];
      if (l1 == 3 && l2 != 3) {
        // With two bonds in the problem one must be single and the other double, so the order is
        // the complement: 3 - 1 = 2 and 3 - 2 = 1.
        L[rel[0]] = 3 - l2;
        changed = true;
      } else if (l2 == 3 && l1 != 3) {
        L[rel[1]] = 3 - l1;
        changed = true;
      } else if (l1 == 2 && l2 == 2) {
        return false;
      } else if (l1 == 1 && l2 == 1 && !(E[i] >= 5 && R[rel[0]] == 2 && R[rel[1]] == 2)) {
        // Two single bonds are allowed only where the atom has five or more electrons and both
        // bonds are five-ring bonds, as for the nitrogen of pyrrole.
        return false;
      }
    } else if (nRel == 3) {
      // k counts the bonds known to be single and l those known to be double.
      int k = 0, l = 0;
      for (int j = 0; j < 3; ++j) {
        k += L[rel[j]] == 1;
        l += L[rel[j]] == 2;
      }
      if (l > 1) return false;
      // The k < 2 test skips an atom that is already settled. Without it such an atom would report
      // a change each time and the loop would never end.
      if (l == 1 && k < 2) {
        for (int j = 0; j < 3; ++j)
          if (L[rel[j]] != 2) L[rel[j]] = 1;
        changed = true;
      } else if (k + l == 2) {
        // Only two singles and one open bond reach this branch, so the open one must be the
        // double.
        for (int j = 0; j < 3; ++j)
          if (L[rel[j]] == 3) L[rel[j]] = 2;
        changed = true;
      } else if (k == 3 && E[i] != 5) {
        return false;
      }
    }
    i = changed ? 1 : i + 1;
  }
  return true;
}

// Call only when AnyUndetermined is false: an order still at 3 would be stored as a triple bond.
void TBacktrack::Write() {
  for (size_t b = 1; b < L.size(); ++b)
    if (L[b] != 0) FBonds.SetTB(static_cast<uint32_t>(b), L[b]);
}

// Needs current ring codes in DB, which the callers get from AllAboutCycles. Rejects atoms that
// cannot take part, fixes what the electron counts force, then searches the rest. Bond types are
// written only on success.
bool TBacktrack::Run() {
  const uint32_t n = FAtoms.NAtoms(), m = FBonds.NBonds();
  bool aromatic = false;
  for (uint32_t b = 1; b <= m; ++b) aromatic = aromatic || FBonds.TB(b) == btAromatic;
  if (m == 0 || !aromatic) return true;

  L.assign(m + 1, 0);
  R.assign(m + 1, 0);
  for (uint32_t b = 1; b <= m; ++b) {
    const bool arom = FBonds.TB(b) == btAromatic;
    // Codes 2 and 3 are aromatic five- and six-rings. Codes 6 and 7 are plain ring sizes 5 and 6
    // plus one, and count only when the bond itself is typed aromatic.
    switch (FBonds.DB(b)) {
      case 2:
        R[b] = 2;
        break;
      case 3:
        R[b] = 1;
        break;
      case 6:
        R[b] = arom ? 2 : 0;
        break;
      case 7:
        R[b] = arom ? 1 : 0;
        break;
      default:
        // An aromatic bond must lie in a five- or six-membered ring.
        if (arom) return false;
    }
  }
  TBondConnection bk(std::max<uint32_t>(n, 1));
  FMol.DefineBondConnection(bk);
  FAt.assign(n + 1, {});
  E.assign(n + 1, 0);
  for (uint32_t i = 1; i <= n; ++i)
    for (int k = 1; k <= bk.NB(i); ++k) FAt[i].push_back(bk.BN(i, k));

  // A counts the bonds at an atom with a ring class and O the others. A nonzero RL takes up one
  // more place in O.
  std::vector<int> A(n + 1, 0), O(n + 1, 0);
  for (uint32_t i = 1; i <= n; ++i) {
    for (uint16_t b : FAt[i]) (R[b] != 0 ? A[i] : O[i])++;
    if (FAtoms.Data(i).RL != 0) ++O[i];
    if (A[i] == 0) continue;
    // A ring passes through an atom by two bonds, so a single one cannot be alternated. Two
    // outside bonds are accepted only on an element of valence 3.
    if (A[i] == 1 || A[i] > 3 || O[i] > 2 || std::abs(FAtoms.NC(i)) > 1 ||
        (O[i] == 2 && TAtomArray::ValencyOfAtom(FAtoms.NA(i)) != 3))
      return false;
  }
  for (uint32_t b = 1; b <= m; ++b) {
    const uint8_t tb = FBonds.TB(b);
    // Single and double bonds already placed in an aromatic ring join the problem as fixed orders,
    // so the open bonds have to fit around them.
    L[b] = tb == btAromatic ? 3 : (tb == btSingle || tb == btDouble) && R[b] != 0 ? tb : 0;
  }

  for (uint32_t i = 1; i <= n; ++i) {
    if (A[i] == 0) continue;
    const int e = E[i] = ValenceElectrons(FAtoms, i);
    auto has = [&](auto test) {
      for (uint16_t b : FAt[i])
        if (test(b)) return true;
      return false;
    };
    auto undeterminedToSingle = [&] {
      for (uint16_t b : FAt[i])
        if (L[b] == 3) L[b] = 1;
    };
    // Holds for an atom that can give a lone pair to the ring: it has no six-ring bond and no
    // double bond yet.
    auto noSixRingNoDouble = [&] {
      return !has([&](uint16_t b) { return R[b] == 1; }) && !has([&](uint16_t b) { return L[b] == 2; });
    };
    // Electron counts decide what is forced before any search. Five electrons with two ring bonds
    // and nothing else attached stay open, as for the nitrogen of pyridine, while six electrons,
    // as for the oxygen of furan, make the open ring bonds single.
    switch (e) {
      case 3:
        if (A[i] > 2 || O[i] != 0) return false;
        break;
      case 4:
        break;
      case 5:
        if (A[i] > 2) {
          // Where three ring bonds meet at a five-electron atom, at least two must belong to
          // five-rings for all of them to be single.
          int five = 0;
          for (uint16_t b : FAt[i]) five += R[b] == 2;
          if (five < 2 || has([&](uint16_t b) { return L[b] == 2; })) return false;
          undeterminedToSingle();
        } else if (O[i] == 1) {
          if (!noSixRingNoDouble()) return false;
          undeterminedToSingle();
        }
        break;
      case 6:
        if (A[i] < 2 || !noSixRingNoDouble()) return false;
        undeterminedToSingle();
        break;
      default:
        return false;
    }
  }

  if (!Propagate()) return false;
  if (!AnyUndetermined()) {
    Write();
    return true;
  }

  // Depth-first search over the undetermined bonds: single first, then double, backtracking to
  // the nearest earlier choice still untried as double.
  std::vector<int> C(m + 1, 0);
  // C is 0 for a bond that was settled before the search, otherwise the order to try next: 1
  // first, then 2.
  for (uint32_t b = 1; b <= m; ++b) C[b] = L[b] == 3 ? 1 : 0;
  uint32_t v = 0;
  for (int steps = 1;; ++steps) {
    // Moves to the next bond that is still open, passing those that propagation has settled
    // meanwhile.
    do {
      ++v;
    } while (!(C[v] != 0 && L[v] == 3) && v < m);
    if (C[v] != 0 && L[v] == 3) {
      L[v] = C[v];
      const bool ok = Propagate();
      if (ok && !AnyUndetermined()) {
        Write();
        return true;
      }
      if (!ok) {
        // A failed single is retried as double at the same bond. After a failed double, the search
        // returns to the nearest earlier bond whose C is still 1, and the later ones start again
        // from single.
        uint32_t from = v;
        if (C[v] == 2) {
          from = v - 1;
          while (from >= 1 && C[from] != 1) --from;
          if (from == 0) return false;
          for (uint32_t j = from + 1; j <= m; ++j)
            if (C[j] != 0) C[j] = 1;
        }
        C[from] = 2;
        // Bonds below `from` were settled before the search got past them, so only those from
        // there on are reopened.
        for (uint32_t j = from; j <= m; ++j)
          if (C[j] != 0) L[j] = 3;
        v = from - 1;  // the next step tries bond `from` again, as double
        if (steps > MaxSearchSteps) return false;
        continue;
      }
    }
    if (steps > MaxSearchSteps || v >= m) return false;
  }
}

}  // namespace

bool TSimpleMolecule::AlternateBondsBacktrack() {
  TBacktrack search(*this);
  return search.Run();
}

// Runs the backtracking search on up to ten random renumberings, since the order of the bonds
// decides which choices come first and whether the step limit is reached. On success the molecule
// keeps the new order of atoms and bonds.
bool TSimpleMolecule::AlternateBondsShuffled() {
  bool aromatic = false;
  for (uint32_t b = 1; b <= FBond->NBonds(); ++b) aromatic = aromatic || FBond->TB(b) == btAromatic;
  if (!aromatic) return true;
  AllAboutCycles();
  // Each attempt is rebuilt from this copy, not from the previous shuffle, so the renumbering
  // always starts from the same atom numbers.
  TSimpleMolecule copy;
  copy.MoleculeCopy(this);
  const uint32_t n = copy.FAtom->NAtoms(), m = copy.FBond->NBonds();
  for (uint32_t i = 1; i <= n; ++i) copy.FAtom->SetAEnumerator(i, static_cast<uint16_t>(i));
  for (uint32_t b = 1; b <= m; ++b) copy.FBond->SetBEnumerator(b, static_cast<uint16_t>(b));
  RandomizeMolecule();

  auto shuffled = [](uint32_t count) {
    std::vector<uint32_t> order(count + 1);
    std::iota(order.begin(), order.end(), 0);
    if (count < 2) return order;
    for (int k = 0; k < ShuffleSwaps; ++k) {
      const uint32_t p = 1 + static_cast<uint32_t>(MoleculeRandomInt(static_cast<int>(count - 1)));
      const uint32_t q = 1 + static_cast<uint32_t>(MoleculeRandomInt(static_cast<int>(count - 1)));
      std::swap(order[p], order[q]);
    }
    return order;
  };
  for (int attempt = 0; attempt < ShuffleAttempts; ++attempt) {
    const std::vector<uint32_t> atomOrder = shuffled(n);
    std::vector<uint16_t> newPosition(n + 1, 0);
    // Inverts the order: if the atoms at positions 1, 2, 3 are the old 3, 1, 2, then
    // newPosition[3] = 1 and newPosition[1] = 2, and a bond from 1 to 3 becomes one from 2 to 1.
    for (uint32_t pos = 1; pos <= n; ++pos) newPosition[atomOrder[pos]] = static_cast<uint16_t>(pos);
    FBrackets->ReDim(0);
    FAtom->ReDim(0);
    for (uint32_t pos = 1; pos <= n; ++pos) {
      const TSingleAtom atom = copy.FAtom->Data(atomOrder[pos]);
      FAtom->Append(&atom, 1);
    }
    const std::vector<uint32_t> bondOrder = shuffled(m);
    FBond->ReDim(0);
    for (uint32_t pos = 1; pos <= m; ++pos) {
      TSingleBond bond = copy.FBond->Data(bondOrder[pos]);
      for (uint16_t& a : bond.AT) a = a >= 1 && a <= n ? newPosition[a] : a;
      FBond->Append(&bond, 1);
    }
    for (uint32_t k = 1; k <= copy.FBrackets->MaxIndex(); ++k) {
      TSingleBracket bracket = copy.FBrackets->Data(k);
      for (uint16_t* a : {&bracket.BOND1[0], &bracket.BOND1[1], &bracket.BOND2[0], &bracket.BOND2[1]})
        if (*a >= 1 && *a <= n) *a = newPosition[*a];
      FBrackets->Append(&bracket, 1);
    }
    // The atom records were copied with neighbour numbers of the old order, so connections and
    // rings are worked out again before the search reads them.
    DefineConn();
    DetermineFormula();
    AllAboutCycles();
    if (AlternateBondsBacktrack()) return true;
  }
  return false;
}

// A failed alternation gives the caller back the molecule as it was: the Kekule assignment makes
// forced bonds single before it can fail, and the renumbering search leaves its last order.
bool TSimpleMolecule::AlternateBonds() {
  // Ring codes are computed before the backup is taken, so a restored molecule has them too.
  AllAboutCycles();
  const uint32_t n = FAtom->NAtoms();
  std::vector<uint16_t> enumerators(n + 1);
  for (uint32_t i = 1; i <= n; ++i) enumerators[i] = FAtom->AEnumerator(i);
  TSimpleMolecule original;
  original.MoleculeCopy(this);
  bool result;
  try {
    // The shuffled search runs only when the Kekule assignment fails.
    result = KekulizeStructure(*this) || AlternateBondsShuffled();
  } catch (...) {
    MoleculeCopy(&original);
    throw;
  }
  if (!result) MoleculeCopy(&original);
  DefineConn();
  for (uint32_t i = 1; i <= n && i <= FAtom->NAtoms(); ++i) FAtom->SetAEnumerator(i, enumerators[i]);
  return result;
}

// Repeats two stages: first it sets the bonds that have only one possible partner, then it makes a
// single free choice and returns to the first stage, because that choice may have forced others.
// The lists act as masks in which 1 marks an atom or bond that may change.
bool TSimpleMolecule::AlternateNH(const TListar& DesirableNH, const TListar& AtomVaried,
                                  const TListar& BondVaried) {
  const uint32_t n = FAtom->NAtoms(), m = FBond->NBonds();
  // Entries beyond the end of a list read as 0, so such atoms and bonds are not varied and such
  // atoms want no hydrogens.
  auto cell = [](const TListar& list, uint32_t i) { return i <= list.MaxIndex() ? list.GetData(i) : 0; };
  auto excess = [&](uint32_t i) { return GetNH(static_cast<int>(i)) - cell(DesirableNH, i); };
  auto open = [&](uint32_t i) { return cell(AtomVaried, i) == 1 && excess(i) > 0; };
  auto changeable = [&](uint32_t b) { return cell(BondVaried, b) == 1; };
  auto joins = [&](uint32_t b, uint32_t i, uint32_t j) {
    const uint16_t a1 = FBond->AT(b, 1), a2 = FBond->AT(b, 2);
    return (a1 == i && a2 == j) || (a1 == j && a2 == i);
  };

  uint32_t passes = 0;
  // Each choice below raises a bond's order; the bounds keep hostile input from going round for
  // ever when the passes lower what a choice raised, or two neighbours keep setting one bond to
  // each other's excess.
  for (bool chose = true; chose && passes < 3 * m + 3; ++passes) {
    chose = false;
    uint32_t rounds = 0;
    for (bool changed = true; changed && rounds < 3 * m + 3; ++rounds) {
      changed = false;
      for (uint32_t i = 1; i <= n; ++i) {
        if (!open(i)) continue;
        uint32_t partner = 0;
        int count = 0;
        for (int k = 1; k <= FAtom->NB(i); ++k) {
          const uint16_t a = FAtom->AC(i, k);
          if (a >= 1 && a <= n && open(a)) {
            ++count;
            partner = a;
          }
        }
        const int e = excess(i);
        // The excess plus one is used as the bond type: 1 gives a double and 2 a triple bond. An
        // excess of 3 would give 4, the aromatic code, and is left alone.
        if (count != 1 || e >= 3) continue;
        bool set = false;
        for (uint32_t b = 1; b <= m; ++b)
          if (changeable(b) && joins(b, i, partner) && FBond->TB(b) != e + 1) {
            FBond->SetTB(b, e + 1);
            set = true;
          }
        if (set) {
          // GetNH has to see the new order before the next atom's excess is read.
          DefineConn();
          changed = true;
        }
      }
    }
    for (uint32_t i = 1; i <= n && !chose; ++i) {
      if (!open(i)) continue;
      const int e = excess(i);
      for (int k = 1; k <= FAtom->NB(i); ++k) {
        const uint16_t a = FAtom->AC(i, k);
        // Equal excess lets one bond use up the surplus at both ends.
        if (a < 1 || a > n || !open(a) || excess(a) != e) continue;
        for (uint32_t b = 1; b <= m; ++b)
          if (changeable(b) && joins(b, i, a) && FBond->TB(b) < e + 1) {
            FBond->SetTB(b, e + 1);
            DefineConn();
            chose = true;
            break;
          }
        break;
      }
    }
  }
  // False means that a varied atom still has too many hydrogens. The bond changes stay in place
  // either way, so a caller that needs the old orders must keep a copy.
  bool result = true;
  for (uint32_t i = 1; i <= n; ++i)
    if (cell(AtomVaried, i) == 1 && GetNH(static_cast<int>(i)) > cell(DesirableNH, i)) result = false;
  for (uint32_t b = 1; b <= m; ++b)
    if (changeable(b) && FBond->TB(b) == btAromatic) FBond->SetTB(b, btSingle);
  return result;
}
