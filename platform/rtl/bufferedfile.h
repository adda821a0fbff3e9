#pragma once
// A file descriptor with a read-ahead / write-behind buffer and a logical position, so that
// callers reading or writing many small pieces cost one system call per buffer, not per piece.
// With a buffer size of 0 every call goes straight to the descriptor (positions come from it).

#include <cstddef>
#include <cstdint>
#include <memory>

class BufferedFile {
 public:
  static constexpr std::size_t kDefaultBufferSize = 64 * 1024;

  explicit BufferedFile(int fd = -1, bool ownsFd = false, std::size_t bufferSize = kDefaultBufferSize);
  BufferedFile(const BufferedFile&) = delete;
  BufferedFile& operator=(const BufferedFile&) = delete;
  ~BufferedFile();  // flushes (best effort) and closes an owned descriptor

  bool IsOpen() const { return FFd >= 0; }
  // Flushes pending writes and hands out the descriptor positioned at the logical position.
  // The next buffered call re-reads the descriptor's position, so outside seeks are seen.
  int SyncedFd();

  // Bytes read (fewer only at the end of the data), or -1 on an error (errno set).
  int64_t Read(void* buffer, int64_t count);
  // Bytes accepted, or -1 on an error; a buffered write that fails later makes the next
  // Write/Flush/Close report the error.
  int64_t Write(const void* buffer, int64_t count);
  bool Flush();
  // whence as for lseek; the new position or -1.
  int64_t Seek(int64_t offset, int whence);
  int64_t Position();
  int64_t Size();  // -1 on an error
  bool AtEnd();    // the position is at or past the end (no system call while buffered data remain)
  bool Truncate(int64_t size);  // cuts or extends the file to size; the position is kept
  bool Sync();                  // flush and fsync
  bool Close();                 // flush and close (owned descriptor); false when anything failed

 private:
  enum class Mode { Idle, Reading, Writing };
  bool Resync();
  bool LeaveReading();
  int64_t RawRead(void* buffer, int64_t count, int64_t atLeast);
  int64_t RawWrite(const void* buffer, int64_t count);

  int FFd;
  bool FOwns;
  std::size_t FBufSize;
  std::unique_ptr<uint8_t[]> FBuf;
  Mode FMode = Mode::Idle;
  int64_t FPos = 0;       // logical position
  int64_t FBufStart = 0;  // file offset of FBuf[0]
  int64_t FBufLen = 0;    // valid bytes (reading) or pending bytes (writing)
  int FPendingError = 0;  // errno of a failed deferred write
  bool FNeedResync = true;
};
