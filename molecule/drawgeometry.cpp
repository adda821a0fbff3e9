// Geometry of a drawn molecule: straightening bonds, ring centres, drawing size, turning, mirroring
// and flipping parts of the drawing, placing an abbreviation group and a layout quality figure.
// Only coordinates and, where a drawing is mirrored, wedge types change.

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

#include "core/undef.h"
#include "molecule/drawingservices.h"
#include "molecule/simplemolecule.h"

namespace {

// Mirroring a drawing inverts the stereo its wedges show; exchanging up and down restores it.
// Other bond types pass unchanged.
uint8_t SwappedWedge(uint8_t tb) {
  return tb == btWedgeUp ? btWedgeDown : tb == btWedgeDown ? btWedgeUp : tb;
}

// Straightens the bonds of one list along one coordinate (see CleanAtoms).
void ResolveAxis(TAtomArray& atoms, const TBondArray& bonds, std::vector<uint32_t>& list,
                 std::vector<int>& mark, std::vector<char>& fixed, bool xAxis) {
  auto coord = [&](uint16_t a) { return xAxis ? atoms.RX(a) : atoms.RY(a); };
  auto setCoord = [&](uint16_t a, float v) { xAxis ? atoms.SetRX(a, v) : atoms.SetRY(a, v); };
  // Each round that goes on removes one bond, so the starting length is enough rounds to empty the
  // list.
  const size_t rounds = list.size();
  for (size_t round = 0; round < rounds && !list.empty(); ++round) {
    uint16_t chosen = 0;
    bool dropped = false;
    // Finds the first bond with a settled end. If both ends are settled it is dropped, since
    // moving either could bend a bond already straightened; otherwise its free end is the atom to
    // move.
    for (size_t k = 0; k < list.size(); ++k) {
      const uint16_t a1 = bonds.AT(list[k], 1), a2 = bonds.AT(list[k], 2);
      if (!fixed[a1] && !fixed[a2]) continue;
      if (fixed[a1] && fixed[a2]) {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(k));
        dropped = true;
      } else {
        chosen = fixed[a1] ? a2 : a1;
      }
      break;
    }
    if (dropped) continue;
    if (chosen == 0) {
      // No listed bond touches a settled atom, so a new start is needed: preferably an atom with
      // two or more listed bonds, else one with a single bond.
      for (int threshold : {1, 0}) {
        for (size_t a = 1; a < mark.size() && chosen == 0; ++a)
          if (!fixed[a] && mark[a] > threshold) chosen = static_cast<uint16_t>(a);
        if (chosen != 0) break;
      }
      if (chosen == 0) return;
    }
    for (size_t k = 0; k < list.size(); ++k) {
      const uint16_t a1 = bonds.AT(list[k], 1), a2 = bonds.AT(list[k], 2);
      if (a1 != chosen && a2 != chosen) continue;
      const uint16_t other = a1 == chosen ? a2 : a1;
      // On the X axis, an atom at X 1.05 whose neighbour is at 1.00 moves to 1.00 and keeps its Y.
      // Both are then settled, and later rounds spread from them.
      setCoord(chosen, coord(other));
      fixed[chosen] = fixed[other] = 1;
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(k));
      break;
    }
  }
}

}  // namespace

// Makes nearly vertical and nearly horizontal bonds exact. A Ratio of 10 gives t = 0.1: a bond
// from (0, 0) to (0.05, 1) has an X share of about 0.05 and is listed, one to (0.2, 1) with about
// 0.196 is not. A larger Ratio therefore changes less.
void TSimpleMolecule::CleanAtoms(int Ratio) {
  const uint32_t n = FAtom->NAtoms();
  if (n < 2 || Ratio <= 0) return;
  const double t = 1.0 / Ratio;
  std::vector<int> xMark(n + 1, 0), yMark(n + 1, 0);
  std::vector<char> xFixed(n + 1, 0), yFixed(n + 1, 0);
  std::vector<uint32_t> vertical, horizontal;
  for (uint32_t b = 1; b <= FBond->NBonds(); ++b) {
    const double l = BondLength(static_cast<uint16_t>(b));
    if (l <= 0) continue;
    const uint16_t a[2] = {FBond->AT(b, 1), FBond->AT(b, 2)};
    const double ax = std::fabs(FAtom->RX(a[0]) - FAtom->RX(a[1])) / l;
    const double ay = std::fabs(FAtom->RY(a[0]) - FAtom->RY(a[1])) / l;
    auto classify = [&](double share, std::vector<int>& mark, std::vector<char>& fixed,
                        std::vector<uint32_t>& list) {
      // A bond already exact is not listed, but it settles both its atoms, which then anchor the
      // bonds next to them.
      if (share < 0.000001) {
        fixed[a[0]] = fixed[a[1]] = 1;
      } else if (share < t) {
        for (uint16_t atom : a)
          if (!fixed[atom]) ++mark[atom];
        list.push_back(b);
      }
    };
    classify(ax, xMark, xFixed, vertical);
    classify(ay, yMark, yFixed, horizontal);
  }
  ResolveAxis(*FAtom, *FBond, vertical, xMark, xFixed, true);
  ResolveAxis(*FAtom, *FBond, horizontal, yMark, yFixed, false);
}

