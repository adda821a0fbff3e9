// The free direction at an atom: where a new bond should leave it to fit the bonds already there.
// Directions near a multiple of 30 degrees snap onto it so that drawings keep the hexagonal grid.

#include <cmath>
#include <memory>
#include <vector>

#include "molecule/simplemolecule.h"

namespace {

constexpr float Sqrt3Half = 0.8660254f;
// The direction given when the neighbours give none (coinciding atoms).
constexpr float FallbackX = 0.3826834f;
// With FallbackX this makes a unit vector 67.5 degrees away from the x axis, so the fallback has
// length one like the computed directions.
constexpr float FallbackY = -0.9238795f;

struct TVec {
  float x = 0, y = 0;
  float Length() const { return std::sqrt(x * x + y * y); }
  float Dot(const TVec& o) const { return x * o.x + y * o.y; }
};

bool Near(float value, float target, float tolerance) {
  return std::fabs(value - target) <= tolerance;
}

void Snap(float& XV, float& YV) {
  // Comparing absolute values lets four entries cover all twelve directions, and the signs are
  // restored afterwards: (0.51, -0.86) becomes (0.5, -0.866). The entries lie further apart than
  // the tolerance, so a snapped vector cannot match a second one.
  static constexpr float grid[4][2] = {{0, 1}, {0.5f, Sqrt3Half}, {Sqrt3Half, 0.5f}, {1, 0}};
  for (const auto& g : grid) {
    if (Near(std::fabs(XV), g[0], 0.04f) && Near(std::fabs(YV), g[1], 0.04f)) {
      XV = XV < 0 ? -g[0] : g[0];
      YV = YV < 0 ? -g[1] : g[1];
    }
  }
}

}  // namespace

