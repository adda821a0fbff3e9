#pragma once
// The building blocks of a free graphic layout: each object covers one rectangle of a layout
// measured in centimetres, draws itself on any canvas at a given resolution and writes itself to
// a binary stream. The owner records each object's kind; the stream holds only its contents.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/graphics/graphics.h"
#include "platform/rtl/stringlist.h"

class TStream;

enum TGraphAlignment : uint8_t { naAbsolute, naRelative };

// A string list of its own type, so that the inspector edits it with the string-list editor.
class TZarnStrings : public TStringList {};
// The name of a database field (the inspector's field-name editor serves it).
using TZarnDatabaseField = AnsiString;

class TGraphicObject : public TObject {
 public:
  TGraphicObject();
  ~TGraphicObject() override;
  TGraphicObject(const TGraphicObject&) = delete;
  TGraphicObject& operator=(const TGraphicObject&) = delete;

  // Stores the layout size, the edges as they are, the resolution and the data version; the
  // kinds then take their data.
  virtual void SetData(float AGraphicWidth, float AGraphicHeight, float ALeft, float ATop, float ARight,
                       float ABottom, int32_t APixPerCm, int32_t ADataVersion, TObject* AData);
  // The layout was resized; the stored edges stay, so relative objects follow it.
  void WidthHeightChanged(float ANewWidth, float ANewHeight);
  TPoint ToCanvasCoordinates(float X, float Y) const;
  virtual void Draw(TCanvas* DrawCanvas, TCanvas* RefCanvas);
  // The bytes written or read, or -1 at the first short write or read (the object keeps what
  // was read before it).
  virtual int32_t SaveToStream(TStream& Stream);
  virtual int32_t LoadFromStream(TStream& Stream);
  virtual AnsiString ObjectName() const = 0;
  virtual int32_t ObjectType() const = 0;

  TFont* Font() const { return FFont.get(); }
  virtual void SetFont(const TFont* Value);

  // Published: Name and Tag read as 0 and cannot be changed.
  int32_t Dummy() const { return FDummy; }
  TGraphAlignment GraphAlign() const { return FGraphAlign; }
  // Converts the stored edges between centimetres and fractions of the layout.
  void SetGraphAlign(TGraphAlignment Value);
  bool IsTransparent() const { return FIsTransparent; }
  void SetIsTransparent(bool Value) { FIsTransparent = Value; }
  bool HasBorder() const { return FHasBorder; }
  void SetHasBorder(bool Value) { FHasBorder = Value; }
  TColor BackgroundBrushColor() const { return FBackgroundBrushColor; }
  void SetBackgroundBrushColor(TColor Value) { FBackgroundBrushColor = Value; }
  TColor BorderPenColor() const { return FPenColor; }
  void SetBorderPenColor(TColor Value) { FPenColor = Value; }
  float BorderPenWidth() const { return FPenWidth; }
  void SetBorderPenWidth(float Value) { FPenWidth = Value; }

  // The edges: centimetres when absolute, ten times the stored fraction when relative.
  float Left() const { return Scaled(FLeft); }
  void SetLeft(float Value) { FLeft = Unscaled(Value); }
  float Top() const { return Scaled(FTop); }
  void SetTop(float Value) { FTop = Unscaled(Value); }
  float Right() const { return Scaled(FRight); }
  void SetRight(float Value) { FRight = Unscaled(Value); }
  float Bottom() const { return Scaled(FBottom); }
  void SetBottom(float Value) { FBottom = Unscaled(Value); }
  // The edges in centimetres whatever the alignment.
  float LeftAbsolute() const { return ToCm(FLeft, FGraphicWidth); }
  void SetLeftAbsolute(float Value) { FLeft = FromCm(Value, FGraphicWidth); }
  float RightAbsolute() const { return ToCm(FRight, FGraphicWidth); }
  void SetRightAbsolute(float Value) { FRight = FromCm(Value, FGraphicWidth); }
  float TopAbsolute() const { return ToCm(FTop, FGraphicHeight); }
  void SetTopAbsolute(float Value) { FTop = FromCm(Value, FGraphicHeight); }
  float BottomAbsolute() const { return ToCm(FBottom, FGraphicHeight); }
  void SetBottomAbsolute(float Value) { FBottom = FromCm(Value, FGraphicHeight); }

  bool CanSelectRect() const { return FCanSelectRect; }
  void SetCanSelectRect(bool Value) { FCanSelectRect = Value; }
  int32_t ReferenceID() const { return FReferenceID; }
  void SetReferenceID(int32_t Value) { FReferenceID = Value; }
  int32_t ComponentID() const { return FComponentID; }
  void SetComponentID(int32_t Value) { FComponentID = Value; }
  int32_t CalcLineHeight() const { return FCalcLineHeight; }
  void SetCalcLineHeight(int32_t Value) { FCalcLineHeight = Value; }
  float GraphicWidth() const { return FGraphicWidth; }
  float GraphicHeight() const { return FGraphicHeight; }
  int32_t DataVersion() const { return FDataVersion; }
  int32_t PixPerCm() const { return FPixPerCm; }
  TColor PenColor() const { return FPenColor; }
  float PenWidth() const { return FPenWidth; }

 protected:
  // The object's rectangle on the canvas, corners as the edges give them.
  TRect CanvasRect() const;
  // round(FPixPerCm x centimetres).
  int32_t Pixels(float cm) const;

  int32_t FDataVersion = 0;
  float FGraphicWidth = 0, FGraphicHeight = 0;
  float FLeft = 0, FTop = 0, FRight = 1, FBottom = 1;
  TGraphAlignment FGraphAlign = naAbsolute;
  bool FIsTransparent = true;
  bool FHasBorder = false;
  TColor FBackgroundBrushColor = clWhite;
  TColor FPenColor = clBlack;
  float FPenWidth = 0.01f;
  std::unique_ptr<TFont> FFont;
  int32_t FDummy = 0;
  int32_t FPixPerCm = 0;
  int32_t FCalcLineHeight = 0;
  int32_t FComponentID;
  int32_t FReferenceID = -1;
  bool FCanSelectRect = false;

 private:
  float Scaled(float v) const { return FGraphAlign == naRelative ? v * 10 : v; }
  float Unscaled(float v) const { return FGraphAlign == naRelative ? v / 10 : v; }
  float ToCm(float v, float size) const { return FGraphAlign == naRelative ? v * size : v; }
  float FromCm(float v, float size) const { return FGraphAlign == naRelative ? v / size : v; }
};

// The concrete kinds a designer may create, in their fixed order.
struct TGraphicObjectClass {
  const char* ClassName;
  std::function<std::unique_ptr<TGraphicObject>()> Create;
};
const std::vector<TGraphicObjectClass>& GraphicObjectClasses();

// Delphi's MulDiv: a x b / c rounded half away from zero.
int32_t GraphicMulDiv(int32_t a, int32_t b, int32_t c);
