// Kekule assignment: settles the bonds that valences force, derives a target valence for every
// atom, then assigns the remaining bonds by propagating forced bonds and a greedy breadth-first
// alternation, retrying with lowered targets for nitrogen-like atoms that may be of pyrrole type.

#include "molecule/kekulize.h"

#include <cstdlib>
#include <vector>

#include "core/int32list.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/sysutils.h"

namespace {

constexpr int MaxSolverBonds = 8;

struct TConnBonds {
  int nb = 0;
  int bn[MaxSolverBonds] = {};
};

class TKekulizer {
 public:
  explicit TKekulizer(TSimpleMolecule& m) : FAtoms(*m.FAtom), FBonds(*m.FBond) {}
  bool Run();

 private:
  int FreeValence(int p) const;
  void MakeSingle(int b);
  bool ForcedSingles();
  void TargetValences();
  static bool AdvancePattern(TInt32List& pattern);
  int Solve();
  int Other(int b, int atom) const { return FA1[b] == atom ? FA2[b] : FA1[b]; }

  TAtomArray& FAtoms;
  TBondArray& FBonds;
  int FNAtoms = 0, FNBonds = 0;
  // Per atom (0-based).
  std::vector<int> FFixed, FOpen, FTarget, FMax, FSavedTarget;
  std::vector<std::vector<int>> FAtomBonds;
  // Per bond (0-based): atoms as 0-based indexes, order, the order known before the solver.
  std::vector<int> FA1, FA2, FOrder, FStart, FSavedOrder;
  TInt32List FCandidates, FPattern;
  bool FComplete = false;  // the last solver result reached every atom's target
};

int TKekulizer::FreeValence(int p) const {
  const uint32_t i = static_cast<uint32_t>(p + 1);
  return TAtomArray::ValencyOfAtom(FAtoms.NA(i)) + std::abs(FAtoms.NC(i)) + FAtoms.Data(i).RL - FFixed[p];
}

void TKekulizer::MakeSingle(int b) {
  for (int a : {FA1[b], FA2[b]}) {
    --FOpen[a];
    ++FFixed[a];
  }
  FOrder[b] = FStart[b] = 1;
  FBonds.SetTB(static_cast<uint32_t>(b + 1), btSingle);
}

// Bonds that an atom's free valence leaves only single. True when anything changed.
bool TKekulizer::ForcedSingles() {
  bool any = false;
  for (;;) {
    for (bool changed = true; changed;) {
      changed = false;
      for (int p = 0; p < FNAtoms; ++p) {
        if (FOpen[p] <= 0 || FreeValence(p) != FOpen[p]) continue;
        for (int b : FAtomBonds[p])
          if (FOrder[b] == 0) MakeSingle(b);
        changed = any = true;
      }
    }
    bool changedB = false;
    for (int p = 0; p < FNAtoms; ++p) {
      if (FOpen[p] != 1) continue;
      for (int b : FAtomBonds[p]) {
        if (FOrder[b] != 0) continue;
        const int q = Other(b, p);
        // The last open bond of p is forced single when either end cannot afford a double bond:
        // p has one unit left, or q, after order 1 on each of its other open bonds, has less
        // than two units left for this one.
        const int left = FreeValence(q) - FOpen[q] + 1;
        if (FreeValence(p) > 0 && (FreeValence(p) < 2 || left < 2)) {
          MakeSingle(b);
          changedB = any = true;
        }
        break;
      }
    }
    if (!changedB) return any;
  }
}

void TKekulizer::TargetValences() {
  for (int p = 0; p < FNAtoms; ++p) {
    const uint32_t i = static_cast<uint32_t>(p + 1);
    const int na = FAtoms.NA(i), nc = FAtoms.NC(i);
    const int v = TAtomArray::ValencyOfAtom(na);
    FMax[p] = std::abs(nc) + v + FAtoms.Data(i).RL;
    int t;
    if (FOpen[p] == 0) {
      t = FFixed[p];
    } else {
      const int fixed = FFixed[p];
      switch (FOpen[p]) {
        case 1:
          t = v - fixed;
          break;
        case 2:
          if (v == 2) {
            t = na == 16 ? 2 : 2 - fixed;
          } else if (v == 4) {
            t = fixed <= 1 ? 3 : 4 - fixed;
          } else if (v == 3) {
            if (fixed == 0) {
              t = 3;
              FCandidates.Add(p + 1);
              FPattern.Add(0);
            } else {
              t = fixed == 1 ? 2 : 3;
            }
          } else {
            t = 0;
          }
          break;
        case 3:
          t = 4 - fixed;
          break;
        default:
          t = 0;
      }
      t += fixed;
      if (na == 7 || na == 15 || na == 33 || na == 51) {
        if (nc == 1) t = 4;
        if (nc == -1) t = 6;
      }
      // Any uncharged atom but sulfur stays within its default valence.
      if (nc == 0 && na != 16 && t > v) t = v;
    }
    if (t < FAtoms.NB(i)) t = FAtoms.NB(i);
    FTarget[p] = t;
    if (FMax[p] < t) FMax[p] = t;
  }
}

// The candidate patterns in turn: all 0, then 1 on the last candidate, on the last two, ...
bool TKekulizer::AdvancePattern(TInt32List& pattern) {
  bool changed = false;
  for (int32_t k = 0; k < pattern.Count(); ++k) {
    if (pattern.getAsLongint(k) != 0) continue;
    pattern.setAsLongint(k, 1);
    for (int32_t j = 0; j < k; ++j) pattern.setAsLongint(j, 0);
    changed = true;
  }
  return changed;
}

int TKekulizer::Solve() {
  std::vector<TConnBonds> conn(static_cast<size_t>(FNAtoms));
  for (int b = 0; b < FNBonds; ++b)
    for (int a : {FA1[b], FA2[b]}) {
      if (a < 0 || a >= FNAtoms || conn[a].nb >= MaxSolverBonds) return 1;
      conn[a].bn[conn[a].nb++] = b;
    }
  for (int j = 0; j < FNAtoms; ++j)
    if (FTarget[j] < conn[j].nb)
      throw EAlgorithmError(
          Format("Number of bonds %d, attached to atom %d is greater, than specified valency: %d", conn[j].nb,
                 j, FTarget[j]));

  // Propagation of bonds that a single unsettled bond or an exact count forces.
  std::vector<int> queue(static_cast<size_t>(FNAtoms)), next;
  for (int j = 0; j < FNAtoms; ++j) queue[j] = j;
  bool stop = false;
  while (!queue.empty() && !stop) {
    next.clear();
    for (int d : queue) {
      int e = 0, g = FTarget[d], open = -1;
      for (int k = 0; k < conn[d].nb; ++k) {
        const int b = conn[d].bn[k];
        if (FOrder[b] == 0) {
          ++e;
          if (open < 0) open = b;
        } else {
          g -= FOrder[b];
        }
      }
      if (e == 1 && g > 0) {
        if (g > 3) {
          stop = true;
          break;
        }
        FOrder[open] = g == 3 ? 2 : g;
        next.push_back(Other(open, d));
      } else if (e == g && e > 0) {
        for (int k = 0; k < conn[d].nb; ++k) {
          const int b = conn[d].bn[k];
          if (FOrder[b] != 0) continue;
          FOrder[b] = 1;
          next.push_back(Other(b, d));
        }
      }
    }
    queue.swap(next);
  }

  std::vector<int> minimal(static_cast<size_t>(FNAtoms), 0);
  for (int j = 0; j < FNAtoms; ++j)
    for (int k = 0; k < conn[j].nb; ++k) {
      const int order = FOrder[conn[j].bn[k]];
      minimal[j] += order == 0 ? 1 : order;
    }
  for (int j = 0; j < FNAtoms; ++j)
    if (FMax[j] < minimal[j]) return -1;

  // Greedy alternation: breadth-first from the first unsettled bond, double after single.
  auto unsettled = [this] {
    int n = 0;
    for (int b = 0; b < FNBonds; ++b) n += FOrder[b] == 0;
    return n;
  };
  int left = unsettled();
  while (left > 0) {
    int seed = 0;
    while (FOrder[seed] != 0) ++seed;
    std::vector<std::pair<int, int>> level{{FA1[seed], 1}}, nextLevel;
    while (!level.empty()) {
      nextLevel.clear();
      for (const auto& [c, mark] : level) {
        bool doubleGiven = false;
        for (int k = 0; k < conn[c].nb; ++k) {
          const int b = conn[c].bn[k];
          if (FOrder[b] != 0) continue;
          const int other = Other(b, c);
          int o = mark == 2 ? 1 : 2;
          if (doubleGiven || FTarget[c] == minimal[c] || FTarget[other] == minimal[other]) o = 1;
          FOrder[b] = o;
          if (o == 2) {
            ++minimal[c];
            ++minimal[other];
            doubleGiven = true;
          }
          nextLevel.emplace_back(other, o);
        }
      }
      level.swap(nextLevel);
    }
    for (int j = 0; j < FNAtoms; ++j)
      if (minimal[j] > FTarget[j]) return -1;
    const int now = unsettled();
    if (now >= left) break;
    left = now;
  }
  FComplete = true;
  for (int j = 0; j < FNAtoms; ++j) FComplete = FComplete && minimal[j] >= FTarget[j];
  return 0;
}

bool TKekulizer::Run() {
  FNAtoms = static_cast<int>(FAtoms.NAtoms());
  FNBonds = static_cast<int>(FBonds.NBonds());
  const size_t na = static_cast<size_t>(FNAtoms), nb = static_cast<size_t>(FNBonds);
  FFixed.assign(na, 0);
  FOpen.assign(na, 0);
  FTarget.assign(na, 0);
  FMax.assign(na, 0);
  FAtomBonds.assign(na, {});
  FA1.assign(nb, 0);
  FA2.assign(nb, 0);
  FOrder.assign(nb, 0);
  FStart.assign(nb, 0);
  for (int b = 0; b < FNBonds; ++b) {
    const uint32_t bond = static_cast<uint32_t>(b + 1);
    FA1[b] = FBonds.AT(bond, 1) - 1;
    FA2[b] = FBonds.AT(bond, 2) - 1;
    const uint8_t tb = FBonds.TB(bond);
    const int order = tb == btSingle || tb == btWedgeUp || tb == btWedgeDown || tb == btWedgeEither ? 1
                      : tb == btDouble                                                              ? 2
                      : tb == btTriple                                                              ? 3
                                                                                                    : 0;
    FOrder[b] = FStart[b] = order;
    for (int a : {FA1[b], FA2[b]}) {
      if (a < 0 || a >= FNAtoms) continue;
      FAtomBonds[a].push_back(b);
      if (order != 0) {
        FFixed[a] += order;
      } else {
        ++FOpen[a];
        if (FBonds.DB(bond) == 2) FAtoms.SetAFColor(static_cast<uint32_t>(a + 1), 1);
      }
    }
  }
  ForcedSingles();
  TargetValences();

  FSavedTarget = FTarget;
  FSavedOrder = FOrder;
  // An assignment that leaves some atom below its target (all-aromatic pyrrole solved with a
  // double bond at the nitrogen) is kept only when no later pattern gives a complete one.
  int result = 1;
  std::vector<int> incomplete;
  do {
    FTarget = FSavedTarget;
    FOrder = FSavedOrder;
    for (int32_t k = 0; k < FCandidates.Count(); ++k) {
      const int atom = FCandidates.getAsLongint(k) - 1;
      if (FTarget[atom] > FAtoms.NB(static_cast<uint32_t>(atom + 1)))
        FTarget[atom] -= FPattern.getAsLongint(k);
    }
    result = Solve();
    if (result == 0 && !FComplete) {
      if (incomplete.empty()) incomplete = FOrder;
      result = 2;
    }
  } while (result != 0 && AdvancePattern(FPattern));
  if (result != 0) {
    if (incomplete.empty()) return false;
    FOrder = incomplete;
  }
  for (int b = 0; b < FNBonds; ++b)
    if (FStart[b] == 0) FBonds.SetTB(static_cast<uint32_t>(b + 1), FOrder[b]);
  return true;
}

}  // namespace

bool KekulizeStructure(TSimpleMolecule& molecule) {
  TBondArray& bonds = *molecule.FBond;
  bool aromatic = false;
  bool ringCodes = false;
  for (uint32_t b = 1; b <= bonds.NBonds(); ++b) {
    aromatic = aromatic || bonds.TB(b) == btAromatic;
    ringCodes = ringCodes || bonds.DB(b) > 1;
  }
  if (!aromatic) return true;
  if (!ringCodes) {
    molecule.DefineConn();
    molecule.AllAboutCycles();
  }
  TAtomArray& atoms = *molecule.FAtom;
  for (uint32_t i = 1; i <= atoms.NAtoms(); ++i) atoms.SetAFColor(i, 0);
  struct TResetColours {
    TAtomArray& atoms;
    ~TResetColours() {
      for (uint32_t i = 1; i <= atoms.NAtoms(); ++i) atoms.SetAFColor(i, 0);
    }
  } reset{atoms};
  TKekulizer kekulizer(molecule);
  return kekulizer.Run();
}
