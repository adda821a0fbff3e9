// Drawing a spline spectrum: labels, pinning, the horizon of hidden lines, dense data, integrals, the
// derivative and points, checked by recorded calls and pixels. Set ZARN_SPECTRA_PNG_DIR to a folder
// to get the picture of an IR spectrum as a PNG file for a look.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

#include "core/undef.h"
#include "core/virtarray.h"
#include "platform/graphics/bitmap.h"
#include "spectra/splinespectrum.h"
#include "spectra/tests/recorder.h"

namespace {

// A spectrum of the function f sampled at x = from, from + step, ..., to.
std::unique_ptr<TSplineSpectrum> Sampled(double from, double to, double step,
                                         const std::function<double(double)>& f, int ir = 0) {
  TFloatListar x(0), y(0);
  for (double v = from; step > 0 ? v <= to + 1e-9 : v >= to - 1e-9; v += step) {
    const float xv = static_cast<float>(v), yv = static_cast<float>(f(v));
    x.Append(&xv, 1);
    y.Append(&yv, 1);
  }
  auto s = std::make_unique<TSplineSpectrum>(0);
  s->ChangeGraphics(&x, &y, nullptr, nullptr, nullptr, ir);
  return s;
}

double Band(double x, double centre, double height, double width) {
  return height * std::exp(-std::pow((x - centre) / width, 2));
}

const COLORREF Black = RGB(0, 0, 0), Red = RGB(255, 0, 0);

TEST(SplineDraw, EntryChecksAndCaption) {
  auto s = Sampled(0, 10, 1, [](double x) { return x; });
  s->SetSpectrumCaption("IR");
  const TRect r{10, 20, 110, 120};
  for (const auto& [rect, yTop] : {std::pair{TRect{10, 20, 12, 120}, 10.0f}, std::pair{r, UndefReal}}) {
    TRecorder rec;
    s->DrawSpectrum(&rec.Canvas, rect, rect, nullptr, 0, yTop, 10, 0);
    EXPECT_TRUE(rec.Device.Segments.empty());
    EXPECT_TRUE(rec.Device.Texts.empty());
  }
  TRecorder rec;
  s->DrawSpectrum(&rec.Canvas, r, r, nullptr, 0, 10, 10, 0);
  ASSERT_EQ(rec.Device.Texts.size(), 1u);
  EXPECT_EQ(rec.Device.Texts[0].Text, "IR");
  EXPECT_EQ(rec.Device.Texts[0].At, (TPoint{12, 21}));
  EXPECT_FALSE(rec.Device.Segments.empty());
}

TEST(SplineDraw, PeakLabels) {
  // A strong band at 200 and one at 600 lower than 2 % of the visible range.
  auto s =
      Sampled(0, 1000, 1, [](double x) { return 0.0001 * x + Band(x, 200, 100, 15) + Band(x, 600, 1, 20); });
  ASSERT_EQ(s->PeakTable().MaxIndex(), 2u);
  for (float v : {195.0f, 610.0f}) s->DisplayPeaks().Append(&v, 1);
  const TRect r{0, 0, 500, 300};
  TRecorder rec;
  s->DrawSpectrum(&rec.Canvas, r, r, nullptr, 0, 110, 1000, 0);
  ASSERT_EQ(rec.Device.Texts.size(), 1u);
  const TRecordedText& label = rec.Device.Texts[0];
  EXPECT_EQ(label.Text, "195");  // the value asked for, written over the peak it moved to
  const int w = rec.Canvas.TextWidth("195"), h = rec.Canvas.TextHeight("195");
  EXPECT_EQ(label.At, (TPoint{100 - w / 2, 27 - h}));

  // Near the top the label goes below the point and to its right.
  TRecorder top;
  s->DrawSpectrum(&top.Canvas, r, r, nullptr, 0, 101, 1000, 0);
  ASSERT_EQ(top.Device.Texts.size(), 1u);
  EXPECT_EQ(top.Device.Texts[0].At, (TPoint{100 + 2, 3}));

  // A label that would leave the plot area on the left is not written.
  TRecorder left;
  s->DrawSpectrum(&left.Canvas, r, TRect{100, 0, 500, 300}, nullptr, 0, 110, 1000, 0);
  EXPECT_TRUE(left.Device.Texts.empty());
}

TEST(SplineDraw, CurveFarOutsideIsPinnedNotWrapped) {
  auto s = Sampled(0, 20, 1, [](double x) { return std::fabs(x - 10) <= 1 ? 1e12 : 0; });
  const TRect r{0, 0, 200, 100};
  TRecorder rec;
  s->DrawSpectrum(&rec.Canvas, r, r, nullptr, 0, 10, 20, 0);
  ASSERT_FALSE(rec.Device.Segments.empty());
  for (const auto& seg : rec.Device.Segments) {
    EXPECT_TRUE(seg.A.Y >= 0 && seg.A.Y <= 100 && seg.B.Y >= 0 && seg.B.Y <= 100)
        << seg.A.X << "," << seg.A.Y << " - " << seg.B.X << "," << seg.B.Y;
    if (seg.B.X >= 95 && seg.B.X <= 105) {
      EXPECT_EQ(seg.B.Y, 0);
    }
  }
}

TEST(SplineDraw, HorizonHidesWhatLiesBehind) {
  const TRect r{0, 0, 200, 100};
  TLongListar horizon(202);
  for (uint32_t i = 1; i <= horizon.MaxIndex(); ++i) horizon.PutData(i, r.Bottom);
  auto front = Sampled(0, 100, 1, [](double x) { return Band(x, 50, 8, 5); });
  auto back = Sampled(0, 100, 1, [](double) { return 3; });
  back->SetColor(clRed);
  TRecorder rec;
  front->DrawSpectrum(&rec.Canvas, r, r, &horizon, 0, 10, 100, 0);
  EXPECT_EQ(horizon.GetData(101), 20);  // the front band's top at column 100
  back->DrawSpectrum(&rec.Canvas, r, r, &horizon, 0, 10, 100, 0);
  const auto behind = rec.Device.OfColor(Red);
  ASSERT_FALSE(behind.empty());
  for (const auto& seg : behind) {
    EXPECT_FALSE(seg.A.X > 92 && seg.A.X < 108) << "column " << seg.A.X;
    EXPECT_EQ(std::max(seg.A.Y, seg.B.Y), 70);
  }
  EXPECT_TRUE(std::any_of(behind.begin(), behind.end(), [](const auto& seg) { return seg.A.X < 80; }));
  // Without a horizon the same curve is drawn across; the last column lies a step beyond the view.
  TRecorder plain;
  back->DrawSpectrum(&plain.Canvas, r, r, nullptr, 0, 10, 100, 0);
  int covered = 0;
  for (const auto& seg : plain.Device.Segments) covered += seg.B.X - seg.A.X;
  EXPECT_EQ(covered, 199);
}

TEST(SplineDraw, DenseEquidistantDataJoinThePoints) {
  // A saw tooth of 2001 points in 200 columns: every point is joined to the next.
  auto s = Sampled(0, 2000, 1, [](double x) { return std::fmod(x, 2) == 0 ? 0 : 10; });
  const TRect r{0, 0, 200, 100};
  TRecorder rec;
  s->DrawSpectrum(&rec.Canvas, r, TRect{0, 0, 200, 100}, nullptr, 0, 10, 2000, 0);
  ASSERT_EQ(rec.Device.Segments.size(), 2000u);
  EXPECT_EQ(rec.Device.Segments[0].A, (TPoint{0, 100}));
  EXPECT_EQ(rec.Device.Segments[0].B, (TPoint{0, 0}));
  EXPECT_EQ(rec.Device.Segments[1999].B, (TPoint{200, 100}));
  // Zoomed to a tenth, only the points in view are joined.
  TRecorder zoom;
  s->DrawSpectrum(&zoom.Canvas, r, r, nullptr, 1000, 10, 1200, 0);
  EXPECT_EQ(zoom.Device.Segments.size(), 200u);
  EXPECT_EQ(zoom.Device.Segments[0].A, (TPoint{0, 100}));
}

TEST(SplineDraw, IntegralsRiseToSixtyPercent) {
  auto s = Sampled(0, 10, 1, [](double) { return 1; });
  s->SetIntegralString("2,4,A,6,10,B");
  ASSERT_FLOAT_EQ(s->IntegralMax(), 4);
  const TRect r{0, 0, 100, 100};
  TRecorder rec;
  s->DrawSpectrum(&rec.Canvas, r, r, nullptr, 0, 10, 10, 0);
  const auto integrals = rec.Device.OfColor(Red);
  ASSERT_EQ(integrals.size(), 20u + 40u);
  EXPECT_EQ(integrals.front().A, (TPoint{20, 90}));  // the base line a tenth above the bottom
  int top = 100;
  for (const auto& seg : integrals) top = std::min(top, seg.B.Y);
  EXPECT_EQ(top, 30);  // 60 % of the height above the base line
  ASSERT_EQ(rec.Device.Texts.size(), 2u);
  EXPECT_EQ(rec.Device.Texts[0].Text, "A");
  EXPECT_EQ(rec.Device.Texts[0].At, (TPoint{40, 60}));
  EXPECT_EQ(rec.Device.Texts[1].Text, "B");
  EXPECT_EQ(rec.Device.Texts[1].At, (TPoint{100, 30}));
}

TEST(SplineDraw, DerivativeInLabelColour) {
  auto s = Sampled(0, 10, 1, [](double x) { return x * x; });
  s->SetDerivativeShow(true);
  const TRect r{0, 0, 100, 100};
  TRecorder rec;
  s->DrawSpectrum(&rec.Canvas, r, r, nullptr, 0, 100, 10, 0);
  auto rowAt = [](const std::vector<TRecordedSegment>& segments, int column) {
    for (const auto& seg : segments)
      if (seg.B.X == column) return seg.B.Y;
    return -1;
  };
  // At column 50 (x = 5.05): the curve 25.5, its derivative 10.1.
  EXPECT_EQ(rowAt(rec.Device.OfColor(Black), 50), 74);
  EXPECT_EQ(rowAt(rec.Device.OfColor(Red), 50), 90);
  EXPECT_EQ(rec.Canvas.Pen()->Color(), clBlack);  // restored
}

TEST(SplineDraw, StraightSegmentsBetweenPoints) {
  TFloatListar x(0), y(0);
  for (const auto& [xv, yv] : {std::pair{0.0f, 0.0f}, {1.0f, 10.0f}, {5.0f, 0.0f}, {10.0f, 10.0f}}) {
    x.Append(&xv, 1);
    y.Append(&yv, 1);
  }
  TSplineSpectrum s(0);
  ASSERT_TRUE(s.ChangeGraphics(&x, &y, nullptr, nullptr, nullptr, 0));
  ASSERT_FALSE(s.IsEquidistant());
  s.SetDrawType(dtLine);
  const TRect r{0, 0, 91, 100};
  TRecorder rec;
  s.DrawSpectrum(&rec.Canvas, r, r, nullptr, 0, 11, 10, -1);
  // Column 27 is x = 3, halfway down from the point (1, 10) to (5, 0).
  const auto at = std::find_if(rec.Device.Segments.begin(), rec.Device.Segments.end(),
                               [](const auto& seg) { return seg.B.X == 27; });
  ASSERT_NE(at, rec.Device.Segments.end());
  EXPECT_EQ(at->B.Y, 50);
  EXPECT_EQ(rec.Device.Ellipses.size(), 2u);  // the inner points; the end points lie on the view's edges
}

TEST(SplineDraw, PointsInsideTheView) {
  auto s = Sampled(0, 10, 5, [](double x) { return x; });
  s->SetDrawType(dtPoint);
  s->SetPointSize(3);
  const TRect r{0, 0, 100, 100};
  TRecorder rec;
  s->DrawSpectrum(&rec.Canvas, r, r, nullptr, 0, 10, 10, 0);
  EXPECT_TRUE(rec.Device.Segments.empty());
  ASSERT_EQ(rec.Device.Ellipses.size(), 1u);  // the two end points lie on the view's edges
  EXPECT_EQ(rec.Device.Ellipses[0], (TRect{47, 47, 53, 53}));
}

// An IR spectrum recorded in transmittance and shown as absorbance, with three peak labels, two
// integral ranges and the derivative.
TEST(SplineDraw, IRSpectrumPicture) {
  auto s = Sampled(
      4000, 400, -2,
      [](double x) {
        return 92 - Band(x, 2955, 55, 30) - Band(x, 2870, 35, 20) - Band(x, 1715, 85, 14) -
               Band(x, 1460, 30, 12) - Band(x, 1375, 25, 10) - Band(x, 1200, 50, 25) - Band(x, 750, 20, 15) -
               4 * std::sin(x / 300);
      },
      1);
  s->SetColor(clNavy);
  s->SetSpectrumCaption("2-Butanone, film");
  for (float v : {2955.0f, 1715.0f, 1200.0f}) s->DisplayPeaks().Append(&v, 1);
  s->SetIntegralString("2800,3050,CH,1680,1750,C=O");
  s->SetDerivativeShow(true);
  float xLeft, yBottom, xRight, yTop;
  s->GetBoundaries(xLeft, yBottom, xRight, yTop);
  EXPECT_GT(xLeft, xRight);

  TBitmap bitmap;
  bitmap.SetSize(800, 450);
  TCanvas* canvas = bitmap.Canvas();
  canvas->Brush()->SetColor(clWhite);
  canvas->FillRect(TRect{0, 0, 800, 450});
  canvas->Font()->SetName("Arial");
  canvas->Font()->SetSize(9);
  canvas->Font()->SetColor(clBlack);
  const TRect plot{40, 20, 780, 430};
  s->DrawSpectrum(canvas, plot, plot, nullptr, xLeft, yTop, xRight, yBottom);
  if (const char* dir = std::getenv("ZARN_SPECTRA_PNG_DIR"); dir != nullptr && *dir != 0)
    bitmap.Image().save(QString::fromStdString(std::string(dir) + "/ir_spectrum.png"));

  int navy = 0, red = 0;
  for (int y = 0; y < 450; ++y)
    for (int x = 0; x < 800; ++x) {
      const TColor c = canvas->Pixels(x, y);
      navy += c == clNavy;
      red += c == clRed;
    }
  EXPECT_GT(navy, 700);
  EXPECT_GT(red, 700);
  // The carbonyl band is the strongest: its top lies near the plot's top.
  const int top = TSpectrum::getPointForY(s->GetYValue(1715), yTop, yBottom, plot);
  EXPECT_LT(top, plot.Top + 40);
}

}  // namespace
