#pragma once
// A small round indicator light in one of eight colours, lit or dark, drawn from the program's
// light bitmaps (a heavy set 15 x 15 and a plain set 17 x 17). The options dialog shows one beside
// each page to tell whether the page was changed.

#include <cstdint>

#include "platform/gui/control.h"

enum TActiveLight : uint8_t { alRed, alBlue, alGreen, alYellow, alMangenta, alGray, alCyan, alWhite };

// The bitmap of a light: "RED_LITE", "DARK_RED_LITE" (heavy), "RED", "DARK_RED" (plain); the dark
// plain white light is "BLACK".
AnsiString LightBitmapName(TActiveLight Light, bool Heavy, bool Dark);

class TGraphicLight : public TGraphicControl {
 public:
  // Green, lit, heavy set, 17 x 17.
  explicit TGraphicLight(TComponent* AOwner);

  TActiveLight ActiveLight() const { return FActiveLight; }
  void SetActiveLight(TActiveLight Value);
  // True: the light is dark.
  bool DarkLite() const { return FOnOff; }
  void SetDarkLite(bool Value);
  bool HeavyLite() const { return FHeavyLite; }
  void SetHeavyLite(bool Value);

 protected:
  void Paint() override;

 private:
  TActiveLight FActiveLight = alGreen;
  bool FOnOff = false;
  bool FHeavyLite = true;
};
