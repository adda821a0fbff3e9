/*
 * Builds a cubic spline through a run of points, evaluates and integrates it, fits straight or
 * parabolic baselines and finds peaks on the curve. SplineCoefficients fills the B, C and D
 * columns that SplineValue and SplineIntegral read, so it has to run before them. FindSplinePeaks
 * guards its arguments and hands over to FindPeaks, which computes the spline itself when the
 * given columns do not fit, takes its noise level from FitBaseline and refines positions with
 * SplineValue. PickLabelLines works on its own from finished positions and intensities. Columns
 * are reached through unchecked 1-based views, so index ranges have to be right before a view is
 * used.
 */
#include "core/splines.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/int32list.h"
#include "core/sorting.h"
#include "core/undef.h"
#include "core/virtarray.h"

namespace {

// 1-based view of a column's elements, offset so that index k names point first + k − 1.
struct Col {
  float* p;
  int32_t offset;
  float& operator()(int32_t k) const { return p[k - 1 + offset]; }
};

// first = 3 gives offset 2, so index 1 reads p[2], the third element. The view only borrows the
// column's memory.
Col View(TFloatListar& a, int32_t first = 1) {
  return Col{reinterpret_cast<float*>(a.Memory()), first - 1};
}

}  // namespace

// Solves for one unknown per point, held in C, then turns these into polynomial coefficients in
// place; B, C and D serve as work space until then. Points (0, 0), (1, 1), (2, 4), (3, 9) give 1/3
// for each unknown, hence B = 0, 2, 4, 6, C = 1 and D = 0: the parabola itself comes back. X must
// ascend strictly, since its steps are divisors.
void SplineCoefficients(int32_t first, int32_t last, TFloatListar& Xa, TFloatListar& Da, TFloatListar& Ca,
                        TFloatListar& Ba, TFloatListar& Ya) {
  const int32_t n = last - first + 1;
  if (n < 2) return;
  const Col x = View(Xa, first), y = View(Ya, first), b = View(Ba, first), c = View(Ca, first),
            d = View(Da, first);
  // Two points give a straight line: from (0, 1) to (2, 5) both slopes are 2 and the higher
  // coefficients 0.
  if (n == 2) {
    b(1) = (y(2) - y(1)) / (x(2) - x(1));
    b(2) = b(1);
    c(1) = c(2) = d(1) = d(2) = 0;
    return;
  }
  // Tridiagonal system: D off-diagonal, B diagonal, C right-hand side.
  d(1) = x(2) - x(1);
  // C first holds slopes; the loop turns each interior one into the difference of the slopes on
  // its two sides. c(i + 1) is set before c(i) because the subtraction needs both.
  c(2) = (y(2) - y(1)) / d(1);
  for (int32_t i = 2; i <= n - 1; ++i) {
    d(i) = x(i + 1) - x(i);
    b(i) = 2 * (d(i - 1) + d(i));
    c(i + 1) = (y(i + 1) - y(i)) / d(i);
    c(i) = c(i + 1) - c(i);
  }
  // End conditions: third derivatives matched to the cubics through the four end points.
  b(1) = -d(1);
  b(n) = -d(n - 1);
  c(1) = 0;
  c(n) = 0;
  // The end conditions need four points; with three, the right-hand sides stay 0.
  if (n > 3) {
    c(1) = c(3) / (x(4) - x(2)) - c(2) / (x(3) - x(1));
    c(n) = c(n - 1) / (x(n) - x(n - 2)) - c(n - 2) / (x(n - 1) - x(n - 3));
    c(1) = c(1) * d(1) * d(1) / (x(4) - x(1));
    c(n) = -c(n) * d(n - 1) * d(n - 1) / (x(n) - x(n - 3));
  }
  // Forward elimination; a step with a zero pivot is skipped.
  for (int32_t i = 2; i <= n; ++i) {
    if (b(i - 1) == 0) continue;
    const float t = d(i - 1) / b(i - 1);
    if (!std::isfinite(t)) continue;
    b(i) = b(i) - t * d(i - 1);
    c(i) = c(i) - t * c(i - 1);
  }
  // Back substitution.
  c(n) = c(n) / b(n);
  // Runs downwards because row i needs the finished c(i + 1).
  for (int32_t i = n - 1; i >= 1; --i) c(i) = (c(i) - d(i) * c(i + 1)) / b(i);
  // Polynomial coefficients.
  b(n) = (y(n) - y(n - 1)) / d(n - 1) + d(n - 1) * (c(n - 1) + 2 * c(n));
  // B is computed before d(i) changes from step width to coefficient, and c(i) is scaled last
  // because B and D need it unscaled. Going upwards leaves c(i + 1) unscaled until its own turn.
  for (int32_t i = 1; i <= n - 1; ++i) {
    b(i) = (y(i + 1) - y(i)) / d(i) - d(i) * (c(i + 1) + 2 * c(i));
    d(i) = (c(i + 1) - c(i)) / d(i);
    c(i) = 3 * c(i);
  }
  // The last point gets coefficients too, so a lookup that ends on it can still return
  // derivatives.
  c(n) = 3 * c(n);
  d(n) = d(n - 1);
}

