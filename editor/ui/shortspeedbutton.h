#pragma once
// The editor's tool button: a speed button that carries the shortcut of its command for the hint
// and the keyboard table; it does not act on the shortcut itself.

#include "platform/gui/buttons.h"
#include "platform/gui/keys.h"

class TShortSpeedButton : public TSpeedButton {
 public:
  using TSpeedButton::TSpeedButton;
  TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut Value) { FShortCut = Value; }

 private:
  TShortCut FShortCut = scNone;
};
