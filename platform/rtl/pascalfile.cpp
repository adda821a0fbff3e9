/*
 * Implements Pascal file I/O over POSIX descriptors, or over a caller's string for in-memory text
 * files. The public routines check the file's state through PascalFileAccess, move data through a
 * buffer and report failures through IOError, which throws or stores a code per thread. Untyped
 * files convert between records and the bytes BufferedFile handles. Text input comes in through
 * Fill or FillAhead and is consumed by moving FBufPos; text output collects in Put until
 * FlushBuffer writes it. A file must be assigned, then opened, before data moves, and closed
 * before it is erased or renamed.
 */
#include "platform/rtl/pascalfile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/rtl/filefaults.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/osfilename.h"

// One value for the whole process, unlike the per-thread error state. Only Reset on an untyped
// file reads it, at the time of the call, so a later change does not affect a file that is already
// open.
int FileMode = 2;

namespace {

// Holds a code only while checks are off; a later error overwrites an earlier one that IOResult
// has not yet collected.
thread_local int tInOutRes = 0;
thread_local bool tIOChecks = true;

// Records an I/O error: raised at once with checks on, left for IOResult otherwise.
void IOError(int code) {
  // With checks on this does not return; with checks off it does. Callers therefore have to put
  // the file in a consistent state before the call and leave by themselves after it.
  if (tIOChecks) {
    tInOutRes = 0;
    throw EInOutError(InOutErrorMessage(code));
  }
  tInOutRes = code;
}

// The runtime's code for an operating-system error, fallback for those it has none for.
int CodeFromErrno(int e, int fallback) {
  switch (e) {
    case ENOENT:
      return 2;
    case ENOTDIR:
    case ENAMETOOLONG:
      return 3;
    case EMFILE:
    case ENFILE:
      return 4;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case EEXIST:
    case EBADF:
      // A name that already exists lands here too, which is what a rename onto an existing file
      // reports.
      return 5;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return 101;
    default:
      return fallback;
  }
}

// Opens name with flags; a folder is refused as the runtime refuses it. -1 after IOError.
int OpenFd(const AnsiString& name, int flags) {
  if (name.empty()) {
    IOError(2);
    return -1;
  }
  // O_CLOEXEC keeps the descriptor out of programs started by exec. The 0666 permissions matter
  // only when O_CREAT makes a new file, and the process umask still narrows them.
  const int fd = ::open(OsFileName(name).c_str(), flags | O_CLOEXEC, 0666);
  if (fd < 0) {
    IOError(CodeFromErrno(errno, 5));
    return -1;
  }
  struct stat st {};
  // Opening a folder read-only succeeds on Linux, so the type has to be checked on the open
  // descriptor.
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    // The descriptor is already closed at this point because IOError may throw, and nothing else
    // would release it.
    IOError(5);
    return -1;
  }
  return fd;
}

void EraseFile(const AnsiString& name, int mode) {
  if (mode != fmClosed) {
    IOError(102);
    return;
  }
  const int result = ::unlink(OsFileName(name).c_str());
  // Saved at once, since the notification that follows may make calls that overwrite errno.
  const int error = errno;
  NoteFileNamesChange();
  if (result != 0) IOError(CodeFromErrno(error, 5));
}

// On success name takes the new name, so the same file variable can be reopened directly; on
// failure it keeps the old one.
bool RenameClosedFile(AnsiString& name, int mode, const AnsiString& newName) {
  if (mode != fmClosed) {
    IOError(102);
    return false;
  }
  const std::string from = OsFileName(name);
  const std::string to = OsFileName(newName);
  // RENAME_NOREPLACE makes the kernel refuse an existing target in the same step as the rename. A
  // separate existence check would leave a gap in which another process could create the file and
  // lose it.
  const bool renamed = !filefaults::RenameFails(name, newName) &&
                       ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
  const int error = errno;
  NoteFileNamesChange();
  if (!renamed) {
    IOError(CodeFromErrno(error, 5));
    return false;
  }
  name = newName;
  return true;
}

bool IsSpace(char c) {
  // Without the cast, a byte such as 0xE4 would be -28 where char is signed and would count as
  // blank. Control characters, including CR, LF and tab, do count as blank.
  return static_cast<unsigned char>(c) <= ' ';
}

}  // namespace