float SplineValue(int32_t first, int32_t last, int32_t& i, int32_t kind, TFloatListar& Da, TFloatListar& Ca,
                  TFloatListar& Ba, TFloatListar& Ya, TFloatListar& Xa, float xv) {
  const Col x = View(Xa), y = View(Ya), b = View(Ba), c = View(Ca), d = View(Da);
  // Written as a negated range test so that a NaN xv, which fails both comparisons, also gives
  // UndefReal.
  if (last <= first || !(xv >= x(first) && xv <= x(last))) return UndefReal;
  // An i left over from another range, or equal to last, restarts at first, so that x(i + 1) below
  // stays within the range.
  if (i >= last || i < first) i = first;
  if (xv < x(i) || xv > x(i + 1)) {
    // hi starts one past the end so that lo can reach last; k stays below hi, so x(last + 1) is
    // not read. With first = 1, last = 4 and xv = X(4), k is 3, then 4, and i becomes 4.
    int32_t lo = first, hi = last + 1;
    do {
      const int32_t k = (lo + hi) / 2;
      if (xv < x(k)) hi = k;
      if (xv >= x(k)) lo = k;
    } while (lo + 1 < hi);
    i = lo;
  }
  const float t = xv - x(i);
  switch (kind) {
    case 0:
      return y(i) + t * (b(i) + t * (c(i) + t * d(i)));
    case 1:
      return b(i) + 2 * c(i) * t + 3 * d(i) * t * t;
    case 2:
      return 2 * c(i) + 6 * d(i) * t;
    case 3:
      return 6 * d(i);
    case 255:
      return 0;
    // At X(last) itself (i = last) the straight line ends in Y(last).
    case -1:
      return i < last ? y(i) + t * (y(i + 1) - y(i)) / (x(i + 1) - x(i)) : y(i);
    default:
      return UndefReal;
  }
}

namespace {

// ∫ of piece k from X(k) to X(k) + u.
double PieceIntegral(const Col& y, const Col& b, const Col& c, const Col& d, int32_t k, double u) {
  // Factored form of the term-by-term integral, relative to the start of the piece: Y = 1, B = 2,
  // C = 3, D = 4 and u = 1 give 1 + 1 + 1 + 1 = 4.
  return u * (y(k) + u * (b(k) / 2.0 + u * (c(k) / 3.0 + u * d(k) / 4.0)));
}

// Index k of the interval [X(k), X(k+1)] holding v (1 ≤ k < n) on ascending X.
int32_t IntervalOf(const Col& x, int32_t n, double v) {
  // X(n) itself is not compared, so v = X(n) gives n − 1, an interval with a right end. A v on an
  // inner knot gives the interval that starts there.
  int32_t lo = 1, hi = n;
  while (hi - lo > 1) {
    const int32_t k = (lo + hi) / 2;
    if (v < x(k))
      hi = k;
    else
      lo = k;
  }
  return lo;
}

}  // namespace

