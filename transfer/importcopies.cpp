/*
 * Puts the running process's number into the name of each import copy and later parses it back to
 * decide which files may go. Creating and removing share the prefix and the extension, so after a
 * change to either, copies under the old name are no longer recognised. A file is unlinked only
 * once its name, its type and owner, and last its process have been checked.
 */
#include "transfer/importcopies.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/rtl/files.h"
#include "platform/rtl/osfilename.h"

namespace {

constexpr char kPrefix[] = "zarnimport";
constexpr char kExtension[] = ".sdf";

// The process number of a copy's name, or 0 when the name is not one of a copy.
pid_t CopyProcess(const std::string& Name) {
  const std::string prefix = kPrefix, extension = kExtension;
  if (Name.size() <= prefix.size() + extension.size() || Name.compare(0, prefix.size(), prefix) != 0 ||
      Name.compare(Name.size() - extension.size(), extension.size(), extension) != 0)
    return 0;
  size_t at = prefix.size();
  pid_t pid = 0;
  for (; at < Name.size() && Name[at] >= '0' && Name[at] <= '9'; ++at) {
    // Tested before the multiplication: 99999999 may still take a ninth digit, while a tenth gives
    // 0, so the number cannot overflow.
    if (pid > 99999999) return 0;
    pid = pid * 10 + (Name[at] - '0');
  }
  if (at == prefix.size() || at >= Name.size() || Name[at] != '-') return 0;
  return pid;
}

bool ProcessRuns(pid_t Pid) {
  // Signal 0 only tests for the process; EPERM means that it exists but belongs to another user.
  return ::kill(Pid, 0) == 0 || errno == EPERM;
}

}  // namespace

AnsiString CreateImportCopyFile() {
  return CreateTempFile(TempFolder(), kPrefix + std::to_string(::getpid()) + "-", kExtension);
}

int32_t RemoveStaleImportCopies() {
  const std::string folder = OsFileName(TempFolder());
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return 0;
  int32_t removed = 0;
  const uid_t user = ::getuid();
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    const pid_t pid = CopyProcess(name);
    if (pid <= 0 || pid == ::getpid()) continue;
    const std::string path = folder + name;
    struct stat st {};
    // lstat does not follow a symbolic link, so a link bearing a copy's name fails the
    // regular-file test and stays.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != user) continue;
    if (ProcessRuns(pid)) continue;
    if (::unlink(path.c_str()) == 0) ++removed;
  }
  ::closedir(dir);
  return removed;
}
