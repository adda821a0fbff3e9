// The plot window's mouse: zooming with a rectangle, scrolling by dragging, the lasso, the full
// view on a double click, the cursor readout that follows the mouse, and the peak label that the
// mouse-stop timer puts on the peak the mouse rests near. The rectangle, the lasso line and the
// label are state that the window's paint draws.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/undef.h"
#include "platform/graphics/gdidevice.h"
#include "platform/gui/application.h"
#include "platform/gui/sysmetrics.h"
#include "spectra/ui/spectrumwindow.h"

namespace {

// The number under which an overlay is set is the one it must be removed with, so each gesture has
// its own.
constexpr int32_t ZoomRectLayer = 1;
constexpr int32_t LassoLayer = 2;
// A zoom rectangle smaller than this in either direction is a click.
constexpr int32_t MinZoomPixels = 10;
// A scroll released this near its press is undone.
constexpr int32_t ScrollSlack = 2;

const char* const SCursorCaption = "Y-cursor";
const char* const SLabelCaption = "Label";

int32_t Round(double v) {
  return static_cast<int32_t>(std::lround(v));
}

// Lasso points are packed as y × 65536 + x, both at least 0.
int32_t PackLassoPoint(int32_t X, int32_t Y) {
  // Example: x 30, y 20 gives 20 × 65536 + 30 = 1310750. Negative coordinates, which occur when
  // the captured mouse leaves the window, are raised to 0. The packing holds for x below 65536 and
  // y below 32768.
  return std::max(Y, 0) * 65536 + std::max(X, 0);
}

TPoint UnpackLassoPoint(int32_t packed) {
  // Undoes PackLassoPoint: 1310750 % 65536 is 30 and 1310750 / 65536 is 20. This works only
  // because neither part is negative.
  return TPoint{packed % 65536, packed / 65536};
}

// Data value of pixel p along an edge of length size that shows from to to.
float DataAt(float from, float to, int32_t p, int32_t start, int32_t size) {
  // Linear, and valid for descending axes too: from 10 to 0 over 200 pixels starting at 50, pixel
  // 100 gives -10 × 50 / 200 + 10 = 7.5. The size must not be 0, so callers test the plot area
  // first.
  return static_cast<float>((double(to) - from) * (p - start) / size + from);
}

// Passes on Shift and Ctrl only; button flags and other keys are dropped from what OnMouseDown
// sees.
TShiftState PressShift(TShiftState Shift) {
  TShiftState s;
  if (Shift.Contains(ssShift)) s.Include(ssShift);
  if (Shift.Contains(ssCtrl)) s.Include(ssCtrl);
  return s;
}

}  // namespace

// UndefReal marks an edge not yet set, and a single one is enough to make the ranges unusable for
// the readout.
bool TGlobalSpectrumWindow::RangesDefined() const {
  return FXLeft != UndefReal && FYTop != UndefReal && FXRight != UndefReal && FYBottom != UndefReal;
}

