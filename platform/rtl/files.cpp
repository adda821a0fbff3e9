/*
 * Takes file names apart and rebuilds them, finds the program's and user's folders, lists folders,
 * makes temporary files and GUIDs, and replaces files atomically. The name functions work on text
 * alone, except where a relative name needs the current folder or links must be resolved. Names
 * pass through OsFileName on their way to system calls and through FromOsFileName on the way back.
 * Atomic replacement builds on the temporary files: content goes to a new file beside the target,
 * is flushed, and is then renamed over it. A search keeps its open folder in the TSearchRec
 * between FindFirst and FindNext until FindClose.
 */
#include "platform/rtl/files.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "platform/rtl/ansi.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/filefaults.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/osfilename.h"
#include "platform/rtl/programwrites.h"
#include "platform/rtl/streams.h"

namespace {

bool IsDelim(char c) {
  return c == '/' || c == '\\';
}

// 0-based index of the last delimiter, or npos.
std::size_t LastDelim(const AnsiString& s) {
  // i stays one above the index examined, so the unsigned counter stops at 0 without wrapping.
  for (std::size_t i = s.size(); i > 0; --i) {
    if (IsDelim(s[i - 1])) return i - 1;
  }
  return AnsiString::npos;
}

// 0-based index of the extension's dot, or npos.
std::size_t ExtDot(const AnsiString& s) {
  for (std::size_t i = s.size(); i > 0; --i) {
    // A dot in a folder name is no extension: "a.b/c" has none. A leading dot counts, so all of
    // ".profile" is its extension.
    if (IsDelim(s[i - 1])) return AnsiString::npos;
    if (s[i - 1] == '.') return i - 1;
  }
  return AnsiString::npos;
}

void RandomBytes(void* buffer, std::size_t size) {
  auto* p = static_cast<uint8_t*>(buffer);
  // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop goes
  // on until the buffer is full.
  while (size > 0) {
    const ssize_t n = ::getrandom(p, size, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw EOSError("No random numbers: " + AnsiString(std::strerror(errno)));
    }
    p += n;
    size -= static_cast<std::size_t>(n);
  }
}

AnsiString RandomHex(int bytes) {
  // bytes must not exceed 16, the size of this buffer; the result has two digits for each byte.
  uint8_t b[16];
  RandomBytes(b, static_cast<std::size_t>(bytes));
  static constexpr char kHex[] = "0123456789abcdef";
  AnsiString s;
  for (int i = 0; i < bytes; ++i) {
    s += kHex[b[i] >> 4];
    s += kHex[b[i] & 15];
  }
  return s;
}

// The canonical path of name: links and "..", resolved through the deepest existing folder.
std::string Canonical(const AnsiString& name) {
  // realpath fails for a name that does not exist, so trailing parts move into tail until the rest
  // resolves. If only /data exists, "/data/new/a.txt" fails twice, tail becomes "new/a.txt", and
  // it is put back behind the resolved /data. This lets files not yet created be compared.
  std::string path = OsFileName(ExpandFileName(name));
  std::string tail;
  while (true) {
    char buf[PATH_MAX];
    if (::realpath(path.c_str(), buf)) {
      std::string result = buf;
      if (!tail.empty()) result += (result == "/" ? "" : "/") + tail;
      return result;
    }
    const std::size_t slash = path.rfind('/');
    // Nothing is left to strip at "/" or without a slash, as with an empty name; the unresolved
    // text is returned and the loop ends.
    if (slash == std::string::npos || path.size() <= 1) return path + (tail.empty() ? "" : "/" + tail);
    tail = path.substr(slash + 1) + (tail.empty() ? "" : "/" + tail);
    path = slash == 0 ? "/" : path.substr(0, slash);
  }
}

AnsiString HomeFolder() {
  // An unset or empty HOME falls back to the user's entry in the password database, then to /tmp.
  const char* home = std::getenv("HOME");
  if (home && *home) return FromOsFileName(home);
  const passwd* pw = ::getpwuid(::getuid());
  return pw && pw->pw_dir ? FromOsFileName(pw->pw_dir) : AnsiString("/tmp");
}

bool MaskMatch(const char* n, const char* nEnd, const char* m, const char* mEnd) {
  // Iterative '*' matching with backtracking to the last star.
  const char* starM = nullptr;
  const char* starN = nullptr;
  while (n != nEnd) {
    if (m != mEnd && *m == '*') {
      // A star first matches nothing; its place is kept so that it can take more later.
      starM = ++m;
      starN = n;
    } else if (m != mEnd && (*m == '?' || AnsiUpperChar(*m) == AnsiUpperChar(*n))) {
      ++m;
      ++n;
    } else if (starM) {
      // On a mismatch the last star takes one more character and matching resumes behind it. With
      // "aab" and "*ab", the second 'a' fails against 'b', so the star takes the first 'a' and
      // "ab" then matches. Earlier stars need no retry.
      m = starM;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (m != mEnd && *m == '*') ++m;
  return m == mEnd;
}

int32_t DosFileTime(time_t t) {
  struct tm lt {};
  if (!::localtime_r(&t, &lt)) return 0;
  // The zone offset is added before the division, so the day fraction is local time: with no
  // offset, t = 43200 gives 25569.5, noon on 1 January 1970.
  return DateTimeToFileDate(25569.0 + static_cast<double>(t + lt.tm_gmtoff) / 86400.0);
}

// A rename is recorded in the folder, so the folder itself must be flushed for the new name to
// survive a power failure. This is best effort: errors are not reported. "/a" flushes "/", and a
// bare name flushes ".".
void SyncFolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

}  // namespace

// ---- name parts ----

AnsiString ExtractFilePath(const AnsiString& fileName) {
  const std::size_t i = LastDelim(fileName);
  return i == AnsiString::npos ? AnsiString() : fileName.substr(0, i + 1);
}

AnsiString ExtractFileDir(const AnsiString& fileName) {
  std::size_t i = LastDelim(fileName);
  if (i == AnsiString::npos) return AnsiString();
  // The delimiter is dropped unless it is the root or follows another one: "/usr/lib" gives
  // "/usr", but "/usr" gives "/".
  if (i > 0 && !IsDelim(fileName[i - 1])) return fileName.substr(0, i);
  return fileName.substr(0, i + 1);
}

AnsiString ExtractFileName(const AnsiString& fileName) {
  const std::size_t i = LastDelim(fileName);
  return i == AnsiString::npos ? fileName : fileName.substr(i + 1);
}

AnsiString ExtractFileExt(const AnsiString& fileName) {
  const std::size_t i = ExtDot(fileName);
  return i == AnsiString::npos ? AnsiString() : fileName.substr(i);
}

AnsiString ExtractFileDrive(const AnsiString& /*fileName*/) {
  return AnsiString();
}

AnsiString ChangeFileExt(const AnsiString& fileName, const AnsiString& extension) {
  const std::size_t i = ExtDot(fileName);
  // The extension must bring its own dot; an empty one removes the old extension.
  return (i == AnsiString::npos ? fileName : fileName.substr(0, i)) + extension;
}

AnsiString IncludeTrailingPathDelimiter(const AnsiString& path) {
  // An empty path becomes "/", the root, so callers meaning the current folder pass "./" instead.
  return !path.empty() && IsDelim(path.back()) ? path : path + PathDelim;
}

AnsiString ExcludeTrailingPathDelimiter(const AnsiString& path) {
  // A single delimiter is kept, since removing it would turn the root into an empty name.
  return path.size() > 1 && IsDelim(path.back()) ? path.substr(0, path.size() - 1) : path;
}

bool IsPathDelimiter(const AnsiString& s, int index) {
  // The lower bound is tested first, so a negative index never reaches the unsigned conversion.
  return index >= 1 && static_cast<std::size_t>(index) <= s.size() &&
         IsDelim(s[static_cast<std::size_t>(index) - 1]);
}

// Splits the name at '/' and keeps a stack of parts: "/a/./b/../c" pushes a and b, drops b at
// "..", then pushes c, giving "/a/c". A ".." at the root has no effect. Since links are not looked
// at, the result can differ from what the system would reach through a linked folder.
AnsiString ExpandFileName(const AnsiString& fileName) {
  if (fileName.empty()) return AnsiString();
  const AnsiString full =
      fileName[0] == '/' ? fileName : IncludeTrailingPathDelimiter(GetCurrentDir()) + fileName;
  std::vector<AnsiString> parts;
  std::size_t p = 0;
  while (p <= full.size()) {
    std::size_t q = full.find('/', p);
    if (q == AnsiString::npos) q = full.size();
    const AnsiString part = full.substr(p, q - p);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    p = q + 1;
  }
  AnsiString result;
  for (const AnsiString& part : parts) result += "/" + part;
  if (result.empty()) return "/";
  // A name that can only mean a folder keeps a trailing delimiter: "/a/b/.." becomes "/a/".
  const AnsiString last = ExtractFileName(fileName);
  if (fileName.back() == '/' || last == "." || last == "..") result += '/';
  return result;
}

bool SameFileName(const AnsiString& a, const AnsiString& b) {
  // Hard links to one file have different paths and so compare as different.
  return Canonical(a) == Canonical(b);
}

bool MatchesMask(const AnsiString& name, const AnsiString& mask) {
  // Without this, the dot in "*.*" would have to match literally and names such as "README" would
  // be missed.
  if (mask == "*.*" || mask == "*") return true;
  return MaskMatch(name.data(), name.data() + name.size(), mask.data(), mask.data() + mask.size());
}

// ---- folders ----

AnsiString GetCurrentDir() {
  char buf[PATH_MAX];
  return ::getcwd(buf, sizeof buf) ? FromOsFileName(buf) : AnsiString();
}

bool SetCurrentDir(const AnsiString& folder) {
  return ::chdir(OsFileName(folder).c_str()) == 0;
}

bool CreateDir(const AnsiString& folder) {
  return ::mkdir(OsFileName(folder).c_str(), 0777) == 0;
}

bool RemoveDir(const AnsiString& folder) {
  return ::rmdir(OsFileName(folder).c_str()) == 0;
}

bool ForceDirectories(const AnsiString& folder) {
  // The absolute name makes the recursion end: each parent is shorter, up to the root, which is
  // its own parent.
  const AnsiString dir = ExcludeTrailingPathDelimiter(ExpandFileName(folder));
  if (dir.empty()) return false;
  if (DirectoryExists(dir)) return true;
  const AnsiString parent = ExtractFileDir(dir);
  if (parent != dir && !ForceDirectories(parent)) return false;
  return CreateDir(dir) || DirectoryExists(dir);  // another process may have made it meanwhile
}

AnsiString ProgramFileName() {
  // Worked out once and kept, so later calls return the same name. dladdr tells which module holds
  // this function; its name is used only if it looks like a shared library ("x.so" or "x.so.1"),
  // otherwise the link to the running executable is read.
  static const AnsiString name = [] {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&ProgramFileName), &info) && info.dli_fname) {
      const std::string module = info.dli_fname;
      const bool sharedLibrary = module.ends_with(".so") || module.find(".so.") != std::string::npos;
      char buf[PATH_MAX];
      if (sharedLibrary && ::realpath(module.c_str(), buf)) return FromOsFileName(buf);
    }
    char buf[PATH_MAX];
    // readlink adds no terminator, so the string is built from the returned length.
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? FromOsFileName(std::string(buf, static_cast<std::size_t>(n))) : AnsiString();
  }();
  return name;
}

