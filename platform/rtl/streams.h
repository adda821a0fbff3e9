#pragma once
// Streams: the abstract TStream with its buffer and little-endian value helpers, streams over
// operating-system handles and files, and streams over memory and over a string.
// Read and Write return the number of bytes transferred: a short read is reported as such
// and never padded; ReadBuffer/WriteBuffer raise EReadError/EWriteError instead.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/rtl/bufferedfile.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/types.h"

enum TSeekOrigin : uint16_t { soBeginning = 0, soCurrent = 1, soEnd = 2 };
constexpr TSeekOrigin soFromBeginning = soBeginning;
constexpr TSeekOrigin soFromCurrent = soCurrent;
constexpr TSeekOrigin soFromEnd = soEnd;

// Open modes of TFileStream and FileOpen: an access mode or'ed with a share mode.
// Share modes are accepted and not enforced (POSIX files have no mandatory sharing).
constexpr uint16_t fmCreate = 0xFF00;
constexpr uint16_t fmOpenRead = 0x0000;
constexpr uint16_t fmOpenWrite = 0x0001;
constexpr uint16_t fmOpenReadWrite = 0x0002;
constexpr uint16_t fmShareCompat = 0x0000;
constexpr uint16_t fmShareExclusive = 0x0010;
constexpr uint16_t fmShareDenyWrite = 0x0020;
constexpr uint16_t fmShareDenyRead = 0x0030;
constexpr uint16_t fmShareDenyNone = 0x0040;

class TStream : public TObject {
 public:
  virtual int64_t Read(void* buffer, int64_t count) = 0;
  virtual int64_t Write(const void* buffer, int64_t count) = 0;
  virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;

  int64_t Position() { return Seek(0, soCurrent); }
  void SetPosition(int64_t position) { Seek(position, soBeginning); }
  virtual int64_t Size();
  virtual void SetSize(int64_t newSize);

  // Whole transfers: EReadError "Stream read error" / EWriteError "Stream write error" when short.
  void ReadBuffer(void* buffer, int64_t count);
  void WriteBuffer(const void* buffer, int64_t count);
  // Copies count bytes from source's position; count 0 copies the whole source from its start.
  int64_t CopyFrom(TStream& source, int64_t count);

  // Little-endian values of stored formats (whole values or EReadError/EWriteError).
  uint8_t ReadUInt8();
  int8_t ReadInt8();
  uint16_t ReadUInt16();
  int16_t ReadInt16();
  uint32_t ReadUInt32();
  int32_t ReadInt32();
  uint64_t ReadUInt64();
  int64_t ReadInt64();
  float ReadSingle();
  double ReadDouble();
  bool ReadBool();                      // one byte, non-zero is true
  AnsiString ReadBytes(int64_t count);  // count raw bytes as a string
  void WriteUInt8(uint8_t value);
  void WriteInt8(int8_t value);
  void WriteUInt16(uint16_t value);
  void WriteInt16(int16_t value);
  void WriteUInt32(uint32_t value);
  void WriteInt32(int32_t value);
  void WriteUInt64(uint64_t value);
  void WriteInt64(int64_t value);
  void WriteSingle(float value);
  void WriteDouble(double value);
  void WriteBool(bool value);                // one byte, 0 or 1
  void WriteBytes(const AnsiString& bytes);  // the string's bytes, raw
};

// A stream over a handle the caller owns; unbuffered, so that the handle's own position
// is always the stream's position.
class THandleStream : public TStream {
 public:
  explicit THandleStream(int handle);
  int Handle() { return FFile.SyncedFd(); }
  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t Size() override;
  // Cuts or extends the file; the position becomes newSize. EStreamError on failure.
  void SetSize(int64_t newSize) override;

 protected:
  THandleStream(int handle, bool owns, std::size_t bufferSize);
  BufferedFile FFile;
};

// A stream over a named file. Reads are buffered (see BufferedFile); writes go to the file at
// once, as with an unbuffered handle. Handle() returns the handle at the stream's position.
// EFOpenError / EFCreateError when the file cannot be opened or created.
class TFileStream : public THandleStream {
 public:
  TFileStream(const AnsiString& fileName, uint16_t mode, uint32_t rights = 0666);
  ~TFileStream() override;
  const AnsiString& FileName() const { return FFileName; }
  // Writes reach the file at once, so nothing is pending here; kept for writers that mark the end
  // of their output.
  void Flush() {}
  // Makes the written bytes durable (fsync); EWriteError when that fails.
  void FlushToDisk();

 private:
  static int OpenHandle(const AnsiString& fileName, uint16_t mode, uint32_t rights);
  AnsiString FFileName;
};

// A stream over a growable block of memory. A descendant may lay it over a buffer it does not
// own (SetPointer): reading and writing inside that buffer work on it in place; growing the
// stream first copies the bytes into a block of its own, and the foreign buffer is never freed.
class TMemoryStream : public TStream {
 public:
  TMemoryStream() = default;
  TMemoryStream(const TMemoryStream&) = delete;
  TMemoryStream& operator=(const TMemoryStream&) = delete;

  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t Size() override { return FSize; }
  void SetSize(int64_t newSize) override;  // new bytes are zero; the position is clipped
  int64_t Capacity() const { return FForeign ? FSize : static_cast<int64_t>(FOwned.capacity()); }
  void SetCapacity(int64_t capacity);  // reserves room for growth; never below the size

  void* Memory() { return FMemory; }
  const void* Memory() const { return FMemory; }
  void Clear();
  void LoadFromStream(TStream& stream);  // the whole stream from its start
  void LoadFromFile(const AnsiString& fileName);
  void SaveToStream(TStream& stream);
  void SaveToFile(const AnsiString& fileName);  // replaces the file atomically

 protected:
  // Lays the stream over size bytes at memory, which the caller keeps owning (nullptr, 0 detaches).
  void SetPointer(void* memory, int64_t size);

 private:
  void Resize(int64_t newSize);

  std::vector<uint8_t> FOwned;
  uint8_t* FMemory = nullptr;
  int64_t FSize = 0;
  bool FForeign = false;
  int64_t FPosition = 0;
};

// A stream over an 8-bit string.
class TStringStream : public TStream {
 public:
  explicit TStringStream(AnsiString data = AnsiString()) : FData(std::move(data)) {}
  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t Size() override { return static_cast<int64_t>(FData.size()); }
  void SetSize(int64_t newSize) override;

  const AnsiString& DataString() const { return FData; }
  AnsiString ReadString(int64_t count);  // at most count bytes from the position
  void WriteString(const AnsiString& text);

 private:
  AnsiString FData;
  int64_t FPosition = 0;
};
