#pragma once
// The value of a database field of the active document, fetched through the program's automation
// objects (so that it works inside plug-in libraries too) and drawn as a picture, a number, a text
// or a gross formula.

#include "platform/rtl/variant.h"
#include "printing/graphicobject.h"

class TZarnFieldGraphicObject : public TGraphicObject {
 public:
  TZarnFieldGraphicObject();
  ~TZarnFieldGraphicObject() override;
  // Looks the field up by name (ignoring case) in the active document: FieldNo becomes its
  // index, or -2 when there is no document or no such field.
  void ResolveField();
  // Draws only the base part for a missing field or document.
  void Draw(TCanvas* DrawCanvas, TCanvas* RefCanvas) override;
  int32_t SaveToStream(TStream& Stream) override;
  int32_t LoadFromStream(TStream& Stream) override;
  AnsiString ObjectName() const override { return "Database field"; }
  int32_t ObjectType() const override { return 0; }

  const TZarnDatabaseField& FieldName() const { return FFieldName; }
  // Stores the name; the field is looked up again at the next drawing.
  void SetFieldName(const TZarnDatabaseField& v) {
    FFieldName = v;
    FFieldNo = -1;
  }
  int32_t FieldNo() const { return FFieldNo; }
  int32_t FieldType() const { return FFieldType; }
  int32_t PictureType() const { return FPictureType; }
  void SetPictureType(int32_t v) { FPictureType = v; }
  bool XScaleAscendent() const { return FIsXScaleAscendent; }
  void SetXScaleAscendent(bool v) { FIsXScaleAscendent = v; }
  bool PrintAsPicture() const { return FPrintAsPicture; }
  void SetPrintAsPicture(bool v) { FPrintAsPicture = v; }
  bool FormulaField() const { return FFormulaField; }
  void SetFormulaField(bool v) { FFormulaField = v; }
  int32_t RealStyle() const { return FRealStyle; }
  void SetRealStyle(int32_t v) { FRealStyle = v; }

  // The text of a real value: RealStyle decimals, or with RealStyle below 0 the 18-character
  // exponent form (" 1.234500000E+0003"); the undefined real gives an empty text.
  static AnsiString RealText(float value, int32_t realStyle);

 private:
  // The active document's automation object in FVDoc (and the application's in FVApp); false
  // when there is none.
  bool OpenDocument();
  void CloseDocument();
  void DrawValue(TCanvas* DrawCanvas);
  AnsiString ValueText();
  void WriteLines(TCanvas* DrawCanvas, const TRect& r, const AnsiString& text);
  void WriteFormula(TCanvas* DrawCanvas, int32_t x, int32_t y, AnsiString line);

  TZarnDatabaseField FFieldName;
  Variant FVApp, FVDoc;
  int32_t FFieldNo = -1;
  int32_t FFieldType = -1, FArraySize = -1;
  int16_t FIsAtom = 0, FisRange = 0, FIsAutoIncrem = 0;
  int32_t FPictureType = 3;
  bool FIsXScaleAscendent = false;
  bool FPrintAsPicture = true;
  bool FFormulaField = false;
  int32_t FRealStyle = 2;
};
