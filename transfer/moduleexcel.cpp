/*
 * Opens a spreadsheet workbook and hands out one of its sheets row by row for an import. The calls
 * build on each other: ConnectToDatabase opens the file and puts the row cursor on the header,
 * GetFieldNames picks the sheet and keeps its headers, and GetData then moves the cursor on by one
 * and overwrites the caller's column references with that row's cells. Pictures are matched to
 * cells through positions cached per picture.
 */
#include "transfer/moduleexcel.h"

#include <algorithm>

#include "platform/rtl/ansi.h"
#include "platform/rtl/sysutils.h"
#include "platform/spreadsheet/workbook.h"
#include "records/singleentry.h"

namespace {

// Strips CR and LF characters from both ends.
AnsiString StripLineEnds(const AnsiString& Text) {
  // Inner line breaks stay: "\r\na\nb\r\n" gives "a\nb". In a text of line ends alone, last stops
  // at first and the result is empty.
  size_t first = 0, last = Text.size();
  while (first < last && (Text[first] == '\r' || Text[first] == '\n')) ++first;
  while (last > first && (Text[last - 1] == '\r' || Text[last - 1] == '\n')) --last;
  return Text.substr(first, last - first);
}

}  // namespace

// Goes by the start of the code's text: "0" gives Integer, "0.00" Real, while "#,##0" or an empty
// code falls through to the plain string.
int32_t ExcelFieldType(const AnsiString& FormatCode) {
  const AnsiString code = UpperCase(FormatCode);
  if (code == "DATE" || code == "TIME") return ftv::Date;
  if (code == "TEXT") return ftv::Text;
  if (!code.empty() && code[0] == '0') return code.find('.') != AnsiString::npos ? ftv::Real : ftv::Integer;
  return ftv::ANSIString;
}

TModuleExcel::TModuleExcel() = default;
TModuleExcel::~TModuleExcel() = default;

void TModuleExcel::ConnectToDatabase(const AnsiString& FileName, TStrings* ListTables) {
  // Cleared first, as it points into the workbook that the next line frees.
  FWorksheet = nullptr;
  FVDoc.reset();
  FFileName = FileName;
  FVDoc = TWorkbook::Open(FileName);
  if (ListTables)
    for (int32_t i = 1; i <= FVDoc->SheetCount(); ++i) ListTables->Add(FVDoc->Sheet(i).Name());
  FCellCount = 1;
}

void TModuleExcel::GetFieldNames(const AnsiString& TableName, TStrings* FieldNames) {
  FWorksheet = FVDoc ? FVDoc->SheetByName(TableName) : nullptr;
  if (!FWorksheet) throw ESpreadsheetError(Format("The workbook %s has no sheet %s", FFileName, TableName));
  FFieldNames.Clear();
  FFieldTypes.clear();
  FOlePositions.assign(static_cast<size_t>(ObjectCount()), {0, 0});
  for (int32_t j = 1; j <= ExcelHeaderColumns; ++j) {
    const AnsiString name = Trim(FWorksheet->CellText(1, j));
    // Empty headers are kept here, so that index k in FFieldNames stays column k + 1, as GetData
    // needs; only the caller's list is tidied below.
    FFieldNames.AddObject(name, IntToObj(j));
    FFieldTypes.push_back(ExcelFieldType(FWorksheet->ColumnNumberFormat(j)));
    if (FieldNames) FieldNames->Add(name);
  }
  if (!FieldNames) return;
  // Headers "A", "", "B", "" end as "A", "Noname1", "B".
  while (FieldNames->Count() > 0 && FieldNames->Strings(FieldNames->Count() - 1).empty())
    FieldNames->Delete(FieldNames->Count() - 1);
  int32_t noname = 0;
  for (int32_t i = 0; i < FieldNames->Count(); ++i)
    if (FieldNames->Strings(i).empty()) FieldNames->SetStrings(i, "Noname" + IntToStr(++noname));
}

int32_t TModuleExcel::GetRecordCount() const {
  if (!FWorksheet || FWorksheet->RowCount() == 0) return 0;
  return FWorksheet->RowCount() - 1;
}

int32_t TModuleExcel::ObjectCount() const {
  return FWorksheet ? static_cast<int32_t>(FWorksheet->Pictures().size()) : 0;
}

void TModuleExcel::ResetObjects() {
  FOlePositions.assign(static_cast<size_t>(ObjectCount()), {0, 0});
}

std::pair<int32_t, int32_t> TModuleExcel::ObjectPosition(int32_t Index) {
  std::pair<int32_t, int32_t>& kept = FOlePositions.at(static_cast<size_t>(Index - 1));
  if (kept.first == 0 && kept.second == 0) {
    const TSheetPicture& picture = FWorksheet->Pictures()[static_cast<size_t>(Index - 1)];
    kept = {picture.Column, picture.Row};
  }
  return kept;
}

bool TModuleExcel::GetData(TStrings& DataList, const TSheetPicture*& Picture) {
  Picture = nullptr;
  const int32_t headers = FFieldNames.Count();
  std::vector<int32_t> columns;
  bool numbers = true;
  // All or nothing: one entry that is no number in range makes every entry a header name, so "0"
  // beside "Price" is looked up as a header "0".
  for (int32_t i = 0; i < DataList.Count(); ++i) {
    int32_t value = -1;
    numbers = numbers && TryStrToInt(DataList.Strings(i), value) && value >= 0 && value < headers;
    columns.push_back(value);
  }
  if (!numbers)
    for (int32_t i = 0; i < DataList.Count(); ++i)
      columns[static_cast<size_t>(i)] = FFieldNames.IndexOf(DataList.Strings(i));
  // The cursor moves even when the row turns out blank, so false does not mean the end of the
  // sheet; GetRecordCount tells how many rows there are.
  ++FCellCount;
  const int32_t row = FCellCount;
  bool result = false;
  for (int32_t i = 0; i < DataList.Count(); ++i) {
    const int32_t column = columns[static_cast<size_t>(i)];
    AnsiString value;
    if (column >= 0 && FWorksheet) value = StripLineEnds(FWorksheet->CellText(row, column + 1));
    DataList.SetStrings(i, value);
    result = result || !value.empty();
  }
  const int32_t objects = ObjectCount();
  if (static_cast<int32_t>(FOlePositions.size()) != objects) ResetObjects();
  for (size_t i = 0; i < columns.size() && !Picture && objects > 0; ++i) {
    const std::pair<int32_t, int32_t> cell{columns[i] + 1, row};
    if (columns[i] < 0) continue;
    int32_t found = 0;
    // Tries the picture a sheet with one per row in order would have here (picture 1 in row 2)
    // before searching them all.
    if (row - 1 >= 1 && row - 1 <= objects && ObjectPosition(row - 1) == cell) found = row - 1;
    for (int32_t k = 1; k <= objects && found == 0; ++k)
      if (ObjectPosition(k) == cell) found = k;
    if (found > 0) {
      Picture = &FWorksheet->Pictures()[static_cast<size_t>(found - 1)];
      result = true;
    }
  }
  return result;
}
