/*
 * Draws a page header from the outside in. The rule, icon and title are placed from the left; then
 * the page number and date each move the right limit inwards, and the document name gets what
 * remains. Sizes derive from q, two thirds of the band height, so the band scales with the
 * printer's units. A guard object restores the canvas on every way out.
 */
#include "printing/ui/pageheader.h"

#include "core/undef.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/bitmapresources.h"
#include "platform/gui/application.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/sysutils.h"

namespace {

int32_t RoundI(double value) {
  return static_cast<int32_t>(Round(value));
}

// The canvas's font, pen and brush colour as they were before the band.
class TCanvasToolsGuard {
 public:
  // The settings are copied as values, because the canvas's own font, pen and brush objects are
  // changed while the band is drawn.
  explicit TCanvasToolsGuard(TCanvas* Canvas)
      : FCanvas(Canvas),
        FFontName(Canvas->Font()->Name()),
        FFontHeight(Canvas->Font()->Height()),
        FFontStyle(Canvas->Font()->Style()),
        FPenWidth(Canvas->Pen()->Width()),
        FPenColor(Canvas->Pen()->Color()),
        FBrushColor(Canvas->Brush()->Color()) {}
  ~TCanvasToolsGuard() {
    FCanvas->Font()->SetName(FFontName);
    FCanvas->Font()->SetHeight(FFontHeight);
    FCanvas->Font()->SetStyle(FFontStyle);
    FCanvas->Pen()->SetWidth(FPenWidth);
    FCanvas->Pen()->SetColor(FPenColor);
    FCanvas->Brush()->SetColor(FBrushColor);
  }
  // A copy would restore the same canvas a second time.
  TCanvasToolsGuard(const TCanvasToolsGuard&) = delete;
  TCanvasToolsGuard& operator=(const TCanvasToolsGuard&) = delete;

 private:
  TCanvas* FCanvas;
  AnsiString FFontName;
  int32_t FFontHeight;
  TFontStyles FFontStyle;
  int32_t FPenWidth;
  TColor FPenColor;
  TColor FBrushColor;
};

// The program's icon on a grey ground, stretched into the square.
void DrawMainIcon(TCanvas* Canvas, const TRect& Square) {
  QImage icon;
  // Without the icon its square stays empty; the title does not move.
  if (!FindBitmapResource("MAINICON", icon)) return;
  TBitmap bitmap;
  bitmap.SetSize(icon.width(), icon.height());
  // The grey is filled in first, so it shows wherever the icon is transparent.
  bitmap.Canvas()->Brush()->SetColor(clSilver);
  bitmap.Canvas()->FillRect(TRect{0, 0, icon.width(), icon.height()});
  TBitmap picture;
  picture.SetImage(icon);
  bitmap.Canvas()->Draw(0, 0, &picture);
  Canvas->StretchDraw(Square, &bitmap);
}

}  // namespace

void DrawPageHeader(const AnsiString& DocName, bool ShowDate, int32_t PageNo, int32_t Left, int32_t Top,
                    int32_t Width, int32_t BandHeight, TCanvas* Canvas) {
  if (Canvas == nullptr || !Canvas->HandleAllocated()) return;
  TCanvasToolsGuard guard(Canvas);
  // A band of 90 gives q = 60, a pen 9 wide, the rule at Top + 69 and the title 72 from the left.
  const int32_t q = BandHeight * 2 / 3;
  int32_t right = Left + Width;

  const int32_t penWidth = BandHeight / 10;
  Canvas->Pen()->SetWidth(penWidth);
  Canvas->Pen()->SetColor(clBlack);
  Canvas->MoveTo(Left, Top + q + penWidth);
  Canvas->LineTo(right, Top + q + penWidth);

  DrawMainIcon(Canvas, TRect{Left, Top, Left + q, Top + q});
  const int32_t titleLeft = Left + RoundI(1.2 * q);

  TFont* font = Canvas->Font();
  font->SetName("Arial");
  font->SetHeight(q);
  font->SetStyle({fsBold, fsItalic});
  const AnsiString title = Application != nullptr ? Application->Title() : AnsiString();
  // Subtracting the text height puts the bottom of the text at Top + q; the date and document name
  // are aligned the same way.
  Canvas->TextOut(titleLeft, Top + q - Canvas->TextHeight(title), title);
  const int32_t titleWidth = Canvas->TextWidth(title);

  const int32_t smallHeight = RoundI(q / 3.0);
  const int32_t gap = RoundI(0.2 * q);
  bool rightTexts = false;
  if (PageNo != UndefInteger) {
    font->SetHeight(smallHeight);
    font->SetStyle({});
    const AnsiString text = "-" + IntToStr(PageNo) + "-";
    const int32_t w = Canvas->TextWidth(text);
    Canvas->TextOut(right - w, Top, text);
    // The date starts left of the page number, even though one stands at the bottom and the other
    // at the top.
    right -= w + gap;
    rightTexts = true;
  }
  if (ShowDate) {
    font->SetHeight(smallHeight);
    font->SetStyle({fsItalic});
    // The mm after hh stands for minutes, while mmmm is the month's name.
    const AnsiString text = FormatDateTime("mmmm d, yyyy. hh:mm am/pm", Now());
    const int32_t w = Canvas->TextWidth(text);
    Canvas->TextOut(right - w, Top + q - Canvas->TextHeight(text), text);
    right -= w + gap;
    rightTexts = true;
  }
  // Extra space before the name, added only if something was drawn at the right.
  if (rightTexts) right -= RoundI(0.3 * q);

  if (DocName.empty()) return;
  font->SetHeight(q);
  font->SetStyle({fsBold});
  const int32_t nameLeft = titleLeft + titleWidth + RoundI(0.5 * q);
  // No room is left between title and right texts, so the name is omitted.
  if (nameLeft >= right) return;
  const int32_t space = right - nameLeft;
  int32_t w = Canvas->TextWidth(DocName);
  if (w > space) {
    // Shrinks the font in proportion: a width of 400 in a space of 200 turns height 60 into 30.
    // The product is 64-bit so that large device units cannot overflow it, and the width is
    // measured again for centring.
    font->SetHeight(static_cast<int32_t>(static_cast<int64_t>(space) * q / w));
    w = Canvas->TextWidth(DocName);
  }
  Canvas->TextOut(nameLeft + (space - w) / 2, Top + q - Canvas->TextHeight(DocName), DocName);
}
