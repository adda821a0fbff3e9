#pragma once
// A table's part of the shared record buffer as it is stored in a data file: its length as 4 bytes,
// then its values. Appends and edits serialise every table's part before they write any.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/dbmanager.h"
#include "platform/rtl/streams.h"

struct TRecordParts {
  std::array<TMemoryStream, MaxTables> Part;  // empty for a table that does not exist
  // Serialises the part of every existing table; false when one cannot be serialised.
  bool Serialise(TDBManager& DB);
};

// Writes Bytes at Offset of an open handle: false on a short write or failed seek.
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
