/*
 * Turns a record's key into the bytes a link stores and turns such bytes back into something to
 * search for. LinkValueOfRecord and LinkSearchValue must agree on the form for each field type: 4
 * bytes for numbers, 8 for structures, plain text for strings. FindLinkedRecord needs no decoding,
 * as it builds the bytes of each record and compares them.
 */
#include "shell/ui/linkvalue.h"

#include <cstring>

#include "core/lpstring.h"
#include "engine/dbmanager.h"
#include "engine/keystore.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"

namespace {

// The position of the field named Name, -1 when there is none.
int32_t FieldOfName(const TDBManager& DB, const AnsiString& Name) {
  // A database without content, an empty name and an unknown name all give -1, which callers treat
  // as a link by record number.
  return DB.FDBContent && !Name.empty() ? DB.FDBContent->FindField(Name, -1) : -1;
}

// Shifts make the result independent of the machine's byte order: 258 in 4 bytes is 02 01 00 00.
AnsiString LittleEndian(uint64_t Value, int Bytes) {
  AnsiString text(static_cast<size_t>(Bytes), '\0');
  for (int i = 0; i < Bytes; ++i) text[static_cast<size_t>(i)] = static_cast<char>((Value >> (8 * i)) & 0xFF);
  return text;
}

uint64_t FromLittleEndian(const AnsiString& Text) {
  uint64_t value = 0;
  // Runs from the last byte to the first, so the first one ends lowest. The index is unsigned,
  // hence the test before the decrement.
  for (size_t i = Text.size(); i-- > 0;) value = (value << 8) | static_cast<uint8_t>(Text[i]);
  return value;
}

}  // namespace

bool LinkValueOfRecord(TDBManager& DB, const AnsiString& KeyFieldName, int32_t Physical, AnsiString& Value) {
  Value.clear();
  const int32_t field = FieldOfName(DB, KeyFieldName);
  if (field < 0) {
    Value = LittleEndian(static_cast<uint32_t>(Physical), 4);
    return true;
  }
  // The key is taken from the record buffer, so the record has to be read first; whatever the
  // buffer held before is replaced.
  if (!DB.ReadEntry(Physical)) return false;
  const TKeyValue key = KeyValueOfField(DB, field);
  switch (DB.FDBContent->GetItem(field)->FieldType) {
    case ftv::Integer:
      Value = LittleEndian(static_cast<uint32_t>(key.Codes[0]), 4);
      return true;
    case ftv::Structure:
    case ftv::ChemStructure:
      // The low half goes through uint32_t first, or a negative code would be sign-extended over
      // the high half. Codes 1 and 2 give 0x0000000200000001.
      Value = LittleEndian(
          static_cast<uint32_t>(key.Codes[0]) | (uint64_t{static_cast<uint32_t>(key.Codes[1])} << 32), 8);
      return true;
    case ftv::ANSIString:
      Value = key.Text.substr(0, Str8MaxLength);
      return true;
    default:
      return false;
  }
}

TLinkSearch LinkSearchValue(const TDBManager& DB, const AnsiString& KeyFieldName, const AnsiString& Value) {
  // Starts as None, so each early return and each field type not handled below means that there is
  // nothing to seek.
  TLinkSearch search;
  if (Value.empty()) return search;
  const int32_t field = FieldOfName(DB, KeyFieldName);
  const int32_t type = field < 0 ? 0 : DB.FDBContent->GetItem(field)->FieldType;
  if (field < 0 || type == ftv::Integer) {
    if (Value.size() != 4) return search;
    // The step through uint32_t brings back negative numbers: FF FF FF FF becomes -1.
    const auto number = static_cast<int32_t>(static_cast<uint32_t>(FromLittleEndian(Value)));
    if (field < 0) {
      search.Kind = TLinkSearch::ByRecord;
      search.Record = number;
    } else {
      search.Kind = TLinkSearch::ByKey;
      search.Value = Variant(number);
    }
  } else if (type == ftv::Structure || type == ftv::ChemStructure) {
    if (Value.size() != 8) return search;
    search.Kind = TLinkSearch::ByKey;
    search.Value = Variant(static_cast<int64_t>(FromLittleEndian(Value)));
  } else if (type == ftv::ANSIString) {
    search.Kind = TLinkSearch::ByKey;
    search.Value = Variant(Value);
  }
  return search;
}

int32_t FindLinkedRecord(TDBManager& DB, const AnsiString& KeyFieldName, const AnsiString& Value) {
  AnsiString value;
  // Physical records count from 1, which leaves 0 free for "not found". A record without a value
  // is passed over. Each turn may replace the record buffer.
  for (int32_t physical = 1; physical <= DB.NTotalPhysical(); ++physical)
    if (LinkValueOfRecord(DB, KeyFieldName, physical, value) && value == Value) return physical;
  return 0;
}
