/*
 * Keeps pen, brush and font settings as plain values and turns them into Windows-style
 * descriptions when a canvas needs its device. A typical drawing call fires OnChanging, asks
 * RequiredState for the device, draws if there is one and fires OnChange. RequiredState selects
 * the current pen, brush and font afresh each time, so their setters never touch the device.
 * Pictures load and save through their byte form, and draw themselves when StretchDraw hands them
 * the canvas.
 */
#include "platform/graphics/graphics.h"

#include <cmath>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/fonts.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/streams.h"

namespace {

// Delphi's MulDiv: a * b / c rounded half away from zero.
int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
  if (c == 0) return -1;
  // The product is taken in double, where two 32-bit factors cannot overflow. Negative values are
  // rounded by magnitude, so 2.5 gives 3 and -2.5 gives -3.
  const double v = static_cast<double>(a) * b / c;
  return static_cast<int32_t>(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
}

}  // namespace

int PenModeToRop2(TPenMode mode) {
  // Indexed by the enum value, so the entries must keep the order of TPenMode: pmXor is 14 and
  // picks R2_XORPEN.
  static constexpr int kRop[] = {R2_BLACK,       R2_WHITE,      R2_NOP,         R2_NOT,
                                 R2_COPYPEN,     R2_NOTCOPYPEN, R2_MERGEPENNOT, R2_MASKPENNOT,
                                 R2_MERGENOTPEN, R2_MASKNOTPEN, R2_MERGEPEN,    R2_NOTMERGEPEN,
                                 R2_MASKPEN,     R2_NOTMASKPEN, R2_XORPEN,      R2_NOTXORPEN};
  return kRop[mode];
}

// ---- TPen ----

void TPen::SetColor(TColor value) {
  if (FColor == value) return;
  FColor = value;
  Changed();
}
void TPen::SetWidth(int32_t value) {
  // A negative width is ignored without an event; zero is accepted.
  if (FWidth == value || value < 0) return;
  FWidth = value;
  Changed();
}
void TPen::SetStyle(TPenStyle value) {
  if (FStyle == value) return;
  FStyle = value;
  Changed();
}
void TPen::SetMode(TPenMode value) {
  if (FMode == value) return;
  FMode = value;
  Changed();
}
void TPen::Assign(const TPen& source) {
  FColor = source.FColor;
  FWidth = source.FWidth;
  FStyle = source.FStyle;
  FMode = source.FMode;
  // Fires once for the whole copy, even if nothing differed. The target keeps its own OnChange
  // handler.
  Changed();
}
LOGPEN TPen::LogPen() const {
  // In the order of TPenStyle; psClear becomes PS_NULL, a pen that draws nothing.
  static constexpr uint32_t kStyle[] = {PS_SOLID,      PS_DASH, PS_DOT,        PS_DASHDOT,
                                        PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME};
  return LOGPEN{kStyle[FStyle], TPoint{FWidth, 0}, ColorToRGB(FColor)};
}

// ---- TBrush ----

void TBrush::SetColor(TColor value) {
  // A colour set on a clear brush makes it solid, so even an equal colour must get past this test
  // when the style is bsClear. Hatched styles are kept.
  if (FColor == value && FStyle != bsClear) return;
  FColor = value;
  if (FStyle == bsClear) FStyle = bsSolid;
  Changed();
}
void TBrush::SetStyle(TBrushStyle value) {
  if (FStyle == value) return;
  FStyle = value;
  Changed();
}
void TBrush::SetBitmap(TBitmap* value) {
  // There is no equality test, so setting the same bitmap again still fires OnChange. The bitmap
  // must outlive its use by the brush.
  FBitmap = value;
  Changed();
}
void TBrush::Assign(const TBrush& source) {
  FColor = source.FColor;
  FStyle = source.FStyle;
  // Only the pointer is copied, so both brushes then share one bitmap.
  FBitmap = source.FBitmap;
  Changed();
}
LOGBRUSH TBrush::LogBrush() const {
  const COLORREF c = ColorToRGB(FColor);
  // A bitmap with content wins over the style, even over bsClear; with an empty one the style
  // decides.
  if (FBitmap != nullptr && !FBitmap->Empty()) return LOGBRUSH{BS_PATTERN, c, 0};
  switch (FStyle) {
    case bsSolid:
      return LOGBRUSH{BS_SOLID, c, 0};
    case bsClear:
      return LOGBRUSH{BS_NULL, c, 0};
    case bsHorizontal:
      return LOGBRUSH{BS_HATCHED, c, HS_HORIZONTAL};
    case bsVertical:
      return LOGBRUSH{BS_HATCHED, c, HS_VERTICAL};
    case bsFDiagonal:
      return LOGBRUSH{BS_HATCHED, c, HS_FDIAGONAL};
    case bsBDiagonal:
      return LOGBRUSH{BS_HATCHED, c, HS_BDIAGONAL};
    case bsCross:
      return LOGBRUSH{BS_HATCHED, c, HS_CROSS};
    case bsDiagCross:
      return LOGBRUSH{BS_HATCHED, c, HS_DIAGCROSS};
  }
  return LOGBRUSH{BS_SOLID, c, 0};
}

