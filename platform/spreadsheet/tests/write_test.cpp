// Writing workbooks: the model's values, the workbook written and read back through the library,
// openpyxl and LibreOffice, and a workbook opened, changed and saved under another name.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/rtl/datetime.h"
#include "platform/spreadsheet/tests/spreadsheettools.h"
#include "platform/spreadsheet/workbook.h"

namespace {

using sheettest::TScratch;

// A PNG of 2 x 2 pixels, made with Python's PIL.
const std::string& SmallPng() {
  // The string is built on the first call and kept, so each caller gets a reference to the same
  // bytes.
  static const std::string png = [] {
    const unsigned char bytes[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
        0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x02, 0x00, 0x00, 0x00, 0xfd,
        0xd4, 0x9a, 0x73, 0x00, 0x00, 0x00, 0x12, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8,
        0xcf, 0xc0, 0xf0, 0x1f, 0x08, 0x19, 0x18, 0xfe, 0x03, 0x00, 0x1f, 0xee, 0x03, 0xfd, 0xb0,
        0x7c, 0x63, 0x35, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    // The length is passed because the data holds zero bytes, and a string made from the pointer
    // alone would stop at the first one.
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
  }();
  return png;
}

// Text, numeric, boolean and date cells, a column width, a row height and a picture at C2.
std::unique_ptr<TWorkbook> MakeBook() {
  // A new workbook already has one sheet, so Sheet(1) can be filled without adding any.
  auto book = std::make_unique<TWorkbook>();
  TWorksheet& sheet = book->Sheet(1);
  sheet.SetText(1, 1, "Name");
  sheet.SetText(1, 2, "Mass");
  sheet.SetText(1, 3, "Picture");
  sheet.SetText(1, 4, "Made");
  sheet.SetText(1, 5, "Active");
  // The model's text has one byte per character here, 0xE9 for the accented letter; the tools
  // further down report the same letter as the two UTF-8 bytes 0xC3 0xA9.
  sheet.SetText(2, 1, "Caf\xe9ine");
  sheet.SetNumber(2, 2, 194.19);
  sheet.SetDate(2, 4, EncodeDate(2024, 3, 5));
  sheet.SetBoolean(2, 5, true);
  sheet.SetText(3, 1, "Water");
  sheet.SetNumber(3, 2, 18.015);
  sheet.SetBoolean(3, 5, false);
  sheet.SetColumnWidth(1, 20);
  sheet.SetRowHeight(2, 92);
  // The picture is placed over C2 without creating a cell there, which is why the dump and the CSV
  // show nothing for C2.
  sheet.AddPicture(2, 3, SmallPng());
  return book;
}

// Holds for a book read back directly and for one that went through LibreOffice. Widths and
// pictures are left to the callers, which do not check the same details of them.
void ExpectBookCells(const TWorkbook& book) {
  const TWorksheet& sheet = book.Sheet(1);
  EXPECT_EQ(sheet.CellText(2, 1), "Caf\xe9ine");
  EXPECT_EQ(sheet.CellText(2, 2), "194.19");
  EXPECT_EQ(sheet.CellKind(2, 4), TCellKind::Date);
  EXPECT_EQ(sheet.CellText(2, 4), "3/5/2024");
  EXPECT_EQ(sheet.CellText(2, 5), "TRUE");
  EXPECT_EQ(sheet.CellText(3, 2), "18.015");
  EXPECT_EQ(sheet.CellText(3, 5), "FALSE");
  EXPECT_EQ(sheet.RowCount(), 3);
}

TEST(WorkbookModel, NewWorkbookSetsValuesAndRefusesCellsBeyondTheLimits) {
  TWorkbook book;
  ASSERT_EQ(book.SheetCount(), 1);
  EXPECT_EQ(book.Sheet(1).Name(), "Sheet1");
  TWorksheet& sheet = book.Sheet(1);
  EXPECT_EQ(sheet.RowCount(), 0);
  EXPECT_EQ(sheet.ColumnCount(), 0);
  sheet.SetNumber(3, 2, 1.5);
  sheet.SetText(5, 4, "x");
  EXPECT_EQ(sheet.FirstRow(), 3);
  // Rows 3 to 5 count as three although row 4 has no cells; columns 2 to 4 are counted in the same
  // way.
  EXPECT_EQ(sheet.RowCount(), 3);
  EXPECT_EQ(sheet.FirstColumn(), 2);
  EXPECT_EQ(sheet.ColumnCount(), 3);
  sheet.SetDate(3, 2, EncodeDate(2024, 1, 2));
  // The cell in row 3 is the first one below row 1 in this column, so its format is the one
  // reported for the column.
  EXPECT_EQ(sheet.ColumnNumberFormat(2), "m/d/yyyy");
  sheet.SetNumber(3, 2, 7);  // a number in a former date cell is a number again
  EXPECT_EQ(sheet.CellText(3, 2), "7");
  EXPECT_EQ(sheet.ColumnNumberFormat(2), "General");
  // Both upper limits are inclusive, so one past each is the first position refused. Rows and
  // columns start at 1, which makes 0 invalid as well.
  EXPECT_THROW(sheet.SetText(MaxSheetRows + 1, 1, "x"), ESpreadsheetError);
  EXPECT_THROW(sheet.SetNumber(1, MaxSheetColumns + 1, 1), ESpreadsheetError);
  EXPECT_THROW(sheet.SetBoolean(0, 1, true), ESpreadsheetError);
  EXPECT_THROW(sheet.AddPicture(1, 0, SmallPng()), ESpreadsheetError);
}

TEST(WriteWorkbook, WrittenWorkbookReadsBackThroughTheLibrary) {
  TScratch scratch("xlsx_write");
  const std::string path = scratch / "written.xlsx";
  // The workbook is a temporary that is gone after this statement, so what is read back can come
  // only from the file.
  MakeBook()->SaveAs(path);
  const auto back = TWorkbook::Open(path);
  ExpectBookCells(*back);
  // The width returns as 20 although the file holds 20.71, because reading takes the padding off
  // again.
  EXPECT_DOUBLE_EQ(back->Sheet(1).ColumnWidth(1), 20);
  ASSERT_EQ(back->Sheet(1).Pictures().size(), 1u);
  EXPECT_EQ(back->Sheet(1).Pictures()[0].Row, 2);
  EXPECT_EQ(back->Sheet(1).Pictures()[0].Column, 3);
  EXPECT_EQ(back->Sheet(1).Pictures()[0].Bytes, SmallPng());
  // Nothing but the workbook is left in the folder.
  EXPECT_EQ(
      std::distance(std::filesystem::directory_iterator(scratch.Dir), std::filesystem::directory_iterator()),
      1);
}

TEST(WriteWorkbook, FailedSaveLeavesTheOldFile) {
  TScratch scratch("xlsx_write_fail");
  const std::string path = scratch / "kept.xlsx";
  MakeBook()->SaveAs(path);
  // The bytes are taken before the failing save, so the later comparison covers the whole file and
  // not just its cells.
  const std::string before = sheettest::ReadFile(path);
  TWorkbook bad;
  // AddPicture checks the position but not the bytes, so this call succeeds and the error comes
  // from SaveAs.
  bad.Sheet(1).AddPicture(1, 1, "not a picture");
  EXPECT_THROW(bad.SaveAs(path), ESpreadsheetError);
  // The old file must be unchanged, and the single entry counted below means that the failed save
  // left no partial file beside it.
  EXPECT_EQ(sheettest::ReadFile(path), before);
  EXPECT_EQ(
      std::distance(std::filesystem::directory_iterator(scratch.Dir), std::filesystem::directory_iterator()),
      1);
}

TEST(WriteWorkbook, OpenpyxlReadsTheWrittenWorkbook) {
  if (!sheettest::HaveOpenpyxl()) GTEST_SKIP() << "python3-openpyxl is not installed";
  TScratch scratch("xlsx_write_openpyxl");
  const std::string path = scratch / "written.xlsx";
  MakeBook()->SaveAs(path);
  const TProcessResult dump = sheettest::RunTool("dump_workbook.py", {path});
  ASSERT_EQ(dump.ExitCode, 0) << dump.Error;
  // The lists are compared as a whole, so the order matters: the sheet, its cells row by row, then
  // width, height and picture. The width is 20 plus the padding of 0.71, and the last field of the
  // picture line is its size in bytes.
  const std::vector<std::string> expected = {
      "sheet\tSheet1",
      "cell\tSheet1\tA1\tstr\t'Name'\tGeneral",
      "cell\tSheet1\tB1\tstr\t'Mass'\tGeneral",
      "cell\tSheet1\tC1\tstr\t'Picture'\tGeneral",
      "cell\tSheet1\tD1\tstr\t'Made'\tGeneral",
      "cell\tSheet1\tE1\tstr\t'Active'\tGeneral",
      "cell\tSheet1\tA2\tstr\t'Caf\xc3\xa9ine'\tGeneral",
      "cell\tSheet1\tB2\tfloat\t194.19\tGeneral",
      "cell\tSheet1\tD2\tdatetime\t'2024-03-05'\tm/d/yyyy",
      "cell\tSheet1\tE2\tbool\tTrue\tGeneral",
      "cell\tSheet1\tA3\tstr\t'Water'\tGeneral",
      "cell\tSheet1\tB3\tfloat\t18.015\tGeneral",
      "cell\tSheet1\tE3\tbool\tFalse\tGeneral",
      "width\tSheet1\tA\t20.71",
      "height\tSheet1\t2\t92",
      "picture\tSheet1\t2\t3\t" + std::to_string(SmallPng().size()),
  };
  EXPECT_EQ(sheettest::Lines(dump.Output), expected);
}

// LibreOffice reads the written workbook: its CSV shows the cells, and the workbook it writes back
// has the picture at its cell.
TEST(WriteWorkbook, LibreOfficeReadsTheWrittenWorkbook) {
  if (!sheettest::HaveLibreOffice()) GTEST_SKIP() << "LibreOffice is not installed";
  TScratch scratch("xlsx_write_lo");
  const std::string path = scratch / "written.xlsx";
  MakeBook()->SaveAs(path);
  std::filesystem::create_directories(scratch.Dir / "csv");
  // The converted workbook is again called written.xlsx, so it needs a folder apart from the
  // source file.
  std::filesystem::create_directories(scratch.Dir / "xlsx");
  ASSERT_TRUE(
      sheettest::Convert(scratch, "csv:Text - txt - csv (StarCalc):44,34,76", {path}, scratch / "csv"));
  // The empty field after 194.19 is the picture's column; Water has two empty fields because it
  // has no date either.
  EXPECT_EQ(sheettest::Lines(sheettest::ReadFile(scratch / "csv/written.csv")),
            (std::vector<std::string>{"Name,Mass,Picture,Made,Active", "Caf\xc3\xa9ine,194.19,,3/5/2024,TRUE",
                                      "Water,18.015,,,FALSE"}));
  ASSERT_TRUE(sheettest::Convert(scratch, "xlsx", {path}, scratch / "xlsx"));
  // This reads LibreOffice's own output, so the picture's position has survived being read and
  // written by another program.
  const auto again = TWorkbook::Open(scratch / "xlsx/written.xlsx");
  ExpectBookCells(*again);
  ASSERT_EQ(again->Sheet(1).Pictures().size(), 1u);
  EXPECT_EQ(again->Sheet(1).Pictures()[0].Row, 2);
  EXPECT_EQ(again->Sheet(1).Pictures()[0].Column, 3);
}

TEST(WriteWorkbook, OpenedChangedAndSavedKeepsTheRest) {
  if (!sheettest::HaveOpenpyxl()) GTEST_SKIP() << "python3-openpyxl is not installed";
  TScratch scratch("xlsx_resave");
  // Makes its own set of workbooks in a folder of its own, so nothing here depends on the reading
  // tests having run.
  const TProcessResult made = sheettest::RunTool("make_workbooks.py", {scratch.Dir.string()});
  ASSERT_EQ(made.ExitCode, 0) << made.Error;
  const auto book = TWorkbook::Open(scratch / "openpyxl.xlsx");
  book->Sheet(1).SetText(2, 1, "Benzol");
  // The source has five rows, so this adds a row while the line above replaces an existing cell.
  book->Sheet(1).SetNumber(6, 3, 100.5);
  book->SaveAs(scratch / "changed.xlsx");

  // The source is opened again because the first object now holds the edits; this also gives the
  // comparison values straight from the file.
  const auto original = TWorkbook::Open(scratch / "openpyxl.xlsx");
  const auto changed = TWorkbook::Open(scratch / "changed.xlsx");
  ASSERT_EQ(changed->SheetCount(), 2);
  EXPECT_EQ(changed->Sheet(2).CellText(1, 1), "second sheet");
  const TWorksheet& a = original->Sheet(1);
  const TWorksheet& b = changed->Sheet(1);
  EXPECT_EQ(b.CellText(2, 1), "Benzol");
  EXPECT_EQ(b.CellText(6, 3), "100.5");
  // Covers the source's five rows and eight columns except A2, the one cell in that area that was
  // changed.
  for (int32_t r = 1; r <= 5; ++r)
    for (int32_t c = 1; c <= 8; ++c)
      if (r != 2 || c != 1) {
        EXPECT_EQ(b.CellKind(r, c), a.CellKind(r, c)) << r << "," << c;
        EXPECT_EQ(b.CellText(r, c), a.CellText(r, c)) << r << "," << c;
      }
  // The added number in row 6 does not affect column 3, whose format comes from a cell higher up.
  for (int32_t c = 1; c <= 8; ++c) EXPECT_EQ(b.ColumnNumberFormat(c), a.ColumnNumberFormat(c)) << c;
  EXPECT_DOUBLE_EQ(b.ColumnWidth(3), a.ColumnWidth(3));
  ASSERT_EQ(b.Pictures().size(), 1u);
  EXPECT_EQ(b.Pictures()[0].Row, 3);
  EXPECT_EQ(b.Pictures()[0].Column, 2);
  // The picture was never touched, so its bytes must pass through opening and saving unchanged.
  EXPECT_EQ(b.Pictures()[0].Bytes, a.Pictures()[0].Bytes);
}

}  // namespace
