#pragma once
// Keeps a canvas's pen, brush and font and puts them back when the scope ends, also when the
// drawing in between throws.

#include "platform/graphics/graphics.h"

class TCanvasStateSaver {
 public:
  explicit TCanvasStateSaver(TCanvas* canvas) : FCanvas(canvas) {
    FPen.Assign(*canvas->Pen());
    FBrush.Assign(*canvas->Brush());
    FFont.Assign(*canvas->Font());
  }
  ~TCanvasStateSaver() {
    FCanvas->Pen()->Assign(FPen);
    FCanvas->Brush()->Assign(FBrush);
    FCanvas->Font()->Assign(FFont);
  }
  TCanvasStateSaver(const TCanvasStateSaver&) = delete;
  TCanvasStateSaver& operator=(const TCanvasStateSaver&) = delete;

 private:
  TCanvas* FCanvas;
  TPen FPen;
  TBrush FBrush;
  TFont FFont;
};

// Whether a canvas can draw.
inline bool CanvasReady(TCanvas* canvas) {
  return canvas != nullptr && canvas->Handle() != nullptr;
}
