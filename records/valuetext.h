#pragma once
// The exponent form in which auto-increment maxima of real values are kept.

#include "platform/rtl/types.h"

// Width 20, 12 significant digits: " 2.00000000000E+0000" for 2.
AnsiString RealExponentText(float Value);
// Width 15, 7 significant digits: " 2.000000E+0000" for 2.
AnsiString ExponentText15(float Value);
