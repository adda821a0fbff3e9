// The molecule's own rule-based 2D layout: rings as regular polygons with unit sides, chains as
// 120-degree zig-zags, a few angle rules at branched atoms; one pass over a placement order built
// from ring perception, no iteration.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <vector>

#include "molecule/rings.h"
#include "molecule/simplemolecule.h"

namespace {

// A plain pair of doubles for the geometry below. Positions are read from the atom table into it
// and go back as floats through Put.
struct TVec {
  double x = 0, y = 0;
};
TVec operator+(TVec a, TVec b) {
  return {a.x + b.x, a.y + b.y};
}
TVec operator-(TVec a, TVec b) {
  return {a.x - b.x, a.y - b.y};
}
TVec operator*(double k, TVec a) {
  return {k * a.x, k * a.y};
}
double Length(TVec v) {
  return std::hypot(v.x, v.y);
}
bool IsZero(TVec v) {
  return v.x == 0 && v.y == 0;
}
// A zero vector comes back unchanged instead of dividing by zero, so a caller that needs a real
// direction must replace a zero one first.
TVec Unit(TVec v) {
  const double l = Length(v);
  return l == 0 ? v : TVec{v.x / l, v.y / l};
}
// Turns v by a radians, clockwise when y points up: Turn({1, 0}, 90 * Deg) gives {0, -1}. The
// signs of the angles in the placement rules depend on this sense.
TVec Turn(TVec v, double a) {
  const double c = std::cos(a), s = std::sin(a);
  return {v.x * c + v.y * s, -v.x * s + v.y * c};
}
double Cross(TVec a, TVec b) {
  return a.x * b.y - a.y * b.x;
}
int Sign(double v) {
  return (v > 0) - (v < 0);
}
constexpr double Deg = std::numbers::pi / 180;

// How an atom joins those ordered before it. RingStep picks the ring kind by how many atoms of the
// ring are ordered already: one gives pkHangingRing, two pkFusedRing, more pkBridgedRing.
enum TPlaceKind { pkStart = 0, pkChain = 1, pkHangingRing = 2, pkFusedRing = 3, pkBridgedRing = 4 };

// One step of the placement order. The atoms a ring adds are consecutive entries with the same
// NewAtoms and anchors, so that a whole run can be laid from its first entry. Anchor is the
// ordered ring atom just before the run and Anchor2 the one on which the ring closes; for a
// hanging ring both are the same atom.
struct TOrderEntry {
  uint16_t Atom;
  TPlaceKind Kind;
  uint16_t NewAtoms = 0;
  uint16_t Anchor = 0;
  uint16_t Anchor2 = 0;
};

// Atoms runs round the ring, Atoms[k] being shared by Bonds[k] and the next bond. RingStep rotates
// Atoms alone, so this pairing holds only until the ring is used.
struct TRing {
  std::vector<uint16_t> Bonds;
  std::vector<uint16_t> Atoms;
  bool Used = false;
};

// Lays out the listed atoms in two passes. BuildOrder fixes the sequence and the anchors without
// touching coordinates; Place walks that sequence and computes positions with a bond length of 1.
// Mode 3 lays the list out by itself and fits it back onto its attachment bond, while the other
// modes take atoms outside the list as placed from the start.
class TRuleLayout {
 public:
  // FListed, FPlaced and FBk are sized through A and M, which must therefore stay declared ahead
  // of them. The flags are indexed by atom number from 1, so cell 0 is spare; Redraw drops numbers
  // out of range beforehand.
  TRuleLayout(TSimpleMolecule& mol, std::vector<uint16_t> atoms, std::vector<uint16_t> bonds, int spn,
              uint16_t scha1, uint16_t schb1, bool iopt7)
      : M(mol),
        A(*mol.FAtom),
        B(*mol.FBond),
        FAtoms(std::move(atoms)),
        FBonds(std::move(bonds)),
        FMode(spn),
        FSCHA1(scha1),
        FSCHB1(schb1),
        FIOPT7(iopt7),
        FListed(A.NAtoms() + 1, false),
        FPlaced(A.NAtoms() + 1, false),
        FBk(M.ListarSize()) {
    for (uint16_t a : FAtoms) FListed[a] = true;
  }

