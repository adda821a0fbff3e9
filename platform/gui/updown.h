#pragma once
// Up-down arrows: two buttons that step a value, side by side (horizontal) or one above the other.

#include <cstdint>
#include <functional>

#include "platform/gui/control.h"

enum TUDOrientation : uint8_t { udHorizontal, udVertical };
enum TUDAlignButton : uint8_t { udLeft, udRight };
enum TUpDownDirection : uint8_t { updNone, updUp, updDown };

class TUpDown;
// Before a step: the value it would give and its direction; AllowChange false keeps the position.
using TUDChangingEventEx =
    std::function<void(TObject* Sender, bool& AllowChange, int16_t NewValue, TUpDownDirection Direction)>;

class TUpDown : public TWinControl {
 public:
  explicit TUpDown(TComponent* AOwner);
  // Horizontal: the left button steps down, the right one up. Vertical: the upper one steps up.
  TUDOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TUDOrientation value);
  // The side of an associated control the arrows stand on.
  TUDAlignButton AlignButton() const { return FAlignButton; }
  void SetAlignButton(TUDAlignButton value) { FAlignButton = value; }
  int16_t Min() const { return FMin; }
  void SetMin(int16_t value) { FMin = value; }
  int16_t Max() const { return FMax; }
  void SetMax(int16_t value) { FMax = value; }
  int16_t Position() const { return FPosition; }
  void SetPosition(int16_t value);
  // A click on the button of Direction.
  void ClickButton(TUpDownDirection Direction);
  TUDChangingEventEx OnChangingEx;

 private:
  TUDOrientation FOrientation = udVertical;
  TUDAlignButton FAlignButton = udRight;
  int16_t FMin = 0, FMax = 100, FPosition = 0;
};
