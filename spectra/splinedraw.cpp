// Drawing of the spline kind: the curve pixel column by pixel column (or the points themselves where
// the data are denser than the pixels), its derivative, the points, peak labels and integrals.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/undef.h"
#include "platform/rtl/stringlist.h"
#include "spectra/splinespectrum.h"

namespace {

// Curves far outside the view are pinned at ±30000 pixels instead of overflowing, then kept
// inside the plot area.
int32_t PinnedRow(double r, int32_t top, int32_t lo, int32_t hi) {
  int32_t y;
  if (std::fabs(r) < 30000)
    y = top + static_cast<int32_t>(std::nearbyint(r));
  else
    y = r >= 0 ? 30000 : -30000;
  return std::clamp(y, lo, hi);
}

// Draws runs of joined points as polylines; a run ends where a point is missing.
class TRunDrawer {
 public:
  explicit TRunDrawer(TCanvas* canvas) : FCanvas(canvas) {}
  ~TRunDrawer() { Flush(); }
  TRunDrawer(const TRunDrawer&) = delete;
  TRunDrawer& operator=(const TRunDrawer&) = delete;
  // Repeated points are dropped: dense data put many points on one pixel.
  void Add(TPoint p) {
    if (FRun.empty() || !(FRun.back() == p)) FRun.push_back(p);
    ++FAdded;
  }
  // Draws the run; a lone point is a segment only when it was added more than once.
  void Flush() {
    if (FRun.size() == 1 && FAdded > 1) FRun.push_back(FRun.back());
    if (FRun.size() > 1) FCanvas->Polyline(FRun);
    FRun.clear();
    FAdded = 0;
  }

 private:
  TCanvas* FCanvas;
  std::vector<TPoint> FRun;
  int FAdded = 0;
};

}  // namespace

void TSplineSpectrum::DrawSpectrum(TCanvas* DrawCanvas, const TRect& SpectrumRect, const TRect& WholeRect,
                                   TLongListar* MinYClip, float XLeft, float YTop, float XRight,
                                   float YBottom) {
  const TRect& r = SpectrumRect;
  if (std::abs(r.Right - r.Left) <= 2 || std::abs(r.Bottom - r.Top) <= 2) return;
  for (float v : {XLeft, YTop, XRight, YBottom})
    if (v == UndefReal) return;
  if (IsEmpty() || YTop == YBottom || XLeft == XRight) return;
  TSpectrum::DrawSpectrum(DrawCanvas, SpectrumRect, WholeRect, MinYClip, XLeft, YTop, XRight, YBottom);
  const TColor penColor = DrawCanvas->Pen()->Color(), brushColor = DrawCanvas->Brush()->Color();
  DrawCanvas->Pen()->SetColor(FSpectrumColor);
  if (FDrawType != dtPoint)
    DrawCurve(DrawCanvas, SpectrumRect, WholeRect, MinYClip, XLeft, YTop, XRight, YBottom);
  if (FDrawType != dtSpline || FShowPoints)
    DrawPoints(DrawCanvas, XLeft, YTop, XRight, YBottom, SpectrumRect);
  for (uint32_t i = 1; i <= FDisplayPeaks.MaxIndex(); ++i) {
    const float v = FDisplayPeaks.GetData(i);
    float x = v, y = UndefReal;
    if (FindNearestPeak(x, y) && y != UndefReal)
      DrawPeakLabel(DrawCanvas, RealToText(v), x, y, SpectrumRect, WholeRect, XLeft, YTop, XRight, YBottom);
  }
  if (FIntegralFrom && FintegralMax > 0)
    DrawIntegrals(DrawCanvas, SpectrumRect, XLeft, YTop, XRight, YBottom);
  DrawCanvas->Pen()->SetColor(penColor);
  DrawCanvas->Brush()->SetColor(brushColor);
}

void TSplineSpectrum::DrawCurve(TCanvas* canvas, const TRect& SpectrumRect, const TRect& WholeRect,
                                TLongListar* MinYClip, float XLeft, float YTop, float XRight, float YBottom) {
  const TRect& r = SpectrumRect;
  const uint32_t n = FX.MaxIndex();
  const float step = (XRight - XLeft) / static_cast<float>(r.Right - r.Left - 1);
  // Data intervals in view; without two distinct points, as many as never fit.
  double intervals = 1000000;
  if (n >= 2) {
    const double q = std::fabs(double(XLeft) - XRight) / std::fabs(double(FX.GetData(2)) - FX.GetData(1));
    if (std::isfinite(q)) intervals = std::nearbyint(q);
  }
  if (FIsEquidistant && r.Right - r.Left < intervals)
    DrawJoinedPoints(canvas, SpectrumRect, XLeft, YTop, XRight, YBottom);
  else
    DrawColumns(canvas, FDrawType == dtSpline ? 0 : -1, SpectrumRect, WholeRect, MinYClip, XLeft, YTop,
                YBottom, step);
  if (FDerivativeShow) {
    canvas->Pen()->SetColor(FLabelColor);
    DrawColumns(canvas, 1, SpectrumRect, WholeRect, nullptr, XLeft, YTop, YBottom, step);
    canvas->Pen()->SetColor(FSpectrumColor);
  }
}

