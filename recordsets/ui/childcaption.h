#pragma once
// The caption a document window gives the windows it opens: its own caption up to its first '['
// (the record counts), or the whole caption when it has none.

#include "platform/rtl/types.h"

inline AnsiString CaptionBeforeBracket(const AnsiString& Caption) {
  return Caption.substr(0, Caption.find('['));
}