  // Stereo is read before coordinates change and compared again at the very end. ResetPlaced runs
  // twice because FPlaced means "ordered" inside BuildOrder and "has its new position" inside
  // Place.
  void Run() {
    RememberStereo();
    FindRings();
    CentreAndLength();
    ResetPlaced();
    BuildOrder();
    ResetPlaced();
    // The atoms outside the list are brought to the unit-bond scale about FCentre, because the new
    // atoms are attached to them at distance 1.
    if (FMode != 3)
      for (uint32_t a = 1; a <= A.NAtoms(); ++a)
        if (FPlaced[a]) Put(a, Scaled(Pos(a)));
    Place();
    Finish();
    M.RedrawSulfur();
    RestoreStereo();
  }

 private:
  TSimpleMolecule& M;
  TAtomArray& A;
  TBondArray& B;
  std::vector<uint16_t> FAtoms, FBonds;
  int FMode;
  uint16_t FSCHA1, FSCHB1;
  bool FIOPT7;
  std::vector<bool> FListed, FPlaced;
  TBondConnection FBk;
  std::vector<TRing> FRings;
  std::vector<TOrderEntry> FOrder;
  std::vector<std::pair<uint16_t, uint16_t>> FStereo;  // atom, R/S before the layout
  TVec FCentre;
  // The reference bond length that maps old coordinates to unit bonds. Scaled divides by it, so
  // CentreAndLength replaces values near zero by 1.
  double FL = 1;
  TVec FOldDirection;  // mode 3: the attachment bond's direction

  TVec Pos(uint32_t a) const { return {A.RX(a), A.RY(a)}; }
  void Put(uint32_t a, TVec p) {
    A.SetRX(a, static_cast<float>(p.x));
    A.SetRY(a, static_cast<float>(p.y));
  }
  // With FCentre at (2, 0) and FL = 1.5, the point (5, 0) moves to (4, 0).
  TVec Scaled(TVec p) const { return FCentre + (1 / FL) * (p - FCentre); }
  uint16_t Other(uint16_t bond, uint16_t atom) const {
    return B.AT(bond, 1) == atom ? B.AT(bond, 2) : B.AT(bond, 1);
  }
  uint16_t BondBetween(uint16_t a1, uint16_t a2) const {
    for (int k = 1; k <= FBk.NB(a1); ++k) {
      const uint16_t b = FBk.BN(a1, k);
      if (Other(b, a1) == a2) return b;
    }
    return 0;
  }

  // Notes the R/S result of each atom at the first end of a listed wedge bond. An atom with
  // several wedges is noted once, and a result of 0 is not kept, so RestoreStereo leaves such
  // atoms alone.
  void RememberStereo() {
    M.AllAboutCycles();
    for (uint16_t b : FBonds) {
      if (B.TB(b) != btWedgeUp && B.TB(b) != btWedgeDown) continue;
      const uint16_t centre = B.AT(b, 1);
      if (std::any_of(FStereo.begin(), FStereo.end(), [&](auto& s) { return s.first == centre; })) continue;
      uint16_t rs = 0;
      M.AnalizeRS(centre, rs, false);
      if (rs != 0) FStereo.emplace_back(centre, rs);
    }
  }

  // New coordinates can reverse what a wedge expresses. Where the result differs from the noted
  // one, all wedges starting at the centre are swapped together, up for down, including bonds
  // outside the list.
  void RestoreStereo() {
    for (auto [centre, before] : FStereo) {
      uint16_t rs = 0;
      M.AnalizeRS(centre, rs, false);
      if (rs == before) continue;
      for (uint32_t b = 1; b <= B.NBonds(); ++b) {
        if (B.AT(b, 1) != centre) continue;
        if (B.TB(b) == btWedgeUp)
          B.SetTB(b, btWedgeDown);
        else if (B.TB(b) == btWedgeDown)
          B.SetTB(b, btWedgeUp);
      }
    }
  }