void TSimpleMolecule::RedrawBonds() {
  CleanAtoms(FIOPT16);
}

void TSimpleMolecule::CalculateRingCenters(TCenter& Center) const {
  const uint32_t nBonds = FBond->NBonds();
  if (nBonds == 0) return;
  if (Center.MaxIndex() < nBonds) Center.ReDim(nBonds);
  // Size 0 means that no ring is stored for the bond. Entries past the last bond are cleared too,
  // up to 2000 if the array reaches that far, so values of a larger molecule do not linger there.
  const uint32_t clear = std::min<uint32_t>(Center.MaxIndex(), std::max<uint32_t>(nBonds, 2000));
  for (uint32_t i = 1; i <= clear; ++i) Center.SetCSize(i, 0);
  TBondConnection bk(std::max<uint32_t>(FAtom->NAtoms(), 1));
  DefineBondConnection(bk);
  TListar ring(ListarSize());
  for (uint32_t b = 1; b <= nBonds; ++b) {
    uint16_t size = 0;
    VaweBond(static_cast<uint16_t>(b), bk, size, ring);
    if (size < 1 || size > 24) continue;
    double cx = 0, cy = 0;
    // In a closed ring each atom ends two ring bonds, so dividing by 2 * size gives the mean of
    // the atoms: six bonds sum 12 points and divide by 12.
    for (uint16_t k = 1; k <= size; ++k)
      for (int e = 1; e <= 2; ++e) {
        cx += FAtom->RX(FBond->AT(ring.GetData(k), e));
        cy += FAtom->RY(FBond->AT(ring.GetData(k), e));
      }
    cx /= 2.0 * size;
    cy /= 2.0 * size;
    for (uint16_t k = 1; k <= size; ++k) {
      const uint16_t rb = ring.GetData(k);
      // A bond shared by a five- and a six-membered ring keeps the centre of the smaller one,
      // whichever is met first.
      if (Center.CSize(rb) == 0 || Center.CSize(rb) > size) {
        Center.SetCSize(rb, static_cast<uint8_t>(size));
        Center.SetCenterX(rb, static_cast<float>(cx));
        Center.SetCenterY(rb, static_cast<float>(cy));
      }
    }
  }
}

// Gives the proportions of the drawing with the longer side as 30000: 10 wide and 5 high gives
// {30000, 15000}. With fewer than two atoms, or all at practically one point, there is no ratio
// and the result is a square.
TPoint TSimpleMolecule::GetMoleculeSizeVector() const {
  const uint32_t n = FAtom->NAtoms();
  if (n < 2) return {30000, 30000};
  float minX = FAtom->RX(1), maxX = minX, minY = FAtom->RY(1), maxY = minY;
  for (uint32_t i = 2; i <= n; ++i) {
    minX = std::min(minX, FAtom->RX(i));
    maxX = std::max(maxX, FAtom->RX(i));
    minY = std::min(minY, FAtom->RY(i));
    maxY = std::max(maxY, FAtom->RY(i));
  }
  const double w = maxX - minX, h = maxY - minY, m = std::max(w, h);
  if (m < 0.001) return {30000, 30000};
  return {static_cast<int32_t>(std::nearbyint(w * 30000 / m)),
          static_cast<int32_t>(std::nearbyint(h * 30000 / m))};
}