// A left press inside the plot starts one of three gestures: zoom, scroll or lasso. MouseMove then
// feeds it and MouseUp ends it. Every other press goes to the base class.
void TGlobalSpectrumWindow::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (Button == mbRight) {
    if (CanFocus()) SetFocus();
    FreeCursorHint();
    TAutoSizeWindow::MouseDown(Button, Shift, X, Y);
    return;
  }
  if (Button != mbLeft) {
    TAutoSizeWindow::MouseDown(Button, Shift, X, Y);
    return;
  }
  if (CanFocus()) SetFocus();
  FreeCursorHint();
  FClickPoint = TPoint{X, Y};
  const TRect& sr = FSpectrumRect;
  const bool inPlot = X >= sr.Left && X < sr.Right && Y >= sr.Top && Y < sr.Bottom;
  // The three state flags exclude each other, so a new gesture can't begin while one is running.
  const bool idle = !FIsZoomedState && !FIsScrolledState && !FIsLasso;
  if (inPlot && idle && (FIsHorizontalExpansion || FIsVerticalExpansion) &&
      ClientWidth() >= MinSizeToShowHint() && ClientHeight() >= MinSizeToShowHint()) {
    // With the capture, moves and the release reach this window even outside its bounds. EndZoom,
    // EndScroll and EndLasso each give it back.
    SetMouseCapture(true);
    FDragPoint = FClickPoint;
    const bool shift = Shift.Contains(ssShift);
    // FNewZoomScrollStyle swaps the roles of Shift: when false, Shift zooms and a plain drag
    // scrolls; when true, a plain drag zooms and Shift scrolls. Ctrl turns the non-zooming drag
    // into a lasso, provided it is enabled and exactly one spectrum is held.
    if (shift != FNewZoomScrollStyle) {
      FIsZoomedState = true;
      // Starts with no extent, so PaintZoomRect draws nothing until the mouse has moved in both
      // directions.
      FShowRect = TRect{X, Y, X, Y};
      SetOverlay(ZoomRectLayer, [this](TCanvas* c) { PaintZoomRect(c); });
    } else if (Shift.Contains(ssCtrl) && FLassoEnabled && Count() == 1) {
      FIsLasso = true;
      FLassoPoint.Clear();
      FLassoPoint.Add(PackLassoPoint(X < 1 ? 0 : X, Y < 1 ? 0 : Y));
      SetOverlay(LassoLayer, [this](TCanvas* c) { PaintLasso(c); });
    } else {
      FIsScrolledState = true;
      // They sum up the shifts of this drag, so that EndScroll can take them back or report them.
      FAccumulatorX = FAccumulatorY = 0;
    }
    // This path returns without calling the base class, so the event is raised here.
    if (OnMouseDown) OnMouseDown(this, mbLeft, PressShift(Shift), X, Y);
    return;
  }
  TAutoSizeWindow::MouseDown(Button, Shift, X, Y);
  if (Size_and_Move()) SetCursor(crSizeAll);
}

// Feeds the running gesture if there is one; otherwise updates the data position under the mouse
// and the readout showing it.
void TGlobalSpectrumWindow::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  const TRect& sr = FSpectrumRect;
  if (FIsZoomedState) {
    // The moving corner stays inside the plot area; the paint draws the new rectangle.
    FShowRect.Right = std::clamp(X, sr.Left, std::max(sr.Left, sr.Right));
    FShowRect.Bottom = std::clamp(Y, sr.Top, std::max(sr.Top, sr.Bottom));
    Invalidate();
  } else if (FIsScrolledState) {
    ScrollTo(X, Y);
  } else if (FIsLasso) {
    FLassoPoint.Add(PackLassoPoint(X < 1 ? 0 : X, Y < 1 ? 0 : Y));
    Invalidate();
  } else if (RangesDefined()) {
    // Both stay undefined outside the plot area, and also for several spectra in perspective,
    // where a pixel is not turned into a data position.
    float x = UndefReal, y = UndefReal;
    const bool inPlot = X >= sr.Left && X < sr.Right && Y >= sr.Top && Y < sr.Bottom;
    if (inPlot) {
      if (Size_and_Move()) SetCursor(FIsHorizontalExpansion || FIsVerticalExpansion ? crCross : crArrow);
      if (!(Count() > 1 && FMDType == sdPerspective) && sr.Width() > 0 && sr.Height() > 0) {
        x = DataAt(FXLeft, FXRight, X, sr.Left, sr.Width());
        y = DataAt(FYTop, FYBottom, Y, sr.Top, sr.Height());
      }
      if (MouseMoveHint == nullptr && x != UndefReal && y != UndefReal && FDisplayHint &&
          ClientWidth() >= MinSizeToShowHint() && ClientHeight() >= MinSizeToShowHint())
        ShowCursorHint();
    } else {
      if (Size_and_Move()) SetCursor(crSizeAll);
      FreeCursorHint();
    }
    // The event fires only when the position changes, so leaving the plot area is reported once,
    // with undefined values.
    if (x != FCurrentX || y != FCurrentY) {
      if (OnCursorPositionChanged) OnCursorPositionChanged(x, y);
    }
    FCurrentX = x;
    FCurrentY = y;
    // The hint's paint reads FCurrentX and FCurrentY, which is why they are stored before it is
    // asked to redraw.
    if (MouseMoveHint) MouseMoveHint->Invalidate();
  }
  TAutoSizeWindow::MouseMove(Shift, X, Y);
}