// ---- TFont ----

TFont::TFont() {
  // In Windows a negative height measures the characters without internal leading. At 96 pixels
  // per inch, -11 reads back as 8 points.
  FLogFont.lfHeight = -11;
  FLogFont.lfWeight = FW_NORMAL;
  FLogFont.lfCharSet = DEFAULT_CHARSET;
  SetFaceName(FLogFont, u"MS Sans Serif");
}

AnsiString TFont::Name() const {
  return WideToAnsi(FaceNameOf(FLogFont));
}
void TFont::SetName(const AnsiString& value) {
  if (value.empty() || value == Name()) return;
  SetFaceName(FLogFont, AnsiToWide(value));
  Changed();
}
void TFont::SetHeight(int32_t value) {
  if (FLogFont.lfHeight == value) return;
  FLogFont.lfHeight = value;
  Changed();
}
int32_t TFont::Size() const {
  // For the default font, -11 * 72 / 96 is -8.25, rounded to -8 and negated to 8. A positive
  // lfHeight gives a negative size.
  return -MulDiv(FLogFont.lfHeight, 72, FPixelsPerInch);
}
void TFont::SetSize(int32_t value) {
  // 8 points at 96 pixels per inch make 10.67, rounded to 11 and stored as -11. Only the height is
  // stored, so a later SetPixelsPerInch changes what Size answers, not the height.
  SetHeight(-MulDiv(value, FPixelsPerInch, 72));
}
TFontStyles TFont::Style() const {
  TFontStyles s;
  if (FLogFont.lfWeight >= FW_BOLD) s.Include(fsBold);
  if (FLogFont.lfItalic != 0) s.Include(fsItalic);
  if (FLogFont.lfUnderline != 0) s.Include(fsUnderline);
  if (FLogFont.lfStrikeOut != 0) s.Include(fsStrikeOut);
  return s;
}
void TFont::SetStyle(TFontStyles value) {
  // Leaving early keeps an unusual weight: a font of weight 900 set to bold again stays at 900,
  // while adding italic rewrites it to FW_BOLD, which is 700.
  if (value == Style()) return;
  FLogFont.lfWeight = value.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
  FLogFont.lfItalic = value.Contains(fsItalic) ? 1 : 0;
  FLogFont.lfUnderline = value.Contains(fsUnderline) ? 1 : 0;
  FLogFont.lfStrikeOut = value.Contains(fsStrikeOut) ? 1 : 0;
  Changed();
}
void TFont::SetCharset(TFontCharset value) {
  if (FLogFont.lfCharSet == value) return;
  FLogFont.lfCharSet = value;
  Changed();
}
TFontPitch TFont::Pitch() const {
  // The low two bits hold the pitch; the upper ones hold the font family.
  switch (FLogFont.lfPitchAndFamily & 0x03) {
    case VARIABLE_PITCH:
      return fpVariable;
    case FIXED_PITCH:
      return fpFixed;
    default:
      return fpDefault;
  }
}
void TFont::SetPitch(TFontPitch value) {
  if (value == Pitch()) return;
  const uint8_t bits = value == fpVariable ? VARIABLE_PITCH : value == fpFixed ? FIXED_PITCH : DEFAULT_PITCH;
  // Replaces the pitch bits alone: 0x22, a variable pitch, becomes 0x21 for fpFixed.
  FLogFont.lfPitchAndFamily = static_cast<uint8_t>((FLogFont.lfPitchAndFamily & ~0x03) | bits);
  Changed();
}
void TFont::SetColor(TColor value) {
  if (FColor == value) return;
  FColor = value;
  Changed();
}
void TFont::SetOrientation(int32_t value) {
  // Both fields are compared because SetLogFont can leave them different, while Orientation reads
  // only lfEscapement.
  if (FLogFont.lfEscapement == value && FLogFont.lfOrientation == value) return;
  FLogFont.lfEscapement = value;
  FLogFont.lfOrientation = value;
  Changed();
}
void TFont::SetLogFont(const LOGFONTW& value) {
  // The colour and PixelsPerInch are not part of a LOGFONTW and stay as they were.
  FLogFont = value;
  Changed();
}
void TFont::Assign(const TFont& source) {
  FLogFont = source.FLogFont;
  FColor = source.FColor;
  FPixelsPerInch = source.FPixelsPerInch;
  Changed();
}

