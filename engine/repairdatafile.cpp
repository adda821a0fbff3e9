#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "core/filehelpers.h"
#include "engine/datachange.h"
#include "engine/datafiles.h"
#include "engine/dbmanager.h"
#include "engine/enginestrings.h"
#include "engine/enginewindows.h"
#include "engine/repair.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/osfilename.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"

namespace {

constexpr int64_t MinScanned = 5, MaxScanned = 50000000;
constexpr int32_t MaxChainRecordLength = 1000000000;
constexpr int64_t CopyBlock = 65500;

// The record length stored at Data.
int32_t LengthAt(const uint8_t* Data) {
  int32_t length = 0;
  std::memcpy(&length, Data, 4);
  return length;
}

// Copies Count bytes of the file from Offset to Stream; false on a short read or write.
bool CopyBytes(int Handle, int64_t Offset, int64_t Count, TStream& Stream) {
  if (FileSeek(Handle, Offset, 0) != Offset) return false;
  std::vector<char> block(static_cast<size_t>(CopyBlock));
  while (Count > 0) {
    const int64_t n = std::min(Count, CopyBlock);
    if (FileRead(Handle, block.data(), n) != n || Stream.Write(block.data(), n) != n) return false;
    Count -= n;
  }
  return true;
}

// "BAD_<file>" beside the damaged file, made before anything changes: a hard link to it, or a copy
// where the file system has no links. The rebuilt file then replaces the name, never the content.
bool KeepDamagedCopy(const AnsiString& FileName) {
  const AnsiString copy = ExtractFilePath(FileName) + "BAD_" + ExtractFileName(FileName);
  if (FileExists(copy) && !DeleteFile(copy)) return false;
  if (::link(OsFileName(FileName).c_str(), OsFileName(copy).c_str()) == 0) return true;
  return CopyFileBlocks(FileName, copy);
}

// The files FileNumber + 1, ... of the main table move one number down over the damaged one; the
// last number is left free. Each move is one rename: a process killed between two leaves one gap,
// which the next open closes.
void MoveLaterFilesDown(TDBManager& DB, int32_t FileNumber) {
  int32_t n = FileNumber + 1;
  for (; n <= MaxDataFileCount && FileExists(DB.DataFileName(0, n)); ++n)
    if (!RenameFileOver(DB.DataFileName(0, n), DB.DataFileName(0, n - 1)))
      throw EInOutError(
          Format(GetResString(sRenameFailed), DB.DataFileName(0, n), DB.DataFileName(0, n - 1)));
  if (n == FileNumber + 1) DeleteFile(DB.DataFileName(0, FileNumber));
}

int32_t Rebuild(TDBManager& DB, int Handle, int32_t FileNumber, int32_t TableIndex, int32_t ExpectedRecords,
                int32_t BadOffset, int32_t BadRecordNo, TFullEntryContent& Content, bool OneTable) {
  const int64_t size = FileSeek(Handle, 0, 2);
  if (BadOffset < 0 || BadOffset > size || BadRecordNo < 1) return RepairNothingRebuilt;
  // The intact tail begins after the damaged record's first byte: a chain found from an earlier
  // start would run through the damaged record or repeat good records already kept.
  int32_t tailOffset = -1, tailCount = 0;
  if (FileSeek(Handle, int64_t{BadOffset} + 1, 0) == int64_t{BadOffset} + 1)
    ScanRecordChain(Handle, tailOffset, tailCount);
  if (!KeepDamagedCopy(DB.DataFileName(TableIndex, FileNumber))) return RepairNothingRebuilt;
  if (tailCount != 0 || BadRecordNo > 1) {
    TDataFileChange change(DB, FileNumber);
    TStream& rebuilt = change.NewFile(TableIndex);
    const int32_t fillers = ExpectedRecords - (BadRecordNo - 1 + tailCount);
    const bool written = CopyBytes(Handle, 0, BadOffset, rebuilt) &&
                         WriteEmptyRecords(Content, TableIndex, fillers, rebuilt) &&
                         (tailCount == 0 || CopyBytes(Handle, tailOffset, size - tailOffset, rebuilt));
    return written && change.Commit() ? RepairRebuilt : RepairNothingRebuilt;
  }
  if (ExpectedRecords > 0) {
    TDataFileChange change(DB, FileNumber);
    const bool written = WriteEmptyRecords(Content, TableIndex, ExpectedRecords, change.NewFile(TableIndex));
    return written && change.Commit() ? RepairRebuilt : RepairNothingRebuilt;
  }
  if (!OneTable) return RepairNothingRebuilt;
  MoveLaterFilesDown(DB, FileNumber);
  return RepairRebuilt;
}

}  // namespace