// Shifts the visible range so that the data follow the mouse. With 0 to 100 shown over 200 pixels,
// a move of 20 pixels to the right gives DX = 10 and a range of -10 to 90.
void TGlobalSpectrumWindow::ScrollTo(int32_t X, int32_t Y) {
  const TRect& sr = FSpectrumRect;
  if (sr.Width() <= 0 || sr.Height() <= 0) return;
  float DX = static_cast<float>((double(FXRight) - FXLeft) * (X - FDragPoint.X) / sr.Width());
  float DY = static_cast<float>((double(FYBottom) - FYTop) * (Y - FDragPoint.Y) / sr.Height());
  if (!FIsHorizontalExpansion) DX = 0;
  if (!FIsVerticalExpansion) DY = 0;
  // Each edge stops at its own limit.
  const bool ascending = FXRight > FXLeft, upward = FYTop > FYBottom;
  // Shortens the step so that the edge lands on its limit: with the left edge at 3, a limit of 0
  // and DX = 10, DX becomes 3. Both edges move by the same DX, so the visible width is kept. The
  // second half of the test covers a descending axis, and the other edges work the same way.
  if (DX != 0 && FConstrainedXLeft != UndefReal) {
    const float t = FXLeft - DX;
    if ((t < FConstrainedXLeft && ascending) || (t > FConstrainedXLeft && FXRight < FXLeft))
      DX = FXLeft - FConstrainedXLeft;
  }
  if (DX != 0 && FConstrainedXRight != UndefReal) {
    const float u = FXRight - DX;
    if ((u > FConstrainedXRight && ascending) || (u < FConstrainedXRight && FXRight < FXLeft))
      DX = FXRight - FConstrainedXRight;
  }
  if (DY != 0 && FConstrainedYBottom != UndefReal) {
    const float v = FYBottom - DY;
    if ((v < FConstrainedYBottom && upward) || (v > FConstrainedYBottom && FYTop < FYBottom))
      DY = FYBottom - FConstrainedYBottom;
  }
  if (DY != 0 && FConstrainedYTop != UndefReal) {
    const float w = FYTop - DY;
    if ((w > FConstrainedYTop && upward) || (w < FConstrainedYTop && FYTop < FYBottom))
      DY = FYTop - FConstrainedYTop;
  }
  FXLeft -= DX;
  FXRight -= DX;
  FYTop -= DY;
  FYBottom -= DY;
  // Moves on even when a limit cut the step short, so dragging back takes effect at once instead
  // of first making up the lost distance.
  FDragPoint = TPoint{X, Y};
  // Adds the steps as shortened, not as requested, so the sum matches what the edges really moved.
  FAccumulatorX += DX;
  FAccumulatorY += DY;
  ClearLabelAndInvalidate();
}

void TGlobalSpectrumWindow::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (Button == mbLeft) {
    SetCursor(FIsHorizontalExpansion || FIsVerticalExpansion ? crCross : crArrow);
    // The End methods clear their state flag before the base class gets the event.
    if (FIsZoomedState)
      EndZoom(X, Y);
    else if (FIsScrolledState)
      EndScroll(X, Y);
    else if (FIsLasso)
      EndLasso(X, Y);
  }
  TAutoSizeWindow::MouseUp(Button, Shift, X, Y);
}