namespace {
float NormalizedExtent(const TSimpleMolecule& m, bool xAxis) {
  const uint32_t n = m.FAtom->NAtoms();
  const float average = m.AverageBondLength();
  if (n == 0 || average <= 0) return 1;
  auto c = [&](uint32_t i) { return xAxis ? m.FAtom->RX(i) : m.FAtom->RY(i); };
  float lo = c(1), hi = lo;
  for (uint32_t i = 2; i <= n; ++i) {
    lo = std::min(lo, c(i));
    hi = std::max(hi, c(i));
  }
  return std::max(1.0f, (hi - lo) / average);
}
}  // namespace

float TSimpleMolecule::normalizedStructureWidth() const {
  return NormalizedExtent(*this, true);
}
float TSimpleMolecule::normalizedStructureHeight() const {
  return NormalizedExtent(*this, false);
}

// Turns the listed atoms rigidly about (Xc, Yc) by the angle from the old point to the new one;
// their distances from the centre do not matter. With centre (0, 0), old (1, 0) and new (0, 3), s
// = 1 and c = 0, so an atom at (2, 0) goes to (0, 2).
void TSimpleMolecule::RotateFragment1(uint16_t NB, float Xc, float Yc, float Xo, float Yo, float Xn, float Yn,
                                      const TListar& List) {
  const double ox = Xo - Xc, oy = Yo - Yc, nx = Xn - Xc, ny = Yn - Yc;
  const double norm = std::sqrt(ox * ox + oy * oy) * std::sqrt(nx * nx + ny * ny);
  if (norm == 0) return;
  const double s = (ox * ny - oy * nx) / norm, c = (ox * nx + oy * ny) / norm;
  for (uint16_t k = 1; k <= NB && k <= List.MaxIndex(); ++k) {
    const uint16_t a = List.GetData(k);
    if (a == 0 || a > FAtom->NAtoms()) continue;
    const double wx = FAtom->RX(a) - Xc, wy = FAtom->RY(a) - Yc;
    FAtom->SetRX(a, static_cast<float>(Xc + c * wx - s * wy));
    FAtom->SetRY(a, static_cast<float>(Yc + s * wx + c * wy));
  }
}

// Swaps the directions, not the lengths, of two bonds sharing an atom r. With r at (0, 0), an
// outer atom at (1, 0) turns to (0, 1) when the other one is at (0, 2). Returns 1 for a number out
// of range or bonds without a common atom, else 0.
int TSimpleMolecule::ExchangeBonds(int CHB1, int CHB2) {
  const uint32_t nBonds = FBond->NBonds();
  if (CHB1 < 1 || CHB2 < 1 || static_cast<uint32_t>(CHB1) > nBonds || static_cast<uint32_t>(CHB2) > nBonds)
    return 1;
  const uint16_t b1 = static_cast<uint16_t>(CHB1), b2 = static_cast<uint16_t>(CHB2);
  auto inBond2 = [&](uint16_t a) { return FBond->AT(b2, 1) == a || FBond->AT(b2, 2) == a; };
  uint16_t r;
  if (inBond2(FBond->AT(b1, 2))) {
    r = FBond->AT(b1, 2);
  } else if (inBond2(FBond->AT(b1, 1))) {
    r = FBond->AT(b1, 1);
  } else {
    return 1;
  }
  const uint16_t c1 = FBond->AT(b1, 1) == r ? FBond->AT(b1, 2) : FBond->AT(b1, 1);
  const uint16_t c2 = FBond->AT(b2, 1) == r ? FBond->AT(b2, 2) : FBond->AT(b2, 1);
  TListar frag1(ListarSize()), frag2(ListarSize());
  uint16_t n1 = 0, n2 = 0;
  bool test = false;
  MakeFragment(n1, frag1, c1, r, test);
  MakeFragment(n2, frag2, c2, r, test);
  const float rx = FAtom->RX(r), ry = FAtom->RY(r);
  // Kept before the first turn, which can move c1, because the second turn aims at the old
  // position.
  const float oldX = FAtom->RX(c1), oldY = FAtom->RY(c1);
  RotateFragment1(n1, rx, ry, oldX, oldY, FAtom->RX(c2), FAtom->RY(c2), frag1);
  RotateFragment1(n2, rx, ry, FAtom->RX(c2), FAtom->RY(c2), oldX, oldY, frag2);
  return 0;
}

