#pragma once
// Records addressed by the value of the database's key field (its ID) instead of their number:
// finding a record by ID, a record's ID, and appending to or overwriting fields of the record with
// a given ID, for automation clients and the document window's imports. All work on the shared
// record buffer through the engine's reads, appends and edits, on the main thread.

#include <cstdint>

#include "platform/rtl/types.h"
#include "platform/rtl/variant.h"

class TDBManager;
class TInt32List;
class TSimpleMolecule;
class TStringList;

// Results of AppendRecordID, OverrideWithID and OverrideWithIDMulti.
inline constexpr int32_t idChanged = -1;        // the record was changed and written
inline constexpr int32_t idAppended = -2;       // a new record was appended
inline constexpr int32_t idLeft = -3;           // the record exists and was left, or an append gave no number
inline constexpr int32_t idNoStore = -4;        // an ID field but no ID store
inline constexpr int32_t idWideNotFound = -5;   // an 8-byte ID not found, or a new record cannot hold it
inline constexpr int32_t idBadItemSize = -6;    // an ID store of another item size
inline constexpr int32_t idWriteFailed = -7;    // writing the changed record failed
inline constexpr int32_t idException = -8;      // an exception while changing the record
inline constexpr int32_t idNotEmpty = -9;       // the field holds a value that may not be overwritten
inline constexpr int32_t idNotFound = -10;      // no record with that ID (nothing appended)
inline constexpr int32_t idCannotAppend = -11;  // CanAppend is false
inline constexpr int32_t idNoIDField = -12;     // the database has no ID field
inline constexpr int32_t idUnreadable = -13;    // the record cannot be read
inline constexpr int32_t idNothingToImport = -16;  // the import text names no field it could fill

// The physical record number holding IDData, -1 when none; -4 or -6 as above. Without an ID field
// an integer or text-line field named "ID..." (else "...ID...") becomes the ID field; -12 when none.
int32_t FindWithID(TDBManager& DB, const Variant& IDData);
// The record holding IDData in the index of the field named fieldName (any case); 0 when the field
// or the value is missing, or several records hold the value.
int32_t FindWithIDIndex(TDBManager& DB, const AnsiString& fieldName, const Variant& IDData);
// The ID of physical record PhysicalEN as text: an integer ID in decimal, a text ID as stored; empty
// for other ID fields, an ID field at position 0 or an array.
AnsiString GetID(const TDBManager& DB, int32_t PhysicalEN);
// Some integer or text-line field has an index.
bool HasIDField(const TDBManager& DB);

// Adds rows to array fields of the record with the given ID from "name=value" parts separated by
// TAB; parts naming one field fill the columns of one new row. IsAddID appends a record with the ID
// when none has it; AppendUnique skips a value some row already holds. Raises EInOutError for a
// temporary database.
int32_t AppendRecordID(TDBManager& DB, const Variant& IDData, const AnsiString& ImportString, bool IsAddID,
                       bool AppendUnique, bool CaseSensitive);
// Sets field FieldNumber of the record with the given ID from OverrideData (a value's byte array);
// a field holding a value only with IsNonEmptyOverride; IsAppend appends a record with the ID when
// none has it.
int32_t OverrideWithID(TDBManager& DB, const Variant& IDData, const Variant& OverrideData,
                       int32_t FieldNumber, bool IsAppend, bool IsNonEmptyOverride);
// One imported structure with text values DataWide[i] for fields List[i] (bytes FF FF stand for a
// line end), keyed by the text IDFieldValue: ImportType 2 overwrites the record with the ID, 3 keeps
// it, any other appends.
int32_t OverrideWithIDMulti(TDBManager& DB, const AnsiString& IDFieldValue, const TInt32List& List,
                            const TStringList& DataWide, int32_t ImportType, const TSimpleMolecule* Str);