// The one friend of both File and TextFile: the free functions reach private state through these
// static helpers, which keeps the state changes in one place.
struct PascalFileAccess {
  // ---- untyped files ----
  static bool CheckOpen(File& f) {
    if (f.FMode == fmClosed || !f.FFile) {
      IOError(103);
      return false;
    }
    return true;
  }

  static void Open(File& f, int flags, int32_t recSize) {
    // Reopening an open file closes it first, and a failure of that close is not raised here.
    if (f.FMode != fmClosed) Close(f, false);
    // Records divides by the record size, so zero must not get into FRecSize.
    if (recSize <= 0) {
      IOError(106);
      return;
    }
    const int fd = OpenFd(f.FName, flags);
    if (fd < 0) return;
    // The fields change only after the open has succeeded; a failed open leaves the file closed
    // with its name intact.
    f.FFile = std::make_unique<BufferedFile>(fd, true);
    f.FRecSize = recSize;
    f.FMode = fmInOut;
  }

  static void Close(File& f, bool report) {
    if (f.FMode == fmClosed) {
      if (report) IOError(103);
      return;
    }
    // The result is kept while the object is torn down, and the error comes last. Even when
    // IOError throws, the file is already marked closed and can be opened again.
    const bool ok = f.FFile->Close();
    f.FFile.reset();
    f.FMode = fmClosed;
    if (!ok && report) IOError(101);
  }

  static void Assign(File& f, const AnsiString& name) {
    Close(f, false);
    f.FName = name;
    f.FRecSize = 128;
  }

  // Rounds down to whole records: with 128-byte records, 300 bytes count as 2.
  static int64_t Records(File& f, int64_t bytes) { return bytes / f.FRecSize; }

  // Null means that error 103 has already been reported, so callers just return.
  static BufferedFile* Handle(File& f) { return CheckOpen(f) ? f.FFile.get() : nullptr; }

  // With the default null text, this also detaches a string set by an earlier AssignText, and the
  // file goes back to disk. The buffer keeps whatever size SetTextBuf gave it.
  static void Assign(TextFile& f, const AnsiString& name, AnsiString* text = nullptr) {
    Close(f, false);
    f.FName = name;
    f.FText = text;
  }

  // Reads from the file or the in-memory text: the bytes delivered, -1 on an error.
  static ssize_t RawRead(TextFile& f, char* p, std::size_t n) {
    if (f.FText == nullptr) return ::read(f.FFd, p, n);
    // The inner min covers a string that became shorter than the read position since the last
    // read: take is then 0, which reads as the end of the file instead of wrapping around.
    const std::size_t take = std::min(n, f.FText->size() - std::min(f.FTextPos, f.FText->size()));
    std::memcpy(p, f.FText->data() + f.FTextPos, take);
    f.FTextPos += take;
    return static_cast<ssize_t>(take);
  }

  static AnsiString& NameOf(File& f) { return f.FName; }
  static AnsiString& NameOf(TextFile& f) { return f.FName; }

  // ---- text files ----
  static bool CheckInput(TextFile& f) {
    if (f.FMode == fmInput) return true;
    IOError(f.FMode == fmClosed ? 103 : 104);
    return false;
  }

  static bool CheckOutput(TextFile& f) {
    if (f.FMode == fmOutput) return true;
    IOError(f.FMode == fmClosed ? 103 : 105);
    return false;
  }

  static void Open(TextFile& f, int flags, int mode) {
    if (f.FMode != fmClosed) Close(f, false);
    if (f.FText != nullptr) {
      // For an in-memory file only O_TRUNC has an effect. Append passes no such flag, so the
      // existing text stays and FlushBuffer adds behind it.
      if ((flags & O_TRUNC) != 0) f.FText->clear();
      f.FTextPos = 0;
      f.FMode = mode;
      f.FBufPos = 0;
      f.FBufEnd = 0;
      return;
    }
    const int fd = OpenFd(f.FName, flags);
    if (fd < 0) return;
    f.FFd = fd;
    f.FMode = mode;
    f.FBufPos = 0;
    f.FBufEnd = 0;
  }

