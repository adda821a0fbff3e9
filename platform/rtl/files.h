#pragma once
// File names and folders: name parts, the program's and the user's folders, temporary files,
// replacing a file's content atomically, finding files, free disk space and GUIDs.
//
// Both '/' and '\' separate folders in names taken apart here, so that names written on
// Windows and kept in data split as their authors meant; names built here use '/'.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/rtl/hostabi.h"  // TGUID
#include "platform/rtl/types.h"

class TStream;
class TFileStream;

constexpr char PathDelim = '/';

// ---- name parts ----
AnsiString ExtractFilePath(const AnsiString& fileName);  // up to and with the last delimiter
AnsiString ExtractFileDir(const AnsiString& fileName);   // the same without that delimiter (except a root)
AnsiString ExtractFileName(const AnsiString& fileName);
AnsiString ExtractFileExt(const AnsiString& fileName);    // with the dot; "" when none
AnsiString ExtractFileDrive(const AnsiString& fileName);  // always "": no drives here
AnsiString ChangeFileExt(const AnsiString& fileName, const AnsiString& extension);
AnsiString IncludeTrailingPathDelimiter(const AnsiString& path);
AnsiString ExcludeTrailingPathDelimiter(const AnsiString& path);
bool IsPathDelimiter(const AnsiString& s, int index);  // 1-based index
// An absolute name with "." and ".." resolved (without following links).
AnsiString ExpandFileName(const AnsiString& fileName);
// Two names name the same file when their canonical paths are equal.
bool SameFileName(const AnsiString& a, const AnsiString& b);
// '*' and '?' masks as file dialogs use them, letters compared without regard to case;
// "*.*" matches every name.
bool MatchesMask(const AnsiString& name, const AnsiString& mask);

// ---- folders ----
AnsiString GetCurrentDir();
bool SetCurrentDir(const AnsiString& folder);
bool CreateDir(const AnsiString& folder);
bool RemoveDir(const AnsiString& folder);
bool ForceDirectories(const AnsiString& folder);
// The running module: the program, or the shared library this code is built into.
AnsiString ProgramFileName();
AnsiString ProgramFolder();  // with a trailing delimiter
// $XDG_DATA_HOME/zarn/ (by default ~/.local/share/zarn/), with a trailing delimiter; not created.
AnsiString UserDataFolder();
// name in the program folder when that folder is writable, else in the user data folder (created).
AnsiString WritableProgramFileName(const AnsiString& name);
// $TMPDIR or /tmp, with a trailing delimiter.
AnsiString TempFolder();
// Creates a new empty file with a name no other file has (prefix, random part, extension) in
// folder ("" for the temp folder), readable and writable by its owner alone; returns its name, or
// "" when it could not be created.
AnsiString CreateTempFile(const AnsiString& folder = "", const AnsiString& prefix = "zarn",
                          const AnsiString& extension = ".tmp");

// Gives Temp the permission bits of the file it is to replace, Target, or, when there is no such
// file, those of a newly created file (0666 less the process's file mode mask); then renames it
// over Target. False when the rename fails.
bool ReplaceFileWith(const AnsiString& Temp, const AnsiString& Target);

// ---- atomic replacement ----
// New content for fileName written to a fresh file beside it; Commit flushes it to the disk
// and renames it over fileName. Until then fileName is untouched, and a TAtomicFile destroyed
// without Commit (after an error) removes its file, so the original survives any failure.
class TAtomicFile {
 public:
  explicit TAtomicFile(const AnsiString& fileName);  // EFCreateError when the file cannot be made
  ~TAtomicFile();
  TAtomicFile(const TAtomicFile&) = delete;
  TAtomicFile& operator=(const TAtomicFile&) = delete;

  TStream& Stream();
  // For writers that open files by name (text files): write here, close, then Commit.
  const AnsiString& TempFileName() const { return FTempName; }
  // EWriteError when the content cannot be made durable or put in place.
  void Commit();

 private:
  AnsiString FTarget;
  AnsiString FTempName;
  std::unique_ptr<TFileStream> FStream;
  bool FDone = false;
};
void AtomicReplace(const AnsiString& fileName, const std::function<void(TStream&)>& write);

// ---- finding files ----
constexpr int32_t faReadOnly = 0x01;
constexpr int32_t faHidden = 0x02;   // names starting with '.'
constexpr int32_t faSysFile = 0x04;  // devices, pipes, sockets
constexpr int32_t faVolumeID = 0x08;
constexpr int32_t faDirectory = 0x10;
constexpr int32_t faArchive = 0x20;
constexpr int32_t faSymLink = 0x40;
constexpr int32_t faAnyFile = 0x3F;

struct TSearchState;
struct TSearchRec {
  TSearchRec();
  ~TSearchRec();
  TSearchRec(const TSearchRec&) = delete;
  TSearchRec& operator=(const TSearchRec&) = delete;

  int32_t Time = 0;  // packed DOS date-time
  int64_t Size = 0;
  int32_t Attr = 0;
  AnsiString Name;
  int32_t ExcludeAttr = 0;
  std::unique_ptr<TSearchState> FindHandle;
};
// 0 when an entry was found; 2 no match, 3 folder not found, 18 no more entries.
// Plain files are always found; hidden, system and folder entries only when attr asks for them.
// A mask with wildcards matches without regard to case; a plain name matches exactly.
int FindFirst(const AnsiString& path, int32_t attr, TSearchRec& f);
int FindNext(TSearchRec& f);
void FindClose(TSearchRec& f);

// ---- disk and identifiers ----
// Bytes free for the user on path's file system, -1 when unknown; a test may set what it reports
// (filefaults.h).
int64_t DiskFree(const AnsiString& path);
// The same for the file system of an open file.
int64_t DiskFreeOfHandle(int handle);
int CreateGUID(TGUID& guid);                 // 0 on success (a random version-4 GUID)
AnsiString GUIDToString(const TGUID& guid);  // {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}
// The GUID of exactly that form (hexadecimal digits of either case); false for any other text.
bool TryStringToGUID(std::string_view text, TGUID& guid);
bool operator==(const TGUID& a, const TGUID& b);
