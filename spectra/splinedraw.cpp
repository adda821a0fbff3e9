// Drawing of the spline kind: the curve pixel column by pixel column (or the points themselves where
// the data are denser than the pixels), its derivative, the points, peak labels and integrals.
#include <algorithm>
#include <cmath>

#include "core/undef.h"
#include "platform/rtl/stringlist.h"
#include "spectra/drawrules.h"
#include "spectra/splinespectrum.h"

namespace {

// Curves far outside the view are pinned instead of overflowing, then kept inside the plot area.
int32_t LimitedRow(double r, int32_t top, int32_t lo, int32_t hi) {
  // std::clamp needs lo <= hi, so callers order the two edges first; a rectangle with Top below
  // Bottom would otherwise break it.
  return std::clamp(PinnedRow(r, top), lo, hi);
}

}  // namespace

void TSplineSpectrum::DrawSpectrum(TCanvas* DrawCanvas, const TRect& SpectrumRect, const TRect& WholeRect,
                                   TLongListar* MinYClip, float XLeft, float YTop, float XRight,
                                   float YBottom) {
  const TRect& r = SpectrumRect;
  // These checks protect the divisions further down: DrawCurve divides by the width less one, and
  // the scales divide by XRight - XLeft and YBottom - YTop.
  if (std::abs(r.Right - r.Left) <= 2 || std::abs(r.Bottom - r.Top) <= 2) return;
  for (float v : {XLeft, YTop, XRight, YBottom})
    if (v == UndefReal) return;
  if (IsEmpty() || YTop == YBottom || XLeft == XRight) return;
  TSpectrum::DrawSpectrum(DrawCanvas, SpectrumRect, WholeRect, MinYClip, XLeft, YTop, XRight, YBottom);
  // The helpers below change pen and brush and do not all put them back (DrawPoints leaves its
  // brush, DrawIntegrals its pen), so both colours are restored once at the end.
  const TColor penColor = DrawCanvas->Pen()->Color(), brushColor = DrawCanvas->Brush()->Color();
  DrawCanvas->Pen()->SetColor(FSpectrumColor);
  if (FDrawType != dtPoint)
    DrawCurve(DrawCanvas, SpectrumRect, WholeRect, MinYClip, XLeft, YTop, XRight, YBottom);
  // dtPoint and dtLine show the points in any case; FShowPoints matters only for dtSpline.
  if (FDrawType != dtSpline || FShowPoints)
    DrawPoints(DrawCanvas, XLeft, YTop, XRight, YBottom, SpectrumRect);
  // The label text is the requested value while its place is the nearest peak: an entry of 1700
  // with a peak at 1698.4 reads 1700 and stands at 1698.4. FindNearestPeak overwrites x, hence the
  // separate v.
  for (uint32_t i = 1; i <= FDisplayPeaks.MaxIndex(); ++i) {
    const float v = FDisplayPeaks.GetData(i);
    float x = v, y = UndefReal;
    if (FindNearestPeak(x, y) && y != UndefReal)
      DrawPeakLabel(DrawCanvas, RealToText(v), x, y, SpectrumRect, WholeRect, XLeft, YTop, XRight, YBottom);
  }
  // FIntegralFrom is null until the first SetIntegralString, and DrawIntegrals divides by
  // FintegralMax.
  if (FIntegralFrom && FintegralMax > 0)
    DrawIntegrals(DrawCanvas, SpectrumRect, XLeft, YTop, XRight, YBottom);
  DrawCanvas->Pen()->SetColor(penColor);
  DrawCanvas->Brush()->SetColor(brushColor);
}

