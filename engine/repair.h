#pragma once
// Repairing a data file that holds a record which cannot be read: the good records before the
// damage are kept, empty records stand in for what was lost, and the intact records after it (found
// by a chain of record lengths that runs exactly to the end of the file) follow. A record is kept
// only where it reads whole and writes back as the very bytes stored, so that the remains of a cut
// record never pass for one. The damaged file is kept unchanged as "BAD_<file>" beside it.

#include <cstdint>
#include <vector>

class TDBManager;
class TFullEntryContent;
class TStream;

// The results of RepairDataFile.
inline constexpr int32_t RepairRebuilt = -6;
inline constexpr int32_t RepairNothingRebuilt = -3;

// Writes Count records holding Content's values of the table (the empty records that stand in for
// lost ones); false when one was not written whole.
bool WriteEmptyRecords(TFullEntryContent& Content, int32_t TableIndex, int32_t Count, TStream& Stream);

// From the handle's position to the end of its file (5 to 50,000,000 bytes, read whole): the
// smallest start from which the rest is a chain of records (Int32 length 0 .. 1,000,000,000, then
// that many bytes) ending exactly at the end. Offset: that start in the file, Count: the records of
// the chain; (-1, 0) when there is none or the rest is out of limits. The handle ends at the end.
void ScanRecordChain(int Handle, int32_t& Offset, int32_t& Count);

// Rebuilds data file FileNumber of table TableIndex of DB, whose record BadRecordNo (from 1) at
// offset BadOffset is damaged, with ExpectedRecords records in all; the fillers are Content's values
// of that table. Without good records or tail, a file of a one-table database (OneTable) that is to
// hold none is taken out of the numbering: the later files move one number down. Blocked on entry
// refuses with a message; it is True afterwards. The rebuilt file replaces the damaged one as one
// change of the database. RepairRebuilt when the new file was written whole, else
// RepairNothingRebuilt. The address cache and index file of the table are deleted. Replaced, when
// given, receives the numbers (from 1, within the file) of the records that empty ones stand in for
// in the rebuilt file: the damaged records it could not keep.
int32_t RepairDataFile(TDBManager& DB, int32_t FileNumber, int32_t TableIndex, bool& Blocked,
                       int32_t ExpectedRecords, int32_t BadOffset, int32_t BadRecordNo,
                       TFullEntryContent& Content, bool OneTable, std::vector<int32_t>* Replaced = nullptr);
