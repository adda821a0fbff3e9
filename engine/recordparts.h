#pragma once
// A table's part of the shared record buffer as it is stored in a data file: its length as 4 bytes,
// then its values. Appends and edits serialise every table's part before they write any.

#include <array>
#include <cstdint>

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
