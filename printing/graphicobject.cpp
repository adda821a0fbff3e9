/*
 * Holds what the layout objects have in common: position, frame, font and the stream form of
 * these. SetData supplies the layout size and resolution and has to come before Draw, since
 * FPixPerCm starts at 0 and would shrink all coordinates to 0. Stored edges are centimetres or
 * fractions of the layout; CanvasRect turns either into pixels for Draw. Draw leaves its font and
 * line height behind for derived kinds to use, and saving and loading must keep the same field
 * order.
 */
#include "printing/graphicobject.h"

#include <cmath>
#include <mutex>
#include <random>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/screenres.h"
#include "platform/rtl/exception.h"
#include "printing/graphicstream.h"

namespace {

// One random source for every object, seeded once: objects made in the same clock tick still
// get different identifiers.
int32_t NewComponentID() {
  static std::mutex lock;
  static std::mt19937 generator{std::random_device{}()};
  static std::uniform_int_distribution<int32_t> ids(0, 1999999999);
  // Drawing a number changes the generator's state, so threads creating objects at once must take
  // turns.
  std::lock_guard<std::mutex> guard(lock);
  return ids(generator);
}

int32_t Round(double v) {
  return static_cast<int32_t>(std::lround(v));
}

}  // namespace

int32_t GraphicMulDiv(int32_t a, int32_t b, int32_t c) {
  if (c == 0) return -1;
  // The product is formed in 64 bits, as 100000 x 100000 would overflow 32. 5 x 1 / 2 gives 3 and
  // -5 x 1 / 2 gives -3; a zero divisor gives -1.
  return static_cast<int32_t>(std::llround(static_cast<double>(int64_t{a} * b) / c));
}

TGraphicObject::TGraphicObject() : FFont(std::make_unique<TFont>()), FComponentID(NewComponentID()) {
  FFont->SetName("Arial");
  FFont->SetHeight(-12);
  FFont->SetStyle(TFontStyles{});
}

TGraphicObject::~TGraphicObject() = default;

void TGraphicObject::SetData(float AGraphicWidth, float AGraphicHeight, float ALeft, float ATop, float ARight,
                             float ABottom, int32_t APixPerCm, int32_t ADataVersion, TObject*) {
  FGraphicWidth = AGraphicWidth;
  FGraphicHeight = AGraphicHeight;
  FLeft = ALeft;
  FTop = ATop;
  FRight = ARight;
  FBottom = ABottom;
  FPixPerCm = APixPerCm;
  FDataVersion = ADataVersion;
}

void TGraphicObject::WidthHeightChanged(float ANewWidth, float ANewHeight) {
  FGraphicWidth = ANewWidth;
  FGraphicHeight = ANewHeight;
}

TPoint TGraphicObject::ToCanvasCoordinates(float X, float Y) const {
  return TPoint{Round(static_cast<double>(FPixPerCm) * X), Round(static_cast<double>(FPixPerCm) * Y)};
}

int32_t TGraphicObject::Pixels(float cm) const {
  return Round(static_cast<double>(FPixPerCm) * cm);
}

void TGraphicObject::SetFont(const TFont* Value) {
  if (Value != FFont.get()) FFont->Assign(*Value);
}

void TGraphicObject::SetGraphAlign(TGraphAlignment Value) {
  // Converting twice would scale the edges twice, so an unchanged alignment leaves them alone. In
  // a layout 20 cm wide an edge at 5 cm becomes 0.25, and 5 again on the way back. The layout size
  // must be set beforehand, as it is the divisor.
  if (Value == FGraphAlign) return;
  if (Value == naRelative) {
    FLeft /= FGraphicWidth;
    FRight /= FGraphicWidth;
    FTop /= FGraphicHeight;
    FBottom /= FGraphicHeight;
  } else {
    FLeft *= FGraphicWidth;
    FRight *= FGraphicWidth;
    FTop *= FGraphicHeight;
    FBottom *= FGraphicHeight;
  }
  FGraphAlign = Value;
}

