#pragma once
// Every change of a database's data files goes through here, so that a killed process or a failing
// write never costs a stored record nor leaves one half old and half new: the change's note goes to
// the intent file before the change begins and is cleared when it is done (intentfile.h), and an
// open after a kill finishes or undoes it (recovery.h).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/intentfile.h"
#include "engine/unflushedfiles.h"
#include "platform/rtl/streams.h"

class TDBManager;

// Notes a change about to begin, in place of the note of a run of appends (appendrun.h), which ends,
// or of a batch of edits, whose data files are flushed first (unflushedfiles.h; when they cannot be,
// its note stays and the change is left unfinished). Before the first change of a session the
// address caches and index files are deleted, since the change makes them stale. False: the change
// must not begin.
bool BeginChange(TDBManager& DB, const TIntentNote& Note);
// The change is done: its note is cleared, once the data files of a batch of edits written under it
// are flushed (unflushedfiles.h), and a run of appends ends. False when it could not be cleared.
bool EndChange(TDBManager& DB);
// The change could be neither finished nor undone: its note stays for the next open to finish it,
// the database takes no further change in this session, and its window is closed.
void LeaveChangeUnfinished(TDBManager& DB);

// "<dir>.<file>.<random>.tmp": true when Name is a unique name made for replacing FileName (a name
// without folder).
bool IsUniqueNameFor(const AnsiString& Name, const AnsiString& FileName);

// The bytes of Bytes that differ from OldBytes, as [First, End): from the first byte that differs
// to the last, nothing (First == End) when none does; all of Bytes when the sizes differ.
std::pair<size_t, size_t> DifferingBytes(std::string_view Bytes, std::string_view OldBytes);

// Replaces data file FileNumber of several tables together, with the parts of other tables that
// keep their size written in place in the same change. Every writer that replaces data files
// (editing, deleting, rewriting, merging, converting) uses it; a conversion replaces other numbers
// and the definition file in the same change.
class TDataFileChange {
 public:
  TDataFileChange(TDBManager& DB, int32_t FileNumber) : FDB(DB), FFileNumber(FileNumber) {}
  // Deletes the new files of a change that did not happen.
  ~TDataFileChange();
  TDataFileChange(const TDataFileChange&) = delete;
  TDataFileChange& operator=(const TDataFileChange&) = delete;

  // The whole new content of the table's data file, written under a unique name beside it.
  // EFCreateError when that file cannot be made.
  TStream& NewFile(int32_t Table) { return NewFile(Table, FFileNumber); }
  // The same for data file FileNumber: a conversion replaces every data file of a table at once.
  TStream& NewFile(int32_t Table, int32_t FileNumber);
  // The whole new definition file "<name>.zov", put in place with the data files.
  TStream& NewDefinitionFile();
  // Takes the new files of data file FileNumber out of the change, which then leaves that file as it
  // is: a writer that replaces many files keeps those written whole when a later one fails.
  void DropNewFiles(int32_t FileNumber);
  // Removes data file FileNumber of Table in the change, once every new file is in place: a table
  // rewritten into fewer files loses the files past its new last one.
  void RemoveFile(int32_t Table, int32_t FileNumber) { FRemovals.push_back({Table, FileNumber}); }
  // Flushes the new files written so far to the disk and closes them (a change of many files keeps
  // few open); false when one could not be flushed.
  bool FinishNewFiles();
  // Bytes that go at Offset of the table's data file in place of OldBytes, of the same size.
  void WriteInPlace(int32_t Table, int64_t Offset, std::string_view Bytes, std::string_view OldBytes) {
    WriteInPlace(Table, FFileNumber, Offset, Bytes, OldBytes);
  }
  // The same in data file FileNumber: a batch of edits writes parts of many data files at once.
  void WriteInPlace(int32_t Table, int32_t FileNumber, int64_t Offset, std::string_view Bytes,
                    std::string_view OldBytes);
  // The same, the bytes that differ (DifferingBytes) already found: [First, End) of both.
  void WriteInPlace(int32_t Table, int32_t FileNumber, int64_t Offset, std::string_view Bytes,
                    std::string_view OldBytes, size_t First, size_t End);
  // The note is flushed to the disk before the writes in place, and the change is done then: its
  // note stays in the intent file, and the files written in place reach the disk before it is
  // replaced or cleared (unflushedfiles.h). A change that survives a power loss once it returns.
  void SyncWrites() { FSyncWrites = true; }
  // The change as one: the new files are flushed to the disk and noted with the writes, then the
  // writes are made and the new files renamed over the data files, and the note is cleared. True
  // when done; false when it did not happen (every data file as it was), or, after a failure that
  // leaves it neither done nor undone, when it is left to the next open (LeaveChangeUnfinished).
  bool Commit();

 private:
  struct TNewFile {
    int32_t Table = 0;
    int32_t FileNumber = 0;
    bool Definition = false;
    AnsiString Target, Temp;
    std::unique_ptr<TFileStream> Stream;
    int64_t Size = 0;
    bool Placed = false;
  };
  struct TWrite {
    int32_t Table = 0;
    int32_t FileNumber = 0;
    int64_t Offset = 0;
    std::string Bytes, OldBytes;
  };
  TStream& AddNewFile(const AnsiString& Target, int32_t Table, int32_t FileNumber, bool Definition);
  // Writes the new (or, Old, the old) bytes of write Index; false when that fails.
  bool MakeWrite(size_t Index, bool Old);
  // The handles of every data file written in place, kept open (an edit batch's) or opened.
  void TakeWrittenFiles(TUnflushedFiles& Files);
  // After a failure: undoes the writes made and clears the note, or leaves the change unfinished.
  bool Abandon(size_t WritesMade, bool Undoable);

  TDBManager& FDB;
  int32_t FFileNumber;
  std::vector<TNewFile> FNew;
  std::vector<TWrite> FWrites;
  std::vector<TIntentNote::TRemoval> FRemovals;
  bool FKeepNewFiles = false;
  bool FSyncWrites = false;
};
