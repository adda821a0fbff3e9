/*
 * Finds records by the value of their ID field, and appends or overwrites them through the
 * engine's one record buffer, FOneEntry. A lookup searches the number or text key store and gives
 * a record number from 1 up, or a value below 1. The writing functions then reset the buffer or
 * read the record into it, change values there, and pass it on to AppendEntry or EditEntry.
 * Whatever the buffer held before is lost. Most outcomes come back as id codes, which callers must
 * tell apart from record numbers.
 */
#include "engine/idrecords.h"

#include <cmath>
#include <exception>
#include <vector>

#include "core/int32list.h"
#include "core/undef.h"
#include "drawing/drawmolecule.h"
#include "engine/dbmanager.h"
#include "engine/enginestrings.h"
#include "engine/indexmanager.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "records/singleentry.h"
#include "schema/fielddef.h"

namespace {

// The record holding IDData in the key store (-1 when none), or -4 / -6. Wide: the store holds
// 8-byte IDs.
int32_t LookUp(TDBManager& DB, const Variant& IDData, bool& Wide) {
  Wide = false;
  if (const TVirtArray* store = DB.FIDStore.get()) {
    // A number store takes precedence; the texts are searched only when there is none.
    if (store->ItemSize() == 4) return DB.FIDIndex.Find(store, nullptr, IDData.AsInteger(), 0, "");
    if (store->ItemSize() != 8) return idBadItemSize;
    Wide = true;
    // A currency value rounded to a whole number: its low and high 32 bits.
    const auto id = static_cast<uint64_t>(std::llround(static_cast<double>(IDData.AsCurrency()) / 10000.0));
    // The search takes the ID in two halves: 5000000000 goes in as low 705032704 and high 1, since
    // 1 * 4294967296 + 705032704 gives it back.
    return DB.FIDIndex.Find(store, nullptr, static_cast<int32_t>(static_cast<uint32_t>(id)),
                            static_cast<int32_t>(static_cast<uint32_t>(id >> 32)), "");
  }
  if (const TStringList* texts = DB.FIDStringStore.get())
    return DB.FIDIndex.Find(nullptr, texts, 0, 0, IDData.AsString());
  return idNoStore;
}

// A negative number has to be caught before the cast, which would turn -1 into 4294967295.
TSingleEntry* Value(TDBManager& DB, int32_t FieldNo) {
  return FieldNo >= 0 ? DB.FOneEntry->GetEntryContent(static_cast<uint32_t>(FieldNo)) : nullptr;
}

// Every value of the record buffer at its field's default (the next number of an auto-increment
// field).
void ResetRecord(TDBManager& DB) {
  for (int32_t i = 0; i < DB.FOneEntry->Count(); ++i) {
    TSingleEntry* value = Value(DB, i);
    if (value == nullptr) continue;
    const TSingleBase* field = value->FSingleField;
    value->EntryZero(field != nullptr && (field->TypeFlag & tfAutoIncrement) != 0,
                     field != nullptr ? field->DefaultValue : AnsiString());
  }
}

// Puts the ID into the ID field of a new record: integer and text fields take it, others keep
// their default.
void PutID(TDBManager& DB, const Variant& IDData) {
  // Must come after ResetRecord, which would put the default back over the ID.
  TSingleEntry* value = Value(DB, DB.FIDFieldNumber);
  if (value == nullptr) return;
  if (value->FFieldType == ftv::Integer)
    value->FL[0] = IDData.AsInteger();
  else if (value->FFieldType == ftv::ANSIString)
    value->FS[0] = IDData.AsString();
}

// A new record can hold only integer and text IDs: with 8-byte IDs it would be appended without
// its ID and never be found again.
bool CanHoldID(const TDBManager& DB) {
  return !DB.FIDStore || DB.FIDStore->ItemSize() != 8;
}

// The query of FindExact for one imported value; empty when the text does not read.
Variant UniqueQuery(const TSingleEntry& Value, const AnsiString& Text, bool CaseSensitive) {
  switch (Value.FFieldType) {
    case ftv::Real:
    case ftv::RealUnits: {
      double number = 0;
      // A text that is no number gives an empty query rather than 0, so "abc" is not looked up as
      // the value 0.
      return TryStrToFloat(Text, number) ? Variant(number) : Variant();
    }
    case ftv::Integer: {
      int32_t number = 0;
      return TryStrToInt(Text, number) ? Variant(number) : Variant();
    }
    case ftv::ANSIString:
      // For a search that ignores case the text is upper-cased here, before FindExact gets it.
      return Variant(CaseSensitive ? Text : AnsiUpperCase(Text));
    case ftv::Date: {
      TDateTime date = 0;
      return TryStrToDate(Text, date) ? Variant::FromDate(date) : Variant();
    }
    default:
      return Variant();
  }
}

// Adds the parts of ImportString to the array fields of the record in the buffer: true when some
// part was used.
bool AddRows(TDBManager& DB, const AnsiString& ImportString, bool AppendUnique, bool CaseSensitive) {
  // Reads tab-separated "name=text" parts. Repeating a name fills the next column of the same new
  // row: for a field X of ArraySize 2, "X=1", "X=2" puts 1 in column 1 and 2 in column 2. A third
  // X goes to a later array field of that name, or is skipped.
  TFullEntryContent& entry = *DB.FOneEntry;
  // Counts for each field the parts it has taken so far.
  std::vector<int32_t> columns(static_cast<size_t>(entry.Count()), 0);
  bool used = false;
  size_t start = 0;
  // The loop also runs with start equal to the size, where substr still gives an empty part; the
  // step to end + 1 then ends it.
  while (start <= ImportString.size()) {
    size_t end = ImportString.find('\t', start);
    if (end == AnsiString::npos) end = ImportString.size();
    const AnsiString part = Trim(ImportString.substr(start, end - start));
    start = end + 1;
    const size_t equals = part.find('=');
    if (equals == AnsiString::npos) continue;
    // Only the first equals sign divides the part, so "Note=a=b" gives the name "Note" and the
    // text "a=b".
    const AnsiString name = Trim(part.substr(0, equals)), text = Trim(part.substr(equals + 1));
    int32_t field = -1;
    for (int32_t i = 0; i < entry.Count() && field < 0; ++i) {
      const TSingleEntry* value = entry.GetEntryContent(static_cast<uint32_t>(i));
      const TSingleBase* base = value != nullptr ? value->FSingleField : nullptr;
      if (base != nullptr && base->ArraySize > 0 && columns[static_cast<size_t>(i)] < base->ArraySize &&
          SameText(base->FieldName, name))
        field = i;
    }
    if (field < 0) continue;
    TSingleEntry& value = *entry.GetEntryContent(static_cast<uint32_t>(field));
    int32_t& column = columns[static_cast<size_t>(field)];
    if (!AppendUnique || !value.FindExact(UniqueQuery(value, text, CaseSensitive), CaseSensitive)) {
      // A row is added with the first column only; later columns go into that last row.
      if (column == 0) value.AddEmptyRow();
      value.EditLastRow(text, column + 1);
    }
    // The column moves on, and the part counts as used, even when its text was left out as already
    // present.
    ++column;
    used = true;
  }
  return used;
}

// "ID..." before "...ID...": the first integer or text-line field from position 3 on that is not
// an array; -1 when none.
int32_t ChooseIDField(const TDBManager& DB) {
  // Two passes make the prefix win over position: with "NumID" at 3 and "ID_No" at 5, the answer
  // is 5.
  const TFullDBContent& content = *DB.FDBContent;
  for (bool prefix : {true, false})
    for (int32_t i = 3; i < content.Count(); ++i) {
      const TSingleBase* field = content.GetItem(i);
      if (field == nullptr || field->ArraySize != 0 ||
          (field->FieldType != ftv::Integer && field->FieldType != ftv::ANSIString))
        continue;
      const size_t at = UpperCase(field->FieldName).find("ID");
      // The second pass accepts the letters anywhere in the name, so "Width" qualifies too.
      if (prefix ? at == 0 : at != AnsiString::npos) return i;
    }
  return -1;
}

// Text with every pair of bytes FF FF turned into CR LF.
AnsiString LineEnds(AnsiString Text) {
  // Comparing i + 1 with the size copes with an empty text, where size() - 1 would wrap around.
  // Pairs are taken from the left: three bytes FF become CR LF and one FF.
  for (size_t i = 0; i + 1 < Text.size(); ++i)
    if (static_cast<uint8_t>(Text[i]) == 0xFF && static_cast<uint8_t>(Text[i + 1]) == 0xFF) {
      Text[i] = '\r';
      Text[i + 1] = '\n';
      ++i;
    }
  return Text;
}

// Sets the fields of List from the texts of DataWide, and the structure from Str when it has atoms.
void FillRecord(TDBManager& DB, const TInt32List& List, const TStringList& DataWide,
                const TSimpleMolecule* Str) {
  // List and DataWide run in parallel: entry i of List is the field number for text i. Surplus
  // entries of the longer one are ignored.
  for (int32_t i = 0; i < List.Count() && i < DataWide.Count(); ++i) {
    TSingleEntry* value = Value(DB, List.getAsLongint(i));
    // Field 0 holds the structure and is set only from Str below, so a text aimed at it is
    // dropped.
    if (List.getAsLongint(i) <= 0 || value == nullptr) continue;
    // ReadDataFrom takes another entry as its source, so the text is wrapped in a temporary one.
    // An empty text leaves FText unset.
    TSingleEntry source(nullptr, ftv::Text, 0, false, false, nullptr);
    const AnsiString text = LineEnds(DataWide.Strings(i));
    if (!text.empty()) source.FText = std::make_unique<AnsiString>(text);
    const TSingleBase* field = value->FSingleField;
    value->ReadDataFrom(&source, field != nullptr && (field->TypeFlag & tfAutoIncrement) != 0,
                        field != nullptr ? field->DefaultValue : AnsiString());
  }
  TSingleEntry* structure = Value(DB, 0);
  // Without atoms in Str the buffer keeps its structure, which for an overwritten record is the
  // one just read.
  if (Str != nullptr && Str->FAtom && Str->FAtom->NAtoms() > 0 && structure != nullptr) {
    if (!structure->FMolecule) structure->FMolecule = std::make_unique<TDrawMolecule>();
    structure->FMolecule->MoleculeCopy(Str);
  }
}

int32_t AppendBuffer(TDBManager& DB) {
  if (!DB.CanAppend()) return idCannotAppend;
  return DB.AppendEntry(false) > 0 ? idAppended : idLeft;
}

int32_t WriteBuffer(TDBManager& DB, int32_t Record) {
  return DB.EditEntry(Record) ? idChanged : idWriteFailed;
}

}  // namespace