  // Collects the smallest ring through each listed bond. Several bonds usually report the same
  // ring, so a bond list already seen is dropped.
  void FindRings() {
    M.DefineBondConnection(FBk);
    TListar list(M.ListarSize());
    std::set<std::vector<uint16_t>> seen;
    // The wave from a bond on no ring runs through its whole side of the molecule to find nothing.
    thread_local std::vector<uint8_t> chain;
    // If bridges cannot be marked, all flags are 0 and each listed bond gets its own search:
    // slower, but no ring is skipped.
    if (!MarkChainBonds(M, FBk, chain)) chain.assign(B.NBonds() + 1, 0);
    for (uint16_t bond : FBonds) {
      if (chain[bond] != 0) continue;
      uint16_t size = 0;
      SmallestRingOffChains(M, bond, FBk, size, list, chain);
      // The walk below reads the first two bonds, so shorter results are passed over.
      if (size < 2) continue;
      TRing ring;
      for (uint16_t k = 1; k <= size; ++k) ring.Bonds.push_back(list.GetData(k));
      if (!seen.insert(ring.Bonds).second) continue;
      const uint16_t b1 = ring.Bonds[0], b2 = ring.Bonds[1];
      // Starts at the atom common to the first two bonds and crosses one bond at a time. Bonds
      // 1-2, 2-3, 3-1 give the atoms 2, 3, 1. This needs the bonds in ring order.
      uint16_t atom = (B.AT(b1, 1) == B.AT(b2, 1) || B.AT(b1, 1) == B.AT(b2, 2)) ? B.AT(b1, 1) : B.AT(b1, 2);
      ring.Atoms.push_back(atom);
      for (size_t k = 1; k < ring.Bonds.size(); ++k) {
        atom = Other(ring.Bonds[k], atom);
        ring.Atoms.push_back(atom);
      }
      FRings.push_back(std::move(ring));
    }
  }

  void CentreAndLength() {
    // In mode 3 the attachment atom is the fixed point, and its bond supplies the direction and
    // length that Finish restores.
    if (FMode == 3) {
      FCentre = Pos(FSCHA1);
      const TVec z = Pos(Other(FSCHB1, FSCHA1)) - FCentre;
      FOldDirection = Unit(z);
      FL = Length(z);
      if (FL < 0.01) FL = 1;
      return;
    }
    std::vector<bool> bondListed(B.NBonds() + 1, false);
    for (uint16_t b : FBonds) bondListed[b] = true;
    TVec sum;
    int count = 0;
    // The comparison selects the listed atoms, or in mode 4 those outside the list; the bond loop
    // below does the same.
    for (uint32_t a = 1; a <= A.NAtoms(); ++a)
      if (FListed[a] == (FMode != 4)) {
        sum = sum + Pos(a);
        ++count;
      }
    if (count > 0) FCentre = (1.0 / count) * sum;
    double total = 0, shortest = 0;
    int bonds = 0;
    for (uint32_t b = 1; b <= B.NBonds(); ++b) {
      if (bondListed[b] != (FMode != 4)) continue;
      const double l = M.BondLength(static_cast<uint16_t>(b));
      if (bonds == 0 || l < shortest) shortest = l;
      total += l;
      ++bonds;
    }
    const double mean = bonds > 0 ? total / bonds : 0;
    if (FMode == 4) {
      // Mode 4 takes the shortest bond unless it is under a fifth of the mean. With a mean of 1.5,
      // a shortest bond of 1.0 is used, but one of 0.2 gives way to the mean.
      FL = 5 * shortest < mean ? mean : shortest;
      if (FL <= 0) FL = 1;
    } else {
      FL = mean < 0.01 ? 1 : mean;
    }
  }

  void ResetPlaced() {
    // In mode 3 nothing counts as placed, so the fragment ignores its surroundings. In the other
    // modes the atoms outside the list are ready as anchors.
    for (uint32_t a = 1; a <= A.NAtoms(); ++a) FPlaced[a] = FMode != 3 && !FListed[a];
  }

