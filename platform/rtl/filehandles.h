#pragma once
// Operating-system file handles and file queries with the runtime's calls and results:
// a handle is a descriptor, -1 when an open or create failed; errno holds the reason.

#include <cstdint>
#include <vector>

#include "platform/rtl/types.h"

// Opens an existing file; mode is fmOpenRead/fmOpenWrite/fmOpenReadWrite or'ed with a share
// mode (accepted, not enforced). -1 on failure.
int FileOpen(const AnsiString& fileName, uint32_t mode);
// Creates or empties a file, opened for reading and writing. -1 on failure.
int FileCreate(const AnsiString& fileName, uint32_t rights = 0666);
// Bytes transferred (fewer only at the end of the file or when the disk is full), -1 on error.
int64_t FileRead(int handle, void* buffer, int64_t count);
int64_t FileWrite(int handle, const void* buffer, int64_t count);
// Reads at offset without moving the handle's position: bytes read, as FileRead.
int64_t FileReadAt(int handle, int64_t offset, void* buffer, int64_t count);
// Writes at offset without moving the handle's position: bytes written, as FileWrite.
int64_t FileWriteAt(int handle, int64_t offset, const void* buffer, int64_t count);
// origin 0 from the start, 1 from the current position, 2 from the end; the new position or -1.
int64_t FileSeek(int handle, int64_t offset, int origin);
void FileClose(int handle);
bool FileTruncate(int handle, int64_t size);
bool FileFlush(int handle);  // to the disk
// Flushes several files to the disk at once (the disk's cache flushes of concurrent flushes merge):
// false when one fails. A test's fault meets the handles in their order before any is flushed.
bool FileFlushAll(const std::vector<int>& handles);

bool FileExists(const AnsiString& fileName);  // a file, not a folder
bool DirectoryExists(const AnsiString& folder);
bool DeleteFile(const AnsiString& fileName);
// Fails when newName exists already, so that nothing is overwritten by accident.
bool RenameFile(const AnsiString& oldName, const AnsiString& newName);
// Replaces newName by oldName in one step (a file that exists under newName is never deleted first).
bool RenameFileOver(const AnsiString& oldName, const AnsiString& newName);
int64_t GetFileSize(const AnsiString& fileName);  // -1 when the file cannot be examined

// Counts the renames and deletions of files through this layer in the process (successful or
// not). A handle kept open between uses reaches the file its name named when it was opened: it may
// stand for that name only while the count is unchanged.
uint64_t FileNamesChanged();
// Counted by every call here and in the other file layers that renames or deletes a file.
void NoteFileNamesChange();
// Counts the writes, truncations and creations of files through this layer and the other file
// layers in the process (every writer meets filefaults::ForWrite, which counts), each as it begins.
// Bytes read from a file and kept stand for its contents only while the count is unchanged (a write
// still under way on another thread is not seen).
uint64_t FileContentsChanged();
void NoteFileContentsChange();

// File times as packed DOS date-times in local time (bits: year-1980, month, day, hour, minute,
// second/2), -1 when unavailable.
int32_t FileAge(const AnsiString& fileName);
bool FileAge(const AnsiString& fileName, TDateTime& fileDateTime);
int32_t FileGetDate(int handle);
int FileSetDate(const AnsiString& fileName, int32_t age);  // 0 or an errno value
TDateTime FileDateToDateTime(int32_t fileDate);
int32_t DateTimeToFileDate(TDateTime dateTime);
