// Stereo perception: ranking of the substituents of an atom (a Cahn-Ingold-Prelog variant of the
// program's own), R/S descriptors from wedges, 3D coordinates and Fischer and Haworth projections,
// and E/Z descriptors of acyclic double bonds.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "molecule/simplemolecule.h"

namespace {

// Size of the rank matrix and least number of cells in Ranked. Ranking goes on only for 2 to 4
// neighbours, so the branches and cells beyond the fourth stay unused.
constexpr int MaxBranches = 6;

// Element key of a first-sphere atom.
int FirstSphereKey(const TAtomArray& atoms, uint16_t atom) {
  const int na = atoms.NA(atom);
  if (na == naDeuterium) return 110;
  const int iz = atoms.IZ(atom) == -128 ? 0 : atoms.IZ(atom);
  return na * 100 + 10 * iz;
}

// Weight of the step P -> Q of a sphere expansion.
int StepWeight(const TAtomArray& atoms, uint16_t p, uint16_t q) {
  const int nq = atoms.NA(q);
  int bracket;
  if (nq == naDeuterium) {
    bracket = 5;
  } else {
    bracket = nq * 4;
    if (atoms.IZ(q) != -128) bracket += atoms.IZ(q);
  }
  return atoms.NA(p) * 230 + bracket;
}

// The work data of one ranking. It lives per thread and keeps its capacity, so that ranking every
// centre of a large structure allocates nothing after the first call.
struct TRankWork {
  // Level and Sphere must agree: the atoms in Sphere are those whose Level equals the level about
  // to be expanded. The centre has level 1 and the branch's own atom level 2.
  struct Branch {
    uint16_t Bond = 0;
    uint16_t Atom = 0;
    std::vector<uint16_t> Level;          // per atom: the sphere in which the branch reached it, 0 not yet
    std::vector<int> Weights;             // the weights of the current sphere, sorted descending
    std::vector<uint16_t> Sphere, Noted;  // the atoms of the current sphere; those reached from it
  };
  std::array<Branch, MaxBranches> Branches;
  // M[a][b] is 2 when branch a ranks above b, 1 when below and 0 while undecided. Both halves are
  // written together, so an undecided pair is undecided from either side.
  int M[MaxBranches][MaxBranches] = {};
  TBondConnection Bk{0};
};

TRankWork& RankWork() {
  // One ranking at a time can use this data on a thread. Nothing called during a ranking, the
  // virtual GetNH included, may start another one, as it would overwrite the branches in use.
  thread_local TRankWork work;
  return work;
}

// One sphere of a branch at the given level; returns whether a new atom was reached.
bool ExpandSphere(const TAtomArray& atoms, const TBondArray& bonds, const TBondConnection& bk,
                  TRankWork::Branch& branch, uint16_t level) {
  const uint32_t n = atoms.NAtoms();
  // Sphere holds the atoms at this level: those noted by the previous expansion.
  branch.Weights.clear();
  branch.Noted.clear();
  bool reachedNew = false;
  for (uint16_t p : branch.Sphere) {
    for (int k = 1; k <= bk.NB(p); ++k) {
      const uint16_t b = bk.BN(p, k);
      const uint16_t q = bonds.AT(b, 1) == p ? bonds.AT(b, 2) : bonds.AT(b, 1);
      // Plain hydrogens get no weight and are never walked to; a branch that ends in them just has
      // a shorter list. The range test also keeps the index into Level valid.
      if (q == 0 || q > n || atoms.NA(q) == 1) continue;
      const int w = StepWeight(atoms, p, q);
      if (branch.Level[q] == 0) reachedNew = true;
      // Only atoms of the preceding sphere are skipped. An atom met earlier and reached again
      // through a ring is weighed once more and walked from again, but does not count as new,
      // which is what lets the caller's loop end.
      if (branch.Level[q] != level - 1) {
        branch.Weights.push_back(w);
        branch.Noted.push_back(q);
      }
      // Duplicated atoms of multiple bonds, also towards the atom P was reached from.
      const uint8_t type = bonds.TB(b);
      // With the step itself, a double bond from carbon to oxygen gives 1412 twice and a triple
      // bond gives its weight three times. Looking back along the bond only the duplicates are
      // added.
      if (type == btDouble) branch.Weights.push_back(w);
      if (type == btTriple) branch.Weights.insert(branch.Weights.end(), 2, w);
    }
  }
  for (uint16_t q : branch.Noted) branch.Level[q] = static_cast<uint16_t>(level + 1);
  branch.Sphere.assign(branch.Noted.begin(), branch.Noted.end());
  // An atom reached from two atoms of the sphere stands twice in Noted. Its two weights stay, but
  // it must be walked from only once; std::unique needs the sorted order for that.
  std::sort(branch.Sphere.begin(), branch.Sphere.end());
  branch.Sphere.erase(std::unique(branch.Sphere.begin(), branch.Sphere.end()), branch.Sphere.end());
  std::sort(branch.Weights.begin(), branch.Weights.end(), std::greater<>());
  return reachedNew;
}

// Compares two descending weight lists over the first `length` positions (zero beyond their ends):
// 1 when a ranks above b, -1 below, 0 equal.
int CompareWeights(const std::vector<int>& a, const std::vector<int>& b, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    const int wa = i < a.size() ? a[i] : 0;
    const int wb = i < b.size() ? b[i] : 0;
    if (wa != wb) return wa > wb ? 1 : -1;
  }
  return 0;
}

