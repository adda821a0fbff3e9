// Drawing of the line-shape kind, pixel column by pixel column: each line's own shape in a grey of
// its own, the sum in the spectrum's colour and the derivative of the sum in the label colour.
#include <algorithm>
#include <cmath>

#include "core/undef.h"
#include "spectra/contourspectrum.h"
#include "spectra/drawrules.h"

void TContourSpectrum::DrawSpectrum(TCanvas* DrawCanvas, const TRect& SpectrumRect, const TRect& WholeRect,
                                    TLongListar* MinYClip, float XLeft, float YTop, float XRight,
                                    float YBottom) {
  const TRect& r = SpectrumRect;
  if (std::abs(r.Right - r.Left) < 3 || std::abs(r.Bottom - r.Top) < 3) return;
  for (float v : {XLeft, YTop, XRight, YBottom})
    if (v == UndefReal) return;
  if (IsEmpty()) return;
  TSpectrum::DrawSpectrum(DrawCanvas, SpectrumRect, WholeRect, MinYClip, XLeft, YTop, XRight, YBottom);
  TCanvasColours keep(DrawCanvas);
  const float step = (XRight - XLeft) / static_cast<float>(r.Right - r.Left - 1);
  const double sy = double(r.Bottom - r.Top) / (double(YBottom) - YTop);
  const int32_t lo = std::min(WholeRect.Top, WholeRect.Bottom),
                hi = std::max(WholeRect.Top, WholeRect.Bottom);
  // One curve over the columns; without a horizon it stays inside the plot area.
  auto drawColumns = [&](auto&& valueAt, TLongListar* clip, bool updateHorizon) {
    TColumnCurve curve(DrawCanvas, clip, updateHorizon);
    float x = XLeft;
    for (int32_t j = 0; j <= r.Right - r.Left; ++j, x += step) {
      const float y = valueAt(x);
      if (y == UndefReal) {
        curve.Gap();
        continue;
      }
      const int32_t row = PinnedRow((double(y) - YTop) * sy, r.Top);
      curve.Add(r.Left + j, clip != nullptr ? row : std::clamp(row, lo, hi));
    }
  };

  const uint32_t n = FX.MaxIndex();
  if (FContoursShow)
    for (uint32_t k = 1; k <= n; ++k) {
      // Greys from 0x3F3F3F upwards, evenly spaced over the lines.
      const auto grey = static_cast<uint8_t>(0x3F + uint64_t{k} * 0x7F / (n + 1));
      DrawCanvas->Pen()->SetColor(NearestColor(DrawCanvas, RGB(grey, grey, grey)));
      drawColumns([&](float x) { return GetSingleContour(x, static_cast<int32_t>(k), 0); }, MinYClip, false);
    }
  DrawCanvas->Pen()->SetColor(FSpectrumColor);
  drawColumns([&](float x) { return GetYValue(x); }, MinYClip, true);
  if (FDerivativeShow) {
    DrawCanvas->Pen()->SetColor(FLabelColor);
    drawColumns([&](float x) { return static_cast<float>(SumOfLines(x, 1)); }, nullptr, false);
  }
}
