/*
 * Encodes a memory stream as a decimal length followed by groups of four printable characters.
 */
#include "editor/streamtotext.h"

#include <cstdio>

#include "platform/rtl/streams.h"

void StreamToText(TMemoryStream* Stream, AnsiString& Text) {
  const int64_t size = Stream ? Stream->Size() : 0;
  char head[32];
  if (size > 999999)
    std::snprintf(head, sizeof head, "A%09lld", static_cast<long long>(size));
  else
    std::snprintf(head, sizeof head, "%06lld", static_cast<long long>(size));
  Text = head;
  if (size <= 0) return;
  const auto* bytes = static_cast<const uint8_t*>(Stream->Memory());
  Text.reserve(Text.size() + static_cast<size_t>((size + 2) / 3 * 4));
  for (int64_t i = 0; i < size; i += 3) {
    const uint8_t b1 = bytes[i];
    // Past the end a zero stands in; the length prefix tells padding from data.
    const uint8_t b2 = i + 1 < size ? bytes[i + 1] : 0;
    const uint8_t b3 = i + 2 < size ? bytes[i + 2] : 0;
    // Bytes FF 00 41 (hex) give 48 + 3 + 0 + 16 = "C", then "o", "0" and "1".
    Text.push_back(static_cast<char>(48 + (b1 >> 6) + 4 * (b2 >> 6) + 16 * (b3 >> 6)));
    Text.push_back(static_cast<char>(48 + (b1 & 63)));
    Text.push_back(static_cast<char>(48 + (b2 & 63)));
    Text.push_back(static_cast<char>(48 + (b3 & 63)));
  }
}
