// The histogram kind: the interval rule and counts, ranges, interval numbers, values and nearest
// bars, saturated counts, and the bars drawn on a bitmap.
#include "spectra/histogramspectrum.h"

#include <gtest/gtest.h>

#include <string>

#include "core/undef.h"
#include "platform/graphics/bitmap.h"
#include "spectra/tests/listars.h"

namespace {

const float U = UndefReal;
// Red and blue with each channel halved.
const TColor DarkRed = 0x00007F, DarkBlue = 0x7F0000;

Floats ZeroToNine() {
  Floats v;
  for (int i = 0; i <= 9; ++i) v.push_back(static_cast<float>(i));
  return v;
}

struct TCountCase {
  const char* Name;
  Floats Values;
  int32_t Intervals;
  std::vector<uint16_t> Counts;
  float XLeft, XRight, YMax;
};

void PrintTo(const TCountCase& c, std::ostream* os) {
  *os << c.Name;
}

class HistogramCounts : public testing::TestWithParam<TCountCase> {};

TEST_P(HistogramCounts, Case) {
  const TCountCase& c = GetParam();
  THistogramSpectrum s(0);
  s.SetIntervalNumber(c.Intervals);
  int changes = 0;
  s.SetOnChange([&](TObject*) { ++changes; });
  ASSERT_TRUE(s.ChangeGraphics(Listar(c.Values).get()));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Values(s.YData()), c.Counts);
  float xLeft, yMin, xRight, yMax;
  s.GetBoundaries(xLeft, yMin, xRight, yMax);
  EXPECT_EQ(xLeft, c.XLeft);
  EXPECT_EQ(xRight, c.XRight);
  EXPECT_EQ(yMin, 0);
  EXPECT_EQ(yMax, c.YMax);
}

const TCountCase CountCases[] = {
    {"TenValuesInTenIntervals", ZeroToNine(), 10, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 0, 9, 1},
    // Round(v × 3 / 9) + 1: 0, 1 → 1; 2, 3, 4 → 2; 5, 6, 7 → 3; 8, 9 → 4.
    {"TenValuesInFourIntervals", ZeroToNine(), 4, {2, 3, 3, 2}, 0, 9, 3},
    {"SingleValueGetsARangeOfTwo", {5}, 10, {0, 0, 0, 0, 1, 0, 0, 0, 0, 0}, 4, 6, 1},
    {"UndefinedValuesAreNotCounted", {U, 1, 2, U, 2}, 2, {1, 2}, 1, 2, 2},
    {"OneInterval", {3, 1, 2}, 1, {3}, 1, 3, 3},
};

INSTANTIATE_TEST_SUITE_P(Histogram, HistogramCounts, testing::ValuesIn(CountCases),
                         [](const auto& test) { return std::string(test.param.Name); });

TEST(HistogramSpectrum, IntervalNumberOutsideOneTo999ChangesNothing) {
  THistogramSpectrum s(0);
  s.ChangeGraphics(Listar(ZeroToNine()).get());
  for (int32_t n : {0, -3, 1000}) {
    s.SetIntervalNumber(n);
    EXPECT_EQ(s.IntervalNumber(), 10);
    EXPECT_EQ(s.YData().MaxIndex(), 10u);
  }
  s.SetIntervalNumber(999);
  EXPECT_EQ(s.YData().MaxIndex(), 999u);
  s.SetIntervalNumber(4);
  EXPECT_EQ(Values(s.YData()), (std::vector<uint16_t>{2, 3, 3, 2}));  // recounted
}

TEST(HistogramSpectrum, CountsStopAt65535) {
  THistogramSpectrum s(0);
  const Floats equal(70000, 2.5f);
  s.ChangeGraphics(Listar(equal).get());
  float xLeft, yMin, xRight, yMax;
  s.GetBoundaries(xLeft, yMin, xRight, yMax);
  EXPECT_EQ(yMax, 65535);
  EXPECT_EQ(s.YData().GetData(5), 65535);  // Round(1 × 9 / 2) + 1, ties to even
  EXPECT_EQ(s.GetYValue(2.5f), 65535);
}

