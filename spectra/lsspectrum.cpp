/*
 * Holds points with a straight line fitted through them, draws both and finds the point nearest to
 * a given place. ChangeGraphics filters and sorts the input, sets the bounds and calls Fit, whose
 * coefficients stay UndefReal when there is no line to give. DrawSpectrum tests for that mark,
 * then calls DrawPoints, which stores the pixel of each drawn point. GetPointNumber searches those
 * pixels and so answers for the last drawing, while GetYValue and FindNearestPeak compare data
 * values and need none.
 */
#include "spectra/lsspectrum.h"

#include <algorithm>
#include <cmath>

#include "core/sorting.h"
#include "core/undef.h"
#include "spectra/boundrules.h"
#include "spectra/drawrules.h"

TLSSpectrum::TLSSpectrum(float ZValue) : TSpectrum(stLSLine, ZValue), FCA(UndefReal), FCB(UndefReal) {}

TLSSpectrum::~TLSSpectrum() = default;

bool TLSSpectrum::ChangeGraphics(TFloatListar* AX, TFloatListar* AY) {
  if (!CheckInputArrays({AX, AY})) return false;
  // A point without both values (undefined, infinite or not a number) cannot take part in a fit.
  TFloatListar x(0), y(0);
  for (uint32_t i = 1; i <= AX->MaxIndex(); ++i) {
    const float xi = AX->GetData(i), yi = AY->GetData(i);
    if (!IsDataValue(xi) || !IsDataValue(yi)) continue;
    x.Append(&xi, 1);
    y.Append(&yi, 1);
  }
  // The filtered copies are complete before FX and FY change, so the caller may pass this object's
  // own XData and YData.
  FX.Assign(x);
  FY.Assign(y);
  const uint32_t n = FX.MaxIndex();
  if (n == 0) return true;
  // The direction must be read before the sort makes X ascending. Input running from 9 down to 1
  // gives FXLeft 9 and FXRight 1 before widening.
  const bool descending = FX.GetData(n) < FX.GetData(1);
  TFloatListar* columns[2] = {&FX, &FY};
  SortFloatListarColumns(columns, 1, 0, true);
  FXLeft = FX.GetData(descending ? n : 1);
  FXRight = FX.GetData(descending ? 1 : n);
  WidenRange(FXLeft, FXRight, 0.05);
  SeparateRange(FXLeft, FXRight);
  const float* py = reinterpret_cast<const float*>(FY.Memory());
  FYMin = *std::min_element(py, py + n);
  FYMax = *std::max_element(py, py + n);
  WidenRange(FYMin, FYMax, 0.05);
  SeparateRange(FYMin, FYMax);
  Fit();
  Changed();
  return true;
}

// Solves the normal equations from sums kept in double. For (1,3), (2,5), (3,7) the sums are sx 6,
// sy 15, sxx 14, sxy 34, so a = (102 - 90) / (42 - 36) = 2 and b = (204 - 210) / (36 - 42) = 1.
void TLSSpectrum::Fit() {
  FCA = FCB = UndefReal;
  const uint32_t n = FX.MaxIndex();
  if (n < 2) return;
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  bool allEqual = true;
  for (uint32_t i = 1; i <= n; ++i) {
    const double x = FX.GetData(i), y = FY.GetData(i);
    sx += x;
    sy += y;
    sxx += x * x;
    sxy += x * y;
    allEqual = allEqual && x == FX.GetData(1);
  }
  // Points on one vertical line have no slope, however the sums round.
  if (allEqual) return;
  const double a = (n * sxy - sx * sy) / (n * sxx - sx * sx);
  const double b = (sx * sxy - sy * sxx) / (sx * sx - n * sxx);
  // Tested after the narrowing, because a finite double can overflow a float. Either both
  // coefficients are stored or neither.
  const float fa = static_cast<float>(a), fb = static_cast<float>(b);
  if (!std::isfinite(fa) || !std::isfinite(fb)) return;
  FCA = fa;
  FCB = fb;
}

void TLSSpectrum::DrawSpectrum(TCanvas* DrawCanvas, const TRect& SpectrumRect, const TRect& WholeRect,
                               TLongListar* MinYClip, float XLeft, float YTop, float XRight, float YBottom) {
  const TRect& r = SpectrumRect;
  if (std::abs(r.Right - r.Left) < 3 || std::abs(r.Bottom - r.Top) < 3) return;
  for (float v : {XLeft, YTop, XRight, YBottom})
    if (v == UndefReal) return;
  if (IsEmpty()) return;
  TSpectrum::DrawSpectrum(DrawCanvas, SpectrumRect, WholeRect, MinYClip, XLeft, YTop, XRight, YBottom);
  TCanvasColours keep(DrawCanvas);
  DrawCanvas->Pen()->SetColor(FSpectrumColor);
  if (FCA != UndefReal && FCB != UndefReal && FDrawLine)
    DrawFittedLine(DrawCanvas, SpectrumRect, XLeft, YTop, XRight, YBottom);
  DrawPoints(DrawCanvas, SpectrumRect, XLeft, YTop, XRight, YBottom);
}

