/*
 * Draws the chosen sides of a frame over the base object and stores the four side switches after
 * the base object's data. Saving and loading use one byte per side in the same order, and return
 * the bytes of both parts together, or -1 when either part fails.
 */
#include "printing/outlineobject.h"

#include "platform/rtl/exception.h"
#include "printing/graphicstream.h"

void TOutlineGraphicObject::Draw(TCanvas* DrawCanvas, TCanvas* RefCanvas) {
  TGraphicObject::Draw(DrawCanvas, RefCanvas);
  TRect r = CanvasRect();
  int32_t p = Pixels(FPenWidth);
  int32_t h = p / 2;
  DrawCanvas->Pen()->SetColor(FPenColor);
  DrawCanvas->Pen()->SetWidth(p);
  // Moves the lines inwards by about half the pen width, so that a thick pen stays within the
  // rectangle. With Left 0, Right 100 and p 4, h is 2, xl is 2 and xr is 97.
  const int32_t xl = r.Left + h, xr = r.Right + h - p - 1;
  const int32_t yt = r.Top + h, yb = r.Bottom + h - p - 1;
  auto line = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    DrawCanvas->MoveTo(x1, y1);
    DrawCanvas->LineTo(x2, y2);
  };
  if (FShowLeft) line(xl, yt, xl, yb);
  if (FShowRight) line(xr, yt, xr, yb);
  if (FShowTop) line(xl, yt, xr, yt);
  if (FShowBottom) line(xl, yb, xr, yb);
}

int32_t TOutlineGraphicObject::SaveToStream(TStream& Stream) {
  int32_t n = TGraphicObject::SaveToStream(Stream);
  if (n < 0) return -1;
  try {
    TGraphicStreamWriter w(Stream);
    w.Byte(FShowLeft);
    w.Byte(FShowRight);
    w.Byte(FShowTop);
    w.Byte(FShowBottom);
    return n + w.Count();
  } catch (const Exception&) {
    return -1;
  }
}

int32_t TOutlineGraphicObject::LoadFromStream(TStream& Stream) {
  int32_t n = TGraphicObject::LoadFromStream(Stream);
  if (n < 0) return -1;
  try {
    TGraphicStreamReader r(Stream);
    // Each switch is set as soon as it is read, so a failure part way leaves the earlier ones
    // changed.
    FShowLeft = r.Byte() != 0;
    FShowRight = r.Byte() != 0;
    FShowTop = r.Byte() != 0;
    FShowBottom = r.Byte() != 0;
    return n + r.Count();
  } catch (const Exception&) {
    return -1;
  }
}