// Turns the finished rectangle into a new visible range, or treats it as a click if it is too
// small.
void TGlobalSpectrumWindow::EndZoom(int32_t X, int32_t Y) {
  FIsZoomedState = false;
  SetMouseCapture(false);
  RemoveOverlay(ZoomRectLayer);
  TRect r = FShowRect;
  // The rectangle may have been drawn towards any side, so its corners are put in order before its
  // size is tested.
  if (r.Left > r.Right) std::swap(r.Left, r.Right);
  if (r.Top > r.Bottom) std::swap(r.Top, r.Bottom);
  FShowRect = r;
  const TRect& sr = FSpectrumRect;
  if (sr.Width() > 0 && sr.Height() > 0) {
    // One short side is enough: a rectangle of 200 × 5 pixels is a click. It reports the data
    // position under the mouse; with two or more spectra FYTop stands in for y.
    if (r.Width() < MinZoomPixels || r.Height() < MinZoomPixels) {
      const float x = DataAt(FXLeft, FXRight, X, sr.Left, sr.Width());
      const float y = Count() < 2 ? DataAt(FYTop, FYBottom, Y, sr.Top, sr.Height()) : FYTop;
      if (OnBoundaryMove) OnBoundaryMove(x, y);
    } else {
      float xLeft = DataAt(FXLeft, FXRight, r.Left, sr.Left, sr.Width());
      float xRight = DataAt(FXLeft, FXRight, r.Right, sr.Left, sr.Width());
      float yTop = DataAt(FYTop, FYBottom, r.Top, sr.Top, sr.Height());
      float yBottom = DataAt(FYTop, FYBottom, r.Bottom, sr.Top, sr.Height());
      // The vertical range is kept when two or more spectra share the plot or vertical expansion
      // is off; only the horizontal part of the rectangle counts then.
      if (Count() >= 2 || !FIsVerticalExpansion) {
        yTop = FYTop;
        yBottom = FYBottom;
      }
      if (!FIsHorizontalExpansion) {
        xLeft = FXLeft;
        xRight = FXRight;
      }
      SetVisibleRange(FIsScaleX, FIsScaleY, xLeft, yTop, xRight, yBottom);
      if (OnBoundaryResize) OnBoundaryResize(xLeft, yTop, xRight, yBottom);
    }
  }
  ClearLabelAndInvalidate();
}

void TGlobalSpectrumWindow::EndScroll(int32_t X, int32_t Y) {
  FIsScrolledState = false;
  SetMouseCapture(false);
  // Measured from the press, so a long drag that returns to within 2 pixels in both directions is
  // undone as well. Adding the sums reverses the subtractions made in ScrollTo.
  if (std::abs(X - FClickPoint.X) <= ScrollSlack && std::abs(Y - FClickPoint.Y) <= ScrollSlack) {
    // A click is no scroll: the view goes back to where it started.
    FXLeft += FAccumulatorX;
    FXRight += FAccumulatorX;
    FYTop += FAccumulatorY;
    FYBottom += FAccumulatorY;
    if (FAccumulatorX != 0 || FAccumulatorY != 0) ClearLabelAndInvalidate();
  } else if (OnBoundaryMove) {
    // Here the event gets the total shift in data units, and the edges have moved by its negative;
    // EndZoom passes it a data position instead.
    OnBoundaryMove(FAccumulatorX, FAccumulatorY);
  }
}

// Closes the lasso into a region and offers it to each spectrum, which decides for itself whether
// it is hit. The points stay in the list until the next lasso clears it.
void TGlobalSpectrumWindow::EndLasso(int32_t X, int32_t Y) {
  FIsLasso = false;
  SetMouseCapture(false);
  RemoveOverlay(LassoLayer);
  std::vector<TPoint> points;
  for (int32_t i = 0; i < FLassoPoint.Count(); ++i)
    points.push_back(UnpackLassoPoint(FLassoPoint.getAsLongint(i)));
  const TRegion region = CreatePolygonRgn(points, ALTERNATE);
  for (int32_t i = 0; i < Count(); ++i) {
    TSpectrum* s = Spectrum(i);
    if (s != nullptr && s->SelectedByLasso(region, TPoint{X, Y}, this)) {
      if (OnSelection) OnSelection(s);
      Invalidate();
    }
  }
}

