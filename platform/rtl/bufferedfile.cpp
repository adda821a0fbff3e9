#include "platform/rtl/bufferedfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

BufferedFile::BufferedFile(int fd, bool ownsFd, std::size_t bufferSize)
    : FFd(fd), FOwns(ownsFd), FBufSize(bufferSize) {
  if (FBufSize > 0) FBuf = std::make_unique<uint8_t[]>(FBufSize);
}

BufferedFile::~BufferedFile() {
  Close();
}

bool BufferedFile::Resync() {
  if (!FNeedResync) return true;
  const off_t pos = ::lseek(FFd, 0, SEEK_CUR);
  FPos = pos < 0 ? 0 : pos;  // a pipe has no position; count from 0
  FNeedResync = false;
  return true;
}

int64_t BufferedFile::RawRead(void* buffer, int64_t count, int64_t atLeast) {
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
  const auto* p = static_cast<const uint8_t*>(buffer);
  int64_t done = 0;
  while (done < count) {
    const ssize_t w = ::write(FFd, p + done, static_cast<std::size_t>(count - done));
    if (w < 0) {
      if (errno == EINTR) continue;
      return done > 0 ? done : -1;
    }
    if (w == 0) {
      errno = ENOSPC;
      return done > 0 ? done : -1;
    }
    done += w;
  }
  return done;
}

// Drops the read-ahead and puts the descriptor back at the logical position.
bool BufferedFile::LeaveReading() {
  if (FMode != Mode::Reading) return true;
  FMode = Mode::Idle;
  if (FBufStart + FBufLen != FPos && ::lseek(FFd, FPos, SEEK_SET) < 0) return false;
  return true;
}

int BufferedFile::SyncedFd() {
  if (FFd < 0) return FFd;
  Flush();
  LeaveReading();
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
  if (FMode == Mode::Writing && !Flush()) return -1;
  Resync();
  auto* dst = static_cast<uint8_t*>(buffer);
  int64_t total = 0;
  while (count > 0) {
    if (FMode == Mode::Reading) {
      const int64_t offset = FPos - FBufStart;
      const int64_t avail = FBufLen - offset;
      if (avail > 0) {
        const int64_t take = avail < count ? avail : count;
        std::memcpy(dst + total, FBuf.get() + offset, static_cast<std::size_t>(take));
        FPos += take;
        total += take;
        count -= take;
        continue;
      }
      if (!LeaveReading()) return total > 0 ? total : -1;
    }
    // Large pieces bypass the buffer rather than being copied through it.
    if (count >= static_cast<int64_t>(FBufSize / 2)) {
      const int64_t r = RawRead(dst + total, count, count);
      if (r < 0) return total > 0 ? total : -1;
      FPos += r;
      total += r;
      break;
    }
    const int64_t r = RawRead(FBuf.get(), static_cast<int64_t>(FBufSize), count);
    if (r < 0) return total > 0 ? total : -1;
    if (r == 0) break;
    FMode = Mode::Reading;
    FBufStart = FPos;
    FBufLen = r;
  }
  return total;
}

int64_t BufferedFile::Write(const void* buffer, int64_t count) {
  if (FFd < 0) {
    errno = EBADF;
    return -1;
  }
  if (FPendingError != 0) {
    errno = FPendingError;
    return -1;
  }
  if (count <= 0) return 0;
  if (FBufSize == 0) return RawWrite(buffer, count);
  Resync();
  if (!LeaveReading()) return -1;
  if (FMode == Mode::Writing && FBufLen + count > static_cast<int64_t>(FBufSize) && !Flush()) return -1;
  if (count >= static_cast<int64_t>(FBufSize / 2)) {
    if (!Flush()) return -1;
    const int64_t w = RawWrite(buffer, count);
    if (w > 0) FPos += w;
    return w;
  }
  if (FMode != Mode::Writing) {
    FMode = Mode::Writing;
    FBufStart = FPos;
    FBufLen = 0;
  }
  std::memcpy(FBuf.get() + FBufLen, buffer, static_cast<std::size_t>(count));
  FBufLen += count;
  FPos += count;
  return count;
}

bool BufferedFile::Flush() {
  if (FPendingError != 0) {
    errno = FPendingError;
    return false;
  }
  if (FMode != Mode::Writing) return true;
  FMode = Mode::Idle;
  const int64_t pending = FBufLen;
  FBufLen = 0;
  if (pending == 0) return true;
  const int64_t w = RawWrite(FBuf.get(), pending);
  if (w == pending) return true;
  FPendingError = w < 0 ? errno : ENOSPC;
  errno = FPendingError;
  return false;
}

int64_t BufferedFile::Seek(int64_t offset, int whence) {
  if (FFd < 0) {
    errno = EBADF;
    return -1;
  }
  if (FBufSize == 0) return ::lseek(FFd, offset, whence);
  Resync();
  int64_t target;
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
  if (target == FPos) return FPos;
  if (FMode == Mode::Reading && target >= FBufStart && target <= FBufStart + FBufLen) {
    FPos = target;
    return FPos;
  }
  if (!Flush()) return -1;
  FMode = Mode::Idle;
  if (::lseek(FFd, target, SEEK_SET) < 0) return -1;
  FPos = target;
  return FPos;
}

int64_t BufferedFile::Position() {
  if (FBufSize == 0) return FFd < 0 ? -1 : ::lseek(FFd, 0, SEEK_CUR);
  Resync();
  return FPos;
}

int64_t BufferedFile::Size() {
  if (FFd < 0) {
    errno = EBADF;
    return -1;
  }
  if (!Flush()) return -1;
  struct stat st {};
  if (::fstat(FFd, &st) != 0) return -1;
  return st.st_size;
}

bool BufferedFile::AtEnd() {
  if (FBufSize > 0 && FMode == Mode::Reading && !FNeedResync && FPos < FBufStart + FBufLen) return false;
  const int64_t size = Size();
  return size < 0 || Position() >= size;
}

bool BufferedFile::Truncate(int64_t size) {
  if (FFd < 0 || !Flush()) return false;
  Resync();
  if (!LeaveReading()) return false;
  return ::ftruncate(FFd, size) == 0;
}

bool BufferedFile::Sync() {
  return FFd >= 0 && Flush() && ::fsync(FFd) == 0;
}

bool BufferedFile::Close() {
  if (FFd < 0) return true;
  bool ok = Flush();
  if (FOwns && ::close(FFd) != 0) ok = false;
  FFd = -1;
  FMode = Mode::Idle;
  FBufLen = 0;
  FPendingError = 0;
  return ok;
}
