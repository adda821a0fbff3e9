/*
 * Declares a graphic object that adds four independent side switches to its base. Draw picks its
 * lines by them, and the stream methods carry them behind the base data.
 */
#pragma once
// An outline: the chosen sides of a frame around the object's rectangle.

#include "printing/graphicobject.h"

class TOutlineGraphicObject : public TGraphicObject {
 public:
  void Draw(TCanvas* DrawCanvas, TCanvas* RefCanvas) override;
  int32_t SaveToStream(TStream& Stream) override;
  int32_t LoadFromStream(TStream& Stream) override;
  AnsiString ObjectName() const override { return "Outline"; }
  int32_t ObjectType() const override { return 0; }

  bool ShowLeft() const { return FShowLeft; }
  void SetShowLeft(bool Value) { FShowLeft = Value; }
  bool ShowRight() const { return FShowRight; }
  void SetShowRight(bool Value) { FShowRight = Value; }
  bool ShowTop() const { return FShowTop; }
  void SetShowTop(bool Value) { FShowTop = Value; }
  bool ShowBottom() const { return FShowBottom; }
  void SetShowBottom(bool Value) { FShowBottom = Value; }

 private:
  // A new object shows the whole frame until a setter or LoadFromStream changes a side.
  bool FShowLeft = true, FShowRight = true, FShowTop = true, FShowBottom = true;
};
