// "Quorvel.so": the exchange of a database's scalar fields with workbooks (".xlsx") and tab- or
// comma-separated texts. The export writes a header row of the field names and one row per record
// pulled from the program (texts as text cells, numbers as numeric cells); the import reads the
// first sheet or the text, connects its columns to the fields by name (letter case ignored) and
// pushes each row to the program as an append. Columns named after no field are left out.

#include "platform/standins/quorvel/quorvel.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/gui/dialogs.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "platform/spreadsheet/workbook.h"

#define QV_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Field types whose values go into numeric cells: real, real with units, integer, calculated.
bool NumericType(int32_t Type) {
  return Type == 3 || Type == 4 || Type == 5 || Type == 11;
}

// A delimited line split into its cells; a cell in double quotes may hold the delimiter and ""
// stands for one quote.
std::vector<AnsiString> SplitLine(const AnsiString& Line, char Delimiter) {
  std::vector<AnsiString> cells(1);
  bool quoted = false;
  for (size_t i = 0; i < Line.size(); ++i) {
    const char c = Line[i];
    if (quoted) {
      if (c == '"' && i + 1 < Line.size() && Line[i + 1] == '"') {
        cells.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        cells.back() += c;
      }
    } else if (c == '"' && cells.back().empty()) {
      quoted = true;
    } else if (c == Delimiter) {
      cells.emplace_back();
    } else if (c != '\r') {
      cells.back() += c;
    }
  }
  return cells;
}

// The rows of the file: the first sheet of a workbook, or the lines of a text split at tabs, or at
// commas when the first line holds no tab.
std::vector<std::vector<AnsiString>> ReadRows(const AnsiString& FileName) {
  std::vector<std::vector<AnsiString>> rows;
  if (SameText(ExtractFileExt(FileName), ".xlsx")) {
    const std::unique_ptr<TWorkbook> book = TWorkbook::Open(FileName);
    if (book->SheetCount() < 1) return rows;
    const TWorksheet& sheet = book->Sheet(1);
    const int32_t firstRow = sheet.FirstRow(), firstColumn = sheet.FirstColumn();
    for (int32_t r = firstRow; r < firstRow + sheet.RowCount(); ++r) {
      std::vector<AnsiString>& row = rows.emplace_back();
      for (int32_t c = 1; c < firstColumn + sheet.ColumnCount(); ++c) row.push_back(sheet.CellText(r, c));
    }
    return rows;
  }
  TStringList lines;
  lines.LoadFromFile(FileName);
  const char delimiter = lines.Count() > 0 && lines.Strings(0).find('\t') == AnsiString::npos ? ',' : '\t';
  for (int32_t i = 0; i < lines.Count(); ++i)
    if (!lines.Strings(i).empty()) rows.push_back(SplitLine(lines.Strings(i), delimiter));
  return rows;
}

void ShowError(const AnsiString& Text) {
  MessageDlg(Text, mtError, {mbOK});
}

}  // namespace

QV_EXPORT void ExportToSQL(const char* DBName, TStringList* FieldList, int32_t RecordCount,
                           TGetRecordDataCallback Callback) {
  if (!FieldList || !Callback.Call || RecordCount < 1) return;
  TSaveDialog dialog(nullptr);
  dialog.SetTitle(Format("Export %s", AnsiString(DBName ? DBName : "")));
  dialog.SetFilter("Excel workbook (*.xlsx)|*.xlsx");
  dialog.SetDefaultExt("xlsx");
  if (!dialog.Execute()) return;
  std::vector<int32_t> fields, types;
  for (int32_t i = 0; i < FieldList->Count(); ++i) {
    const auto object = static_cast<int32_t>(ObjToInt(FieldList->Objects(i)));
    fields.push_back(object & 0xFFFF);
    types.push_back(object >> 16);
  }
  try {
    TWorkbook book;
    TWorksheet& sheet = book.Sheet(1);
    for (int32_t c = 0; c < FieldList->Count(); ++c) sheet.SetText(1, c + 1, FieldList->Strings(c));
    bool more = true;
    for (int32_t row = 2; more && row <= RecordCount + 1; ++row) {
      TStringList* data = nullptr;
      more = Callback.Call(Callback.Context, fields, data);
      if (!data) break;
      for (int32_t c = 0; c < data->Count() && c < static_cast<int32_t>(fields.size()); ++c) {
        const AnsiString text = data->Strings(c);
        double number = 0;
        if (text.empty()) continue;
        if (NumericType(types[static_cast<size_t>(c)]) && TryStrToFloat(text, number))
          sheet.SetNumber(row, c + 1, number);
        else
          sheet.SetText(row, c + 1, text);
      }
    }
    book.SaveAs(dialog.FileName());
  } catch (const Exception& e) {
    ShowError(e.Message());
  }
}

QV_EXPORT void ImportData(const char* DBName, TStringList* FieldList, TImportRecordDataCallback Callback) {
  if (!FieldList || !Callback.Call) return;
  TOpenDialog dialog(nullptr);
  dialog.SetTitle(Format("Import into %s", AnsiString(DBName ? DBName : "")));
  dialog.SetFilter("Excel workbook (*.xlsx)|*.xlsx|Tab- or comma-separated text (*.txt; *.csv)|*.txt; *.csv");
  if (!dialog.Execute()) return;
  try {
    const std::vector<std::vector<AnsiString>> rows = ReadRows(dialog.FileName());
    if (rows.empty()) return;
    // For each column: the field of the same name, or none.
    std::vector<int32_t> columns, fields;
    for (size_t c = 0; c < rows[0].size(); ++c)
      for (int32_t i = 0; i < FieldList->Count(); ++i)
        if (SameText(Trim(rows[0][c]), FieldList->Strings(i))) {
          columns.push_back(static_cast<int32_t>(c));
          const auto number = static_cast<int32_t>(ObjToInt(FieldList->Objects(i)));
          fields.push_back(number < 0 ? -number : number);
          break;
        }
    if (columns.empty()) return;
    for (size_t r = 1; r < rows.size(); ++r) {
      TStringList data;
      for (const int32_t c : columns)
        data.Add(static_cast<size_t>(c) < rows[r].size() ? rows[r][static_cast<size_t>(c)] : AnsiString());
      Callback.Call(Callback.Context, "", "", fields, data, 1);
    }
  } catch (const Exception& e) {
    ShowError(e.Message());
  }
}