// The number of neighbours picks the rule. None gives the positive x direction; one gives a bond
// at 120 degrees, or straight on after a triple bond; more give the direction opposite to the sum
// of the neighbours' unit vectors, with substitutes where that sum cancels out. XV and YV are set
// on every path.
void TSimpleMolecule::UnitVector(uint16_t AN, float& XV, float& YV) const {
  const int nb = AN >= 1 && AN <= FAtom->NAtoms() ? FAtom->NB(AN) : 0;
  auto offset = [this, AN](uint16_t other) {
    return TVec{FAtom->RX(other) - FAtom->RX(AN), FAtom->RY(other) - FAtom->RY(AN)};
  };
  if (AN < 1 || AN > FAtom->NAtoms() || nb == 0) {
    XV = 1;
    YV = 0;
    return;
  }
  if (nb == 1) {
    const uint16_t n = FAtom->AC(AN, 1);
    TVec d = offset(n);
    const float len = d.Length();
    if (len == 0) {
      XV = FallbackX;
      YV = FallbackY;
      return;
    }
    d = {d.x / len, d.y / len};
    bool triple = false;
    for (uint32_t b = 1; b <= FBond->NBonds() && !triple; ++b)
      triple = FBond->TB(b) == btTriple && (FBond->AT(b, 1) == AN || FBond->AT(b, 2) == AN);
    if (triple) {
      // A triple bond is drawn linear, so the new bond points exactly away from the neighbour.
      XV = -d.x;
      YV = -d.y;
    } else {
      float s = 1;
      if (FAtom->NB(n) > 1) {
        uint16_t r;
        if (FAtom->NB(n) == 2) {
          r = FAtom->AC(n, 1) == AN ? FAtom->AC(n, 2) : FAtom->AC(n, 1);
        } else {
          r = static_cast<uint16_t>(GetFarthestNeighbour(n, AN));
        }
        TVec e = offset(r);
        const float elen = e.Length();
        if (elen != 0) e = {e.x / elen, e.y / elen};
        // The sign tells on which side of the bond the next atom r lies, and the new bond goes to
        // the other side, giving a zigzag. With the neighbour at (1, 0) and r at (1.5, 0.866), s
        // is -1 and the result is (-0.5, -0.866).
        s = d.y * e.x - d.x * e.y >= 0 ? 1.0f : -1.0f;
      }
      // This is d turned by 120 degrees, with s choosing the sense of rotation.
      XV = -0.5f * d.x - s * Sqrt3Half * d.y;
      YV = s * Sqrt3Half * d.x - 0.5f * d.y;
    }
    Snap(XV, YV);
    return;
  }

  // Unit vectors to the neighbours; a vector shorter than 0.05 is kept as it is.
  std::vector<TVec> w(static_cast<size_t>(nb));
  std::vector<float> length(static_cast<size_t>(nb));
  for (int k = 0; k < nb; ++k) {
    const TVec v = offset(FAtom->AC(AN, k + 1));
    length[k] = v.Length();
    // Dividing by a length near zero would blow up rounding noise into a full direction. Left as
    // it is, such a vector hardly affects the sum.
    w[k] = length[k] < 0.05f ? v : TVec{v.x / length[k], v.y / length[k]};
  }
  int leftOut = -1;
  if (nb == 3) {
    // A junction of rings is handled first. On success its direction is final and is not snapped.
    if (RingFreeDirection(AN, 0, nullptr, XV, YV)) return;
    // An atom whose three bonds already sit on the hexagonal grid with one of them pointing into
    // the free sector: that bond is left out, so the new bond takes the free sector.
    for (int i = 0; i < 3 && leftOut < 0; ++i) {
      const int j = i == 0 ? 1 : 0;
      // i, j and l are the three indices 0, 1 and 2 in some order; they add up to 3, which yields
      // l.
      const int l = 3 - i - j;
      const float ij = w[i].Dot(w[j]), il = w[i].Dot(w[l]);
      const bool onGrid = Near(ij, Sqrt3Half, 0.05f) || Near(il, Sqrt3Half, 0.05f) ||
                          (Near(ij, 0, 0.05f) && Near(il, -Sqrt3Half, 0.05f)) ||
                          (Near(il, 0, 0.05f) && Near(ij, -Sqrt3Half, 0.05f));
      // The other two bonds must be 120 degrees apart, with bond i at 30 degrees to one of them,
      // or at 90 to one and 150 to the other. For bonds at 0, 120 and 30 degrees the last is left
      // out, and the remaining two give 240 degrees.
      if (Near(w[j].Dot(w[l]), -0.5f, 0.05f) && onGrid) leftOut = i;
    }
  }
  TVec sum;
  for (int k = 0; k < nb; ++k) {
    if (k == leftOut) continue;
    sum.x -= w[k].x;
    sum.y -= w[k].y;
  }
  const float sumLen = sum.Length();
  // A shorter sum means that the bonds balance each other and its direction is only noise, so the
  // branches below choose by geometry.
  if (sumLen > 0.05f) {
    XV = sum.x / sumLen;
    YV = sum.y / sumLen;
  } else if (nb == 2) {
    if (length[0] < 0.05f) {
      XV = FallbackX;
      YV = FallbackY;
      return;
    }
    // The perpendicular on the side of the reflection (-d.y, -d.x): the same as that reflection
    // for bonds along an axis, and still at right angles to the line for slanted bonds.
    const float cosTwice = w[0].x * w[0].x - w[0].y * w[0].y;
    XV = cosTwice >= 0 ? w[0].y : -w[0].y;
    YV = cosTwice >= 0 ? -w[0].x : w[0].x;
  } else if (nb == 3) {
    // Three balanced bonds leave no widest gap. The bond closest to an axis is turned by 150
    // degrees, which stays on the 30 degree grid: (1, 0) becomes (-0.866, -0.5). On a tie the
    // first bond is taken.
    int pick = 0;
    float best = 0;
    for (int k = 0; k < 3; ++k) {
      const float m = std::min(std::fabs(w[k].x), std::fabs(w[k].y));
      if (k == 0 || m < best) {
        best = m;
        pick = k;
      }
    }
    if (length[pick] < 0.05f) {
      XV = FallbackX;
      YV = FallbackY;
      return;
    }
    const float c = -Sqrt3Half, s = 0.5f;  // cos and sin of 150 degrees
    XV = c * w[pick].x + s * w[pick].y;
    YV = -s * w[pick].x + c * w[pick].y;
  } else {
    // For four bonds along the axes this diagonal runs midway between two of them.
    XV = 0.70710678f;
    YV = -0.70710678f;
  }
  Snap(XV, YV);
}

