/*
 * Tests a folder or an extension by trying it on the file system: one check opens the folder, the
 * other creates a file and removes it again.
 */
#include "shell/optionchecks.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/rtl/files.h"
#include "platform/rtl/osfilename.h"

bool FolderUsable(const AnsiString& Folder) {
  if (Folder.empty()) return false;
  DIR* dir = ::opendir(OsFileName(Folder).c_str());
  if (!dir) return false;
  ::closedir(dir);
  return true;
}

bool ExtensionUsable(const AnsiString& Extension) {
  for (const char c : Extension) {
    // Where char is signed, bytes from 0x80 up would be negative and wrongly count as control
    // characters.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || AnsiString("/\\:*?\"<>|").find(c) != AnsiString::npos) return false;
  }
  // mkdtemp replaces the six X in place, so the string must be modifiable.
  std::string folder = OsFileName(TempFolder()) + "zarn-ext-XXXXXX";
  if (!::mkdtemp(folder.data())) return false;
  const std::string file = folder + "/" + OsFileName("My_Temp." + Extension);
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) {
    ::close(fd);
    ::unlink(file.c_str());
  }
  ::rmdir(folder.c_str());
  return fd >= 0;
}
