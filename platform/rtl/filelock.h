#pragma once
// An advisory lock on a lock file, held for as long as the object lives. The lock belongs to the
// open file, so a second open in the same process is refused as another process is, and a killed
// process leaves nothing locked.

#include "platform/rtl/types.h"

class TFileLock {
 public:
  enum class TResult { Taken, Busy, Failed };
  TFileLock() = default;
  ~TFileLock() { Release(); }
  TFileLock(const TFileLock&) = delete;
  TFileLock& operator=(const TFileLock&) = delete;
  // Takes the exclusive lock on FileName without waiting. The file is created when missing and
  // never through a symbolic link; Busy when someone else holds the lock.
  TResult Take(const AnsiString& FileName);
  void Release();
  bool Held() const { return FHandle >= 0; }

 private:
  int FHandle = -1;
};
