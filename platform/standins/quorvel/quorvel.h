#pragma once
// The exchange library "Quorvel.so" beside the program: it exports a database's scalar fields record
// by record to a workbook and imports rows of a workbook or a delimited text into it. It takes the
// runtime, the dialogs and the workbook from the program that loads it, so the two sides share
// these types. The program hands it a field list (names, each with an integer object) and a
// callback with its context.

#include <cstdint>
#include <vector>

#include "platform/rtl/types.h"

class TStringList;

// Fills Data (the program's list) with the values of the current record's fields Fields (database
// field numbers), then moves to the next record; false when the current record was the last.
struct TGetRecordDataCallback {
  void* Context = nullptr;
  bool (*Call)(void* Context, const std::vector<int32_t>& Fields, TStringList*& Data) = nullptr;
};

// Stores one row: Data holds one text per field number of Fields. ImportType 1 appends. The result
// is the program's row result (-2 appended).
struct TImportRecordDataCallback {
  void* Context = nullptr;
  int32_t (*Call)(void* Context, const AnsiString& IDFieldName, const AnsiString& IDFieldValue,
                  const std::vector<int32_t>& Fields, const TStringList& Data, int32_t ImportType) = nullptr;
};

// FieldList objects: (field type shl 16) or (field number and $FFFF).
using TExportToSQLProc = void (*)(const char* DBName, TStringList* FieldList, int32_t RecordCount,
                                  TGetRecordDataCallback Callback);
// FieldList objects: the field number, negated for integer and text-line fields.
using TImportDataProc = void (*)(const char* DBName, TStringList* FieldList,
                                 TImportRecordDataCallback Callback);
