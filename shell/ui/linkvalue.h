#pragma once
// The value a database-link field stores for the record it points to: the record's key in the
// target database, little-endian, by the type of the key field the link names. The field keeps
// these bytes; handed on they are one length byte followed by them.

#include <cstdint>

#include "platform/rtl/types.h"
#include "platform/rtl/variant.h"

class TDBManager;

// The key field name of a link to a record of a database without the named field.
inline constexpr char EntryNumberKey[] = "<Entry number>";

// The bytes of a link to physical record Physical of DB through its field KeyFieldName (read into
// the record buffer): without such a field the Int32 record number; an integer field's Int32
// value; a structure field's Int64 key; a text cut to 255 bytes. False for a field of another
// type or a record that cannot be read: there is no value.
bool LinkValueOfRecord(TDBManager& DB, const AnsiString& KeyFieldName, int32_t Physical, AnsiString& Value);

// What a stored link seeks in DB: a physical record number, a key value, or nothing when the
// bytes do not have the form the field KeyFieldName (or its absence) asks for.
struct TLinkSearch {
  enum TKind { None, ByRecord, ByKey } Kind = None;
  int32_t Record = 0;
  Variant Value;
};
TLinkSearch LinkSearchValue(const TDBManager& DB, const AnsiString& KeyFieldName, const AnsiString& Value);

// The first physical record of DB whose link through KeyFieldName is Value, 0 when none is; for a
// field that the engine's index or key store does not serve. Reads every record until found.
int32_t FindLinkedRecord(TDBManager& DB, const AnsiString& KeyFieldName, const AnsiString& Value);
