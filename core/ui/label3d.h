#pragma once
// A label whose text is drawn twice, shadow first, for an embossed look.

#include "platform/gui/stdctrls.h"

class TLabel3D : public TLabel {
 public:
  explicit TLabel3D(TComponent* AOwner);
  TColor ShadowColor() const { return FShadowColor; }
  void SetShadowColor(TColor value);

 protected:
  void Paint() override;

 private:
  TColor FShadowColor = clBtnHighlight;
};
