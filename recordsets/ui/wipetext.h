#pragma once
// Overwrites a secret text's bytes where it lies before emptying it, so that a typed password
// does not stay behind in freed memory.

#include <string.h>

#include "platform/rtl/types.h"

inline void WipeText(AnsiString& text) {
  if (!text.empty()) explicit_bzero(text.data(), text.size());
  text.clear();
}
