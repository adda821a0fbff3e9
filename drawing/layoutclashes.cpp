#include "drawing/layoutclashes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "molecule/simplemolecule.h"

namespace {

constexpr double Tiny = 1e-9;
constexpr double Far = 1e9;

// A denominator never closer to 0 than Tiny; 0 counts as positive.
double Denominator(double d) {
  if (std::abs(d) > Tiny) return d;
  return d < 0 ? -Tiny : Tiny;
}

double Signed(double numerator) {
  return numerator < 0 ? -Far : Far;
}

bool Within(double v, double a, double b, double t) {
  return v >= std::min(a, b) - t && v <= std::max(a, b) + t;
}

struct TSegment {
  double minX, maxX, minY, maxY;
  uint16_t a1, a2;
  int bond;
};

bool Finite(float v) {
  return std::isfinite(v);
}

}  // namespace

float HorizontalSegmentDistance(float x1, float y1, float x2, float y2, float px, float py) {
  const double dx = double{x2} - x1, dy = double{y2} - y1;
  if (std::abs(dy) < 1e-8) return static_cast<float>(Far);
  const double m = std::sqrt(dx * dx + dy * dy) / 10;
  if (py <= std::min(y1, y2) - m || py >= std::max(y1, y2) + m) return static_cast<float>(Far);
  double xs = x1 + (py - double{y1}) * dx / dy;
  xs = std::clamp(xs, std::min(x1, x2) - m, std::max(x1, x2) + m);
  return static_cast<float>(xs - px);
}

bool SegmentsClash(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                   float Tolerance) {
  const double t = Tolerance;
  // Intersection of the two supporting lines y = y1 + k1 (x - x1) and y = y3 + k2 (x - x3).
  const double k1 = (double{y2} - y1) / Denominator(double{x2} - x1);
  const double k2 = (double{y4} - y3) / Denominator(double{x4} - x3);
  const double det = k1 - k2;
  const double numX = double{y3} - y1 + k1 * x1 - k2 * x3;
  const double numY = k1 * y3 - k2 * y1 + k1 * k2 * (double{x1} - x3);
  double X, Y;
  if (std::abs(det) <= Tiny) {
    X = Signed(numX);
    Y = Signed(numY);
  } else {
    X = numX / det;
    Y = numY / det;
  }
  if (Within(X, x1, x2, t) && Within(Y, y1, y2, t) && Within(X, x3, x4, t) && Within(Y, y3, y4, t))
    return true;
  return std::abs(HorizontalSegmentDistance(x1, y1, x2, y2, x3, y3)) < Tolerance ||
         std::abs(HorizontalSegmentDistance(x1, y1, x2, y2, x4, y4)) < Tolerance ||
         std::abs(HorizontalSegmentDistance(x3, y3, x4, y4, x1, y1)) < Tolerance ||
         std::abs(HorizontalSegmentDistance(x3, y3, x4, y4, x2, y2)) < Tolerance;
}

bool BondsClash(const TSimpleMolecule& Mol, int Bond1, int Bond2, float Tolerance) {
  const TBondArray& bonds = *Mol.FBond;
  const TAtomArray& atoms = *Mol.FAtom;
  const auto a = static_cast<uint32_t>(Bond1), b = static_cast<uint32_t>(Bond2);
  const float xa1 = atoms.RX(bonds.AT(a, 1)), ya1 = atoms.RY(bonds.AT(a, 1));
  const float xa2 = atoms.RX(bonds.AT(a, 2)), ya2 = atoms.RY(bonds.AT(a, 2));
  const float xb1 = atoms.RX(bonds.AT(b, 1)), yb1 = atoms.RY(bonds.AT(b, 1));
  const float xb2 = atoms.RX(bonds.AT(b, 2)), yb2 = atoms.RY(bonds.AT(b, 2));
  const double t = Tolerance;
  const auto apart = [t](double a1, double a2, double b1, double b2) {
    return double{std::min(a1, a2)} - std::max(b1, b2) > t || double{std::min(b1, b2)} - std::max(a1, a2) > t;
  };
  if (apart(xa1, xa2, xb1, xb2) || apart(ya1, ya2, yb1, yb2)) return false;
  return SegmentsClash(xa1, ya1, xa2, ya2, xb1, yb1, xb2, yb2, Tolerance);
}

// Each pair is tested only when its x extents come within the tolerance: a sweep over the bonds
// sorted by their left ends gives exactly the pairs that the extent test of BondsClash would not
// reject, so the count equals that of testing every pair.
int CountLayoutClashes(const TSimpleMolecule& Mol, bool StopAtFirst, float Distance) {
  const TBondArray& bonds = *Mol.FBond;
  const TAtomArray& atoms = *Mol.FAtom;
  const uint32_t nb = bonds.NBonds(), na = atoms.NAtoms();
  if (nb < 2) return 0;
  const double t = Distance;
  int count = 0;
  std::vector<TSegment> segs;
  segs.reserve(nb);
  for (uint32_t b = 1; b <= nb; ++b) {
    const uint16_t a1 = bonds.AT(b, 1), a2 = bonds.AT(b, 2);
    if (a1 == 0 || a2 == 0 || a1 > na || a2 > na) continue;
    const float x1 = atoms.RX(a1), y1 = atoms.RY(a1), x2 = atoms.RX(a2), y2 = atoms.RY(a2);
    if (!Finite(x1) || !Finite(y1) || !Finite(x2) || !Finite(y2)) continue;  // never clashes
    segs.push_back({std::min<double>(x1, x2), std::max<double>(x1, x2), std::min<double>(y1, y2),
                    std::max<double>(y1, y2), a1, a2, static_cast<int>(b)});
  }
  std::sort(segs.begin(), segs.end(), [](const TSegment& p, const TSegment& q) { return p.minX < q.minX; });
  for (size_t i = 0; i < segs.size(); ++i) {
    const TSegment& s = segs[i];
    for (size_t j = i + 1; j < segs.size() && segs[j].minX - s.maxX <= t; ++j) {
      const TSegment& r = segs[j];
      if (s.a1 == r.a1 || s.a1 == r.a2 || s.a2 == r.a1 || s.a2 == r.a2) continue;
      if (r.minY - s.maxY > t || s.minY - r.maxY > t) continue;
      // The lower bond first, as a scan over all pairs would take them.
      if (!BondsClash(Mol, std::min(s.bond, r.bond), std::max(s.bond, r.bond), Distance)) continue;
      ++count;
      if (StopAtFirst) return count;
    }
  }
  if (Distance > 0) {
    const double limit = 2 * t;
    std::vector<uint32_t> order;
    order.reserve(na);
    for (uint32_t i = 1; i <= na; ++i)
      if (Finite(atoms.RX(i)) && Finite(atoms.RY(i))) order.push_back(i);
    std::sort(order.begin(), order.end(), [&](uint32_t p, uint32_t q) { return atoms.RX(p) < atoms.RX(q); });
    // The window is a little wider than the limit so that rounding never drops a close pair.
    const double window = limit * (1 + 1e-6) + 1e-12;
    for (size_t i = 0; i < order.size(); ++i) {
      const double xi = atoms.RX(order[i]), yi = atoms.RY(order[i]);
      for (size_t j = i + 1; j < order.size(); ++j) {
        const double dx = atoms.RX(order[j]) - xi;
        if (dx > window) break;
        const double dy = atoms.RY(order[j]) - yi;
        if (std::sqrt(dx * dx + dy * dy) >= limit) continue;
        ++count;
        if (StopAtFirst) return count;
      }
    }
  }
  return count;
}