float SplineIntegral(TFloatListar& Xa, TFloatListar& Ya, TFloatListar& Ba, TFloatListar& Ca, TFloatListar& Da,
                     float XStart, float XEnd) {
  const int32_t n = static_cast<int32_t>(Xa.MaxIndex());
  if (n <= 2) return 0;
  const Col x = View(Xa), y = View(Ya), b = View(Ba), c = View(Ca), d = View(Da);
  // Reversed limits are exchanged without a change of sign, so both orders give the same integral.
  const float lo = std::min(XStart, XEnd), hi = std::max(XStart, XEnd);
  if (!(x(n) > x(1)) || !(x(1) <= lo && hi <= x(n))) return 0;
  // Each piece integrated exactly over its share of [lo, hi].
  const int32_t k1 = IntervalOf(x, n, lo), k2 = IntervalOf(x, n, hi);
  double sum = 0;
  for (int32_t k = k1; k <= k2; ++k) {
    // The first piece starts at lo and the last ends at hi; those between run over their full
    // width. For X = 0, 1, 2, 3 and the range 0.5 to 2, pieces 1 to 3 take part, the third with
    // zero width.
    const double a = (k == k1 ? lo : x(k)) - double(x(k));
    const double e = (k == k2 ? hi : x(k + 1)) - double(x(k));
    sum += PieceIntegral(y, b, c, d, k, e) - PieceIntegral(y, b, c, d, k, a);
  }
  return static_cast<float>(sum);
}

namespace {

// Coefficients in terms of the original abscissa, not the centred one used while fitting.
struct BaselineFit {
  double a0 = 0, a1 = 0, a2 = 0;
  double At(double x) const { return a0 + x * (a1 + x * a2); }
};

// Least squares over the kept points; false when the normal equations are singular.
bool FitKept(const float* X, const float* Y, const std::vector<char>& kept, int32_t order, BaselineFit& fit) {
  double k = 0, sx = 0;
  for (size_t i = 0; i < kept.size(); ++i)
    if (kept[i]) {
      k += 1;
      sx += X[i];
    }
  // Sums are taken about the mean abscissa, which keeps the parabola's equations well conditioned.
  const double xm = sx / k;
  double su = 0, su2 = 0, su3 = 0, su4 = 0, sy = 0, suy = 0, su2y = 0;
  for (size_t i = 0; i < kept.size(); ++i) {
    if (!kept[i]) continue;
    const double u = X[i] - xm, v = Y[i];
    su += u;
    su2 += u * u;
    su3 += u * u * u;
    su4 += u * u * u * u;
    sy += v;
    suy += u * v;
    su2y += u * u * v;
  }
  double c0, c1, c2 = 0;
  if (order == 1) {
    // su is zero apart from rounding, yet it stays in the equations, so they also hold for the
    // mean as rounded.
    const double den = k * su2 - su * su;
    if (den == 0) return false;
    c1 = (k * suy - su * sy) / den;
    c0 = (su * suy - su2 * sy) / (su * su - k * su2);
  } else {
    // Cramer's rule on [[k, su, su2], [su, su2, su3], [su2, su3, su4]] · c = [sy, suy, su2y].
    auto det3 = [](double a, double b, double c, double d, double e, double f, double g, double h, double i) {
      return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    };
    const double det = det3(k, su, su2, su, su2, su3, su2, su3, su4);
    if (det == 0) return false;
    c0 = det3(sy, su, su2, suy, su2, su3, su2y, su3, su4) / det;
    c1 = det3(k, sy, su2, su, suy, su3, su2, su2y, su4) / det;
    c2 = det3(k, su, sy, su, su2, suy, su2, su3, su2y) / det;
  }
  // Expands c0 + c1(x − xm) + c2(x − xm)² into powers of x. With xm = 2 and c = 5, 3, 1 this gives
  // a2 = 1, a1 = −1, a0 = 3, and at x = 2 again 3 − 2 + 4 = 5.
  fit.a2 = c2;
  fit.a1 = c1 - 2 * c2 * xm;
  fit.a0 = c0 - c1 * xm + c2 * xm * xm;
  // Also catches NaN in the data, which passes the singularity tests because NaN is unequal to 0.
  return std::isfinite(fit.a0) && std::isfinite(fit.a1) && std::isfinite(fit.a2);
}

}  // namespace

