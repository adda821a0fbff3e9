#pragma once
// Text search with the options of the find dialog.

#include <cstdint>

#include "platform/rtl/findoptions.h"
#include "platform/rtl/types.h"

// The 1-based position of sub in text searching from the 0-based offset start, or 0. A search that
// starts too near the end wraps once to the start, unless it is for whole words. With frWholeWord an
// occurrence counts only when the characters around it lie outside '0'..'z'; later occurrences are tried
// after one that does not.
int FindTextWithFlags(const AnsiString& sub, const AnsiString& text, int start, uint32_t flags);