// With no ID field set yet, one is chosen and initialized first, because LookUp depends on the key
// store. The result is a record number, -1 for no match, or an error code.
int32_t FindWithID(TDBManager& DB, const Variant& IDData) {
  if (DB.FIDFieldNumber < 0) {
    const int32_t field = ChooseIDField(DB);
    if (field < 0) return idNoIDField;
    DB.InitializeIDField(field);
  }
  bool wide = false;
  return LookUp(DB, IDData, wide);
}

// Gives a record only for a unique match; 0 covers a missing index, an unknown or unindexed field,
// no match and several matches alike.
int32_t FindWithIDIndex(TDBManager& DB, const AnsiString& fieldName, const Variant& IDData) {
  TIndexManager* index = DB.IndexManager();
  if (index == nullptr || !DB.FDBContent) return 0;
  int32_t field = -1;
  for (int32_t i = 0; i < DB.FDBContent->Count() && field < 0; ++i)
    if (const TSingleBase* base = DB.FDBContent->GetItem(i);
        base != nullptr && SameText(base->FieldName, fieldName))
      field = i;
  if (field < 0 || !index->GetIsIndexField(field)) return 0;
  index->FastAccessToFields();
  int32_t from = -1, to = -1;
  const TInt32List* order = nullptr;
  // The index holds texts with a..z upper-cased.
  const bool text = DB.FDBContent->GetItem(field)->FieldType == ftv::ANSIString;
  index->FindValue(field, text ? Variant(UpperCase(IDData.AsString())) : IDData, from, to, order);
  // from and to bound the matches in sorted order, and order turns a position into a record.
  // Bounds 7 and 7 give the record at position 7; bounds 7 and 8 mean two matches and give 0.
  return from >= 0 && from == to && order != nullptr ? order->getAsLongint(from) : 0;
}