  static bool FlushBuffer(TextFile& f) {
    const int32_t pending = f.FBufPos;
    // The buffer counts as empty before anything is written, so after a failed write these bytes
    // are not sent again by the next flush or by Close.
    f.FBufPos = 0;
    const char* p = f.FBuf.data();
    if (f.FText != nullptr) {
      f.FText->append(p, static_cast<std::size_t>(pending));
      return true;
    }
    const filefaults::TWriteOutcome fault = filefaults::ForWrite(f.FFd, p, pending);
    // An injected fault may let part of the data through first: with 4096 bytes pending and Bytes
    // at 1000, 1000 bytes are written and then the error is reported.
    const int32_t reach = fault.Fails ? static_cast<int32_t>(fault.Bytes) : pending;
    int32_t done = 0;
    while (done < reach) {
      // write may accept fewer bytes than asked, so the loop continues from done; an interrupted
      // call is simply repeated.
      const ssize_t w = ::write(f.FFd, p + done, static_cast<std::size_t>(reach - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        // A write that returns 0 sets no errno, so it is treated as a full disk, which would
        // otherwise loop forever.
        IOError(CodeFromErrno(w < 0 ? errno : ENOSPC, 101));
        return false;
      }
      done += static_cast<int32_t>(w);
    }
    if (fault.Fails) {
      IOError(CodeFromErrno(fault.Error, 101));
      return false;
    }
    return true;
  }

  static void Close(TextFile& f, bool report) {
    if (f.FMode == fmClosed) {
      if (report) IOError(103);
      return;
    }
    bool ok = true;
    if (f.FMode == fmOutput) {
      // IOError cannot throw while checks are off, which the destructor also relies on, since it
      // comes through here.
      const bool saved = tIOChecks;
      tIOChecks = false;  // the handle is closed below whatever the flush gives
      ok = FlushBuffer(f);
      tIOChecks = saved;
    }
    if (f.FText == nullptr && ::close(f.FFd) != 0) ok = false;
    f.FFd = -1;
    f.FMode = fmClosed;
    f.FBufPos = 0;
    f.FBufEnd = 0;
    if (!ok && report) {
      // Drops the code the flush may have stored, so the caller sees the single code 101 for a
      // failed close.
      tInOutRes = 0;
      IOError(101);
    }
  }

  // Makes at least one unread byte available; false at the end of the file or on an error.
  static bool Fill(TextFile& f) {
    // Unread bytes are left alone, so callers may call this before each byte at little cost.
    // Pointers into the buffer go stale only when it is used up and refilled.
    if (f.FBufPos < f.FBufEnd) return true;
    f.FBufPos = 0;
    f.FBufEnd = 0;
    const int32_t size = static_cast<int32_t>(f.FBuf.size());
    // Keeps reading until the buffer is full or the input ends, as one read may return less. With
    // checks off, bytes that arrived before an error are still delivered.
    while (f.FBufEnd < size) {
      const ssize_t r = RawRead(f, f.FBuf.data() + f.FBufEnd, static_cast<std::size_t>(size - f.FBufEnd));
      if (r < 0) {
        if (errno == EINTR) continue;
        IOError(CodeFromErrno(errno, 100));
        break;
      }
      if (r == 0) break;
      f.FBufEnd += static_cast<int32_t>(r);
    }
    return f.FBufEnd > 0;
  }

  // Keeps the unread bytes, moved to the buffer's start, and reads behind them.
  static bool FillAhead(TextFile& f, int32_t count) {
    if (!CheckInput(f)) return false;
    const int32_t unread = f.FBufEnd - f.FBufPos;
    // A count of zero or less ends here too, so the conversions to size_t below see positive
    // values only.
    if (unread >= count) return true;
    if (static_cast<std::size_t>(count) > f.FBuf.size()) {
      // At least doubles the size, so repeated small increases do not copy each time: from 4096, a
      // count of 5000 gives 8192 and a count of 10000 gives 10000. Pointers taken from BufPtr()
      // before the call are no longer valid.
      std::vector<char> buf(std::max(static_cast<std::size_t>(count), f.FBuf.size() * 2));
      std::memcpy(buf.data(), f.FBuf.data() + f.FBufPos, static_cast<std::size_t>(unread));
      f.FBuf.swap(buf);
    } else if (f.FBufPos > 0) {
      // Source and target may overlap, hence memmove.
      std::memmove(f.FBuf.data(), f.FBuf.data() + f.FBufPos, static_cast<std::size_t>(unread));
    }
    f.FBufPos = 0;
    f.FBufEnd = unread;
    const int32_t size = static_cast<int32_t>(f.FBuf.size());
    while (f.FBufEnd < size) {
      const ssize_t r = RawRead(f, f.FBuf.data() + f.FBufEnd, static_cast<std::size_t>(size - f.FBufEnd));
      if (r < 0) {
        if (errno == EINTR) continue;
        IOError(CodeFromErrno(errno, 100));
        break;
      }
      if (r == 0) break;
      f.FBufEnd += static_cast<int32_t>(r);
    }
    return f.FBufEnd >= count;
  }

  static void Put(TextFile& f, const char* p, std::size_t n) {
    const auto size = static_cast<std::size_t>(f.FBuf.size());
    while (n > 0) {
      // A full buffer is flushed only when another byte needs room: 5000 bytes into an empty
      // 4096-byte buffer write 4096 and leave 904 pending. If the flush fails with checks off, the
      // rest of the text is dropped.
      if (static_cast<std::size_t>(f.FBufPos) == size && !FlushBuffer(f)) return;
      const std::size_t take = std::min(n, size - static_cast<std::size_t>(f.FBufPos));
      std::memcpy(f.FBuf.data() + f.FBufPos, p, take);
      f.FBufPos += static_cast<int32_t>(take);
      p += take;
      n -= take;
    }
  }

  static void PutPadded(TextFile& f, std::string_view text, int width) {
    if (!CheckOutput(f)) return;
    // Width counts bytes and only ever adds blanks on the left: "42" in width 5 gets three, while
    // text longer than the width is written whole.
    if (width > 0 && static_cast<std::size_t>(width) > text.size()) {
      const std::string pad(static_cast<std::size_t>(width) - text.size(), ' ');
      Put(f, pad.data(), pad.size());
    }
    Put(f, text.data(), text.size());
  }

  // Skips blanks and line ends, then takes the characters up to the next blank or line end.
  static std::string Token(TextFile& f) {
    std::string token;
    while (Fill(f) && IsSpace(f.FBuf[static_cast<std::size_t>(f.FBufPos)])) ++f.FBufPos;
    while (Fill(f)) {
      const char c = f.FBuf[static_cast<std::size_t>(f.FBufPos)];
      if (IsSpace(c)) break;
      token += c;
      ++f.FBufPos;
    }
    return token;
  }

  static void SetBuf(TextFile& f, int32_t size) {
    const int32_t unread = f.FMode == fmInput ? f.FBufEnd - f.FBufPos : 0;
    const int32_t pending = f.FMode == fmOutput ? f.FBufPos : 0;
    // Pending output that would not fit the new size is written first; if it fits, it is carried
    // over unwritten.
    if (pending > 0 && size < pending && !FlushBuffer(f)) return;
    // The lower bound of 1 matters to Put, which could make no progress with an empty buffer.
    std::vector<char> buf(static_cast<std::size_t>(std::max({size, unread, f.FBufPos, 1})));
    if (unread > 0) std::memcpy(buf.data(), f.FBuf.data() + f.FBufPos, static_cast<std::size_t>(unread));
    if (f.FMode == fmOutput) std::memcpy(buf.data(), f.FBuf.data(), static_cast<std::size_t>(f.FBufPos));
    f.FBuf.swap(buf);
    if (f.FMode == fmInput) {
      f.FBufPos = 0;
      f.FBufEnd = unread;
    }
  }
};

// ---- I/O result mode ----

int IOResult() {
  const int result = tInOutRes;
  tInOutRes = 0;
  return result;
}

int InOutRes() {
  return tInOutRes;
}

void InOutError(int code) {
  IOError(code);
}

bool IOChecks() {
  return tIOChecks;
}

// Remembers the previous setting instead of assuming it was on, so scopes can be nested. A code
// stored inside the scope stays for IOResult after it ends.
TIOCheckScope::TIOCheckScope(bool enabled) : FSaved(tIOChecks) {
  tIOChecks = enabled;
}

TIOCheckScope::~TIOCheckScope() {
  tIOChecks = FSaved;
}

AnsiString InOutErrorMessage(int code) {
  switch (code) {
    case 2:
      return "File not found";
    case 3:
      return "Invalid filename";
    case 4:
      return "Too many open files";
    case 5:
      return "File access denied";
    case 100:
      return "Read beyond end of file";
    case 101:
      return "Disk full";
    case 106:
      return "Invalid numeric input";
    default:
      return "I/O error " + std::to_string(code);
  }
}

// ---- untyped files ----

File::~File() {
  PascalFileAccess::Close(*this, false);
}

void AssignFile(File& f, const AnsiString& fileName) {
  PascalFileAccess::Assign(f, fileName);
}

void Reset(File& f, int32_t recSize) {
  // Keeps the two lowest bits, so 2 and 3 both open for reading and writing.
  const int mode = FileMode & 3;
  PascalFileAccess::Open(f, mode == 0 ? O_RDONLY : (mode == 1 ? O_WRONLY : O_RDWR), recSize);
}

void Rewrite(File& f, int32_t recSize) {
  PascalFileAccess::Open(f, O_RDWR | O_CREAT | O_TRUNC, recSize);
}

void BlockRead(File& f, void* buffer, int64_t count, int32_t& result) {
  result = 0;
  BufferedFile* h = PascalFileAccess::Handle(f);
  if (!h || count <= 0) return;
  // The byte count may end inside a record. With 128-byte records, 300 bytes read give a result of
  // 2, though all 300 are in the buffer and the position has moved past them.
  const int64_t bytes = h->Read(buffer, count * f.RecSize());
  if (bytes < 0) {
    IOError(CodeFromErrno(errno, 100));
    return;
  }
  result = static_cast<int32_t>(PascalFileAccess::Records(f, bytes));
}

void BlockRead(File& f, void* buffer, int64_t count) {
  int32_t done = 0;
  BlockRead(f, buffer, count, done);
  // The short count is reported only if no code is pending and the file is open, so with checks
  // off it does not replace the code the inner call stored.
  if (count > 0 && done < count && InOutRes() == 0 && f.Mode() != fmClosed) IOError(100);
}

void BlockWrite(File& f, const void* buffer, int64_t count, int32_t& result) {
  result = 0;
  BufferedFile* h = PascalFileAccess::Handle(f);
  if (!h || count <= 0) return;
  const int64_t bytes = h->Write(buffer, count * f.RecSize());
  if (bytes < 0) {
    IOError(CodeFromErrno(errno, 101));
    return;
  }
  result = static_cast<int32_t>(PascalFileAccess::Records(f, bytes));
}

void BlockWrite(File& f, const void* buffer, int64_t count) {
  int32_t done = 0;
  BlockWrite(f, buffer, count, done);
  if (count > 0 && done < count && InOutRes() == 0 && f.Mode() != fmClosed) IOError(101);
}

void Seek(File& f, int64_t recordIndex) {
  BufferedFile* h = PascalFileAccess::Handle(f);
  if (!h) return;
  if (recordIndex < 0 || h->Seek(recordIndex * f.RecSize(), SEEK_SET) < 0) IOError(CodeFromErrno(errno, 131));
}

int64_t FilePos(File& f) {
  BufferedFile* h = PascalFileAccess::Handle(f);
  return h ? PascalFileAccess::Records(f, h->Position()) : 0;
}

int64_t FileSize(File& f) {
  BufferedFile* h = PascalFileAccess::Handle(f);
  if (!h) return 0;
  const int64_t size = h->Size();
  if (size < 0) {
    IOError(CodeFromErrno(errno, 100));
    return 0;
  }
  return PascalFileAccess::Records(f, size);
}

bool Eof(File& f) {
  BufferedFile* h = PascalFileAccess::Handle(f);
  // A closed file reports 103 and counts as ended, so a loop on Eof stops even with checks off.
  return !h || h->AtEnd();
}

void Truncate(File& f) {
  BufferedFile* h = PascalFileAccess::Handle(f);
  if (h && !h->Truncate(h->Position())) IOError(CodeFromErrno(errno, 5));
}

void CloseFile(File& f) {
  PascalFileAccess::Close(f, true);
}

void Erase(File& f) {
  EraseFile(f.Name(), f.Mode());
}

void Rename(File& f, const AnsiString& newName) {
  RenameClosedFile(PascalFileAccess::NameOf(f), f.Mode(), newName);
}

// ---- text files ----

TextFile::~TextFile() {
  PascalFileAccess::Close(*this, false);
}

void AssignFile(TextFile& f, const AnsiString& fileName) {
  PascalFileAccess::Assign(f, fileName);
}

void AssignText(TextFile& f, AnsiString* text) {
  PascalFileAccess::Assign(f, AnsiString(), text);
}

void Reset(TextFile& f) {
  PascalFileAccess::Open(f, O_RDONLY, fmInput);
}

void Rewrite(TextFile& f) {
  PascalFileAccess::Open(f, O_WRONLY | O_CREAT | O_TRUNC, fmOutput);
}

void Append(TextFile& f) {
  // Without O_CREAT, appending to a file that does not exist is error 2 instead of creating it.
  PascalFileAccess::Open(f, O_WRONLY | O_APPEND, fmOutput);
}

void CloseFile(TextFile& f) {
  PascalFileAccess::Close(f, true);
}

void Flush(TextFile& f) {
  if (f.Mode() == fmOutput) {
    PascalFileAccess::FlushBuffer(f);
  } else if (f.Mode() == fmClosed) {
    IOError(103);
  }
}

void Erase(TextFile& f) {
  EraseFile(f.Name(), f.Mode());
}

void Rename(TextFile& f, const AnsiString& newName) {
  RenameClosedFile(PascalFileAccess::NameOf(f), f.Mode(), newName);
}

void SetTextBuf(TextFile& f, int32_t size) {
  PascalFileAccess::SetBuf(f, size);
}

bool FillAhead(TextFile& f, int32_t count) {
  return PascalFileAccess::FillAhead(f, count);
}

bool Eof(TextFile& f) {
  // For a file open for output this is simply true, with no error, whereas Eoln reports 104 there.
  if (f.Mode() == fmOutput) return true;
  return !PascalFileAccess::CheckInput(f) || !PascalFileAccess::Fill(f);
}

bool Eoln(TextFile& f) {
  // The end of the file counts as a line end, so a loop reading characters until Eoln also stops
  // on a last line without one.
  if (!PascalFileAccess::CheckInput(f) || !PascalFileAccess::Fill(f)) return true;
  const char c = f.BufPtr()[f.BufPos()];
  return c == '\r' || c == '\n';
}

// What it skips is consumed even when the answer is false; the next read then starts at the first
// non-blank byte.
bool SeekEof(TextFile& f) {
  if (!PascalFileAccess::CheckInput(f)) return true;
  while (PascalFileAccess::Fill(f)) {
    if (!IsSpace(f.BufPtr()[f.BufPos()])) return false;
    f.SetBufPos(f.BufPos() + 1);
  }
  return true;
}

bool SeekEoln(TextFile& f) {
  if (!PascalFileAccess::CheckInput(f)) return true;
  while (PascalFileAccess::Fill(f)) {
    const char c = f.BufPtr()[f.BufPos()];
    // Stops on the line end without consuming it. IsSpace would not do here, as it accepts CR and
    // LF as blanks and would run on into the next line.
    if (c != ' ' && c != '\t') return c == '\r' || c == '\n';
    f.SetBufPos(f.BufPos() + 1);
  }
  return true;
}

void ReadItem(TextFile& f, AnsiString& value) {
  value.clear();
  if (!PascalFileAccess::CheckInput(f)) return;
  // One pass per buffer load: a line longer than the buffer is appended piece by piece until a
  // line end turns up or the input ends.
  while (PascalFileAccess::Fill(f)) {
    const char* begin = f.BufPtr() + f.BufPos();
    const char* end = f.BufPtr() + f.BufEnd();
    // The first line end: a LF, or a CR before it (memchr scans far faster than a byte loop).
    const char* p = static_cast<const char*>(std::memchr(begin, '\n', static_cast<std::size_t>(end - begin)));
    if (!p) p = end;
    // The CR search covers only the bytes before the LF, so whichever comes first ends the line:
    // "ab\rcd\n" gives "ab".
    if (const void* cr = std::memchr(begin, '\r', static_cast<std::size_t>(p - begin)))
      p = static_cast<const char*>(cr);
    value.append(begin, p);
    f.SetBufPos(static_cast<int32_t>(p - f.BufPtr()));
    if (p != end) break;
  }
}

void ReadItem(TextFile& f, char& value) {
  value = '\x1A';  // what the end of a file reads as
  if (!PascalFileAccess::CheckInput(f) || !PascalFileAccess::Fill(f)) return;
  value = f.BufPtr()[f.BufPos()];
  f.SetBufPos(f.BufPos() + 1);
}

void ReadItem(TextFile& f, int64_t& value) {
  value = 0;
  if (!PascalFileAccess::CheckInput(f)) return;
  const std::string token = PascalFileAccess::Token(f);
  // At the end of the file the value stays 0 and no error is reported.
  if (token.empty()) return;
  std::string_view digits = token;
  bool negative = false;
  if (digits[0] == '+' || digits[0] == '-') {
    negative = digits[0] == '-';
    digits.remove_prefix(1);
  }
  int base = 10;
  // The sign comes before the base prefix, so "-$10" reads as -16. Both "$1F" and "0x1F" give 31.
  if (!digits.empty() && digits[0] == '$') {
    base = 16;
    digits.remove_prefix(1);
  } else if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    base = 16;
    digits.remove_prefix(2);
  }
  uint64_t magnitude = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
  // The negative range reaches one further: "-9223372036854775808" is accepted, the same digits
  // without the sign give error 106.
  const uint64_t limit = negative ? uint64_t{1} << 63 : static_cast<uint64_t>(INT64_MAX);
  // The whole token must be a number: "12abc" stops at "a" and is refused, and a lone "$" leaves
  // no digits.
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || magnitude > limit) {
    IOError(106);
    return;
  }
  // Subtracting while unsigned avoids signed overflow for the lowest value, whose magnitude does
  // not fit int64_t.
  value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
}

