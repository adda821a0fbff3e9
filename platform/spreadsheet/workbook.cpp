/*
 * Keeps a workbook in memory and answers questions about its cells. Each sheet stores only the
 * cells that were put, by row and then column, and a cell holds its kind, its value and an index
 * into the format list of the book. Setters reach their cell through PutCell, which checks the
 * limits and widens the used range. Reading a date goes back to the book for the parts its format
 * shows.
 */
#include "platform/spreadsheet/workbook.h"

#include <algorithm>

#include "platform/rtl/ansi.h"
#include "platform/rtl/sysutils.h"
#include "platform/spreadsheet/numberformats.h"

namespace {

// The format new date cells get: the U.S. short date.
constexpr const char* DefaultDateFormat = "m/d/yyyy";

// Rows and columns count from 1, and both limits are themselves valid.
void CheckCell(int32_t row, int32_t column) {
  if (row < 1 || row > MaxSheetRows || column < 1 || column > MaxSheetColumns)
    throw ESpreadsheetError(Format("Cell (%d, %d) lies beyond the sheet's limits", row, column));
}

}  // namespace

TWorkbook::TWorkbook(EmptyTag) {
  // "General" is registered first so that it gets index 0, which the setters and
  // ColumnNumberFormat use as the default format.
  FormatIndex("General");
}

TWorkbook::TWorkbook() : TWorkbook(EmptyTag{}) {
  AddSheet("Sheet1");
}

TWorksheet& TWorkbook::AddSheet(const AnsiString& name) {
  // Sheets are held by pointer, so the returned reference stays valid when more sheets are added.
  FSheets.push_back(std::make_unique<TWorksheet>(*this, name));
  return *FSheets.back();
}

TWorksheet* TWorkbook::SheetByName(const AnsiString& name) {
  for (auto& sheet : FSheets)
    if (AnsiSameText(sheet->Name(), name)) return sheet.get();
  return nullptr;
}

// The index is a position in both FFormats and FDateParts, so the two must grow together. The code
// is scanned once, on registration; a repeated code gets its old index back.
int32_t TWorkbook::FormatIndex(const AnsiString& code) {
  const auto found = FFormatIndex.find(code);
  if (found != FFormatIndex.end()) return found->second;
  const auto index = static_cast<int32_t>(FFormats.size());
  FFormats.push_back(code);
  FDateParts.push_back(::FormatDateParts(code));
  FFormatIndex.emplace(code, index);
  return index;
}

int32_t TWorksheet::FirstRow() const {
  return FRows.empty() ? 0 : FRows.begin()->first;
}

int32_t TWorksheet::RowCount() const {
  return FRows.empty() ? 0 : FRows.rbegin()->first - FRows.begin()->first + 1;
}

int32_t TWorksheet::FirstColumn() const {
  return FFirstColumn;
}

int32_t TWorksheet::ColumnCount() const {
  return FRows.empty() ? 0 : FLastColumn - FFirstColumn + 1;
}

// Uses find rather than [], so looking at a cell never creates one.
const TSheetCell* TWorksheet::Cell(int32_t row, int32_t column) const {
  const auto r = FRows.find(row);
  if (r == FRows.end()) return nullptr;
  const auto c = r->second.find(column);
  return c == r->second.end() ? nullptr : &c->second;
}

TCellKind TWorksheet::CellKind(int32_t row, int32_t column) const {
  const TSheetCell* cell = Cell(row, column);
  return cell == nullptr ? TCellKind::Empty : cell->Kind;
}

AnsiString TWorksheet::CellText(int32_t row, int32_t column) const {
  const TSheetCell* cell = Cell(row, column);
  if (cell == nullptr) return "";
  switch (cell->Kind) {
    case TCellKind::Empty:
      return "";
    case TCellKind::Text:
    case TCellKind::Error:
      return cell->Text;
    case TCellKind::Number:
      return ShortestNumberText(cell->Number);
    case TCellKind::Boolean:
      return cell->Number != 0 ? "TRUE" : "FALSE";
    case TCellKind::Date:
      return DateText(cell->Number, FBook->FormatDateParts(cell->Format));
  }
  return "";
}

AnsiString TWorksheet::ColumnNumberFormat(int32_t column) const {
  // Starts at the first stored row after row 1, so a heading's format is not taken for the
  // column's. The column's own style counts only when no cell lies below.
  for (auto r = FRows.upper_bound(1); r != FRows.end(); ++r) {
    const auto c = r->second.find(column);
    if (c != r->second.end()) return FBook->FormatCode(c->second.Format);
  }
  const auto style = FColumnFormats.find(column);
  return FBook->FormatCode(style == FColumnFormats.end() ? 0 : style->second);
}

double TWorksheet::ColumnWidth(int32_t column) const {
  const auto found = FWidths.find(column);
  return found == FWidths.end() ? 0 : found->second;
}

TSheetCell& TWorksheet::PutCell(int32_t row, int32_t column) {
  // The check comes first, so a refused position leaves the used range and the rows as they were.
  CheckCell(row, column);
  FFirstColumn = FFirstColumn == 0 ? column : std::min(FFirstColumn, column);
  FLastColumn = std::max(FLastColumn, column);
  return FRows[row][column];
}

void TWorksheet::SetText(int32_t row, int32_t column, const AnsiString& text) {
  TSheetCell& cell = PutCell(row, column);
  // The old format is read before the assignment replaces the cell, so new text keeps it.
  cell = TSheetCell{TCellKind::Text, 0, text, cell.Format};
}

void TWorksheet::SetNumber(int32_t row, int32_t column, double value) {
  TSheetCell& cell = PutCell(row, column);
  // With a date format kept, the column would still report it for a plain number; other formats,
  // such as 0.00, stay.
  const bool keepFormat = cell.Kind != TCellKind::Date;
  cell = TSheetCell{TCellKind::Number, value, "", keepFormat ? cell.Format : 0};
}

void TWorksheet::SetBoolean(int32_t row, int32_t column, bool value) {
  TSheetCell& cell = PutCell(row, column);
  cell = TSheetCell{TCellKind::Boolean, value ? 1.0 : 0.0, "", 0};
}

void TWorksheet::SetDate(int32_t row, int32_t column, TDateTime value) {
  TSheetCell& cell = PutCell(row, column);
  // A cell already formatted as yyyy-mm-dd keeps that code; one with "General" gets the default
  // date format.
  const bool keepFormat = FBook->FormatDateParts(cell.Format) != dpNone;
  cell = TSheetCell{TCellKind::Date, value, "",
                    keepFormat ? cell.Format : FBook->FormatIndex(DefaultDateFormat)};
}

void TWorksheet::SetColumnWidth(int32_t column, double width) {
  // Row 1 is always valid, so only the column can fail here.
  CheckCell(1, column);
  FWidths[column] = width;
}

void TWorksheet::SetRowHeight(int32_t row, double points) {
  CheckCell(row, 1);
  FHeights[row] = points;
}

void TWorksheet::AddPicture(int32_t row, int32_t column, std::string pngBytes) {
  CheckCell(row, column);
  // The bytes are moved in unchecked, and the used range does not grow.
  FPictures.push_back(TSheetPicture{row, column, std::move(pngBytes), "png"});
}
