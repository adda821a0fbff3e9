#pragma once
// Supplier data of catalogue databases, written for other programs. Every file reaches its name whole
// or not at all; a failure raises EInOutError naming it. A database without the fields an operation
// needs, or whose records may not be exported, is refused before anything is written.

#include "core/progressevent.h"
#include "platform/rtl/types.h"

class TDBManager;

// From the open database into SupplierDataFolder() (created when missing), little-endian:
//   "supdata.tmp": Int32 P, Int32 text bytes, then P pair records in record and row order: UInt8 L,
//     Int32 physical record number, L bytes "<NAME>_<IDS>" (each upper-cased and trimmed, cut to
//     255), for each row whose SupplierName and SupplierIDs are both non-empty;
//   "aurData.tmp": Int32 records, Int32 bytes, then per physical record UInt8 L and L bytes of its
//     CompoundID as stored, cut to 255 (empty for a record that cannot be read, so that record n
//     stays the n-th);
//   "suppliers.txt": every distinct upper-cased, trimmed supplier name, sorted ignoring case, CR LF.
// Needs CompoundID, SupplierName and SupplierIDs. Progress: (NTotalPhysical div 1,000, n div 1,000)
// after every 1,000th record; a cancel completes the files with what was gathered.
void WriteSupplierList(TDBManager& DB, const TDisplayRecCancelEvent& Progress);

// From the database file Path into Folder, CR LF lines:
//   "data.txt": "<records> <numbers listed>", then per record in ascending byte order of its key
//     (the structure's stored InChIKey, blanks to 27 characters): the key, TAB, its supplier numbers
//     separated by blanks;
//   "suppliers.txt": "<number> TAB <NAME>" per distinct upper-cased name of the supplierName lines,
//     numbered from 0 in order of first appearance, sorted ignoring case.
// Needs supplierName. A record that cannot be read ends its data file. More than 65,535 distinct
// names are refused. Progress: (N, k) after data file k of N; a cancel writes nothing.
void ImportSupplierData(const AnsiString& Path, const AnsiString& Folder,
                        const TDisplayRecCancelEvent& Progress);
