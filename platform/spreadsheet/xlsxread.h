#pragma once
// Reading an .xlsx package into a workbook (the workbook's Open and the fuzz target use it).

#include <zip.h>

#include "platform/spreadsheet/workbook.h"

namespace xlsx {

// Takes ownership of the archive. Raises TReadFault (xlsxzip.h) for a package that is not a
// workbook, is damaged, or goes beyond the limits.
void ReadPackage(zip_t* archive, TWorkbook& book);

}  // namespace xlsx
