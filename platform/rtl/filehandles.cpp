/*
 * Does file work on plain descriptors and names, and converts between Unix times, packed DOS dates
 * and TDateTime. Reads and writes first ask filefaults whether to fail, then go through InPieces,
 * which repeats short or interrupted calls. Opening, reading and writing report failure as -1 with
 * the reason in errno, while FileSetDate returns the error number itself. Two counters record
 * changes of names and of contents, so that code can compare a reading with an earlier one. The
 * DOS dates and TDateTime values made from file times hold local time.
 */
#include "platform/rtl/filehandles.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <ctime>
#include <thread>

#include "platform/rtl/filefaults.h"
#include "platform/rtl/osfilename.h"

namespace {

constexpr double kUnixEpochDays = 25569.0;  // 1970-01-01 as a TDateTime

// Runs a read or write call (given the bytes done so far) until Count bytes are done, a call gives
// 0 (the end of the file) or fails other than by a signal: the bytes done, -1 when a call failed
// before any were.
template <class Call>
int64_t InPieces(int64_t Count, Call call) {
  int64_t done = 0;
  while (done < Count) {
    const ssize_t r = call(done);
    if (r < 0) {
      if (errno == EINTR) continue;
      // Bytes already moved win over the error: the caller gets a short count, so it must compare
      // the result with Count and not only with -1.
      return done > 0 ? done : -1;
    }
    if (r == 0) break;
    done += r;
  }
  return done;
}

std::size_t Piece(int64_t Count, int64_t Done) {
  return static_cast<std::size_t>(Count - Done);
}

// Days from 1970-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // Years are counted from March, so the leap day comes last and the month lengths follow one
  // formula. For 1970-01-01: y 1969, era 4, yoe 369, doy 306, doe 135080, and 4 * 146097 + 135080
  // - 719468 = 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil; z may be negative. For z = 0 the steps give era 4, doe 135080, yoe
// 369, doy 306 and mp 10, hence day 1 and month 1; January belongs to the March year before, so
// the year is 1969 + 1 = 1970.
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

int32_t DosDateFromTime(time_t t) {
  struct tm lt {};
  if (!::localtime_r(&t, &lt) || lt.tm_year < 80 || lt.tm_year > 207) return -1;
  // 2024-03-15 10:30:44 gives the date half 44 << 9 | 3 << 5 | 15 = 22639 and the time half 10 <<
  // 11 | 30 << 5 | 22 = 21462. Seconds are kept in steps of two.
  const uint32_t date = static_cast<uint32_t>(((lt.tm_year - 80) << 9) | ((lt.tm_mon + 1) << 5) | lt.tm_mday);
  const uint32_t time = static_cast<uint32_t>((lt.tm_hour << 11) | (lt.tm_min << 5) | (lt.tm_sec / 2));
  // From 2044 on the top bit is set and the result is negative, so failure has to be tested as -1,
  // not as below zero; no real date has all bits set.
  return static_cast<int32_t>((date << 16) | time);
}

bool StatFile(const AnsiString& fileName, struct stat& st) {
  return ::stat(OsFileName(fileName).c_str(), &st) == 0;
}

}  // namespace

int FileOpen(const AnsiString& fileName, uint32_t mode) {
  int flags = O_RDONLY;
  // Only the two lowest bits count; 3 opens for reading as 0 does.
  if ((mode & 3) == 1) flags = O_WRONLY;
  if ((mode & 3) == 2) flags = O_RDWR;
  const int fd = ::open(OsFileName(fileName).c_str(), flags | O_CLOEXEC);
  struct stat st {};
  // Opening a folder for reading succeeds, so the kind is checked afterwards.
  if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);  // a folder is not a file
    // Set after close, which may change errno itself.
    errno = EISDIR;
    return -1;
  }
  return fd;
}

int FileCreate(const AnsiString& fileName, uint32_t rights) {
  NoteFileContentsChange();
  return ::open(OsFileName(fileName).c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, rights);
}

int64_t FileRead(int handle, void* buffer, int64_t count) {
  if (filefaults::ReadFails(handle)) return -1;
  auto* p = static_cast<char*>(buffer);
  return InPieces(count, [&](int64_t done) { return ::read(handle, p + done, Piece(count, done)); });
}

int64_t FileReadAt(int handle, int64_t offset, void* buffer, int64_t count) {
  if (filefaults::ReadFails(handle)) return -1;
  auto* p = static_cast<char*>(buffer);
  return InPieces(count,
                  [&](int64_t done) { return ::pread(handle, p + done, Piece(count, done), offset + done); });
}