  int OrderedIn(const TRing& ring) const {
    return static_cast<int>(
        std::count_if(ring.Atoms.begin(), ring.Atoms.end(), [&](uint16_t a) { return FPlaced[a]; }));
  }

  void Append(TOrderEntry e) {
    FPlaced[e.Atom] = true;
    FOrder.push_back(e);
  }

  // One ring joined to the ordered atoms; false when none was found or the chosen one added nothing.
  bool RingStep() {
    TRing* best = nullptr;
    int bestCount = 0;
    for (TRing& ring : FRings) {
      if (ring.Used) continue;
      const int c = OrderedIn(ring);
      if (c == 0) continue;
      // The ring with the most ordered atoms wins, since it leaves the least freedom; a tie goes
      // to the smaller ring.
      if (!best || c > bestCount || (c == bestCount && ring.Atoms.size() < best->Atoms.size())) {
        best = &ring;
        bestCount = c;
      }
    }
    if (!best) return false;
    best->Used = true;
    std::vector<uint16_t>& atoms = best->Atoms;
    const size_t m = atoms.size();
    // A ring whose atoms are all ordered adds nothing, but it stays marked as used and is not
    // chosen again.
    if (static_cast<size_t>(bestCount) == m) return false;
    // Turns the cycle until an ordered atom is in front and a free one at the back. Such a cut
    // exists because the ring has at least one atom of each sort here.
    while (!(FPlaced[atoms.front()] && !FPlaced[atoms.back()]))
      std::rotate(atoms.begin(), atoms.begin() + 1, atoms.end());
    const size_t b = static_cast<size_t>(bestCount);
    const TPlaceKind kind = b == 1 ? pkHangingRing : b == 2 ? pkFusedRing : pkBridgedRing;
    const auto newAtoms = static_cast<uint16_t>(m - b);
    // A six-membered ring with two ordered atoms adds four entries with NewAtoms 4, Anchor
    // atoms[1] and Anchor2 atoms[0].
    for (size_t k = b; k < m; ++k) Append({atoms[k], kind, newAtoms, atoms[b - 1], atoms[0]});
    return true;
  }

  bool Complete() const { return FOrder.size() >= FAtoms.size(); }

  // Rings go first, then a single chain atom, then a fresh start. After each chain atom the rings
  // are tried again, so a ring is laid as soon as the chain reaches it.
  void BuildOrder() {
    while (!Complete()) {
      const size_t before = FOrder.size();
      while (!Complete() && RingStep()) {
      }
      if (Complete()) break;
      if (ChainStep()) continue;
      StartStep();
      if (FOrder.size() == before &&
          std::all_of(FRings.begin(), FRings.end(), [](auto& r) { return r.Used; }))
        break;  // nothing left that can be reached
    }
  }

  // Adds one atom only, the first in list order with an ordered neighbour, which becomes its
  // anchor.
  bool ChainStep() {
    for (uint16_t a : FAtoms) {
      if (FPlaced[a]) continue;
      for (int k = 1; k <= A.NB(a); ++k) {
        const uint16_t n = A.AC(a, k);
        if (FPlaced[n]) {
          Append({a, pkChain, 0, n, 0});
          return true;
        }
      }
    }
    return false;
  }

  // Begins a part that nothing ordered touches: in mode 3 with the attachment atom, otherwise with
  // the smallest unused ring, and failing that with the first free atom.
  void StartStep() {
    uint16_t start = 0;
    if (FMode == 3) {
      start = FSCHA1;
    } else {
      const TRing* smallest = nullptr;
      for (const TRing& ring : FRings)
        if (!ring.Used && (!smallest || ring.Atoms.size() < smallest->Atoms.size())) smallest = &ring;
      if (smallest) start = smallest->Atoms.front();
    }
    // A start atom that is ordered already would only repeat an entry: take the next free one.
    if (start == 0 || FPlaced[start])
      for (uint16_t a : FAtoms)
        if (!FPlaced[a]) {
          start = a;
          break;
        }
    if (start != 0 && !FPlaced[start]) Append({start, pkStart});
  }

