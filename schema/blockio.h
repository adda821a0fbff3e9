#pragma once
// Byte transfer of the schema's stored blocks (field records, field blocks, view forms): where the
// bytes go (a stream or an untyped file of record size 1), where they come from (a stream or an
// operating-system file handle), and a writer and a reader that count the bytes and stop at the
// first short transfer. Every stored number is little-endian. The reader never trusts a stored
// length beyond what remains of its source.

#include <cstdint>

#include "core/lpstring.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/hostabi.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/types.h"

namespace schemaio {

struct TStreamSink {
  TStream& S;
  bool Bytes(const void* p, int64_t n) { return S.Write(p, n) == n; }
  int Str8(const AnsiString& t) { return WriteStr8Stream(S, t); }
  int Str16(const AnsiString& t) { return WriteStr16Stream(S, t); }
};
struct TFileSink {
  File& F;
  bool Bytes(const void* p, int64_t n) {
    int32_t written = 0;
    BlockWrite(F, p, n, written);
    return written == n;
  }
  int Str8(const AnsiString& t) { return WriteStr8File(F, t); }
  int Str16(const AnsiString& t) { return WriteStr16File(F, t); }
};

// Remaining is what is left behind the position; -1 when it cannot be told.
struct TStreamSource {
  TStream& S;
  bool Bytes(void* p, int64_t n) { return S.Read(p, n) == n; }
  int Str8(AnsiString& t) { return ReadStr8Stream(S, t); }
  int Str16(AnsiString& t) { return ReadStr16Stream(S, t); }
  int64_t Remaining() { return S.Size() - S.Position(); }
  bool Skip(int64_t n) { return S.Seek(n, soCurrent) >= 0; }
};
struct THandleSource {
  int H;
  bool Bytes(void* p, int64_t n) { return FileRead(H, p, n) == n; }
  int Str8(AnsiString& t) { return ReadStr8Handle(H, t); }
  int Str16(AnsiString& t) { return ReadStr16Handle(H, t); }
  int64_t Remaining() {
    const int64_t position = FileSeek(H, 0, 1);
    const int64_t end = FileSeek(H, 0, 2);
    if (position < 0 || end < 0 || FileSeek(H, position, 0) != position) return -1;
    return end - position;
  }
  bool Skip(int64_t n) { return FileSeek(H, n, 1) >= 0; }
};

template <class TSink>
class TWriter {
 public:
  explicit TWriter(TSink sink) : FSink(sink) {}
  bool Str8(const AnsiString& t) { return Add(FSink.Str8(t)); }
  bool Str16(const AnsiString& t) { return Add(FSink.Str16(t)); }
  bool Bytes(const void* p, int64_t n) { return Add(FSink.Bytes(p, n) ? static_cast<int>(n) : -1); }
  template <class T>
  bool Number(T value) {
    uint8_t bytes[sizeof(T)];
    for (size_t i = 0; i < sizeof(T); ++i)
      bytes[i] = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i));
    return Bytes(bytes, sizeof(T));
  }
  bool Guid(const TGUID& g) { return Number(g.D1) && Number(g.D2) && Number(g.D3) && Bytes(g.D4, 8); }
  // The reserved part of blocks written for data versions above 10: four 32-bit zeros.
  bool Reserved() {
    return Number(int32_t{0}) && Number(int32_t{0}) && Number(int32_t{0}) && Number(int32_t{0});
  }
  int32_t Total() const { return FTotal; }

 private:
  bool Add(int n) {
    if (n < 0) return false;
    FTotal += n;
    return true;
  }
  TSink FSink;
  int32_t FTotal = 0;
};

template <class TSource>
class TReader {
 public:
  explicit TReader(TSource source) : FSource(source) {}
  bool Str8(AnsiString& t) { return Add(FSource.Str8(t)); }
  bool Str16(AnsiString& t) { return Add(FSource.Str16(t)); }
  bool Bytes(void* p, int64_t n) { return Add(FSource.Bytes(p, n) ? static_cast<int>(n) : -1); }
  template <class T>
  bool Number(T& value) {
    uint8_t bytes[sizeof(T)];
    if (!Bytes(bytes, sizeof(T))) return false;
    uint64_t v = 0;
    for (size_t i = 0; i < sizeof(T); ++i) v |= uint64_t{bytes[i]} << (8 * i);
    value = static_cast<T>(v);
    return true;
  }
  bool Guid(TGUID& g) { return Number(g.D1) && Number(g.D2) && Number(g.D3) && Bytes(g.D4, 8); }
  // Whether at least n bytes remain, so that a stored count or length may be used.
  bool Holds(int64_t n) {
    const int64_t remaining = FSource.Remaining();
    return n >= 0 && remaining >= n;
  }
  // n stored characters, checked against what remains before anything is allocated.
  bool Text(AnsiString& t, int64_t n) {
    if (!Holds(n)) return false;
    t.resize(static_cast<size_t>(n));
    return n == 0 || Bytes(t.data(), n);
  }
  // Skips a stored length and its bytes; a length beyond what remains is a damaged block.
  bool SkipBlock() {
    int32_t length = 0;
    if (!Number(length)) return false;
    if (length <= 0) return true;
    if (!Holds(length) || !FSource.Skip(length)) return false;
    return Add(length);
  }
  // The reserved part of blocks written for data versions above 10: two 32-bit words and two
  // skipped runs of a signed 32-bit length and that many bytes.
  bool Reserved() {
    uint32_t first = 0, second = 0;
    return Number(first) && Number(second) && SkipBlock() && SkipBlock();
  }
  int32_t Total() const { return FTotal; }

 private:
  bool Add(int n) {
    if (n < 0) return false;
    FTotal += n;
    return true;
  }
  TSource FSource;
  int32_t FTotal = 0;
};

}  // namespace schemaio