int64_t FileWrite(int handle, const void* buffer, int64_t count) {
  const auto* p = static_cast<const char*>(buffer);
  const filefaults::TWriteOutcome fault = filefaults::ForWrite(handle, buffer, count);
  if (fault.Fails) {
    const int64_t done = fault.Bytes > 0 ? FileWrite(handle, buffer, fault.Bytes) : 0;
    errno = fault.Error;
    return done > 0 ? done : -1;
  }
  return InPieces(count, [&](int64_t done) { return ::write(handle, p + done, Piece(count, done)); });
}

int64_t FileWriteAt(int handle, int64_t offset, const void* buffer, int64_t count) {
  const auto* p = static_cast<const char*>(buffer);
  const filefaults::TWriteOutcome fault = filefaults::ForWrite(handle, buffer, count, offset);
  if (fault.Fails) {
    const int64_t done = fault.Bytes > 0 ? FileWriteAt(handle, offset, buffer, fault.Bytes) : 0;
    errno = fault.Error;
    return done > 0 ? done : -1;
  }
  return InPieces(
      count, [&](int64_t done) { return ::pwrite(handle, p + done, Piece(count, done), offset + done); });
}

int64_t FileSeek(int handle, int64_t offset, int origin) {
  static constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  if (origin < 0 || origin > 2) {
    errno = EINVAL;
    return -1;
  }
  return ::lseek(handle, offset, kWhence[origin]);
}

void FileClose(int handle) {
  if (handle >= 0) ::close(handle);
}

bool FileTruncate(int handle, int64_t size) {
  NoteFileContentsChange();
  return ::ftruncate(handle, size) == 0;
}

bool FileFlush(int handle) {
  return !filefaults::FlushFails(handle) && ::fsync(handle) == 0;
}

bool FileFlushAll(const std::vector<int>& handles) {
  // Each handle is checked before the first fsync, so a negative handle or a fault leaves all of
  // them unflushed. An empty list comes out as true.
  for (const int handle : handles)
    if (handle < 0 || filefaults::FlushFails(handle)) return false;
  if (handles.size() == 1) return ::fsync(handles[0]) == 0;
  // Every file's write-back is under way before the first flush waits: the disk takes the pages of
  // all of them together, in file order.
  for (const int handle : handles) ::sync_file_range(handle, 0, 0, SYNC_FILE_RANGE_WRITE);
  constexpr size_t kThreads = 8;
  std::atomic<size_t> next{0};
  std::atomic<bool> flushed{true};
  const auto work = [&] {
    // next hands each index to one thread. A failed fsync is noted, but the other files are still
    // flushed.
    for (size_t i = next++; i < handles.size(); i = next++)
      if (::fsync(handles[i]) != 0) flushed = false;
  };
  std::vector<std::thread> threads;
  // The caller works too, hence the start at 1: 3 files take 2 extra threads, 20 files take 7.
  for (size_t t = 1; t < std::min(kThreads, handles.size()); ++t) threads.emplace_back(work);
  work();
  // The threads use locals by reference and must end before these do.
  for (std::thread& thread : threads) thread.join();
  return flushed;
}

bool FileExists(const AnsiString& fileName) {
  struct stat st {};
  return StatFile(fileName, st) && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const AnsiString& folder) {
  struct stat st {};
  return StatFile(folder, st) && S_ISDIR(st.st_mode);
}

bool DeleteFile(const AnsiString& fileName) {
  const bool deleted = ::unlink(OsFileName(fileName).c_str()) == 0;
  NoteFileNamesChange();
  return deleted;
}

namespace {

bool RenameNoReplace(const AnsiString& oldName, const AnsiString& newName) {
  if (filefaults::RenameFails(oldName, newName)) return false;
  const std::string from = OsFileName(oldName);
  const std::string to = OsFileName(newName);
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // Only these two can mean that the flag or the call is not supported; others, such as EEXIST for
  // a taken name, are final.
  if (errno != EINVAL && errno != ENOSYS) return false;
  // File systems without the no-replace flag: link then unlink never overwrites either.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  return ::unlink(from.c_str()) == 0;
}

std::atomic<uint64_t> NameChanges{0};

}  // namespace

bool RenameFile(const AnsiString& oldName, const AnsiString& newName) {
  const bool renamed = RenameNoReplace(oldName, newName);
  NoteFileNamesChange();
  return renamed;
}

bool RenameFileOver(const AnsiString& oldName, const AnsiString& newName) {
  // rename replaces an existing target in one step, so there is no moment without a file of that
  // name.
  const bool renamed = !filefaults::RenameFails(oldName, newName) &&
                       ::rename(OsFileName(oldName).c_str(), OsFileName(newName).c_str()) == 0;
  NoteFileNamesChange();
  return renamed;
}

// Counted after the change: a handle opened while it was under way is not taken for the new name.
void NoteFileNamesChange() {
  NameChanges.fetch_add(1, std::memory_order_acq_rel);
}

uint64_t FileNamesChanged() {
  return NameChanges.load(std::memory_order_acquire);
}

