#pragma once
// One sheet of a spreadsheet workbook read as a table for an import: the workbook's sheets, the
// chosen sheet's column headers with a field type guessed from each column's number format, its
// row count, and its rows one after the other, with the picture anchored in a row's cells.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/rtl/stringlist.h"
#include "platform/rtl/types.h"

class TWorkbook;
class TWorksheet;
struct TSheetPicture;

// The columns of the header row that are looked at.
inline constexpr int32_t ExcelHeaderColumns = 100;

// The field type (field-type numbers of the schema) guessed from a column's number format code.
int32_t ExcelFieldType(const AnsiString& FormatCode);

class TModuleExcel {
 public:
  TModuleExcel();
  ~TModuleExcel();
  TModuleExcel(const TModuleExcel&) = delete;
  TModuleExcel& operator=(const TModuleExcel&) = delete;

  // Opens the workbook (read only) and lists its sheets in ListTables when given; the row read
  // next is the first below the header. Raises ESpreadsheetError for a file that is not a
  // readable .xlsx workbook.
  void ConnectToDatabase(const AnsiString& FileName, TStrings* ListTables);
  // Chooses the sheet named TableName (without regard to case) and fills FieldNames with its
  // column headers, trimmed; trailing empty ones are dropped and every other empty one becomes
  // "Noname" + a running number. Raises ESpreadsheetError when the workbook has no such sheet.
  void GetFieldNames(const AnsiString& TableName, TStrings* FieldNames);
  // The data rows of the chosen sheet: its used rows but the header; 0 without a sheet.
  int32_t GetRecordCount() const;
  // Reads the next row. DataList holds column references (0-based numbers, or header names) and
  // gets the row's cells in their place, empty for a column not found. Picture becomes the first
  // picture anchored at one of those cells (nil when none). True when any value or a picture was
  // found.
  bool GetData(TStrings& DataList, const TSheetPicture*& Picture);
  // The guessed field type of each header column of FieldNames, in order (the 100 read).
  const std::vector<int32_t>& FieldTypes() const { return FFieldTypes; }
  // The header texts as read (1 .. 100), each with its column number as object.
  const TStringList& HeaderNames() const { return FFieldNames; }
  // The row read last (1: the header row); set back to 1 to read from the top again.
  int32_t CellCount() const { return FCellCount; }
  void SetCellCount(int32_t value) { FCellCount = value; }
  // The pictures anchored on the chosen sheet.
  int32_t ObjectCount() const;
  // Forgets the pictures' positions that were asked (before a new pass over the rows).
  void ResetObjects();

 private:
  // The cell of picture Index (1-based), asked once.
  std::pair<int32_t, int32_t> ObjectPosition(int32_t Index);

  std::unique_ptr<TWorkbook> FVDoc;
  TWorksheet* FWorksheet = nullptr;
  AnsiString FFileName;
  TStringList FFieldNames;
  std::vector<int32_t> FFieldTypes;
  int32_t FCellCount = 1;
  // Per picture (1-based) the (column, row) of its top-left cell; (0, 0) until asked.
  std::vector<std::pair<int32_t, int32_t>> FOlePositions;
};
