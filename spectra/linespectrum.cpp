/*
 * Keeps a spectrum of separate lines as paired x and y arrays and draws each line as a stick from
 * zero. ChangeGraphics sorts the pairs and derives the bounds, and the sorted arrays then serve
 * drawing and look-up. DrawSpectrum works in layers: sticks, zero line, then labels. NearestLine
 * is the common search behind GetYValue and FindNearestPeak, and through GetYValue also behind the
 * labels for chosen positions.
 */
#include "spectra/linespectrum.h"

#include <algorithm>
#include <cmath>

#include "core/sorting.h"
#include "core/splines.h"
#include "core/undef.h"
#include "spectra/boundrules.h"
#include "spectra/drawrules.h"

TLineSpectrum::TLineSpectrum(float ZValue) : TSpectrum(stPeak, ZValue) {}

TLineSpectrum::~TLineSpectrum() = default;

void TLineSpectrum::SetShowLabels(bool value) {
  if (value == FShowLabels) return;
  FShowLabels = value;
  Changed();
}

bool TLineSpectrum::ChangeGraphics(TFloatListar* AX, TFloatListar* AY) {
  if (!CheckInputArrays({AX, AY})) return false;
  // An array that is already the own one, changed in place by the caller, needs no copy.
  if (AX != &FX) FX.Assign(*AX);
  if (AY != &FY) FY.Assign(*AY);
  const uint32_t n = FX.MaxIndex();
  if (n == 0) return true;
  // The direction of the axis must be read before sorting, which loses the given order. Input
  // running from x = 10 down to x = 1 counts as descending and puts the larger bound on the left.
  const bool descending = FX.GetData(n) < FX.GetData(1);
  TFloatListar* columns[2] = {&FX, &FY};
  // Both arrays are sorted as columns of one table, so each x keeps its y.
  SortFloatListarColumns(columns, 1, 0, true);

  // Lines with an undefined, infinite or not-a-number value take no part in the bounds.
  bool any = false;
  float xMin = 0, xMax = 0, yMin = 0, yMax = 0;
  for (uint32_t i = 1; i <= n; ++i) {
    const float x = FX.GetData(i), y = FY.GetData(i);
    if (!IsDataValue(x) || !IsDataValue(y)) continue;
    xMin = any ? std::min(xMin, x) : x;
    xMax = any ? std::max(xMax, x) : x;
    yMin = any ? std::min(yMin, y) : y;
    yMax = any ? std::max(yMax, y) : y;
    any = true;
  }
  if (!any) {
    FXLeft = FXRight = FYMin = FYMax = UndefReal;
  } else {
    FXLeft = descending ? xMax : xMin;
    FXRight = descending ? xMin : xMax;
    WidenRange(FXLeft, FXRight, 0.05);
    SeparateRange(FXLeft, FXRight);
    FYMin = yMin;
    FYMax = yMax;
    WidenRange(FYMin, FYMax, 0.05);
    // Lines of one height need a range with some extent. Otherwise a positive minimum drops to 0,
    // say from 3, while a negative one such as -2 stays.
    if (FYMin == FYMax)
      SeparateRange(FYMin, FYMax);
    else if (FYMin > 0)
      FYMin = 0;  // the sticks stand on the zero line
  }
  Changed();
  return true;
}