// Alternates between fitting the kept points and dropping those far above the fit, so that peaks
// lose their pull on the baseline; points below it are kept however far off they lie.
void FitBaseline(const float* X, const float* Y, int32_t n, int32_t& usedCount, float& sigma, float& A2,
                 float& A1, float& A0, TInt32List* mask, int32_t order) {
  // Set first, so that each early return below reports failure; the mask is not touched on those
  // paths.
  sigma = A0 = A1 = A2 = UndefReal;
  usedCount = 0;
  if (n < 10 || X == nullptr || Y == nullptr || (order != 1 && order != 2)) return;
  std::vector<char> kept(static_cast<size_t>(n), 1);
  int32_t k = n;
  BaselineFit fit, old;
  for (int pass = 1; pass <= 100; ++pass) {
    if (!FitKept(X, Y, kept, order, fit)) return;
    bool dropped = false;
    if (k > 3) {
      double sr = 0;
      for (int32_t i = 0; i < n; ++i)
        if (kept[i]) sr += std::pow(Y[i] - fit.At(X[i]), 2);
      // The test for k > 3 keeps the divisor positive. s is fixed before a point is dropped, so
      // the whole pass uses one limit: with s = 0.5, a point goes when it lies more than 1 above
      // the fit.
      const double s = std::sqrt(sr / (k - 3));
      for (int32_t i = 0; i < n; ++i)
        if (kept[i] && Y[i] > fit.At(X[i]) + 2 * s) {
          kept[i] = 0;
          --k;
          dropped = true;
        }
    }
    double r = 0;
    // Sums the relative changes since the previous pass, leaving out coefficients that are now 0.
    // old starts at zero, so in the first pass each nonzero coefficient adds 1 and a second pass
    // follows.
    for (auto [o, v] : {std::pair{old.a0, fit.a0}, {old.a1, fit.a1}, {old.a2, fit.a2}})
      if (v != 0) r += std::fabs(o - v) / std::fabs(v);
    old = fit;
    // After a drop the fit still includes the dropped points, so another pass is needed unless the
    // limit of 100 is reached.
    if ((r < 0.0001 || k <= 3) && !dropped) break;
  }
  float s = UndefReal;
  if (k > 3) {
    double se = 0, se2 = 0;
    for (int32_t i = 0; i < n; ++i)
      if (kept[i]) {
        const double e = Y[i] - fit.At(X[i]);
        se += e;
        se2 += e * e;
      }
    const double var = (se2 - se * se / k) / (k - 1);
    if (!std::isfinite(var)) return;
    // Rounding can push the variance of a near-perfect fit slightly below 0; the clamp keeps the
    // root from giving NaN.
    s = static_cast<float>(std::sqrt(std::max(var, 0.0)));
  } else {
    // With three or fewer points left, the result is a zero baseline with sigma UndefReal.
    fit = BaselineFit{};
  }
  if (mask != nullptr) {
    mask->Clear();
    for (int32_t i = 0; i < n; ++i) mask->Add(kept[i] ? 1 : 0);
  }
  usedCount = k;
  sigma = s;
  A0 = static_cast<float>(fit.a0);
  A1 = static_cast<float>(fit.a1);
  A2 = static_cast<float>(fit.a2);
}

bool SubtractBaseline(TFloatListar* X, TFloatListar* Y, int32_t first, int32_t last, int32_t order) {
  // Stricter than FitBaseline by one point: 1 to 10 is refused, 1 to 11 accepted.
  if (X == nullptr || Y == nullptr || last - first < 10 || first < 1) return false;
  if (X->MaxIndex() < static_cast<uint32_t>(last) || X->MaxIndex() != Y->MaxIndex()) return false;
  // An order below 1 asks for no baseline and succeeds with Y unchanged.
  if (order < 1) return true;
  if (order > 2) return false;
  const Col x = View(*X), y = View(*Y);
  // The whole range is checked before Y is written, so a refusal leaves Y unchanged.
  for (int32_t i = first; i <= last; ++i)
    if (x(i) == UndefReal || y(i) == UndefReal) return false;
  int32_t used;
  float sigma, a2, a1, a0;
  FitBaseline(&x(first), &y(first), last - first + 1, used, sigma, a2, a1, a0, nullptr, order);
  if (a0 == UndefReal || a1 == UndefReal) return false;
  // A2 is 0 after a fit of order 1, so one formula serves both orders.
  for (int32_t i = first; i <= last; ++i)
    y(i) = static_cast<float>(y(i) - (a0 + double(a1) * x(i) + double(a2) * x(i) * x(i)));
  return true;
}

