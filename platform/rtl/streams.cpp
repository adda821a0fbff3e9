#include "platform/rtl/streams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>

#include "platform/rtl/files.h"
#include "platform/rtl/oserror.h"
#include "platform/rtl/osfilename.h"

namespace {

template <class T>
T FromLittleEndian(T value) {
  if constexpr (std::endian::native == std::endian::big && sizeof(T) > 1) {
    auto* b = reinterpret_cast<uint8_t*>(&value);
    std::reverse(b, b + sizeof(T));
  }
  return value;
}

template <class T>
T ReadValue(TStream& stream) {
  T value;
  stream.ReadBuffer(&value, sizeof value);
  return FromLittleEndian(value);
}

template <class T>
void WriteValue(TStream& stream, T value) {
  value = FromLittleEndian(value);
  stream.WriteBuffer(&value, sizeof value);
}

[[noreturn]] void RaiseOSError(int code) {
  throw EOSError("System Error.  Code: " + std::to_string(code) + ".\n" + SysErrorMessage(code));
}

// New position of a stream over count bytes, or the position unchanged for an unknown origin.
int64_t SeekTarget(int64_t position, int64_t size, int64_t offset, TSeekOrigin origin) {
  switch (origin) {
    case soBeginning:
      return offset;
    case soCurrent:
      return position + offset;
    case soEnd:
      return size + offset;
  }
  return position;
}

}  // namespace

// ---- TStream ----

int64_t TStream::Size() {
  const int64_t pos = Seek(0, soCurrent);
  const int64_t size = Seek(0, soEnd);
  Seek(pos, soBeginning);
  return size;
}

void TStream::SetSize(int64_t /*newSize*/) {}

void TStream::ReadBuffer(void* buffer, int64_t count) {
  if (count != 0 && Read(buffer, count) != count) throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* buffer, int64_t count) {
  if (count != 0 && Write(buffer, count) != count) throw EWriteError("Stream write error");
}

int64_t TStream::CopyFrom(TStream& source, int64_t count) {
  if (count == 0) {
    source.SetPosition(0);
    count = source.Size();
  }
  const int64_t result = count;
  constexpr int64_t kMaxBuf = 64 * 1024;
  std::vector<uint8_t> buf(static_cast<std::size_t>(std::min(count, kMaxBuf)));
  while (count > 0) {
    const int64_t n = std::min(count, kMaxBuf);
    source.ReadBuffer(buf.data(), n);
    WriteBuffer(buf.data(), n);
    count -= n;
  }
  return result;
}

uint8_t TStream::ReadUInt8() {
  return ReadValue<uint8_t>(*this);
}
int8_t TStream::ReadInt8() {
  return ReadValue<int8_t>(*this);
}
uint16_t TStream::ReadUInt16() {
  return ReadValue<uint16_t>(*this);
}
int16_t TStream::ReadInt16() {
  return ReadValue<int16_t>(*this);
}
uint32_t TStream::ReadUInt32() {
  return ReadValue<uint32_t>(*this);
}
int32_t TStream::ReadInt32() {
  return ReadValue<int32_t>(*this);
}
uint64_t TStream::ReadUInt64() {
  return ReadValue<uint64_t>(*this);
}
int64_t TStream::ReadInt64() {
  return ReadValue<int64_t>(*this);
}
float TStream::ReadSingle() {
  return std::bit_cast<float>(ReadValue<uint32_t>(*this));
}
double TStream::ReadDouble() {
  return std::bit_cast<double>(ReadValue<uint64_t>(*this));
}
bool TStream::ReadBool() {
  return ReadValue<uint8_t>(*this) != 0;
}

AnsiString TStream::ReadBytes(int64_t count) {
  AnsiString result;
  if (count <= 0) return result;
  // Grow in steps so that a damaged count cannot demand a huge block before the data proves it.
  constexpr int64_t kStep = 1 << 20;
  while (static_cast<int64_t>(result.size()) < count) {
    const int64_t n = std::min(kStep, count - static_cast<int64_t>(result.size()));
    const std::size_t at = result.size();
    result.resize(at + static_cast<std::size_t>(n));
    ReadBuffer(result.data() + at, n);
  }
  return result;
}

