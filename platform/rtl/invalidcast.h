#pragma once
// The error of a class typecast of an object of the wrong class.

#include "platform/rtl/exception.h"

// "Invalid class typecast".
ZARN_DECLARE_EXCEPTION(EInvalidCast, Exception)
