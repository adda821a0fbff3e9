// libFuzzer target over the workbook reader: any bytes as an .xlsx file. Build with clang and
// -DZARN_FUZZ=ON; run by hand, e.g. zarn_spreadsheet_fuzz -max_total_time=600 corpus/.

#include <zip.h>

#include <cstddef>
#include <cstdint>

#include "platform/spreadsheet/workbook.h"
#include "platform/spreadsheet/xlsxread.h"
#include "platform/spreadsheet/xlsxzip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(data, size, 0, &error);
  if (source == nullptr) return 0;
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (archive == nullptr) {
    zip_source_free(source);
    return 0;
  }
  TWorkbook book(TWorkbook::EmptyTag{});
  try {
    xlsx::ReadPackage(archive, book);
    for (int32_t i = 1; i <= book.SheetCount(); ++i) {
      const TWorksheet& sheet = book.Sheet(i);
      for (int32_t c = sheet.FirstColumn(); c < sheet.FirstColumn() + sheet.ColumnCount(); ++c) {
        sheet.ColumnNumberFormat(c);
        sheet.CellText(sheet.FirstRow(), c);
      }
    }
  } catch (const xlsx::TReadFault&) {
  } catch (const ESpreadsheetError&) {
  }
  zip_error_fini(&error);
  return 0;
}