void TStream::WriteUInt8(uint8_t value) {
  WriteValue(*this, value);
}
void TStream::WriteInt8(int8_t value) {
  WriteValue(*this, value);
}
void TStream::WriteUInt16(uint16_t value) {
  WriteValue(*this, value);
}
void TStream::WriteInt16(int16_t value) {
  WriteValue(*this, value);
}
void TStream::WriteUInt32(uint32_t value) {
  WriteValue(*this, value);
}
void TStream::WriteInt32(int32_t value) {
  WriteValue(*this, value);
}
void TStream::WriteUInt64(uint64_t value) {
  WriteValue(*this, value);
}
void TStream::WriteInt64(int64_t value) {
  WriteValue(*this, value);
}
void TStream::WriteSingle(float value) {
  WriteValue(*this, std::bit_cast<uint32_t>(value));
}
void TStream::WriteDouble(double value) {
  WriteValue(*this, std::bit_cast<uint64_t>(value));
}
void TStream::WriteBool(bool value) {
  WriteValue<uint8_t>(*this, value ? 1 : 0);
}
void TStream::WriteBytes(const AnsiString& bytes) {
  WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
}

// ---- THandleStream ----

THandleStream::THandleStream(int handle) : FFile(handle, false, 0) {}

THandleStream::THandleStream(int handle, bool owns, std::size_t bufferSize)
    : FFile(handle, owns, bufferSize) {}

int64_t THandleStream::Read(void* buffer, int64_t count) {
  const int64_t r = FFile.Read(buffer, count);
  return r < 0 ? 0 : r;
}

int64_t THandleStream::Write(const void* buffer, int64_t count) {
  const int64_t w = FFile.Write(buffer, count);
  return w < 0 ? 0 : w;
}

int64_t THandleStream::Seek(int64_t offset, TSeekOrigin origin) {
  static constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  return FFile.Seek(offset, kWhence[origin <= soEnd ? origin : 0]);
}

int64_t THandleStream::Size() {
  return FFile.Size();
}

void THandleStream::SetSize(int64_t newSize) {
  if (!FFile.Truncate(newSize)) RaiseOSError(errno);
  FFile.Seek(newSize, SEEK_SET);
}

// ---- TFileStream ----

int TFileStream::OpenHandle(const AnsiString& fileName, uint16_t mode, uint32_t rights) {
  const std::string osName = OsFileName(fileName);
  if ((mode & fmCreate) == fmCreate) {
    const int fd = ::open(osName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, rights);
    if (fd < 0) {
      throw EFCreateError("Cannot create file \"" + fileName + "\". " + SysErrorMessage(errno));
    }
    return fd;
  }
  int flags = O_RDONLY;
  if ((mode & 3) == fmOpenWrite) flags = O_WRONLY;
  if ((mode & 3) == fmOpenReadWrite) flags = O_RDWR;
  int fd = ::open(osName.c_str(), flags | O_CLOEXEC);
  struct stat st {};
  if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);  // a folder is not a file to stream
    fd = -1;
    errno = EISDIR;
  }
  if (fd < 0) throw EFOpenError("Cannot open file \"" + fileName + "\". " + SysErrorMessage(errno));
  return fd;
}

TFileStream::TFileStream(const AnsiString& fileName, uint16_t mode, uint32_t rights)
    : THandleStream(OpenHandle(fileName, mode, rights), true, BufferedFile::kDefaultBufferSize),
      FFileName(fileName) {}

TFileStream::~TFileStream() = default;

void TFileStream::FlushToDisk() {
  if (!FFile.Sync()) throw EWriteError("Stream write error");
}

// ---- TMemoryStream ----

void TMemoryStream::Resize(int64_t newSize) {
  if (FForeign) {
    if (newSize <= FSize) {
      FSize = newSize;
      return;
    }
    std::vector<uint8_t> own(static_cast<std::size_t>(newSize));
    if (FSize > 0) std::memcpy(own.data(), FMemory, static_cast<std::size_t>(FSize));
    FOwned.swap(own);
    FForeign = false;
  } else {
    FOwned.resize(static_cast<std::size_t>(newSize));
  }
  FMemory = FOwned.data();
  FSize = newSize;
}