namespace {
std::atomic<uint64_t> ContentChanges{0};
}  // namespace

// Counted as the change begins: a thread that keeps bytes it read sees every change that it made
// itself, or that another thread finished, before it looks again.
void NoteFileContentsChange() {
  ContentChanges.fetch_add(1, std::memory_order_acq_rel);
}

uint64_t FileContentsChanged() {
  return ContentChanges.load(std::memory_order_acquire);
}

int64_t GetFileSize(const AnsiString& fileName) {
  struct stat st {};
  return StatFile(fileName, st) ? st.st_size : -1;
}

int32_t FileAge(const AnsiString& fileName) {
  struct stat st {};
  if (!StatFile(fileName, st) || S_ISDIR(st.st_mode)) return -1;
  return DosDateFromTime(st.st_mtime);
}

bool FileAge(const AnsiString& fileName, TDateTime& fileDateTime) {
  struct stat st {};
  if (!StatFile(fileName, st) || S_ISDIR(st.st_mode)) return false;
  struct tm lt {};
  const time_t t = st.st_mtime;
  if (!::localtime_r(&t, &lt)) return false;
  // Adding the zone's offset turns UTC seconds into local wall-clock seconds: time 0 in a zone one
  // hour ahead gives 3600, and so 25569 + 3600 / 86400 = 25569.0417.
  const double seconds = static_cast<double>(t + lt.tm_gmtoff) + st.st_mtim.tv_nsec / 1e9;
  fileDateTime = kUnixEpochDays + seconds / 86400.0;
  return true;
}

int32_t FileGetDate(int handle) {
  struct stat st {};
  if (::fstat(handle, &st) != 0) return -1;
  return DosDateFromTime(st.st_mtime);
}

TDateTime FileDateToDateTime(int32_t fileDate) {
  // Unsigned, so that the shifts bring in zeros for years from 2044 on. 1483690966 unpacks to
  // 2024-03-15 10:30:44, which is 25569 + 19797 + 37844 / 86400 = 45366.438.
  const auto u = static_cast<uint32_t>(fileDate);
  const int year = static_cast<int>(u >> 25) + 1980;
  const int month = static_cast<int>((u >> 21) & 15);
  const int day = static_cast<int>((u >> 16) & 31);
  const int hour = static_cast<int>((u >> 11) & 31);
  const int minute = static_cast<int>((u >> 5) & 63);
  const int second = static_cast<int>(u & 31) * 2;
  return kUnixEpochDays + static_cast<double>(DaysFromCivil(year, month, day)) +
         (hour * 3600 + minute * 60 + second) / 86400.0;
}

int32_t DateTimeToFileDate(TDateTime dateTime) {
  const double days = std::floor(dateTime);
  int y, m, d;
  CivilFromDays(static_cast<int64_t>(days - kUnixEpochDays), y, m, d);
  // A year out of range gives 0 here, not the -1 of FileAge and FileGetDate.
  if (y < 1980 || y > 2107) return 0;
  const auto secs = static_cast<int>(std::lround((dateTime - days) * 86400.0));
  const int hour = std::min(secs / 3600, 23), minute = secs / 60 % 60, second = secs % 60;
  const uint32_t date = static_cast<uint32_t>(((y - 1980) << 9) | (m << 5) | d);
  const uint32_t time = static_cast<uint32_t>((hour << 11) | (minute << 5) | (second / 2));
  return static_cast<int32_t>((date << 16) | time);
}

int FileSetDate(const AnsiString& fileName, int32_t age) {
  const TDateTime local = FileDateToDateTime(age);
  // Local wall-clock fields back to a time_t through mktime, which knows the time zone.
  int y, m, d;
  // Only the date goes through TDateTime; the time fields come straight from the bits, free of
  // rounding.
  CivilFromDays(static_cast<int64_t>(std::floor(local) - kUnixEpochDays), y, m, d);
  const auto u = static_cast<uint32_t>(age);
  struct tm lt {};
  lt.tm_year = y - 1900;
  lt.tm_mon = m - 1;
  lt.tm_mday = d;
  lt.tm_hour = static_cast<int>((u >> 11) & 31);
  lt.tm_min = static_cast<int>((u >> 5) & 63);
  lt.tm_sec = static_cast<int>(u & 31) * 2;
  // Lets mktime find out whether summer time applied on that date.
  lt.tm_isdst = -1;
  const time_t t = ::mktime(&lt);
  // -1 would also stand for a second in 1969, which a DOS date, counted from 1980, cannot reach.
  if (t == static_cast<time_t>(-1)) return EINVAL;
  const struct timespec times[2] = {{t, 0}, {t, 0}};
  if (::utimensat(AT_FDCWD, OsFileName(fileName).c_str(), times, 0) != 0) return errno;
  return 0;
}
