#pragma once
// A shape drawn with a pen and filled with a brush: rectangles, squares, rounded ones, ellipses
// and circles.

#include "platform/gui/control.h"

enum TShapeType : uint8_t { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };

class TShape : public TGraphicControl {
 public:
  explicit TShape(TComponent* AOwner);
  TBrush* Brush() { return &FBrush; }
  TPen* Pen() { return &FPen; }
  TShapeType Shape() const { return FShape; }
  void SetShape(TShapeType v);

 protected:
  void Paint() override;

 private:
  TBrush FBrush;
  TPen FPen;
  TShapeType FShape = stRectangle;
};
