#pragma once
// A shape: a rectangle, square, rounded rectangle or square, ellipse or circle drawn with a pen
// and brush of its own inside the object's rectangle.

#include "printing/graphicobject.h"

enum TShapeType : uint8_t { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };

class TPrimitiveGraphicObject : public TGraphicObject {
 public:
  // Makes the pen (black, solid, width 1) and brush (white, solid); the shape becomes an ellipse.
  void SetData(float AGraphicWidth, float AGraphicHeight, float ALeft, float ATop, float ARight,
               float ABottom, int32_t APixPerCm, int32_t ADataVersion, TObject* AData) override;
  // Without SetData there is no pen or brush: only the base part is drawn, and the stream
  // operations fail (-1).
  void Draw(TCanvas* DrawCanvas, TCanvas* RefCanvas) override;
  int32_t SaveToStream(TStream& Stream) override;
  int32_t LoadFromStream(TStream& Stream) override;
  AnsiString ObjectName() const override { return "Primitive"; }
  int32_t ObjectType() const override { return 0; }

  TPen* ShapePen() const { return FShapePen.get(); }
  void SetShapePen(const TPen* Value) { FShapePen->Assign(*Value); }
  TBrush* ShapeBrush() const { return FShapeBrush.get(); }
  void SetShapeBrush(const TBrush* Value) { FShapeBrush->Assign(*Value); }
  TShapeType Shape() const { return FShape; }
  void SetShape(TShapeType Value) { FShape = Value; }

 private:
  std::unique_ptr<TPen> FShapePen;
  std::unique_ptr<TBrush> FShapeBrush;
  TShapeType FShape = stRectangle;
};
