/*
 * Converts text one unit at a time between Windows-1252 bytes and UTF-16, with a table for the 32
 * bytes where the code page and Latin-1 differ.
 */
#include "platform/graphics/textcodec.h"

namespace {

// Code points of the bytes 0x80..0x9F; the rest of Windows-1252 equals Latin-1.
constexpr char16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

std::u16string AnsiToUtf16(const AnsiString& text) {
  std::u16string out;
  out.reserve(text.size());
  // The loop variable is unsigned so that high bytes don't turn negative: 0x80 gives 0x20AC from
  // the table, while 0xE9 stays 0x00E9.
  for (unsigned char c : text) out.push_back(c >= 0x80 && c < 0xA0 ? kHigh[c - 0x80] : static_cast<char16_t>(c));
  return out;
}

AnsiString Utf16ToAnsi(const std::u16string& text) {
  AnsiString out;
  out.reserve(text.size());
  for (char16_t c : text) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
      out.push_back(static_cast<char>(c));
      continue;
    }
    // A unit without a byte becomes '?', so a surrogate pair yields two of them.
    char mapped = '?';
    for (int i = 0; i < 32; ++i) {
      if (kHigh[i] == c) mapped = static_cast<char>(0x80 + i);
    }
    out.push_back(mapped);
  }
  return out;
}