// Picks between two ways of drawing by comparing data density with pixel width. A view from 4000
// to 400 with points 2 apart holds 1800 intervals: on a plot 800 pixels wide the points are joined
// directly, on one 2000 wide the curve is evaluated for each column.
void TSplineSpectrum::DrawCurve(TCanvas* canvas, const TRect& SpectrumRect, const TRect& WholeRect,
                                TLongListar* MinYClip, float XLeft, float YTop, float XRight, float YBottom) {
  const TRect& r = SpectrumRect;
  const uint32_t n = FX.MaxIndex();
  const float step = (XRight - XLeft) / static_cast<float>(r.Right - r.Left - 1);
  // Data intervals in view; without two distinct points, as many as never fit.
  double intervals = 1000000;
  if (n >= 2) {
    // Two equal X values at the start make the quotient infinite or NaN; the preset count then
    // stands.
    const double q = std::fabs(double(XLeft) - XRight) / std::fabs(double(FX.GetData(2)) - FX.GetData(1));
    if (std::isfinite(q)) intervals = std::nearbyint(q);
  }
  // The index arithmetic of DrawJoinedPoints relies on even spacing, so other data go by columns
  // however dense they are. This applies to dtSpline too.
  if (FIsEquidistant && r.Right - r.Left < intervals)
    DrawJoinedPoints(canvas, SpectrumRect, XLeft, YTop, XRight, YBottom);
  else
    DrawColumns(canvas, FDrawType == dtSpline ? 0 : -1, SpectrumRect, WholeRect, MinYClip, XLeft, YTop,
                YBottom, step);
  if (FDerivativeShow) {
    canvas->Pen()->SetColor(FLabelColor);
    // The derivative is plotted on the Y scale of the curve itself, and with nullptr it leaves the
    // caller's MinYClip untouched.
    DrawColumns(canvas, 1, SpectrumRect, WholeRect, nullptr, XLeft, YTop, YBottom, step);
    canvas->Pen()->SetColor(FSpectrumColor);
  }
}

void TSplineSpectrum::DrawJoinedPoints(TCanvas* canvas, const TRect& SpectrumRect, float XLeft, float YTop,
                                       float XRight, float YBottom) {
  const TRect& r = SpectrumRect;
  const uint32_t n = FX.MaxIndex();
  const double span = double(FX.GetData(n)) - FX.GetData(1);
  // Turns the view's ends into 1-based point numbers by proportion instead of a search. With 1801
  // points from 400 to 4000, XLeft = 2200 gives 1800 * 1800 / 3600 + 1 = 901.
  double i1 = std::nearbyint((double(XLeft) - FX.GetData(1)) * (n - 1) / span) + 1;
  double i2 = std::nearbyint((double(XRight) - FX.GetData(1)) * (n - 1) / span) + 1;
  // A single point has a span of 0 and gives 0 / 0 here, so nothing is drawn.
  if (std::isnan(i1) || std::isnan(i2)) return;
  // X is ascending after the spline is computed, so on a descending axis the left end has the
  // higher number.
  if (i1 > i2) std::swap(i1, i2);
  // Clamping comes before the cast because a view far from the data gives numbers no uint32_t can
  // hold. A view wholly beside the data brings both to the same end and returns below.
  const uint32_t first = static_cast<uint32_t>(std::clamp(i1, 1.0, double(n)));
  const uint32_t last = static_cast<uint32_t>(std::clamp(i2, 1.0, double(n)));
  if (last - first <= 1) return;
  const double sx = double(r.Right - r.Left) / (double(XRight) - XLeft);
  const double sy = double(r.Bottom - r.Top) / (double(YBottom) - YTop);
  const int32_t lo = std::min(r.Top, r.Bottom), hi = std::max(r.Top, r.Bottom);
  const float* x = reinterpret_cast<const float*>(FX.Memory());
  const float* y = reinterpret_cast<const float*>(FY.Memory());
  TColumnCurve run(canvas, nullptr, false);
  for (uint32_t i = first; i <= last; ++i) {
    int32_t px, py;
    const double ry = (double(y[i - 1]) - YTop) * sy;
    // A column that cannot be expressed in pixels, or a NaN height, breaks the line instead of
    // joining its neighbours across it.
    if (!RoundPixel((double(x[i - 1]) - XLeft) * sx, px) || std::isnan(ry)) {
      run.Gap();
      continue;
    }
    // A point beyond the pixel range is limited like one just outside the rectangle.
    py = RoundPixel(ry, py) ? std::clamp(r.Top + py, lo, hi) : (ry > 0) == (r.Bottom > r.Top) ? hi : lo;
    run.Add(r.Left + px, py);
  }
}

