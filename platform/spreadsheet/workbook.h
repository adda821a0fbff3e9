#pragma once
// Spreadsheet workbooks in .xlsx files, read and written by the program itself: sheets of cells
// (text, numbers, booleans, dates), each column's number format and width, and pictures anchored at
// cells. Texts are program text (Windows-1252). Rows and columns are 1-based.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/exception.h"
#include "platform/rtl/types.h"

// A workbook that cannot be read or written; the message names the file.
ZARN_DECLARE_EXCEPTION(ESpreadsheetError, Exception)

// The sheet limits of the file format.
inline constexpr int32_t MaxSheetRows = 1048576;
inline constexpr int32_t MaxSheetColumns = 16384;

enum class TCellKind : uint8_t { Empty, Text, Number, Boolean, Date, Error };

struct TSheetCell {
  TCellKind Kind = TCellKind::Empty;
  double Number = 0;   // numbers, dates (days from 1899-12-30) and booleans (0 or 1)
  AnsiString Text;     // texts and error values
  int32_t Format = 0;  // index into the workbook's number formats (0: "General")
};

struct TSheetPicture {
  int32_t Row = 0;  // the cell of its top-left corner
  int32_t Column = 0;
  std::string Bytes;
  AnsiString ImageType;  // "png", "jpeg", "gif", "bmp", "emf", "wmf", "tiff" or "" when unknown
};

class TWorkbook;

class TWorksheet {
 public:
  TWorksheet(TWorkbook& book, AnsiString name) : FBook(&book), FName(std::move(name)) {}

  const AnsiString& Name() const { return FName; }

  // The used range: the smallest block holding every cell with a value (0 rows for an empty sheet).
  int32_t FirstRow() const;
  int32_t FirstColumn() const;
  int32_t RowCount() const;
  int32_t ColumnCount() const;

  TCellKind CellKind(int32_t row, int32_t column) const;
  // The cell as the spreadsheet shows it: numbers in their shortest exact form with ".", booleans
  // "TRUE" and "FALSE", dates in the runtime's date format, "" for an empty cell.
  AnsiString CellText(int32_t row, int32_t column) const;
  const TSheetCell* Cell(int32_t row, int32_t column) const;
  // The format code of the column's first data cell below the header row, else of the column's
  // own style, else "General".
  AnsiString ColumnNumberFormat(int32_t column) const;
  // The column's width in characters, 0 when the sheet does not set it.
  double ColumnWidth(int32_t column) const;
  const std::vector<TSheetPicture>& Pictures() const { return FPictures; }

  // Setting values; ESpreadsheetError for a cell beyond the sheet's limits.
  void SetText(int32_t row, int32_t column, const AnsiString& text);
  void SetNumber(int32_t row, int32_t column, double value);
  void SetBoolean(int32_t row, int32_t column, bool value);
  void SetDate(int32_t row, int32_t column, TDateTime value);
  void SetColumnWidth(int32_t column, double width);
  // The row's height in points, for the writer (the reader does not keep it).
  void SetRowHeight(int32_t row, double points);
  // Anchors a picture (PNG bytes) with its top-left corner at the cell.
  void AddPicture(int32_t row, int32_t column, std::string pngBytes);

  // For the reader and writer: the cells row by row, columns ascending.
  const std::map<int32_t, std::map<int32_t, TSheetCell>>& Rows() const { return FRows; }
  const std::map<int32_t, double>& ColumnWidths() const { return FWidths; }
  const std::map<int32_t, double>& RowHeights() const { return FHeights; }
  const std::map<int32_t, int32_t>& ColumnFormats() const { return FColumnFormats; }
  TSheetCell& PutCell(int32_t row, int32_t column);
  void SetColumnFormat(int32_t column, int32_t format) { FColumnFormats[column] = format; }
  void AddPicture(TSheetPicture picture) { FPictures.push_back(std::move(picture)); }

 private:
  TWorkbook* FBook;
  AnsiString FName;
  std::map<int32_t, std::map<int32_t, TSheetCell>> FRows;
  int32_t FFirstColumn = 0;  // the used columns, kept as cells are put
  int32_t FLastColumn = 0;
  std::map<int32_t, double> FWidths;
  std::map<int32_t, double> FHeights;
  std::map<int32_t, int32_t> FColumnFormats;  // number format of the column's style
  std::vector<TSheetPicture> FPictures;
};

class TWorkbook {
 public:
  // A new workbook with one empty sheet, "Sheet1".
  TWorkbook();
  TWorkbook(const TWorkbook&) = delete;
  TWorkbook& operator=(const TWorkbook&) = delete;

  // Reads an .xlsx file. ESpreadsheetError "Only .xlsx workbooks can be read: %s" for a file that is
  // not one, and a clear error naming the file for a damaged or hostile one.
  static std::unique_ptr<TWorkbook> Open(const AnsiString& fileName);
  // Writes the workbook anew to fileName through a new file renamed over it.
  void SaveAs(const AnsiString& fileName) const;

  int32_t SheetCount() const { return static_cast<int32_t>(FSheets.size()); }
  TWorksheet& Sheet(int32_t index) { return *FSheets.at(static_cast<size_t>(index - 1)); }  // 1-based
  const TWorksheet& Sheet(int32_t index) const { return *FSheets.at(static_cast<size_t>(index - 1)); }
  TWorksheet* SheetByName(const AnsiString& name);  // without regard to case; nullptr when none

  // Number formats, by index; index 0 is "General". Equal codes share one index.
  const AnsiString& FormatCode(int32_t index) const { return FFormats.at(static_cast<size_t>(index)); }
  int32_t FormatIndex(const AnsiString& code);
  int32_t FormatCount() const { return static_cast<int32_t>(FFormats.size()); }
  // What a format shows of a number: a date, a time of day, both, or neither (TDateParts flags).
  uint8_t FormatDateParts(int32_t index) const { return FDateParts.at(static_cast<size_t>(index)); }

  // For the reader: a workbook without sheets, and the sheets it adds.
  struct EmptyTag {};
  explicit TWorkbook(EmptyTag);
  TWorksheet& AddSheet(const AnsiString& name);

 private:
  std::vector<std::unique_ptr<TWorksheet>> FSheets;
  std::vector<AnsiString> FFormats;
  std::vector<uint8_t> FDateParts;
  std::map<AnsiString, int32_t> FFormatIndex;
};
