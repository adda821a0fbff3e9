#pragma once
// The outside exchange library beside the program: "Quorvel.so" exchanges a database's scalar fields
// with workbooks and delimited texts (File > "Export to Excel/Access" and "Import Excel/Access
// files"). It is optional: a missing library or export makes its command do nothing. It reads
// records from, and writes rows into, the document window through two callbacks.

#include <cstdint>
#include <vector>

#include "platform/rtl/types.h"

class TMDIChild;
class TStringList;

// Loads "Quorvel.so" from the program folder when it is there and binds its two exports.
void LoadSqlExportLibrary();
// Whether the exchange export is bound: the main window shows its two menu items by it.
bool SqlExportAvailable();
void FreeSqlExportLibrary();

// The database's scalar fields to the library's export (after the export right is granted).
void ExportExcelAccess(TMDIChild& Child);
// Rows from the library's import appended to the database; with update mode off the user is told
// so. Raises EInOutError for a temporary database.
void ImportExcelAccess(TMDIChild& Child);
// Transfer code 10: "Fields selection" for FN (an Access target when FN holds ".mdb" in any case).
// No library writes such targets here, so the command ends after the dialog.
void ExportAccessExcelJet(TMDIChild& Child, const AnsiString& FN);

// The record data callback: clears Data (freeing the blocks it held), adds the current record's
// value of each field number of Fields, and moves to the next record. Texts for scalar fields (an
// empty text for an undefined number, a gross formula without blanks, reals in fixed notation with
// 12 decimals); for a structure (number 0) its stream form, for pictures, OLE objects, functions,
// packed arrays, structure fields and arrays an EMF picture, each as a global block in the item's
// object (nil when it could not be made) with the field number as the item's text. False when the
// current record was the last. Moves counts the records handed out.
bool GetRecordData(TMDIChild& Child, const std::vector<int32_t>& Fields, TStringList& Data, int32_t& Moves);
// Frees the blocks that Data's objects hold and clears it.
void ClearRecordData(TStringList& Data);
