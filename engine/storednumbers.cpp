/*
 * Reads the numbers of chosen fields straight from a record's stored bytes, without decoding the
 * record into entries. The constructor turns the layout's entries of table 0 into a list of parts
 * in layout order and notes which requested fields each part supplies. Read then walks the bytes
 * with a cursor, part by part, because a part's position is known only once those before it have
 * been passed. A layout with a form that cannot be passed over makes FUsable false, and Read then
 * refuses every record.
 */
#include "engine/storednumbers.h"

#include <algorithm>
#include <cstring>

#include "core/protectedvalue.h"
#include "core/undef.h"
#include "engine/storedstructurehead.h"
#include "molecule/molrecord.h"
#include "molecule/simplemolecule.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/fielddef.h"

// Undefined integers and dates become UndefReal, not large ordinary numbers. Integers beyond 24
// bits lose precision: 16777217 comes out as 16777216.
float NumberAsSingle(int32_t FieldType, float R, int32_t L, bool B, double D) {
  switch (FieldType) {
    case ftv::Real:
    case ftv::RealUnits:
      return R;
    case ftv::Integer:
      return L == UndefInteger ? UndefReal : static_cast<float>(L);
    case ftv::Boolean:
      return B ? 1.0f : 0.0f;
    case ftv::Date:
      return IsUndefReal(D) ? UndefReal : static_cast<float>(D);
    default:
      return UndefReal;
  }
}

namespace {

// The stored forms passed over, by the field types that have them (records/entrystream.cpp).
bool Passable(const TSingleEntry& E) {
  // One entry that fails here rules out the whole layout, since with its length unknown every
  // later part would be read from the wrong place.
  if (E.IsArrayValue()) return false;
  switch (E.FFieldType) {
    case ftv::Structure:
      return E.FOldVersionRead != 1;
    case ftv::BruttoFormula:
      return true;
    case ftv::ANSIString:
    case ftv::FileLink:
    case ftv::Real:
    case ftv::RealUnits:
    case ftv::Integer:
    case ftv::List:
    case ftv::Boolean:
      return !E.FIsAtomAssigned;
    case ftv::Text:
    case ftv::ResFunction:
    case ftv::Date:
    case ftv::Calculated:
      return true;
    default:
      return false;
  }
}

// Reads through the stored bytes of one record; every read is checked against their end.
class TCursor {
 public:
  TCursor(const uint8_t* At, const uint8_t* End) : FAt(At), FEnd(End) {}
  bool Skip(uint64_t N) {
    // The count is compared with the bytes left before the pointer moves, so a huge stored length
    // cannot carry it past the end.
    if (static_cast<uint64_t>(FEnd - FAt) < N) return false;
    FAt += N;
    return true;
  }
  template <typename T>
  bool Take(T& Value) {
    if (FEnd - FAt < static_cast<int64_t>(sizeof(T))) return false;
    // Copied bytewise because a stored value may start at any address, aligned or not.
    std::memcpy(&Value, FAt, sizeof(T));
    FAt += sizeof(T);
    return true;
  }
  bool AtEnd() const { return FAt == FEnd; }
  // Passes over the head of a stored structure, given in Head.
  bool PassStructureHead(TStoredStructureHead& Head) {
    if (!ReadStoredStructureHead(FAt, FEnd, Head)) return false;
    FAt = Head.After;
    return true;
  }

 private:
  const uint8_t* FAt;
  const uint8_t* FEnd;
};

// A molecule in the current record form (TMoleculeRecordIO::ReadCurrent); an older one fails.
bool SkipMolecule(TCursor& C) {
  TStoredStructureHead stored;
  if (!C.PassStructureHead(stored)) return false;
  // With version 0 nothing follows the head, so the molecule is already passed.
  if (stored.Version() == 0) return true;
  const bool query = (stored.Word & QueryMark) != 0;
  uint16_t atoms = 0, bonds = 0;
  uint8_t head[4];
  if (!C.Take(atoms) || !C.Take(bonds) || !C.Take(head)) return false;
  const uint8_t brackets = head[1];  // after the chiral flag: brackets, biradical, a spare byte
  if (!C.Skip(uint64_t{atoms} * 7)) return false;
  if (query)
    for (uint32_t i = 0; i < atoms; ++i) {
      uint8_t special[2];
      // Each query atom has two bytes here, the second giving how many more bytes follow for that
      // atom.
      if (!C.Take(special) || !C.Skip(special[1])) return false;
    }
  // For 10 atoms and 9 bonds without query or brackets, 8 bytes of counts and flags, 70 of atoms
  // and 36 of bonds are passed after the head, 114 in all.
  return C.Skip(uint64_t{bonds} * 4) && (!query || C.Skip(uint64_t{bonds} * 2)) && C.Skip(uint64_t{brackets} * 12);
}

bool SkipString(TCursor& C, bool Str8) {
  if (Str8) {
    uint8_t n = 0;
    return C.Take(n) && C.Skip(n);
  }
  uint16_t n = 0;
  return C.Take(n) && C.Skip(n);
}

}  // namespace