void TLineSpectrum::DrawSpectrum(TCanvas* DrawCanvas, const TRect& SpectrumRect, const TRect& WholeRect,
                                 TLongListar* MinYClip, float XLeft, float YTop, float XRight,
                                 float YBottom) {
  const TRect& r = SpectrumRect;
  // Besides skipping plots too small to show anything, this keeps the width that step is divided
  // by from being zero.
  if (std::abs(r.Right - r.Left) <= 2 || std::abs(r.Bottom - r.Top) <= 2) return;
  for (float v : {XLeft, YTop, XRight, YBottom})
    if (v == UndefReal) return;
  if (IsEmpty()) return;
  TSpectrum::DrawSpectrum(DrawCanvas, SpectrumRect, WholeRect, MinYClip, XLeft, YTop, XRight, YBottom);
  TCanvasColours keep(DrawCanvas);
  DrawCanvas->Pen()->SetColor(FSpectrumColor);
  // A label is one "222" wide; on a descending axis the step is negative, and its size counts.
  const double step = (double(XRight) - XLeft) / (r.Right - r.Left);
  // Holds the 1-based indices of the lines to be labelled and stays empty when labels are off.
  TListar labelled(0);
  if (FShowLabels)
    PickLabelLines(&FX, &FY, &labelled, DrawCanvas->TextWidth("222"), static_cast<float>(std::fabs(step)));

  // With an infinite vertical bound no stick is drawn, but the loop still runs and looks for
  // negative lines.
  const bool yView = std::isfinite(YTop) && std::isfinite(YBottom);
  const int32_t top = std::min(WholeRect.Top, WholeRect.Bottom),
                bottom = std::max(WholeRect.Top, WholeRect.Bottom);
  bool negative = false;
  for (uint32_t i = 1; i <= FX.MaxIndex(); ++i) {
    const float x = FX.GetData(i), y = FY.GetData(i);
    // Tested before the skips below, so lines outside the view count as well, and so does a line
    // with an undefined y.
    if (!IsDataValue(y) || y < 0) negative = true;
    if (!IsDataValue(x) || !IsDataValue(y) || !yView) continue;
    int32_t px, py, y0;
    if (!MapToPixel(x, XLeft, XRight, r.Left, r.Right, px) ||
        !MapToPixel(y, YTop, YBottom, r.Top, r.Bottom, py) ||
        !MapToPixel(0, YTop, YBottom, r.Top, r.Bottom, y0))
      continue;
    // A stick exactly on the left or right border is not drawn.
    if (!(WholeRect.Left < px && px < WholeRect.Right)) continue;
    // Both ends are cut to the plot before the horizon sees them: with rows 10 to 210, an end at
    // -300 becomes 10.
    py = std::clamp(py, top, bottom);
    y0 = std::clamp(y0, top, bottom);
    LowerStickToHorizon(MinYClip, px, py, y0);
    DrawCanvas->MoveTo(px, y0);
    DrawCanvas->LineTo(px, py);
  }
  int32_t y0;
  // The zero line appears only if a negative line was found, the option is on, and its row lies
  // strictly inside the plot.
  if (negative && FDisplayZeroLine && MapToPixel(0, YTop, YBottom, r.Top, r.Bottom, y0) &&
      WholeRect.Top < y0 && y0 < WholeRect.Bottom) {
    DrawCanvas->MoveTo(WholeRect.Left, y0);
    DrawCanvas->LineTo(WholeRect.Right, y0);
  }

  // Labels come after all sticks, so that no later stick is drawn across a label.
  DrawCanvas->Font()->SetColor(FLabelColor);
  for (uint32_t k = 1; k <= labelled.MaxIndex(); ++k) {
    const uint32_t i = labelled.GetData(k);
    const float x = FX.GetData(i), y = FY.GetData(i);
    if (IsDataValue(x) && IsDataValue(y))
      DrawPeakLabel(DrawCanvas, RealToText(x), x, y, SpectrumRect, WholeRect, XLeft, YTop, XRight, YBottom);
  }
  for (uint32_t k = 1; k <= FDisplayPeaks.MaxIndex(); ++k) {
    const float v = FDisplayPeaks.GetData(k);
    // The height comes from the line nearest to v, but the label is placed at v itself and shows
    // it rounded: 1734.6 reads as 1735.
    const float y = GetYValue(v);
    if (IsDataValue(v) && IsDataValue(y))
      DrawPeakLabel(DrawCanvas, RealToText(std::nearbyint(double(v))), v, y, SpectrumRect, WholeRect, XLeft,
                    YTop, XRight, YBottom);
  }
}

std::unique_ptr<TSpectrum> TLineSpectrum::Clone() const {
  auto clone = std::make_unique<TLineSpectrum>(FZValue);
  CopyCommonTo(*clone);
  clone->FX.Assign(FX);
  clone->FY.Assign(FY);
  clone->FShowLabels = FShowLabels;
  return clone;
}

// Returns a 1-based index, or 0 when no line has a usable x. On a tie the lower index wins: with
// lines at 10 and 20, x = 15 finds the one at 10.
uint32_t TLineSpectrum::NearestLine(float x) const {
  uint32_t best = 0;
  double bestDistance = 0;
  for (uint32_t i = 1; i <= FX.MaxIndex(); ++i) {
    const float xi = FX.GetData(i);
    if (!IsDataValue(xi)) continue;
    const double d = std::fabs(double(xi) - x);
    if (best == 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

float TLineSpectrum::GetYValue(float XValue) {
  if (XValue == UndefReal) return UndefReal;
  const uint32_t i = NearestLine(XValue);
  // The nearest line answers however far away it is, and its y may itself be undefined, so callers
  // must check the result.
  return i == 0 ? UndefReal : FY.GetData(i);
}

bool TLineSpectrum::FindNearestPeak(float& XPos, float& YPos) {
  if (XPos == UndefReal) return false;
  const uint32_t i = NearestLine(XPos);
  // Both arguments are still unchanged when this fails.
  if (i == 0) return false;
  XPos = FX.GetData(i);
  YPos = FY.GetData(i);
  return true;
}
