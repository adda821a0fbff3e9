#pragma once
// The change that value substitution makes to one value (TDBManager::SubstituteValues).

#include <cstdint>

#include "platform/rtl/types.h"

class TSingleEntry;

// Changes a single value by its field type: numbers are set from V (an empty V makes them undefined,
// text that is no number leaves them) or, SubstituteType 4, increased by Step; text lines are set
// (0, 1), prefixed (2), appended to (3) or counted up Step times (4); long texts are set, or get V
// as a line before or after; Booleans are true for a V starting with T or t; dates are read from V
// (EConvertError when it is no date). Other types stay as they are.
void SubstituteEntryValue(TSingleEntry& E, const AnsiString& V, int32_t SubstituteType, int32_t Step);
