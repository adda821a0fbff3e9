#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <vector>

#include "core/filehelpers.h"
#include "engine/datachange.h"
#include "engine/datafiles.h"
#include "engine/dbmanager.h"
#include "engine/enginestrings.h"
#include "engine/enginewindows.h"
#include "engine/recordparts.h"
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

// The rest of the file from the handle's position, when it is within the scan limits; the handle
// ends at the end.
bool ReadRest(int Handle, std::vector<uint8_t>& Buffer) {
  const int64_t position = FileSeek(Handle, 0, 1), end = FileSeek(Handle, 0, 2);
  const int64_t rest = end - position;
  if (position < 0 || rest < MinScanned || rest > MaxScanned) return false;
  Buffer.resize(static_cast<size_t>(rest));
  const bool read =
      FileSeek(Handle, position, 0) == position && FileRead(Handle, Buffer.data(), rest) == rest;
  FileSeek(Handle, 0, 2);
  return read;
}

// One backward pass: ends[i] tells whether the records read from i end exactly at the end of the
// buffer (the end itself counts as an empty chain), so that every start costs one step.
std::vector<uint8_t> ChainEnds(const std::vector<uint8_t>& Buffer) {
  const auto rest = static_cast<int64_t>(Buffer.size());
  std::vector<uint8_t> ends(static_cast<size_t>(rest) + 1, 0);
  ends[static_cast<size_t>(rest)] = 1;
  for (int64_t i = rest - 4; i >= 0; --i) {
    const int32_t length = LengthAt(&Buffer[static_cast<size_t>(i)]);
    if (length < 0 || length > MaxChainRecordLength || i + 4 + length > rest) continue;
    ends[static_cast<size_t>(i)] = ends[static_cast<size_t>(i + 4 + length)];
  }
  return ends;
}

// Whether the stored record (its length word first) reads whole and writes back as its very bytes,
// value by value and as a whole, the structure's formula and weight computed again from it.
bool WritesBackAsStored(TFullEntryContent& Reader, const std::string& Record, int32_t TableIndex) {
  std::map<size_t, TUnsoundValue> unsound;
  if (!ReadStoredRecord(Reader, Record, TableIndex, unsound) || !unsound.empty()) return false;
  TMemoryStream written;
  if (Reader.SaveToStream(written, TableIndex) < 0) return false;
  return static_cast<size_t>(written.Size()) + 4 == Record.size() &&
         std::memcmp(written.Memory(), Record.data() + 4, Record.size() - 4) == 0;
}