AnsiString GetID(const TDBManager& DB, int32_t PhysicalEN) {
  if (DB.FIDFieldNumber <= 0 || !DB.FDBContent) return "";
  const TSingleBase* field = DB.FDBContent->GetItem(DB.FIDFieldNumber);
  if (field == nullptr || field->ArraySize != 0) return "";
  if (field->FieldType == ftv::Integer && DB.FIDStore && DB.FIDStore->ItemSize() == 4 &&
      DB.FIDStore->ValidIndex(static_cast<uint32_t>(PhysicalEN))) {
    int32_t id = 0;
    DB.FIDStore->GetItem(static_cast<uint32_t>(PhysicalEN), &id);
    return IntToStr(id);
  }
  // Records count from 1 and the strings from 0, so record 1 has string 0.
  if (DB.FIDStringStore && PhysicalEN >= 1 && PhysicalEN <= DB.FIDStringStore->Count())
    return DB.FIDStringStore->Strings(PhysicalEN - 1);
  return "";
}

bool HasIDField(const TDBManager& DB) {
  const TIndexManager* index = DB.IndexManager();
  return index != nullptr && index->HasIDField();
}

// A missing record is first appended with just its ID and defaults, then found again and edited
// like an existing one, so both cases share the code that adds rows.
int32_t AppendRecordID(TDBManager& DB, const Variant& IDData, const AnsiString& ImportString, bool IsAddID,
                       bool AppendUnique, bool CaseSensitive) {
  if (DB.FTemporaryDatabase) throw EInOutError(GetResString(sTemporaryDatabase));
  const AnsiString import = Trim(ImportString);
  if (import.empty()) return idNothingToImport;
  if (DB.FIDFieldNumber < 0) return idNoIDField;
  bool wide = false;
  int32_t record = LookUp(DB, IDData, wide);
  // These codes are below 1 as well; without this test they would pass for a missing record and
  // lead to an append.
  if (record == idNoStore || record == idBadItemSize) return record;
  if (record < 1 && IsAddID) {
    if (!CanHoldID(DB)) return idWideNotFound;
    ResetRecord(DB);
    PutID(DB, IDData);
    if (!DB.CanAppend()) return idCannotAppend;
    // The new record's number comes from a second lookup. If the append fails, record stays below
    // 1 and the next test reports it.
    if (DB.AppendEntry(false) > 0) record = LookUp(DB, IDData, wide);
  }
  if (record < 1) return wide ? idWideNotFound : idNotFound;
  if (!DB.ReadEntry(record)) return idUnreadable;
  // Covers only editing and writing; exceptions from the lookups, the append or ReadEntry reach
  // the caller.
  try {
    DB.FOneEntry->SynchronizeRecords();
    // When no part fits an array field nothing more is written, but a record appended above stays.
    if (!AddRows(DB, import, AppendUnique, CaseSensitive)) return idNothingToImport;
    DB.FOneEntry->SynchronizeRecords();
    return WriteBuffer(DB, record);
  } catch (const std::exception&) {
    return idException;
  }
}

