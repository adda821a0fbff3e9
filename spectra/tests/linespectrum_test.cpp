// The stick kind: sorting and bounds, nearest lines, the zero line, labels on the strongest lines and
// at requested positions, sticks behind the horizon, and what a clone keeps.
#include "spectra/linespectrum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "core/undef.h"
#include "platform/graphics/bitmap.h"
#include "spectra/tests/listars.h"
#include "spectra/tests/recorder.h"

namespace {

const float U = UndefReal;
const float NaN = std::numeric_limits<float>::quiet_NaN();

struct TStickCase {
  const char* Name;
  Floats X, Y;
  Floats ExpectX, ExpectY;
  float XLeft, XRight, YMin, YMax;
};

void PrintTo(const TStickCase& c, std::ostream* os) {
  *os << c.Name;
}

class StickBounds : public testing::TestWithParam<TStickCase> {};

TEST_P(StickBounds, Case) {
  const TStickCase& c = GetParam();
  TLineSpectrum s(0);
  int changes = 0;
  s.SetOnChange([&](TObject*) { ++changes; });
  ASSERT_TRUE(s.ChangeGraphics(Listar(c.X).get(), Listar(c.Y).get()));
  EXPECT_EQ(changes, 1);
  const Floats x = Values(s.XData()), y = Values(s.YData());
  ASSERT_EQ(x.size(), c.ExpectX.size());
  for (size_t i = 0; i < x.size(); ++i) {
    EXPECT_TRUE(x[i] == c.ExpectX[i] || (std::isnan(x[i]) && std::isnan(c.ExpectX[i]))) << "X " << i + 1;
    EXPECT_TRUE(y[i] == c.ExpectY[i] || (std::isnan(y[i]) && std::isnan(c.ExpectY[i]))) << "Y " << i + 1;
  }
  float xLeft, yMin, xRight, yMax;
  s.GetBoundaries(xLeft, yMin, xRight, yMax);
  EXPECT_FLOAT_EQ(xLeft, c.XLeft);
  EXPECT_FLOAT_EQ(xRight, c.XRight);
  EXPECT_FLOAT_EQ(yMin, c.YMin);
  EXPECT_FLOAT_EQ(yMax, c.YMax);
}

const TStickCase StickCases[] = {
    // The last given X lies below the first: a descending axis.
    {"DescendingInputSortedAndStandingOnZero",
     {50, 10, 30},
     {5, 10, 20},
     {10, 30, 50},
     {10, 20, 5},
     52,
     7.9f,
     0,
     20.7875f},
    {"AscendingInputKeepsItsDirection",
     {10, 30, 50},
     {10, 20, 5},
     {10, 30, 50},
     {10, 20, 5},
     8,
     52.1f,
     0,
     20.7875f},
    // With a negative intensity the range is only widened.
    {"NegativeIntensityKeepsTheWidenedMinimum",
     {1, 2, 3},
     {-5, 10, 5},
     {1, 2, 3},
     {-5, 10, 5},
     0.9f,
     3.105f,
     -5.75f,
     10.7875f},
    {"OneLineGetsRangesOfTwo", {5}, {3}, {5}, {3}, 4, 6, 2, 4},
    // Undefined, infinite and not-a-number lines stay but take no part in the bounds.
    {"BadLinesTakeNoPartInBounds",
     {2, U, 4, 5, 6, 8},
     {10, 50, U, NaN, std::numeric_limits<float>::infinity(), 20},
     {U, 2, 4, 5, 6, 8},
     {50, 10, U, NaN, std::numeric_limits<float>::infinity(), 20},
     1.7f,
     8.315f,
     0,
     20.525f},
    {"NoLineWithBothValuesLeavesAllBoundsUndefined", {3, U}, {U, 1}, {U, 3}, {1, U}, U, U, U, U},
};

INSTANTIATE_TEST_SUITE_P(Stick, StickBounds, testing::ValuesIn(StickCases),
                         [](const auto& test) { return std::string(test.param.Name); });

// Draws the spectrum over its own bounds.
void DrawWhole(TLineSpectrum& s, TRecorder& rec, const TRect& r, const TRect& whole,
               TLongListar* horizon = nullptr) {
  float xLeft, yMin, xRight, yMax;
  s.GetBoundaries(xLeft, yMin, xRight, yMax);
  s.DrawSpectrum(&rec.Canvas, r, whole, horizon, xLeft, yMax, xRight, yMin);
}

TEST(LineSpectrum, EmptyInputChangesNothingElse) {
  TLineSpectrum s(0);
  ASSERT_TRUE(s.ChangeGraphics(Listar({1, 2}).get(), Listar({3, 4}).get()));
  int changes = 0;
  s.SetOnChange([&](TObject*) { ++changes; });
  EXPECT_TRUE(s.ChangeGraphics(Listar({}).get(), Listar({}).get()));
  EXPECT_TRUE(s.IsEmpty());
  float xLeft, yMin, xRight, yMax;
  s.GetBoundaries(xLeft, yMin, xRight, yMax);
  EXPECT_FLOAT_EQ(xLeft, 0.95f);
  EXPECT_EQ(changes, 0);
}

TEST(LineSpectrum, NoDrawableLineDrawsNothing) {
  TLineSpectrum s(0);
  s.ChangeGraphics(Listar({3, U}).get(), Listar({U, 1}).get());
  const TRect r{0, 0, 100, 100};
  TRecorder rec;
  DrawWhole(s, rec, r, r);
  TRecorder view;
  s.DrawSpectrum(&view.Canvas, r, r, nullptr, 0, 10, 10, 0);
  EXPECT_TRUE(rec.Device.Segments.empty() && view.Device.Segments.empty());
}

TEST(LineSpectrum, NearestLineGivesValueAndPeak) {
  TLineSpectrum s(0);
  s.ChangeGraphics(Listar({10, 20, 40}).get(), Listar({1, 2, 4}).get());
  EXPECT_EQ(s.GetYValue(15), 1);  // the first of two equally near lines
  EXPECT_EQ(s.GetYValue(100), 4);
  EXPECT_EQ(s.GetYValue(U), U);
  float x = 27, y = U;
  ASSERT_TRUE(s.FindNearestPeak(x, y));
  EXPECT_EQ(x, 20);
  EXPECT_EQ(y, 2);
  TLineSpectrum empty(0);
  x = 5;
  EXPECT_FALSE(empty.FindNearestPeak(x, y));
  EXPECT_EQ(empty.GetYValue(5), U);
}

bool HasHorizontal(const TRecorder& rec, TPoint a, TPoint b) {
  for (const auto& seg : rec.Device.Segments)
    if (seg.A == a && seg.B == b) return true;
  return false;
}

TEST(LineSpectrum, ZeroLineAcrossThePlotWhenAnIntensityIsNegative) {
  const TRect r{20, 10, 120, 110}, whole{0, 0, 140, 130};
  TLineSpectrum s(0);
  s.ChangeGraphics(Listar({1, 2, 3, 4}).get(), Listar({3, -2, 5, 1}).get());
  float xLeft, yMin, xRight, yMax;
  s.GetBoundaries(xLeft, yMin, xRight, yMax);
  const int32_t y0 = TSpectrum::getPointForY(0, yMax, yMin, r);
  for (bool display : {false, true}) {
    s.SetDisplayZeroLine(display);
    TRecorder rec;
    DrawWhole(s, rec, r, whole);
    EXPECT_EQ(HasHorizontal(rec, {0, y0}, {140, y0}), display);
  }
  // All intensities positive: no zero line.
  s.ChangeGraphics(Listar({1, 2}).get(), Listar({3, 5}).get());
  TRecorder rec;
  DrawWhole(s, rec, r, whole);
  for (const auto& seg : rec.Device.Segments) EXPECT_EQ(seg.A.X, seg.B.X);
}

TEST(LineSpectrum, SticksStandOnZeroInsideThePlotArea) {
  const TRect r{0, 0, 100, 100};
  TLineSpectrum s(0);
  s.SetColor(clBlue);
  s.ChangeGraphics(Listar({0, 5, 10}).get(), Listar({4, 10, 2}).get());
  TRecorder rec;
  s.DrawSpectrum(&rec.Canvas, r, TRect{1, 0, 100, 100}, nullptr, 0, 10, 10, 0);
  // The line at X 0 lies on the plot area's left edge and is not drawn.
  ASSERT_EQ(rec.Device.Segments.size(), 1u);
  EXPECT_EQ(rec.Device.Segments[0].A, (TPoint{50, 100}));
  EXPECT_EQ(rec.Device.Segments[0].B, (TPoint{50, 0}));
  EXPECT_EQ(rec.Device.Segments[0].Color, RGB(0, 0, 255));
  EXPECT_EQ(rec.Canvas.Pen()->Color(), clBlack);  // restored
}

TEST(LineSpectrum, SticksAreLoweredByTheHorizon) {
  const TRect r{0, 0, 100, 100};
  TLineSpectrum s(0);
  s.SetShowLabels(false);
  s.ChangeGraphics(Listar({2, 4, 6}).get(), Listar({8, 3, 9}).get());
  TLongListar horizon(101);
  for (uint32_t i = 1; i <= horizon.MaxIndex(); ++i) horizon.PutData(i, 100);
  horizon.PutData(21, 50);  // column 20: something in front reaches row 50
  horizon.PutData(41, 50);  // column 40
  TRecorder rec;
  s.DrawSpectrum(&rec.Canvas, r, r, &horizon, 0, 10, 10, 0);
  ASSERT_EQ(rec.Device.Segments.size(), 3u);
  // Rising above the horizon: drawn from the horizon up, and the horizon rises to its top.
  EXPECT_EQ(rec.Device.Segments[0].A, (TPoint{20, 50}));
  EXPECT_EQ(rec.Device.Segments[0].B, (TPoint{20, 20}));
  EXPECT_EQ(horizon.GetData(21), 20);
  // Wholly behind it: nothing of it shows, and the horizon stays.
  EXPECT_EQ(rec.Device.Segments[1].A, (TPoint{40, 50}));
  EXPECT_EQ(rec.Device.Segments[1].B, (TPoint{40, 50}));
  EXPECT_EQ(horizon.GetData(41), 50);
  // In front of a free column: whole, and the horizon takes its top.
  EXPECT_EQ(rec.Device.Segments[2].A, (TPoint{60, 100}));
  EXPECT_EQ(rec.Device.Segments[2].B, (TPoint{60, 10}));
  EXPECT_EQ(horizon.GetData(61), 10);

  // The same on a bitmap: the hidden part of a stick stays blank.
  for (uint32_t i = 1; i <= horizon.MaxIndex(); ++i) horizon.PutData(i, i == 21 ? 50 : 100);
  TBitmap bitmap;
  bitmap.SetSize(100, 100);
  TCanvas* canvas = bitmap.Canvas();
  canvas->Brush()->SetColor(clWhite);
  canvas->FillRect(r);
  s.DrawSpectrum(canvas, r, r, &horizon, 0, 10, 10, 0);
  EXPECT_EQ(canvas->Pixels(20, 30), clBlack);
  EXPECT_EQ(canvas->Pixels(20, 70), clWhite);
  EXPECT_EQ(canvas->Pixels(60, 70), clBlack);
}

TEST(LineSpectrum, DisplayValueIsLabelledRounded) {
  TLineSpectrum s(0);
  s.SetShowLabels(false);
  s.ChangeGraphics(Listar({40, 57, 80}).get(), Listar({50, 100, 30}).get());
  const float v = 57.4f;
  s.DisplayPeaks().Append(&v, 1);
  const TRect r{0, 0, 400, 300};
  TRecorder rec;
  DrawWhole(s, rec, r, r);
  ASSERT_EQ(rec.Device.Texts.size(), 1u);
  EXPECT_EQ(rec.Device.Texts[0].Text, "57");
}

// Thirty lines a unit apart, strongest in the middle, labelled on ascending and descending axes.
TEST(LineSpectrum, AtMostTenLabelsSpacedByTheirWidth) {
  Floats x, y;
  for (int i = 1; i <= 30; ++i) {
    x.push_back(static_cast<float>(i * 10));
    y.push_back(static_cast<float>(50 + 40 * std::sin(i * 0.7) + i));
  }
  for (bool descending : {false, true}) {
    SCOPED_TRACE(descending ? "descending" : "ascending");
    TLineSpectrum s(0);
    s.ChangeGraphics(Listar(x).get(), Listar(y).get());
    const TRect r{0, 0, 310, 300};
    TRecorder rec;
    const float from = descending ? 310 : 0, to = descending ? 0 : 310;
    s.DrawSpectrum(&rec.Canvas, r, r, nullptr, from, 130, to, 0);
    const double width = rec.Canvas.TextWidth("222");  // a pixel is one data unit here
    std::vector<double> labelled;
    for (const auto& t : rec.Device.Texts) labelled.push_back(std::stod(t.Text));
    EXPECT_GE(labelled.size(), 5u);
    EXPECT_LE(labelled.size(), 10u);
    for (size_t i = 0; i < labelled.size(); ++i)
      for (size_t j = 0; j < i; ++j) EXPECT_GE(std::fabs(labelled[i] - labelled[j]), width) << labelled[i];
    EXPECT_EQ(labelled.front(), 290);  // the strongest line first
  }
}

TEST(LineSpectrum, CloneLeavesOutZeroLineAndDisplayList) {
  TLineSpectrum s(2);
  s.ChangeGraphics(Listar({1, 2}).get(), Listar({3, -4}).get());
  s.SetShowLabels(false);
  s.SetDisplayZeroLine(true);
  s.SetSpectrumCaption("MS");
  const float v = 1;
  s.DisplayPeaks().Append(&v, 1);
  auto clone = s.Clone();
  auto* c = dynamic_cast<TLineSpectrum*>(clone.get());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->GraphicType(), stPeak);
  EXPECT_EQ(c->ZValue(), 2);
  EXPECT_EQ(c->SpectrumCaption(), "MS");
  EXPECT_EQ(Values(c->XData()), (Floats{1, 2}));
  EXPECT_EQ(Values(c->YData()), (Floats{3, -4}));
  EXPECT_FALSE(c->ShowLabels());
  EXPECT_FALSE(c->DisplayZeroLine());
  EXPECT_EQ(c->DisplayPeaks().MaxIndex(), 0u);
}

}  // namespace