// From the handle's position: the smallest start from which the rest is a chain of records (Int32
// length 0 .. 1,000,000,000, then that many bytes) ending exactly at the end, each of whose records
// Sound accepts (given the record's bytes, its length word first) where Sound is given. Offset:
// that start in the file, Count: its records; (-1, 0) when there is none or the rest is out of
// limits. The handle ends at the end.
void ScanChain(int Handle, const std::function<bool(const std::string&)>& Sound, int32_t& Offset,
               int32_t& Count) {
  Offset = -1;
  Count = 0;
  const int64_t position = FileSeek(Handle, 0, 1);
  std::vector<uint8_t> buffer;
  if (!ReadRest(Handle, buffer)) return;
  const std::vector<uint8_t> ends = ChainEnds(buffer);
  const auto rest = static_cast<int64_t>(buffer.size());
  // sound[i]: 1 when the chain from i is sound to the end, 0 when not, 2 before it is known.
  std::vector<uint8_t> sound(static_cast<size_t>(rest) + 1, 2);
  sound[static_cast<size_t>(rest)] = 1;
  const auto next = [&](int64_t At) { return At + 4 + LengthAt(&buffer[static_cast<size_t>(At)]); };
  for (int64_t s = 0; s + 4 <= rest; ++s) {
    if (ends[static_cast<size_t>(s)] == 0) continue;
    // The chain from s up to the first start already judged, then judged from its end back.
    std::vector<int64_t> path;
    for (int64_t at = s; sound[static_cast<size_t>(at)] == 2; at = next(at)) path.push_back(at);
    for (auto at = path.rbegin(); at != path.rend(); ++at) {
      const auto record = static_cast<size_t>(*at);
      sound[record] = sound[static_cast<size_t>(next(*at))] == 1 &&
                      (!Sound || Sound(std::string(reinterpret_cast<const char*>(&buffer[record]),
                                                   static_cast<size_t>(next(*at) - *at))));
    }
    if (sound[static_cast<size_t>(s)] != 1) continue;
    for (int64_t at = s; at < rest; at = next(at)) ++Count;
    Offset = static_cast<int32_t>(position + s);
    return;
  }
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

// The end of the records before End (the good part) once the last ones that do not write back as
// stored are left out; RecordNo (the damaged record's number) goes down with them.
int32_t SoundHeadEnd(int Handle, int32_t End, TFullEntryContent& Reader, int32_t TableIndex,
                     int32_t& RecordNo) {
  std::vector<int32_t> starts;
  for (int64_t at = 0; at < End;) {
    int32_t length = -1;
    if (FileReadAt(Handle, at, &length, 4) != 4 || length < 0 || at + 4 + length > End) return End;
    starts.push_back(static_cast<int32_t>(at));
    at += 4 + int64_t{length};
  }
  int32_t end = End;
  while (!starts.empty()) {
    std::string record(static_cast<size_t>(end - starts.back()), '\0');
    if (FileReadAt(Handle, starts.back(), record.data(), end - starts.back()) != end - starts.back()) break;
    if (WritesBackAsStored(Reader, record, TableIndex)) break;
    end = starts.back();
    starts.pop_back();
    --RecordNo;
  }
  return end;
}

// The numbers First, First + 1, ... of Count records.
std::vector<int32_t> RecordNumbers(int32_t First, int32_t Count) {
  std::vector<int32_t> numbers;
  for (int32_t i = 0; i < Count; ++i) numbers.push_back(First + i);
  return numbers;
}

int32_t Rebuild(TDBManager& DB, int Handle, int32_t FileNumber, int32_t TableIndex, int32_t ExpectedRecords,
                int32_t BadOffset, int32_t BadRecordNo, TFullEntryContent& Content, bool OneTable,
                std::vector<int32_t>& Replaced) {
  const int64_t size = FileSeek(Handle, 0, 2);
  if (BadOffset < 0 || BadOffset > size || BadRecordNo < 1) return RepairNothingRebuilt;
  // The intact tail begins after the damaged record's first byte: a chain found from an earlier
  // start would run through the damaged record or repeat good records already kept.
  int32_t tailOffset = -1, tailCount = 0;
  TFullEntryContent reader(DB.FDBContent.get(), DB.FAllList, 0, 0);
  if (FileSeek(Handle, int64_t{BadOffset} + 1, 0) == int64_t{BadOffset} + 1)
    // The remains of a cut record never pass for one: every record of the tail reads whole and
    // writes back as the very bytes stored.
    ScanChain(
        Handle, [&](const std::string& Record) { return WritesBackAsStored(reader, Record, TableIndex); },
        tailOffset, tailCount);
  // The good records before the damage end where the last of them that writes back as stored
  // ends: the remains of a cut record can pass the open's reading as a record.
  BadOffset = SoundHeadEnd(Handle, BadOffset, reader, TableIndex, BadRecordNo);
  if (!KeepDamagedCopy(DB.DataFileName(TableIndex, FileNumber))) return RepairNothingRebuilt;
  if (tailCount != 0 || BadRecordNo > 1) {
    TDataFileChange change(DB, FileNumber);
    TStream& rebuilt = change.NewFile(TableIndex);
    const int32_t fillers = ExpectedRecords - (BadRecordNo - 1 + tailCount);
    const bool written = CopyBytes(Handle, 0, BadOffset, rebuilt) &&
                         WriteEmptyRecords(Content, TableIndex, fillers, rebuilt) &&
                         (tailCount == 0 || CopyBytes(Handle, tailOffset, size - tailOffset, rebuilt));
    if (!written || !change.Commit()) return RepairNothingRebuilt;
    Replaced = RecordNumbers(BadRecordNo, fillers);
    return RepairRebuilt;
  }
  if (ExpectedRecords > 0) {
    TDataFileChange change(DB, FileNumber);
    const bool written = WriteEmptyRecords(Content, TableIndex, ExpectedRecords, change.NewFile(TableIndex));
    if (!written || !change.Commit()) return RepairNothingRebuilt;
    Replaced = RecordNumbers(1, ExpectedRecords);
    return RepairRebuilt;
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
  ScanChain(Handle, nullptr, Offset, Count);
}

int32_t RepairDataFile(TDBManager& DB, int32_t FileNumber, int32_t TableIndex, bool& Blocked,
                       int32_t ExpectedRecords, int32_t BadOffset, int32_t BadRecordNo,
                       TFullEntryContent& Content, bool OneTable, std::vector<int32_t>* Replaced) {
  if (Replaced) Replaced->clear();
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
    std::vector<int32_t> replaced;
    try {
      result = Rebuild(DB, handle, FileNumber, TableIndex, ExpectedRecords, BadOffset, BadRecordNo, Content,
                       OneTable, replaced);
      if (Replaced && result == RepairRebuilt) *Replaced = std::move(replaced);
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