// Restores the element of the far atom of the bond of a bond-mode ranking on every exit.
class TElementHide {
 public:
  TElementHide(TAtomArray& atoms, uint16_t atom) : FAtoms(atoms), FAtom(atom) {
    if (FAtom != 0) {
      FSaved = atoms.NA(atom);
      atoms.SetNA(atom, 0);
    }
  }
  ~TElementHide() {
    if (FAtom != 0) FAtoms.SetNA(FAtom, FSaved);
  }
  TElementHide(const TElementHide&) = delete;
  TElementHide& operator=(const TElementHide&) = delete;

 private:
  TAtomArray& FAtoms;
  uint16_t FAtom;
  uint8_t FSaved = 0;
};

struct TVec3 {
  double x = 0, y = 0, z = 0;
};

double Length(const TVec3& v) {
  return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// Normalises v; false when its length is below the limit.
bool Normalise(TVec3& v, double limit) {
  const double l = Length(v);
  if (l < limit) return false;
  v.x /= l;
  v.y /= l;
  v.z /= l;
  return true;
}

}  // namespace

// Pairs are decided sphere by sphere, and a decided pair is never reopened. Take a centre with OH,
// COOH and CH3: the first sphere gives 800, 600 and 600, so OH is on top; the next gives COOH
// {1412, 1412, 1412} and CH3 an empty list, so COOH comes second. CurrValence must be current,
// while the bond connection is rebuilt here.
void TSimpleMolecule::RankSubstituents(uint16_t AtomNo, uint16_t BondNo, bool& HasDouble, TListar& Ranked,
                                       int16_t& NoBondStereo, uint16_t& Count) {
  TRankWork& work = RankWork();
  const uint32_t n = FAtom->NAtoms();
  if (Ranked.MaxIndex() < MaxBranches) Ranked.ReDim(MaxBranches);
  for (uint32_t k = 1; k <= MaxBranches; ++k) Ranked.PutData(k, 0);
  for (auto& row : work.M)
    for (int& cell : row) cell = 0;
  // The exits from here on leave Ranked at 0, which callers read as undetermined. HasDouble and
  // NoBondStereo may still be untouched then, so callers set them beforehand.
  Count = 0;
  if (AtomNo == 0 || AtomNo > n) return;
  if (work.Bk.MaxIndex() < n) work.Bk.ReDim(n);
  DefineBondConnection(work.Bk);
  const TBondConnection& bk = work.Bk;

  Count = bk.NB(AtomNo);
  if (Count < 2 || Count > 4) return;
  for (int k = 1; k <= Count; ++k)
    if (FBond->TB(bk.BN(AtomNo, k)) == btWedgeEither) return;
  HasDouble = false;
  for (int k = 1; k <= Count; ++k)
    if (FBond->TB(bk.BN(AtomNo, k)) == btDouble) HasDouble = true;
  // Hydrogens not drawn: a neutral carbon with valence 4 and three single bonds has 4 - 3 - 0 = 1.
  // Negative results become 0.
  const int h = std::max(0, FAtom->NV(AtomNo) - FAtom->CurrValence(AtomNo) - std::abs(FAtom->NC(AtomNo)));

  const int count = Count;
  for (int k = 0; k < count; ++k) {
    TRankWork::Branch& branch = work.Branches[k];
    branch.Bond = bk.BN(AtomNo, k + 1);
    branch.Atom = FBond->AT(branch.Bond, 1) == AtomNo ? FBond->AT(branch.Bond, 2) : FBond->AT(branch.Bond, 1);
    branch.Level.assign(n + 1, 0);
    // Being sphere 1, the centre is skipped by the first expansion. A ring can lead back to it
    // later, but never as a new atom.
    branch.Level[AtomNo] = 1;
  }

  uint16_t farAtom = 0;
  if (BondNo != 0) {
    // Stays 1 for a bond number beyond the table and for a bond that is neither single nor double.
    // A second double bond at the atom, as in an allene, sets it again.
    NoBondStereo = 1;
    if (BondNo <= FBond->NBonds())
      farAtom = FBond->AT(BondNo, 1) == AtomNo ? FBond->AT(BondNo, 2) : FBond->AT(BondNo, 1);
    const uint8_t type = BondNo <= FBond->NBonds() ? FBond->TB(BondNo) : 0;
    if (type == btSingle || type == btDouble) {
      NoBondStereo = 0;
      for (int k = 1; k <= count; ++k) {
        const uint16_t other = bk.BN(AtomNo, k);
        if (other == BondNo) continue;
        if ((type == btDouble && FBond->TB(other) == btDouble) || FBond->TB(other) == btWedgeEither)
          NoBondStereo = 1;
      }
    }
  }
  // Hiding the far end gives it a first-sphere key without an element part, and rings leading back
  // to it cannot favour a substituent by its element. The destructor restores the element on every
  // return below.
  TElementHide hide(*FAtom, farAtom <= n ? farAtom : 0);

  // Two equal hydrogens at the centre.
  if (count <= 3 && h > 0)
    for (int k = 0; k < count; ++k)
      if (FAtom->NA(work.Branches[k].Atom) == 1 && FAtom->IZ(work.Branches[k].Atom) == 0) return;

  // First sphere.
  for (int a = 0; a < count; ++a)
    for (int b = 0; b < count; ++b) {
      if (a == b) continue;
      const int ka = FirstSphereKey(*FAtom, work.Branches[a].Atom);
      const int kb = FirstSphereKey(*FAtom, work.Branches[b].Atom);
      if (ka != kb) work.M[a][b] = ka > kb ? 2 : 1;
    }
  for (int k = 0; k < count; ++k) {
    work.Branches[k].Level[work.Branches[k].Atom] = 2;
    work.Branches[k].Sphere.assign(1, work.Branches[k].Atom);
  }

  auto undecidedBranch = [&](int a) {
    for (int b = 0; b < count; ++b)
      if (b != a && work.M[a][b] == 0) return true;
    return false;
  };
  // 0 while the branches still grow. At the first exhaustion the atoms of the deepest spheres are
  // compared, at the second only the depths, after which remaining ties stand.
  int exhaustions = 0;
  for (uint16_t level = 2;; ++level) {
    bool undecided[MaxBranches] = {};
    bool any = false;
    // Taken for all branches before any comparison of this level. Since M is symmetric, both
    // branches of an undecided pair get expanded and have fresh weights below.
    for (int a = 0; a < count; ++a) any = (undecided[a] = undecidedBranch(a)) || any;
    if (!any) break;
    bool reachedNew = false;
    size_t longest = 0;
    for (int a = 0; a < count; ++a) {
      if (!undecided[a]) continue;
      // The call must stand left of the ||, otherwise the first branch to reach a new atom would
      // keep the others from being expanded.
      reachedNew = ExpandSphere(*FAtom, *FBond, bk, work.Branches[a], level) || reachedNew;
      longest = std::max(longest, work.Branches[a].Weights.size());
    }
    const bool exhausted = !reachedNew || longest == 0;
    if (exhausted) ++exhaustions;
    if (exhausted && exhaustions == 1) {
      // The atoms of each branch's deepest sphere, by element and hydrogen count.
      for (int a = 0; a < count; ++a) {
        if (!undecided[a]) continue;
        TRankWork::Branch& branch = work.Branches[a];
        const uint16_t deepest = *std::max_element(branch.Level.begin(), branch.Level.end());
        branch.Weights.clear();
        for (uint32_t i = 1; i <= n; ++i)
          if (branch.Level[i] == deepest)
            branch.Weights.push_back(FAtom->NA(i) * 230 + GetNH(static_cast<int>(i)));
        std::sort(branch.Weights.begin(), branch.Weights.end(), std::greater<>());
      }
      // Only the heaviest entry of each list counts in this round: a carbon with three hydrogens
      // gives 6 * 230 + 3 = 1383 and beats one with two, 1382.
      longest = 1;
    }
    for (int a = 0; a < count; ++a)
      for (int b = a + 1; b < count; ++b) {
        if (work.M[a][b] != 0) continue;
        int order;
        if (exhaustions == 2) {
          const uint16_t da = *std::max_element(work.Branches[a].Level.begin(), work.Branches[a].Level.end());
          const uint16_t db = *std::max_element(work.Branches[b].Level.begin(), work.Branches[b].Level.end());
          // The branch that reaches further out ranks higher; equal depth leaves the pair
          // undecided.
          order = da == db ? 0 : da > db ? 1 : -1;
        } else {
          order = CompareWeights(work.Branches[a].Weights, work.Branches[b].Weights, longest);
        }
        if (order != 0) {
          work.M[a][b] = order > 0 ? 2 : 1;
          work.M[b][a] = order > 0 ? 1 : 2;
        }
      }
    if (exhaustions == 2) break;
  }

  // A branch's score: 2 for every branch above it, 1 for every branch below, 10 for every tie.
  auto score = [&](int b) {
    int s = 0;
    for (int a = 0; a < count; ++a)
      if (a != b) s += work.M[a][b];
    return s;
  };
  if (BondNo != 0) {
    for (int a = 0; a < count; ++a)
      for (int b = 0; b < count; ++b)
        if (a != b && work.M[a][b] == 0) work.M[a][b] = 10;
    int best = -1, bestScore = 0;
    bool tie = false;
    for (int a = 0; a < count; ++a) {
      // 100 keeps the bond BondNo itself from winning, as three ties add up to only 30. With two
      // other substituents the higher one scores 1 + 1 = 2 and the lower 2 + 1 = 3; if they tie,
      // both score 11 and no winner is stored.
      const int s = work.Branches[a].Bond == BondNo ? 100 : score(a);
      if (best < 0 || s < bestScore) {
        best = a;
        bestScore = s;
        tie = false;
      } else if (s == bestScore) {
        tie = true;
      }
    }
    if (!tie && best >= 0) Ranked.PutData(1, work.Branches[best].Bond);
    return;
  }
  // A single tie leaves the whole list at 0, so in atom mode callers can tell a full ranking from
  // none by its first cell.
  for (int a = 0; a < count; ++a)
    if (undecidedBranch(a)) return;
  std::array<int, MaxBranches> order{};
  std::array<int, MaxBranches> scores{};
  for (int a = 0; a < count; ++a) {
    order[a] = a;
    scores[a] = score(a);
  }
  std::stable_sort(order.begin(), order.begin() + count, [&](int x, int y) { return scores[x] < scores[y]; });
  for (int k = 0; k < count; ++k) Ranked.PutData(static_cast<uint32_t>(k + 1), work.Branches[order[k]].Bond);
}