  // The sum of (W - X) over the placed neighbours X of W, and their number.
  TVec PlacedDirection(uint16_t w, int& p) const {
    TVec d;
    p = 0;
    for (int k = 1; k <= A.NB(w); ++k) {
      const uint16_t x = A.AC(w, k);
      if (!FPlaced[x]) continue;
      d = d + (Pos(w) - Pos(x));
      ++p;
    }
    return d;
  }

  // Puts the atom at distance 1 from w; the length of direction is irrelevant, but it must not be
  // zero.
  void PutAt(uint16_t atom, uint16_t w, TVec direction) {
    Put(atom, Pos(w) + Unit(direction));
    FPlaced[atom] = true;
  }

  // lastCode is written only when a bond counts, so the caller has to initialise it.
  int RingBondsAt(uint16_t w, uint8_t& lastCode) const {
    int count = 0;
    for (int k = 1; k <= FBk.NB(w); ++k) {
      const uint8_t code = B.DB(FBk.BN(w, k));
      if (code > 1 && code != 5) {
        ++count;
        lastCode = code;
      }
    }
    return count;
  }

  // Tells where a two-neighbour atom stays straight: carbon with a triple bond or two double
  // bonds, or a non-carbon between two non-carbons that each have more than three neighbours.
  bool IsLinear(uint16_t w) const {
    if (A.NB(w) != 2) return false;
    if (A.NA(w) == 6 && FBk.NB(w) == 2) {
      const uint8_t t1 = B.TB(FBk.BN(w, 1)), t2 = B.TB(FBk.BN(w, 2));
      if (t1 == btTriple || t2 == btTriple || (t1 == btDouble && t2 == btDouble)) return true;
    }
    if (A.NA(w) != 6) {
      const uint16_t n1 = A.AC(w, 1), n2 = A.AC(w, 2);
      if (A.NB(n1) > 3 && A.NB(n2) > 3 && A.NA(n1) != 6 && A.NA(n2) != 6) return true;
    }
    return false;
  }

