/*
 * Opens the archive, has ReadPackage fill a workbook without sheets, and turns each kind of
 * failure into an ESpreadsheetError that names the file. The archive belongs to ReadPackage from
 * that call on, so it is not closed here.
 */
#include <zip.h>

#include "platform/rtl/ansi.h"
#include "platform/rtl/osfilename.h"
#include "platform/rtl/sysutils.h"
#include "platform/spreadsheet/workbook.h"
#include "platform/spreadsheet/xlsxread.h"
#include "platform/spreadsheet/xlsxzip.h"

std::unique_ptr<TWorkbook> TWorkbook::Open(const AnsiString& fileName) {
  int error = 0;
  zip_t* archive = zip_open(OsFileName(fileName).c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (archive == nullptr) {
    // These codes mean the file itself could not be reached; another code means its content is no
    // consistent zip archive.
    if (error == ZIP_ER_NOENT || error == ZIP_ER_OPEN || error == ZIP_ER_READ)
      throw ESpreadsheetError(Format("The workbook %s cannot be read: the file cannot be opened", fileName));
    throw ESpreadsheetError(Format("Only .xlsx workbooks can be read: %s", fileName));
  }
  auto book = std::make_unique<TWorkbook>(EmptyTag{});
  try {
    xlsx::ReadPackage(archive, *book);
  } catch (const xlsx::TReadFault& fault) {
    if (fault.NotAWorkbook) throw ESpreadsheetError(Format("Only .xlsx workbooks can be read: %s", fileName));
    throw ESpreadsheetError(Format("The workbook %s cannot be read: %s", fileName, Utf8ToAnsi(fault.Reason)));
  } catch (const ESpreadsheetError& e) {
    // Errors raised by the workbook itself lack the file name, so they are wrapped too.
    throw ESpreadsheetError(Format("The workbook %s cannot be read: %s", fileName, e.Message()));
  }
  return book;
}
