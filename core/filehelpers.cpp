/*
 * Wraps the runtime's file routines for searching, probing, copying and naming files. The
 * recursive search collects sorted names one folder at a time and carries a set of visited real
 * folders down the recursion. The extension helpers and the temporary names share one rule for
 * finding the dot, and both relative-path functions compare against the same base folder text.
 * Whole-file reads and block copies turn runtime exceptions into false, whereas the recursive
 * search lets them out.
 */
#include "core/filehelpers.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <vector>

#include "platform/rtl/ansi.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/osfilename.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/stringlist.h"

namespace {

constexpr int64_t kLargePiece = 0x7FFFFFF7;
constexpr int64_t kCopyBlock = 65500;

// The names FindFirst finds for mask with attr, in the order of the program's text comparison.
std::vector<AnsiString> FindNames(const AnsiString& mask, int32_t attr, bool folders) {
  std::vector<AnsiString> names;
  TSearchRec rec;
  int result = FindFirst(mask, attr, rec);
  // Codes 2 and 18 pass as "no names", so a folder without matches gives an empty list; other
  // non-zero codes raise.
  if (result != 0 && result != 2 && result != 18) throw EInOutError(InOutErrorMessage(result));
  for (; result == 0; result = FindNext(rec))
    if (((rec.Attr & faDirectory) != 0) == folders && rec.Name != "." && rec.Name != "..")
      names.push_back(rec.Name);
  FindClose(rec);
  std::sort(names.begin(), names.end(),
            [](const AnsiString& a, const AnsiString& b) { return AnsiCompareText(a, b) < 0; });
  return names;
}

// Results carry the path by which a folder was reached, while visited holds its canonical path. A
// folder reachable by two routes is therefore listed once, under the first route taken.
void FindFilesIn(const AnsiString& folder, const AnsiString& extension, TStrings& list,
                 std::set<std::filesystem::path>& visited) {
  // Each real folder once, so that linked folders cannot lead the search round in a circle.
  std::error_code ec;
  const auto real = std::filesystem::canonical(OsFileName(folder), ec);
  if (ec || !std::filesystem::is_directory(real)) throw EInOutError(InOutErrorMessage(3));
  if (!visited.insert(real).second) return;
  const AnsiString prefix = IncludeTrailingPathDelimiter(folder);
  for (const AnsiString& name : FindNames(prefix + "*." + extension, faReadOnly | faArchive, false))
    list.Add(prefix + name);
  for (const AnsiString& name : FindNames(prefix + "*", faDirectory | faReadOnly, true))
    FindFilesIn(prefix + name, extension, list, visited);
}

// The folder a relative name is taken against: base's, or the program's when base is empty.
AnsiString BaseFolder(const AnsiString& base) {
  // The trailing delimiter matters to the prefix tests of the callers: "/data/" does not match
  // "/database/x", which "/data" would.
  return IncludeTrailingPathDelimiter(base.empty() ? ProgramFolder() : ExtractFilePath(ExpandFileName(base)));
}

// A colon anywhere counts as absolute, so drive names and URL-like texts are not expanded.
bool IsAbsoluteName(const AnsiString& name) {
  return (!name.empty() && (name[0] == '/' || name[0] == '\\')) || name.find(':') != AnsiString::npos;
}

// Position of the first character of the extension's "." in name, or npos: the last "." after the
// last path delimiter.
size_t ExtensionDot(const AnsiString& name) {
  const size_t dot = name.find_last_of('.');
  const size_t delimiter = name.find_last_of("/\\");
  // In "/a.b/c" the last dot is at 2 and the last delimiter at 4, so the dot belongs to the folder
  // and there is no extension.
  if (dot == AnsiString::npos || (delimiter != AnsiString::npos && dot < delimiter)) return AnsiString::npos;
  return dot;
}

}  // namespace

// A name that is only an extension loses everything after the folder: "/d/.sdf" becomes "/d/".
AnsiString RemoveFileExt(const AnsiString& name) {
  const size_t dot = ExtensionDot(name);
  return dot == AnsiString::npos ? name : name.substr(0, dot);
}

// "x." and "x" both give an empty text.
AnsiString FileExtNoDot(const AnsiString& name) {
  const size_t dot = ExtensionDot(name);
  return dot == AnsiString::npos ? AnsiString() : name.substr(dot + 1);
}

// Reads into a local buffer and hands it over only after a full read, so on failure content keeps
// its former value.
bool ReadWholeFile(const AnsiString& fileName, AnsiString& content) {
  if (fileName.empty()) return false;
  try {
    TFileStream stream(fileName, fmOpenRead | fmShareDenyNone);
    const int64_t size = stream.Size();
    AnsiString bytes(static_cast<std::size_t>(size), '\0');
    if (size > 0 && stream.Read(bytes.data(), size) != size) return false;
    content = std::move(bytes);
    return true;
  } catch (const Exception&) {
    return false;
  }
}

