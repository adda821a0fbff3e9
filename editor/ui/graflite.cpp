/*
 * Maps colour, set and state to a bitmap name and loads that bitmap at each paint, while the
 * setters repaint only on a real change.
 */
#include "editor/ui/graflite.h"

#include "platform/graphics/bitmap.h"
#include "platform/graphics/bitmapresources.h"

AnsiString LightBitmapName(TActiveLight Light, bool Heavy, bool Dark) {
  // Indexed by TActiveLight, so the order has to follow the enum.
  static const char* const Colours[] = {"RED",      "BLUE", "GREEN", "YELLOW",
                                        "MANGENTA", "GRAY", "CYAN",  "WHITE"};
  // A value past alWhite falls back to green, which keeps the index inside the table.
  const AnsiString colour = Colours[Light <= alWhite ? Light : alGreen];
  if (Heavy) return (Dark ? "DARK_" : "") + colour + "_LITE";
  if (!Dark) return colour;
  // Only the plain set has this exception; the heavy dark white light is "DARK_WHITE_LITE".
  return Light == alWhite ? "BLACK" : "DARK_" + colour;
}

TGraphicLight::TGraphicLight(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetBounds(Left(), Top(), 17, 17);
}

void TGraphicLight::SetActiveLight(TActiveLight Value) {
  if (Value == FActiveLight) return;
  FActiveLight = Value;
  Invalidate();
}

void TGraphicLight::SetDarkLite(bool Value) {
  if (Value == FOnOff) return;
  FOnOff = Value;
  Invalidate();
}

void TGraphicLight::SetHeavyLite(bool Value) {
  if (Value == FHeavyLite) return;
  FHeavyLite = Value;
  Invalidate();
}

void TGraphicLight::Paint() {
  Canvas()->Brush()->SetStyle(bsClear);
  TBitmap bitmap;
  bitmap.LoadFromResourceName(LightBitmapName(FActiveLight, FHeavyLite, FOnOff));
  // The bitmaps' background (the colour of their bottom-left pixel) lets the parent show through.
  bitmap.SetTransparent(true);
  Canvas()->Draw(1, 1, &bitmap);
}
