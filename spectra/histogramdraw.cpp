// Drawing of the histogram kind: every interval a bar with a front face, a hatched top face and a
// shaded side face seen from the upper right; the tallest bar in the label colour.
#include <algorithm>
#include <cmath>

#include "core/undef.h"
#include "spectra/drawrules.h"
#include "spectra/histogramspectrum.h"

// Draws the bars from the first interval to the last, after the base class has done its part. Each
// bar is placed by its centre column, limited to the plot, lowered to the horizon and handed to
// DrawBar.
void THistogramSpectrum::DrawSpectrum(TCanvas* DrawCanvas, const TRect& SpectrumRect, const TRect& WholeRect,
                                      TLongListar* MinYClip, float XLeft, float YTop, float XRight,
                                      float YBottom) {
  if (FXLeft == UndefReal || FXRight == UndefReal || FYMax == UndefReal || DrawCanvas->Handle() == nullptr)
    return;
  // A view without extent maps nothing.
  for (float v : {XLeft, YTop, XRight, YBottom})
    if (v == UndefReal) return;
  if (XLeft == XRight || YTop == YBottom) return;
  const TRect& rect = SpectrumRect;
  TSpectrum::DrawSpectrum(DrawCanvas, SpectrumRect, WholeRect, MinYClip, XLeft, YTop, XRight, YBottom);
  TCanvasColours keep(DrawCanvas);
  DrawCanvas->Pen()->SetColor(clBlack);
  const int32_t n = FHistoNumber;
  const double w = (double(FXRight) - FXLeft) / n;
  int32_t tallest = 1;
  // The strict comparison keeps the first of several equally tall bars, so just one gets the label
  // colour.
  for (int32_t j = 2; j <= n; ++j)
    if (Count(j) > Count(tallest)) tallest = j;
  int32_t q;
  // q is a quarter of an interval in pixels and serves as half the front's width and as the depth.
  // Intervals 40 pixels wide give q = 10: a front of 20 pixels and a side face reaching into the
  // gap beside it.
  if (!RoundPixel(w / 4 * (rect.Right - rect.Left) / (double(XRight) - XLeft), q)) return;
  const int32_t top = std::min(WholeRect.Top, WholeRect.Bottom),
                bottom = std::max(WholeRect.Top, WholeRect.Bottom);
  for (int32_t j = 1; j <= n; ++j) {
    int32_t r, yTop, y0;
    // The bar stands at its interval's middle: with FXLeft 0 and w 2, interval 3 is centred on 5.
    // A bar that cannot be mapped is skipped alone.
    if (!MapToPixel(FXLeft + (j - 0.5) * w, XLeft, XRight, rect.Left, rect.Right, r) ||
        !MapToPixel(Count(j), YTop, YBottom, rect.Top, rect.Bottom, yTop) ||
        !MapToPixel(0, YTop, YBottom, rect.Top, rect.Bottom, y0))
      continue;
    if (!(WholeRect.Left < r && r < WholeRect.Right)) continue;
    // Limiting comes before the horizon step, so that rows outside the plot never enter the
    // horizon. That step reads and raises the centre column only.
    yTop = std::clamp(yTop, top, bottom);
    y0 = std::clamp(y0, top, bottom);
    LowerStickToHorizon(MinYClip, r, yTop, y0);
    DrawBar(DrawCanvas, SpectrumRect, r, yTop, y0, q, j == tallest ? FLabelColor : FSpectrumColor);
  }
}

void THistogramSpectrum::DrawBar(TCanvas* canvas, const TRect& SpectrumRect, int32_t r, int32_t yTop,
                                 int32_t y0, int32_t q, TColor color) {
  const int32_t x1 = std::max(r - q, SpectrumRect.Left), x2 = std::min(r + q, SpectrumRect.Right);
  const COLORREF rgb = ColorToRGB(color);
  // The shade halves each colour channel: (200, 100, 50) becomes (100, 50, 25).
  const TColor shade = NearestColor(canvas, RGB(GetRValue(rgb) / 2, GetGValue(rgb) / 2, GetBValue(rgb) / 2));
  canvas->Brush()->SetColor(color);
  canvas->Rectangle(x1, y0, x2, yTop);
  // The top face is the front's upper edge moved q right and q up. For r = 100, q = 10, yTop = 50
  // it runs (90, 50), (100, 40), (119, 40), (109, 50). The corner is x2 - 1 because Rectangle
  // leaves out its right column.
  canvas->Polyline({{x1, yTop}, {r, yTop - q}, {r + 2 * q - 1, yTop - q}, {x2 - 1, yTop}});
  // Slanted strokes alternate between colour and shade by the parity of their column, which gives
  // the hatching.
  for (int32_t x = x1 + 2; x <= x2 - 1; ++x) {
    canvas->Pen()->SetColor(x % 2 != 0 ? color : shade);
    canvas->MoveTo(x, yTop - 1);
    canvas->LineTo(x + q - 1, yTop - q);
  }
  // The hatching changed the pen; black is needed again for this outline and for the next bar's
  // front.
  canvas->Pen()->SetColor(clBlack);
  canvas->Brush()->SetColor(shade);
  canvas->Polygon({{x2 - 1, yTop}, {x2 + q - 1, yTop - q}, {x2 + q - 1, y0 - q - 1}, {x2 - 1, y0 - 1}});
  canvas->Brush()->SetColor(color);
}