// Mirrors the chosen atoms where that brings more hetero atoms to the side of greater X, then of
// greater Y. A null list means all atoms.
void TSimpleMolecule::changeHeteroRightDown(const TListar* list, int nb) {
  const uint32_t n = FAtom->NAtoms();
  if (n < 2 || (list && nb <= 0)) return;
  std::vector<uint16_t> chosen;
  if (list) {
    for (int k = 1; k <= nb && static_cast<uint32_t>(k) <= list->MaxIndex(); ++k) {
      const uint16_t a = list->GetData(static_cast<uint32_t>(k));
      if (a >= 1 && a <= n) chosen.push_back(a);
    }
  } else {
    for (uint32_t a = 1; a <= n; ++a) chosen.push_back(static_cast<uint16_t>(a));
  }
  if (chosen.empty()) return;
  std::vector<char> isChosen(n + 1, 0);
  for (uint16_t a : chosen) isChosen[a] = 1;
  auto mirror = [&](bool xAxis) {
    auto c = [&](uint16_t a) { return xAxis ? FAtom->RX(a) : FAtom->RY(a); };
    float lo = c(chosen[0]), hi = lo;
    for (uint16_t a : chosen) {
      lo = std::min(lo, c(a));
      hi = std::max(hi, c(a));
    }
    const float mid = (lo + hi) / 2;
    int high = 0, low = 0;
    for (uint16_t a : chosen) {
      if (!TAtomArray::IsHetero(FAtom->NA(a))) continue;
      if (c(a) >= mid) {
        ++high;
      } else {
        ++low;
      }
    }
    // A tie changes nothing, and an atom on the middle counts as high. With atoms from X 0 to 4
    // and one hetero atom at 1, low wins and that atom goes to 2 * 2 - 1 = 3.
    if (high >= low) return;
    for (uint16_t a : chosen) xAxis ? FAtom->SetRX(a, 2 * mid - c(a)) : FAtom->SetRY(a, 2 * mid - c(a));
    // If both axes are mirrored, the wedges are swapped twice and end as they began, which fits a
    // half turn.
    for (uint32_t b = 1; b <= FBond->NBonds(); ++b) {
      const uint16_t a1 = FBond->AT(b, 1);
      if (a1 <= n && isChosen[a1]) FBond->SetTB(b, SwappedWedge(FBond->TB(b)));
    }
  };
  mirror(true);
  mirror(false);
}

// Scales the molecule until its average bond equals the distance from Put to Ref, moves atom AN to
// Put and turns the rest to face Ref. AN must lie at the origin before the turn, since the turn is
// about the origin.
void TSimpleMolecule::ScaleOrientGroup(float RxPut, float RyPut, float RxRef, float RyRef, int AN) {
  const uint32_t n = FAtom->NAtoms();
  if (AN < 1 || static_cast<uint32_t>(AN) > n) return;
  const double dx = RxRef - RxPut, dy = RyRef - RyPut;
  const double L = std::sqrt(dx * dx + dy * dy);
  const double a = AverageBondLength();
  if (a != 0) {
    const double f = L / a;
    for (uint32_t i = 1; i <= n; ++i) {
      FAtom->SetRX(i, static_cast<float>(FAtom->RX(i) * f));
      FAtom->SetRY(i, static_cast<float>(FAtom->RY(i) * f));
    }
  }
  const float ox = FAtom->RX(static_cast<uint32_t>(AN)), oy = FAtom->RY(static_cast<uint32_t>(AN));
  for (uint32_t i = 1; i <= n; ++i) {
    FAtom->SetRX(i, FAtom->RX(i) - ox);
    FAtom->SetRY(i, FAtom->RY(i) - oy);
  }
  double c = 1, d = 0;
  if (L > 0.000001) {
    c = dx / L;
    d = dy / L;
  }
  float ux = 1, uy = 0;
  UnitVector(static_cast<uint16_t>(AN), ux, uy);
  // g and e turn the unit vector (ux, uy) onto (c, d). For (0, 1) and (1, 0) they are 0 and 1, and
  // the loop sends (0, 1) to (1, 0) before adding Put.
  const double g = c * ux + d * uy, e = c * uy - d * ux;
  for (uint32_t i = 1; i <= n; ++i) {
    const double x = FAtom->RX(i), y = FAtom->RY(i);
    FAtom->SetRX(i, static_cast<float>(g * x + e * y + RxPut));
    FAtom->SetRY(i, static_cast<float>(-e * x + g * y + RyPut));
  }
}

