#pragma once
// The key field of a database (its ID field) and the store of its values by record position:
// which fields qualify, the store for the field's type, and the collection of the values while the
// data files are read.

#include <cstdint>

#include "platform/rtl/types.h"

class TDBManager;
class TInt32List;
class TSingleBase;

// A structure, gross formula, integer, text line or chemical structure field that is neither an
// array nor a range field.
bool QualifiesAsKeyField(const TSingleBase& Field);

// Frees the key stores and makes the one for the key field's type (none without a key field):
// 8-byte structure codes or 4-byte integers in FIDStore, texts in FIDStringStore.
void CreateKeyStore(TDBManager& DB);

// The key value of the record in the shared record buffer, for the store of the key field's type.
struct TKeyValue {
  int32_t Codes[2] = {0, 0};  // structure codes, or the integer in Codes[0]
  AnsiString Text;            // formula or text key
};
TKeyValue KeyValueOfBuffer(TDBManager& DB);
// The same for the field at position FieldIndex of the buffer, key field or not.
TKeyValue KeyValueOfField(TDBManager& DB, int32_t FieldIndex);
// Puts the key of the record in the shared record buffer at record position R of the key store:
// Insert moves the later records' keys up by one (appending when R is past the end), else the key
// of R is replaced. Nothing without a key field.
void PutKeyOfBuffer(TDBManager& DB, int32_t R, bool Insert);
// Drops the keys of the record positions Gone (ascending, distinct; positions outside the store are
// passed over) in one pass, closing up the later ones.
void DeleteKeys(TDBManager& DB, const TInt32List& Gone);

// The key values of one table's records, taken from the shared record buffer after each read.
class TKeyCollector {
 public:
  TKeyCollector(TDBManager& DB, int32_t TableIndex);

  // A structure key needs the records' structures decoded.
  bool NeedsStructures() const;
  // Record j (1-based over the table) has been read into the shared record buffer.
  void Store(int32_t j);
  // The keys of a file that got no address list are taken back: the next file's records are the
  // next physical records.
  void Drop(int32_t Count);

 private:
  void Put(int32_t j, const void* data);

  TDBManager& FDB;
  int32_t FField = -1;
};
