#include "drawing/layoutclashes.h"

#include <algorithm>
#include <cmath>
#include <limits>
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

bool Finite(float v) {
  return std::isfinite(v);
}

// SegmentsClash, inlined into the pair tests that the clean-up runs most.
[[gnu::always_inline]] inline bool SegmentsMeet(float x1, float y1, float x2, float y2, float x3, float y3,
                                                float x4, float y4, float Tolerance);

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
  return SegmentsMeet(x1, y1, x2, y2, x3, y3, x4, y4, Tolerance);
}

namespace {

bool SegmentsMeet(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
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

}  // namespace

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

int CountLayoutClashes(const TSimpleMolecule& Mol, bool StopAtFirst, float Distance) {
  // Counts come often: the arrays are kept from one count to the next.
  thread_local TLayoutClashes clashes;
  clashes.Reset(Mol, Distance);
  return clashes.CountAll(StopAtFirst ? 1 : std::numeric_limits<int>::max());
}

TLayoutClashes::TLayoutClashes(const TSimpleMolecule& Mol, float Distance) {
  Reset(Mol, Distance);
}

void TLayoutClashes::Reset(const TSimpleMolecule& Mol, float Distance) {
  FDistance = Distance;
  FTolerance = Distance;
  FLimit = 2 * FTolerance;
  // The atom window is a little wider than the limit so that rounding never drops a close pair.
  FWindow = FLimit * (1 + 1e-6) + 1e-12;
  const TBondArray& bonds = *Mol.FBond;
  const TAtomArray& atoms = *Mol.FAtom;
  const uint32_t nb = bonds.NBonds(), na = atoms.NAtoms();
  FEmpty = nb < 2;
  X.resize(na + 1);
  Y.resize(na + 1);
  for (uint32_t i = 1; i <= na; ++i) {
    X[i] = atoms.RX(i);
    Y[i] = atoms.RY(i);
  }
  FA1.assign(nb + 1, 0);
  FA2.assign(nb + 1, 0);
  for (uint32_t b = 1; b <= nb; ++b) {
    const uint16_t a1 = bonds.AT(b, 1), a2 = bonds.AT(b, 2);
    if (a1 == 0 || a2 == 0 || a1 > na || a2 > na) continue;  // never clashes
    FA1[b] = a1;
    FA2[b] = a2;
  }
  FMoved.clear();  // sized by the first mark
  FBox.resize(nb + 1);
}

TLayoutClashes::TBox TLayoutClashes::Box(uint32_t Bond) const {
  const uint16_t a1 = FA1[Bond], a2 = FA2[Bond];
  if (a1 == 0) return {0, 0, 0, 0, false};
  const float x1 = X[a1], y1 = Y[a1], x2 = X[a2], y2 = Y[a2];
  if (!Finite(x1) || !Finite(y1) || !Finite(x2) || !Finite(y2)) return {0, 0, 0, 0, false};
  return {std::min(x1, x2), std::max(x1, x2), std::min(y1, y2), std::max(y1, y2), true};
}

void TLayoutClashes::Boxes() {
  for (uint32_t b = 1; b < FBox.size(); ++b) FBox[b] = Box(b);
}

bool TLayoutClashes::ShareAtom(uint32_t P, uint32_t Q) const {
  return FA1[P] == FA1[Q] || FA1[P] == FA2[Q] || FA2[P] == FA1[Q] || FA2[P] == FA2[Q];
}

// As BondsClash: the extent test, then the segments with the lower bond first.
bool TLayoutClashes::BondPairClashes(uint32_t P, uint32_t Q, const TBox& BP, const TBox& BQ) const {
  const double t = FTolerance;
  if (double{BP.MinX} - BQ.MaxX > t || double{BQ.MinX} - BP.MaxX > t) return false;
  if (double{BP.MinY} - BQ.MaxY > t || double{BQ.MinY} - BP.MaxY > t) return false;
  return SegmentsMeet(X[FA1[P]], Y[FA1[P]], X[FA2[P]], Y[FA2[P]], X[FA1[Q]], Y[FA1[Q]], X[FA2[Q]], Y[FA2[Q]],
                      FDistance);
}

bool TLayoutClashes::BondMoved(uint32_t Bond) const {
  return !FMoved.empty() && FA1[Bond] != 0 && (FMoved[FA1[Bond]] != 0 || FMoved[FA2[Bond]] != 0);
}

// A pair is tested only when the x extents come within the tolerance: over the bonds sorted by
// their left ends that gives exactly the pairs that the extent test would not reject.
int TLayoutClashes::Sweep(bool MovedOnly, int Limit, std::vector<TPair>* Pairs) {
  int count = 0;
  const auto found = [&](uint32_t p, uint32_t q, bool atoms) {
    ++count;
    if (Pairs) Pairs->push_back({std::min(p, q), std::max(p, q), atoms});
    return count >= Limit;
  };
  FOrder.clear();
  for (uint32_t b = 1; b < FBox.size(); ++b)
    if (FBox[b].Valid) FOrder.push_back(b);
  const double t = FTolerance;
  std::sort(FOrder.begin(), FOrder.end(),
            [&](uint32_t p, uint32_t q) { return FBox[p].MinX < FBox[q].MinX; });
  for (size_t i = 0; i < FOrder.size(); ++i) {
    const uint32_t s = FOrder[i];
    const TBox& sb = FBox[s];
    const bool sMoved = MovedOnly && BondMoved(s);
    for (size_t j = i + 1; j < FOrder.size(); ++j) {
      const uint32_t r = FOrder[j];
      const TBox& rb = FBox[r];
      if (!(double{rb.MinX} - sb.MaxX <= t)) break;
      if (MovedOnly && !sMoved && !BondMoved(r)) continue;
      if (double{rb.MinY} - sb.MaxY > t || double{sb.MinY} - rb.MaxY > t || ShareAtom(s, r)) continue;
      const bool clash = s < r ? BondPairClashes(s, r, sb, rb) : BondPairClashes(r, s, rb, sb);
      if (clash && found(s, r, false)) return count;
    }
  }
  if (!(FDistance > 0)) return count;
  FOrder.clear();
  for (uint32_t i = 1; i < X.size(); ++i)
    if (AtomFinite(i)) FOrder.push_back(i);
  std::sort(FOrder.begin(), FOrder.end(), [&](uint32_t p, uint32_t q) { return X[p] < X[q]; });
  for (size_t i = 0; i < FOrder.size(); ++i) {
    const uint32_t a = FOrder[i];
    const double xi = X[a], yi = Y[a];
    for (size_t j = i + 1; j < FOrder.size(); ++j) {
      const uint32_t c = FOrder[j];
      const double dx = X[c] - xi;
      if (dx > FWindow) break;
      if (MovedOnly && FMoved[a] == 0 && FMoved[c] == 0) continue;
      const double dy = Y[c] - yi;
      if (std::sqrt(dx * dx + dy * dy) < FLimit && found(a, c, true)) return count;
    }
  }
  return count;
}

int TLayoutClashes::CountAll(int Limit, std::vector<TPair>* Pairs) {
  if (FEmpty) return 0;
  Boxes();
  return Sweep(false, Limit, Pairs);
}

void TLayoutClashes::Mark(const std::vector<uint16_t>& Atoms) {
  if (FMoved.empty()) FMoved.assign(X.size(), 0);
  for (uint16_t a : Atoms) ++FMoved[a];
}

void TLayoutClashes::Unmark(const std::vector<uint16_t>& Atoms) {
  for (uint16_t a : Atoms) --FMoved[a];
}

bool TLayoutClashes::Touches(const TPair& Pair) const {
  if (FMoved.empty()) return false;
  if (Pair.Atoms) return FMoved[Pair.First] != 0 || FMoved[Pair.Second] != 0;
  return BondMoved(Pair.First) || BondMoved(Pair.Second);
}

bool TLayoutClashes::Clashes(const TPair& Pair) const {
  return Clashes(Resolve(Pair));
}

TLayoutClashes::TResolvedPair TLayoutClashes::Resolve(const TPair& Pair) const {
  const uint32_t p = Pair.First, q = Pair.Second;
  if (Pair.Atoms)
    return {FDistance > 0 ? TResolvedPair::AtomPair : TResolvedPair::Never,
            {static_cast<uint16_t>(p), static_cast<uint16_t>(q), 0, 0}};
  if (FEmpty || ShareAtom(p, q) || FA1[p] == 0 || FA1[q] == 0) return {TResolvedPair::Never, {0, 0, 0, 0}};
  return {TResolvedPair::BondPair, {FA1[p], FA2[p], FA1[q], FA2[q]}};
}

// As BondPairClashes over the two boxes, without building them: most tested pairs lie apart, and
// the extent tests on the raw coordinates reject them (a rejection means no clash whether or not
// the coordinates are finite).
bool TLayoutClashes::BondPairClashes(const uint16_t (&A)[4]) const {
  const uint16_t p1 = A[0], p2 = A[1], q1 = A[2], q2 = A[3];
  const float xp1 = X[p1], yp1 = Y[p1], xp2 = X[p2], yp2 = Y[p2];
  const float xq1 = X[q1], yq1 = Y[q1], xq2 = X[q2], yq2 = Y[q2];
  const double t = FTolerance;
  const float pMinX = std::min(xp1, xp2), pMaxX = std::max(xp1, xp2);
  const float qMinX = std::min(xq1, xq2), qMaxX = std::max(xq1, xq2);
  if (double{pMinX} - qMaxX > t || double{qMinX} - pMaxX > t) return false;
  const float pMinY = std::min(yp1, yp2), pMaxY = std::max(yp1, yp2);
  const float qMinY = std::min(yq1, yq2), qMaxY = std::max(yq1, yq2);
  if (double{pMinY} - qMaxY > t || double{qMinY} - pMaxY > t) return false;
  // The sum of eight floats in double is finite exactly when each of them is.
  if (!std::isfinite(double{xp1} + yp1 + xp2 + yp2 + xq1 + yq1 + xq2 + yq2)) return false;
  return SegmentsMeet(xp1, yp1, xp2, yp2, xq1, yq1, xq2, yq2, FDistance);
}

int TLayoutClashes::CountMoved(int Limit, std::vector<TPair>* Pairs, const std::vector<TPair>* First) {
  if (FEmpty || FMoved.empty()) return 0;
  if (First) {
    int likely = 0;
    for (const TPair& p : *First)
      if (Touches(p) && Clashes(p) && ++likely >= Limit) return Limit;
  }
  Boxes();
  FMovedAtoms.clear();
  FMovedBonds.clear();
  for (uint32_t a = 1; a < X.size(); ++a)
    if (FMoved[a] != 0) FMovedAtoms.push_back(a);
  for (uint32_t b = 1; b < FBox.size(); ++b)
    if (BondMoved(b)) FMovedBonds.push_back(b);
  const size_t nb = FBox.size() - 1, na = X.size() - 1;
  // Testing each moved member against everything costs more than the sweeps once many moved.
  if (FMovedBonds.size() * nb + FMovedAtoms.size() * na > 16 * (nb + na)) return Sweep(true, Limit, Pairs);
  int count = 0;
  const auto found = [&](uint32_t p, uint32_t q, bool atoms) {
    ++count;
    if (Pairs) Pairs->push_back({std::min(p, q), std::max(p, q), atoms});
    return count >= Limit;
  };
  for (uint32_t p : FMovedBonds) {
    const TBox& bp = FBox[p];
    if (!bp.Valid) continue;
    for (uint32_t q = 1; q <= nb; ++q) {
      // A pair of moved bonds is tested once, from its lower member.
      const TBox& bq = FBox[q];
      if (!bq.Valid || (q <= p && BondMoved(q)) || ShareAtom(p, q)) continue;
      const bool clash = p < q ? BondPairClashes(p, q, bp, bq) : BondPairClashes(q, p, bq, bp);
      if (clash && found(p, q, false)) return count;
    }
  }
  if (!(FDistance > 0)) return count;
  for (uint32_t i : FMovedAtoms) {
    if (!AtomFinite(i)) continue;
    for (uint32_t j = 1; j <= na; ++j) {
      if ((j <= i && FMoved[j] != 0) || !AtomFinite(j)) continue;
      if (AtomPairClashes(i, j) && found(i, j, true)) return count;
    }
  }
  return count;
}

namespace {

struct TFatePoint {
  double X, Y;
};

double Cross(TFatePoint a, TFatePoint b) {
  return a.X * b.Y - a.Y * b.X;
}

// The square of the distance from P to the segment A-B.
double PointSegment2(TFatePoint p, TFatePoint a, TFatePoint b) {
  const TFatePoint d{b.X - a.X, b.Y - a.Y};
  const double ll = d.X * d.X + d.Y * d.Y;
  const double s = ll > 0 ? std::clamp(((p.X - a.X) * d.X + (p.Y - a.Y) * d.Y) / ll, 0.0, 1.0) : 0.0;
  const double x = p.X - a.X - s * d.X, y = p.Y - a.Y - s * d.Y;
  return x * x + y * y;
}

}  // namespace

TLayoutClashes::TPairFate TLayoutClashes::Fate(const TResolvedPair& Pair, double Err) const {
  if (Pair.Kind == TResolvedPair::Never) return TPairFate::Apart;
  const double e = std::sqrt(2.0) * Err;  // how far each point may move, beyond the isometry
  const auto at = [&](int k) { return TFatePoint{X[Pair.A[k]], Y[Pair.A[k]]}; };
  if (Pair.Kind == TResolvedPair::AtomPair) {
    const TFatePoint a = at(0), b = at(1);
    if (!std::isfinite(a.X + a.Y + b.X + b.Y)) return TPairFate::Unsure;
    const double dx = b.X - a.X, dy = b.Y - a.Y, d2 = dx * dx + dy * dy;
    const double in = FLimit - 3 * e, out = FWindow + 3 * e;
    if (in > 0 && d2 < in * in) return TPairFate::Clashes;
    return d2 > out * out ? TPairFate::Apart : TPairFate::Unsure;
  }
  const TFatePoint p0 = at(0), p1 = at(1), q0 = at(2), q1 = at(3);
  if (!std::isfinite(p0.X + p0.Y + p1.X + p1.Y + q0.X + q0.Y + q1.X + q1.Y)) return TPairFate::Unsure;
  const double size = std::max({std::abs(p0.X), std::abs(p0.Y), std::abs(p1.X), std::abs(p1.Y), std::abs(q0.X),
                                std::abs(q0.Y), std::abs(q1.X), std::abs(q1.Y)});
  const double t = FTolerance;
  const TFatePoint dp{p1.X - p0.X, p1.Y - p0.Y}, dq{q1.X - q0.X, q1.Y - q0.Y};
  // A clash needs the bonds within 2 sqrt(2) tolerances (where the lines meet inside both extents
  // widened by one), or an end within a tolerance along x of a point at most sqrt(2) tenths of
  // the other bond's length from it; the gap between the extents is no more than the distance,
  // and the sum of a bond's extents no less than its length.
  const double reach =
      std::max(2.83 * t, t + 0.142 * std::max(std::abs(dp.X) + std::abs(dp.Y), std::abs(dq.X) + std::abs(dq.Y))) +
      1e-3 * (1 + size) + 4 * e;
  const double gapX = std::max(std::min(p0.X, p1.X) - std::max(q0.X, q1.X), std::min(q0.X, q1.X) - std::max(p0.X, p1.X));
  const double gapY = std::max(std::min(p0.Y, p1.Y) - std::max(q0.Y, q1.Y), std::min(q0.Y, q1.Y) - std::max(p0.Y, p1.Y));
  if (std::max(gapX, gapY) > reach) return TPairFate::Apart;
  const double cross = Cross(dp, dq);
  const double lp2 = dp.X * dp.X + dp.Y * dp.Y, lq2 = dq.X * dq.X + dq.Y * dq.Y;
  bool crossing = false;
  // Bonds meeting at a clear angle: where their lines meet lies within a quarter tolerance of
  // both wherever the points move, so the extents overlap and the meeting point computed lies
  // inside both extents widened.
  if (cross * cross >= 0.0025 * lp2 * lq2 && cross != 0) {
    const TFatePoint w{q0.X - p0.X, q0.Y - p0.Y};
    const double s = Cross(w, dq) / cross, u = Cross(w, dp) / cross;  // along either bond
    crossing = s >= 0 && s <= 1 && u >= 0 && u <= 1;
    const double lp = std::sqrt(lp2), lq = std::sqrt(lq2);
    if (4 * e <= 0.01 * std::min(lp, lq)) {
      const double sine = std::abs(cross) / (lp * lq);
      const double shift =
          (2 * e * (2 + 2 * std::abs(s - 0.5) + 2 * std::abs(u - 0.5)) + 1e-9 * (1 + size)) / sine;
      const double off = std::max(lp * std::max({0.0, -s, s - 1}), lq * std::max({0.0, -u, u - 1}));
      if (off + shift + e <= t / 4) return TPairFate::Clashes;
    }
  }
  if (crossing) return TPairFate::Unsure;
  const double apart2 = std::min(
      {PointSegment2(p0, q0, q1), PointSegment2(p1, q0, q1), PointSegment2(q0, p0, p1), PointSegment2(q1, p0, p1)});
  return apart2 > reach * reach ? TPairFate::Apart : TPairFate::Unsure;
}
