// Mode 0: the identifiers of a workbook replaced by the values a mapping file gives for them.

#include <vector>

#include "platform/rtl/ansi.h"
#include "platform/rtl/pascalfile.h"
#include "platform/spreadsheet/workbook.h"
#include "recordsets/recordloop.h"

namespace {

// Replaces cells of sheet 1 of a workbook by means of a tab-separated mapping read beforehand, and
// saves the result under the old name with ".xlsx" appended. Rows are read up to kLastRow, three
// empty rows in succession or a cancel; the workbook is saved after a cancel too.
constexpr int32_t kLastRow = 64500;

struct TMapping {
  AnsiString Key, Value;
};

std::vector<TMapping> ReadMapping(const AnsiString& FileName) {
  std::vector<TMapping> mapping;
  TextFile f;
  AssignFile(f, FileName);
  Reset(f);
  for (int32_t line = 1; !Eof(f); ++line) {
    AnsiString text;
    Readln(f, text);
    const size_t tab = text.find('\t');
    // The first two lines are skipped. Only the first tab splits, so a value may hold further
    // tabs.
    if (line > 2 && tab != AnsiString::npos) mapping.push_back({text.substr(0, tab), text.substr(tab + 1)});
  }
  CloseFile(f);
  return mapping;
}

}  // namespace

int32_t SpreadsheetReplacement(const TAnalogOperation& Op, const TDisplayRecCancelEvent& Progress) {
  std::unique_ptr<TWorkbook> book = TWorkbook::Open(Op.StringData1);
  const std::vector<TMapping> mapping = ReadMapping(Op.StringData2);
  TWorksheet& sheet = book->Sheet(1);
  int32_t width = 10, emptyRows = 0;
  for (int32_t row = 1; row <= kLastRow && emptyRows < 3; ++row) {
    int32_t last = 0;
    for (int32_t col = 1; col <= width; ++col) {
      const AnsiString text = sheet.CellText(row, col);
      if (text.empty()) continue;
      last = col;
      // Text near the edge widens the scan: with width 5, a filled column 4 makes it 6.
      if (col >= width - 1) ++width;
      for (const TMapping& m : mapping)
        if (AnsiSameText(text, m.Key)) {
          sheet.SetText(row, col, m.Value);
          // The first entry of a repeated key wins.
          break;
        }
    }
    emptyRows = last == 0 ? emptyRows + 1 : 0;
    width = last + 1;
    if (row % 10 == 0 && Progress) {
      bool cancelled = false;
      Progress(nullptr, kLastRow, row, cancelled);
      if (cancelled) break;
    }
  }
  book->SaveAs(Op.StringData1 + ".xlsx");
  return 0;
}
