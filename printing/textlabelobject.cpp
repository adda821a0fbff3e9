/*
 * Draws the label's lines from the top of the frame downwards and stores them behind the base
 * object's data. Drawing borrows the canvas's font and puts it back on the normal and the failing
 * path alike. Saving and loading handle font, line count and lines in the same order, so a change
 * to one needs the same change to the other.
 */
#include "printing/textlabelobject.h"

#include "platform/graphics/screenres.h"
#include "platform/rtl/exception.h"
#include "printing/graphicstream.h"

TTextLabelGraphicObject::TTextLabelGraphicObject() : FText(std::make_unique<TZarnStrings>()) {}

void TTextLabelGraphicObject::Draw(TCanvas* DrawCanvas, TCanvas* RefCanvas) {
  TGraphicObject::Draw(DrawCanvas, RefCanvas);
  TRect r = CanvasRect();
  // A frame may have its corners in reverse order; the inset and the width test below need left
  // before right and top before bottom.
  if (r.Left > r.Right) std::swap(r.Left, r.Right);
  if (r.Top > r.Bottom) std::swap(r.Top, r.Bottom);
  if (FHasBorder) {
    int32_t inset = 2 * Pixels(FPenWidth);
    r = TRect{r.Left + inset, r.Top + inset, r.Right - inset, r.Bottom - inset};
  }
  TFont saved;
  saved.Assign(*DrawCanvas->Font());
  try {
    DrawCanvas->Font()->Assign(*FFont);
    // Scales the size from the screen to the drawing, 2.54 cm being one inch: size 12 with 192
    // pixels to the inch on a 96 pixel screen becomes 24.
    DrawCanvas->Font()->SetSize(GraphicMulDiv(FFont->Size(), Pixels(2.54f), ScreenPixelsPerInch.load()));
    int32_t y = r.Top;
    for (int32_t i = 0; i < FText->Count(); ++i) {
      AnsiString line = FText->Strings(i);
      // The uncut line gives the height, so a line cut down to nothing still takes up its row.
      const AnsiString whole = line;
      // Lines below the frame are written all the same; only the width is kept.
      while (!line.empty() && DrawCanvas->TextWidth(line) > r.Right - r.Left + 1) line.pop_back();
      DrawCanvas->TextOut(r.Left, y, line);
      y += DrawCanvas->TextHeight(whole);
    }
  } catch (...) {
    DrawCanvas->Font()->Assign(saved);
    throw;
  }
  DrawCanvas->Font()->Assign(saved);
}

int32_t TTextLabelGraphicObject::SaveToStream(TStream& Stream) {
  int32_t n = TGraphicObject::SaveToStream(Stream);
  if (n < 0) return -1;
  try {
    TGraphicStreamWriter w(Stream);
    w.Font(*FFont);
    w.Int32(FText->Count());
    for (int32_t i = 0; i < FText->Count(); ++i) w.Str32(FText->Strings(i));
    return n + w.Count();
  } catch (const Exception&) {
    return -1;
  }
}

int32_t TTextLabelGraphicObject::LoadFromStream(TStream& Stream) {
  int32_t n = TGraphicObject::LoadFromStream(Stream);
  if (n < 0) return -1;
  try {
    TGraphicStreamReader r(Stream);
    r.Font(*FFont);
    FText->Clear();
    int32_t count = r.Int32();
    // The old text is gone by now, so a refused count leaves the label empty.
    if (count < 0) return -1;
    for (int32_t i = 0; i < count; ++i) FText->Add(r.Str32());
    return n + r.Count();
  } catch (const Exception&) {
    return -1;
  }
}
