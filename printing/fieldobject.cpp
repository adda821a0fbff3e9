/*
 * Draws one field of the active document by asking the program's automation objects for it at each
 * drawing. Draw lets the base class paint the frame, finds the field's index if the name is new,
 * opens the document, draws the value and releases the document again, also after an exception.
 * DrawValue then goes one of two ways: a metafile with plain text as its substitute, or text
 * fitted to the rectangle, with lowered digits for formulas. FFieldNo carries the state of the
 * lookup: -1 not yet looked up, -2 not found, otherwise the index.
 */
#include "printing/fieldobject.h"

#include <cmath>

#include "core/undef.h"
#include "platform/graphics/metafile.h"
#include "platform/graphics/screenres.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/dispatch.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/sysutils.h"
#include "plugins/appobject.h"
#include "printing/graphicstream.h"

namespace {

// Drops a final line break (the last two characters when the text ends with a line feed).
AnsiString WithoutFinalBreak(AnsiString s) {
  // "12\r\n" becomes "12"; a text that is just a line feed becomes empty.
  if (!s.empty() && s.back() == '\n') s.resize(s.size() >= 2 ? s.size() - 2 : 0);
  return s;
}

Variant Get(const Variant& object, const char* name, std::vector<Variant> args = {}) {
  // Both flags are passed, so a name is reached whether the object offers it as a property or as a
  // method.
  return DispatchByName(*VarDispatch(object), name, DISPATCH_PROPERTYGET | DISPATCH_METHOD, args);
}

}  // namespace

TZarnFieldGraphicObject::TZarnFieldGraphicObject() = default;

TZarnFieldGraphicObject::~TZarnFieldGraphicObject() {
  CloseDocument();
}

bool TZarnFieldGraphicObject::OpenDocument() {
  try {
    GetAppObject(FVApp);
    if (VarDispatch(FVApp)) FVDoc = Get(FVApp, "ActiveDocument");
  } catch (const Exception&) {
    // A failure to reach the program counts as having no document; the caller just gets false.
    FVDoc = Variant();
  }
  if (VarDispatch(FVDoc)) return true;
  CloseDocument();
  return false;
}

void TZarnFieldGraphicObject::CloseDocument() {
  FVDoc = Variant();
  FVApp = Variant();
}

void TZarnFieldGraphicObject::ResolveField() {
  // Set before the search, so a missing document or field is not searched for again at each
  // drawing. SetFieldName puts -1 back and so allows a new search.
  FFieldNo = -2;
  if (!OpenDocument()) return;
  try {
    const int32_t count = Get(FVDoc, "DataFieldCount").AsInteger();
    for (int32_t i = 0; i < count; ++i) {
      if (!SameText(Get(FVDoc, "DataFieldName", {Variant(i)}).AsString(), FFieldName)) continue;
      FFieldNo = i;
      // GetFieldInfo returns its results through args: slot 0 is the index passed in, slots 1 to 5
      // are read back after the call.
      std::vector<Variant> args{Variant(i),       Variant(FFieldType), Variant(FArraySize),
                                Variant(FIsAtom), Variant(FisRange),   Variant(FIsAutoIncrem)};
      DispatchByName(*VarDispatch(FVDoc), "GetFieldInfo", DISPATCH_METHOD, args);
      FFieldType = args[1].AsInteger();
      FArraySize = args[2].AsInteger();
      FIsAtom = static_cast<int16_t>(args[3].AsInteger());
      FisRange = static_cast<int16_t>(args[4].AsInteger());
      FIsAutoIncrem = static_cast<int16_t>(args[5].AsInteger());
      break;
    }
  } catch (...) {
    CloseDocument();
    throw;
  }
  CloseDocument();
}

AnsiString TZarnFieldGraphicObject::RealText(float value, int32_t realStyle) {
  if (IsUndefReal(value)) return AnsiString();
  if (realStyle >= 0) return FloatToStrF(value, ffFixed, 15, realStyle);
  // The sign is written apart from the absolute value, with a blank for positive numbers, so both
  // signs give texts of equal width.
  return AnsiString(value < 0 ? "-" : " ") + FloatToStrF(std::fabs(value), ffExponent, 10, 4);
}

void TZarnFieldGraphicObject::Draw(TCanvas* DrawCanvas, TCanvas* RefCanvas) {
  try {
    // Besides the frame, the base call sets the canvas font and FCalcLineHeight, which the text
    // output in DrawValue relies on.
    TGraphicObject::Draw(DrawCanvas, RefCanvas);
  } catch (const Exception&) {
    // The value is drawn all the same.
  }
  // ResolveField opens and closes the document for itself, hence the separate OpenDocument below.
  // An index still negative here ends the drawing with the base part.
  if (FFieldNo == -1) ResolveField();
  if (FFieldNo < 0) return;
  if (!OpenDocument()) return;
  try {
    DrawValue(DrawCanvas);
  } catch (...) {
    CloseDocument();
    throw;
  }
  CloseDocument();
}

