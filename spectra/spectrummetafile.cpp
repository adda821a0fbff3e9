/*
 * Draws a complete plot in an order where later steps need earlier results. The ranges are settled
 * first, then the area, frame and font. The Y scale comes before the X scale because it yields the
 * plot rectangle and the label width, and both scales collect the tick positions that the grid
 * uses. The spectra follow in list order, each with temporary settings that a guard object takes
 * back, and they share one horizon when clipping is on.
 */
#include "spectra/spectrummetafile.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "core/int32list.h"
#include "core/undef.h"
#include "core/virtarray.h"
#include "platform/rtl/classes.h"
#include "spectra/contourspectrum.h"
#include "spectra/histogramspectrum.h"
#include "spectra/linespectrum.h"
#include "spectra/lsspectrum.h"
#include "spectra/spectrumscale.h"
#include "spectra/splinespectrum.h"

namespace {

// The caller's choices in one bundle; Impose uses just the ones that concern the kind at hand.
struct TPlotSettings {
  bool LineShowLabels, SplineShowPoints, SplineAsCurve, ContoursShow, ContourGauss;
  int32_t IntervalNumber;
};

// Imposes the picture's display settings on a spectrum and answers what puts its own back.
std::function<void()> Impose(TSpectrum* s, const TPlotSettings& p) {
  if (auto* spline = dynamic_cast<TSplineSpectrum*>(s)) {
    // The old values are read before the new ones are set, and the returned function holds them by
    // value. It also holds the bare pointer, so the spectrum must outlive it.
    const int32_t size = spline->PointSize();
    const bool points = spline->ShowPoints();
    const TXYDrawType type = spline->DrawType();
    spline->SetPointSize(50);
    spline->SetShowPoints(p.SplineShowPoints);
    // When no curve is asked for, the spectrum's own draw type stands; putting it back afterwards
    // then changes nothing.
    if (p.SplineAsCurve) spline->SetDrawType(dtSpline);
    return [=] {
      spline->SetPointSize(size);
      spline->SetShowPoints(points);
      spline->SetDrawType(type);
    };
  }
  if (auto* ls = dynamic_cast<TLSSpectrum*>(s)) {
    const int32_t size = ls->PointSize();
    ls->SetPointSize(30);
    return [=] { ls->SetPointSize(size); };
  }
  if (auto* line = dynamic_cast<TLineSpectrum*>(s)) {
    const bool labels = line->ShowLabels();
    line->SetShowLabels(p.LineShowLabels);
    return [=] { line->SetShowLabels(labels); };
  }
  if (auto* contour = dynamic_cast<TContourSpectrum*>(s)) {
    const TContourType type = contour->ContourType();
    const bool show = contour->ContoursShow();
    contour->SetContourType(p.ContourGauss ? ctGauss : ctLorentz);
    contour->SetContoursShow(p.ContoursShow);
    return [=] {
      contour->SetContourType(type);
      contour->SetContoursShow(show);
    };
  }
  if (auto* histogram = dynamic_cast<THistogramSpectrum*>(s)) {
    const int32_t n = histogram->IntervalNumber();
    histogram->SetIntervalNumber(p.IntervalNumber);
    return [=] { histogram->SetIntervalNumber(n); };
  }
  // TRestore calls its function without a test, so other kinds get one that does nothing; an empty
  // std::function would throw inside the destructor.
  return [] {};
}

// Puts a spectrum's own settings back when it has been drawn, also by an exception.
class TRestore {
 public:
  explicit TRestore(std::function<void()> restore) : FRestore(std::move(restore)) {}
  ~TRestore() { FRestore(); }
  // A copy would put the settings back a second time, possibly after they had been changed again.
  TRestore(const TRestore&) = delete;
  TRestore& operator=(const TRestore&) = delete;

