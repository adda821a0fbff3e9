// Painting of the spectrum plot window: axes, grid, the perspective background and the spectra in
// their layout; a thumbnail with the name when the window is too small to read.
#include <QImage>
#include <cmath>
#include <memory>

#include "core/undef.h"
#include "core/virtarray.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/bitmapresources.h"
#include "spectra/ui/spectrumwindow.h"

namespace {

const char* const SUpdatesLocked = "Updates locked";
const char* const SZoomHint = "Drag-scroll, Shift+Drag-Zoom";
const char* const SLassoHint = "Ctrl+Drag (Click) - select/deselect";

}  // namespace

void TGlobalSpectrumWindow::Paint() {
  TCanvas* canvas = Canvas();
  // A locked window shows only this text. Neither paint event fires and the spectra are not
  // touched, so the list can be in mid-change while the lock is set.
  if (FLockUpdates) {
    canvas->TextOut(10, 10, SUpdatesLocked);
    return;
  }
  // A failure leaves the window drawn as far as it got.
  try {
    if (OnPriorPaint) OnPriorPaint(canvas);
    const TRect client = ClientRect();
    // One undefined range end is enough to fall back to the thumbnail, however large the window
    // is, because no axis can be laid out without both ends.
    const bool defined =
        FXLeft != UndefReal && FYTop != UndefReal && FXRight != UndefReal && FYBottom != UndefReal;
    if (defined && client.Width() >= MinSizeToShowHint() && client.Height() >= MinSizeToShowHint()) {
      SpectrumOutput(canvas, client);
      if (FLassoEnabled) SetHint(AnsiString(SZoomHint) + ". " + SLassoHint);
    } else {
      PaintThumbnail();
    }
    if (OnAfterPaint) OnAfterPaint(canvas);
  } catch (...) {
  }
}

void TGlobalSpectrumWindow::PaintThumbnail() {
  SetHint("");
  TCanvas* canvas = Canvas();
  const int32_t main = MainSpectrumIndex();
  TBitmap picture;
  if (main >= 0) {
    picture.Assign(Spectrum(main)->Picture());
  } else {
    QImage unknown;
    if (FindBitmapResource("UNKNOWN_GRAPHIC", unknown)) picture.SetImage(unknown);
  }
  // The picture gets a square as wide as the smaller client side. In a 40 by 60 window a 64 pixel
  // wide picture is squeezed into 40 by 40, and the name goes below it at y = 42.
  int32_t s = std::min(ClientWidth(), ClientHeight());
  if (picture.Width() > s) {
    canvas->StretchDraw(TRect{0, 0, s, s}, &picture);
  } else {
    canvas->Draw(0, 0, &picture);
    // A picture that fits is drawn unscaled, so s now becomes its real width and the name follows
    // the picture instead of the window edge.
    s = picture.Width();
  }
  if (main < 0) return;
  if (ClientWidth() > ClientHeight())
    canvas->TextOut(s + 2, 0, Spectrum(main)->GraphicName());
  else
    canvas->TextOut(0, s + 2, Spectrum(main)->GraphicName());
}

