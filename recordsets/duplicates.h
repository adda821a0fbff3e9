#pragma once
// One record per value: the reduction of a record list that the "Find duplicates..." command makes.

#include <cstdint>
#include <vector>

class TDBManager;
class TInt32List;

// Replaces Records (physical record numbers; empty: every record) by one record per distinct value of
// field FieldNo, in value order (texts without regard to case, byte-wise; integers numerically; structures
// by their 12-byte key, word by word). Of records with equal values the lowest-numbered one stays. Only
// integer, text line and structure fields are reduced: for others Records is left as it is. When the user
// cancels the reading, Records is left sorted ascending and otherwise unchanged.
void RemoveDuplicateRecords(TInt32List& Records, TDBManager& Manager, int32_t FieldNo);

// The positions (from 1) of the records of Records, in its order, whose value of field FieldNo a
// lower-numbered record of the list holds too: those that RemoveDuplicateRecords drops.
std::vector<int32_t> DuplicateRecordPositions(const TInt32List& Records, TDBManager& Manager, int32_t FieldNo);
