// Writing a workbook anew with libxlsxwriter: sheets, cell values with their number formats, column
// widths and styles, row heights, and the pictures at their cells. Other formatting is not kept.

#include <xlsxwriter.h>

#include <map>

#include "platform/rtl/ansi.h"
#include "platform/rtl/files.h"
#include "platform/rtl/osfilename.h"
#include "platform/rtl/sysutils.h"
#include "platform/spreadsheet/workbook.h"

namespace {

// libxlsxwriter's default column width, for columns that have a style but no width of their own.
constexpr double DefaultColumnWidth = 8.43;

// Writes one workbook to a temporary file through libxlsxwriter and is used for a single Write.
// The library counts rows and columns from 0, the workbook from 1, hence the "- 1" at its calls.
// Library errors become ESpreadsheetError carrying the name of the target file, not of the
// temporary one.
class TWriter {
 public:
  TWriter(const TWorkbook& book, const AnsiString& fileName, const AnsiString& tempName)
      : FBook(book), FFileName(fileName), FTempFolder(OsFileName(TempFolder())) {
    lxw_workbook_options options{};
    options.tmpdir = FTempFolder.data();
    FWorkbook = workbook_new_opt(OsFileName(tempName).c_str(), &options);
    // The destructor does not run when the constructor throws, but there is no workbook to free at
    // this point.
    if (FWorkbook == nullptr) Fail("the file cannot be made");
  }
  ~TWriter() {
    if (FWorkbook != nullptr) lxw_workbook_free(FWorkbook);  // after a failure: nothing is written
  }
  TWriter(const TWriter&) = delete;
  TWriter& operator=(const TWriter&) = delete;

  void Write() {
    for (int32_t i = 1; i <= FBook.SheetCount(); ++i) WriteSheet(FBook.Sheet(i));
    lxw_workbook* workbook = FWorkbook;
    // workbook_close frees the workbook even when it fails. The member is cleared first, so that
    // the destructor does not free it a second time when Check throws.
    FWorkbook = nullptr;
    Check(workbook_close(workbook));
  }

 private:
  [[noreturn]] void Fail(const AnsiString& reason) const {
    throw ESpreadsheetError(Format("The workbook %s cannot be written: %s", FFileName, reason));
  }
  void Check(lxw_error error) const {
    if (error != LXW_NO_ERROR) Fail(lxw_strerror(error));
  }

  // Gives each format index one library format, made at its first use and then shared by cells and
  // columns. The library's workbook owns these formats. Index 0 returns null, which stands for the
  // default format.
  lxw_format* CellFormat(int32_t index) {
    if (index == 0) return nullptr;
    auto [found, added] = FFormats.emplace(index, nullptr);
    if (added) {
      found->second = workbook_add_format(FWorkbook);
      format_set_num_format(found->second, AnsiToUtf8(FBook.FormatCode(index)).c_str());
    }
    return found->second;
  }

  void WriteSheet(const TWorksheet& sheet) {
    lxw_worksheet* ws = workbook_add_worksheet(FWorkbook, AnsiToUtf8(sheet.Name()).c_str());
    // The library refuses a name that is too long, contains forbidden characters or is already
    // taken.
    if (ws == nullptr) Fail(Format("the sheet name \"%s\" is not allowed", sheet.Name()));
    for (const auto& [row, height] : sheet.RowHeights())
      Check(worksheet_set_row(ws, static_cast<lxw_row_t>(row - 1), height, nullptr));
    for (const auto& [row, cells] : sheet.Rows()) {
      for (const auto& [column, cell] : cells) {
        const auto r = static_cast<lxw_row_t>(row - 1);
        const auto c = static_cast<lxw_col_t>(column - 1);
        lxw_format* format = CellFormat(cell.Format);
        switch (cell.Kind) {
          case TCellKind::Empty:
            // A blank cell is written for its format alone; the library ignores one without a
            // format.
            Check(worksheet_write_blank(ws, r, c, format));
            break;
          case TCellKind::Text:
          case TCellKind::Error:
            // A text beyond the library's length limit returns an error, and Check then ends the
            // whole save.
            Check(worksheet_write_string(ws, r, c, AnsiToUtf8(cell.Text).c_str(), format));
            break;
          case TCellKind::Number:
          case TCellKind::Date:
            // Dates are written as their day numbers, and the format makes them show as dates.
            Check(worksheet_write_number(ws, r, c, cell.Number, format));
            break;
          case TCellKind::Boolean:
            Check(worksheet_write_boolean(ws, r, c, cell.Number != 0, format));
            break;
        }
      }
    }
    // The library sets a column's width and format in one call, and a second call for the same
    // column would replace the first, so both are merged beforehand. A column with width 20 and
    // format 2 becomes {20, 2}; one with only format 2 becomes {8.43, 2}.
    std::map<int32_t, std::pair<double, int32_t>> columns;  // width and style format
    for (const auto& [column, width] : sheet.ColumnWidths()) columns[column] = {width, 0};
    for (const auto& [column, format] : sheet.ColumnFormats()) {
      auto [found, added] = columns.emplace(column, std::pair<double, int32_t>{DefaultColumnWidth, format});
      if (!added) found->second.second = format;
    }
    for (const auto& [column, setting] : columns) {
      const auto c = static_cast<lxw_col_t>(column - 1);
      Check(worksheet_set_column(ws, c, c, setting.first, CellFormat(setting.second)));
    }
    for (const TSheetPicture& picture : sheet.Pictures()) {
      // libxlsxwriter places PNG, JPEG, GIF and BMP pictures; others cannot be carried over.
      if (picture.ImageType != "png" && picture.ImageType != "jpeg" && picture.ImageType != "gif" &&
          picture.ImageType != "bmp")
        continue;
      Check(worksheet_insert_image_buffer(
          ws, static_cast<lxw_row_t>(picture.Row - 1), static_cast<lxw_col_t>(picture.Column - 1),
          reinterpret_cast<const unsigned char*>(picture.Bytes.data()), picture.Bytes.size()));
    }
  }

  const TWorkbook& FBook;
  AnsiString FFileName;
  std::string FTempFolder;
  lxw_workbook* FWorkbook = nullptr;
  std::map<int32_t, lxw_format*> FFormats;
};

}  // namespace

void TWorkbook::SaveAs(const AnsiString& fileName) const {
  TAtomicFile file(fileName);
  // The writer is a temporary, gone at the end of this statement, so the file is complete and
  // closed before Commit. If Write throws, Commit is not reached.
  TWriter(*this, fileName, file.TempFileName()).Write();
  file.Commit();
}