// Three neighbours are enough, the fourth position being the undrawn hydrogen or lone pair. No
// element is tested, and the drawing plays no part: only the ranking and the absence of double
// bonds decide.
bool TSimpleMolecule::IsChiral(int ATN) {
  if (ATN < 1 || static_cast<uint32_t>(ATN) > FAtom->NAtoms()) return false;
  TListar ranked(MaxBranches);
  bool hasDouble = false;
  int16_t noBondStereo = 0;
  uint16_t count = 0;
  RankSubstituents(static_cast<uint16_t>(ATN), 0, hasDouble, ranked, noBondStereo, count);
  if (hasDouble || count < 3 || count > 4) return false;
  for (uint32_t k = 1; k <= count; ++k)
    if (ranked.GetData(k) == 0) return false;
  return true;
}

bool TSimpleMolecule::IsChiralAtom(int ATN) {
  if (ATN < 1 || static_cast<uint32_t>(ATN) > FAtom->NAtoms()) return false;
  // NB is read from the stored neighbour lists, so DefineConn must have run since the last change
  // of the bonds.
  if (FAtom->NA(ATN) != 6 || FAtom->NB(ATN) <= 2) return false;
  TListar ranked(MaxBranches);
  bool hasDouble = false;
  int16_t noBondStereo = 0;
  uint16_t count = 0;
  RankSubstituents(static_cast<uint16_t>(ATN), 0, hasDouble, ranked, noBondStereo, count);
  if (ranked.GetData(1) == 0) return false;
  for (uint32_t b = 1; b <= FBond->NBonds(); ++b)
    if (FBond->TB(b) == btDouble && (FBond->AT(b, 1) == ATN || FBond->AT(b, 2) == ATN)) return false;
  return true;
}