bool WriteEmptyRecords(TFullEntryContent& Content, int32_t TableIndex, int32_t Count, TStream& Stream) {
  if (Count <= 0) return true;
  TMemoryStream record;
  int32_t length = 0;
  record.WriteBuffer(&length, 4);
  length = Content.SaveToStream(record, TableIndex);
  if (length < 0) return false;
  std::memcpy(record.Memory(), &length, 4);
  for (int32_t i = 0; i < Count; ++i)
    if (Stream.Write(record.Memory(), record.Size()) != record.Size()) return false;
  return true;
}

void ScanRecordChain(int Handle, int32_t& Offset, int32_t& Count) {
  Offset = -1;
  Count = 0;
  const int64_t position = FileSeek(Handle, 0, 1), end = FileSeek(Handle, 0, 2);
  const int64_t rest = end - position;
  if (position < 0 || rest < MinScanned || rest > MaxScanned) return;
  std::vector<uint8_t> buffer(static_cast<size_t>(rest));
  if (FileSeek(Handle, position, 0) != position || FileRead(Handle, buffer.data(), rest) != rest) return;
  // One backward pass: ends[i] tells whether the records read from i end exactly at the end of the
  // buffer (the end itself counts as an empty chain), so that every start costs one step.
  std::vector<uint8_t> ends(static_cast<size_t>(rest) + 1, 0);
  ends[static_cast<size_t>(rest)] = 1;
  for (int64_t i = rest - 4; i >= 0; --i) {
    const int32_t length = LengthAt(&buffer[static_cast<size_t>(i)]);
    if (length < 0 || length > MaxChainRecordLength || i + 4 + length > rest) continue;
    ends[static_cast<size_t>(i)] = ends[static_cast<size_t>(i + 4 + length)];
  }
  for (int64_t s = 0; s + 4 <= rest; ++s) {
    if (ends[static_cast<size_t>(s)] == 0) continue;
    for (int64_t at = s; at < rest; at += 4 + LengthAt(&buffer[static_cast<size_t>(at)])) ++Count;
    Offset = static_cast<int32_t>(position + s);
    return;
  }
}

int32_t RepairDataFile(TDBManager& DB, int32_t FileNumber, int32_t TableIndex, bool& Blocked,
                       int32_t ExpectedRecords, int32_t BadOffset, int32_t BadRecordNo,
                       TFullEntryContent& Content, bool OneTable) {
  if (Blocked) {
    MessageDlg(GetResString(sUnableToRecover), mtError, {mbOK}, 0);
    return RepairNothingRebuilt;
  }
  int32_t result = RepairNothingRebuilt;
  const int handle = FileOpen(DB.DataFileName(TableIndex, FileNumber), fmOpenRead | fmShareDenyNone);
  if (handle >= 0) {
    std::unique_ptr<TEngineProcessWindow> progress;
    const bool windowed = EngineHasMainWindow();
    if (windowed) {
      progress = ShowEngineProcess(nullptr, GetResString(sRepairCaption), FileSeek(handle, 0, 2) - BadOffset);
      if (progress) progress->HideCancel();
      EnableEngineMainWindow(false);
    }
    try {
      result = Rebuild(DB, handle, FileNumber, TableIndex, ExpectedRecords, BadOffset, BadRecordNo, Content,
                       OneTable);
    } catch (const Exception&) {
      result = RepairNothingRebuilt;
    } catch (const std::bad_alloc&) {
      result = RepairNothingRebuilt;
    }
    if (windowed) EnableEngineMainWindow(true);
    FileClose(handle);
  }
  for (const char* ext : {"adb", "idx"}) {
    const AnsiString name = TableFileName(DB.BaseName(), TableIndex, ext);
    if (FileExists(name)) DeleteFile(name);
  }
  Blocked = true;
  return result;
}