// Reflects the atoms of the listed bonds across the line through an1 and an2. If those two
// coincide there is no line and nothing changes.
void TSimpleMolecule::flipAroundAxes(int an1, int an2, const TInt32List& bondList) {
  const uint32_t n = FAtom->NAtoms(), nBonds = FBond->NBonds();
  if (an1 < 1 || an2 < 1 || static_cast<uint32_t>(an1) > n || static_cast<uint32_t>(an2) > n) return;
  const double ax = FAtom->RX(static_cast<uint32_t>(an1)) - FAtom->RX(static_cast<uint32_t>(an2));
  const double ay = FAtom->RY(static_cast<uint32_t>(an1)) - FAtom->RY(static_cast<uint32_t>(an2));
  const double len = std::sqrt(ax * ax + ay * ay);
  if (len == 0) return;
  std::vector<uint16_t> atoms;
  std::vector<uint16_t> bonds;
  for (int32_t k = 0; k < bondList.Count(); ++k) {
    const int32_t b = bondList.getAsLongint(k);
    if (b < 1 || static_cast<uint32_t>(b) > nBonds) continue;
    bonds.push_back(static_cast<uint16_t>(b));
    atoms.push_back(FBond->AT(static_cast<uint32_t>(b), 1));
    atoms.push_back(FBond->AT(static_cast<uint32_t>(b), 2));
  }
  // Neighbouring bonds share atoms; without this an atom met twice would be reflected twice and
  // land where it started.
  std::sort(atoms.begin(), atoms.end());
  atoms.erase(std::unique(atoms.begin(), atoms.end()), atoms.end());
  const double ux = ax / len, uy = ay / len;
  // Cosine and sine of twice the axis angle. For an axis along X they are 1 and 0, so (wx, wy)
  // becomes (wx, -wy).
  const double c2 = ux * ux - uy * uy, s2 = 2 * ux * uy;
  const double px = FAtom->RX(static_cast<uint32_t>(an2)), py = FAtom->RY(static_cast<uint32_t>(an2));
  for (uint16_t a : atoms) {
    const double wx = FAtom->RX(a) - px, wy = FAtom->RY(a) - py;
    FAtom->SetRX(a, static_cast<float>(px + wx * c2 + wy * s2));
    FAtom->SetRY(a, static_cast<float>(py + wx * s2 - wy * c2));
  }
  for (uint16_t b : bonds) FBond->SetTB(b, SwappedWedge(FBond->TB(b)));
}

