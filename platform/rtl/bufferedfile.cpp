/*
 * Reads, writes and positions a file descriptor, keeping a logical position that may lag behind
 * the descriptor while read-ahead is held. Reads are served from the buffer and refill it when it
 * is used up; writes and truncation first give the read-ahead up and move the descriptor back to
 * the logical position. Handing out the descriptor marks the position as unknown, and the next
 * buffered operation asks the system for it again. With a buffer size of 0 reads, writes and seeks
 * bypass all of this.
 */
#include "platform/rtl/bufferedfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/rtl/filefaults.h"
#include "platform/rtl/filehandles.h"

// Makes no system call; the descriptor's position is fetched at first use, because FNeedResync
// starts out true.
BufferedFile::BufferedFile(int fd, bool ownsFd, std::size_t bufferSize)
    : FFd(fd), FOwns(ownsFd), FBufSize(bufferSize) {}

BufferedFile::~BufferedFile() {
  Close();
}

void BufferedFile::Resync() {
  if (!FNeedResync) return;
  const off_t pos = ::lseek(FFd, 0, SEEK_CUR);
  FPos = pos < 0 ? 0 : pos;  // a pipe has no position; count from 0
  FNeedResync = false;
}

// Asks for up to count bytes but stops once atLeast have arrived. A buffer fill can thus request
// 4096 bytes for a caller needing 10 and return after one read that gave 100, instead of waiting
// for more.
int64_t BufferedFile::RawRead(void* buffer, int64_t count, int64_t atLeast) {
  if (filefaults::ReadFails(FFd)) return -1;
  auto* p = static_cast<uint8_t*>(buffer);
  int64_t done = 0;
  while (done < atLeast) {
    const ssize_t r = ::read(FFd, p + done, static_cast<std::size_t>(count - done));
    if (r < 0) {
      if (errno == EINTR) continue;
      return done > 0 ? done : -1;
    }
    if (r == 0) break;
    done += r;
  }
  return done;
}

int64_t BufferedFile::RawWrite(const void* buffer, int64_t count) {
  const filefaults::TWriteOutcome fault = filefaults::ForWrite(FFd, buffer, count);
  if (fault.Fails) {
    // The bytes a failing write still wrote go to the file past the fault seam, which would
    // otherwise fail them again.
    const int64_t done = fault.Bytes > 0 ? WriteAll(buffer, std::min(fault.Bytes, count)) : 0;
    // Set after WriteAll, whose own system calls may have changed errno.
    errno = fault.Error;
    return done > 0 ? done : -1;
  }
  return WriteAll(buffer, count);
}

int64_t BufferedFile::WriteAll(const void* buffer, int64_t count) {
  const auto* p = static_cast<const uint8_t*>(buffer);
  int64_t done = 0;
  while (done < count) {
    const ssize_t w = ::write(FFd, p + done, static_cast<std::size_t>(count - done));
    if (w < 0) {
      if (errno == EINTR) continue;
      return done > 0 ? done : -1;
    }
    // A write that makes no progress is reported as a full disk; retrying it could loop forever.
    if (w == 0) {
      errno = ENOSPC;
      return done > 0 ? done : -1;
    }
    done += w;
  }
  return done;
}

// Forgets the read-ahead and puts the descriptor back at the logical position.
bool BufferedFile::DropReadAhead() {
  FNextFill = kFirstFill;
  if (!FHasReadAhead) return true;
  FHasReadAhead = false;
  // The seek is skipped when the buffer was read to its end. After a fill of 4096 bytes at offset
  // 0 of which 10 were consumed, the descriptor stands at 4096 and has to go back to 10.
  return FBufStart + FBufLen == FPos || ::lseek(FFd, FPos, SEEK_SET) >= 0;
}

// The order matters: the position must be known before the descriptor is moved back to it, and it
// is marked stale only afterwards, since the caller may now move the descriptor.
int BufferedFile::SyncedFd() {
  if (FFd < 0) return FFd;
  Resync();
  DropReadAhead();
  FNeedResync = true;
  return FFd;
}

