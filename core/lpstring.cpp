/*
 * Stores a string as a length prefix followed by its bytes, over three kinds of target: streams,
 * binary files and file handles. The exported functions only choose the prefix size and, when
 * writing, the length limit; the shared helpers do the transfers and report -1 as soon as one
 * comes up short.
 */
#include "core/lpstring.h"

#include <algorithm>
#include <utility>

#include "platform/rtl/filehandles.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/streams.h"

namespace {

int WriteStream(TStream& stream, const AnsiString& text, int fieldSize, size_t maxLength) {
  const size_t n = std::min(text.size(), maxLength);
  // Low byte first: 300 is stored as 44, 1. With a 1-byte prefix only field[0] is written, which
  // holds the whole length because the limit is then 255.
  const uint8_t field[2] = {static_cast<uint8_t>(n & 0xFF), static_cast<uint8_t>(n >> 8)};
  if (stream.Write(field, fieldSize) != fieldSize) return -1;
  if (n != 0 && stream.Write(text.data(), static_cast<int64_t>(n)) != static_cast<int64_t>(n)) return -1;
  return static_cast<int>(n) + fieldSize;
}

int ReadStream(TStream& stream, AnsiString& text, int fieldSize) {
  // The second byte stays 0 for a 1-byte prefix, so the length below comes out right for both
  // sizes.
  uint8_t field[2] = {0, 0};
  if (stream.Read(field, fieldSize) != fieldSize) return -1;
  const size_t n = field[0] | (size_t{field[1]} << 8);
  // text is overwritten before its bytes arrive, so a short read here loses the old content,
  // unlike in ReadHandle.
  text.assign(n, '\0');
  if (n != 0 && stream.Read(text.data(), static_cast<int64_t>(n)) != static_cast<int64_t>(n)) return -1;
  return static_cast<int>(n) + fieldSize;
}

int WriteFile(File& file, const AnsiString& text, int fieldSize, size_t maxLength) {
  const size_t n = std::min(text.size(), maxLength);
  const uint8_t field[2] = {static_cast<uint8_t>(n & 0xFF), static_cast<uint8_t>(n >> 8)};
  int32_t written = 0;
  BlockWrite(file, field, fieldSize, written);
  if (written != fieldSize) return -1;
  if (n != 0) {
    BlockWrite(file, text.data(), static_cast<int64_t>(n), written);
    if (written != static_cast<int32_t>(n)) return -1;
  }
  return static_cast<int>(n) + fieldSize;
}

int ReadHandle(int handle, AnsiString& text, int fieldSize) {
  uint8_t field[2] = {0, 0};
  if (FileRead(handle, field, fieldSize) != fieldSize) return -1;
  const size_t n = field[0] | (size_t{field[1]} << 8);
  AnsiString buffer(n, '\0');
  if (n != 0 && FileRead(handle, buffer.data(), static_cast<int64_t>(n)) != static_cast<int64_t>(n))
    return -1;
  // Without a zero byte find gives npos, the largest size, and min keeps n. The result still
  // counts all n stored bytes, not the shortened text.
  buffer.resize(std::min(n, buffer.find('\0')));
  text = std::move(buffer);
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

int WriteStr8File(File& file, const AnsiString& text) {
  return WriteFile(file, text, 1, Str8MaxLength);
}
int WriteStr16File(File& file, const AnsiString& text) {
  return WriteFile(file, text, 2, Str16MaxLength);
}
int ReadStr8Handle(int handle, AnsiString& text) {
  return ReadHandle(handle, text, 1);
}
int ReadStr16Handle(int handle, AnsiString& text) {
  return ReadHandle(handle, text, 2);
}