void TZarnFieldGraphicObject::DrawValue(TCanvas* DrawCanvas) {
  TRect r = CanvasRect();
  // The edges may be stored in either order; the inset and the line loops need Left <= Right and
  // Top <= Bottom.
  if (r.Left > r.Right) std::swap(r.Left, r.Right);
  if (r.Top > r.Bottom) std::swap(r.Top, r.Bottom);
  if (FHasBorder) {
    // At 100 pixels per cm a pen of 0.02 cm is 2 pixels wide, so the value keeps 4 pixels away
    // from each edge.
    const int32_t inset = 2 * Pixels(FPenWidth);
    r = TRect{r.Left + inset, r.Top + inset, r.Right - inset, r.Bottom - inset};
  }
  if (FPrintAsPicture) {
    // At most 1024 x 768 with the object's proportions.
    const double dx = FRight - FLeft, dy = FBottom - FTop;
    int32_t width = 1024, height = 768;
    // Edges 10 apart across and 5 down give h = 512 and a picture of 1024 x 512. With 5 across and
    // 10 down h is 2048, too high, so the width is cut to 384 at height 768. A zero dx takes
    // HUGE_VAL to avoid the division and ends in the second branch.
    const double h = dx != 0 ? dy * 1024 / dx : HUGE_VAL;
    if (std::fabs(h) <= 768) {
      height = static_cast<int32_t>(std::lround(h));
    } else if (dy != 0) {
      width = static_cast<int32_t>(std::lround(dx * 768 / dy));
    }
    const int64_t handle = Get(FVDoc, "GetMetafile",
                               {Variant(FFieldNo), Variant(FPictureType), Variant(width), Variant(height),
                                Variant(FIsXScaleAscendent), Variant(false), Variant(true), Variant(0)})
                               .AsInt64();
    // A zero handle means the field gave no picture; its text is written instead.
    if (handle != 0) {
      // The metafile takes the handle over and deletes it when it goes.
      TMetafile picture;
      picture.SetHandle(reinterpret_cast<HENHMETAFILE>(static_cast<intptr_t>(handle)));
      DrawCanvas->StretchDraw(r, &picture);
      return;
    }
    const AnsiString text = Get(FVDoc, "AsText", {Variant(FFieldNo)}).AsString();
    TStringList lines;
    lines.SetText(text);
    int32_t y = r.Top;
    // Only lines that fit whole are written: with 50 pixels of height and lines of 20, two appear.
    for (int32_t i = 0; i < lines.Count() && y + FCalcLineHeight <= r.Bottom; ++i) {
      DrawCanvas->TextOut(r.Left, y, lines.Strings(i));
      y += FCalcLineHeight;
    }
    return;
  }
  const AnsiString text = WithoutFinalBreak(ValueText());
  if (!text.empty()) WriteLines(DrawCanvas, r, text);
}

AnsiString TZarnFieldGraphicObject::ValueText() {
  // These three types are formatted by FRealStyle; the others show the document's own text
  // unchanged.
  if (FFieldType != 3 && FFieldType != 4 && FFieldType != 11)
    return Get(FVDoc, "AsText", {Variant(FFieldNo)}).AsString();
  const Variant data = Get(FVDoc, "Data", {Variant(FFieldNo)});
  // Of an array just the first element is shown. The bounds test sends an empty array on to the
  // AsText way below.
  if (VarIsArray(data) && VarArrayHighBound(data, 1) >= VarArrayLowBound(data, 1)) {
    const Variant first = VarArrayGet(data, {VarArrayLowBound(data, 1)});
    return RealText(static_cast<float>(first.AsDouble()), FRealStyle);
  }
  if (!data.IsEmpty() && !data.IsNull() && !VarIsArray(data))
    return RealText(static_cast<float>(data.AsDouble()), FRealStyle);
  AnsiString text = WithoutFinalBreak(Get(FVDoc, "AsText", {Variant(FFieldNo)}).AsString());
  double value = 0;
  // Text that reads as a number is given the chosen decimals, so "3.14159" with FRealStyle 2
  // becomes "3.14"; other text stays as it is.
  if (FRealStyle >= 0 && TryStrToFloat(text, value)) text = FloatToStrF(value, ffFixed, 15, FRealStyle);
  return text;
}