void ReadItem(TextFile& f, double& value) {
  value = 0;
  if (!PascalFileAccess::CheckInput(f)) return;
  const std::string token = PascalFileAccess::Token(f);
  if (token.empty()) return;
  std::string_view text = token;
  // from_chars accepts a leading minus but no plus. It also ignores the locale, so the decimal
  // separator is a point everywhere.
  if (text[0] == '+') text.remove_prefix(1);
  double parsed = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // from_chars understands "inf" and "nan" as well; the isfinite test turns them into error 106.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(parsed)) {
    IOError(106);
    return;
  }
  value = parsed;
}

void ReadItem(TextFile& f, float& value) {
  double v = 0;
  ReadItem(f, v);
  value = static_cast<float>(v);
}

void ReadLineEnd(TextFile& f) {
  if (!PascalFileAccess::CheckInput(f)) return;
  while (PascalFileAccess::Fill(f)) {
    const char c = f.BufPtr()[f.BufPos()];
    f.SetBufPos(f.BufPos() + 1);
    if (c == '\n') return;
    if (c == '\r') {
      // The CR may be the last byte of a buffer load, so Fill has to run before looking for its
      // LF. Otherwise that LF would later read as an extra empty line.
      if (PascalFileAccess::Fill(f) && f.BufPtr()[f.BufPos()] == '\n') f.SetBufPos(f.BufPos() + 1);
      return;
    }
  }
}

