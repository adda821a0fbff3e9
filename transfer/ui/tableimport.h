#pragma once
// The document window's imports of tables: a spreadsheet workbook through "Import data" (a
// database still without fields takes the sheet's columns as its fields and the import runs at
// once), and tab-delimited text files, one or every ".txt" file of a folder, into a new database
// of text fields.

#include <cstdint>

#include "platform/rtl/types.h"

class TInt32List;
class TMDIChild;
class TStringList;
class TStrings;

// True when the import ran. Raises EInOutError for a temporary database; a workbook that cannot be
// read shows the reader's error and imports nothing.
bool ImportExcel(TMDIChild& Child, const AnsiString& FN, bool IsExcel);
// The fields of a database with at most the three fixed fields made from the column names of
// FieldList (their guessed field types as objects): names trimmed, empty ones "Noname" + a number,
// names equal without regard to case numbered; molecular weight, gross formula and structure
// columns are left out. Raises EInOutError when the engine refuses the fields.
void CreateFieldsFromColumns(TMDIChild& Child, const TStrings& FieldList);
// Stores one imported row (the record callback of "Import data"): with a key and the duplicates
// option 2 or 3 the key field becomes the database's ID field first.
int32_t ImportRecordData(TMDIChild& Child, const AnsiString& IDFieldName, const AnsiString& IDFieldValue,
                         const TInt32List& List, const TStringList& Data, int32_t ImportType);
// Reads the tab-delimited text FN (with allFilesInFolder, every ".txt" file of its folder) into the
// database: one text field per column and "FILENAME", one record per line below the header. False
// when no file could be read.
bool importText(TMDIChild& Child, const AnsiString& FN, bool allFilesInFolder);
