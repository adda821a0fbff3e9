// Spreadsheet workbooks: any bytes as an .xlsx package, then every cell's text and the column
// number formats that the spreadsheet import reads.

#include <zip.h>

#include "fuzz/fuzztarget.h"
#include "platform/spreadsheet/workbook.h"
#include "platform/spreadsheet/xlsxread.h"
#include "platform/spreadsheet/xlsxzip.h"

ZARN_FUZZ_TARGET(xlsx) {
  InitFuzzing();
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(data, size, 0, &error);
  zip_t* archive =
      source == nullptr ? nullptr : zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (archive == nullptr) {
    zip_source_free(source);
    zip_error_fini(&error);
    return 0;
  }
  TWorkbook book(TWorkbook::EmptyTag{});
  try {
    xlsx::ReadPackage(archive, book);
    // Every cell's text, and the number formats of the columns the import looks at.
    for (int32_t i = 1; i <= book.SheetCount(); ++i) {
      const TWorksheet& sheet = book.Sheet(i);
      for (const auto& [row, cells] : sheet.Rows())
        for (const auto& [column, cell] : cells) sheet.CellText(row, column);
      for (int32_t c = 1; c <= 100; ++c) sheet.ColumnNumberFormat(c);
    }
  } catch (const xlsx::TReadFault&) {
  } catch (const ESpreadsheetError&) {
  }
  zip_error_fini(&error);
  return 0;
}