void WriteItem(TextFile& f, std::string_view text, int width) {
  PascalFileAccess::PutPadded(f, text, width);
}

void WriteItem(TextFile& f, char c, int width) {
  PascalFileAccess::PutPadded(f, std::string_view(&c, 1), width);
}

void WriteItem(TextFile& f, bool value, int width) {
  PascalFileAccess::PutPadded(f, value ? "TRUE" : "FALSE", width);
}

void WriteItem(TextFile& f, int64_t value, int width) {
  // The longest value, the lowest int64_t, takes 20 characters, so the conversion cannot run out
  // of room.
  char buf[24];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  PascalFileAccess::PutPadded(f, std::string_view(buf, static_cast<std::size_t>(end - buf)), width);
}

void WriteItem(TextFile& f, double value, int width, int decimals) {
  char buf[400];
  std::string text;
  if (!std::isfinite(value)) {
    text = std::isnan(value) ? "Nan" : (value > 0 ? "+Inf" : "-Inf");
  } else if (decimals >= 0) {
    const auto [end, ec] =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, std::min(decimals, 64));
    text.assign(buf, end);
  } else {
    // Exponent form: a sign place, one digit, the fraction, "E", the exponent's sign and 4 digits.
    const int fraction = std::clamp((width > 0 ? width : 23) - 9, 1, 16);
    const auto [end, ec] =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, fraction);
    const std::string_view s(buf, static_cast<std::size_t>(end - buf));
    const std::size_t e = s.find('e');
    const int exponent = std::stoi(std::string(s.substr(e + 1)));
    char exp[16];
    std::snprintf(exp, sizeof exp, "%c%04d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    // signbit also catches negative zero, which a comparison with 0 would miss.
    text = (std::signbit(value) ? "-" : " ") + std::string(s.substr(0, e)) + "E" + exp;
  }
  PascalFileAccess::PutPadded(f, text, width);
}

void WriteLineEnd(TextFile& f) {
  // Goes through PutPadded for its output check, so a file not open for writing reports its error
  // here too.
  PascalFileAccess::PutPadded(f, "\r\n", 0);
}
