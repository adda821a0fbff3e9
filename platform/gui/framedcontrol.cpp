/*
 * Keeps a child paint widget inset by the edge width, so that content lives in the inner widget
 * and the outer one shows just the edge. Both paint through PaintWith, which tells them apart by
 * the painter's device.
 */
#include "platform/gui/framedcontrol.h"

#include <QPainter>
#include <algorithm>

#include "platform/gui/control_widgets.h"

TFramedControl::TFramedControl(TComponent* AOwner) : TCustomControl(AOwner) {
  FClient = new TPaintWidget(this, Widget());
  FClient->setFocusPolicy(Qt::NoFocus);
  FClient->setAutoFillBackground(true);
  AddInputWidget(FClient);
  FClient->show();
  ApplyGeometry();
}

void TFramedControl::SetEdge(int32_t value, const TRect& bounds) {
  FEdge = std::max(0, value);
  SetBoundsRect(bounds);
  ApplyGeometry();
  Widget()->update();
}

int32_t TFramedControl::ClientWidth() const {
  return std::max(0, Width() - 2 * FEdge);
}

int32_t TFramedControl::ClientHeight() const {
  return std::max(0, Height() - 2 * FEdge);
}

void TFramedControl::ApplyGeometry() {
  TCustomControl::ApplyGeometry();
  // With a width of 100 and an edge of 3, the client sits at 3, 3 and is 94 wide.
  if (FClient) FClient->setGeometry(FEdge, FEdge, ClientWidth(), ClientHeight());
}

void TFramedControl::PaintWith(QPainter& painter) {
  if (painter.device() == FClient) {
    TCustomControl::PaintWith(painter);
    return;
  }
  if (FEdge == 0) return;
  TControlCanvas canvas;
  canvas.BeginPaint(painter, Width(), Height());
  try {
    PaintEdge(&canvas);
  } catch (...) {
    canvas.EndPaint();
    throw;
  }
  canvas.EndPaint();
}
