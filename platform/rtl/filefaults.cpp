/*
 * Decides for each write, flush, read and rename whether it is to fail on purpose. The file
 * writers ask through the functions in filefaults; these go no further while nothing is armed,
 * else they find the file's names on the disk and let FailureOf search the armed faults under one
 * lock. The first unspent fault that matches uses up a skip or a failure and so decides the
 * operation. A new file can also be matched by the name of the file it will replace, which
 * StandFor records and Forget removes.
 */
#include "platform/rtl/filefaults.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/osfilename.h"

namespace {

struct TFaultState {
  std::mutex Lock;
  std::vector<TFileFault> Faults;
  std::map<std::string, AnsiString> StandsFor;  // canonical name of a new file -> the file it replaces
  int Fired = 0;
  int Matched = 0;
};

TFaultState& State() {
  static TFaultState state;
  return state;
}

// Lets operations skip the lock while nothing is armed. It guards no data itself, so relaxed loads
// suffice: the faults are read under the state's lock.
std::atomic<bool> gArmed{false};
std::atomic<bool> gDiskFreeSet{false};
std::atomic<int64_t> gDiskFree{0};

// The name on the disk, links resolved: the whole name when it exists, else its folder's.
std::string CanonicalName(const AnsiString& fileName) {
  const std::string os = OsFileName(ExpandFileName(fileName));
  char buf[PATH_MAX];
  if (::realpath(os.c_str(), buf)) return buf;
  const std::size_t slash = os.rfind('/');
  // A file not made yet: with /link pointing to /data, /link/new.zov gives /data/new.zov.
  if (slash != std::string::npos && slash > 0 && ::realpath(os.substr(0, slash).c_str(), buf))
    return std::string(buf) + os.substr(slash);
  return os;
}

// Asks the kernel, so a handle needs no record of the name it was opened by. An empty result
// matches no fault.
std::string NameOfFd(int fd) {
  char buf[PATH_MAX];
  const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), buf, sizeof buf - 1);
  if (n <= 0) return std::string();
  std::string name(buf, static_cast<std::size_t>(n));
  constexpr std::string_view kDeleted = " (deleted)";
  // Linux adds this to the name of an unlinked file that is still open.
  if (name.ends_with(kDeleted)) name.resize(name.size() - kDeleted.size());
  return name;
}

bool Matches(const AnsiString& pattern, const AnsiString& name) {
  if (name.empty()) return false;
  return pattern.find('/') != AnsiString::npos ? MatchesMask(name, pattern)
                                               : MatchesMask(ExtractFileName(name), pattern);
}

// The fault that acts on this operation of files of these canonical names, spending one of its
// failures; nullptr when the operation succeeds. Called with the state locked.
const TFileFault* Fire(TFaultState& s, TFileOperation op, std::vector<std::string> names) {
  // The count is taken first because the loop appends to names; an alias's own alias is not
  // followed.
  const std::size_t own = names.size();
  for (std::size_t k = 0; k < own; ++k) {
    const auto alias = s.StandsFor.find(names[k]);
    if (alias != s.StandsFor.end()) names.push_back(alias->second);
  }
  for (TFileFault& fault : s.Faults) {
    const bool operation =
        fault.Operation == op || (fault.Operation == TFileOperation::Any && op != TFileOperation::Read);
    if (!operation || fault.Times == 0) continue;
    const bool match = std::any_of(names.begin(), names.end(), [&](const std::string& name) {
      return Matches(fault.Pattern, FromOsFileName(name));
    });
    if (!match) continue;
    ++s.Matched;
    // With Skip 2 and Times 1 the first two matches succeed, the third fails and the fourth finds
    // the fault spent. A skipped match also ends the search, so later faults do not see it.
    if (fault.Skip > 0) {
      --fault.Skip;
      return nullptr;
    }
    if (fault.Times > 0) --fault.Times;
    ++s.Fired;
    return &fault;
  }
  return nullptr;
}

