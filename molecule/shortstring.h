#pragma once
// A fixed-capacity 8-bit string stored as a length byte followed by its characters, as the atom and
// element records keep their short texts (the records cross the group-library boundary whole).

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/rtl/types.h"

template <int N>
struct TShortString {
  uint8_t Len;
  char Chars[N];

  AnsiString Str() const { return AnsiString(Chars, std::min<int>(Len, N)); }
  // Keeps the first N characters of the text.
  void Assign(const AnsiString& text) {
    Len = static_cast<uint8_t>(std::min<size_t>(text.size(), N));
    std::memset(Chars, 0, N);
    std::memcpy(Chars, text.data(), Len);
  }
};
