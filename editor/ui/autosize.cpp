/*
 * Wraps a changeable edge around a client area and turns mouse events into a popup hint, moving or
 * sizing. Entering may show the hint and the frame, and leaving removes both. A left press
 * captures the mouse and fixes in FGrip what the drag does; moves then act on the bounds until the
 * left button is released. SetHasBorder and SetFramed change the edge relative to its current
 * width, so FIsBorder and FFramed must match what has been added.
 */
#include "editor/ui/autosize.h"

#include <algorithm>

#include "platform/gui/application.h"
#include "platform/gui/sysmetrics.h"

namespace {

int32_t FrameX() {
  return GetSystemMetrics(SM_CXFRAME);
}
int32_t FrameY() {
  return GetSystemMetrics(SM_CYFRAME);
}

TRect Inflated(const TRect& r, int32_t dx, int32_t dy) {
  return Rect(r.Left - dx, r.Top - dy, r.Right + dx, r.Bottom + dy);
}

}  // namespace

TAutoSizeWindow::TAutoSizeWindow(TComponent* AOwner)
    : TFramedControl(AOwner),
      FMinWidthWindow(static_cast<uint16_t>(2 * FrameX() + 10)),
      FMinHeightWindow(static_cast<uint16_t>(2 * FrameY() + 10)) {}

TAutoSizeWindow::~TAutoSizeWindow() {
  delete FDataHint;
}

void TAutoSizeWindow::SetMinWindowWidth(uint16_t v) {
  // The floor leaves at least 10 pixels between the two frame sides: with a frame 4 wide, a
  // request for 5 is stored as 18.
  FMinWidthWindow = static_cast<uint16_t>(std::max<int32_t>(v, 2 * FrameX() + 10));
}

void TAutoSizeWindow::SetMinWindowHeight(uint16_t v) {
  FMinHeightWindow = static_cast<uint16_t>(std::max<int32_t>(v, 2 * FrameY() + 10));
}

void TAutoSizeWindow::SetHasBorder(bool v) {
  // An unchanged value must stop here, or the border would be added to or taken from the edge
  // twice.
  if (v == FIsBorder) return;
  FIsBorder = v;
  const int32_t bx = GetSystemMetrics(SM_CXBORDER), by = GetSystemMetrics(SM_CYBORDER);
  const int32_t s = v ? 1 : -1;
  SetEdge(Edge() + s * bx, Inflated(BoundsRect(), s * bx, s * by));
}

void TAutoSizeWindow::SetFramed(bool On) {
  if (On == FFramed) return;
  int32_t dx = FrameX(), dy = FrameY();
  // A border already forms part of the edge, so only the difference is added: border 1 and frame 4
  // give 1 + 3 = 4.
  if (FIsBorder) {
    dx -= GetSystemMetrics(SM_CXBORDER);
    dy -= GetSystemMetrics(SM_CYBORDER);
  }
  FFramed = On;
  const int32_t s = On ? 1 : -1;
  SetEdge(Edge() + s * dx, Inflated(BoundsRect(), s * dx, s * dy));
}

void TAutoSizeWindow::MouseEnter() {
  TFramedControl::MouseEnter();
  const bool due = (ClientWidth() < FMinSizeToShowHint || ClientHeight() < FMinSizeToShowHint) &&
                   FPaintHint && FDataHint == nullptr;
  if (due && FHintSize < 10) return;
  // Shown before the frame is added, so the hint is placed by the unframed size.
  if (due) ShowDataHint();
  if (FSizeMove) {
    SetFramed(true);
    BringToFront();
    if (CanFocus()) SetFocus();
  }
}