// ---- TGraphic ----

void TGraphic::SetTransparent(bool value) {
  if (FTransparent == value) return;
  FTransparent = value;
  Changed();
}

void TGraphic::LoadFromStream(TStream& stream) {
  // With size 100 and position 40, 60 bytes are read. At the end of the stream LoadFromBytes still
  // runs, with an empty string, so the picture class decides what that means.
  const int64_t rest = stream.Size() - stream.Position();
  LoadFromBytes(rest > 0 ? stream.ReadBytes(rest) : std::string());
}

void TGraphic::SaveToStream(TStream& stream) const {
  const std::string bytes = SaveToBytes();
  if (!bytes.empty()) stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
}

void TGraphic::LoadFromFile(const AnsiString& fileName) {
  TFileStream stream(fileName, fmOpenRead);
  LoadFromStream(stream);
}

void TGraphic::SaveToFile(const AnsiString& fileName) const {
  // The picture is encoded in memory first, so if that throws, the file has not been touched.
  TMemoryStream stream;
  SaveToStream(stream);
  stream.SaveToFile(fileName);
}

// ---- TCanvas ----

TCanvas::TCanvas() {
  // A font change is passed on as a canvas change, outside any drawing call. The lambda holds
  // this, which stays valid because the canvas owns the font and cannot be copied.
  FFont.OnChange = [this](TObject*) { Changed(); };
}

TCanvas::~TCanvas() = default;

void TCanvas::Changing() {
  if (OnChanging) OnChanging(this);
}
void TCanvas::Changed() {
  if (OnChange) OnChange(this);
}

void TCanvas::SetHandle(HDC value) {
  FHandle = value;
  // Takes over the device's own position; detaching with null keeps the last one known.
  if (FHandle != nullptr) FPenPos = FHandle->CurrentPosition();
}

HDC TCanvas::RequiredState() {
  // FHandle is private, so an override of CreateHandle supplies its device through SetHandle. The
  // base version does nothing, which leaves null.
  if (FHandle == nullptr) CreateHandle();
  HDC dc = FHandle;
  if (dc == nullptr) return nullptr;
  dc->SelectPen(FPen.LogPen());
  dc->SetROP2(PenModeToRop2(FPen.Mode()));
  const LOGBRUSH lb = FBrush.LogBrush();
  if (lb.lbStyle == BS_PATTERN) {
    // LogBrush answers BS_PATTERN only for a bitmap that is present and not empty, so the pointer
    // needs no test here.
    const QImage pattern = FBrush.Bitmap()->Image();
    dc->SelectBrush(lb, &pattern);
  } else {
    dc->SelectBrush(lb);
  }
  dc->SetBkColor(ColorToRGB(FBrush.Color()));
  // With a style other than bsSolid, the gaps in hatches and dashed pens and the background of
  // text let what lies below show through.
  dc->SetBkMode(FBrush.Style() == bsSolid ? OPAQUE : TRANSPARENT);
  dc->SelectFont(FFont.LogFont());
  dc->SetTextColor(ColorToRGB(FFont.Color()));
  return dc;
}

HDC TCanvas::Handle() {
  return RequiredState();
}

// Does nothing, since RequiredState selects everything again at each call.
void TCanvas::Refresh() {}

TRect TCanvas::ClipRect() {
  HDC dc = RequiredState();
  return dc != nullptr ? dc->GetClipBox() : TRect{};
}

void TCanvas::MoveTo(int32_t x, int32_t y) {
  // Recorded even without a device. Moving draws nothing, so no event fires.
  FPenPos = TPoint{x, y};
  if (HDC dc = RequiredState()) dc->MoveTo(x, y);
}

void TCanvas::LineTo(int32_t x, int32_t y) {
  // OnChanging runs before the device is looked up, so a handler that sets another handle affects
  // this very call. Both events fire even without a device.
  Changing();
  if (HDC dc = RequiredState()) dc->LineTo(x, y);
  FPenPos = TPoint{x, y};
  Changed();
}

