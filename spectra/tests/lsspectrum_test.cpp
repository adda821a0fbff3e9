// The least-squares kind: the fit (checked against numpy's polyfit), bounds, the drawn line and
// points, the point under the mouse, nearest points and what a clone keeps.
#include "spectra/lsspectrum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>

#include "core/undef.h"
#include "platform/rtl/process.h"
#include "spectra/tests/listars.h"
#include "spectra/tests/recorder.h"

namespace {

// The tests compare against this with ==, so it is an ordinary number and not a NaN, which would
// not equal itself.
const float U = UndefReal;

// ExpectX and ExpectY hold the rows left after sorting and dropping. XLeft may exceed XRight,
// because the bounds keep the direction of the input.
struct TFitCase {
  const char* Name;
  Floats X, Y;
  Floats ExpectX, ExpectY;
  float Slope, Intercept;  // UndefReal: no line
  float XLeft, XRight, YMin, YMax;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name on failure instead
// of the raw bytes of the struct.
void PrintTo(const TFitCase& c, std::ostream* os) {
  *os << c.Name;
}

class LSFit : public testing::TestWithParam<TFitCase> {};

TEST_P(LSFit, Case) {
  const TFitCase& c = GetParam();
  TLSSpectrum s(0);
  int changes = 0;
  s.SetOnChange([&](TObject*) { ++changes; });
  // Both arrays are freed at the end of this statement, so the checks below read what the spectrum
  // itself holds.
  ASSERT_TRUE(s.ChangeGraphics(Listar(c.X).get(), Listar(c.Y).get()));
  EXPECT_EQ(changes, 1);
  // Ascending in X; rows of equal X in any order.
  EXPECT_EQ(Values(s.XData()), c.ExpectX);
  // Sorting pairs keeps each Y with its X, so a Y that came loose while the rows were put in order
  // shows up.
  auto rows = [](const Floats& x, const Floats& y) {
    std::vector<std::pair<float, float>> r;
    for (size_t i = 0; i < x.size() && i < y.size(); ++i) r.emplace_back(x[i], y[i]);
    std::sort(r.begin(), r.end());
    return r;
  };
  EXPECT_EQ(rows(Values(s.XData()), Values(s.YData())), rows(c.ExpectX, c.ExpectY));
  if (c.Slope == U) {
    EXPECT_EQ(s.Slope(), U);
    EXPECT_EQ(s.Intercept(), U);
  } else {
    EXPECT_FLOAT_EQ(s.Slope(), c.Slope);
    // Some cases expect an intercept of 0, where a tolerance relative to the value would leave
    // almost no room for rounding.
    EXPECT_NEAR(s.Intercept(), c.Intercept, 1e-6);
  }
  float xLeft, yMin, xRight, yMax;
  s.GetBoundaries(xLeft, yMin, xRight, yMax);
  EXPECT_FLOAT_EQ(xLeft, c.XLeft);
  EXPECT_FLOAT_EQ(xRight, c.XRight);
  EXPECT_FLOAT_EQ(yMin, c.YMin);
  EXPECT_FLOAT_EQ(yMax, c.YMax);
}

// Margins are 5% and added one after the other, the second on the span the first has already
// widened. For X 1 to 3 the left is 1 - 0.05 * 2 = 0.9 and the right 3 + 0.05 * 2.1 = 3.105.
// Descending input starts from 3 instead, giving 3.1 and then 1 - 0.105 = 0.895. Where the values
// do not differ, the margin is 1 on both sides, so X 2 gives 1 to 3.
const TFitCase FitCases[] = {
    {"ThroughTheOrigin", {1, 2, 3}, {2, 4, 6}, {1, 2, 3}, {2, 4, 6}, 2, 0, 0.9f, 3.105f, 1.8f, 6.21f},
    {"DescendingInputKeepsItsDirection",
     {3, 2, 1},
     {6, 4, 2},
     {1, 2, 3},
     {2, 4, 6},
     2,
     0,
     3.1f,
     0.895f,
     1.8f,
     6.21f},
    {"ScatteredPoints",
     {0, 1, 2, 3},
     {1, 2, 2, 4},
     {0, 1, 2, 3},
     {1, 2, 2, 4},
     0.9f,
     0.9f,
     -0.15f,
     3.1575f,
     0.85f,
     4.1575f},
    // Rows without both values are dropped; no zero rule here.
    {"UndefinedRowsDropped", {1, U, 3, 4}, {1, 5, 3, U}, {1, 3}, {1, 3}, 1, 0, 0.9f, 3.105f, 0.9f, 3.105f},
    {"AllXEqualGiveNoLine", {2, 2, 2}, {1, 5, 3}, {2, 2, 2}, {1, 5, 3}, U, U, 1, 3, 0.8f, 5.21f},
    {"OnePointGivesNoLine", {2}, {3}, {2}, {3}, U, U, 1, 3, 2, 4},
};

INSTANTIATE_TEST_SUITE_P(LS, LSFit, testing::ValuesIn(FitCases),
                         [](const auto& test) { return std::string(test.param.Name); });

// Slope and intercept of random point sets against numpy.polyfit(x, y, 1) on the same singles.
TEST(LSSpectrum, FitAgreesWithNumpyPolyfit) {
  std::mt19937 random(41);
  std::uniform_real_distribution<float> position(-100, 100), noise(-5, 5), coefficient(-20, 20);
  std::ostringstream input;
  std::vector<std::pair<float, float>> ours;
  for (int set = 0; set < 8; ++set) {
    const int n = 3 + set * 7;
    const float a = coefficient(random), b = coefficient(random) * 10;
    Floats x, y;
    for (int i = 0; i < n; ++i) {
      x.push_back(position(random));
      y.push_back(a * x.back() + b + noise(random));
    }
    TLSSpectrum s(0);
    s.ChangeGraphics(Listar(x).get(), Listar(y).get());
    ours.emplace_back(s.Slope(), s.Intercept());
    // Two lines per set, X and then Y; the script tells them apart by this alternation alone.
    for (const Floats* row : {&x, &y}) {
      for (float v : *row) {
        char text[32];
        // Nine significant digits bring a single back exactly, so numpy fits the same numbers.
        std::snprintf(text, sizeof text, " %.9g", double(v));
        input << text;
      }
      input << "\n";
    }
  }
  TProcessOptions options;
  options.Program = "/usr/bin/python3";
  options.Arguments = {"-c",
                       "import sys, numpy\n"
                       "rows = [numpy.array([float(v) for v in l.split()]) for l in sys.stdin]\n"
                       "for x, y in zip(rows[0::2], rows[1::2]):\n"
                       "    a, b = numpy.polyfit(x, y, 1)\n"
                       "    print(repr(float(a)), repr(float(b)))\n"};
  options.InputText = input.str();
  options.CaptureOutput = true;
  const TProcessResult r = RunProcess(options);
  ASSERT_EQ(r.ExitCode, 0);
  std::istringstream judged(r.Output);
  for (size_t k = 0; k < ours.size(); ++k) {
    double a, b;
    ASSERT_TRUE(judged >> a >> b);
    // numpy fits in double precision, so its result is rounded to single before the comparison.
    EXPECT_FLOAT_EQ(ours[k].first, static_cast<float>(a)) << "set " << k + 1;
    EXPECT_FLOAT_EQ(ours[k].second, static_cast<float>(b)) << "set " << k + 1;
  }
}

TEST(LSSpectrum, PointNumberUnderTheMouse) {
  TLSSpectrum s(0);
  s.ChangeGraphics(Listar({1, 2, 3}).get(), Listar({1, 3, 2}).get());
  EXPECT_EQ(s.GetPointNumber(TPoint{0, 0}), 0);  // nothing drawn yet
  const TRect r{0, 0, 100, 100};
  TRecorder rec;
  // The view is given as left, top, right, bottom. One unit is 25 pixels here, so point 2 at (2,
  // 3) lands at X 50 and Y 100 - 75 = 25.
  s.DrawSpectrum(&rec.Canvas, r, r, nullptr, 0, 4, 4, 0);
  ASSERT_EQ(rec.Device.Ellipses.size(), 3u);
  EXPECT_EQ(rec.Device.Ellipses[1], (TRect{48, 23, 52, 27}));  // point 2 at (50, 25), radius 2
  const TPoint p{50, 25};
  EXPECT_EQ(s.GetPointNumber(p), 2);
  EXPECT_EQ(s.GetPointNumber(TPoint{p.X + 4, p.Y}), 0);
  EXPECT_EQ(s.GetPointNumber(TPoint{p.X + 2, p.Y + 1}), 2);
  EXPECT_EQ(s.GetPointNumber(TPoint{p.X, p.Y - 3}), 2);
  // Zoomed in on point 3 only: the others are not drawn and are not found.
  TRecorder zoom;
  // Hits follow the latest drawing. X 2.5 to 3.5 and Y 0 to 4 put point 3 at (50, 50), and point 2
  // is no longer found at its old place.
  s.DrawSpectrum(&zoom.Canvas, r, r, nullptr, 2.5f, 4, 3.5f, 0);
  EXPECT_EQ(zoom.Device.Ellipses.size(), 1u);
  EXPECT_EQ(s.GetPointNumber(p), 0);
  EXPECT_EQ(s.GetPointNumber(TPoint{50, 50}), 3);
}

TEST(LSSpectrum, LineEndBelowThePlotMovesToTheBottomEdge) {
  TLSSpectrum s(0);
  s.SetColor(clGreen);
  s.ChangeGraphics(Listar({0, 10}).get(), Listar({0, 10}).get());
  const TRect r{0, 0, 100, 100};
  TRecorder rec;
  // The view covers Y 5 to 10, so the fitted line's left end at (0, 0) lies below it; the line
  // starts at X 5 instead, which is pixel 50.
  s.DrawSpectrum(&rec.Canvas, r, r, nullptr, 0, 10, 10, 5);
  const auto line = rec.Device.OfColor(RGB(0, 128, 0));
  ASSERT_EQ(line.size(), 1u);
  EXPECT_EQ(line[0].A, (TPoint{50, 100}));  // where y = x reaches the view's bottom, 5
  EXPECT_EQ(line[0].B, (TPoint{100, 0}));
  // Without DrawLine only the points.
  s.SetDrawLine(false);
  TRecorder points;
  s.DrawSpectrum(&points.Canvas, r, r, nullptr, 0, 10, 10, 5);
  EXPECT_TRUE(points.Device.Segments.empty());
}

TEST(LSSpectrum, NearestPointAndValue) {
  TLSSpectrum s(0);
  s.ChangeGraphics(Listar({0, 10}).get(), Listar({0, 100}).get());
  float x = 9, y = 5;
  // From (9, 5) the squared distance to (0, 0) is 81 + 25 = 106 and to (10, 100) it is 1 + 9025,
  // so the first point replaces x and y.
  ASSERT_TRUE(s.FindNearestPeak(x, y));  // nearest in the plane, in data units
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  // The fitted line y = 10x would give 90 here; the result is the Y of a stored point instead.
  EXPECT_EQ(s.GetYValue(9), 100);  // nearest in X
  EXPECT_EQ(s.GetYValue(5), 0);    // the first of two equally near
  x = 3, y = U;
  EXPECT_FALSE(s.FindNearestPeak(x, y));
  EXPECT_EQ(x, 3);
  TLSSpectrum empty(0);
  EXPECT_EQ(empty.GetYValue(1), U);
}

TEST(LSSpectrum, CloneKeepsFitAndDrawnPoints) {
  TLSSpectrum s(1);
  s.ChangeGraphics(Listar({1, 2, 3}).get(), Listar({2, 4, 6}).get());
  s.SetPointSize(4);
  s.SetDrawLine(false);
  const TRect r{0, 0, 100, 100};
  TRecorder rec;
  s.DrawSpectrum(&rec.Canvas, r, r, nullptr, 0, 8, 4, 0);
  auto clone = s.Clone();
  auto* c = dynamic_cast<TLSSpectrum*>(clone.get());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->GraphicType(), stLSLine);
  EXPECT_EQ(Values(c->XData()), (Floats{1, 2, 3}));
  EXPECT_FLOAT_EQ(c->Slope(), 2);
  EXPECT_EQ(c->PointSize(), 4);
  EXPECT_FALSE(c->DrawLine());
  // The clone was not drawn itself. It finds point 2 from the positions taken over from the
  // original, where (2, 4) in a view of 4 by 8 units falls on (50, 50).
  EXPECT_EQ(c->GetPointNumber(TPoint{50, 50}), 2);
}

}  // namespace
