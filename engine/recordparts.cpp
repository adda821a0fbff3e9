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

bool CopyWithParts(int Handle, const TLongListar& List, const std::vector<TNewPart>& Parts, TStream& Target,
                   std::vector<int32_t>& NewAddresses) {
  const auto count = static_cast<uint32_t>(List.MaxIndex() - 1);
  NewAddresses.assign(count + 2, 0);
  NewAddresses[1] = List.Data(1);
  int64_t runStart = List.Data(1), shift = 0;  // the unchanged records not yet copied begin at runStart
  size_t next = 0;
  for (uint32_t j = 1; j <= count; ++j) {
    const int32_t from = List.Data(j), to = List.Data(j + 1);
    if (next < Parts.size() && Parts[next].From == from) {
      const std::string_view bytes = Parts[next++].Bytes;
      if (!CopyFileRange(Handle, runStart, from, Target) ||
          Target.Write(bytes.data(), static_cast<int64_t>(bytes.size())) !=
              static_cast<int64_t>(bytes.size()))
        return false;
      shift += static_cast<int64_t>(bytes.size()) - (to - from);
      runStart = to;
    }
    const int64_t end = to + shift;
    if (end > MaxRecordLength) return false;
    NewAddresses[j + 1] = static_cast<int32_t>(end);
  }
  return next == Parts.size() && CopyFileRange(Handle, runStart, List.Data(count + 1), Target);
}
