#pragma once
// The intent file of a database, "<dir><name>.intent": before a change writes a data file in place,
// appends to data files or replaces data files, the engine notes there what the change is about to
// do; the note is cleared once the change is done (appends in a row keep theirs, naming the ends
// after the last one, until the run ends: appendrun.h; a batch of edits keeps its until the data
// files it wrote in place are flushed: unflushedfiles.h). An open after a killed process finishes or
// undoes the change from the note (recovery.h). The kernel keeps what a killed process wrote, so a note
// needs no sync; a power loss is not covered, except for a batch of edits, which syncs its note before
// its writes and its data files before the note goes (editbatch.h).
//
// A note, every number little-endian:
//   "ZIN1"  u32 length of the whole note  u32 item count
//   items:  u8 kind, u8 table, u16 0, u32 data-file number, then
//           1 write in place:  u64 offset, u32 n, n bytes (the new bytes)
//           2 append:          u64 the file's end before the append
//           3 replacement:     u64 size of the new file, u16 n, n bytes (its name without folder)
//           4 definition:      as 3, for the definition file "<name>.zov" (table and number 0)
//           5 removal:         u64 0; the data file goes once every replacement is in place
//   u32 CRC-32 of every byte before it
// A note cut short or failing its check was never complete: its change never began.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/types.h"

struct TIntentNote {
  // New bytes for data file FileNumber of Table at Offset.
  struct TWrite {
    int32_t Table = 0;
    int32_t FileNumber = 0;
    int64_t Offset = 0;
    std::string Bytes;
  };
  // An append to data file FileNumber of Table, whose end was End before it.
  struct TAppend {
    int32_t Table = 0;
    int32_t FileNumber = 0;
    int64_t End = 0;
  };
  // A finished file of a unique name in the database folder that replaces the data file.
  struct TReplacement {
    int32_t Table = 0;
    int32_t FileNumber = 0;
    AnsiString NewFile;  // without folder
    int64_t Size = 0;
  };
  // A finished definition file of a unique name that replaces "<name>.zov" in the same change, so that
  // data files converted to a new layout and the definition naming it are put in place together.
  struct TDefinition {
    AnsiString NewFile;  // without folder
    int64_t Size = 0;
  };
  std::vector<TWrite> Writes;
  std::vector<TAppend> Appends;
  std::vector<TReplacement> Replacements;
  std::vector<TDefinition> Definitions;  // at most one
  // Data files that the change removes, after every replacement is in place: a pass that rewrites a
  // table into fewer files.
  struct TRemoval {
    int32_t Table = 0;
    int32_t FileNumber = 0;
  };
  std::vector<TRemoval> Removals;

  bool Empty() const {
    return Writes.empty() && Appends.empty() && Replacements.empty() && Definitions.empty() &&
           Removals.empty();
  }
};

std::string EncodeIntentNote(const TIntentNote& Note);
// The same into Out, whose room serves again: a note is made for every append.
void EncodeIntentNote(const TIntentNote& Note, std::string& Out);

enum class TNoteReading {
  Empty,       // no note: no change was under way
  Incomplete,  // cut short or failing its checksum: ignored
  Damaged,     // complete, yet not a note this program writes: ignored
  Complete,
};
// Reads a note, checking every count and length against what remains.
TNoteReading DecodeIntentNote(std::string_view Bytes, TIntentNote& Note);

// The intent file of the database at Base ("<dir><name>").
AnsiString IntentFileName(const AnsiString& Base);

// The intent file kept open for a session.
class TIntentFile {
 public:
  explicit TIntentFile(const AnsiString& FileName) : FFileName(FileName) {}
  ~TIntentFile();
  TIntentFile(const TIntentFile&) = delete;
  TIntentFile& operator=(const TIntentFile&) = delete;

  // Opens the file, creating it when missing.
  bool Open();
  // Writes the note over whatever the file held; false when it was not written whole (what was
  // written fails its check).
  bool Write(const TIntentNote& Note);
  // Writes the note over the one the file holds in a single write at its start when both are of one
  // length, else as Write. For a note following one whose change is complete as the files stand: a
  // write cut short leaves that note or bytes failing their check, and either leaves the files as
  // they are.
  bool Replace(const TIntentNote& Note);
  bool Clear();
  // Flushes the note to the disk.
  bool Sync();

 private:
  AnsiString FFileName;
  int FHandle = -1;
  bool FEmpty = false;     // known to be empty since the last Clear: a note needs no cut first
  int64_t FNoteSize = -1;  // the length of the whole note the file holds; -1 when not known
  std::string FBytes;      // the last note encoded
};