TEST(HistogramSpectrum, ValuesAndNearestBars) {
  THistogramSpectrum s(0);
  s.SetIntervalNumber(4);
  s.ChangeGraphics(Listar(ZeroToNine()).get());
  EXPECT_EQ(s.GetYValue(3), 3);
  EXPECT_EQ(s.GetYValue(9), 2);
  EXPECT_EQ(s.GetYValue(9.5f), U);
  EXPECT_EQ(s.GetYValue(U), U);
  // Below the range: the centre of the first bar, (1 − 0.5) × 9 / 4.
  float x = -20, y = U;
  ASSERT_TRUE(s.FindNearestPeak(x, y));
  EXPECT_FLOAT_EQ(x, 1.125f);
  EXPECT_EQ(y, 2);
  x = 5.2f;
  ASSERT_TRUE(s.FindNearestPeak(x, y));
  EXPECT_FLOAT_EQ(x, 5.625f);
  EXPECT_EQ(y, 3);
  x = U;
  EXPECT_FALSE(s.FindNearestPeak(x, y));
  THistogramSpectrum empty(0);
  x = 1;
  EXPECT_FALSE(empty.FindNearestPeak(x, y));
}

TEST(HistogramSpectrum, NoDefinedValueLeavesNoBounds) {
  THistogramSpectrum s(0);
  ASSERT_TRUE(s.ChangeGraphics(Listar({U, U}).get()));
  float xLeft, yMin, xRight, yMax;
  s.GetBoundaries(xLeft, yMin, xRight, yMax);
  for (float v : {xLeft, yMin, xRight, yMax}) EXPECT_EQ(v, U);
  EXPECT_EQ(s.GetYValue(0), U);
}

// Five intervals counting 1, 3, 5, 2, 1 drawn on 400 × 300 pixels: a data unit in X is 100 pixels,
// a bar 80, its face half of that and its depth q 20 pixels.
TEST(HistogramSpectrum, BarsWithTopAndSideFacesTallestInLabelColour) {
  THistogramSpectrum s(0);
  s.SetIntervalNumber(5);
  s.ChangeGraphics(Listar({0, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 4}).get());
  ASSERT_EQ(Values(s.YData()), (std::vector<uint16_t>{1, 3, 5, 2, 1}));
  s.SetColor(clBlue);
  s.SetLabelColor(clRed);
  TBitmap bitmap;
  bitmap.SetSize(480, 360);
  TCanvas* canvas = bitmap.Canvas();
  canvas->Brush()->SetColor(clWhite);
  canvas->FillRect(TRect{0, 0, 480, 360});
  const TRect plot{40, 30, 440, 330};
  s.DrawSpectrum(canvas, plot, plot, nullptr, 0, 6, 4, 0);
  // The tallest bar, centred at column 240 and 5 of 6 high (row 80).
  EXPECT_EQ(canvas->Pixels(240, 200), clRed);
  EXPECT_EQ(canvas->Pixels(221, 200), clRed);
  EXPECT_EQ(canvas->Pixels(220, 200), clBlack);  // its outline
  // Its side face in the halved colour, its top face hatched in both.
  EXPECT_EQ(canvas->Pixels(270, 200), DarkRed);
  int red = 0, maroon = 0;
  for (int y = 62; y < 79; ++y)
    for (int x = 225; x < 275; ++x) {
      red += canvas->Pixels(x, y) == clRed;
      maroon += canvas->Pixels(x, y) == DarkRed;
    }
  EXPECT_GT(red, 100);
  EXPECT_GT(maroon, 100);
  // The others in the spectrum's colour with darker sides; nothing above a bar's top face.
  EXPECT_EQ(canvas->Pixels(160, 250), clBlue);
  EXPECT_EQ(canvas->Pixels(190, 250), DarkBlue);
  EXPECT_EQ(canvas->Pixels(160, 150), clWhite);
  EXPECT_EQ(canvas->Brush()->Color(), clWhite);  // restored
  EXPECT_EQ(canvas->Pen()->Color(), clBlack);

  // A canvas without a device draws nothing (and does not fail).
  TCanvas none;
  s.DrawSpectrum(&none, plot, plot, nullptr, 0, 6, 4, 0);
  EXPECT_FALSE(none.HandleAllocated());
}

TEST(HistogramSpectrum, CloneKeepsValuesCountsAndIntervals) {
  THistogramSpectrum s(0);
  s.SetIntervalNumber(4);
  s.ChangeGraphics(Listar(ZeroToNine()).get());
  auto clone = s.Clone();
  auto* c = dynamic_cast<THistogramSpectrum*>(clone.get());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->GraphicType(), stHistogram);
  EXPECT_EQ(c->IntervalNumber(), 4);
  EXPECT_EQ(Values(c->YData()), (std::vector<uint16_t>{2, 3, 3, 2}));
  EXPECT_EQ(Values(c->ArrayData()), ZeroToNine());
}

}  // namespace