TStoredNumbers::TStoredNumbers(const TFullEntryContent& Layout, const std::vector<const TSingleBase*>& Fields)
    : FWidth(Fields.size()) {
  for (int32_t k = 0; k < Layout.Count(); ++k) {
    const TSingleEntry& E = *Layout.GetEntryContent(static_cast<uint32_t>(k));
    // Read is given a record of table 0, so entries of other tables have no bytes in it.
    if (E.FTableIndex != 0) continue;
    FUsable = FUsable && Passable(E);
    TPart part;
    part.Type = E.FFieldType;
    part.Range = E.FIsRange;
    part.Protected = E.FIsProtected;
    part.Str8 = E.FOldVersionRead == 1 || E.FOldVersionRead == 2;
    part.ForExternal = E.FIsForExternal;
    // The record gives a field the value of its first entry, as a search for it by field does.
    for (size_t j = 0; j < Fields.size(); ++j)
      if (E.FSingleField == Fields[j] && Layout.ContentFromBase(Fields[j]) == &E) part.Taken.push_back(j);
    FParts.push_back(std::move(part));
  }
  for (const TSingleBase* field : Fields) {
    const TSingleEntry* entry = Layout.ContentFromBase(field);
    // A field without an entry is allowed and reads as UndefReal; one kept in another table, or
    // with a different type, makes the layout unusable.
    FUsable = FUsable && (!entry || (entry->FTableIndex == 0 && entry->FFieldType == field->FieldType));
  }
}

bool TStoredNumbers::Read(const uint8_t* Record, int32_t Size, float* Values) const {
  int32_t length = -1;
  if (!FUsable || Size < 4) return false;
  std::memcpy(&length, Record, 4);
  // The leading length does not count its own four bytes: a Size of 104 needs a stored length of
  // 100.
  if (length != Size - 4 || length > MaxRecordLength) return false;
  // Fields that no part supplies keep this value.
  std::fill(Values, Values + FWidth, UndefReal);
  TCursor c(Record + 4, Record + Size);
  for (const TPart& part : FParts) {
    float r = 0;
    int32_t l = 0;
    uint8_t b = 0;
    double d = 0;
    bool ok = true;
    switch (part.Type) {
      case ftv::Structure:
        ok = SkipMolecule(c);
        break;
      case ftv::BruttoFormula: {
        // The element count, the elements, their counts as words.
        uint8_t elements = 0;
        // Three elements take 1 + 9 bytes: the count, then one byte and a two-byte count for each.
        ok = c.Take(elements) && c.Skip(uint64_t{elements} * 3);
        break;
      }
      case ftv::ANSIString:
      case ftv::FileLink:
        ok = SkipString(c, part.Str8) && (!part.Range || SkipString(c, part.Str8));
        break;
      case ftv::Text:
      case ftv::ResFunction: {
        uint16_t n = 0;
        ok = c.Take(n) && n <= MaxStoredTextLength && c.Skip(n);
        break;
      }
      case ftv::Real:
      case ftv::RealUnits:
        // A value with units has four bytes ahead of the number. Of a range only the first number
        // is taken and the second passed over, so there is no mid-point as in a sort key.
        ok = (part.Type != ftv::RealUnits || c.Skip(4)) && c.Take(r) && (!part.Range || c.Skip(4));
        if (part.Protected) ScrambleProtectedValue(r);
        break;
      case ftv::Integer:
      case ftv::List:
        ok = c.Take(l) && (!part.Range || c.Skip(4));
        if (part.Protected) ScrambleProtectedValue(l);
        break;
      case ftv::Boolean:
        ok = c.Take(b);
        break;
      case ftv::Date:
        ok = c.Take(d);
        break;
      case ftv::Calculated:
        // A calculated field has stored bytes only when it is for external use; its value is
        // reported as UndefReal either way.
        ok = !part.ForExternal || c.Skip(4);
        break;
      default:
        return false;
    }
    if (!ok) return false;
    // A field listed twice in Fields gets the value in both places.
    for (const size_t j : part.Taken) Values[j] = NumberAsSingle(part.Type, r, l, b != 0, d);
  }
  // Bytes left over mean that the record does not follow the layout. Values are filled by then, so
  // they count only when the result is true.
  return c.AtEnd();
}