int64_t BufferedFile::Read(void* buffer, int64_t count) {
  if (FFd < 0) {
    errno = EBADF;
    return -1;
  }
  if (count <= 0) return 0;
  if (FBufSize == 0) return RawRead(buffer, count, count);
  Resync();
  auto* dst = static_cast<uint8_t*>(buffer);
  int64_t total = 0;
  while (count > 0) {
    if (FHasReadAhead) {
      // While read-ahead is held, FPos lies between FBufStart and FBufStart + FBufLen, so the
      // offset is never negative.
      const int64_t offset = FPos - FBufStart;
      const int64_t avail = FBufLen - offset;
      if (avail > 0) {
        const int64_t take = std::min(avail, count);
        std::memcpy(dst + total, FBuf.get() + offset, static_cast<std::size_t>(take));
        FPos += take;
        total += take;
        count -= take;
        continue;
      }
      FHasReadAhead = false;  // used up: the descriptor stands at FPos
    }
    // A piece at least as large as the next fill goes straight to the caller's buffer.
    if (count >= static_cast<int64_t>(FNextFill)) {
      const int64_t r = RawRead(dst + total, count, count);
      if (r < 0) return total > 0 ? total : -1;
      FPos += r;
      total += r;
      // RawRead was asked for everything still missing, so a shorter result is not followed by
      // another attempt.
      break;
    }
    if (!FBuf) FBuf = std::make_unique<uint8_t[]>(FBufSize);
    const int64_t r = RawRead(FBuf.get(), static_cast<int64_t>(FNextFill), count);
    if (r < 0) return total > 0 ? total : -1;
    if (r == 0) break;
    FHasReadAhead = true;
    FBufStart = FPos;
    FBufLen = r;
    // With the default buffer size successive fills ask for 4096, 8192, 16384 and so on up to
    // 65536 bytes.
    FNextFill = std::min(FNextFill * 2, FBufSize);
  }
  return total;
}

int64_t BufferedFile::Write(const void* buffer, int64_t count) {
  if (FFd < 0) {
    errno = EBADF;
    return -1;
  }
  if (count <= 0) return 0;
  if (FBufSize == 0) return RawWrite(buffer, count);
  Resync();
  // Without this the bytes would land behind the read-ahead instead of at the logical position.
  if (!DropReadAhead()) return -1;
  const int64_t w = RawWrite(buffer, count);
  if (w > 0) FPos += w;
  return w;
}

int64_t BufferedFile::Seek(int64_t offset, int whence) {
  if (FFd < 0) {
    errno = EBADF;
    return -1;
  }
  if (FBufSize == 0) return ::lseek(FFd, offset, whence);
  Resync();
  if (offset == 0 && whence == SEEK_CUR) return FPos;
  int64_t target;
  // Each origin is turned into an absolute offset, because the descriptor may stand ahead of FPos
  // and a relative lseek would count from there.
  switch (whence) {
    case SEEK_SET:
      target = offset;
      break;
    case SEEK_CUR:
      target = FPos + offset;
      break;
    case SEEK_END: {
      const int64_t size = Size();
      if (size < 0) return -1;
      target = size + offset;
      break;
    }
    default:
      errno = EINVAL;
      return -1;
  }
  if (target < 0) {
    errno = EINVAL;
    return -1;
  }
  FHasReadAhead = false;
  FNextFill = kFirstFill;
  if (::lseek(FFd, target, SEEK_SET) < 0) return -1;
  FPos = target;
  return FPos;
}

int64_t BufferedFile::Position() {
  if (FFd < 0) return -1;
  if (FBufSize == 0) return ::lseek(FFd, 0, SEEK_CUR);
  Resync();
  return FPos;
}

int64_t BufferedFile::Size() {
  if (FFd < 0) {
    errno = EBADF;
    return -1;
  }
  struct stat st {};
  if (::fstat(FFd, &st) != 0) return -1;
  return st.st_size;
}

bool BufferedFile::AtEnd() {
  if (FBufSize > 0 && FHasReadAhead && !FNeedResync && FPos < FBufStart + FBufLen) return false;
  const int64_t size = Size();
  // An unknown size counts as the end, so a loop that reads until AtEnd still stops.
  return size < 0 || Position() >= size;
}

bool BufferedFile::Truncate(int64_t size) {
  if (FFd < 0) return false;
  Resync();
  if (!DropReadAhead()) return false;
  NoteFileContentsChange();
  return ::ftruncate(FFd, size) == 0;
}

bool BufferedFile::Sync() {
  // The tests run left to right, so fsync is not called when the fault seam reports a failure.
  return FFd >= 0 && !filefaults::FlushFails(FFd) && ::fsync(FFd) == 0;
}

bool BufferedFile::Close() {
  if (FFd < 0) return true;
  const bool ok = !FOwns || ::close(FFd) == 0;
  // Cleared even if close failed, so the descriptor number is not closed a second time; a repeated
  // Close, such as the destructor's, returns true at once.
  FFd = -1;
  FHasReadAhead = false;
  return ok;
}
