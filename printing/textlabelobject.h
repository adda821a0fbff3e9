#pragma once
// A text label: lines of text in the object's font, each cut to the width of the frame.

#include "printing/graphicobject.h"

class TTextLabelGraphicObject : public TGraphicObject {
 public:
  TTextLabelGraphicObject();
  void Draw(TCanvas* DrawCanvas, TCanvas* RefCanvas) override;
  int32_t SaveToStream(TStream& Stream) override;
  int32_t LoadFromStream(TStream& Stream) override;
  AnsiString ObjectName() const override { return "Text label"; }
  int32_t ObjectType() const override { return 0; }

  TZarnStrings* Text() const { return FText.get(); }
  void SetText(const TStrings* Value) { FText->Assign(*Value); }

 private:
  std::unique_ptr<TZarnStrings> FText;
};
