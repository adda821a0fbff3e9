#pragma once
// A table's part of the shared record buffer as it is stored in a data file: its length as 4 bytes,
// then its values. Appends and edits serialise every table's part before they write any.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/dbmanager.h"
#include "platform/rtl/streams.h"

struct TRecordParts {
  std::array<TMemoryStream, MaxTables> Part;  // empty for a table that does not exist
  // For an edit: each table's stored part as Serialise read it (its length word first), the bytes
  // that the new part replaces; empty when it was not read.
  std::array<std::string, MaxTables> Stored;
  // Serialises the part of every existing table; false when one cannot be serialised. For an edit
  // of Record (from 1), a value that did not read back soundly from its stored bytes (they do not
  // come out of it again) and that the buffer still holds as it was read is written back as it is
  // stored, and the structure's formula and weight with a structure kept so.
  bool Serialise(TDBManager& DB, int32_t Record = 0);
};

// Appends a record whose parts the caller serialised, as TDBManager::AppendEntry does with the
// record buffer's: they are to be the ones the buffer serialises to, for the indexes and the key
// store take its values from the buffer. For copies that carry stored values over unchanged.
int32_t AppendRecordParts(TDBManager& DB, bool AtEnd, TRecordParts& Parts);
// Reads the stored parts of records of one table (each its length word first) in runs, keeping one
// data file open as TDBManager::ReadQuickEntry does and reading ahead in large blocks, so that
// records read in file order cost one read a block rather than one a record.
class TStoredPartReader {
 public:
  TStoredPartReader(const TDBManager& DB, int32_t TableIndex) : FDB(DB), FTableIndex(TableIndex) {}
  ~TStoredPartReader();
  TStoredPartReader(const TStoredPartReader&) = delete;
  TStoredPartReader& operator=(const TStoredPartReader&) = delete;

  // The stored part of record EN into Part, valid until the next read: false when it cannot be
  // read, or when its addresses leave a gap after it (a record moved by an edit).
  bool Read(int32_t EN, std::string_view& Part);

 private:
  const TDBManager& FDB;
  const int32_t FTableIndex;
  int FFile = -1;
  int32_t FLast = -1;  // the data file open at FFile
  std::vector<uint8_t> FBlock;
  int64_t FBlockStart = 0, FBlockEnd = 0;  // the bytes of data file FLast that FBlock holds
  // The file FMappedFile whose first record is FFirst, as the counts stood after change
  // FMappedChanges of the address lists (odd: none known), so that records read in a row of one file
  // do not walk the counts of every file before it.
  uint32_t FMappedChanges = 1;
  int32_t FMappedFile = -1, FFirst = 0;
};

// A value of a stored record that does not write back as the bytes it was read from: those bytes,
// and the ones it writes.
struct TUnsoundValue {
  std::string Stored, Written;
};
// Reads the stored record Record (its length word first) of table TableIndex into Content as a full
// read does; Unsound gets, by value position, each value of it that does not write back as stored.
// False when the record does not read at all.
bool ReadStoredRecord(TFullEntryContent& Content, const std::string& Record, int32_t TableIndex,
                      std::map<size_t, TUnsoundValue>& Unsound);

// Writes Bytes at Offset of an open handle, leaving its position: false on a short write.
bool WriteAt(int Handle, int64_t Offset, TMemoryStream& Bytes);
// Copies bytes [From, To) of an open handle into Target; false on a short read or write.
bool CopyFileRange(int Handle, int64_t From, int64_t To, TStream& Target);

// A record's new part (its length as 4 bytes, then its values) in place of the record that begins
// at From.
struct TNewPart {
  int64_t From = 0;
  std::string_view Bytes;
};
// Copies the data file of address list List, open at Handle, into Target with the records of Parts
// (in file order) replaced, every other byte as it stands, in large sequential blocks. NewAddresses
// gets the record starts of the new file: item i for record i (1-based), the last item its end.
bool CopyWithParts(int Handle, const TLongListar& List, const std::vector<TNewPart>& Parts, TStream& Target,
                   std::vector<int32_t>& NewAddresses);