void TGlobalSpectrumWindow::PaintZoomRect(TCanvas* Canvas) const {
  // Works on an ordered copy, because FShowRect must keep its fixed and its moving corner apart
  // while the drag goes on.
  TRect r = FShowRect;
  if (r.Left > r.Right) std::swap(r.Left, r.Right);
  if (r.Top > r.Bottom) std::swap(r.Top, r.Bottom);
  if (r.Width() == 0 || r.Height() == 0) return;
  Canvas->Pen()->SetColor(clBlack);
  // With a black pen this mode inverts the pixels beneath, so the frame shows on any colour. The
  // pen goes back to pmCopy afterwards for later drawing.
  Canvas->Pen()->SetMode(pmNotXor);
  Canvas->MoveTo(r.Left, r.Top);
  Canvas->LineTo(r.Right, r.Top);
  Canvas->LineTo(r.Right, r.Bottom);
  Canvas->LineTo(r.Left, r.Bottom);
  Canvas->LineTo(r.Left, r.Top);
  Canvas->Pen()->SetMode(pmCopy);
}

void TGlobalSpectrumWindow::PaintLasso(TCanvas* Canvas) const {
  Canvas->Pen()->SetColor(clBlack);
  Canvas->Pen()->SetMode(pmCopy);
  for (int32_t i = 0; i < FLassoPoint.Count(); ++i) {
    const TPoint p = UnpackLassoPoint(FLassoPoint.getAsLongint(i));
    if (i == 0)
      Canvas->MoveTo(p.X, p.Y);
    else
      Canvas->LineTo(p.X, p.Y);
  }
}

void TGlobalSpectrumWindow::DblClick() {
  if (FCanRestoreSpectrum) {
    Perform(WM_SPECTRUMFULLVIEW);
    if (OnBoundaryResize) OnBoundaryResize(FXLeft, FYTop, FXRight, FYBottom);
  }
  TAutoSizeWindow::DblClick();
}

void TGlobalSpectrumWindow::MouseLeave() {
  FreeCursorHint();
  TAutoSizeWindow::MouseLeave();
}

// An undefined argument keeps the present edge, so ZoomSpectrum(2, UndefReal, 5, UndefReal)
// changes x alone. The x edges are swapped if they run against FXAscendent: on a descending axis
// that call shows 5 to 2.
void TGlobalSpectrumWindow::ZoomSpectrum(float XLeft, float YTop, float XRight, float YBottom) {
  if (XLeft == UndefReal) XLeft = FXLeft;
  if (YTop == UndefReal) YTop = FYTop;
  if (XRight == UndefReal) XRight = FXRight;
  if (YBottom == UndefReal) YBottom = FYBottom;
  if ((FXAscendent && XLeft > XRight) || (!FXAscendent && XLeft < XRight)) std::swap(XLeft, XRight);
  SetVisibleRange(FIsScaleX, FIsScaleY, XLeft, YTop, XRight, YBottom);
  Invalidate();
}

// Creates the readout with its right edge on that of the client area, directly below it. MouseMove
// calls this only while no hint exists.
void TGlobalSpectrumWindow::ShowCursorHint() {
  MouseMoveHint = new TGraphHintWindow(this);
  MouseMoveHint->OnPaint = [this](TObject* Sender, TCanvas* Canvas) { PaintCursorHint(Sender, Canvas); };
  MouseMoveHint->SetColor(clMoneyGreen);
  TCanvas* canvas = Canvas();
  const int32_t th = canvas->TextHeight("1");
  // One line high for several spectra and three lines for one: with a text height of 13 that is 15
  // or 41 pixels.
  const int32_t height = Count() > 1 ? th + 2 : 3 * th + 2;
  auto text = [](const AnsiString& name, float v) { return name + ": " + RealToTextStyle(4, v); };
  int32_t w = 0;
  // Measures the texts at both ends of each range, so that the width suits values in between
  // without resizing on every move.
  for (const AnsiString& t :
       {text(FXName, FXLeft), text(FXName, FXRight), text(FYName, FYTop), text(FYName, FYBottom),
        text(SCursorCaption, FYTop), text(SCursorCaption, FYBottom)})
    w = std::max(w, canvas->TextWidth(t));
  const TPoint corner = ClientToScreen(TPoint{ClientWidth(), ClientHeight()});
  MouseMoveHint->ActivateHint(TRect{corner.X - w - 4, corner.Y, corner.X, corner.Y + height});
}