void TZarnFieldGraphicObject::WriteLines(TCanvas* DrawCanvas, const TRect& r, const AnsiString& text) {
  TFont saved;
  saved.Assign(*DrawCanvas->Font());
  const bool formula = SameText(FFieldName, "BRUTTO-FORMULA") || FFormulaField;
  try {
    DrawCanvas->Font()->Assign(*FFont);
    // The size is scaled from screen to canvas resolution: 10 points at 100 pixels per cm and a 96
    // dpi screen give 10 x 254 / 96, rounded to 26.
    DrawCanvas->Font()->SetSize(GraphicMulDiv(FFont->Size(), Pixels(2.54f), ScreenPixelsPerInch.load()));
    int32_t y = r.Top;
    size_t at = 0;
    while (at < text.size()) {
      // Only the pair CR LF separates lines. Each line is trimmed, then loses characters at its
      // end until it fits the width.
      size_t end = text.find("\r\n", at);
      AnsiString line =
          Trim(std::string_view(text).substr(at, end == std::string::npos ? std::string::npos : end - at));
      at = end == std::string::npos ? text.size() : end + 2;
      while (!line.empty() && DrawCanvas->TextWidth(line) > r.Right - r.Left + 1) line.pop_back();
      const int32_t height = DrawCanvas->TextHeight(line);
      if (formula)
        WriteFormula(DrawCanvas, r.Left, y, line);
      else
        DrawCanvas->TextOut(r.Left, y, line);
      y += height;
      // Tested after writing, so the last line may reach below the rectangle; no line starts below
      // it.
      if (y > r.Bottom) break;
    }
  } catch (...) {
    DrawCanvas->Font()->Assign(saved);
    throw;
  }
  DrawCanvas->Font()->Assign(saved);
}

void TZarnFieldGraphicObject::WriteFormula(TCanvas* DrawCanvas, int32_t x, int32_t y, AnsiString line) {
  const int32_t size = DrawCanvas->Font()->Size();
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  // Each round takes a run of non-digits and then a run of digits: "C6H12" is written as C, 6, H,
  // 12. Once the non-digits are gone, the rest starts with a digit, so each round shortens the
  // line and the loop ends.
  while (!line.empty()) {
    size_t n = 0;
    while (n < line.size() && !isDigit(line[n])) ++n;
    const AnsiString letters = line.substr(0, n);
    line.erase(0, n);
    DrawCanvas->TextOut(x, y, letters);
    x += DrawCanvas->TextWidth(letters);
    const int32_t hh = DrawCanvas->TextHeight(letters);
    if (line.empty()) break;
    n = 0;
    while (n < line.size() && isDigit(line[n])) ++n;
    const AnsiString digits = line.substr(0, n);
    line.erase(0, n);
    DrawCanvas->Font()->SetSize(static_cast<int32_t>(std::lround(size * 2.0 / 3)));
    // The smaller digits are moved down by the difference in height, so their lower edge meets
    // that of the letters. The full size must come back afterwards for the next letters.
    DrawCanvas->TextOut(x, y + hh - DrawCanvas->TextHeight(digits), digits);
    x += DrawCanvas->TextWidth(digits);
    DrawCanvas->Font()->SetSize(size);
  }
}

int32_t TZarnFieldGraphicObject::SaveToStream(TStream& Stream) {
  int32_t n = TGraphicObject::SaveToStream(Stream);
  if (n < 0) return -1;
  try {
    TGraphicStreamWriter w(Stream);
    w.Font(*FFont);
    w.Str32(FFieldName);
    w.Int32(FPictureType);
    w.Byte(FIsXScaleAscendent);
    w.Byte(FPrintAsPicture);
    w.Byte(FFormulaField);
    w.Int32(FRealStyle);
    return n + w.Count();
  } catch (const Exception&) {
    return -1;
  }
}

int32_t TZarnFieldGraphicObject::LoadFromStream(TStream& Stream) {
  int32_t n = TGraphicObject::LoadFromStream(Stream);
  if (n < 0) return -1;
  try {
    TGraphicStreamReader r(Stream);
    r.Font(*FFont);
    // Goes through the setter so that FFieldNo falls back to -1 and the loaded name is looked up
    // at the next drawing.
    SetFieldName(r.Str32());
    FPictureType = r.Int32();
    FIsXScaleAscendent = r.Byte() != 0;
    // FDataVersion has to be set through SetData before loading, as it decides which bytes are
    // expected. Version 9 data holds FPrintAsPicture but neither of the next two, which then keep
    // their present values. SaveToStream writes all three, in this order.
    if (FDataVersion > 8) FPrintAsPicture = r.Byte() != 0;
    if (FDataVersion > 9) FFormulaField = r.Byte() != 0;
    if (FDataVersion > 10) FRealStyle = r.Int32();
    return n + r.Count();
  } catch (const Exception&) {
    return -1;
  }
}
