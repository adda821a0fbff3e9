#pragma once
// The structure keys of a database for the duplicate check of an import: one key a physical
// record, first of the records already stored (filled by FillSortData into
// Keys()), then of every record the import appends. A store answers which records share a key;
// the import confirms each candidate by comparing the structures.

#include <cstdint>
#include <memory>

#include "recordsets/sort/sortarray.h"

class TInt32List;

class TImportKeyStore {
 public:
  virtual ~TImportKeyStore() = default;
  // The keys by physical record number (item i: record i), sized for the records to come. The
  // keys of the stored records are written here by FillSortData.
  virtual TSortArray* Keys() = 0;
  // Records 1..NEntries have their keys in Keys(): the store may prepare its lookup.
  virtual void KeysFilled(int32_t NEntries) = 0;
  // The key of physical record EN, just appended; beyond the array's end the array grows.
  virtual void PutKey(int32_t EN, const TSortData& Key) = 0;
  // Replaces the content of Candidates with the records among 1..NEntries whose key equals Key,
  // in ascending record number.
  virtual void FindCandidates(const TSortData& Key, TInt32List* Candidates, int32_t NEntries) = 0;
};

// The store of an import into a database of Capacity records (the stored ones and those of the file).
std::unique_ptr<TImportKeyStore> NewImportKeyStore(int32_t Capacity);
