/*
 * Draws a simple shape in its own pen and brush and stores both with the shape kind in a stream.
 * SetData creates the pen and brush, so it has to run before loading, saving or setting their
 * properties. Drawing and streaming run the base class's part first and then add their own.
 */
#include "printing/shapeobject.h"

#include <algorithm>

#include "platform/rtl/exception.h"
#include "printing/graphicstream.h"

void TPrimitiveGraphicObject::SetData(float AGraphicWidth, float AGraphicHeight, float ALeft, float ATop,
                                      float ARight, float ABottom, int32_t APixPerCm, int32_t ADataVersion,
                                      TObject* AData) {
  TGraphicObject::SetData(AGraphicWidth, AGraphicHeight, ALeft, ATop, ARight, ABottom, APixPerCm,
                          ADataVersion, AData);
  FShapePen = std::make_unique<TPen>();
  FShapeBrush = std::make_unique<TBrush>();
  FShape = stEllipse;
}

// The canvas takes over the shape's pen and brush, and they are not put back afterwards.
void TPrimitiveGraphicObject::Draw(TCanvas* DrawCanvas, TCanvas* RefCanvas) {
  TGraphicObject::Draw(DrawCanvas, RefCanvas);
  if (!FShapePen) return;
  TRect r = CanvasRect();
  DrawCanvas->SetPen(FShapePen.get());
  DrawCanvas->SetBrush(FShapeBrush.get());
  const int32_t p = FShapePen->Width();
  // Half the pen width is kept free at each side so that a thick outline stays within the
  // rectangle. For edges 0 to 100 and a pen of 4, left is 2 and width is 97.
  int32_t left = r.Left + p / 2, top = r.Top + p / 2;
  int32_t width = r.Right - r.Left - p + 1, height = r.Bottom - r.Top - p + 1;
  // Width 0 still draws a line one pixel wide, so the size is reduced to what a pen of 1 gets: 100
  // instead of 101 for edges 0 to 100.
  if (p == 0) {
    --width;
    --height;
  }
  // The shorter side sets the size of the equal-sided shapes, which are centred: in 200 x 100 a
  // circle has side 100 and moves right by 50. It also sets the corner rounding.
  const int32_t s = std::min(width, height);
  if (FShape == stSquare || FShape == stRoundSquare || FShape == stCircle) {
    left += (width - s) / 2;
    top += (height - s) / 2;
    width = height = s;
  }
  switch (FShape) {
    case stRectangle:
    case stSquare:
      DrawCanvas->Rectangle(left, top, left + width, top + height);
      break;
    case stRoundRect:
    case stRoundSquare:
      DrawCanvas->RoundRect(left, top, left + width, top + height, s / 4, s / 4);
      break;
    case stEllipse:
    case stCircle:
      DrawCanvas->Ellipse(left, top, left + width, top + height);
      break;
  }
}

int32_t TPrimitiveGraphicObject::SaveToStream(TStream& Stream) {
  if (!FShapePen) return -1;
  int32_t n = TGraphicObject::SaveToStream(Stream);
  if (n < 0) return -1;
  try {
    // The order and widths of these values are the stored format; LoadFromStream must read them in
    // the same way.
    TGraphicStreamWriter w(Stream);
    w.Int32(FShapePen->Color());
    w.Int32(FShapePen->Width());
    w.Byte(FShapePen->Style());
    w.Int32(FShapeBrush->Color());
    w.Byte(FShapeBrush->Style());
    w.Byte(FShape);
    return n + w.Count();
  } catch (const Exception&) {
    return -1;
  }
}

int32_t TPrimitiveGraphicObject::LoadFromStream(TStream& Stream) {
  if (!FShapePen) return -1;
  int32_t n = TGraphicObject::LoadFromStream(Stream);
  if (n < 0) return -1;
  try {
    TGraphicStreamReader r(Stream);
    FShapePen->SetColor(r.Int32());
    FShapePen->SetWidth(r.Int32());
    uint8_t penStyle = r.Byte();
    // Style and shape bytes are checked before the cast, so a value outside the enum is refused
    // with -1. The settings read before it have been applied by then. A new shape placed after
    // stCircle needs the limit below raised.
    if (penStyle > psInsideFrame) return -1;
    FShapePen->SetStyle(static_cast<TPenStyle>(penStyle));
    FShapeBrush->SetColor(r.Int32());
    uint8_t brushStyle = r.Byte();
    if (brushStyle > bsDiagCross) return -1;
    FShapeBrush->SetStyle(static_cast<TBrushStyle>(brushStyle));
    uint8_t shape = r.Byte();
    if (shape > stCircle) return -1;
    FShape = static_cast<TShapeType>(shape);
    return n + r.Count();
  } catch (const Exception&) {
    return -1;
  }
}
