#include "engine/recordparts.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/rtl/filehandles.h"

namespace {
// Room for ordinary records, so that serialising them needs no reallocation.
constexpr int64_t PartCapacity = 655359;
}  // namespace

bool TRecordParts::Serialise(TDBManager& DB) {
  for (int32_t t = 0; t < MaxTables; ++t) {
    if (!DB.FFileList[t]) continue;
    TMemoryStream& stream = Part[static_cast<size_t>(t)];
    stream.SetCapacity(PartCapacity);
    int32_t length = 0;
    stream.WriteBuffer(&length, 4);
    length = DB.FOneEntry->SaveToStream(stream, t);
    if (length < 0) return false;
    std::memcpy(stream.Memory(), &length, 4);
  }
  return true;
}

bool WriteAt(int Handle, int64_t Offset, TMemoryStream& Bytes) {
  const int64_t size = Bytes.Size();
  return FileSeek(Handle, Offset, 0) == Offset && FileWrite(Handle, Bytes.Memory(), size) == size;
}

bool CopyFileRange(int Handle, int64_t From, int64_t To, TStream& Target) {
  if (To <= From) return To == From;
  if (FileSeek(Handle, From, 0) != From) return false;
  std::vector<char> buffer(static_cast<size_t>(std::min<int64_t>(To - From, int64_t{1} << 20)));
  for (int64_t left = To - From; left > 0;) {
    const int64_t chunk = std::min<int64_t>(left, static_cast<int64_t>(buffer.size()));
    if (FileRead(Handle, buffer.data(), chunk) != chunk || Target.Write(buffer.data(), chunk) != chunk)
      return false;
    left -= chunk;
  }
  return true;
}
