// Axes: the choice of the tick step, ticks and labels in both directions, minor ticks, names on one
// or two lines, the plot rectangle left over, and the axes on a bitmap.
#include "spectra/spectrumscale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/int32list.h"
#include "platform/graphics/bitmap.h"
#include "spectra/tests/recorder.h"

namespace {

// The checked rows fit steps of 1, 2 and 5 per decade, three rows to a decade from 1e-6. Row 3
// would be 5e-6, so row 18, five decades on, is 0.5 and row 39 is 5e6.
TEST(SpectrumScale, TickStepTable) {
  EXPECT_FLOAT_EQ(TickStep(1).Step, 1e-6f);
  EXPECT_EQ(TickStep(1).Decimals, 6);
  EXPECT_FLOAT_EQ(TickStep(18).Step, 0.5f);
  EXPECT_EQ(TickStep(18).Decimals, 1);
  EXPECT_EQ(TickStep(18).Subdivisions, 5);
  EXPECT_FLOAT_EQ(TickStep(20).Step, 2);
  EXPECT_EQ(TickStep(20).Decimals, 0);
  EXPECT_EQ(TickStep(20).Subdivisions, 2);
  EXPECT_FLOAT_EQ(TickStep(39).Step, 5e6f);
  // The number of decimals is fixed, so trailing zeros stay and labels on one axis have equal
  // precision.
  EXPECT_EQ(ScaleLabel(1.5, 2), "1.50");
  EXPECT_EQ(ScaleLabel(12, 0), "12");
  EXPECT_EQ(ScaleLabel(-0.3, 1), "-0.3");
}

// The ticks of a horizontal axis as recorded: labels left to right, major and minor tick counts.
struct TXAxis {
  std::vector<std::string> Labels;
  // Pixel columns that DrawXScale reports through its tick list, one for each label.
  std::vector<int32_t> LabelledX;
  int Minor = 0;
  int Major = 0;
};

// Draws a nameless axis without indent, so that the recorded texts are the tick labels alone, then
// sorts the ticks by their length.
TXAxis RecordXAxis(int32_t width, float left, float right, bool isInteger = false) {
  TRecorder rec;
  TInt32List ticks;
  const TRect r{0, 0, width, 100};
  DrawXScale(r, &rec.Canvas, 0, left, right, "", isInteger, 0, &ticks);
  // The axis line lies two text heights and 3 pixels above the bottom of the strip; ticks start on
  // it.
  const int32_t th = rec.Canvas.TextHeight("1"), top = r.Bottom - 2 * th - 3;
  TXAxis axis;
  for (const auto& t : rec.Device.Texts) axis.Labels.push_back(t.Text);
  for (int32_t i = 0; i < ticks.Count(); ++i) axis.LabelledX.push_back(ticks.getAsLongint(i));
  for (const auto& s : rec.Device.Segments) {
    // Skips the horizontal axis line and any vertical line that starts elsewhere.
    if (s.A.X != s.B.X || s.A.Y != top) continue;
    // A major tick is a full text height long, a minor one half of it, rounded down. Each
    // comparison adds 0 or 1.
    axis.Major += s.B.Y - s.A.Y == th;
    axis.Minor += s.B.Y - s.A.Y == th / 2;
  }
  return axis;
}

// Includes both ends when the step meets them, and counts down for a negative step. The step must
// not be 0: with from at or above to, the loop would not end.
std::vector<std::string> Numbers(int from, int to, int step) {
  std::vector<std::string> v;
  for (int i = from; step > 0 ? i <= to : i >= to; i += step) v.push_back(std::to_string(i));
  return v;
}

struct TXCase {
  const char* Name;
  int32_t Width;
  float Left, Right;
  bool IsInteger;
  std::vector<std::string> Labels;
  // Intervals times the minor ticks in each: 0 to 10 by 1 has 10 × 9 = 90. Parts of intervals
  // count too: 0.25 to 10.25 has 7 before 1, 81 between 1 and 10, and 2 after 10.
  int Minor;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in its messages
// instead of raw bytes.
void PrintTo(const TXCase& c, std::ostream* os) {
  *os << c.Name;
}

class XScale : public testing::TestWithParam<TXCase> {};

TEST_P(XScale, Case) {
  const TXCase& c = GetParam();
  const TXAxis axis = RecordXAxis(c.Width, c.Left, c.Right, c.IsInteger);
  EXPECT_EQ(axis.Labels, c.Labels);
  // Each long tick must have its label; a tick without one would make the counts differ.
  EXPECT_EQ(axis.Major, static_cast<int>(c.Labels.size()));
  EXPECT_EQ(axis.Minor, c.Minor);
  EXPECT_EQ(axis.LabelledX.size(), c.Labels.size());
}

const TXCase XCases[] = {
    // 0.5 would need 20 labels "0.0" to "10.0": too wide for 500 pixels; 1 leaves room.
    {"StepOneWithMinorTicksEveryTenth", 500, 0, 10, false, Numbers(0, 10, 1), 90},
    {"StepTwoWithOneMinorTick", 500, 0, 20, false, Numbers(0, 20, 2), 10},
    {"StepFiveWithFourMinorTicks", 500, 0, 50, false, Numbers(0, 50, 5), 40},
    {"DescendingAxisStartsWithTheLargest", 500, 10, 0, false, Numbers(10, 0, -1), 90},
    // Ticks are summed in single precision: the eleventh tenth lies just above 1, so the axis
    // reaches a little further to show its label.
    {"TenthsCarryOneDecimal",
     700,
     0,
     1.035f,
     false,
     {"0.0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1.0"},
     93},
    {"IntegerAxisWithoutMinorTicksFinerThanOne", 500, 0, 10, true, Numbers(0, 10, 1), 0},
    {"IntegerAxisKeepsMinorTicksOfOne", 500, 0, 100, true, Numbers(0, 100, 10), 90},
    // The first tick is the last multiple strictly before the start; it is not labelled.
    {"StartBetweenTicks", 500, 0.25f, 10.25f, false, Numbers(1, 10, 1), 90},
};

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Axis, XScale, testing::ValuesIn(XCases),
                         [](const auto& test) { return std::string(test.param.Name); });

TEST(SpectrumScale, XTicksArePlacedAcrossTheIndentedStrip) {
  TRecorder rec;
  TInt32List ticks;
  // The indent of 100 moves the start of the axis from 10 to 110. That leaves 400 pixels for 10
  // units, so the tick of 5 is at 110 + 5 × 40 = 310.
  DrawXScale(TRect{10, 0, 510, 100}, &rec.Canvas, 100, 0, 10, "ppm", false, 0, &ticks);
  ASSERT_EQ(ticks.Count(), 11);
  EXPECT_EQ(ticks.getAsLongint(0), 110);
  EXPECT_EQ(ticks.getAsLongint(5), 310);
  EXPECT_EQ(ticks.getAsLongint(10), 510);
  // Labels centred under their ticks; the name last, right-aligned, one pixel under the axis line.
  const int32_t th = rec.Canvas.TextHeight("1");
  EXPECT_EQ(rec.Device.Texts[5].At, (TPoint{310 - rec.Canvas.TextWidth("5") / 2, 100 - th - 3}));
  EXPECT_EQ(rec.Device.Texts.back().Text, "ppm");
  EXPECT_EQ(rec.Device.Texts.back().At, (TPoint{510 - rec.Canvas.TextWidth("ppm"), 100 - 2 * th - 2}));
}

TEST(SpectrumScale, TicksRepeatUnderEachColumn) {
  TRecorder rec;
  // With three columns the height above the axis is split in thirds, and the ticks are drawn again
  // at both separators. The tick list is optional.
  DrawXScale(TRect{0, 0, 500, 300}, &rec.Canvas, 0, 0, 10, "", false, 3, nullptr);
  const int32_t th = rec.Canvas.TextHeight("1"), top = 300 - 2 * th - 3;
  const auto first = static_cast<int32_t>(std::lround(top / 3.0)),
             second = static_cast<int32_t>(std::lround(2 * top / 3.0));
  int atSeparator = 0, atAxis = 0;
  for (const auto& s : rec.Device.Segments) {
    if (s.A.X != s.B.X) continue;
    atAxis += s.A.Y == top;
    atSeparator += s.A.Y == first || s.A.Y == second;
  }
  // 11 major and 90 minor ticks.
  EXPECT_EQ(atAxis, 101);
  EXPECT_EQ(atSeparator, 2 * 101);
}

TEST(SpectrumScale, YScaleWidthAndPlotRect) {
  TRecorder rec;
  // Starts at a value that the call must overwrite, so that a width of 0 is known to have been
  // set.
  int32_t width = -1;
  TRect plot;
  const TRect r{5, 10, 405, 310};
  const int32_t th = rec.Canvas.TextHeight("1");
  // A width of 0 draws nothing, yet the plot rectangle is still set. The true flag keeps the strip
  // of the X axis free at the bottom; the calls below pass false and keep the full height.
  DrawYScale(r, &rec.Canvas, true, 100, 0, 0, width, plot, "Y", nullptr);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(plot, (TRect{5, 10, 405, 310 - 2 * th - 3}));
  EXPECT_TRUE(rec.Device.Segments.empty() && rec.Device.Texts.empty());

  DrawYScale(r, &rec.Canvas, false, 100, 0, 60, width, plot, "Y", nullptr);
  EXPECT_EQ(width, 60);
  // A given width is used as it is: the plot starts at 5 + 60 = 65.
  EXPECT_EQ(plot, (TRect{65, 10, 405, 310}));

  // Automatic: the height of a digit, the wider end label and 5 pixels.
  TInt32List ticks;
  DrawYScale(r, &rec.Canvas, false, 100, 0, AutoScaleWidth, width, plot, "Y", &ticks);
  EXPECT_EQ(width, th + rec.Canvas.TextWidth("100") + 5);
  // Stops here if ticks are lacking, as the reads below index the list.
  ASSERT_GE(ticks.Count(), 3);
  EXPECT_EQ(ticks.getAsLongint(0), 10);  // 100 at the top
  EXPECT_EQ(ticks.getAsLongint(ticks.Count() - 1), 310);
}

TEST(SpectrumScale, YNameOnTwoLinesOrWideningTheAxis) {
  const TRect r{0, 0, 400, 300};
  int32_t width;
  TRect plot;
  TRecorder split;
  DrawYScale(r, &split.Canvas, false, 1, 0, AutoScaleWidth, width, plot, "Absorbance units", nullptr);
  ASSERT_GE(split.Device.Texts.size(), 2u);
  const auto& texts = split.Device.Texts;
  // The name is written after the tick labels, so its two lines are the last texts. The space at
  // the break is dropped.
  EXPECT_EQ(texts[texts.size() - 2].Text, "Absorbance");
  EXPECT_EQ(texts.back().Text, "units");
  EXPECT_EQ(texts.back().At.Y, split.Canvas.TextHeight("Absorbance"));
  // The longer line of the name needs more room than the labels and so sets the width.
  EXPECT_EQ(width, split.Canvas.TextWidth("Absorbance"));

  TRecorder point;
  // A point also allows a break, but unlike the space it stays at the end of the first line.
  DrawYScale(r, &point.Canvas, false, 1, 0, AutoScaleWidth, width, plot, "Abs.units", nullptr);
  EXPECT_EQ(point.Device.Texts[point.Device.Texts.size() - 2].Text, "Abs.");

  TRecorder whole;
  // With no place to break, the name stays on one line and the axis widens to hold it, which moves
  // the left edge of the plot.
  DrawYScale(r, &whole.Canvas, false, 1, 0, AutoScaleWidth, width, plot, "Transmittance", nullptr);
  EXPECT_EQ(whole.Device.Texts.back().Text, "Transmittance");
  EXPECT_EQ(width, whole.Canvas.TextWidth("Transmittance"));
  EXPECT_EQ(plot.Left, width);
}

TEST(SpectrumScale, AxesOnABitmap) {
  TBitmap bitmap;
  bitmap.SetSize(500, 300);
  TCanvas* canvas = bitmap.Canvas();
  canvas->Brush()->SetColor(clWhite);
  canvas->FillRect(TRect{0, 0, 500, 300});
  // Set after the white fill: the axes fill their strips with the current brush, so yellow marks
  // the strips and white the untouched plot.
  canvas->Brush()->SetColor(clYellow);
  int32_t width;
  TRect plot;
  const TRect r{0, 0, 500, 300};
  DrawYScale(r, canvas, true, 10, 0, AutoScaleWidth, width, plot, "I", nullptr);
  // Has to follow DrawYScale, whose resulting width is the indent that lines up the X axis with
  // the plot.
  DrawXScale(r, canvas, width, 4000, 400, "1/cm", false, 0, nullptr);
  // Both strips filled, the axis lines black where they meet the plot.
  EXPECT_EQ(canvas->Pixels(2, 150), clYellow);
  EXPECT_EQ(canvas->Pixels(width + 50, 299), clYellow);
  EXPECT_EQ(canvas->Pixels(width, 100), clBlack);
  EXPECT_EQ(canvas->Pixels(width + 100, plot.Bottom), clBlack);
  EXPECT_EQ(canvas->Pixels(width + 100, 100), clWhite);
  int ink = 0;
  // Starts two rows below the axis line so that the line itself does not count as ink.
  for (int x = width; x < 500; ++x)
    for (int y = plot.Bottom + 2; y < 300; ++y) ink += canvas->Pixels(x, y) != clYellow;
  EXPECT_GT(ink, 200);  // ticks and labels
}

}  // namespace