AnsiString ProgramFolder() {
  return ExtractFilePath(ProgramFileName());
}

AnsiString UserDataFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is ignored, as it would depend on the current folder.
  const AnsiString base = xdg && xdg[0] == '/' ? FromOsFileName(xdg)
                                               : IncludeTrailingPathDelimiter(HomeFolder()) + ".local/share";
  return IncludeTrailingPathDelimiter(base) + "zarn/";
}

namespace {

// Atomic because it may be set on one thread while another asks for a file name.
std::atomic<bool> WritesInProgramFolder{true};

}  // namespace

void SetWritesInProgramFolder(bool Allowed) {
  WritesInProgramFolder = Allowed;
}

AnsiString WritableProgramFileName(const AnsiString& name) {
  const AnsiString programFolder = ProgramFolder();
  if (WritesInProgramFolder && !programFolder.empty() && ::access(OsFileName(programFolder).c_str(), W_OK) == 0)
    return programFolder + name;
  const AnsiString userFolder = UserDataFolder();
  ForceDirectories(userFolder);
  return userFolder + name;
}

AnsiString TempFolder() {
  const char* tmp = std::getenv("TMPDIR");
  return IncludeTrailingPathDelimiter(tmp && *tmp ? FromOsFileName(tmp) : AnsiString("/tmp"));
}

