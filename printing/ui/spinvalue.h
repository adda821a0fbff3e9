#pragma once
// Reading a spin edit as the print dialogs do: within its limits, its minimum when the text is no
// number.

#include <algorithm>

#include "platform/gui/rxspin.h"
#include "platform/rtl/sysutils.h"

inline double SpinValue(const TRxSpinEdit* Spin) {
  double v = 0;
  if (!TryStrToFloat(Spin->Text(), v)) return Spin->MinValue();
  return std::clamp(v, Spin->MinValue(), Spin->MaxValue());
}