// Fills fragmentList with lists of bond numbers, one for each part found linking an1 and an2,
// largest first. In a ring whose bond k joins atoms k and k + 1 and bond 6 joins 6 and 1, atoms 1
// and 4 give {3, 2, 1} and {4, 5, 6}. The lists are allocated here and left to the caller; those
// still in fragmentList at the start are deleted, so pointers to them must not be kept.
void TSimpleMolecule::findCyclesBetweenAtoms(int an1, int an2, TList& fragmentList) {
  for (int32_t k = 0; k < fragmentList.Count(); ++k) delete static_cast<TInt32List*>(fragmentList.Items(k));
  fragmentList.Clear();
  const uint32_t n = FAtom->NAtoms(), nBonds = FBond->NBonds();
  if (an1 < 1 || an2 < 1 || static_cast<uint32_t>(an1) > n || static_cast<uint32_t>(an2) > n || an1 == an2)
    return;
  TBondConnection bk(n);
  DefineBondConnection(bk);
  auto other = [this](uint32_t b, uint32_t a) {
    return FBond->AT(b, 1) == a ? FBond->AT(b, 2) : FBond->AT(b, 1);
  };

  // Paths from each bond of an1 to an2, each walked back from an2; parentBond doubles as the mark.
  std::vector<std::vector<uint16_t>> groups;
  std::vector<uint16_t> parentBond(n + 1);
  for (int k = 1; k <= bk.NB(static_cast<uint32_t>(an1)); ++k) {
    const uint16_t first = bk.BN(static_cast<uint32_t>(an1), k);
    std::fill(parentBond.begin(), parentBond.end(), 0);
    // Any value but 0 marks an atom as reached; this one keeps the search from running back
    // through an1.
    parentBond[static_cast<size_t>(an1)] = 0xFFFF;
    const uint16_t start = other(first, static_cast<uint32_t>(an1));
    parentBond[start] = first;
    std::deque<uint16_t> queue{start};
    bool found = start == an2;
    // Breadth first, so the path found is a shortest one beginning with this bond.
    while (!queue.empty() && !found) {
      const uint16_t a = queue.front();
      queue.pop_front();
      for (int j = 1; j <= bk.NB(a) && !found; ++j) {
        const uint16_t b = bk.BN(a, j);
        const uint16_t next = other(b, a);
        if (parentBond[next] != 0) continue;
        parentBond[next] = b;
        found = next == an2;
        queue.push_back(next);
      }
    }
    if (!found) continue;
    std::vector<uint16_t> path;
    // Starting at an2 puts its bond at front() and the bond of an1 at back(); the grouping below
    // relies on this.
    for (uint16_t a = static_cast<uint16_t>(an2); a != an1;) {
      const uint16_t b = parentBond[a];
      path.push_back(b);
      a = other(b, a);
    }
    groups.push_back(std::move(path));
  }

  // Each group takes the region it spans, or joins a group whose region it touches.
  auto excluded = [&](uint32_t b) {
    const int32_t a1 = FBond->AT(b, 1), a2 = FBond->AT(b, 2);
    return a1 == an1 || a2 == an1 || a1 == an2 || a2 == an2;
  };
  std::vector<char> marked(n + 1);
  // Runs downwards, so erasing group g shifts only groups already handled.
  for (size_t g = groups.size(); g-- > 0;) {
    std::fill(marked.begin(), marked.end(), 0);
    const uint16_t firstBond = groups[g].front();
    const uint16_t inner = other(firstBond, static_cast<uint32_t>(an2));
    std::vector<uint16_t> stack{inner};
    marked[inner] = 1;
    // Leaving out the bonds at an1 and an2 keeps the fill from crossing into parts joined through
    // those two atoms alone.
    while (!stack.empty()) {
      const uint16_t a = stack.back();
      stack.pop_back();
      for (int j = 1; j <= bk.NB(a); ++j) {
        const uint16_t b = bk.BN(a, j);
        if (excluded(b)) continue;
        const uint16_t next = other(b, a);
        if (marked[next]) continue;
        marked[next] = 1;
        stack.push_back(next);
      }
    }
    size_t partner = groups.size();
    for (size_t h = 0; h < groups.size() && partner == groups.size(); ++h) {
      if (h == g) continue;
      for (uint16_t b : groups[h])
        if (marked[FBond->AT(b, 1)]) {
          partner = h;
          break;
        }
    }
    if (partner == groups.size()) {
      for (uint32_t b = 1; b <= nBonds; ++b)
        if (marked[FBond->AT(b, 1)] &&
            std::find(groups[g].begin(), groups[g].end(), static_cast<uint16_t>(b)) == groups[g].end())
          groups[g].push_back(static_cast<uint16_t>(b));
    } else {
      // Bonds inside the shared region come from the fill of the group that stays. The end bonds
      // may have an1 or an2 as first atom, which the fill does not mark here, so they are added by
      // hand.
      for (uint16_t b : {groups[g].front(), groups[g].back()})
        if (std::find(groups[partner].begin(), groups[partner].end(), b) == groups[partner].end())
          groups[partner].push_back(b);
      groups.erase(groups.begin() + static_cast<std::ptrdiff_t>(g));
    }
  }
  std::stable_sort(groups.begin(), groups.end(),
                   [](const auto& a, const auto& b) { return a.size() > b.size(); });
  for (const auto& group : groups) {
    auto* list = new TInt32List();
    for (uint16_t b : group) list->Add(b);
    fragmentList.Add(list);
  }
}