void TLSSpectrum::DrawFittedLine(TCanvas* canvas, const TRect& SpectrumRect, float XLeft, float YTop,
                                 float XRight, float YBottom) {
  const TRect& r = SpectrumRect;
  // An end below the plot moves along the line to the bottom edge; so does one too far above it to
  // be drawn, to the top edge.
  auto end = [&](float x, TPoint& p) {
    // With FCA 2, FCB 1, YTop 10, YBottom 0 and a plot from row 0 to 100, x = -2 gives y = -3 and
    // row 130. That is below the plot, so the end moves to x = (0 - 1) / 2 = -0.5 on row 100.
    const double y = double(FCA) * x + FCB;
    const double row = (y - YTop) * (double(r.Bottom) - r.Top) / (double(YBottom) - YTop);
    double xEnd = x;
    int32_t py = 0;
    if (r.Top + row > r.Bottom) {
      xEnd = (double(YBottom) - FCB) / FCA;
      py = r.Bottom;
    } else if (!RoundPixel(row, py) || std::abs(py) >= 30000) {
      xEnd = (double(YTop) - FCB) / FCA;
      py = r.Top;
    } else {
      py += r.Top;
    }
    p.Y = py;
    return MapToPixel(xEnd, XLeft, XRight, r.Left, r.Right, p.X);
  };
  TPoint a, b;
  if (!end(XLeft, a) || !end(XRight, b)) return;
  canvas->MoveTo(a.X, a.Y);
  canvas->LineTo(b.X, b.Y);
}

void TLSSpectrum::DrawPoints(TCanvas* DrawCanvas, const TRect& SpectrumRect, float XLeft, float YTop,
                             float XRight, float YBottom) {
  const TRect& r = SpectrumRect;
  DrawCanvas->Brush()->SetColor(FSpectrumColor);
  const uint32_t n = FX.MaxIndex();
  FXpoints.ReDim(n);
  FYPoints.ReDim(n);
  // The view may run downwards on either axis, so its limits are ordered first. The test is
  // strict: a point exactly on an edge is not drawn.
  const float xlo = std::min(XLeft, XRight), xhi = std::max(XLeft, XRight);
  const float ylo = std::min(YTop, YBottom), yhi = std::max(YTop, YBottom);
  const int32_t s = FPointSize;
  for (uint32_t i = 1; i <= n; ++i) {
    // Cleared first, so that a point skipped below cannot be hit at a pixel from an earlier
    // drawing.
    FXpoints.PutData(i, UndefInteger);
    FYPoints.PutData(i, UndefInteger);
    const float x = FX.GetData(i), y = FY.GetData(i);
    int32_t px, py;
    if (!(xlo < x && x < xhi && ylo < y && y < yhi) || !MapToPixel(x, XLeft, XRight, r.Left, r.Right, px) ||
        !MapToPixel(y, YTop, YBottom, r.Top, r.Bottom, py))
      continue;
    DrawCanvas->Ellipse(px - s, py - s, px + s, py + s);
    FXpoints.PutData(i, px);
    FYPoints.PutData(i, py);
  }
}

int32_t TLSSpectrum::GetPointNumber(TPoint p) const {
  int32_t best = 0;
  // Starting at 4 with a strict comparison admits distances up to 3: from (10,10) a point drawn at
  // (12,11) is found, one at (12,12) is not. Of equally near points the lowest number wins.
  int64_t bestDistance = 4;
  for (uint32_t i = 1; i <= FXpoints.MaxIndex() && i <= FYPoints.MaxIndex(); ++i) {
    const int32_t px = FXpoints.GetData(i), py = FYPoints.GetData(i);
    if (px == UndefInteger || py == UndefInteger) continue;
    const int64_t d = std::abs(int64_t{px} - p.X) + std::abs(int64_t{py} - p.Y);
    if (d < bestDistance) {
      best = static_cast<int32_t>(i);
      bestDistance = d;
      if (d == 0) break;
    }
  }
  return best;
}

std::unique_ptr<TSpectrum> TLSSpectrum::Clone() const {
  auto clone = std::make_unique<TLSSpectrum>(FZValue);
  CopyCommonTo(*clone);
  clone->FX.Assign(FX);
  clone->FY.Assign(FY);
  // With the pixels copied too, GetPointNumber works on the clone before it has been drawn.
  clone->FXpoints.Assign(FXpoints);
  clone->FYPoints.Assign(FYPoints);
  clone->FCA = FCA;
  clone->FCB = FCB;
  clone->FPointSize = FPointSize;
  clone->FDrawLine = FDrawLine;
  return clone;
}

float TLSSpectrum::GetYValue(float XValue) {
  if (XValue == UndefReal || IsEmpty()) return UndefReal;
  uint32_t best = 0;
  double bestDistance = 0;
  for (uint32_t i = 1; i <= FX.MaxIndex(); ++i) {
    const double d = std::fabs(double(FX.GetData(i)) - XValue);
    if (best == 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return FY.GetData(best);
}

bool TLSSpectrum::FindNearestPeak(float& XPos, float& YPos) {
  if (IsEmpty() || XPos == UndefReal || YPos == UndefReal) return false;
  uint32_t best = 0;
  double bestDistance = 0;
  for (uint32_t i = 1; i <= FX.MaxIndex(); ++i) {
    const double dx = double(FX.GetData(i)) - XPos, dy = double(FY.GetData(i)) - YPos;
    const double d = dx * dx + dy * dy;
    // The squares are compared unscaled, so the axis with the larger numbers dominates. A distance
    // that is not finite is passed over.
    if (std::isfinite(d) && (best == 0 || d < bestDistance)) {
      best = i;
      bestDistance = d;
    }
  }
  // Here the caller's position becomes undefined, whereas the early return above leaves it as it
  // was.
  if (best == 0) {
    XPos = YPos = UndefReal;
    return false;
  }
  XPos = FX.GetData(best);
  YPos = FY.GetData(best);
  return true;
}