  // Places the entry's atom around its anchor w, where d points away from the placed neighbours
  // and c from the atoms one bond further back. Some branches also place the other free neighbours
  // of w at once; Place then skips their own chain entries.
  void PlaceChainAtom(const TOrderEntry& e) {
    const uint16_t w = e.Anchor;
    const int n = A.NB(w);
    int p = 0;
    TVec d = PlacedDirection(w, p);
    TVec c;
    for (int k = 1; k <= n; ++k) {
      const uint16_t x = A.AC(w, k);
      if (!FPlaced[x]) continue;
      for (int j = 1; j <= A.NB(x); ++j) {
        const uint16_t y = A.AC(x, j);
        if (FPlaced[y]) c = c + (Pos(x) - Pos(y));
      }
    }
    // The placed neighbours cancel out, as two opposite ones do, or there are none. A direction
    // must come from elsewhere, with {1, 0} as the last resort.
    if (std::fabs(d.x) <= 0.00001 && std::fabs(d.y) <= 0.00001) {
      const uint16_t bond = BondBetween(w, e.Atom);
      float fx = 0, fy = 0;
      if (bond != 0 && M.RingFreeDirection(w, bond, &FBk, fx, fy))
        d = {fx, fy};
      else
        d = c;
      if (IsZero(d)) d = {1, 0};
    }
    // Spreads the n neighbours evenly. With n = 3 and one placed, the first new atom turns by 60
    // degrees; with two placed the angle is 0, and the last one goes straight along d.
    double z = (n - p - 1) * std::numbers::pi / n;

    // A carbon with four neighbours keeps its chain at 120 degrees and fits two terminal atoms
    // into the remaining gap. With a placed neighbour at 180 degrees, the chain atom goes to -60
    // and the terminals to 30 and 90.
    if (A.NA(w) == 6 && n == 4) {
      std::vector<uint16_t> terminal, others;
      uint16_t lastUnplaced = 0;
      for (int k = 1; k <= n; ++k) {
        const uint16_t x = A.AC(w, k);
        if (FPlaced[x]) continue;
        lastUnplaced = x;
        (A.NB(x) == 1 ? terminal : others).push_back(x);
      }
      int count = static_cast<int>(terminal.size());
      uint16_t first = others.empty() ? 0 : others.front();
      uint16_t second = others.size() == 2 ? others.back() : 0;
      // With three terminal atoms, the last one takes the part of the chain continuation.
      if (others.empty() && count == 3) {
        first = lastUnplaced;
        count = 2;
      }
      if (count == 2 && first != 0) {
        PutAt(first, w, Turn(d, 60 * Deg));
        if (second != 0) PutAt(second, w, Turn(d, -60 * Deg));
        int placedCount = 0;
        d = PlacedDirection(w, placedCount);
        double a = 30 * Deg;
        for (int k = 1; k <= n; ++k) {
          const uint16_t x = A.AC(w, k);
          if (FPlaced[x]) continue;
          PutAt(x, w, Turn(d, a));
          a = -a;
        }
        return;
      }
    }

    uint8_t lastCode = 0;
    // A ring atom with two or three further neighbours: they fan out to both sides of d, and a
    // third goes along d itself.
    if (p == 2 && (n == 4 || n == 5) && RingBondsAt(w, lastCode) == 2) {
      const double angle = (n == 5 || lastCode == 4) ? 60 * Deg : 30 * Deg;
      PutAt(e.Atom, w, Turn(d, angle));
      bool first = true;
      for (int k = 1; k <= n; ++k) {
        const uint16_t x = A.AC(w, k);
        if (FPlaced[x]) continue;
        PutAt(x, w, first ? Turn(d, -angle) : d);
        first = false;
      }
      return;
    }

    if (!IsLinear(w) && n == 2) {
      if (IsZero(c)) c = {1, 0};
      z = 60 * Deg;
      // The sign makes the chain zig-zag. For atoms at (0, 0), (1, 0) and w at (1.5, 0.866), c x d
      // is positive, so d turns by +60 degrees to (1, 0), parallel to the first bond. Without a
      // bend to follow, the turn stays positive.
      const int s = Sign(d.y * c.x - d.x * c.y);
      if (s != 0) z *= s;
    }
    PutAt(e.Atom, w, Turn(d, z));
  }

  void PlaceHangingRing(size_t first) {
    const TOrderEntry& e = FOrder[first];
    const uint16_t w = e.Anchor;
    const int n = A.NB(w);
    int p = 0;
    TVec d = PlacedDirection(w, p);
    if (IsZero(d)) d = {1, 0};
    // The ring takes two of the n places at w, hence the 2. With n = 3 and one placed neighbour
    // the angle is 0, and the ring centre lies straight opposite it.
    const TVec u = Unit(Turn(d, (n - p - 2) * std::numbers::pi / n));
    const int m = e.NewAtoms + 1;
    // The circumradius of an m-gon with unit sides: 1 for six atoms, about 0.577 for three.
    const double r = 1 / (2 * std::sin(std::numbers::pi / m));
    const TVec centre = Pos(w) + r * u;
    const double step = 2 * std::numbers::pi / m;
    const TVec v = Pos(w) - centre;
    for (int g = 1; g <= e.NewAtoms && first + g - 1 < FOrder.size(); ++g) {
      const uint16_t atom = FOrder[first + g - 1].Atom;
      Put(atom, centre + Turn(v, g * step));
      FPlaced[atom] = true;
    }
  }

  // Tells on which side of the line e the placed neighbours of one anchor lie; the other anchor is
  // left out.
  int SideSign(uint16_t at, uint16_t other, TVec e) const {
    int s = 0;
    for (int k = 1; k <= A.NB(at); ++k) {
      const uint16_t x = A.AC(at, k);
      if (x != other && FPlaced[x]) s += Sign(Cross(Pos(x) - Pos(at), e));
    }
    return s;
  }