// Finds the highest-ranked substituent at each end and compares the sides of the bond axis they
// lie on. C stays 0 if either end has no single winner or cannot carry the descriptor.
void TSimpleMolecule::AnalizeZE(uint16_t CHB, uint16_t& C) {
  C = 0;
  if (CHB == 0 || CHB > FBond->NBonds()) return;
  TListar ranked(MaxBranches);
  uint16_t far[2] = {};
  for (int end = 0; end < 2; ++end) {
    const uint16_t atom = FBond->AT(CHB, end + 1);
    bool hasDouble = false;
    int16_t noBondStereo = 0;
    uint16_t count = 0;
    RankSubstituents(atom, CHB, hasDouble, ranked, noBondStereo, count);
    const uint16_t winner = ranked.GetData(1);
    if (winner == 0 || noBondStereo == 1) return;
    far[end] = FBond->AT(winner, 1) == atom ? FBond->AT(winner, 2) : FBond->AT(winner, 1);
  }
  const uint16_t a1 = FBond->AT(CHB, 1), a2 = FBond->AT(CHB, 2);
  const double dx = FAtom->RX(a2) - FAtom->RX(a1), dy = FAtom->RY(a2) - FAtom->RY(a1);
  // The sign tells the side of the line from a1 to a2. With a1 at (0, 0) and a2 at (1, 0),
  // substituents at (-0.5, 1) and (1.5, 1) both give 1, so C is 1; moving the second to (1.5, -1)
  // gives -1 and C is 2.
  auto cross = [&](uint16_t s) {
    return dx * (FAtom->RY(s) - FAtom->RY(a1)) - dy * (FAtom->RX(s) - FAtom->RX(a1));
  };
  const double c1 = cross(far[0]), c2 = cross(far[1]);
  // A substituent exactly on the axis, or a bond of zero length, has no side.
  if (c1 == 0 || c2 == 0) return;
  C = (c1 > 0) == (c2 > 0) ? 1 : 2;
}

