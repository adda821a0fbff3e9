#pragma once
// Appends in a row to one data file keep its tables' files open and share one intent note
// (intentfile.h). The first append of a run notes the tables' ends before it writes; every append,
// once its parts are written, notes the ends after them in place of the old ones
// (TIntentFile::Replace). A kill while parts are written thus finds the ends before them, and the
// next open cuts the files back; a kill at any other point finds the ends after the last append that
// returned, or a note cut short, and either keeps every appended record. A run ends when another
// change begins (its note replaces the run's), when names of files change (a kept handle might reach
// a replaced file), when the address lists no longer end where the note says, and when the database
// closes (EndAppends clears the note).

#include <array>
#include <cstdint>

#include "engine/intentfile.h"

class TDBManager;
struct TRecordParts;

class TAppendRun {
 public:
  // A table's end in the data file, one for each table of a database (MaxTables).
  using TEnds = std::array<int64_t, 4>;

  TAppendRun() = default;
  ~TAppendRun() { Close(); }
  TAppendRun(const TAppendRun&) = delete;
  TAppendRun& operator=(const TAppendRun&) = delete;

  // Writes the parts of the existing tables at Ends, where their address lists end, in data file
  // FileNumber, as one append. True when they are written and noted. False when they are not: every
  // file is cut back to Ends, or, when one cannot be, the change is left unfinished
  // (LeaveChangeUnfinished); the run has ended then.
  bool Append(TDBManager& DB, int32_t FileNumber, const TEnds& Ends, TRecordParts& Parts);
  // Ends the run and closes its files; its note stays in the intent file.
  void Close();
  bool Active() const { return FFileNumber >= 0; }

 private:
  // Whether the note and the files kept open stand for data file FileNumber ending at Ends.
  bool Continues(const TDBManager& DB, int32_t FileNumber, const TEnds& Ends) const;
  // Notes Ends as a new change and opens the files: false when either fails, nothing written.
  bool Start(TDBManager& DB, int32_t FileNumber, const TEnds& Ends);
  // The note of appends to data file FileNumber ending at Ends, in FNote, whose room serves again.
  const TIntentNote& Note(const TDBManager& DB, int32_t FileNumber, const TEnds& Ends);

  int32_t FFileNumber = -1;
  TEnds FEnds{};  // as the note names them
  std::array<int, 4> FHandles{-1, -1, -1, -1};
  uint64_t FNamesChanged = 0;  // FileNamesChanged() when the files were opened
  TIntentNote FNote;
};

// Ends a run of appends under way and clears its note, as it does the note of a batch of edits whose
// data files are still to be flushed (unflushedfiles.h): the database closes or loses its files.
void EndAppends(TDBManager& DB);