void TGlobalSpectrumWindow::SpectrumOutput(TCanvas* DrawCanvas, const TRect& DrawRect) {
  const TColor brushColor = DrawCanvas->Brush()->Color(), fontColor = DrawCanvas->Font()->Color();
  DrawCanvas->Brush()->SetColor(FScaleBackColor);
  DrawCanvas->Font()->SetColor(FScaleForeColor);
  DrawCanvas->Pen()->SetColor(FScaleForeColor);
  // The scale calls below receive these lists and the grid loops read them, so positions from the
  // last paint must go first.
  FGridX.Clear();
  FGridY.Clear();
  const int32_t count = Count();
  // In columns each band has its own Y range, so one common Y scale would not fit; both
  // multi-spectrum layouts pass 0 in place of FIsScaleY.
  const bool several = count > 1 && FMDType != sdOverlapped;
  int32_t width = 0;
  try {
    // The Y scale comes before the X scale because width is handed from one to the other. If it
    // throws, painting goes on with the plot area as it stands.
    DrawYScale(DrawRect, DrawCanvas, FIsScaleX, FYTop, FYBottom, several ? 0 : FIsScaleY, width,
               FSpectrumRect, FYName, &FGridY);
  } catch (...) {
  }
  const bool ticksPerColumn = FMDType == sdColumn && FDrawScaleAtEachColumn && FIsScaleX && count > 1;
  if (FIsScaleX)
    DrawXScale(DrawRect, DrawCanvas, width, FXLeft, FXRight, FXName, FIsShowInteger,
               ticksPerColumn ? count : 0, &FGridX);
  const TRect& sr = FSpectrumRect;
  if (FDrawGrid) {
    DrawCanvas->Pen()->SetColor(clSilver);
    for (int32_t i = 0; i < FGridX.Count(); ++i) {
      DrawCanvas->MoveTo(FGridX.getAsLongint(i), sr.Top);
      DrawCanvas->LineTo(FGridX.getAsLongint(i), sr.Bottom);
    }
    for (int32_t i = 0; i < FGridY.Count(); ++i) {
      DrawCanvas->MoveTo(sr.Left, FGridY.getAsLongint(i));
      DrawCanvas->LineTo(sr.Right, FGridY.getAsLongint(i));
    }
    DrawCanvas->Pen()->SetColor(FScaleForeColor);
  }
  // The floor of a perspective plot: diagonals every 50 pixels, and lines along the depth.
  const int32_t w = sr.Right - sr.Left, h = sr.Bottom - sr.Top;
  // The test w > 0 also protects the division by w below.
  if (FMDType == sdPerspective && FShowZBack && count > 1 && w > 0) {
    DrawCanvas->Pen()->SetColor(clSilver);
    for (int32_t i = 0; i <= w / 50; ++i) {
      DrawCanvas->MoveTo(sr.Left + 50 * i, sr.Bottom);
      DrawCanvas->LineTo(sr.Right + 50 * i, sr.Top);
    }
    // The height a diagonal climbs over 50 pixels. With w = 500 and h = 300, d is 30 and the loop
    // draws 11 lines, each 30 pixels above the last. A very flat plot rounds d to 0, which would
    // divide by zero in the loop bound.
    const auto d = static_cast<int32_t>(std::nearbyint(h * 50.0 / w));
    if (d > 0)
      for (int32_t i = 1; i <= h / d + 1; ++i) {
        DrawCanvas->MoveTo(sr.Left + 1, sr.Bottom - i * d);
        DrawCanvas->LineTo(sr.Right, sr.Top - i * d);
      }
  }
  DrawCanvas->Brush()->SetColor(brushColor);
  DrawCanvas->Font()->SetColor(fontColor);
  DrawCanvas->Pen()->SetColor(fontColor);

  // Filled under the same condition that indexes it in the loop below; change both together, or an
  // empty vector gets indexed.
  const std::vector<double> depth =
      FMDType == sdPerspective && count > 1 ? PerspectiveDepths(FSpectrumList) : std::vector<double>();
  std::unique_ptr<TLongListar> horizon;
  // One entry for each pixel column up to the right edge, all starting at the plot's bottom. The
  // list is shared by the whole loop, so each spectrum gets it as the previous one left it. A
  // negative right edge would wrap in the unsigned size.
  if (FClipY && sr.Right >= 0) {
    horizon = std::make_unique<TLongListar>(static_cast<uint32_t>(sr.Right) + 1);
    for (uint32_t i = 1; i <= horizon->MaxIndex(); ++i) horizon->PutData(i, sr.Bottom);
  }
  // The fallback is stored in the members, so later pixel conversions also work with finite ends.
  if (count > 0 && (!std::isfinite(FYTop) || !std::isfinite(FYBottom))) {
    FYTop = 1;
    FYBottom = 0;
  }
  for (int32_t i = 0; i < count; ++i) {
    TSpectrum* s = Spectrum(i);
    // An empty entry still counts in i and count, so its band stays blank and the others keep
    // their places.
    if (s == nullptr) continue;
    TRect rect = sr;
    float top = FYTop, bottom = FYBottom;
    if (count > 1 && FMDType == sdColumn) {
      rect = ColumnBand(sr, i, count);
      if (ticksPerColumn) rect.Top += Canvas()->TextHeight("1");
      rect.Top += FTopReserved;
      rect.Bottom -= FBottomReserved;
      // Every band shows its own spectrum's whole Y range.
      float xStart, xEnd;
      s->GetBoundaries(xStart, bottom, xEnd, top);
    } else if (count > 1 && FMDType == sdPerspective) {
      rect = PerspectiveRect(sr, depth[static_cast<size_t>(i)]);
    }
    // One spectrum that fails to draw does not keep the rest from being drawn.
    try {
      s->DrawSpectrum(DrawCanvas, rect, FSpectrumRect, horizon.get(), FXLeft, top, FXRight, bottom);
    } catch (...) {
    }
  }
  // The peak label survives the repaint: it is drawn again where it was.
  if (FShowLabel) {
    // The position is copied out before the members are reset, since DrawPeakLabel records it
    // anew.
    const float x = FLastXDefined, y = FLastYDefined;
    FLastXDefined = FLastYDefined = UndefReal;
    DrawPeakLabel(DrawCanvas, x, y);
  }
}

void TGlobalSpectrumWindow::PaintThumbnailHint(TObject* Sender, TCanvas* Canvas) {
  const int32_t main = MainSpectrumIndex();
  auto* owner = dynamic_cast<TControl*>(Sender);
  if (main < 0 || owner == nullptr) return;
  TSpectrum* s = Spectrum(main);
  TRect r = owner->ClientRect();
  // The name takes the first text line, and the plot starts below it.
  if (!s->GraphicName().empty()) r.Top = Canvas->TextHeight(s->GraphicName());
  float xStart, yBottom, xEnd, yTop;
  s->GetBoundaries(xStart, yBottom, xEnd, yTop);
  // The spectrum's own bounds are used, not the visible range, and there is no shared horizon.
  // GetBoundaries yields the bottom before the top, while DrawSpectrum takes the top first.
  s->DrawSpectrum(Canvas, r, r, nullptr, xStart, yTop, xEnd, yBottom);
  Canvas->TextOut(0, 0, s->GraphicName());
}