int32_t FileAccessState(const AnsiString& name) {
  if (name.empty()) return 2;
  // Existence has to be tested first: the branch below ends by deleting the name and must not be
  // reached for a file that was already there.
  if (FileExists(name)) {
    const int handle = FileOpen(name, fmOpenRead | fmShareDenyNone);
    if (handle < 0) return 2;
    FileClose(handle);
    return 0;
  }
  const int handle = FileCreate(name);
  if (handle < 0) return 2;
  FileClose(handle);
  DeleteFile(name);
  return 1;
}

// Finds the size by seeking to the end, then puts the position back, so the caller can go on
// reading where it was.
bool IsHandleAtEnd(int handle) {
  if (handle <= 0) return true;
  const int64_t position = FileSeek(handle, 0, 1);
  const int64_t size = FileSeek(handle, 0, 2);
  FileSeek(handle, position, 0);
  return position == size;
}

// A size of 0x80000000 goes out as pieces of 0x7FFFFFF7 and 9 bytes. A size of 0 succeeds without
// a write. After a failure, earlier pieces are already in the stream.
bool StreamWriteLarge(TStream& stream, const void* buffer, int64_t size) {
  const auto* p = static_cast<const uint8_t*>(buffer);
  for (int64_t done = 0; done < size;) {
    const int64_t piece = std::min(size - done, kLargePiece);
    if (stream.Write(p + done, piece) != piece) return false;
    done += piece;
  }
  return true;
}

// On failure the buffer may already hold the pieces read before.
bool StreamReadLarge(TStream& stream, void* buffer, int64_t size) {
  auto* p = static_cast<uint8_t*>(buffer);
  for (int64_t done = 0; done < size;) {
    const int64_t piece = std::min(size - done, kLargePiece);
    if (stream.Read(p + done, piece) != piece) return false;
    done += piece;
  }
  return true;
}

void FindFilesRecursive(const AnsiString& folder, const AnsiString& extension, TStrings& list) {
  std::set<std::filesystem::path> visited;
  FindFilesIn(ExcludeTrailingPathDelimiter(folder), extension, list, visited);
}

AnsiString MakeTempFileName(const AnsiString& name) {
  TGUID guid;
  CreateGUID(guid);
  const AnsiString text = GUIDToString(guid);
  AnsiString result = TempFolder() + text.substr(1, text.size() - 2);
  const size_t dot = ExtensionDot(name);
  // Appends the extension with its dot, ".sdf" for "a.sdf"; a bare dot at the end, as in "a.",
  // adds nothing.
  if (dot != AnsiString::npos && dot + 1 < name.size()) result += name.substr(dot);
  return result;
}

bool CopyFileBlocks(const AnsiString& source, const AnsiString& destination) {
  try {
    TFileStream in(source, fmOpenRead | fmShareDenyWrite);
    // The destination is replaced only once the whole copy is on the disk.
    TAtomicFile out(destination);
    std::vector<uint8_t> block(kCopyBlock);
    for (;;) {
      const int64_t n = in.Read(block.data(), kCopyBlock);
      if (n < 0) return false;
      if (n > 0 && out.Stream().Write(block.data(), n) != n) return false;
      // A short block marks the end. A source of 131,000 bytes fills two blocks exactly, so a
      // third read of 0 bytes ends the loop.
      if (n < kCopyBlock) break;
    }
    out.Commit();
    return true;
  } catch (const Exception&) {
    return false;
  }
}

int64_t DiskFreeBytes(int32_t drive) {
  return drive == 0 ? DiskFree(GetCurrentDir()) : -1;
}

int64_t DiskFreeForPath(const AnsiString& path) {
  if (path.empty()) return -1;
  AnsiString existing = ExpandFileName(path);
  // Climbs until something exists: for "/a/b/c.tmp" with only "/a" present, the space is asked for
  // "/a". The climb stops with -1 when a folder is its own parent, as the root is.
  while (!DirectoryExists(existing) && !FileExists(existing)) {
    const AnsiString parent = ExtractFileDir(existing);
    if (parent == existing || parent.empty()) return -1;
    existing = parent;
  }
  return DiskFree(existing);
}

AnsiString ModuleFileName() {
  return ProgramFileName();
}

AnsiString ExpandRelativePath(const AnsiString& base, const AnsiString& name) {
  if (name.empty() || IsAbsoluteName(name)) return name;
  AnsiString relative = name;
  // Backslashes are turned first so that "..\x" is resolved as a step upwards and the folder test
  // below sees where the name really leads.
  std::replace(relative.begin(), relative.end(), '\\', '/');
  const AnsiString folder = BaseFolder(base);
  const AnsiString expanded = ExpandFileName(folder + relative);
  // A link taken from data stays inside the folder it is relative to.
  if (expanded.compare(0, folder.size(), folder) != 0) return name;
  return FileExists(expanded) ? expanded : name;
}

// For base "/d/a.db", "/d/img/x.png" becomes "img/x.png". The folder itself is returned unchanged,
// since nothing would remain of it.
AnsiString MakeRelativePath(const AnsiString& base, const AnsiString& name) {
  if (name.empty() || name[0] != '/') return name;
  const AnsiString folder = BaseFolder(base);
  const AnsiString expanded = ExpandFileName(name);
  if (expanded.size() <= folder.size() || expanded.compare(0, folder.size(), folder) != 0) return name;
  return expanded.substr(folder.size());
}
