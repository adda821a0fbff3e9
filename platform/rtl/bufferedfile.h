#pragma once
// A file descriptor with a read-ahead buffer and a logical position, so that callers reading
// many small pieces cost one system call per buffer, not per piece. Writes go to the file at
// once, and every explicit seek drops what was read ahead, so that other handles on the same
// file see this one's writes and this one sees theirs as with unbuffered handles. The
// read-ahead starts small after a seek and doubles while reading goes on sequentially, so that
// random access to small records does not read large blocks.
// With a buffer size of 0 every call goes straight to the descriptor (positions come from it).

#include <cstddef>
#include <cstdint>
#include <memory>

class BufferedFile {
 public:
  static constexpr std::size_t kDefaultBufferSize = 64 * 1024;
  static constexpr std::size_t kFirstFill = 4 * 1024;

  explicit BufferedFile(int fd = -1, bool ownsFd = false, std::size_t bufferSize = kDefaultBufferSize);
  BufferedFile(const BufferedFile&) = delete;
  BufferedFile& operator=(const BufferedFile&) = delete;
  ~BufferedFile();  // closes an owned descriptor

  bool IsOpen() const { return FFd >= 0; }
  // The descriptor positioned at the logical position. The next call re-reads the descriptor's
  // position, so that seeks made through it are seen.
  int SyncedFd();

  // Bytes read (fewer only at the end of the data), or -1 on an error (errno set).
  int64_t Read(void* buffer, int64_t count);
  // Bytes written (fewer when the disk is full), or -1 on an error.
  int64_t Write(const void* buffer, int64_t count);
  // whence as for lseek; the new position or -1. Seek(0, SEEK_CUR) only asks for the position.
  int64_t Seek(int64_t offset, int whence);
  int64_t Position();
  int64_t Size();  // -1 on an error
  bool AtEnd();    // the position is at or past the end (no system call while read-ahead remains)
  bool Truncate(int64_t size);  // cuts or extends the file to size; the position is kept
  bool Sync();                  // fsync
  bool Close();                 // closes an owned descriptor; false when that failed

 private:
  void Resync();
  bool DropReadAhead();
  int64_t RawRead(void* buffer, int64_t count, int64_t atLeast);
  int64_t RawWrite(const void* buffer, int64_t count);
  int64_t WriteAll(const void* buffer, int64_t count);

  int FFd;
  bool FOwns;
  std::size_t FBufSize;
  std::unique_ptr<uint8_t[]> FBuf;  // allocated at the first buffered read
  bool FHasReadAhead = false;
  int64_t FPos = 0;       // logical position
  int64_t FBufStart = 0;  // file offset of FBuf[0]
  int64_t FBufLen = 0;    // valid bytes in FBuf; the descriptor stands at FBufStart + FBufLen
  std::size_t FNextFill = kFirstFill;
  bool FNeedResync = true;
};
