#pragma once
// A field's number table written as a spreadsheet workbook.

#include "platform/rtl/types.h"

class TSingleEntry;

// Real, Real+units and Integer arrays without ranges: their cells are single numbers.
bool SheetExportable(const TSingleEntry& Entry);
// Writes the value to an .xlsx workbook: a row of column names when the value has a definition
// (the field name for a one-column field), then one row a value row, undefined cells left empty.
// ESpreadsheetError when the file cannot be written.
void SaveFieldDataSheet(const TSingleEntry& Entry, const AnsiString& FileName);
