#include "core/splines.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "core/int32list.h"
#include "core/undef.h"
#include "core/virtarray.h"

namespace {

void Fill(TFloatListar& a, const std::vector<float>& values) {
  a.ReDim(static_cast<uint32_t>(values.size()));
  for (size_t i = 0; i < values.size(); ++i) a.PutData(static_cast<uint32_t>(i + 1), values[i]);
}

std::vector<float> Values(const TFloatListar& a) {
  std::vector<float> v;
  for (uint32_t i = 1; i <= a.MaxIndex(); ++i) v.push_back(a.GetData(i));
  return v;
}

// A spline with its five columns.
struct Spline {
  TFloatListar X{0}, Y{0}, B{0}, C{0}, D{0};
  Spline(const std::vector<float>& x, const std::vector<float>& y) {
    Fill(X, x);
    Fill(Y, y);
    for (TFloatListar* a : {&B, &C, &D}) Fill(*a, std::vector<float>(x.size()));
    SplineCoefficients(1, static_cast<int32_t>(x.size()), X, D, C, B, Y);
  }
  int32_t n() { return static_cast<int32_t>(X.MaxIndex()); }
  float At(float x, int32_t kind = 0) {
    int32_t i = 1;
    return SplineValue(1, n(), i, kind, D, C, B, Y, X, x);
  }
};

double Cubic(double x) {
  return 0.5 * x * x * x - 2 * x * x + x + 3;
}

TEST(SplinesTest, ReproducesACubicWithItsDerivativesAndIntegral) {
  // Uneven abscissas: the end conditions make any cubic come back exactly.
  std::vector<float> xs{0, 0.7f, 1.5f, 2.0f, 3.1f, 3.9f, 5.0f, 6.2f}, ys;
  for (float x : xs) ys.push_back(static_cast<float>(Cubic(x)));
  Spline s(xs, ys);
  for (double x = 0; x <= 6.2; x += 0.23) {
    SCOPED_TRACE(x);
    EXPECT_NEAR(s.At(float(x), 0), Cubic(x), 1e-3);
    EXPECT_NEAR(s.At(float(x), 1), 1.5 * x * x - 4 * x + 1, 2e-3);
    EXPECT_NEAR(s.At(float(x), 2), 3 * x - 4, 5e-3);
    EXPECT_NEAR(s.At(float(x), 3), 3, 5e-3);
  }
  // Exact integral of the cubic, also with the bounds given the other way round.
  auto F = [](double x) { return 0.125 * x * x * x * x - 2.0 / 3 * x * x * x + 0.5 * x * x + 3 * x; };
  EXPECT_NEAR(SplineIntegral(s.X, s.Y, s.B, s.C, s.D, 0.4f, 5.3f), F(5.3) - F(0.4), 1e-3);
  EXPECT_NEAR(SplineIntegral(s.X, s.Y, s.B, s.C, s.D, 5.3f, 0.4f), F(5.3) - F(0.4), 1e-3);
  EXPECT_NEAR(SplineIntegral(s.X, s.Y, s.B, s.C, s.D, 2.1f, 2.9f), F(2.9) - F(2.1), 1e-4);
}

TEST(SplinesTest, SplineOverPartOfTheColumns) {
  // Points 3 .. 8 of ten hold a cubic; the others are not touched and not used.
  std::vector<float> xs{-9, -9, 0, 1, 2, 3.5f, 4, 5, 99, 99}, ys(10, 1234.0f);
  for (size_t i = 2; i < 8; ++i) ys[i] = static_cast<float>(Cubic(xs[i]));
  TFloatListar X(0), Y(0), B(0), C(0), D(0);
  Fill(X, xs);
  Fill(Y, ys);
  for (TFloatListar* a : {&B, &C, &D}) Fill(*a, std::vector<float>(10, 7.0f));
  SplineCoefficients(3, 8, X, D, C, B, Y);
  for (uint32_t i : {1u, 2u, 9u, 10u}) {
    EXPECT_EQ(B.GetData(i), 7.0f);
    EXPECT_EQ(C.GetData(i), 7.0f);
    EXPECT_EQ(D.GetData(i), 7.0f);
  }
  int32_t interval = 0;
  for (float x : {0.0f, 0.4f, 2.7f, 4.9f, 5.0f})
    EXPECT_NEAR(SplineValue(3, 8, interval, 0, D, C, B, Y, X, x), Cubic(x), 1e-3) << x;
  EXPECT_EQ(SplineValue(3, 8, interval, 0, D, C, B, Y, X, -0.1f), UndefReal);
}

TEST(SplinesTest, SweepKeepsTheIntervalAndFindsItAgainAfterAJumpBack) {
  std::vector<float> xs, ys;
  for (int i = 0; i < 50; ++i) {
    xs.push_back(float(i));
    ys.push_back(std::sin(i * 0.2f));
  }
  Spline s(xs, ys);
  int32_t i = 1;
  for (float x : {0.5f, 10.5f, 10.7f, 48.9f, 3.2f, 49.0f}) {
    EXPECT_NEAR(SplineValue(1, s.n(), i, 0, s.D, s.C, s.B, s.Y, s.X, x), std::sin(x * 0.2f), 2e-3) << x;
    EXPECT_LE(s.X.GetData(i), x);
  }
}

TEST(SplinesTest, TwoPointsGiveAStraightLineAndBadArgumentsAreUndefined) {
  Spline s({1, 3}, {2, 6});
  EXPECT_FLOAT_EQ(s.At(2, 0), 4);
  EXPECT_FLOAT_EQ(s.At(2, 1), 2);
  EXPECT_EQ(s.At(2, 2), 0);
  EXPECT_EQ(s.At(2.5f, 255), 0);
  EXPECT_FLOAT_EQ(s.At(2.5f, -1), 5);
  EXPECT_EQ(s.At(2, 7), UndefReal);
  EXPECT_EQ(s.At(std::nextafter(3.0f, 4.0f), 0), UndefReal);
  EXPECT_EQ(s.At(0.999f, 0), UndefReal);
  EXPECT_FLOAT_EQ(s.At(3, -1), 6);
}

TEST(SplinesTest, IntegralRefusesRangesOutsideTheDataAndDescendingData) {
  Spline up({0, 1, 2, 3}, {1, 1, 1, 1});
  EXPECT_FLOAT_EQ(SplineIntegral(up.X, up.Y, up.B, up.C, up.D, 0.5f, 2.5f), 2);
  EXPECT_EQ(SplineIntegral(up.X, up.Y, up.B, up.C, up.D, -0.1f, 2.5f), 0);
  EXPECT_EQ(SplineIntegral(up.X, up.Y, up.B, up.C, up.D, 0.5f, 3.1f), 0);
  Spline down({3, 2, 1, 0}, {1, 1, 1, 1});
  EXPECT_EQ(SplineIntegral(down.X, down.Y, down.B, down.C, down.D, 0.5f, 2.5f), 0);
  Spline two({0, 1}, {1, 1});
  EXPECT_EQ(SplineIntegral(two.X, two.Y, two.B, two.C, two.D, 0.2f, 0.8f), 0);
}

TEST(BaselineTest, NeedsTenPointsAndAValidOrder) {
  std::vector<float> x(10), y(10, 1.0f);
  for (int i = 0; i < 10; ++i) x[i] = float(i);
  int32_t used = -1;
  float sigma = 0, a2 = 0, a1 = 0, a0 = 0;
  FitBaseline(x.data(), y.data(), 9, used, sigma, a2, a1, a0, nullptr, 1);
  EXPECT_EQ(used, 0);
  for (float v : {sigma, a2, a1, a0}) EXPECT_EQ(v, UndefReal);
  FitBaseline(x.data(), y.data(), 10, used, sigma, a2, a1, a0, nullptr, 3);
  EXPECT_EQ(a0, UndefReal);
  FitBaseline(x.data(), y.data(), 10, used, sigma, a2, a1, a0, nullptr, 1);
  EXPECT_FLOAT_EQ(a0, 1);
  EXPECT_EQ(sigma, 0);
}

TEST(BaselineTest, DropsPointsFarAboveTheLine) {
  // A line 2 + 0.5x with alternating small noise and three tall peaks on it.
  std::vector<float> x, y;
  for (int i = 0; i < 40; ++i) {
    x.push_back(float(i));
    y.push_back(2 + 0.5f * i + (i % 2 ? 0.05f : -0.05f));
  }
  for (int i : {5, 17, 30}) y[i] += 20;
  TInt32List mask;
  int32_t used;
  float sigma, a2, a1, a0;
  FitBaseline(x.data(), y.data(), 40, used, sigma, a2, a1, a0, &mask, 1);
  EXPECT_EQ(used, 37);
  ASSERT_EQ(mask.Count(), 40);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(mask.AsLongint(i), (i == 5 || i == 17 || i == 30) ? 0 : 1) << i;
  EXPECT_NEAR(a1, 0.5, 0.01);
  EXPECT_NEAR(a0, 2, 0.1);
  EXPECT_EQ(a2, 0);
  EXPECT_NEAR(sigma, 0.05, 0.01);
}

TEST(BaselineTest, FitsAParabola) {
  std::vector<float> x, y;
  for (int i = 0; i < 30; ++i) {
    x.push_back(100 + i * 2.0f);
    y.push_back(float(3 - 0.2 * x.back() + 0.001 * x.back() * x.back()));
  }
  int32_t used;
  float sigma, a2, a1, a0;
  FitBaseline(x.data(), y.data(), 30, used, sigma, a2, a1, a0, nullptr, 2);
  EXPECT_EQ(used, 30);
  EXPECT_NEAR(a2, 0.001, 1e-6);
  EXPECT_NEAR(a1, -0.2, 1e-3);
  EXPECT_NEAR(a0, 3, 0.05);
}

TEST(BaselineTest, SubtractBaselineChecksItsArguments) {
  std::vector<float> xs, ys;
  for (int i = 0; i < 20; ++i) {
    xs.push_back(float(i));
    ys.push_back(10 + 2.0f * i);
  }
  TFloatListar X(0), Y(0);
  Fill(X, xs);
  Fill(Y, ys);
  EXPECT_FALSE(SubtractBaseline(&X, &Y, 1, 10, 1));  // fewer than 11 points
  EXPECT_FALSE(SubtractBaseline(&X, &Y, 0, 15, 1));
  EXPECT_FALSE(SubtractBaseline(&X, &Y, 5, 21, 1));
  EXPECT_FALSE(SubtractBaseline(nullptr, &Y, 1, 20, 1));
  EXPECT_FALSE(SubtractBaseline(&X, &Y, 1, 20, 3));
  EXPECT_TRUE(SubtractBaseline(&X, &Y, 1, 20, 0));
  EXPECT_EQ(Values(Y), ys);
  Y.PutData(7, UndefReal);
  EXPECT_FALSE(SubtractBaseline(&X, &Y, 1, 20, 1));
  Y.PutData(7, ys[6]);
  EXPECT_EQ(Values(Y), ys);
  // The baseline is taken off the range only.
  ASSERT_TRUE(SubtractBaseline(&X, &Y, 3, 18, 1));
  for (uint32_t i = 1; i <= 20; ++i) {
    if (i >= 3 && i <= 18)
      EXPECT_NEAR(Y.GetData(i), 0, 1e-3) << i;
    else
      EXPECT_EQ(Y.GetData(i), ys[i - 1]) << i;
  }
}

// Gaussian bands on a flat, slightly noisy base, sampled every 0.5 units; the abscissas are
// handed over shuffled in blocks so that the peak search must sort them itself.
struct Bands {
  std::vector<float> x, y;
  // bands: centre, height and width of each.
  Bands(const std::vector<std::array<float, 3>>& bands, double noise = 0.01) {
    for (int i = 0; i < 400; ++i) {
      const float xv = i * 0.5f;
      double v = noise * std::sin(i * 1.7);
      for (auto [c, h, w] : bands) v += h * std::exp(-std::pow((xv - c) / w, 2));
      x.push_back(xv);
      y.push_back(float(v));
    }
    for (size_t i = 0; i + 1 < x.size(); i += 7) {
      std::swap(x[i], x[i + 1]);
      std::swap(y[i], y[i + 1]);
    }
  }
};

TEST(PeaksTest, PreciseModeFindsBandCentresAndHeights) {
  Bands b({{30.2f, 5, 2}, {95.0f, 2, 2}, {140.7f, 8, 2}});
  TFloatListar X(0), Y(0), peaks(0), heights(0);
  Fill(X, b.x);
  Fill(Y, b.y);
  FindSplinePeaks(&X, &Y, nullptr, true, 10, &heights, &peaks, nullptr, nullptr);
  ASSERT_EQ(peaks.MaxIndex(), 3u);
  ASSERT_EQ(heights.MaxIndex(), 3u);
  const float centres[] = {30.2f, 95.0f, 140.7f}, tops[] = {5, 2, 8};
  for (uint32_t i = 1; i <= 3; ++i) {
    EXPECT_NEAR(peaks.GetData(i), centres[i - 1], 0.05) << i;
    EXPECT_NEAR(heights.GetData(i), tops[i - 1], 0.05) << i;
  }
  // The data were sorted in place.
  for (uint32_t i = 2; i <= X.MaxIndex(); ++i) ASSERT_LT(X.GetData(i - 1), X.GetData(i));
}

TEST(PeaksTest, QuickModeTakesDataPoints) {
  Bands b({{30.0f, 5, 2}, {95.0f, 2, 2}, {140.5f, 8, 2}});
  TFloatListar X(0), Y(0), peaks(0), heights(5);
  Fill(X, b.x);
  Fill(Y, b.y);
  FindSplinePeaks(&X, &Y, nullptr, false, 0, &heights, &peaks, nullptr, nullptr);
  EXPECT_EQ(Values(peaks), (std::vector<float>{30.0f, 95.0f, 140.5f}));
  EXPECT_EQ(heights.MaxIndex(), 0u);
}

TEST(PeaksTest, QuickModeDropsBumpsJoinedFlatlyToANeighbour) {
  // Low broad bumps rise by less than the threshold per point: the inner ones go, lowest first,
  // each through its flat connection to the left; the tall band's steep flank keeps it.
  Bands b({{20, 0.3f, 10}, {60, 0.35f, 10}, {100, 0.3f, 10}, {170, 5, 2}}, 0);
  TFloatListar X(0), Y(0), peaks(0);
  Fill(X, b.x);
  Fill(Y, b.y);
  FindSplinePeaks(&X, &Y, nullptr, false, 0, nullptr, &peaks, nullptr, nullptr);
  EXPECT_EQ(Values(peaks), (std::vector<float>{20, 170}));
}

TEST(PeaksTest, UsesAGivenSplineAndRefusesMismatchedColumns) {
  // Given coefficients of sorted data are used as they stand.
  std::vector<float> xs, ys;
  for (int i = 0; i < 400; ++i) {
    xs.push_back(i * 0.5f);
    ys.push_back(float(4 * std::exp(-std::pow((xs.back() - 50) / 3.0, 2))));
  }
  Spline s(xs, ys);
  TFloatListar peaks(2);
  FindSplinePeaks(&s.X, &s.Y, &s.B, true, 10, nullptr, &peaks, &s.D, &s.C);
  ASSERT_EQ(peaks.MaxIndex(), 1u);
  EXPECT_NEAR(peaks.GetData(1), 50, 0.01);

  TFloatListar X(0), Y(0), heights(3);
  Fill(X, {1, 2, 3});
  Fill(Y, {1, 2});
  FindSplinePeaks(&X, &Y, nullptr, true, 10, &heights, &peaks, nullptr, nullptr);
  EXPECT_EQ(peaks.MaxIndex(), 0u);
  EXPECT_EQ(heights.MaxIndex(), 0u);
}

TEST(LabelLinesTest, PicksStrongLinesApart) {
  struct Case {
    std::vector<float> positions, intensities;
    int32_t distance;
    float scale;
    std::vector<uint16_t> expected;
  };
  const Case cases[] = {
      {{10, 20}, {1, 5}, 0, 1, {2}},                         // two lines: the stronger only
      {{10, 20, 30}, {1, 5, 3}, 0, 1, {2, 3, 1}},            // falling intensity
      {{10, 12, 30, 31.4f}, {9, 8, 7, 6}, 2, 1.5f, {1, 3}},  // a = 3 keeps 12 and 31 out
      {{10, 13, 30}, {9, 8, UndefReal}, 3, 1, {1, 2, 3}},    // 13 is not strictly inside
      {{10, 12, 30}, {UndefReal, 8, 7}, 0, 1, {2, 3, 1}},    // undefined last
  };
  for (const Case& c : cases) {
    TFloatListar p(0), i(0);
    Fill(p, c.positions);
    Fill(i, c.intensities);
    TListar result(3);
    PickLabelLines(&p, &i, &result, c.distance, c.scale);
    std::vector<uint16_t> got;
    for (uint32_t k = 1; k <= result.MaxIndex(); ++k) got.push_back(result.GetData(k));
    EXPECT_EQ(got, c.expected);
  }
  std::vector<float> many(25);
  for (size_t k = 0; k < many.size(); ++k) many[k] = float(k * 10);
  TFloatListar p(0), i(0);
  Fill(p, many);
  Fill(i, many);
  TListar result(0);
  PickLabelLines(&p, &i, &result, 1, 1);
  EXPECT_EQ(result.MaxIndex(), 10u);
  EXPECT_EQ(result.GetData(1), 25);
}

}  // namespace