 private:
  std::function<void()> FRestore;
};

int32_t Units(double inches) {
  // An inch is 25.4 mm, or 2540 units of 0.01 mm, so half an inch gives 1270.
  return static_cast<int32_t>(std::nearbyint(inches * 2540));
}

// The ranges of all spectra: X from the smallest to the largest end, Y likewise.
void RangesOfSpectra(const TList& spectra, float& XLeft, float& YTop, float& XRight, float& YBottom) {
  XLeft = YTop = XRight = YBottom = UndefReal;
  // An undefined bound takes the first defined value it meets, and undefined values are passed
  // over, so a spectrum without bounds does not disturb the result.
  auto lower = [](float& bound, float v) {
    if (v != UndefReal && (bound == UndefReal || v < bound)) bound = v;
  };
  auto raise = [](float& bound, float v) {
    if (v != UndefReal && (bound == UndefReal || v > bound)) bound = v;
  };
  for (int32_t i = 0; i < spectra.Count(); ++i) {
    const auto* s = static_cast<const TSpectrum*>(spectra.Items(i));
    if (s == nullptr) continue;
    float xStart, yBottom, xEnd, yTop;
    s->GetBoundaries(xStart, yBottom, xEnd, yTop);
    // Both ends go through both comparisons, so a spectrum whose ends run from 10 to 0 still gives
    // 0 as the lower and 10 as the upper bound.
    for (float x : {xStart, xEnd}) {
      lower(XLeft, x);
      raise(XRight, x);
    }
    for (float y : {yBottom, yTop}) {
      // YTop collects the smallest value here and YBottom the largest; the caller sorts the pair
      // again before drawing.
      lower(YTop, y);
      raise(YBottom, y);
    }
  }
}

}  // namespace

