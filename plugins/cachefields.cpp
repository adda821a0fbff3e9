#include "plugins/cachefields.h"

#include <cstdint>

namespace {

// A stored length is outside input: it must fit in what is left of the stream.
int32_t ReadLength(TStream& Stream) {
  const int32_t length = Stream.ReadInt32();
  if (length < 0 || length > Stream.Size() - Stream.Position()) throw EReadError("Stream read error");
  return length;
}

}  // namespace

void WriteCacheText(TStream& Stream, const AnsiString& Text) {
  WriteCacheBytes(Stream, Text.substr(0, Text.find('\0')));
}

AnsiString ReadCacheText(TStream& Stream) {
  const AnsiString text = ReadCacheBytes(Stream);
  return text.substr(0, text.find('\0'));
}

void WriteCacheGUID(TStream& Stream, const TGUID& GUID) {
  Stream.WriteUInt32(GUID.D1);
  Stream.WriteUInt16(GUID.D2);
  Stream.WriteUInt16(GUID.D3);
  Stream.WriteBuffer(GUID.D4, sizeof GUID.D4);
}

TGUID ReadCacheGUID(TStream& Stream) {
  TGUID guid{};
  guid.D1 = Stream.ReadUInt32();
  guid.D2 = Stream.ReadUInt16();
  guid.D3 = Stream.ReadUInt16();
  Stream.ReadBuffer(guid.D4, sizeof guid.D4);
  return guid;
}

void WriteCacheBytes(TStream& Stream, const AnsiString& Bytes) {
  Stream.WriteInt32(static_cast<int32_t>(Bytes.size()));
  Stream.WriteBytes(Bytes);
}

AnsiString ReadCacheBytes(TStream& Stream) {
  return Stream.ReadBytes(ReadLength(Stream));
}