AnsiString CreateTempFile(const AnsiString& folder, const AnsiString& prefix, const AnsiString& extension) {
  const AnsiString dir = IncludeTrailingPathDelimiter(folder.empty() ? TempFolder() : folder);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const AnsiString name = dir + prefix + RandomHex(6) + extension;
    // O_EXCL makes the check and the creation one step: a name already taken, even by a link,
    // gives EEXIST and another random name is tried. Other errors end the loop at once, as a new
    // name would not help.
    const int fd = ::open(OsFileName(name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::close(fd);
      return name;
    }
    if (errno != EEXIST) break;
  }
  return AnsiString();
}

namespace {

// The process's file mode mask, read without changing it (umask() would, for every thread).
mode_t FileModeMask() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    // The value is octal: "Umask: 0022" yields 022, which is also the fallback when the line
    // cannot be found.
    if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
  }
  return 022;
}

void GiveReplacementMode(const std::string& Temp, const std::string& Target) {
  struct stat st {};
  // Temporary files are created with mode 0600, which would otherwise stay on the replaced file.
  // For a new target, a mask of 022 gives 0644.
  const mode_t mode = ::stat(Target.c_str(), &st) == 0 ? st.st_mode & 07777 : 0666 & ~FileModeMask();
  ::chmod(Temp.c_str(), mode);
}

}  // namespace

