// The line-shape kind: the Gauss and Lorentz shapes and their derivative terms, ranges, the peak
// search, user shapes through a handler, and the drawing of the sum, the single shapes and the
// derivative.
#include "spectra/contourspectrum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "core/undef.h"
#include "spectra/tests/listars.h"
#include "spectra/tests/recorder.h"

namespace {

const float U = UndefReal;

std::unique_ptr<TContourSpectrum> Lines(const Floats& x, const Floats& i, const Floats& h,
                                        TContourType type = ctGauss) {
  auto s = std::make_unique<TContourSpectrum>(0);
  s->SetContourType(type);
  s->ChangeGraphics(Listar(x).get(), Listar(i).get(), Listar(h).get());
  return s;
}

// The Y range is sampled at 1001 points: a top between two of them lowers it a little.
void ExpectBounds(TSpectrum& s, float xLeft, float xRight, float yMin, float yMax, float yTolerance = 1e-4f) {
  float a, b, c, d;
  s.GetBoundaries(a, b, c, d);
  EXPECT_NEAR(a, xLeft, 1e-4);
  EXPECT_NEAR(c, xRight, 1e-4);
  EXPECT_NEAR(b, yMin, yTolerance);
  EXPECT_NEAR(d, yMax, yTolerance);
}

TEST(ContourSpectrum, GaussLineHalfHeightAtHalfWidth) {
  auto s = Lines({100}, {10}, {4});
  EXPECT_FLOAT_EQ(s->GetYValue(100), 10);
  EXPECT_FLOAT_EQ(s->GetYValue(98), 5);
  EXPECT_FLOAT_EQ(s->GetYValue(102), 5);
  // Five widths either side; the sum from 0 to 10, widened by a tenth in two steps.
  ExpectBounds(*s, 80, 120, -1, 11.1f);
}

TEST(ContourSpectrum, LorentzLineHalfHeightAtHalfWidth) {
  auto s = Lines({100}, {10}, {4}, ctLorentz);
  EXPECT_FLOAT_EQ(s->GetYValue(98), 5);
  EXPECT_FLOAT_EQ(s->GetYValue(102), 5);
  EXPECT_FLOAT_EQ(s->GetYValue(80), 10.0f / 101);
  EXPECT_FLOAT_EQ(s->GetYValue(120), 10.0f / 101);
}

// Code 1 is the first derivative of the shape; Code 2 the second derivative for Gauss lines and half
// of it for Lorentz lines. Checked against central differences of the shape.
TEST(ContourSpectrum, DerivativeTerms) {
  for (const auto& [type, curvatureFactor] : {std::pair{ctGauss, 1.0}, std::pair{ctLorentz, 0.5}}) {
    SCOPED_TRACE(type == ctGauss ? "Gauss" : "Lorentz");
    auto s = Lines({100}, {10}, {4}, type);
    const double h = 1e-2;
    for (float x : {96.5f, 99.0f, 100.0f, 101.3f, 104.0f}) {
      auto f = [&](double v) { return double(s->GetSingleContour(static_cast<float>(v), 1, 0)); };
      const double first = (f(x + h) - f(x - h)) / (2 * h);
      const double second = (f(x + h) - 2 * f(x) + f(x - h)) / (h * h);
      EXPECT_NEAR(s->GetSingleContour(x, 1, 1), first, 2e-3) << x;
      EXPECT_NEAR(s->GetSingleContour(x, 1, 2), second * curvatureFactor, 2e-2) << x;
    }
    EXPECT_EQ(s->GetSingleContour(100, 1, 3), U);
  }
}

TEST(ContourSpectrum, LinesWithoutAShapeAreSkipped) {
  auto s = Lines({100, U, 50, 60}, {10, 5, 5, 5}, {4, 4, 0, -1});
  for (int k : {0, 2, 3, 4, 5}) EXPECT_EQ(s->GetSingleContour(100, k, 0), U) << "line " << k;
  EXPECT_EQ(s->GetSingleContour(U, 1, 0), U);
  EXPECT_FLOAT_EQ(s->GetYValue(100), 10);
  EXPECT_EQ(s->GetYValue(U), U);
  // The X range reaches five widths from every line with X and H, whatever the sign of H.
  ExpectBounds(*s, 50, 120, -1, 11.1f, 0.01f);
  // Without any line that has X and H, no bounds.
  auto none = Lines({U}, {1}, {2});
  ExpectBounds(*none, U, U, U, U);
  EXPECT_EQ(Lines({}, {}, {})->GetYValue(5), 0);
}

TEST(ContourSpectrum, PeakSearchClimbsToTheTop) {
  auto gauss = Lines({100}, {10}, {4});
  float x = 99, y = U;
  ASSERT_TRUE(gauss->FindNearestPeak(x, y));
  EXPECT_NEAR(x, 100, 1e-4);
  EXPECT_NEAR(y, 10, 1e-5);
  // Of two lines, the one whose slope the search starts on.
  auto two = Lines({100, 120}, {10, 6}, {4, 4}, ctLorentz);
  x = 117;
  ASSERT_TRUE(two->FindNearestPeak(x, y));
  EXPECT_NEAR(x, 120, 0.05);
  x = U;
  EXPECT_FALSE(two->FindNearestPeak(x, y));
}

TEST(ContourSpectrum, UserShapeThroughAHandler) {
  auto s = std::make_unique<TContourSpectrum>(0);
  // A triangle of full width 2H at its base.
  s->SetUserContour([](float xx, float xpos, float intensity, float half, uint8_t code) -> float {
    const float d = std::fabs(xx - xpos) / half;
    return code == 0 ? intensity * std::max(0.0f, 1 - d) : 0;
  });
  EXPECT_EQ(s->ContourType(), ctUser);
  s->ChangeGraphics(Listar({10}).get(), Listar({8}).get(), Listar({2}).get());
  EXPECT_FLOAT_EQ(s->GetYValue(11), 4);
  ExpectBounds(*s, 0, 20, -0.8f, 8.88f);
  const TRect r{0, 0, 201, 100};
  TRecorder rec;
  s->DrawSpectrum(&rec.Canvas, r, r, nullptr, 0, 8.8f, 20, 0);
  // The apex at column 100, 8 of 8.8 high; the flanks end at the base.
  int apex = 100;
  for (const auto& seg : rec.Device.Segments) apex = std::min({apex, seg.A.Y, seg.B.Y});
  EXPECT_EQ(apex, 9);
  s->SetUserContour(nullptr);
  EXPECT_EQ(s->ContourType(), ctGauss);
}

TEST(ContourSpectrum, SingleShapesInGreysSumAndDerivative) {
  auto s = Lines({40, 50, 60}, {5, 10, 5}, {6, 6, 6});
  s->SetColor(clBlue);
  const TRect r{0, 0, 200, 100};
  for (bool show : {false, true}) {
    s->SetContoursShow(show);
    s->SetDerivativeShow(show);
    TRecorder rec;
    s->DrawSpectrum(&rec.Canvas, r, r, nullptr, 20, 14, 80, -2);
    std::set<COLORREF> greys;
    for (const auto& seg : rec.Device.Segments) {
      const COLORREF c = seg.Color;
      if (GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c) && c != 0) greys.insert(c);
    }
    EXPECT_EQ(greys.size(), show ? 3u : 0u);
    if (show) {
      EXPECT_EQ(*greys.begin(), RGB(0x5E, 0x5E, 0x5E));  // 0x3F + 0x7F / 4
      EXPECT_EQ(*greys.rbegin(), RGB(0x9E, 0x9E, 0x9E));
    }
    EXPECT_FALSE(rec.Device.OfColor(RGB(0, 0, 255)).empty());
    EXPECT_EQ(rec.Device.OfColor(RGB(255, 0, 0)).empty(), !show);
  }
  EXPECT_EQ(TRecorder().Canvas.Pen()->Color(), clBlack);
}