// Builds four unit vectors in rank order, highest first, from whichever kind of drawing applies,
// then reads the turn of the first three about the last. With three bonds the implied fourth
// becomes v[3], the lowest rank. Each exit before the last leaves RSN at 0.
bool TSimpleMolecule::AnalizeRS(uint16_t CHA, uint16_t& RSN, bool /*useOld*/) {
  RSN = 0;
  if (CHA == 0 || CHA > FAtom->NAtoms()) return true;
  TListar ranked(MaxBranches);
  bool hasDouble = false;
  int16_t noBondStereo = 0;
  uint16_t count = 0;
  RankSubstituents(CHA, 0, hasDouble, ranked, noBondStereo, count);
  if (count < 3 || count > 4 || hasDouble || ranked.GetData(1) == 0) return true;

  uint16_t bond[4] = {}, atom[4] = {};
  double dx[4] = {}, dy[4] = {}, dz[4] = {}, len2d[4] = {};
  for (int k = 0; k < count; ++k) {
    bond[k] = ranked.GetData(static_cast<uint32_t>(k + 1));
    atom[k] = FBond->AT(bond[k], 1) == CHA ? FBond->AT(bond[k], 2) : FBond->AT(bond[k], 1);
    dx[k] = FAtom->RX(atom[k]) - FAtom->RX(CHA);
    dy[k] = FAtom->RY(atom[k]) - FAtom->RY(CHA);
    dz[k] = FAtom->RZ(atom[k]) - FAtom->RZ(CHA);
    len2d[k] = std::sqrt(dx[k] * dx[k] + dy[k] * dy[k]);
  }
  auto stereoFromCentre = [&](int k) {
    const uint8_t type = FBond->TB(bond[k]);
    // A wedge describes only the atom at its start, the bond's first atom; one arriving from a
    // neighbouring centre counts here as a plain bond.
    return (type == btWedgeUp || type == btWedgeDown) && FBond->AT(bond[k], 1) == CHA;
  };
  TVec3 v[4];

  bool wedges = false;
  for (int k = 0; k < count; ++k) wedges = wedges || stereoFromCentre(k);
  // Taken as real 3D coordinates when a neighbour lies exactly over the centre or its height
  // exceeds about 0.45 of the drawn bond length (the square root of 0.2). Wedges take precedence
  // over this test.
  bool threeD = false;
  if (!wedges)
    for (int k = 0; k < count; ++k)
      threeD = threeD || len2d[k] == 0 || dz[k] * dz[k] > 0.2 * len2d[k] * len2d[k];

  if (wedges) {
    int w = 0, hw = 0, first = -1;
    for (int k = 0; k < count; ++k)
      if (stereoFromCentre(k)) {
        (FBond->TB(bond[k]) == btWedgeUp ? w : hw)++;
        if (first < 0) first = k;
      }
    // With four bonds and one wedge, the wedge is turned straight up or down and the three plain
    // bonds tilt 45 degrees the other way, like a tripod. Otherwise wedges tilt 45 degrees and
    // plain bonds stay in the plane.
    const bool single = count == 4 && w + hw == 1;
    const bool firstIsWedge = FBond->TB(bond[first]) == btWedgeUp;
    double sumX = 0, sumY = 0;
    for (int k = 0; k < count; ++k) {
      const double s = len2d[k];
      if (stereoFromCentre(k)) {
        const double z = FBond->TB(bond[k]) == btWedgeUp ? s : -s;
        v[k] = single ? TVec3{0, 0, z} : TVec3{dx[k], dy[k], z};
      } else {
        v[k] = TVec3{dx[k], dy[k], single ? (firstIsWedge ? -s : s) : 0};
      }
      if (!Normalise(v[k], 0.001)) return true;
      if (!stereoFromCentre(k)) {
        sumX -= v[k].x;
        sumY -= v[k].y;
      }
    }
    if (count == 3) {
      // The implied substituent points away from the plain bonds and to the other side of the
      // plane from the first wedge.
      v[3] = TVec3{sumX, sumY, -v[first].z};
      if (!Normalise(v[3], 0.001)) return true;
    }
  } else if (threeD) {
    for (int k = 0; k < count; ++k) {
      v[k] = TVec3{dx[k], dy[k], dz[k]};
      if (!Normalise(v[k], 0.001)) return true;
    }
    if (count == 3) {
      // Opposite to the sum of the three unit vectors. If they lie flat at equal angles the sum
      // vanishes and the centre stays undetermined.
      v[3] = TVec3{-(v[0].x + v[1].x + v[2].x), -(v[0].y + v[1].y + v[2].y), -(v[0].z + v[1].z + v[2].z)};
      if (!Normalise(v[3], 0.001)) return true;
    }
  } else {
    bool inRing[4] = {}, vertical[4] = {};
    TListar work(ListarSize());
    int ringNotVertical = 0;
    for (int k = 0; k < count; ++k) {
      uint16_t size = 0;
      inRing[k] = RingBond(bond[k], work, size);
      const double bx = FAtom->RX(FBond->AT(bond[k], 2)) - FAtom->RX(FBond->AT(bond[k], 1));
      const double by = FAtom->RY(FBond->AT(bond[k], 2)) - FAtom->RY(FBond->AT(bond[k], 1));
      const double l = std::sqrt(bx * bx + by * by);
      // Within about 11.5 degrees of the vertical.
      vertical[k] = l > 0 && std::abs(bx) / l < 0.2;
      if (inRing[k] && !vertical[k]) ++ringNotVertical;
    }
    // Two ring bonds that are not vertical suggest a ring in perspective; with fewer the drawing
    // is tried as a Fischer projection.
    if (ringNotVertical < 2) {
      // Fischer projection: horizontal bonds point towards the viewer, vertical ones away.
      int nVertical = 0;
      for (int k = 0; k < count; ++k) nVertical += vertical[k] ? 1 : 0;
      if (nVertical != 2) return true;
      for (int k = 0; k < count; ++k) {
        v[k] = TVec3{dx[k], dy[k], std::abs(dx[k]) > std::abs(dy[k]) ? len2d[k] : -len2d[k]};
        if (Length(v[k]) <= 0.001 || !Normalise(v[k], 0)) return true;
      }
      if (count == 3) {
        const double r = -(dx[0] + dx[1] + dx[2]), t = -(dy[0] + dy[1] + dy[2]);
        const double q = std::sqrt(r * r + t * t);
        if (q * std::sqrt(2.0) <= 0.001) return true;
        // The height equals the flat length q, so the full length is q times the square root of 2.
        // Unit bonds up, down and right give (-1, 0, 1) before scaling: a horizontal bond to the
        // left, towards the viewer.
        v[3] = TVec3{r, t, std::abs(r) > std::abs(t) ? q : -q};
        v[3].x /= std::sqrt(2.0) * q;
        v[3].y /= std::sqrt(2.0) * q;
        v[3].z /= std::sqrt(2.0) * q;
      }
    } else {
      // Haworth projection: a vertical substituent of a ring atom drawn in perspective.
      int p = -1;
      for (int k = 0; k < count && p < 0; ++k) {
        if (!vertical[k]) continue;
        int rings = 0;
        for (int m = 0; m < count; ++m) rings += m != k && inRing[m] ? 1 : 0;
        if (rings >= 2) p = k;
      }
      if (p < 0) return true;
      if (count == 3) {
        int others[2], no = 0;
        for (int k = 0; k < 3; ++k)
          if (k != p) others[no++] = k;
        if (len2d[p] < 0.001 || len2d[others[0]] < 0.001 || len2d[others[1]] < 0.001) return true;
        auto cosine = [&](int a, int b) { return (dx[a] * dx[b] + dy[a] * dy[b]) / (len2d[a] * len2d[b]); };
        // Both ring bonds at nearly the same angle to the substituent mean an ordinary flat ring,
        // not perspective. A regular hexagon with an upright substituent gives -0.5 twice, and no
        // descriptor is made.
        if (std::abs(cosine(p, others[0]) - cosine(p, others[1])) < 0.2) return true;
      }
      double r = 0, t = 0;
      for (int k = 0; k < count; ++k)
        if (!vertical[k]) {
          r -= dx[k];
          t -= dy[k];
        }
      // The ring is laid into the plane and its vertical substituents point outwards from it,
      // above or below. Screen y grows downwards, so one drawn upwards has a negative dy and gets
      // a positive height.
      for (int k = 0; k < count; ++k) v[k] = vertical[k] ? TVec3{r, t, -dy[k]} : TVec3{dx[k], dy[k], 0};
      if (count == 3) v[3] = TVec3{r, t, dy[p]};
      for (TVec3& vk : v)
        if (Length(vk) <= 0.001 || !Normalise(vk, 0)) return true;
    }
  }

  // Screen to right-handed coordinates.
  for (TVec3& vk : v) vk.y = -vk.y;

  // Look along the lowest-ranked vector.
  const TVec3& L = v[3];
  double k;
  if (std::abs(L.z) <= 0.0001)
    k = L.y >= 0 ? 1000000.0 : -1000000.0;
  else
    k = -L.y / L.z;
  const double norm = std::sqrt(1 + k * k);
  const TVec3 b2{0, 1 / norm, k / norm};
  // b1 is b2 x L, which makes b1 x b2 equal L: counterclockwise in this plane is as seen from the
  // lowest-ranked substituent, and so clockwise from the opposite side.
  const TVec3 b1{b2.y * L.z - b2.z * L.y, b2.z * L.x - b2.x * L.z, b2.x * L.y - b2.y * L.x};
  double px[3], py[3];
  for (int m = 0; m < 3; ++m) {
    px[m] = v[m].x * b1.x + v[m].y * b1.y + v[m].z * b1.z;
    py[m] = v[m].x * b2.x + v[m].y * b2.y + v[m].z * b2.z;
    const double l = std::sqrt(px[m] * px[m] + py[m] * py[m]);
    // A substituent in line with the lowest-ranked one has no angle around it.
    if (l < 0.0001) return true;
    px[m] /= l;
    py[m] /= l;
  }
  // Counterclockwise angle from V1, through the tangent of its half.
  auto angle = [&](int m) {
    const double cosine = px[0] * px[m] + py[0] * py[m];
    const double sine = px[0] * py[m] - py[0] * px[m];
    // At 180 degrees the divisor would be 0, so a large tangent stands in and gives a half angle
    // of nearly 90 degrees.
    const double t = cosine <= -0.99999 ? 100000.0 : sine / (cosine + 1);
    double half = std::atan(t);
    // Brings the half angles into 0 to 180 degrees, where they sort like the full angles. A full
    // angle of 240 degrees gives -60, then 120; one of 120 gives 60.
    if (half < 0) half += std::numbers::pi;
    return half;
  };
  // Second before third counterclockwise, as with half angles 60 and 120, is clockwise from the
  // side opposite the lowest rank, hence R.
  RSN = angle(1) > angle(2) ? 2 : 1;
  return true;
}