TRect TGraphicObject::CanvasRect() const {
  TPoint p1 = ToCanvasCoordinates(LeftAbsolute(), TopAbsolute());
  TPoint p2 = ToCanvasCoordinates(RightAbsolute(), BottomAbsolute());
  return TRect{p1.X, p1.Y, p2.X, p2.Y};
}

void TGraphicObject::Draw(TCanvas* DrawCanvas, TCanvas* RefCanvas) {
  TRect r = CanvasRect();
  if (!FIsTransparent) {
    DrawCanvas->Brush()->SetStyle(bsSolid);
    DrawCanvas->Brush()->SetColor(FBackgroundBrushColor);
    DrawCanvas->FillRect(r);
  }
  int32_t w = Pixels(FPenWidth);
  DrawCanvas->Pen()->SetColor(FPenColor);
  DrawCanvas->Pen()->SetWidth(w);
  DrawCanvas->Pen()->SetStyle(psSolid);
  if (FHasBorder) {
    // A pen paints to both sides of its line, so the line is moved in by half the width to keep
    // the border inside the rectangle. The fifth point repeats the first and closes the frame.
    int32_t h = w / 2;
    DrawCanvas->Polyline({{r.Left + h, r.Top + h},
                          {r.Left + h, r.Bottom - h},
                          {r.Right - h, r.Bottom - h},
                          {r.Right - h, r.Top + h},
                          {r.Left + h, r.Top + h}});
  }
  DrawCanvas->Brush()->SetColor(FBackgroundBrushColor);
  DrawCanvas->Font()->Assign(*FFont);

  int32_t lineHeight = 8;
  // The reference canvas is measured with the font it already has; FFont is not assigned to it
  // here.
  if (RefCanvas) {
    lineHeight = RefCanvas->TextHeight("N");
  } else {
    // The screen's measure of the object's font.
    TBitmap screen;
    screen.SetSize(1, 1);
    screen.Canvas()->Font()->Assign(*FFont);
    lineHeight = screen.Canvas()->TextHeight("N");
  }
  // Converts screen pixels to canvas pixels: 100 pixels per cm on a 96 dpi screen give about 2.65.
  // The default font height of -12 becomes -32, and a line height of 15 becomes 40.
  const double scale = 2.54 * FPixPerCm / ScreenPixelsPerInch.load();
  DrawCanvas->Font()->SetHeight(Round(FFont->Height() * scale));
  FCalcLineHeight = Round(lineHeight * scale);
}

int32_t TGraphicObject::SaveToStream(TStream& Stream) {
  try {
    TGraphicStreamWriter w(Stream);
    w.Int32(FComponentID);
    // The edges are written as stored, so they mean centimetres or fractions according to the
    // alignment byte that follows them.
    w.Single(FLeft);
    w.Single(FTop);
    w.Single(FRight);
    w.Single(FBottom);
    w.Byte(FGraphAlign);
    w.Byte(FIsTransparent);
    w.Byte(FHasBorder);
    w.Int32(FBackgroundBrushColor);
    w.Int32(FPenColor);
    w.Single(FPenWidth);
    return w.Count();
  } catch (const Exception&) {
    return -1;
  }
}

int32_t TGraphicObject::LoadFromStream(TStream& Stream) {
  try {
    TGraphicStreamReader r(Stream);
    FComponentID = r.Int32();
    FLeft = r.Single();
    FTop = r.Single();
    FRight = r.Single();
    FBottom = r.Single();
    uint8_t align = r.Byte();
    // Any byte other than naRelative is read as naAbsolute, so the field never holds a value
    // outside the enumeration.
    FGraphAlign = align == naRelative ? naRelative : naAbsolute;
    FIsTransparent = r.Byte() != 0;
    FHasBorder = r.Byte() != 0;
    FBackgroundBrushColor = r.Int32();
    FPenColor = r.Int32();
    FPenWidth = r.Single();
    return r.Count();
  } catch (const Exception&) {
    return -1;
  }
}
