/*
 * Paints one shape with the control's own pen and brush; changing the shape, the pen or the brush
 * asks for a repaint, and Paint derives the geometry from the current size.
 */
#include "platform/gui/shape.h"

#include <algorithm>

TShape::TShape(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetBounds(0, 0, 65, 65);
  FBrush.OnChange = [this](TObject*) { Invalidate(); };
  FPen.OnChange = [this](TObject*) { Invalidate(); };
}

void TShape::SetShape(TShapeType v) {
  if (v == FShape) return;
  FShape = v;
  Invalidate();
}

void TShape::Paint() {
  TCanvas* c = Canvas();
  c->Pen()->Assign(FPen);
  c->Brush()->Assign(FBrush);
  // The pen's width stays inside the control.
  int32_t inset = FPen.Width() / 2;
  int32_t x = inset, y = inset;
  // With a pen 3 wide on a control 65 wide, x is 1 and w is 63, so the shape spans 1 to 64.
  int32_t w = Width() - FPen.Width() + 1, h = Height() - FPen.Width() + 1;
  // For a pen of width 0 the formula above would give one pixel too many.
  if (FPen.Width() == 0) {
    w = Width();
    h = Height();
  }
  if (FShape == stSquare || FShape == stRoundSquare || FShape == stCircle) {
    int32_t side = std::min(w, h);
    x += (w - side) / 2;
    y += (h - side) / 2;
    w = h = side;
  }
  switch (FShape) {
    case stRectangle:
    case stSquare:
      c->Rectangle(x, y, x + w, y + h);
      break;
    case stRoundRect:
    case stRoundSquare: {
      int32_t r = std::min(w, h) / 4;
      c->RoundRect(x, y, x + w, y + h, r, r);
      break;
    }
    case stEllipse:
    case stCircle:
      c->Ellipse(x, y, x + w, y + h);
      break;
  }
}