// Collects the atoms reachable from atNo over bonds whose DB is above 1, so DB must be set
// beforehand. atNo is listed even if no such bond leaves it, but a molecule of two atoms or fewer
// gives an empty list.
void TSimpleMolecule::collectRingAtoms(int atNo, TInt32List& atomList) const {
  atomList.Clear();
  const uint32_t n = FAtom->NAtoms();
  if (n <= 2 || atNo < 1 || static_cast<uint32_t>(atNo) > n) return;
  TBondConnection bk(n);
  DefineBondConnection(bk);
  std::vector<char> seen(n + 1, 0);
  seen[static_cast<size_t>(atNo)] = 1;
  atomList.Add(atNo);
  // atomList is both result and queue: Count() is read anew each time, so atoms added inside the
  // loop get their turn.
  for (int32_t k = 0; k < atomList.Count(); ++k) {
    const uint16_t a = static_cast<uint16_t>(atomList.getAsLongint(k));
    for (int j = 1; j <= bk.NB(a); ++j) {
      const uint16_t b = bk.BN(a, j);
      if (FBond->DB(b) <= 1) continue;
      const uint16_t next = FBond->AT(b, 1) == a ? FBond->AT(b, 2) : FBond->AT(b, 1);
      if (seen[next]) continue;
      seen[next] = 1;
      atomList.Add(next);
    }
  }
}

// Adds one for each up or down wedge and each btWedgeEither bond touching a double bond's atom,
// and subtracts the clashes: two wedges and three clashes give -1.
int TSimpleMolecule::qualityIndex() {
  int result = 0;
  const uint32_t nBonds = FBond->NBonds();
  // Needs a pass of its own, because a double bond may be numbered after the wedge beside it.
  std::vector<char> nearDouble(FAtom->NAtoms() + 1, 0);
  for (uint32_t b = 1; b <= nBonds; ++b)
    if (FBond->TB(b) == btDouble) nearDouble[FBond->AT(b, 1)] = nearDouble[FBond->AT(b, 2)] = 1;
  for (uint32_t b = 1; b <= nBonds; ++b) {
    const uint8_t tb = FBond->TB(b);
    if (tb == btWedgeUp || tb == btWedgeDown) ++result;
    if (tb == btWedgeEither && (nearDouble[FBond->AT(b, 1)] || nearDouble[FBond->AT(b, 2)])) ++result;
  }
  return result - DrawingServices().CountLayoutClashes(*this, false, AverageBondLength() / 32);
}

int TSimpleMolecule::GetFarthestNeighbour(int AtomNo, int Excluded) const {
  if (AtomNo < 1 || static_cast<uint32_t>(AtomNo) > FAtom->NAtoms() ||
      FAtom->NB(static_cast<uint32_t>(AtomNo)) < 2)
    throw Exception("Cannot use this method for number of connected atoms less than 2.");
  // Both must start undefined, or GetAtomsCenter would return without computing.
  double cx = UndefReal, cy = UndefReal;
  GetAtomsCenter(cx, cy);
  int result = 0;
  // Below any distance, so a neighbour exactly at the centre can still be taken.
  double best = -1;
  const uint32_t atom = static_cast<uint32_t>(AtomNo);
  for (int k = 1; k <= FAtom->NB(atom); ++k) {
    const uint16_t a = FAtom->AC(atom, k);
    if (a == Excluded) continue;
    const double d = std::hypot(FAtom->RX(a) - cx, FAtom->RY(a) - cy);
    if (d > best) {
      best = d;
      result = a;
    }
  }
  // Coordinates that are not numbers (a damaged file) compare with nothing: then the first
  // neighbour that may be taken, never atom 0.
  for (int k = 1; result == 0 && k <= FAtom->NB(atom); ++k)
    if (FAtom->AC(atom, k) != Excluded) result = FAtom->AC(atom, k);
  return result;
}

// X and Y are input too: if either already holds a value, both stay as they are. Otherwise they
// become the mean atom position, or 0 and 0 without atoms.
void TSimpleMolecule::GetAtomsCenter(double& X, double& Y) const {
  if (!IsUndefReal(X) || !IsUndefReal(Y)) return;
  const uint32_t n = FAtom->NAtoms();
  X = Y = 0;
  if (n == 0) return;
  for (uint32_t i = 1; i <= n; ++i) {
    X += FAtom->RX(i);
    Y += FAtom->RY(i);
  }
  X /= n;
  Y /= n;
}