void TAutoSizeWindow::ShowDataHint() {
  FDataHint = new TGraphHintWindow(this);
  FDataHint->OnPaint = FPaintHint;
  const TPoint c = ScreenToClient(Mouse ? Mouse->CursorPos() : TPoint{});
  const int32_t width = Width(), height = Height();
  const int32_t W = std::max<int32_t>(width, FHintSize), H = std::max<int32_t>(height, FHintSize);
  // The hint goes beside the nearest edge: left or right when a side edge is nearer than the top
  // or bottom one, else above or below (top and left win ties).
  int32_t dx = c.X, dy = c.Y;
  bool right = false, bottom = false;
  if (width - c.X < dx) {
    dx = width - c.X;
    right = true;
  }
  if (height - c.Y < dy) {
    dy = height - c.Y;
    bottom = true;
  }
  int32_t X, Y;
  // With a 60 by 40 window, hint size 150 and the pointer at (50, 20), the right edge is 10 away
  // and the top 20, so the hint starts at X = 61, Y = (40 - 150) / 2 = -55.
  if (dx < dy) {
    X = right ? width + 1 : -W - 1;
    Y = (height - H) / 2;
  } else {
    Y = bottom ? height + 1 : -H - 1;
    X = (width - W) / 2;
  }
  const TPoint s = ClientToScreen(Point(X, Y));
  FDataHint->ActivateHint(Rect(s.X, s.Y, s.X + W, s.Y + H));
}

void TAutoSizeWindow::MouseLeave() {
  if (FFramed) SetFramed(false);
  if (FDataHint) {
    delete FDataHint;
    // MouseEnter shows a new hint only while this is null.
    FDataHint = nullptr;
  }
  TFramedControl::MouseLeave();
}

void TAutoSizeWindow::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TFramedControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft || !FSizeMove || FDragging) return;
  FGrip = {};
  if (FFramed) {
    // The frame lies outside the client area, hence negative coordinates at the left and top. A
    // corner sets two sides.
    FGrip.Left = X < 0;
    FGrip.Top = Y < 0;
    FGrip.Right = X >= ClientWidth();
    FGrip.Bottom = Y >= ClientHeight();
  }
  SetMouseCapture(true);
  // Screen coordinates are kept because client coordinates shift as the window itself moves.
  FDragPoint = Mouse ? Mouse->CursorPos() : ClientToScreen(Point(X, Y));
  FDragging = true;
}

void TAutoSizeWindow::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  TFramedControl::MouseMove(Shift, X, Y);
  if (!FDragging) return;
  const TPoint p = Mouse ? Mouse->CursorPos() : ClientToScreen(Point(X, Y));
  if (FGrip.Any()) {
    SizeWithFrame(p);
  } else {
    TRect r = BoundsRect();
    OffsetRect(r, p.X - FDragPoint.X, p.Y - FDragPoint.Y);
    SetBoundsRect(r);
    if (Parent()) Parent()->Repaint();
  }
  FDragPoint = p;
}

void TAutoSizeWindow::SizeWithFrame(const TPoint& cursor) {
  const int32_t dx = cursor.X - FDragPoint.X, dy = cursor.Y - FDragPoint.Y;
  TRect r = BoundsRect();
  // The opposite side stays put and limits the dragged one: Left 100, Right 200, minimum 18 and dx
  // 90 give min(190, 182) = 182.
  if (FGrip.Left) r.Left = std::min(r.Left + dx, r.Right - FMinWidthWindow);
  if (FGrip.Right) r.Right = std::max(r.Right + dx, r.Left + FMinWidthWindow);
  if (FGrip.Top) r.Top = std::min(r.Top + dy, r.Bottom - FMinHeightWindow);
  if (FGrip.Bottom) r.Bottom = std::max(r.Bottom + dy, r.Top + FMinHeightWindow);
  SetBoundsRect(r);
}

void TAutoSizeWindow::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (FDragging && Button == mbLeft) {
    SetMouseCapture(false);
    FDragging = false;
    FGrip = {};
  }
  TFramedControl::MouseUp(Button, Shift, X, Y);
}

void TAutoSizeWindow::PaintEdge(TCanvas* canvas) {
  const TRect all = Rect(0, 0, Width(), Height());
  if (!FFramed) {
    canvas->Brush()->SetColor(clBlack);
    canvas->FrameRect(all);
    return;
  }
  canvas->Brush()->SetColor(clBtnFace);
  canvas->FillRect(all);
  canvas->Brush()->SetColor(clBtnShadow);
  canvas->FrameRect(all);
}
