#pragma once
// File and disk helpers: recursive file search, temporary names, access checks, block copies,
// free disk space, extensions, the module's name, relative paths and large stream transfers.
// They report failure through their results and do not raise unless said otherwise.

#include <cstdint>

#include "platform/rtl/types.h"

class TStrings;
class TStream;

// Adds folder + "/" + name of every file matching "*." + extension (the extension compared without
// regard to case) in folder and, depth first after each folder's own files, in its subfolders.
// Hidden files and folders (names starting with ".") are skipped. Raises EInOutError when a folder
// cannot be entered.
void FindFilesRecursive(const AnsiString& folder, const AnsiString& extension, TStrings& list);

// A new name in the temporary folder: a fresh GUID (without braces) with name's extension.
AnsiString MakeTempFileName(const AnsiString& name);

// The whole content of a file; false when the name is empty or the file cannot be opened or read.
bool ReadWholeFile(const AnsiString& fileName, AnsiString& content);

// 0: the file exists and opens; 1: it does not exist but can be created (it is created and
// removed again); 2: the name is empty, or the file cannot be created or exists and cannot be opened.
int32_t FileAccessState(const AnsiString& name);

// Copies source over destination in blocks of 65,500 bytes; true when every block was written
// whole. The destination is replaced only by a complete copy.
bool CopyFileBlocks(const AnsiString& source, const AnsiString& destination);

// True for a handle of 0 or below, or when the handle's position is the file's size.
bool IsHandleAtEnd(int handle);

// Free bytes for the program: drive 0 is the file system of the current folder; there are no
// other drives (-1). -1 when the query fails.
int64_t DiskFreeBytes(int32_t drive);
// Free bytes of the file system holding path (or its nearest existing parent folder); -1 when
// they cannot be determined.
int64_t DiskFreeForPath(const AnsiString& path);

// name without the extension after the last "." that follows the last path delimiter.
AnsiString RemoveFileExt(const AnsiString& name);
// The extension without its ".".
AnsiString FileExtNoDot(const AnsiString& name);
// Full path of the running module (the program, or the plug-in library the code is built into).
AnsiString ModuleFileName();

// An absolute name is returned unchanged. Otherwise name is expanded against the folder of base
// (of the running program when base is empty) and the expansion is returned when that file exists;
// else name itself. A name that would climb above that folder is not expanded.
AnsiString ExpandRelativePath(const AnsiString& base, const AnsiString& name);
// A relative name is returned unchanged; an absolute one becomes relative to the folder of base
// (of the running program when base is empty) when it lies inside that folder, else stays as it is.
AnsiString MakeRelativePath(const AnsiString& base, const AnsiString& name);

// Transfer a block of any size in pieces of at most 0x7FFFFFF7 bytes; false as soon as a piece is
// not transferred whole.
bool StreamWriteLarge(TStream& stream, const void* buffer, int64_t size);
bool StreamReadLarge(TStream& stream, void* buffer, int64_t size);