void TCanvas::Polyline(const std::vector<TPoint>& points) {
  Changing();
  if (HDC dc = RequiredState()) dc->Polyline(points);
  Changed();
}

void TCanvas::Polygon(const std::vector<TPoint>& points) {
  Changing();
  if (HDC dc = RequiredState()) dc->Polygon(points);
  Changed();
}

void TCanvas::PolyBezier(const std::vector<TPoint>& points) {
  Changing();
  if (HDC dc = RequiredState()) dc->PolyBezier(points);
  Changed();
}

void TCanvas::Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  Changing();
  if (HDC dc = RequiredState()) dc->Rectangle(TRect{x1, y1, x2, y2});
  Changed();
}

void TCanvas::RoundRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3) {
  Changing();
  // x3 and y3 are not a corner: as in Windows' RoundRect they are the width and height of the
  // ellipse that rounds the corners.
  if (HDC dc = RequiredState()) dc->RoundRect(TRect{x1, y1, x2, y2}, x3, y3);
  Changed();
}

void TCanvas::Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  Changing();
  if (HDC dc = RequiredState()) dc->Ellipse(TRect{x1, y1, x2, y2});
  Changed();
}

void TCanvas::Arc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4,
                  int32_t y4) {
  // Arc, Chord and Pie pass the same box and two points to ArcShape and differ only in the kind.
  Changing();
  if (HDC dc = RequiredState())
    dc->ArcShape(TGdiDevice::TArcKind::Arc, TRect{x1, y1, x2, y2}, {x3, y3}, {x4, y4});
  Changed();
}

void TCanvas::Chord(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4,
                    int32_t y4) {
  Changing();
  if (HDC dc = RequiredState())
    dc->ArcShape(TGdiDevice::TArcKind::Chord, TRect{x1, y1, x2, y2}, {x3, y3}, {x4, y4});
  Changed();
}

void TCanvas::Pie(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4,
                  int32_t y4) {
  Changing();
  if (HDC dc = RequiredState())
    dc->ArcShape(TGdiDevice::TArcKind::Pie, TRect{x1, y1, x2, y2}, {x3, y3}, {x4, y4});
  Changed();
}

void TCanvas::FillRect(const TRect& r) {
  Changing();
  // PATCOPY paints with the brush alone, so unlike Rectangle this draws no pen outline.
  if (HDC dc = RequiredState()) dc->PatBlt(r, PATCOPY);
  Changed();
}

void TCanvas::FrameRect(const TRect& r) {
  Changing();
  if (HDC dc = RequiredState()) {
    if (r.Right > r.Left && r.Bottom > r.Top) {
      // Four strips one unit thick, painted with the brush. For {0, 0, 10, 5} they are rows 0 and
      // 4 in full, then columns 0 and 9 over rows 1 to 3.
      dc->PatBlt(TRect{r.Left, r.Top, r.Right, r.Top + 1}, PATCOPY);
      dc->PatBlt(TRect{r.Left, r.Bottom - 1, r.Right, r.Bottom}, PATCOPY);
      dc->PatBlt(TRect{r.Left, r.Top + 1, r.Left + 1, r.Bottom - 1}, PATCOPY);
      dc->PatBlt(TRect{r.Right - 1, r.Top + 1, r.Right, r.Bottom - 1}, PATCOPY);
    }
  }
  Changed();
}

// A dotted frame drawn by inverting every other pixel, so that drawing it twice removes it.
void TCanvas::DrawFocusRect(const TRect& r) {
  Changing();
  if (HDC dc = RequiredState()) {
    if (r.Right > r.Left && r.Bottom > r.Top) {
      QImage checker(8, 8, QImage::Format_RGB32);
      for (int y = 0; y < 8; ++y) {
        // Under PATINVERT a white pattern pixel flips the pixel below it and a black one leaves it
        // alone.
        for (int x = 0; x < 8; ++x) checker.setPixel(x, y, ((x + y) % 2 == 0) ? 0xFFFFFFFF : 0xFF000000);
      }
      const LOGBRUSH saved = dc->Brush();
      dc->SelectBrush(LOGBRUSH{BS_PATTERN, RGB(128, 128, 128), 0}, &checker);
      dc->PatBlt(TRect{r.Left, r.Top, r.Right, r.Top + 1}, PATINVERT);
      // In a frame one unit high the top strip is also the bottom one, and inverting it again
      // would erase it. The side strips leave out the corner rows for the same reason.
      if (r.Bottom - 1 > r.Top) dc->PatBlt(TRect{r.Left, r.Bottom - 1, r.Right, r.Bottom}, PATINVERT);
      dc->PatBlt(TRect{r.Left, r.Top + 1, r.Left + 1, r.Bottom - 1}, PATINVERT);
      if (r.Right - 1 > r.Left) dc->PatBlt(TRect{r.Right - 1, r.Top + 1, r.Right, r.Bottom - 1}, PATINVERT);
      dc->SelectBrush(saved);
      // The saved LOGBRUSH does not carry a pattern image, so the canvas's brush is selected again
      // together with its bitmap.
      RequiredState();
    }
  }
  Changed();
}

