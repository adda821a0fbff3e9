#pragma once
// Failing file operations on purpose, for tests: a test arms a fault, and the next write, flush or
// rename of a file whose name matches a pattern fails as a full disk or an I/O error makes it fail.
// A test can also set the free space that DiskFree reports. Nothing in the program arms a fault or
// sets the free space; while none is armed, each file operation pays one atomic load.
//
// The faults act inside the platform's own file writers, so every write of the program meets them:
//   write   FileWrite, THandleStream/TFileStream (and TAtomicFile::Stream), BlockWrite of a File,
//           the buffer of a TextFile reaching the disk (Write/Writeln, Flush, CloseFile);
//   flush   FileFlush, TFileStream::FlushToDisk, the flush in TAtomicFile::Commit;
//   rename  RenameFile, RenameFileOver, Rename of a File or TextFile, the rename in TAtomicFile::Commit.
// A failed operation sets errno to the fault's error and reports the failure as that writer reports
// a real one (a short count or -1, false, EWriteError, an I/O result such as 101 for a full disk).
//
// Example: the next write of any ".zov" file writes 10 bytes, then fails as a full disk does.
//   TScopedFileFaults faults;
//   AddFileFault({TFileOperation::Write, "*.zov", ENOSPC, 0, 1, 10});
//
// A fault may kill the process instead (SIGKILL, after the bytes it lets a write write), so that a
// kill test stops a child process at an exact, repeatable file operation.

#include <cerrno>
#include <cstdint>

#include "platform/rtl/types.h"

// Any matches each of the three. Read, matched by itself only, fails a read as a damaged disk does
// (FileRead and the buffered streams; -1 or a short stream read); a fault that never fires counts the
// reads of a file.
enum class TFileOperation { Write, Flush, Rename, Any, Read };

// A fault that fires for every matching operation, until the faults are cleared.
inline constexpr int kFailAlways = -1;

struct TFileFault {
  TFileOperation Operation = TFileOperation::Write;
  // A mask as MatchesMask takes it ('*', '?', letters compared without regard to case) over the
  // file's name without its folder; a pattern holding a '/' is matched against the whole absolute
  // name instead. Names are those on the disk, links resolved. The new file that TAtomicFile writes
  // also answers to the name of the file it is going to replace; a rename matches by either name.
  AnsiString Pattern;
  int Error = ENOSPC;  // errno of the failure: ENOSPC a full disk, EIO an I/O error, ...
  int Skip = 0;        // matching operations that succeed before the first failure
  int Times = 1;       // failures in a row, or kFailAlways
  // A failing write first writes this many bytes of its buffer (a disk that fills up mid-write).
  int64_t BytesWritten = 0;
  // The process kills itself with SIGKILL in place of failing.
  bool Kill = false;
};

// Arms a fault; several may be armed at once, and the first armed that matches acts.
void AddFileFault(const TFileFault& Fault);
// Disarms every fault and forgets the free space set, and the count of failures.
void ClearFileFaults();
// Failures made since the last clear.
int FileFaultsFired();
// Operations that an armed fault's operation and pattern matched since the last clear, whether they
// failed or not: a kill test counts the file operations of a series with a fault that never fires.
int FileOperationsMatched();

// DiskFree reports Bytes for every path until ClearDiskFree or ClearFileFaults.
void SetDiskFree(int64_t Bytes);
void ClearDiskFree();

// Clears the faults and the free space when it is made and when it goes out of scope.
class TScopedFileFaults {
 public:
  TScopedFileFaults() { ClearFileFaults(); }
  ~TScopedFileFaults() { ClearFileFaults(); }
  TScopedFileFaults(const TScopedFileFaults&) = delete;
  TScopedFileFaults& operator=(const TScopedFileFaults&) = delete;
};

// ---- for the platform's writers ----
namespace filefaults {

// The outcome of a write of Count bytes: Fails, after writing Bytes of them (<= Count); Error is the
// errno to set then. A killing fault writes those bytes of Buffer itself and does not return.
struct TWriteOutcome {
  bool Fails = false;
  int64_t Bytes = 0;
  int Error = 0;
};
// Every writer calls it before it writes, so it also counts the write for FileContentsChanged. A
// positioned write gives its Offset, where a killing fault then writes its bytes.
TWriteOutcome ForWrite(int Fd, const void* Buffer, int64_t Count, int64_t Offset = -1);
// True when a flush of the file behind Fd fails; errno is set.
bool FlushFails(int Fd);
// True when a read of the file behind Fd fails; errno is set.
bool ReadFails(int Fd);
// True when the rename of From to To fails; errno is set.
bool RenameFails(const AnsiString& From, const AnsiString& To);
// TempName (an existing file) stands for Target until Forget: faults match it by either name.
void StandFor(const AnsiString& TempName, const AnsiString& Target);
void Forget(const AnsiString& TempName);
// The free space set by a test, or false.
bool DiskFreeSet(int64_t& Bytes);

}  // namespace filefaults
