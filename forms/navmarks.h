#pragma once
// The record navigator's bookmark words: one bit a record of a list, record n at bit (n-1) mod 32
// of 32-bit word (n-1) div 32 + 1 of a TVirtArray with 4-byte items. The bookmark file stores the
// words as they are, so the word count for a list is part of that file's layout.

#include <cstdint>

#include "core/virtarray.h"

// Words kept for a list of recordCount records: count div 32 + 1 (one spare word when the count is
// a multiple of 32, one word for an empty list).
uint32_t MarkWordCount(int32_t recordCount);

// The first marked record after (before) current among 1..recordCount; 0 when there is none.
// Zero words are skipped whole, so sparse marks on long lists cost one test per 32 records.
int32_t NextMarkedRecord(const TVirtArray& marks, int32_t current, int32_t recordCount);
int32_t PriorMarkedRecord(const TVirtArray& marks, int32_t current, int32_t recordCount);

// The number of marked records among 1..recordCount; bits beyond the count are not counted.
int32_t CountMarks(const TVirtArray& marks, int32_t recordCount);

// Takes the record out of the bits: its mark goes and every later record's mark moves down one
// place, so each record keeps its mark under its new number. The last word's top bit becomes 0.
void RemoveMarkPlace(TVirtArray& marks, int32_t record);

// Clears the bits of records first..last that lie inside the array.
void ClearMarks(TVirtArray& marks, int32_t first, int32_t last);