  // Adds the free atoms of a ring between two placed anchors, on the side with fewer placed
  // neighbours. If those lie above a horizontal shared bond, s points down.
  void PlaceFusedRing(size_t first) {
    const TOrderEntry& e = FOrder[first];
    const TVec a1 = Pos(e.Anchor), a2 = Pos(e.Anchor2);
    TVec s{1, 1};
    if (a1.x != a2.x || a1.y != a2.y) {
      const TVec u = Unit(a1 - a2);
      const int sigma = SideSign(e.Anchor, e.Anchor2, u) + SideSign(e.Anchor2, e.Anchor, u);
      const int sign = sigma == 0 ? 1 : Sign(sigma);
      s = sign * TVec{-u.y, u.x};
    }
    const double b = Length(a1 - a2);
    const int k = e.NewAtoms;
    double m = 0, y = 0;
    int n = 0;
    if (e.Kind == pkFusedRing) {
      n = k + 2;
      y = b * std::cos(std::numbers::pi / n) / (2 * std::sin(std::numbers::pi / n));
    } else {
      // The placed part of the ring is replaced by m imagined corners, so that the anchors'
      // distance b spans k + 1 sides of an n-gon. With b = 2 and k = 3, m is 3, n is 8, r is 1 and
      // y is 0: the new atoms lie on a half circle.
      m = std::nearbyint(b + 0.51);
      n = k + static_cast<int>(m) + 2;
      const double r = b / (2 * std::sin((k + 1) * std::numbers::pi / n));
      y = std::sqrt(std::max(0.0, r * r - b * b / 4));
    }
    const TVec centre = 0.5 * (a1 + a2) + y * s;
    const TVec v = a1 - centre;
    double step = 2 * std::numbers::pi / n;
    // If m + 1 steps from the first anchor reach the second, this sense runs through the placed
    // side, so the new atoms must go the other way round.
    const TVec probe = centre + Turn(v, (m + 1) * step);
    if (std::fabs(probe.x - a2.x) < 0.01 && std::fabs(probe.y - a2.y) < 0.01) step = -step;
    for (int g = 1; g <= k && first + g - 1 < FOrder.size(); ++g) {
      const uint16_t atom = FOrder[first + g - 1].Atom;
      Put(atom, centre + Turn(v, g * step));
      FPlaced[atom] = true;
    }
  }

  // A ring entry handles its whole run, so the index jumps by NewAtoms.
  void Place() {
    for (size_t i = 0; i < FOrder.size();) {
      const TOrderEntry& e = FOrder[i];
      switch (e.Kind) {
        case pkStart:
          FPlaced[e.Atom] = true;
          Put(e.Atom, Scaled(Pos(e.Atom)));
          ++i;
          break;
        case pkChain:
          if (!FPlaced[e.Atom]) PlaceChainAtom(e);
          ++i;
          break;
        case pkHangingRing:
          if (FPlaced[e.Atom]) {
            ++i;
          } else {
            PlaceHangingRing(i);
            i += std::max<size_t>(1, e.NewAtoms);
          }
          break;
        case pkFusedRing:
        case pkBridgedRing:
          PlaceFusedRing(i);
          i += std::max<size_t>(1, e.NewAtoms);
          break;
      }
    }
  }

  void Finish() {
    double total = 0;
    for (uint16_t b : FBonds) total += M.BondLength(b);
    const double lm = FBonds.empty() ? 1 : total / FBonds.size();
    if (FIOPT7) PushApart(lm);
    TVec g;
    for (uint16_t a : FAtoms) g = g + Pos(a);
    g = (1.0 / FAtoms.size()) * g;
    // Turns and scales the fragment about the attachment atom, so that its bond regains the old
    // direction, with FL as the mean bond length. For a new direction (1, 0) and an old one (0,
    // 1), cs is 0 and sn is 1, and an atom on the right moves to the top.
    if (FMode == 3) {
      const TVec s = Pos(FSCHA1);
      const TVec e = Unit(Pos(Other(FSCHB1, FSCHA1)) - s);
      const double cs = e.x * FOldDirection.x + e.y * FOldDirection.y;
      const double sn = e.x * FOldDirection.y - FOldDirection.x * e.y;
      const double k = lm > 0 ? FL / lm : 1;
      for (uint16_t a : FAtoms) {
        const TVec w = Pos(a) - s;
        Put(a, {(cs * w.x - sn * w.y) * k, (sn * w.x + cs * w.y) * k});
      }
      g = {};
    }
    // Brings the mean of the listed atoms back to FCentre; in mode 3 g is zero, which returns the
    // attachment atom to its place. Mode 4 skips this, as its FCentre is the middle of the other
    // atoms.
    if (FMode != 4)
      for (uint16_t a : FAtoms) Put(a, Pos(a) + (FCentre - g));
  }