namespace {

void Fill(TFloatListar& column, const std::vector<float>& values) {
  column.ReDim(static_cast<uint32_t>(values.size()));
  if (!values.empty()) std::copy(values.begin(), values.end(), reinterpret_cast<float*>(column.Memory()));
}

// Replaces every non-finite element by its predecessor; leading ones by the first finite one.
void ReplaceNonFinite(const Col& v, int32_t n) {
  // NaN, 3, infinity, 5 becomes 3, 3, 3, 5. Going upwards lets one good value fill a whole run of
  // bad ones.
  int32_t f = 1;
  while (f <= n && !std::isfinite(v(f))) ++f;
  if (f > n) return;
  for (int32_t i = 1; i < f; ++i) v(i) = v(f);
  for (int32_t i = f + 1; i <= n; ++i)
    if (!std::isfinite(v(i))) v(i) = v(i - 1);
}

// True when the data points a and b (either order) are 2 .. 499 apart and joined by steps of at
// most threshold: a peak there is only a shoulder on a flat connection.
bool FlatConnection(const Col& y, int32_t a, int32_t b, float threshold) {
  if (a == UndefInteger || b == UndefInteger) return false;
  if (a > b) std::swap(a, b);
  if (b - a <= 1 || b - a >= 500) return false;
  for (int32_t k = a; k < b; ++k)
    if (std::fabs(y(k) - y(k + 1)) > threshold) return false;
  return true;
}

// Marks local maxima, thins them out, then either refines them on the spline (precise) or keeps
// the data points and removes shoulders. Needs n ≥ 2, which FindSplinePeaks checks.
void FindPeaks(TFloatListar& Xa, TFloatListar& Ya, TFloatListar* Bp, bool precise, float factor,
               TFloatListar* heights, TFloatListar& peaks, TFloatListar* Dp, TFloatListar* Cp) {
  const int32_t n = static_cast<int32_t>(Xa.MaxIndex());
  std::unique_ptr<TFloatListar> tb, tc, td;
  TFloatListar *B = Bp, *C = Cp, *D = Dp;
  auto fits = [n](TFloatListar* a) { return a != nullptr && a->MaxIndex() == static_cast<uint32_t>(n); };
  // The columns are accepted by length alone, and one misfit makes all three be recomputed. X and
  // Y are then sorted before gaps are filled, so that a predecessor is the neighbour in X.
  // Otherwise the data is used as it stands, and X has to ascend already.
  if (!(fits(B) && fits(C) && fits(D))) {
    TFloatListar* columns[2] = {&Xa, &Ya};
    SortFloatListarColumns(columns, 1, 0, true);
    ReplaceNonFinite(View(Xa), n);
    ReplaceNonFinite(View(Ya), n);
    tb = std::make_unique<TFloatListar>(n, 0);
    tc = std::make_unique<TFloatListar>(n, 0);
    td = std::make_unique<TFloatListar>(n, 0);
    B = tb.get();
    C = tc.get();
    D = td.get();
    SplineCoefficients(1, n, Xa, *D, *C, *B, Ya);
  }
  const Col x = View(Xa), y = View(Ya);
  const float minY = *std::min_element(&y(1), &y(1) + n), maxY = *std::max_element(&y(1), &y(1) + n);
  int32_t used;
  float sigma, a2, a1, a0;
  // The fit serves only to get sigma; its line is not subtracted from the curve.
  FitBaseline(&x(1), &y(1), n, used, sigma, a2, a1, a0, nullptr, 1);
  const float threshold = precise ? factor * sigma : std::max(5 * sigma, 0.02f);
  const int32_t w = precise ? 8 : 2;

  std::vector<char> mark(static_cast<size_t>(n) + 2, 0);
  // The end points stay unmarked, since a maximum needs two neighbours. Heights 1, 5, 5, 1 with a
  // threshold below 5 mark points 2 and 3, and the next loop clears 2.
  for (int32_t i = 2; i <= n - 1; ++i) mark[i] = y(i) >= y(i - 1) && y(i) >= y(i + 1) && y(i) > threshold;
  for (int32_t i = 2; i <= n - 2; ++i)
    if (mark[i] && mark[i + 1]) mark[i] = 0;  // a plateau keeps its right end
  // Compares marks s + 1 points apart, nearest first. When the left one stands no more than
  // threshold above its lower direct neighbour, the lower of the pair goes, or the left one if
  // they are equal. The bound n − w − 1 keeps i + s + 1 within n.
  for (int32_t s = 1; s <= w; ++s)
    for (int32_t i = 2; i <= n - w - 1; ++i)
      if (mark[i] && mark[i + s + 1] && y(i) - std::min({y(i - 1), y(i), y(i + 1)}) <= threshold) {
        if (y(i + s + 1) >= y(i))
          mark[i] = 0;
        else
          mark[i + s + 1] = 0;
      }

  std::vector<float> pos, hts;
  if (precise) {
    // Broad peaks: long unmarked runs whose highest point rises clearly above both sides.
    std::vector<int32_t> broad;
    const float rise = (maxY - minY) / 100;
    for (int32_t s = 1; s <= n;) {
      if (mark[s]) {
        ++s;
        continue;
      }
      int32_t e = s;
      while (e < n && !mark[e + 1]) ++e;
      // With w = 8 a run needs at least 33 points.
      if (e - s >= 4 * w) {
        int32_t p = s;
        for (int32_t k = s; k <= e; ++k)
          if (y(k) > y(p)) p = k;
        // u and v are the lowest points on either side of the summit p. Both drops must exceed 1 %
        // of the full height range, which rules out a summit at the edge of the run.
        int32_t u = s, v = e;
        for (int32_t k = s; k <= p; ++k)
          if (y(k) < y(u)) u = k;
        for (int32_t k = e; k >= p; --k)
          if (y(k) < y(v)) v = k;
        if (y(p) - y(u) > rise && y(p) - y(v) > rise) broad.push_back(p);
      }
      s = e + 1;
    }
    for (int32_t p : broad) mark[p] = 1;
    // Refinement: damped Newton steps to the zero of the first derivative.
    const float h = std::fabs(x(2) - x(1));
    int32_t interval = 1;
    for (int32_t i = 1; i <= n; ++i) {
      if (!mark[i]) continue;
      const int32_t lo = std::max(1, i - w), hi = std::min(n, i + w);
      if (!(y(i) - *std::min_element(&y(lo), &y(hi) + 1) > threshold)) continue;
      float xp = x(i);
      for (int step = 0; step < 15; ++step) {
        const float d1 = SplineValue(1, n, interval, 1, *D, *C, *B, Ya, Xa, xp);
        const float d2 = SplineValue(1, n, interval, 2, *D, *C, *B, Ya, Xa, xp);
        if (d1 == UndefReal || d2 == UndefReal || d2 == 0) break;
        // Takes a fifth of the Newton step, limited to one spacing h. Where the first derivative
        // is close to linear, an unlimited step leaves 80 % of the distance, so fifteen leave
        // about 3.5 %.
        float dx = 0.2f * d1 / d2;
        if (std::fabs(dx) > h) dx = std::copysign(h, dx);
        xp -= dx;
      }
      // A candidate that wandered more than two spacings from its data point is discarded.
      if (std::fabs(xp - x(i)) <= 2 * h) {
        pos.push_back(xp);
        hts.push_back(SplineValue(1, n, interval, 0, *D, *C, *B, Ya, Xa, xp));
      }
    }
  } else {
    for (int32_t i = 1; i <= n; ++i)
      if (mark[i]) {
        pos.push_back(x(i));
        hts.push_back(y(i));
      }
    // Drops shoulders: the lowest interior peak joined flatly to a neighbour goes, lowest first.
    for (;;) {
      int32_t j = -1;
      // The outermost peaks are not candidates, so pos[j − 1] and pos[j + 1] exist.
      for (int32_t k = 1; k + 1 < static_cast<int32_t>(pos.size()); ++k)
        if (hts[k] < 10000 && (j < 0 || hts[k] < hts[j])) j = k;
      if (j < 0) break;
      const int32_t here = NearestIndex(&Xa, pos[j]);
      if (FlatConnection(y, here, NearestIndex(&Xa, pos[j + 1]), threshold) ||
          FlatConnection(y, here, NearestIndex(&Xa, pos[j - 1]), threshold)) {
        pos.erase(pos.begin() + j);
        hts.erase(hts.begin() + j);
      } else {
        // Lifts the height past the limit of the search above, so this peak is not picked again
        // and the loop comes to an end.
        hts[j] = 10000000;
      }
    }
    // The heights were overwritten as markers, so this mode hands back an empty heights column.
    hts.clear();
  }
  Fill(peaks, pos);
  if (heights != nullptr) {
    Fill(*heights, hts);
    // With equal lengths the two are sorted as rows, which keeps each height with its position.
    if (heights->MaxIndex() == peaks.MaxIndex()) {
      TFloatListar* columns[2] = {&peaks, heights};
      SortFloatListarColumns(columns, 1, 0, true);
      return;
    }
  }
  TFloatListar* columns[1] = {&peaks};
  SortFloatListarColumns(columns, 0, 0, true);
}

}  // namespace