int32_t OverrideWithID(TDBManager& DB, const Variant& IDData, const Variant& OverrideData,
                       int32_t FieldNumber, bool IsAppend, bool IsNonEmptyOverride) {
  if (DB.FIDFieldNumber < 0) return idNoIDField;
  bool wide = false;
  const int32_t record = LookUp(DB, IDData, wide);
  if (record == idNoStore || record == idBadItemSize) return record;
  TSingleEntry* value = Value(DB, FieldNumber);
  if (record < 1) {
    if (!IsAppend) return wide ? idWideNotFound : idNotFound;
    if (!CanHoldID(DB)) return idWideNotFound;
    ResetRecord(DB);
    PutID(DB, IDData);
    // Set after PutID, so if FieldNumber is the ID field, OverrideData replaces the ID. With no
    // such field the record is appended without the data.
    if (value != nullptr) value->SetVariantData(OverrideData);
    return AppendBuffer(DB);
  }
  if (!DB.ReadEntry(record)) return idUnreadable;
  try {
    // Fetched again after ReadEntry instead of relying on the earlier pointer.
    value = Value(DB, FieldNumber);
    if (value == nullptr) return idException;
    // Leaves before anything is changed or written, so a filled field survives unless the caller
    // allows overwriting.
    if (!value->IsEmpty() && !IsNonEmptyOverride) return idNotEmpty;
    value->SetVariantData(OverrideData);
    return WriteBuffer(DB, record);
  } catch (const std::exception&) {
    return idException;
  }
}

// ImportType 2 overwrites a record that is found, 3 leaves it alone, and other values append
// without searching. Types 2 and 3 also append when nothing is found.
int32_t OverrideWithIDMulti(TDBManager& DB, const AnsiString& IDFieldValue, const TInt32List& List,
                            const TStringList& DataWide, int32_t ImportType, const TSimpleMolecule* Str) {
  // Without an ID field there is nothing to search by, so each call appends.
  if (DB.FIDFieldNumber < 0) ImportType = 1;
  int32_t record = -1;
  if (ImportType == 2 || ImportType == 3) {
    if (DB.FIDStore && DB.FIDStore->ItemSize() == 4) {
      int32_t id = UndefInteger;
      // A failed conversion may have altered id, so it is set back to UndefInteger before the
      // search.
      if (!TryStrToInt(IDFieldValue, id)) id = UndefInteger;
      record = DB.FIDIndex.Find(DB.FIDStore.get(), nullptr, id, 0, "");
    } else if (DB.FIDStringStore) {
      record = DB.FIDIndex.Find(nullptr, DB.FIDStringStore.get(), 0, 0, IDFieldValue);
    }
  }
  if (record < 1) {
    // IDFieldValue serves only the search. The new record gets its ID from DataWide, if List names
    // the ID field.
    ResetRecord(DB);
    FillRecord(DB, List, DataWide, Str);
    return AppendBuffer(DB);
  }
  if (ImportType == 3) return idLeft;
  if (!DB.ReadEntry(record)) return idUnreadable;
  try {
    // Only the listed fields, and the structure if given, change; the others keep the values just
    // read.
    FillRecord(DB, List, DataWide, Str);
    return WriteBuffer(DB, record);
  } catch (const std::exception&) {
    return idException;
  }
}
