#include "core/filehelpers.h"

#include <algorithm>

#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/streams.h"

namespace {

constexpr int64_t kLargePiece = 0x7FFFFFF7;

// Position of the first character of the extension's "." in name, or npos: the last "." after the
// last path delimiter.
size_t ExtensionDot(const AnsiString& name) {
  const size_t dot = name.find_last_of('.');
  const size_t delimiter = name.find_last_of("/\\");
  if (dot == AnsiString::npos || (delimiter != AnsiString::npos && dot < delimiter)) return AnsiString::npos;
  return dot;
}

}  // namespace

AnsiString RemoveFileExt(const AnsiString& name) {
  const size_t dot = ExtensionDot(name);
  return dot == AnsiString::npos ? name : name.substr(0, dot);
}

AnsiString FileExtNoDot(const AnsiString& name) {
  const size_t dot = ExtensionDot(name);
  return dot == AnsiString::npos ? AnsiString() : name.substr(dot + 1);
}

int32_t FileAccessState(const AnsiString& name) {
  if (name.empty()) return 2;
  if (FileExists(name)) {
    const int handle = FileOpen(name, fmOpenRead | fmShareDenyNone);
    if (handle < 0) return 2;
    FileClose(handle);
    return 0;
  }
  const int handle = FileCreate(name);
  if (handle < 0) return 2;
  FileClose(handle);
  DeleteFile(name);
  return 1;
}

bool IsHandleAtEnd(int handle) {
  if (handle <= 0) return true;
  const int64_t position = FileSeek(handle, 0, 1);
  const int64_t size = FileSeek(handle, 0, 2);
  FileSeek(handle, position, 0);
  return position == size;
}

bool StreamWriteLarge(TStream& stream, const void* buffer, int64_t size) {
  const auto* p = static_cast<const uint8_t*>(buffer);
  for (int64_t done = 0; done < size;) {
    const int64_t piece = std::min(size - done, kLargePiece);
    if (stream.Write(p + done, piece) != piece) return false;
    done += piece;
  }
  return true;
}

bool StreamReadLarge(TStream& stream, void* buffer, int64_t size) {
  auto* p = static_cast<uint8_t*>(buffer);
  for (int64_t done = 0; done < size;) {
    const int64_t piece = std::min(size - done, kLargePiece);
    if (stream.Read(p + done, piece) != piece) return false;
    done += piece;
  }
  return true;
}
