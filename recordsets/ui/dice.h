#pragma once
// A die that turns while its window waits: a face of one to six pips, the next face at each tick
// of its timer.

#include <cstdint>

#include "platform/gui/control.h"
#include "platform/gui/extctrls.h"

class TDice : public TGraphicControl {
 public:
  explicit TDice(TComponent* AOwner);

  int32_t Value() const { return FValue; }
  // Turning: the timer shows the next face every Interval milliseconds.
  bool Rotate() const { return FTimer->Enabled(); }
  void SetRotate(bool value) { FTimer->SetEnabled(value); }
  // One turn: the next face (6 is followed by 1).
  void Step();

  TTimer* Timer() const { return FTimer; }

 protected:
  void Paint() override;

 private:
  TTimer* FTimer;
  int32_t FValue = 1;
};