void TSimpleMolecule::CalculateStereo() {
  // The connections come first because the ranking needs current valences; the ring codes are
  // needed for the bond loop below. DefineConn can empty the molecule, so the counts are read only
  // afterwards.
  DefineConn();
  DetermineFormula();
  AllAboutCycles();
  const uint32_t n = FAtom->NAtoms();
  const uint32_t nb = FBond->NBonds();
  std::vector<bool> wedgeStart(n + 1, false), either(n + 1, false);
  for (uint32_t b = 1; b <= nb; ++b) {
    const uint16_t a1 = FBond->AT(b, 1), a2 = FBond->AT(b, 2);
    if (a1 == 0 || a1 > n || a2 == 0 || a2 > n) continue;
    const uint8_t type = FBond->TB(b);
    if (type == btWedgeUp || type == btWedgeDown) wedgeStart[a1] = true;
    // An either bond blocks the descriptors at both its ends, for the atoms as well as for double
    // bonds that meet there.
    if (type == btWedgeEither) either[a1] = either[a2] = true;
  }
  for (uint32_t i = 1; i <= n; ++i) {
    uint16_t rsn = 0;
    if (wedgeStart[i] && !either[i]) AnalizeRS(static_cast<uint16_t>(i), rsn, false);
    // Written for every atom, so old descriptors do not survive. Atoms without a wedge of their
    // own get 0, whatever their coordinates or projection might tell.
    FAtom->SetAStereo(i, rsn);
  }
  for (uint32_t b = 1; b <= nb; ++b) {
    // Bonds passed over here, ring double bonds included, keep the BStereo they had.
    if (FBond->TB(b) != btDouble || FBond->DB(b) >= 2) continue;
    const uint16_t a1 = FBond->AT(b, 1), a2 = FBond->AT(b, 2);
    uint16_t c = 0;
    if (a1 >= 1 && a1 <= n && a2 >= 1 && a2 <= n && !either[a1] && !either[a2])
      AnalizeZE(static_cast<uint16_t>(b), c);
    // The codes are swapped on storing: same side, 1 from AnalizeZE, becomes 2, and opposite
    // sides, 2, becomes 1.
    FBond->SetBStereo(b, c == 1 ? 2 : c == 2 ? 1 : 0);
  }
}