// Finds a direction for an atom where rings meet. Each ring bond proposes the direction straight
// away from its other atom, and the proposal ending farthest from its nearest ring centre wins.
// Fewer than two ring bonds, entangled rings or a neighbour at the same position give false, and x
// and y then stay untouched.
bool TSimpleMolecule::RingFreeDirection(int AtomN, int ExcludedBond, const TBondConnection* BK, float& x,
                                        float& y) const {
  if (AtomN < 1 || static_cast<uint32_t>(AtomN) > FAtom->NAtoms()) return false;
  std::unique_ptr<TBondConnection> own;
  // Without a connection table from the caller one is built for this call; own keeps it alive
  // until the return.
  if (!BK) {
    own = std::make_unique<TBondConnection>(std::max<uint32_t>(FAtom->NAtoms(), 1));
    DefineBondConnection(*own);
    BK = own.get();
  }
  const uint16_t atom = static_cast<uint16_t>(AtomN);
  TListar ring(ListarSize());
  std::vector<uint16_t> firstRing;
  std::vector<uint16_t> bonds;
  std::vector<TVec> centres;
  bool entangled = false;
  for (int k = 1; k <= BK->NB(atom) && centres.size() < 3; ++k) {
    const uint16_t b = BK->BN(atom, k);
    if (b == ExcludedBond) continue;
    uint16_t size = 0;
    VaweBond(b, *BK, size, ring);
    if (size == 0) continue;
    if (firstRing.empty()) {
      for (uint16_t j = 1; j <= size; ++j) firstRing.push_back(ring.GetData(j));
    } else {
      size_t shared = 0;
      for (uint16_t fb : firstRing)
        for (uint16_t j = 1; j <= size; ++j) shared += ring.GetData(j) == fb;
      // Each ring is compared with the first one found. For a first ring of six bonds, sharing one
      // bond is plain fusion and sharing all six is the same ring again, while two to five mark a
      // bridged system that this method leaves to its caller.
      if (shared > 1 && shared < firstRing.size()) entangled = true;
    }
    TVec centre;
    for (uint16_t j = 1; j <= size; ++j) {
      const uint16_t rb = ring.GetData(j);
      for (int e = 1; e <= 2; ++e) {
        centre.x += FAtom->RX(FBond->AT(rb, e));
        centre.y += FAtom->RY(FBond->AT(rb, e));
      }
    }
    // Every ring bond adds both its ends, so each ring atom is counted twice: six bonds add twelve
    // positions, hence the divisor 2 * size.
    centres.push_back({centre.x / (2.0f * size), centre.y / (2.0f * size)});
    bonds.push_back(b);
  }
  if (centres.size() < 2 || entangled) return false;
  if (centres.size() == 2) {
    TVec all;
    const uint32_t n = FAtom->NAtoms();
    for (uint32_t i = 1; i <= n; ++i) {
      all.x += FAtom->RX(i);
      all.y += FAtom->RY(i);
    }
    // With only two ring bonds the centre of the whole molecule replaces both ring centres, so the
    // direction leads away from the drawing as a whole.
    centres[0] = centres[1] = {all.x / static_cast<float>(n), all.y / static_cast<float>(n)};
  }
  const TVec p{FAtom->RX(atom), FAtom->RY(atom)};
  float bestScore = -1;
  TVec best;
  for (uint16_t b : bonds) {
    const uint16_t other = FBond->AT(b, 1) == atom ? FBond->AT(b, 2) : FBond->AT(b, 1);
    const TVec v{FAtom->RX(other) - p.x, FAtom->RY(other) - p.y};
    const float len = v.Length();
    if (len == 0) return false;
    const TVec candidate{-v.x / len, -v.y / len};
    // The end point is tried at the length of the opposite bond, so the distances compare
    // realistic positions.
    const TVec end{p.x + len * candidate.x, p.y + len * candidate.y};
    float score = -1;
    for (const TVec& c : centres) {
      const float dist = TVec{end.x - c.x, end.y - c.y}.Length();
      // The score is the distance to the nearest centre; -1 marks that none has been measured yet.
      if (score < 0 || dist < score) score = dist;
    }
    if (score > bestScore) {
      bestScore = score;
      best = candidate;
    }
  }
  x = best.x;
  y = best.y;
  return true;
}