bool ReplaceFileWith(const AnsiString& Temp, const AnsiString& Target) {
  // The mode is set before the rename, so the target never appears under its name with the
  // temporary file's narrow permissions.
  GiveReplacementMode(OsFileName(Temp), OsFileName(Target));
  return RenameFileOver(Temp, Target);
}

// ---- atomic replacement ----

TAtomicFile::TAtomicFile(const AnsiString& fileName) {
  // A link is replaced at its target, so that the link itself stays.
  char buf[PATH_MAX];
  const std::string os = OsFileName(fileName);
  // realpath also fails when the file does not exist yet; the given name is then the target.
  FTarget = ::realpath(os.c_str(), buf) ? FromOsFileName(buf) : fileName;
  const AnsiString folder = ExtractFilePath(FTarget);
  // The file must lie in the target's folder because rename cannot cross file systems. "./" is
  // passed for a bare name, since an empty folder would select the temp folder.
  FTempName = CreateTempFile(folder.empty() ? AnsiString("./") : folder, "." + ExtractFileName(FTarget) + ".",
                             ".tmp");
  if (FTempName.empty()) {
    throw EFCreateError("Cannot create file \"" + fileName + "\". " + AnsiString(std::strerror(errno)));
  }
  filefaults::StandFor(FTempName, FTarget);
}

TAtomicFile::~TAtomicFile() {
  filefaults::Forget(FTempName);
  // After a commit the temporary name has become the target, so there is nothing to remove.
  if (FDone) return;
  FStream.reset();
  ::unlink(OsFileName(FTempName).c_str());
  NoteFileNamesChange();
}

TStream& TAtomicFile::Stream() {
  // Opened on first use. Writers going through TempFileName never call this, and Commit tells the
  // two cases apart by FStream. The returned reference is valid only until Commit, which destroys
  // the stream.
  if (!FStream) FStream = std::make_unique<TFileStream>(FTempName, fmOpenReadWrite);
  return *FStream;
}