void TGlobalSpectrumWindow::FreeCursorHint() {
  // Deleting nullptr does nothing, so this may be called at any time. The reset lets MouseMove
  // create a new hint.
  delete MouseMoveHint;
  MouseMoveHint = nullptr;
}

// Treats the mouse as resting when two ticks find it at the same x, then reports the position and
// labels a nearby peak.
void TGlobalSpectrumWindow::MouseStopTimer(TObject*) {
  ++FTickCount;
  if (MouseMoveHint != nullptr) {
    const TPoint c = ScreenToClient(GetCursorPos());
    // Removes the readout when the window is hidden or the mouse is no longer over the client
    // area.
    if (!Showing() || c.X < 0 || c.Y < 0 || c.X >= ClientWidth() || c.Y >= ClientHeight()) {
      FreeCursorHint();
      return;
    }
  }
  // At a count of 1 there is no earlier position to compare with yet.
  if (FTickCount == 1) return;
  const TPoint p = ScreenToClient(GetMessagePos());
  if (p.X < 0 || p.X > ClientWidth() || p.Y < 0 || p.Y > ClientHeight()) return;
  // Only x is compared, so a purely vertical movement still counts as resting.
  if (p.X == FLastCursorPosition) {
    float x, y;
    XYFromPoint(p, x, y);
    if (OnMouseStop) OnMouseStop(x, y);
    const int32_t main = MainSpectrumIndex();
    // The order of the tests matters: main is checked before it serves as an index, and x is
    // compared with the last label only after the peak search, so the same peak isn't labelled
    // again on every tick.
    if (main >= 0 && FShowLabel && Spectrum(main)->FindNearestPeak(x, y) && x != FLastXDefined &&
        (Count() == 1 || FMDType != sdPerspective))
      DisplayLabel(x, y);
  }
  FLastCursorPosition = p.X;
}

void TGlobalSpectrumWindow::DisplayLabel(float X, float Y) {
  // The paint draws the label where it is kept; a new position replaces the old label.
  FLastXDefined = X;
  FLastYDefined = Y;
  Invalidate();
  if (MouseMoveHint == nullptr) return;
  const int32_t th = Canvas()->TextHeight("1");
  TRect r = MouseMoveHint->BoundsRect();
  // The label needs six text lines: three for the readout, one for the caption and two for the
  // values. The difference between outer and client height is added so that the border doesn't eat
  // into them.
  if (MouseMoveHint->ClientHeight() < 6 * th)
    r.Bottom = r.Top + 6 * th + (r.Height() - MouseMoveHint->ClientHeight());
  const int32_t workWidth = GetSystemMetrics(SM_CXFULLSCREEN), workHeight = GetSystemMetrics(SM_CYFULLSCREEN);
  // The taller hint may reach past the screen, so it is pushed back in by the overhang.
  if (r.Right > workWidth) OffsetRect(r, workWidth - r.Right, 0);
  if (r.Bottom > workHeight) OffsetRect(r, 0, workHeight - r.Bottom);
  MouseMoveHint->SetBounds(r.Left, r.Top, r.Width(), r.Height());
  MouseMoveHint->Invalidate();
}

