/*
 * Draws a spectrum curve with optional scales and streams its view settings. SetData takes its own
 * copy of the points and resets the boundaries, and an undefined boundary stands for the end of
 * the data. Draw derives the intensity range from the points and the two percentages, then draws
 * the scales and finally the curve in the area left over.
 */
#include "printing/spectrumobject.h"

#include <algorithm>

#include "core/undef.h"
#include "platform/rtl/exception.h"
#include "printing/graphicstream.h"
#include "spectra/spectrumscale.h"

TSPGraphicObject::TSPGraphicObject() {
  FCanSelectRect = true;
}

TSPGraphicObject::~TSPGraphicObject() = default;

void TSPGraphicObject::SetData(float AGraphicWidth, float AGraphicHeight, float ALeft, float ATop,
                               float ARight, float ABottom, int32_t APixPerCm, int32_t ADataVersion,
                               TObject* AData) {
  TGraphicObject::SetData(AGraphicWidth, AGraphicHeight, ALeft, ATop, ARight, ABottom, APixPerCm,
                          ADataVersion, AData);
  auto* source = dynamic_cast<TSplineSpectrum*>(AData);
  // Reached for a null AData as well as for an object of another type; the base part has been set
  // by then.
  if (!source) throw EInvalidCast("Invalid class typecast");
  FSS = std::make_unique<TSplineSpectrum>(UndefReal);
  // The five lists are copied from the source first, so ChangeGraphics works on these copies and
  // not on the source's own lists.
  TFloatListar x(0), y(0), b(0), c(0), d(0);
  x.Assign(source->XData());
  y.Assign(source->YData());
  b.Assign(source->BData());
  c.Assign(source->CData());
  d.Assign(source->DData());
  FSS->ChangeGraphics(&x, &y, &b, &c, &d, 0);
  FShowScaleX = true;
  FLeftBoundary = UndefReal;
  FRightBoundary = UndefReal;
  FScaleXName = "ppm";
  FScaleYName.clear();
}

// The left boundary defaults to the last point because a ppm axis runs from high to low: with x
// rising from 0.5 to 9.5, left is 9.5 and right is 0.5. The lists count from 1, and without points
// the result stays undefined.
float TSPGraphicObject::LeftPPM() const {
  if (!IsUndefReal(FLeftBoundary) || !FSS || FSS->XData().MaxIndex() == 0) return FLeftBoundary;
  return FSS->XData().Data(FSS->XData().MaxIndex());
}

float TSPGraphicObject::RightPPM() const {
  if (!IsUndefReal(FRightBoundary) || !FSS || FSS->XData().MaxIndex() == 0) return FRightBoundary;
  return FSS->XData().Data(1);
}

void TSPGraphicObject::Draw(TCanvas* DrawCanvas, TCanvas* RefCanvas) {
  TGraphicObject::Draw(DrawCanvas, RefCanvas);
  if (!FSS) return;
  const TRect rect = CanvasRect();
  const TFloatListar& ys = FSS->YData();
  float smallest = 0, largest = 0;
  for (uint32_t i = 1; i <= ys.MaxIndex(); ++i) {
    const float v = ys.Data(i);
    if (i == 1 || v < smallest) smallest = v;
    if (i == 1 || v > largest) largest = v;
  }
  // A margin of one twentieth of the range goes above and below the curve.
  const float m = (largest - smallest) / 20;
  float lo = smallest - m, hi = largest + m;
  // The order counts, since the lower limit is taken from the range already cut at the top. For
  // values 0 to 100 the range is -5 to 105; a maximum of 80 gives hi = 83, and a minimum of 10
  // then gives lo = 3.8.
  hi = lo + (hi - lo) * FMaxIntensityPerCent / 100;
  lo = lo + (hi - lo) * FMinIntensityPerCent / 100;
  int32_t width = 0;
  TRect plot = rect;
  // Comes before the X scale and the curve, which use the width and plot rectangle passed here.
  DrawYScale(rect, DrawCanvas, FShowScaleX, hi, lo, FShowScaleY ? AutoScaleWidth : 0, width, plot,
             FScaleYName, nullptr);
  if (FShowScaleX) DrawXScale(rect, DrawCanvas, width, LeftPPM(), RightPPM(), FScaleXName, false, 1, nullptr);
  // An empty intensity range has no curve to draw.
  if (hi == lo || ys.MaxIndex() == 0) return;
  FSS->DrawSpectrum(DrawCanvas, plot, rect, nullptr, LeftPPM(), hi, RightPPM(), lo);
}

int32_t TSPGraphicObject::SaveToStream(TStream& Stream) {
  int32_t n = TGraphicObject::SaveToStream(Stream);
  if (n < 0) return -1;
  try {
    TGraphicStreamWriter w(Stream);
    // Boundaries are stored as they are, not as LeftPPM and RightPPM report them, so an undefined
    // one still follows the data after loading.
    w.Single(FLeftBoundary);
    w.Single(FRightBoundary);
    w.Byte(FShowScaleX);
    w.Byte(FShowScaleY);
    w.Single(FMinIntensityPerCent);
    w.Single(FMaxIntensityPerCent);
    return n + w.Count();
  } catch (const Exception&) {
    return -1;
  }
}

int32_t TSPGraphicObject::LoadFromStream(TStream& Stream) {
  int32_t n = TGraphicObject::LoadFromStream(Stream);
  if (n < 0) return -1;
  try {
    TGraphicStreamReader r(Stream);
    FLeftBoundary = r.Single();
    FRightBoundary = r.Single();
    FShowScaleX = r.Byte() != 0;
    FShowScaleY = r.Byte() != 0;
    // Data of version 3 or lower has no percentages; reading them would consume bytes that belong
    // to whatever follows. The current percentages then stay as they are.
    if (FDataVersion > 3) {
      FMinIntensityPerCent = r.Single();
      FMaxIntensityPerCent = r.Single();
    }
    return n + r.Count();
  } catch (const Exception&) {
    return -1;
  }
}
