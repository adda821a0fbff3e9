#pragma once
// Identifier lookup files of catalogue databases: for each of the text-line fields CompoundID,
// CompoundOld and CAS_Registry that a database has, three files beside it with which another program
// finds the records of an identifier by binary search without opening the database:
//   "<base>_<field>.text"  the upper-cased values of entries 0 .. K-1, one directly after another;
//   "<base>_<field>.addr"  K + 1 little-endian Int32: 0, then the end of each entry's value in .text;
//   "<base>_<field>.enum"  K little-endian Int32: the entry numbers in ascending order of their values
//                          (an empty value first, then byte by byte as unsigned codes, a prefix first).
// Entry i is the (i+1)-th record read. The three files of a field reach their names together, once
// all are written; a failure leaves the old ones and raises EInOutError naming the file. A database
// with none of the fields is refused before anything is written, as is one whose records may not be
// exported.

#include "core/progressevent.h"
#include "platform/rtl/types.h"

class TDBManager;

// Reads physical records 1 .. NTotalPhysical of the open database; one that cannot be read gets an
// empty value, so that entry i stays record i + 1. Progress: (NTotalPhysical div 1,000, n div 1,000)
// after every 1,000th record, then (3, field index + 1) after each field ordered. A cancel while
// reading writes the first field present with the entries gathered; a cancel while ordering stops
// after that field.
void BuildIDLookupFiles(TDBManager& DB, const TDisplayRecCancelEvent& Progress);
// The same for the database file Path (with or without extension), reading its data files directly:
// a record that cannot be read ends its data file. Progress: (N, k) after data file k of N.
void BuildFileIDLookupFiles(const AnsiString& Path, const TDisplayRecCancelEvent& Progress);
