#include "core/lpstring.h"

#include <algorithm>

#include "platform/rtl/streams.h"

namespace {

int WriteStream(TStream& stream, const AnsiString& text, int fieldSize, size_t maxLength) {
  const size_t n = std::min(text.size(), maxLength);
  const uint8_t field[2] = {static_cast<uint8_t>(n & 0xFF), static_cast<uint8_t>(n >> 8)};
  if (stream.Write(field, fieldSize) != fieldSize) return -1;
  if (n != 0 && stream.Write(text.data(), static_cast<int64_t>(n)) != static_cast<int64_t>(n)) return -1;
  return static_cast<int>(n) + fieldSize;
}

int ReadStream(TStream& stream, AnsiString& text, int fieldSize) {
  uint8_t field[2] = {0, 0};
  if (stream.Read(field, fieldSize) != fieldSize) return -1;
  const size_t n = field[0] | (size_t{field[1]} << 8);
  text.assign(n, '\0');
  if (n != 0 && stream.Read(text.data(), static_cast<int64_t>(n)) != static_cast<int64_t>(n)) return -1;
  return static_cast<int>(n) + fieldSize;
}

}  // namespace

int WriteStr8Stream(TStream& stream, const AnsiString& text) {
  return WriteStream(stream, text, 1, Str8MaxLength);
}
int WriteStr16Stream(TStream& stream, const AnsiString& text) {
  return WriteStream(stream, text, 2, Str16MaxLength);
}
int ReadStr8Stream(TStream& stream, AnsiString& text) {
  return ReadStream(stream, text, 1);
}
int ReadStr16Stream(TStream& stream, AnsiString& text) {
  return ReadStream(stream, text, 2);
}