void TCanvas::TextOut(int32_t x, int32_t y, const AnsiString& text) {
  Changing();
  if (HDC dc = RequiredState()) {
    dc->ExtTextOut(x, y, static_cast<uint32_t>(FTextFlags), nullptr, AnsiToWide(text), {});
    // Leaves the pen at the end of the text: x 10 and a width of 35 give 45. MoveTo updates both
    // FPenPos and the device.
    MoveTo(x + TextWidth(text), y);
  }
  Changed();
}

void TCanvas::TextRect(const TRect& r, int32_t x, int32_t y, const AnsiString& text) {
  Changing();
  if (HDC dc = RequiredState()) {
    uint32_t options = ETO_CLIPPED | static_cast<uint32_t>(FTextFlags);
    // Fills the rectangle behind the text with the background colour, which RequiredState took
    // from the brush. A clear brush leaves the background as it is.
    if (FBrush.Style() != bsClear) options |= ETO_OPAQUE;
    dc->ExtTextOut(x, y, options, &r, AnsiToWide(text), {});
  }
  Changed();
}

TSize TCanvas::TextExtent(const AnsiString& text) {
  HDC dc = RequiredState();
  return dc != nullptr ? dc->GetTextExtent(AnsiToWide(text)) : TSize{};
}

void TCanvas::Draw(int32_t x, int32_t y, const TGraphic* graphic) {
  // Returns before any event, as nothing will be drawn.
  if (graphic == nullptr || graphic->Empty()) return;
  StretchDraw(TRect{x, y, x + graphic->Width(), y + graphic->Height()}, graphic);
}

void TCanvas::StretchDraw(const TRect& r, const TGraphic* graphic) {
  if (graphic == nullptr || graphic->Empty()) return;
  Changing();
  // The device is only tested here; the picture gets the canvas and draws through it.
  if (RequiredState() != nullptr) graphic->Draw(this, r);
  Changed();
}

void TCanvas::CopyRect(const TRect& dest, TCanvas* canvas, const TRect& source) {
  if (canvas == nullptr) return;
  // The source is checked before OnChanging fires, so a canvas without pixels, such as one
  // recording a metafile, causes no events.
  HDC src = canvas->RequiredState();
  if (src == nullptr || src->Image() == nullptr) return;
  Changing();
  if (HDC dc = RequiredState()) {
    // The source rectangle is in the source's logical units.
    const QPointF a = src->LPtoDP(source.Left, source.Top);
    const QPointF b = src->LPtoDP(source.Right, source.Bottom);
    // Rounded to the nearest pixel, not cut off: 10.6 becomes 11.
    const TRect pixels{static_cast<int32_t>(std::lround(a.x())), static_cast<int32_t>(std::lround(a.y())),
                       static_cast<int32_t>(std::lround(b.x())), static_cast<int32_t>(std::lround(b.y()))};
    dc->StretchBlt(dest, *src->Image(), pixels, FCopyMode);
  }
  Changed();
}

TColor TCanvas::Pixels(int32_t x, int32_t y) {
  HDC dc = RequiredState();
  // -1 stands for no colour, both without a device and when GetPixel answers CLR_INVALID.
  if (dc == nullptr) return -1;
  const COLORREF c = dc->GetPixel(x, y);
  return c == CLR_INVALID ? -1 : static_cast<TColor>(c);
}

void TCanvas::SetPixels(int32_t x, int32_t y, TColor color) {
  Changing();
  if (HDC dc = RequiredState()) dc->SetPixel(x, y, ColorToRGB(color));
  Changed();
}

void TCanvas::FloodFill(int32_t x, int32_t y, TColor color, TFillStyle style) {
  Changing();
  if (HDC dc = RequiredState()) {
    // fsSurface fills the connected area that has the given colour; fsBorder fills outward until
    // it meets that colour.
    dc->ExtFloodFill(x, y, ColorToRGB(color), style == fsSurface ? FLOODFILLSURFACE : FLOODFILLBORDER);
  }
  Changed();
}
