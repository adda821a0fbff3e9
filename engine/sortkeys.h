#pragma once
// The 12-byte sort key of one field value, as sorting, database comparison and duplicate checks
// store one per record. Two kinds exist: the record kind of FillSortData (a structure by the first
// 12 characters of its InChIKey) and the fill thread's kind (a structure by its two identity codes
// and the weight). One array holds keys of one kind only.

#include <cstdint>

#include "recordsets/sort/sortarray.h"

class TFullEntryContent;
class TSingleEntry;

enum class TSortKeyKind { Record, FillThread };

// Three undefined integers.
TSortData UndefinedSortKey();

// The key of V, a value of Record. IsCase keeps the case of texts; SaltPartType 1 keys a structure
// with fragment keys by its first fragment key (record kind). The record kind trims a text line's
// blanks in V itself.
TSortData SortKeyOf(TSingleEntry* V, TFullEntryContent& Record, TSortKeyKind Kind, bool IsCase,
                    int32_t SaltPartType);