void TGlobalSpectrumWindow::DrawPeakLabel(TCanvas* Canvas, float X, float Y) {
  // Equal edges are refused here and on the next line because both ranges are divisors below; an
  // undefined position means there is no label.
  if (Canvas == nullptr || (Count() > 1 && FMDType == sdPerspective) || X == UndefReal) return;
  if (Y == UndefReal || FXRight == FXLeft || FYBottom == FYTop) return;
  const int32_t main = MainSpectrumIndex();
  if (main < 0) return;
  const TColor labelColor = Spectrum(main)->LabelColor();
  // The canvas is shared with the rest of the paint, so pen and brush are put back at the end.
  const TColor penColor = Canvas->Pen()->Color(), brushColor = Canvas->Brush()->Color();
  const TPenMode penMode = Canvas->Pen()->Mode();
  TRect r = FSpectrumRect;
  // In column mode the label belongs to the lowest strip: with three spectra in 300 pixels, the
  // bottom 100.
  if (FMDType == sdColumn && Count() > 1) r.Top = r.Bottom - r.Height() / Count();
  Canvas->Pen()->SetMode(pmNotXor);
  Canvas->Brush()->SetColor(labelColor);
  Canvas->Pen()->SetColor(clWhite);
  // The reverse of DataAt, from data value to pixel. The y position is raised by 2 pixels so that
  // the marker clears the peak.
  const int32_t gx = r.Left + Round((double(X) - FXLeft) * r.Width() / (double(FXRight) - FXLeft));
  const int32_t gy = r.Top + Round((double(Y) - FYTop) * r.Height() / (double(FYBottom) - FYTop)) - 2;
  // Type 0 is a small triangle with its tip pointing down at the peak, type 1 a vertical line over
  // the full plot height, even in column mode. Other types draw nothing.
  if (FLabelType == 0) {
    Canvas->Polygon({TPoint{gx, gy}, TPoint{gx - 3, gy - 6}, TPoint{gx + 3, gy - 6}});
  } else if (FLabelType == 1) {
    Canvas->Pen()->SetColor(labelColor);
    Canvas->MoveTo(gx, FSpectrumRect.Top);
    Canvas->LineTo(gx, FSpectrumRect.Bottom);
  }
  FLastXDefined = X;
  FLastYDefined = Y;
  Canvas->Pen()->SetColor(penColor);
  Canvas->Brush()->SetColor(brushColor);
  Canvas->Pen()->SetMode(penMode);
}

// Paints the readout from the values MouseMove stored, then the peak label if one has been set.
void TGlobalSpectrumWindow::PaintCursorHint(TObject* Sender, TCanvas* Canvas) {
  try {
    auto* hint = dynamic_cast<TControl*>(Sender);
    if (hint == nullptr) return;
    Canvas->Brush()->SetColor(hint->Color());
    Canvas->FillRect(hint->ClientRect());
    if (FCurrentX == UndefReal && FCurrentY == UndefReal) return;
    const int32_t th = Canvas->TextHeight("1");
    const AnsiString xCaption = FXName + ": ", yCaption = FYName + ": ",
                     cursorCaption = AnsiString(SCursorCaption) + ": ";
    const int32_t w = std::max(
        {Canvas->TextWidth(xCaption), Canvas->TextWidth(yCaption), Canvas->TextWidth(cursorCaption)});
    Canvas->TextOut(1, 1, xCaption);
    Canvas->TextOut(1, th + 1, yCaption);
    Canvas->TextOut(1, 2 * th + 1, cursorCaption);
    float x = FCurrentX;
    // Rounded before the spectrum is asked for its value, so a mouse at 4.6 shows 5 and the y that
    // belongs to 5.
    if (FIsShowInteger && x != UndefReal) x = static_cast<float>(std::nearbyint(x));
    Canvas->TextOut(w + 1, 1, RealToText(x));
    const int32_t main = MainSpectrumIndex();
    // The second row is the main spectrum's value at x, while the third is the height of the mouse
    // itself.
    if (main >= 0) Canvas->TextOut(w + 1, th + 1, RealToText(Spectrum(main)->GetYValue(x)));
    Canvas->TextOut(w + 1, 2 * th + 1, RealToText(FCurrentY));
    // These rows start at the fourth line and so need the height that DisplayLabel gives the hint.
    if (FLastXDefined != UndefReal && FLastYDefined != UndefReal) {
      const TColor fontColor = Canvas->Font()->Color();
      Canvas->Font()->SetColor(clBlue);
      const TRect client = hint->ClientRect();
      Canvas->TextOut((client.Width() - Canvas->TextWidth(SLabelCaption)) / 2, 3 * th, SLabelCaption);
      Canvas->Font()->SetColor(fontColor);
      Canvas->TextOut(1, 4 * th + 1, xCaption);
      Canvas->TextOut(1, 5 * th + 1, yCaption);
      Canvas->TextOut(w + 1, 4 * th + 1, RealToText(FLastXDefined));
      Canvas->TextOut(w + 1, 5 * th + 1, RealToText(FLastYDefined));
    }
  } catch (...) {
    // The readout is only a help: a failure leaves it as far as it got.
  }
}