// The order matters: the content is flushed before the rename, so that a crash cannot leave the
// target's name on unwritten data, and the folder is flushed after it. When a step before or at
// the rename fails, FDone stays false and the destructor removes the temporary file.
void TAtomicFile::Commit() {
  if (FDone) return;
  if (FStream) {
    FStream->FlushToDisk();
    FStream.reset();
  } else {
    // The content was written through another handle, already closed. fsync acts on the file, not
    // the descriptor, so a fresh read-only one is enough to flush it.
    const int fd = ::open(OsFileName(FTempName).c_str(), O_RDONLY | O_CLOEXEC);
    const bool synced = fd >= 0 && !filefaults::FlushFails(fd) && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (!synced) throw EWriteError("Stream write error");
  }
  const std::string temp = OsFileName(FTempName);
  const std::string target = OsFileName(FTarget);
  GiveReplacementMode(temp, target);
  const bool renamed =
      !filefaults::RenameFails(FTempName, FTarget) && ::rename(temp.c_str(), target.c_str()) == 0;
  // The message below still reads errno from the rename, so this call must leave it unchanged.
  NoteFileNamesChange();
  if (!renamed) {
    throw EWriteError("Cannot replace file \"" + FTarget + "\". " + AnsiString(std::strerror(errno)));
  }
  FDone = true;
  SyncFolderOf(target);
}

void AtomicReplace(const AnsiString& fileName, const std::function<void(TStream&)>& write) {
  TAtomicFile file(fileName);
  // If write throws, Commit is skipped and the destructor of file discards the partial content.
  write(file.Stream());
  file.Commit();
}

// ---- finding files ----

struct TSearchState {
  DIR* Dir = nullptr;
  std::string Folder;  // file-system form, with a trailing '/'
  AnsiString Mask;
  bool ExactName = false;  // a name without wildcards names one file, letter case included
  ~TSearchState() {
    if (Dir) ::closedir(Dir);
  }
};

// Defined here, where TSearchState is complete, because the unique_ptr must be able to delete it.
TSearchRec::TSearchRec() = default;
TSearchRec::~TSearchRec() = default;

int FindNext(TSearchRec& f) {
  TSearchState* state = f.FindHandle.get();
  // A record that was never opened or is already closed simply reports that there are no more
  // entries.
  if (!state || !state->Dir) return 18;
  while (const dirent* entry = ::readdir(state->Dir)) {
    const AnsiString name = FromOsFileName(entry->d_name);
    if (state->ExactName ? name != state->Mask : !MatchesMask(name, state->Mask)) continue;
    const std::string full = state->Folder + entry->d_name;
    struct stat st {};
    struct stat lst {};
    // stat describes a link's target; for a broken link lstat describes the link itself, which is
    // then marked faSysFile. An entry deleted since it was read fails both and is skipped.
    if (::stat(full.c_str(), &st) != 0 && ::lstat(full.c_str(), &st) != 0) continue;
    int32_t attr = 0;
    if (S_ISDIR(st.st_mode)) attr |= faDirectory;
    if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) attr |= faSysFile;
    // "." and ".." are not hidden; they are found whenever folders are asked for and the mask
    // fits.
    if (name.size() > 1 && name[0] == '.' && name != "..") attr |= faHidden;
    if ((st.st_mode & S_IWUSR) == 0) attr |= faReadOnly;
    if (::lstat(full.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) attr |= faSymLink;
    // One attribute that was not asked for is enough to skip the entry. Read-only files and links
    // are never skipped for being such, as those bits are not put into ExcludeAttr.
    if ((attr & f.ExcludeAttr) != 0) continue;
    f.Name = name;
    f.Attr = attr;
    f.Size = S_ISDIR(st.st_mode) ? 0 : st.st_size;
    f.Time = DosFileTime(st.st_mtime);
    return 0;
  }
  return 18;
}

int FindFirst(const AnsiString& path, int32_t attr, TSearchRec& f) {
  // Ends a search still open in f, so a record can be reused.
  FindClose(f);
  auto state = std::make_unique<TSearchState>();
  const AnsiString folder = ExtractFilePath(path);
  state->Folder = OsFileName(folder.empty() ? AnsiString("./") : IncludeTrailingPathDelimiter(folder));
  state->Mask = ExtractFileName(path);
  state->ExactName = state->Mask.find_first_of("*?") == AnsiString::npos;
  state->Dir = ::opendir(state->Folder.c_str());
  if (!state->Dir) return 3;
  // Keeps the bits the caller left out: attr 0 excludes all four (0x1E), while faDirectory alone
  // leaves 0x0E, so folders pass.
  f.ExcludeAttr = ~attr & (faHidden | faSysFile | faVolumeID | faDirectory);
  f.FindHandle = std::move(state);
  const int result = FindNext(f);
  // Finding nothing at all is reported as 2, whereas FindNext's 18 marks the end of a list.
  if (result != 0) {
    FindClose(f);
    return 2;
  }
  return 0;
}

