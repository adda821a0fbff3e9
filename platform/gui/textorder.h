#pragma once
// The order in which sorted list controls keep their texts: case-insensitive, as the
// Windows list box sorts.

#include "platform/rtl/types.h"

int ListTextCompare(const AnsiString& a, const AnsiString& b);
