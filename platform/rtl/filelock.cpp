/*
 * Holds an exclusive flock through an open descriptor: Take keeps the descriptor only when the
 * lock is granted, and Release closes it, which drops the lock.
 */
#include "platform/rtl/filelock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/rtl/osfilename.h"

TFileLock::TResult TFileLock::Take(const AnsiString& FileName) {
  Release();
  const int fd = ::open(OsFileName(FileName).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return TResult::Failed;
  int r;
  while ((r = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (r != 0) {
    // errno is read before close, which may overwrite it.
    const bool busy = errno == EWOULDBLOCK;
    ::close(fd);
    return busy ? TResult::Busy : TResult::Failed;
  }
  FHandle = fd;
  return TResult::Taken;
}

void TFileLock::Release() {
  if (FHandle < 0) return;
  ::close(FHandle);
  FHandle = -1;
}