int64_t TMemoryStream::Read(void* buffer, int64_t count) {
  if (FPosition < 0 || count <= 0 || FPosition >= FSize) return 0;
  const int64_t n = std::min(count, FSize - FPosition);
  std::memcpy(buffer, FMemory + FPosition, static_cast<std::size_t>(n));
  FPosition += n;
  return n;
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count) {
  if (FPosition < 0 || count <= 0) return 0;
  const int64_t end = FPosition + count;
  if (end > FSize) Resize(end);
  std::memcpy(FMemory + FPosition, buffer, static_cast<std::size_t>(count));
  FPosition = end;
  return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
  FPosition = SeekTarget(FPosition, FSize, offset, origin);
  return FPosition;
}

void TMemoryStream::SetSize(int64_t newSize) {
  Resize(std::max<int64_t>(newSize, 0));
  if (FPosition > FSize) FPosition = FSize;
}

void TMemoryStream::SetCapacity(int64_t capacity) {
  if (!FForeign && capacity > FSize) {
    FOwned.reserve(static_cast<std::size_t>(capacity));
    FMemory = FOwned.data();
  }
}

void TMemoryStream::Clear() {
  std::vector<uint8_t>().swap(FOwned);
  FMemory = nullptr;
  FSize = 0;
  FForeign = false;
  FPosition = 0;
}

void TMemoryStream::SetPointer(void* memory, int64_t size) {
  std::vector<uint8_t>().swap(FOwned);
  FMemory = static_cast<uint8_t*>(memory);
  FSize = memory ? size : 0;
  FForeign = memory != nullptr;
}

void TMemoryStream::LoadFromStream(TStream& stream) {
  stream.SetPosition(0);
  const int64_t count = stream.Size();
  if (FForeign) SetPointer(nullptr, 0);  // loading never writes into a buffer the stream does not own
  SetSize(count);
  stream.ReadBuffer(FMemory, count);
}

void TMemoryStream::LoadFromFile(const AnsiString& fileName) {
  TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(file);
}

void TMemoryStream::SaveToStream(TStream& stream) {
  stream.WriteBuffer(FMemory, FSize);
}

void TMemoryStream::SaveToFile(const AnsiString& fileName) {
  AtomicReplace(fileName, [this](TStream& file) { SaveToStream(file); });
}

// ---- TStringStream ----

int64_t TStringStream::Read(void* buffer, int64_t count) {
  const int64_t size = Size();
  if (FPosition < 0 || count <= 0 || FPosition >= size) return 0;
  const int64_t n = std::min(count, size - FPosition);
  std::memcpy(buffer, FData.data() + FPosition, static_cast<std::size_t>(n));
  FPosition += n;
  return n;
}

int64_t TStringStream::Write(const void* buffer, int64_t count) {
  if (FPosition < 0 || count <= 0) return 0;
  const int64_t end = FPosition + count;
  if (end > Size()) FData.resize(static_cast<std::size_t>(end));
  std::memcpy(FData.data() + FPosition, buffer, static_cast<std::size_t>(count));
  FPosition = end;
  return count;
}

int64_t TStringStream::Seek(int64_t offset, TSeekOrigin origin) {
  FPosition = SeekTarget(FPosition, Size(), offset, origin);
  return FPosition;
}

void TStringStream::SetSize(int64_t newSize) {
  FData.resize(static_cast<std::size_t>(std::max<int64_t>(newSize, 0)));
  if (FPosition > Size()) FPosition = Size();
}

AnsiString TStringStream::ReadString(int64_t count) {
  const int64_t size = Size();
  if (FPosition < 0 || count <= 0 || FPosition >= size) return AnsiString();
  const int64_t n = std::min(count, size - FPosition);
  AnsiString result = FData.substr(static_cast<std::size_t>(FPosition), static_cast<std::size_t>(n));
  FPosition += n;
  return result;
}

void TStringStream::WriteString(const AnsiString& text) {
  Write(text.data(), static_cast<int64_t>(text.size()));
}
