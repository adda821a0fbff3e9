/*
 * Wraps a frameless tool widget that is shown, hidden and shown again without being rebuilt, with
 * the picture left to OnPaint and the frame drawn by PaintEdge.
 */
#include "editor/ui/ghint.h"

#include <QWidget>

#include "platform/gui/sysmetrics.h"

TGraphHintWindow::TGraphHintWindow(TComponent* AOwner) : TFramedControl(AOwner) {
  QWidget* w = Widget();
  w->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                    Qt::WindowDoesNotAcceptFocus);
  w->setAttribute(Qt::WA_ShowWithoutActivating);
  w->setFocusPolicy(Qt::NoFocus);
  SetColor(clYellow);
  SetEdge(GetSystemMetrics(SM_CXBORDER), BoundsRect());
}

void TGraphHintWindow::ActivateHint(const TRect& Rect) {
  TRect r = Rect;
  const int32_t w = r.Width(), h = r.Height();
  const int32_t sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  if (r.Top + h > sh) r.Top = sh - h;
  if (r.Left + w > sw) r.Left = sw - w;
  // The left and top limits come last so that they win for an oversized hint: 1200 wide on a 1000
  // wide screen gives -200, then 0, and the excess is lost on the right.
  if (r.Left < 0) r.Left = 0;
  if (r.Top < 0) r.Top = 0;
  SetBounds(r.Left, r.Top, w, h);
  Widget()->show();
  Widget()->raise();
}

void TGraphHintWindow::ReleaseHandle() {
  Widget()->hide();
}

void TGraphHintWindow::Paint() {
  Canvas()->Brush()->SetColor(Color());
  if (OnPaint) OnPaint(this, Canvas());
}

void TGraphHintWindow::PaintEdge(TCanvas* canvas) {
  canvas->Brush()->SetColor(clBlack);
  canvas->FrameRect(Rect(0, 0, Width(), Height()));
}