void TSplineSpectrum::DrawJoinedPoints(TCanvas* canvas, const TRect& SpectrumRect, float XLeft, float YTop,
                                       float XRight, float YBottom) {
  const TRect& r = SpectrumRect;
  const uint32_t n = FX.MaxIndex();
  const double span = double(FX.GetData(n)) - FX.GetData(1);
  double i1 = std::nearbyint((double(XLeft) - FX.GetData(1)) * (n - 1) / span) + 1;
  double i2 = std::nearbyint((double(XRight) - FX.GetData(1)) * (n - 1) / span) + 1;
  if (std::isnan(i1) || std::isnan(i2)) return;
  if (i1 > i2) std::swap(i1, i2);
  const uint32_t first = static_cast<uint32_t>(std::clamp(i1, 1.0, double(n)));
  const uint32_t last = static_cast<uint32_t>(std::clamp(i2, 1.0, double(n)));
  if (last - first <= 1) return;
  const double sx = double(r.Right - r.Left) / (double(XRight) - XLeft);
  const double sy = double(r.Bottom - r.Top) / (double(YBottom) - YTop);
  const int32_t lo = std::min(r.Top, r.Bottom), hi = std::max(r.Top, r.Bottom);
  const float* x = reinterpret_cast<const float*>(FX.Memory());
  const float* y = reinterpret_cast<const float*>(FY.Memory());
  TRunDrawer run(canvas);
  for (uint32_t i = first; i <= last; ++i) {
    int32_t px, py;
    const double ry = (double(y[i - 1]) - YTop) * sy;
    if (!RoundPixel((double(x[i - 1]) - XLeft) * sx, px) || std::isnan(ry)) {
      run.Flush();
      continue;
    }
    // A point beyond the pixel range is limited like one just outside the rectangle.
    py = RoundPixel(ry, py) ? std::clamp(r.Top + py, lo, hi) : (ry > 0) == (r.Bottom > r.Top) ? hi : lo;
    run.Add(TPoint{r.Left + px, py});
  }
}

void TSplineSpectrum::DrawColumns(TCanvas* canvas, int32_t kind, const TRect& SpectrumRect,
                                  const TRect& WholeRect, TLongListar* MinYClip, float XLeft, float YTop,
                                  float YBottom, float step) {
  const TRect& r = SpectrumRect;
  const double sy = double(r.Bottom - r.Top) / (double(YBottom) - YTop);
  const int32_t lo = std::min(WholeRect.Top, WholeRect.Bottom),
                hi = std::max(WholeRect.Top, WholeRect.Bottom);
  const float halfStep = std::fabs(step / 2);
  TRunDrawer run(canvas);
  bool previous = false;
  int32_t previousY = 0;
  float x = XLeft;
  for (int32_t k = 0; k <= r.Right - r.Left; ++k, x += step) {
    float y = CurveValue(kind, x);
    if (kind == 0) {
      // Peak tops are drawn at their true height, not where the nearest column meets them.
      float px = x, py = y;
      if (FindNearestPeak(px, py) && std::fabs(px - x) < halfStep) y = py;
    }
    if (y == UndefReal) {
      previous = false;
      run.Flush();
      continue;
    }
    const int32_t row = PinnedRow((double(y) - YTop) * sy, r.Top, lo, hi);
    const int32_t c = r.Left + k - 1;  // the segment runs from column c to c + 1
    if (previous && MinYClip != nullptr && c + 1 >= 1 && uint32_t(c + 2) <= MinYClip->MaxIndex()) {
      // Hidden-line drawing: what lies below the horizon is hidden, and the horizon rises to the curve.
      int32_t y1 = previousY, y2 = row;
      const int32_t h1 = MinYClip->GetData(c + 1), h2 = MinYClip->GetData(c + 2);
      if (!(h1 < y1 && h2 < y2)) {
        y1 = std::min(y1, h1);
        y2 = std::min(y2, h2);
        canvas->MoveTo(c, y1);
        canvas->LineTo(c + 1, y2);
        MinYClip->PutData(c + 1, y1);
        MinYClip->PutData(c + 2, y2);
      }
    } else if (MinYClip == nullptr) {
      run.Add(TPoint{r.Left + k, row});
    } else if (previous) {
      canvas->MoveTo(c, previousY);
      canvas->LineTo(c + 1, row);
    }
    previous = true;
    previousY = row;
  }
}

void TSplineSpectrum::DrawPoints(TCanvas* canvas, float XLeft, float YTop, float XRight, float YBottom,
                                 const TRect& SpectrumRect) {
  const TRect& r = SpectrumRect;
  canvas->Brush()->SetColor(FDrawType == dtSpline ? FLabelColor : FSpectrumColor);
  const float xlo = std::min(XLeft, XRight), xhi = std::max(XLeft, XRight);
  const float ylo = std::min(YTop, YBottom), yhi = std::max(YTop, YBottom);
  const double sx = double(r.Right - r.Left) / (double(XRight) - XLeft);
  const double sy = double(r.Bottom - r.Top) / (double(YBottom) - YTop);
  const int32_t s = FPointSize;
  for (uint32_t i = 1; i <= FX.MaxIndex(); ++i) {
    const float x = FX.GetData(i), y = FY.GetData(i);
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
      y = py;
    }
    const int32_t j0 = static_cast<int32_t>(j) - 1;
    canvas->TextOut(b, a < b && y != UndefInteger ? y : 0, FintegralLabels->Strings(j0));
  }
}