  // Moves each pair that is close in both x and y apart by lm in total: a distance of 0.5 with lm
  // = 1 becomes 1.5. Nearly coincident atoms have no usable direction, so one is shifted
  // diagonally. Later pairs see the earlier shifts.
  void PushApart(double lm) {
    for (size_t i = 0; i < FAtoms.size(); ++i)
      for (size_t j = i + 1; j < FAtoms.size(); ++j) {
        const uint16_t ai = FAtoms[i], aj = FAtoms[j];
        const TVec pi = Pos(ai), pj = Pos(aj);
        if (!(std::fabs(pi.x - pj.x) < lm && std::fabs(pi.y - pj.y) < lm)) continue;
        const TVec mid = 0.5 * (pi + pj);
        const TVec v = pj - mid;
        const double l = Length(v);
        if (l <= 0.001) {
          Put(aj, pj + TVec{lm, lm});
        } else {
          const TVec shift = (lm / (2 * l)) * v;
          Put(aj, pj + shift);
          Put(ai, pi - shift);
        }
      }
  }
};

}  // namespace

// The numbers index tables directly later on, and Finish divides by the atom count, so invalid
// entries are dropped and empty lists refused. The neighbour lists must be current. SCHA1 and
// SCHB1 matter only in mode 3.
void TSimpleMolecule::Redraw(const TListar& ListAtomClean, const TListar& ListBondClean, uint16_t& AtomClean,
                             uint16_t& BondClean, int SPN, uint16_t SCHA1, uint16_t SCHB1, bool IOPT7) {
  if (AtomClean == 0 || BondClean == 0) return;
  std::vector<uint16_t> atoms, bonds;
  for (uint32_t i = 1; i <= AtomClean; ++i) {
    const uint16_t a = ListAtomClean.GetData(i);
    if (a >= 1 && a <= FAtom->NAtoms()) atoms.push_back(a);
  }
  for (uint32_t i = 1; i <= BondClean; ++i) {
    const uint16_t b = ListBondClean.GetData(i);
    if (b >= 1 && b <= FBond->NBonds()) bonds.push_back(b);
  }
  if (atoms.empty() || bonds.empty()) return;
  if (SPN == 3 && (SCHB1 == 0 || SCHB1 > FBond->NBonds() || SCHA1 == 0 || SCHA1 > FAtom->NAtoms())) return;
  TRuleLayout(*this, std::move(atoms), std::move(bonds), SPN, SCHA1, SCHB1, IOPT7).Run();
}

// Lays out the whole molecule in mode 1. The counts are read after DefineConn, which may empty the
// molecule; Redraw then returns on a zero count.
void TSimpleMolecule::RedrawMolecule() {
  if (FAtom->NAtoms() == 0) return;
  DefineConn();
  DetermineFormula();
  AllAboutCycles();
  const uint32_t size = ListarSize();
  TListar atoms(size), bonds(size);
  for (uint32_t i = 1; i <= FAtom->NAtoms(); ++i) atoms.PutData(i, static_cast<uint16_t>(i));
  for (uint32_t i = 1; i <= FBond->NBonds(); ++i) bonds.PutData(i, static_cast<uint16_t>(i));
  auto atomCount = static_cast<uint16_t>(FAtom->NAtoms());
  auto bondCount = static_cast<uint16_t>(FBond->NBonds());
  Redraw(atoms, bonds, atomCount, bondCount, 1, 1, 0, FIOPT7);
}
