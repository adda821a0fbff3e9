#pragma once
// The counted reads and writes of the graphic objects' stream form: little-endian numbers, Str32
// texts (an Int32 byte count and the bytes) and font records. A short read or write raises
// EReadError or EWriteError; the objects turn that into -1.

#include <cstdint>

#include "platform/rtl/types.h"

class TFont;
class TStream;

class TGraphicStreamWriter {
 public:
  explicit TGraphicStreamWriter(TStream& stream) : FStream(stream) {}
  void Int32(int32_t value);
  void Single(float value);
  void Byte(uint8_t value);
  void Str32(const AnsiString& value);
  // Name, height, colour, character set, size, pixels per inch and the style bits.
  void Font(const TFont& font);
  int32_t Count() const { return FCount; }

 private:
  TStream& FStream;
  int32_t FCount = 0;
};

class TGraphicStreamReader {
 public:
  explicit TGraphicStreamReader(TStream& stream) : FStream(stream) {}
  int32_t Int32();
  float Single();
  uint8_t Byte();
  // The byte count is checked against what remains before anything is reserved.
  AnsiString Str32();
  // Reading the size works the height out again at the font's current pixels per inch; the
  // pixels per inch read after it are stored without doing so.
  void Font(TFont& font);
  // n raw bytes, checked against what remains.
  AnsiString Bytes(int64_t n);
  int32_t Count() const { return FCount; }

 private:
  TStream& FStream;
  int32_t FCount = 0;
};
