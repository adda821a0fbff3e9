#include "core/readfast.h"

#include <algorithm>
#include <cstring>

#include "platform/rtl/filehandles.h"
#include "platform/rtl/pascalfile.h"

namespace {

// The two kinds of file a TReadFast reads: position, seek and read of count bytes.
struct HandleSource {
  int handle;
  int64_t Position() const { return FileSeek(handle, 0, 1); }
  void SeekTo(int64_t position) const { FileSeek(handle, position, 0); }
  int64_t ReadInto(void* buffer, int64_t count) const {
    return std::max<int64_t>(FileRead(handle, buffer, count), 0);
  }
};

struct PascalSource {
  File& file;
  int64_t Position() const { return FilePos(file); }
  void SeekTo(int64_t position) const { Seek(file, position); }
  int64_t ReadInto(void* buffer, int64_t count) const {
    int32_t n = 0;
    BlockRead(file, buffer, count, n);
    return n;
  }
};

// Copies the bytes from the 1-based position of a buffer holding valid bytes 1 .. valid; bytes
// past the valid ones are not there and leave dest as it was.
void CopyValid(void* dest, const uint8_t* buffer, int64_t position, int64_t count, int64_t valid) {
  const int64_t available = std::clamp<int64_t>(valid - position + 1, 0, count);
  if (available > 0) std::memcpy(dest, buffer + position - 1, static_cast<size_t>(available));
}

}  // namespace

template <class Source>
bool TReadFast::ReadFrom(Source& source, void* buffer, int32_t count) {
  if (count < 0) return false;
  const int32_t unread = std::max(FNT - FCP + 1, 0);
  if (count > ReadFastBufferSize) {
    // Too big for the buffer: straight from the file at the logical position.
    source.SeekTo(source.Position() - unread);
    const int64_t n = source.ReadInto(buffer, count);
    FNT = 0;
    FCP = 1;
    return n == count;
  }
  if (FNT == 0 || (FCP + count >= ReadFastBufferSize && FNT == ReadFastBufferSize)) {
    if (unread > 0)
      std::memmove(FReadBuffer.data(), FReadBuffer.data() + FCP - 1, static_cast<size_t>(unread));
    const int64_t n = source.ReadInto(FReadBuffer.data() + unread, ReadFastBufferSize - unread);
    FCP = 1;
    FNT = unread + static_cast<int32_t>(n);
  }
  CopyValid(buffer, FReadBuffer.data(), FCP, count, FNT);
  // Past the end CP keeps counting (so the result stays false) but never overflows.
  FCP = static_cast<int32_t>(std::min<int64_t>(int64_t{FCP} + count, INT32_MAX));
  return FNT + 1 >= FCP;
}

bool TReadFast::Read(File& file, void* buffer, int32_t count) {
  PascalSource source{file};
  return ReadFrom(source, buffer, count);
}

bool TReadFast::ReadHandle(int handle, void* buffer, int32_t count) {
  if (handle < 1) return false;
  HandleSource source{handle};
  return ReadFrom(source, buffer, count);
}

void BufferedBlockRead(File& file, void* dest, uint16_t size, TDescrType& buffer, uint16_t& count,
                       uint16_t& pos) {
  if (count == 0 || (pos > 50000 && count == ReadFastBufferSize)) {
    const int32_t tail = count > 0 ? std::max(count - pos + 1, 0) : 0;
    if (tail > 0) std::memmove(buffer.data(), buffer.data() + pos - 1, static_cast<size_t>(tail));
    int32_t n = 0;
    BlockRead(file, buffer.data() + tail, ReadFastBufferSize - tail, n);
    pos = 1;
    count = static_cast<uint16_t>(tail + n);
  }
  CopyValid(dest, buffer.data(), pos, size, count);
  pos = static_cast<uint16_t>(std::min<int32_t>(pos + size, UINT16_MAX));
}
