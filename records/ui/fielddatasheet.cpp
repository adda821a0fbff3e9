/*
 * Writes the rows of a numeric array value into the first sheet of a new workbook, reading each
 * cell as the integer or float that the field type calls for.
 */
#include "records/ui/fielddatasheet.h"

#include <algorithm>

#include "core/undef.h"
#include "platform/spreadsheet/workbook.h"
#include "records/rowcells.h"
#include "records/singleentry.h"
#include "schema/fielddef.h"

bool SheetExportable(const TSingleEntry& Entry) {
  const int32_t type = Entry.FFieldType;
  return Entry.IsArrayValue() && !Entry.FIsRange &&
         (type == ftv::Real || type == ftv::RealUnits || type == ftv::Integer);
}

void SaveFieldDataSheet(const TSingleEntry& Entry, const AnsiString& FileName) {
  TWorkbook book;
  TWorksheet& sheet = book.Sheet(1);
  const int32_t columns = Entry.FArraySize;
  int32_t row = 1;
  if (const TSingleBase* field = Entry.FSingleField) {
    // Sheet columns and ColomnDescription both count from 1, while RowCell below takes a 0-based
    // column.
    for (int32_t c = 1; c <= columns; ++c)
      sheet.SetText(row, c,
                    columns == 1 ? field->FieldName : field->ColomnDescription[static_cast<size_t>(c)]);
    ++row;
  }
  // The smaller of the two counts keeps r within the stored rows; a value without FRows gives
  // none.
  const uint32_t rows = Entry.FRows ? std::min<uint32_t>(Entry.NRow(), Entry.FRows->MaxIndex()) : 0;
  for (uint32_t r = 1; r <= rows; ++r, ++row) {
    for (int32_t c = 1; c <= columns; ++c) {
      const auto k = static_cast<uint32_t>(c - 1);
      if (Entry.FFieldType == ftv::Integer) {
        const auto value = RowCell<int32_t>(*Entry.FRows, r, k);
        // Skipping the cell leaves a gap, but row still advances, so later rows keep their places.
        if (value != UndefInteger) sheet.SetNumber(row, c, value);
      } else {
        const auto value = RowCell<float>(*Entry.FRows, r, k);
        if (value != UndefReal) sheet.SetNumber(row, c, value);
      }
    }
  }
  book.SaveAs(FileName);
}