void FindClose(TSearchRec& f) {
  f.FindHandle.reset();
}

// ---- disk and identifiers ----

int64_t DiskFree(const AnsiString& path) {
  int64_t set = 0;
  if (filefaults::DiskFreeSet(set)) return set;
  struct statvfs st {};
  if (::statvfs(OsFileName(path.empty() ? AnsiString(".") : path).c_str(), &st) != 0) return -1;
  // f_bavail leaves out blocks reserved for the superuser and is counted in units of f_frsize:
  // 1000 blocks of 4096 bytes give 4096000.
  return static_cast<int64_t>(st.f_bavail) * static_cast<int64_t>(st.f_frsize);
}

int64_t DiskFreeOfHandle(int handle) {
  int64_t set = 0;
  if (filefaults::DiskFreeSet(set)) return set;
  struct statvfs st {};
  if (::fstatvfs(handle, &st) != 0) return -1;
  return static_cast<int64_t>(st.f_bavail) * static_cast<int64_t>(st.f_frsize);
}

int CreateGUID(TGUID& guid) {
  uint8_t b[16];
  // A failure here throws EOSError, so the result is 0 whenever the function returns.
  RandomBytes(b, sizeof b);
  b[6] = static_cast<uint8_t>((b[6] & 0x0F) | 0x40);  // version 4
  b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
  guid.D1 = static_cast<uint32_t>(b[0] << 24 | b[1] << 16 | b[2] << 8 | b[3]);
  guid.D2 = static_cast<uint16_t>(b[4] << 8 | b[5]);
  guid.D3 = static_cast<uint16_t>(b[6] << 8 | b[7]);
  std::memcpy(guid.D4, b + 8, 8);
  return 0;
}

AnsiString GUIDToString(const TGUID& g) {
  // The text takes 38 characters and a terminator.
  char buf[40];
  std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.D1, g.D2, g.D3,
                g.D4[0], g.D4[1], g.D4[2], g.D4[3], g.D4[4], g.D4[5], g.D4[6], g.D4[7]);
  return buf;
}

bool TryStringToGUID(std::string_view text, TGUID& guid) {
  // 32 digits, four dashes and two braces make 38; checking this first keeps each later text[pos]
  // in range.
  if (text.size() != 38 || text.front() != '{' || text.back() != '}') return false;
  uint8_t bytes[16];
  size_t pos = 1;
  for (size_t i = 0; i < 16; ++i) {
    // Dashes stand before bytes 4, 6, 8 and 10, which gives groups of 8, 4, 4, 4 and 12 digits.
    if (i == 4 || i == 6 || i == 8 || i == 10) {
      if (text[pos] != '-') return false;
      ++pos;
    }
    unsigned value = 0;
    for (size_t k = 0; k < 2; ++k) {
      const char c = text[pos++];
      value <<= 4;
      if (c >= '0' && c <= '9')
        value |= static_cast<unsigned>(c - '0');
      else if (c >= 'A' && c <= 'F')
        value |= static_cast<unsigned>(c - 'A' + 10);
      else if (c >= 'a' && c <= 'f')
        value |= static_cast<unsigned>(c - 'a' + 10);
      else
        return false;
    }
    bytes[i] = static_cast<uint8_t>(value);
  }
  // The first byte is the highest, as GUIDToString prints it: "00112233" gives 0x00112233. guid is
  // written only after the whole text has been accepted, so a failure leaves it unchanged.
  guid.D1 = uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
  guid.D2 = static_cast<uint16_t>(bytes[4] << 8 | bytes[5]);
  guid.D3 = static_cast<uint16_t>(bytes[6] << 8 | bytes[7]);
  std::memcpy(guid.D4, bytes + 8, 8);
  return true;
}

bool operator==(const TGUID& a, const TGUID& b) {
  return a.D1 == b.D1 && a.D2 == b.D2 && a.D3 == b.D3 && std::memcmp(a.D4, b.D4, sizeof a.D4) == 0;
}