void TSplineSpectrum::DrawColumns(TCanvas* canvas, int32_t kind, const TRect& SpectrumRect,
                                  const TRect& WholeRect, TLongListar* MinYClip, float XLeft, float YTop,
                                  float YBottom, float step) {
  const TRect& r = SpectrumRect;
  const double sy = double(r.Bottom - r.Top) / (double(YBottom) - YTop);
  // Rows are limited to WholeRect, not SpectrumRect, so the curve may run beyond its own plot
  // area.
  const int32_t lo = std::min(WholeRect.Top, WholeRect.Bottom),
                hi = std::max(WholeRect.Top, WholeRect.Bottom);
  const float halfStep = std::fabs(step / 2);
  TColumnCurve curve(canvas, MinYClip, true);
  float x = XLeft;
  // One sample per pixel column, both edges included. The steps go steadily in one direction,
  // which suits the interval hint kept by CurveValue.
  for (int32_t k = 0; k <= r.Right - r.Left; ++k, x += step) {
    float y = CurveValue(kind, x);
    if (kind == 0) {
      // Peak tops are drawn at their true height, not where the nearest column meets them.
      float px = x, py = y;
      // FindNearestPeak overwrites its arguments, so it works on copies. With a step of 2, the
      // column at 1650 takes the height of a peak at 1650.7, being less than 1 away.
      if (FindNearestPeak(px, py) && std::fabs(px - x) < halfStep) y = py;
    }
    if (y == UndefReal)
      curve.Gap();
    else
      curve.Add(r.Left + k, LimitedRow((double(y) - YTop) * sy, r.Top, lo, hi));
  }
}

void TSplineSpectrum::DrawPoints(TCanvas* canvas, float XLeft, float YTop, float XRight, float YBottom,
                                 const TRect& SpectrumRect) {
  const TRect& r = SpectrumRect;
  // On a smooth curve the points take the label colour to stand out from it; otherwise they share
  // the colour of the spectrum.
  canvas->Brush()->SetColor(FDrawType == dtSpline ? FLabelColor : FSpectrumColor);
  const float xlo = std::min(XLeft, XRight), xhi = std::max(XLeft, XRight);
  const float ylo = std::min(YTop, YBottom), yhi = std::max(YTop, YBottom);
  const double sx = double(r.Right - r.Left) / (double(XRight) - XLeft);
  const double sy = double(r.Bottom - r.Top) / (double(YBottom) - YTop);
  const int32_t s = FPointSize;
  for (uint32_t i = 1; i <= FX.MaxIndex(); ++i) {
    const float x = FX.GetData(i), y = FY.GetData(i);
    // The bounds are strict, so points exactly on the edge are left out. Written as a negation the
    // test also rejects NaN, and it keeps the casts below within the rectangle.
    if (!(xlo < x && x < xhi && ylo < y && y < yhi)) continue;
    const int32_t px = r.Left + static_cast<int32_t>(std::nearbyint((double(x) - XLeft) * sx));
    const int32_t py = r.Top + static_cast<int32_t>(std::nearbyint((double(y) - YTop) * sy));
    canvas->Ellipse(px - s, py - s, px + s, py + s);
  }
}

void TSplineSpectrum::DrawIntegrals(TCanvas* canvas, const TRect& SpectrumRect, float XLeft, float YTop,
                                    float XRight, float YBottom) {
  canvas->Pen()->SetColor(FLabelColor);
  // The largest integral rises to 60 % of the view height from a base line a tenth above the bottom.
  const double scale = (double(YTop) - YBottom) * 0.6 / FintegralMax;
  const double base = YBottom + (double(YTop) - YBottom) / 10;
  for (uint32_t j = 1; j <= FIntegralFrom->MaxIndex() && j <= FIntegralTo->MaxIndex(); ++j) {
    const float from = FIntegralFrom->GetData(j), to = FIntegralTo->GetData(j);
    const int32_t pFrom = getPointForX(from, XLeft, XRight, SpectrumRect);
    const int32_t pTo = getPointForX(to, XLeft, XRight, SpectrumRect);
    if (pFrom == UndefInteger || pTo == UndefInteger) continue;
    const int32_t a = std::min(pFrom, pTo), b = std::max(pFrom, pTo);
    // The range may be given in either order and the axis may descend; summing starts from
    // whichever end lies further left on the screen.
    const float start = pFrom < pTo ? from : to;
    int32_t y = getPointForY(static_cast<float>(base), YTop, YBottom, SpectrumRect);
    for (int32_t px = a + 1; px <= b; ++px) {
      const float x = getXForPoint(px, XLeft, XRight, SpectrumRect);
      const int32_t py =
          getPointForY(static_cast<float>(base + Integral(start, x) * scale), YTop, YBottom, SpectrumRect);
      // A curve leaving the view is not drawn there.
      if (y != UndefInteger && py != UndefInteger) {
        canvas->MoveTo(px - 1, y);
        canvas->LineTo(px, py);
      }
      // Kept even when undefined, so that the column after a gap draws no line across it.
      y = py;
    }
    // The ranges count from 1, the label strings from 0.
    const int32_t j0 = static_cast<int32_t>(j) - 1;
    canvas->TextOut(b, a < b && y != UndefInteger ? y : 0, FintegralLabels->Strings(j0));
  }
}