// errno of the fault acting on the operation, or 0. A killing fault writes its bytes of a write's
// buffer to Fd (at Offset for a positioned write, else at the handle's position) and ends the process.
int FailureOf(TFileOperation op, std::vector<std::string> names, int64_t* bytes = nullptr, int fd = -1,
              const void* buffer = nullptr, int64_t offset = -1) {
  TFaultState& s = State();
  // Held to the end, as fault points into the vector that other threads may extend or clear.
  std::unique_lock<std::mutex> guard(s.Lock);
  const TFileFault* fault = Fire(s, op, std::move(names));
  if (fault == nullptr) return 0;
  // *bytes comes in as the write's size: with BytesWritten 10, a write of 4096 gives 10 and one of
  // 4 gives 4.
  if (bytes != nullptr) *bytes = std::clamp<int64_t>(fault->BytesWritten, 0, *bytes);
  if (fault->Kill) {
    const auto* p = static_cast<const char*>(buffer);
    for (int64_t done = 0, left = bytes != nullptr && p != nullptr ? *bytes : 0; done < left;) {
      const auto piece = static_cast<std::size_t>(left - done);
      const ssize_t w =
          offset >= 0 ? ::pwrite(fd, p + done, piece, offset + done) : ::write(fd, p + done, piece);
      if (w <= 0 && errno != EINTR) break;
      if (w > 0) done += w;
    }
    ::kill(::getpid(), SIGKILL);
    ::pause();
  }
  // 0 means no failure to the callers, so a fault without an error becomes EIO.
  return fault->Error != 0 ? fault->Error : EIO;
}

}  // namespace

void AddFileFault(const TFileFault& Fault) {
  TFaultState& s = State();
  std::lock_guard<std::mutex> guard(s.Lock);
  s.Faults.push_back(Fault);
  gArmed.store(true);
}

void ClearFileFaults() {
  TFaultState& s = State();
  std::lock_guard<std::mutex> guard(s.Lock);
  // StandsFor is kept: its entries belong to replacements under way and go with Forget.
  s.Faults.clear();
  s.Fired = 0;
  s.Matched = 0;
  gArmed.store(false);
  gDiskFreeSet.store(false);
}

int FileFaultsFired() {
  TFaultState& s = State();
  std::lock_guard<std::mutex> guard(s.Lock);
  return s.Fired;
}

int FileOperationsMatched() {
  TFaultState& s = State();
  std::lock_guard<std::mutex> guard(s.Lock);
  return s.Matched;
}

void SetDiskFree(int64_t Bytes) {
  // The value goes first, so a reader that sees the flag also sees the value.
  gDiskFree.store(Bytes);
  gDiskFreeSet.store(true);
}

void ClearDiskFree() {
  gDiskFreeSet.store(false);
}

namespace filefaults {

TWriteOutcome ForWrite(int Fd, const void* Buffer, int64_t Count, int64_t Offset) {
  // Stands before the early return, so that writes are counted with no fault armed too.
  NoteFileContentsChange();
  if (!gArmed.load(std::memory_order_relaxed)) return {};
  int64_t bytes = Count;
  const int error = FailureOf(TFileOperation::Write, {NameOfFd(Fd)}, &bytes, Fd, Buffer, Offset);
  return error == 0 ? TWriteOutcome{} : TWriteOutcome{true, bytes, error};
}

bool FlushFails(int Fd) {
  if (!gArmed.load(std::memory_order_relaxed)) return false;
  const int error = FailureOf(TFileOperation::Flush, {NameOfFd(Fd)});
  if (error != 0) errno = error;
  return error != 0;
}

bool ReadFails(int Fd) {
  if (!gArmed.load(std::memory_order_relaxed)) return false;
  const int error = FailureOf(TFileOperation::Read, {NameOfFd(Fd)});
  if (error != 0) errno = error;
  return error != 0;
}

bool RenameFails(const AnsiString& From, const AnsiString& To) {
  if (!gArmed.load(std::memory_order_relaxed)) return false;
  const int error = FailureOf(TFileOperation::Rename, {CanonicalName(From), CanonicalName(To)});
  if (error != 0) errno = error;
  return error != 0;
}

void StandFor(const AnsiString& TempName, const AnsiString& Target) {
  TFaultState& s = State();
  // Resolved before the lock is taken, since it reads the disk. The pair is recorded even when
  // nothing is armed, so a fault armed later finds it.
  const std::string temp = CanonicalName(TempName);
  const std::string target = CanonicalName(Target);
  std::lock_guard<std::mutex> guard(s.Lock);
  s.StandsFor[temp] = target;
}

void Forget(const AnsiString& TempName) {
  TFaultState& s = State();
  const std::string temp = CanonicalName(TempName);
  std::lock_guard<std::mutex> guard(s.Lock);
  s.StandsFor.erase(temp);
}

bool DiskFreeSet(int64_t& Bytes) {
  if (!gDiskFreeSet.load()) return false;
  Bytes = gDiskFree.load();
  return true;
}

}  // namespace filefaults