void DrawSpectraToMetafile(TCanvas* Canvas, const TList* Spectra, bool ShowScaleX, float X1, float Y1,
                           float X2, float Y2, float XLeft, float YTop, float XRight, float YBottom,
                           bool ShowScaleY, bool XAscendent, bool ClipY, bool NoFrame, bool LineShowLabels,
                           bool SplineShowPoints, bool SplineAsCurve, bool ContoursShow, bool ContourGauss,
                           const AnsiString& XName, const AnsiString& YName, const AnsiString& FontName,
                           TMultiDraw MultiDraw, int32_t FontHeight, int32_t IntervalNumber, bool DrawGrid) {
  if (Spectra == nullptr || Spectra->Count() == 0) return;
  if (XLeft == UndefReal || YTop == UndefReal || XRight == UndefReal || YBottom == UndefReal) {
    // Must be noted before the next call overwrites XRight.
    const bool widenRight = XRight == UndefReal;
    RangesOfSpectra(*Spectra, XLeft, YTop, XRight, YBottom);
    // Only a right bound that was left open gets 1 % of extra room: data from 0 to 10 is shown up
    // to 10.1.
    if (widenRight && XLeft != UndefReal && XRight != UndefReal)
      XRight = static_cast<float>(XRight + (double(XRight) - XLeft) * 0.01);
  }
  // The ranges are still undefined when no spectrum in the list has bounds.
  if (XLeft == UndefReal || YTop == UndefReal || XRight == UndefReal || YBottom == UndefReal) return;
  // A range without length would make the scales divide by zero.
  if (XLeft == XRight || YTop == YBottom) return;
  // From here the order in which the caller gave the bounds no longer matters; XAscendent alone
  // sets the direction of the X axis.
  const float xLow = std::min(XLeft, XRight), xHigh = std::max(XLeft, XRight);
  const float yLow = std::min(YTop, YBottom), yHigh = std::max(YTop, YBottom);

  TRect r{Units(X1), Units(Y1), Units(X2), Units(Y2)};
  Canvas->Brush()->SetColor(clWhite);
  // With a frame, the area is filled and 1 % of its width and height is kept free on each side;
  // without one, the plot uses the whole area and the background stays.
  if (!NoFrame) {
    Canvas->FillRect(r);
    const auto dx = static_cast<int32_t>(std::nearbyint((r.Right - r.Left) * 0.01));
    const auto dy = static_cast<int32_t>(std::nearbyint((r.Bottom - r.Top) * 0.01));
    r = TRect{r.Left + dx, r.Top + dy, r.Right - dx, r.Bottom - dy};
  }
  if (!FontName.empty() && FontName != Canvas->Font()->Name()) Canvas->Font()->SetName(FontName);
  Canvas->Font()->SetHeight(FontHeight);
  if (!YName.empty()) {
    const double share = double(Canvas->TextWidth(YName)) / (r.Right - r.Left);
    // A Y name wider than a fifth of the area shrinks the font in proportion: height 400 with a
    // share of 0.4 becomes 200. This font then serves both scales. A negative height keeps its
    // sign.
    if (share > 0.2)
      Canvas->Font()->SetHeight(static_cast<int32_t>(std::nearbyint(FontHeight * 0.2 / share)));
  }
  Canvas->Font()->SetColor(clBlack);
  Canvas->Pen()->SetColor(clBlack);
  Canvas->Pen()->SetWidth(10);

  const int32_t count = Spectra->Count();
  // Bands and perspective give the spectra different rectangles, so one Y scale could not fit
  // them. DrawYScale then gets width 0 and does no more than set the plot rectangle.
  const bool several = count > 1 && MultiDraw != sdOverlapped;
  TInt32List xTicks, yTicks;
  int32_t width = 0;
  TRect plot;
  // The larger Y goes in as the top value, so the data grow upwards.
  DrawYScale(r, Canvas, ShowScaleX, yHigh, yLow, ShowScaleY && !several ? AutoScaleWidth : 0, width, plot,
             YName, &yTicks);
  const float left = XAscendent ? xLow : xHigh, right = XAscendent ? xHigh : xLow;
  if (ShowScaleX) DrawXScale(r, Canvas, width, left, right, XName, false, 0, &xTicks);
  // Grid lines stand at the labelled ticks only. An axis that was not drawn has left its list
  // empty and gets none.
  if (DrawGrid) {
    Canvas->Pen()->SetColor(clSilver);
    for (int32_t i = 0; i < xTicks.Count(); ++i) {
      Canvas->MoveTo(xTicks.getAsLongint(i), plot.Top);
      Canvas->LineTo(xTicks.getAsLongint(i), plot.Bottom);
    }
    for (int32_t i = 0; i < yTicks.Count(); ++i) {
      Canvas->MoveTo(plot.Left, yTicks.getAsLongint(i));
      Canvas->LineTo(plot.Right, yTicks.getAsLongint(i));
    }
    Canvas->Pen()->SetColor(clBlack);
  }

  // Left empty in the other modes; the loop below indexes it under the same condition.
  const std::vector<double> depth =
      MultiDraw == sdPerspective && count > 1 ? PerspectiveDepths(*Spectra) : std::vector<double>();
  std::unique_ptr<TLongListar> horizon;
  // Pixel column x uses cell x + 1, so a right edge of 500 needs 501 cells. They start at the
  // plot's bottom, the largest y, so nothing is hidden at first. The test for a negative edge
  // keeps the unsigned conversion from wrapping round.
  if (ClipY && plot.Right >= 0) {
    horizon = std::make_unique<TLongListar>(static_cast<uint32_t>(plot.Right) + 1);
    for (uint32_t i = 1; i <= horizon->MaxIndex(); ++i) horizon->PutData(i, plot.Bottom);
  }
  const TPlotSettings settings{LineShowLabels, SplineShowPoints, SplineAsCurve,
                               ContoursShow,   ContourGauss,     IntervalNumber};
  // Order matters with clipping: the horizon left by one spectrum is what the next one is drawn
  // against.
  for (int32_t i = 0; i < count; ++i) {
    auto* s = static_cast<TSpectrum*>(Spectra->Items(i));
    if (s == nullptr) continue;
    TRect rect = plot;
    if (count > 1 && MultiDraw == sdColumn)
      rect = ColumnBand(plot, i, count);
    else if (count > 1 && MultiDraw == sdPerspective)
      rect = PerspectiveRect(plot, depth[static_cast<size_t>(i)]);
    // Lives for one pass of the loop, so the settings are back before the next spectrum, even if
    // the same object is listed twice.
    TRestore restore(Impose(s, settings));
    // Set again for each spectrum, so a width left by the one before does not carry over.
    Canvas->Pen()->SetWidth(10);
    s->DrawSpectrum(Canvas, rect, plot, horizon.get(), left, yHigh, right, yLow);
  }
}
