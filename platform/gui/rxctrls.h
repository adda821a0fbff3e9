#pragma once
// The two RX Library controls the tool panels use: an on/off switch with a caption and a slider
// that moves in steps. Both are drawn by us.

#include <cstdint>

#include "platform/gui/control.h"

// A two-state switch with a caption. A click or Alt with the caption's accelerator toggles it;
// OnOn and OnOff fire on every change of state, also when code sets it.
class TrxSwitch : public TCustomControl {
 public:
  explicit TrxSwitch(TComponent* AOwner);
  bool StateOn() const { return FStateOn; }
  void SetStateOn(bool value);

  TNotifyEvent OnOn;
  TNotifyEvent OnOff;

  void Click() override;
  void WndProc(TMessage& Message) override;

 protected:
  void Paint() override;
  void TextChanged() override { Invalidate(); }

 private:
  bool FStateOn = false;
};

// A horizontal slider between MinValue and MaxValue; the user moves its thumb in steps of
// Increment (dragging, the arrow keys). OnChange fires once for every change of Value.
class TrxSlider : public TCustomControl {
 public:
  explicit TrxSlider(TComponent* AOwner);
  int32_t MinValue() const { return FMinValue; }
  void SetMinValue(int32_t value);
  int32_t MaxValue() const { return FMaxValue; }
  void SetMaxValue(int32_t value);
  int32_t Increment() const { return FIncrement; }
  void SetIncrement(int32_t value);
  int32_t Value() const { return FValue; }
  // Kept within the range.
  void SetValue(int32_t value);

  TNotifyEvent OnChange;

  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;

 protected:
  void Paint() override;

 private:
  // The track's ends in client coordinates; the thumb's centre runs between them.
  int32_t TrackLeft() const;
  int32_t TrackRight() const;
  int32_t ThumbCentre() const;
  // The value of the step nearest to a client x.
  int32_t ValueAt(int32_t x) const;

  int32_t FMinValue = 0;
  int32_t FMaxValue = 100;
  int32_t FIncrement = 10;
  int32_t FValue = 0;
  bool FDragging = false;
};
