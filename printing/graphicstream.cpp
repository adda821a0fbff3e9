/*
 * Moves numbers, texts and font records between a stream and memory and counts the bytes moved.
 * Str32 and Font are put together from the smaller calls, which do most of the counting. A count
 * grows only after the stream call has returned, so a transfer that throws is not counted.
 */
#include "printing/graphicstream.h"

#include "core/streamcheck.h"
#include "platform/graphics/graphics.h"
#include "platform/rtl/streams.h"

void TGraphicStreamWriter::Int32(int32_t value) {
  FStream.WriteInt32(value);
  FCount += 4;
}

void TGraphicStreamWriter::Single(float value) {
  FStream.WriteSingle(value);
  FCount += 4;
}

void TGraphicStreamWriter::Byte(uint8_t value) {
  FStream.WriteUInt8(value);
  FCount += 1;
}

// Int32 counts the four length bytes itself, so only the text is added here: "abc" adds 4 + 3 = 7.
void TGraphicStreamWriter::Str32(const AnsiString& value) {
  Int32(static_cast<int32_t>(value.size()));
  FStream.WriteBytes(value);
  FCount += static_cast<int32_t>(value.size());
}

// The order and widths here must match TGraphicStreamReader::Font, as nothing in the record marks
// its fields.
void TGraphicStreamWriter::Font(const TFont& font) {
  Str32(font.Name());
  Int32(font.Height());
  Int32(font.Color());
  Int32(font.Charset());
  Int32(font.Size());
  Int32(font.PixelsPerInch());
  Byte(font.Style().Bits());
}

int32_t TGraphicStreamReader::Int32() {
  int32_t v = FStream.ReadInt32();
  FCount += 4;
  return v;
}

float TGraphicStreamReader::Single() {
  float v = FStream.ReadSingle();
  FCount += 4;
  return v;
}

uint8_t TGraphicStreamReader::Byte() {
  uint8_t v = FStream.ReadUInt8();
  FCount += 1;
  return v;
}

AnsiString TGraphicStreamReader::Bytes(int64_t n) {
  // A negative length would become a huge unsigned number in the cast below.
  if (n < 0) throw EReadError("Stream read error");
  RequireRemaining(FStream, static_cast<uint64_t>(n));
  AnsiString s = FStream.ReadBytes(n);
  FCount += static_cast<int32_t>(n);
  return s;
}

AnsiString TGraphicStreamReader::Str32() {
  return Bytes(Int32());
}

void TGraphicStreamReader::Font(TFont& font) {
  AnsiString name = Str32();
  font.SetName(name);
  font.SetHeight(Int32());
  font.SetColor(Int32());
  int32_t charset = Int32();
  // Refused before the cast, which could otherwise turn a damaged number into some other character
  // set.
  if (charset < 0 || charset > 255) throw EReadError("Stream read error");
  font.SetCharset(static_cast<TFontCharset>(charset));
  font.SetSize(Int32());
  font.SetPixelsPerInch(Int32());
  TFontStyles styles;
  uint8_t bits = Byte();
  // Bits outside these four styles are dropped.
  for (TFontStyle s : {fsBold, fsItalic, fsUnderline, fsStrikeOut})
    if (bits & (1u << s)) styles.Include(s);
  font.SetStyle(styles);
}