TEST(ContourSpectrum, HorizonHidesTheSumBehindAndSingleShapesLeaveIt) {
  auto s = Lines({50}, {10}, {10});
  s->SetContoursShow(true);
  const TRect r{0, 0, 100, 100};
  TLongListar horizon(102);
  for (uint32_t i = 1; i <= horizon.MaxIndex(); ++i) horizon.PutData(i, 60);
  TRecorder rec;
  s->DrawSpectrum(&rec.Canvas, r, r, &horizon, 0, 10, 100, 0);
  // The flanks below row 60 are hidden; the top rises above it and the horizon with it.
  for (const auto& seg : rec.Device.Segments) EXPECT_LE(std::max(seg.A.Y, seg.B.Y), 60);
  EXPECT_LE(horizon.GetData(51), 1);
  EXPECT_EQ(horizon.GetData(2), 60);
}

TEST(ContourSpectrum, CloneKeepsLinesSettingsAndHandler) {
  auto s = Lines({1, 2}, {3, 4}, {5, 6}, ctLorentz);
  s->SetContoursShow(true);
  s->SetDerivativeShow(true);
  auto clone = s->Clone();
  auto* c = dynamic_cast<TContourSpectrum*>(clone.get());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->GraphicType(), stContour);
  EXPECT_EQ(Values(c->HData()), (Floats{5, 6}));
  EXPECT_EQ(c->ContourType(), ctLorentz);
  EXPECT_TRUE(c->ContoursShow());
  EXPECT_TRUE(c->DerivativeShow());
  s->SetUserContour([](float, float, float, float, uint8_t) { return 7.0f; });
  EXPECT_FLOAT_EQ(s->Clone()->GetYValue(0), 14);
}

}  // namespace