void ReplaceNonFiniteValues(TFloatListar& column) {
  ReplaceNonFinite(View(column), static_cast<int32_t>(column.MaxIndex()));
}

// Empties the results first and again after an exception, so a failure leaves no partial peak
// list; X and Y may already have been sorted by then.
void FindSplinePeaks(TFloatListar* X, TFloatListar* Y, TFloatListar* B, bool precise, float factor,
                     TFloatListar* heights, TFloatListar* peaks, TFloatListar* D, TFloatListar* C) {
  if (peaks != nullptr) peaks->ReDim(0);
  if (heights != nullptr) heights->ReDim(0);
  if (X == nullptr || Y == nullptr || peaks == nullptr || X->MaxIndex() != Y->MaxIndex() || X->MaxIndex() < 2)
    return;
  try {
    FindPeaks(*X, *Y, B, precise, factor, heights, *peaks, D, C);
  } catch (const std::exception&) {
    peaks->ReDim(0);
    if (heights != nullptr) heights->ReDim(0);
  }
}

void PickLabelLines(TFloatListar* positions, TFloatListar* intensities, TListar* result, int32_t distance,
                    float scale) {
  if (result != nullptr) result->ReDim(0);
  if (positions == nullptr || intensities == nullptr || result == nullptr) return;
  const uint32_t n = positions->MaxIndex();
  if (n < 1 || intensities->MaxIndex() != n) return;
  // Lines by falling intensity (undefined last), each with its position and 1-based number.
  TFloatListar inten(n, 0), pos(n, 0), num(n, 0);
  // Copies are sorted, so the caller's columns keep their order, while num carries the original
  // line numbers along.
  std::copy_n(reinterpret_cast<const float*>(intensities->Memory()), n,
              reinterpret_cast<float*>(inten.Memory()));
  std::copy_n(reinterpret_cast<const float*>(positions->Memory()), n, reinterpret_cast<float*>(pos.Memory()));
  for (uint32_t i = 1; i <= n; ++i) num.PutData(i, static_cast<float>(i));
  TFloatListar* columns[3] = {&inten, &pos, &num};
  SortFloatListarColumns(columns, 2, 0, false);
  // The limits are exclusive: distance 10 and scale 1.5 give 15, so next to a line at 100 one at
  // 114 is skipped and one at 115 taken.
  const double a = std::nearbyint(double(distance) * scale);
  std::vector<double> taken{std::nearbyint(pos.GetData(1))};
  std::vector<uint16_t> numbers{static_cast<uint16_t>(num.GetData(1))};
  for (uint32_t i = 2; n > 2 && i <= n && numbers.size() < 10; ++i) {
    const double p = std::nearbyint(pos.GetData(i));
    if (std::none_of(taken.begin(), taken.end(), [&](double q) { return q - a < p && p < q + a; })) {
      taken.push_back(p);
      numbers.push_back(static_cast<uint16_t>(num.GetData(i)));
    }
  }
  result->ReDim(static_cast<uint32_t>(numbers.size()));
  for (uint32_t i = 0; i < numbers.size(); ++i) result->PutData(i + 1, numbers[i]);
}
