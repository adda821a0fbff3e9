// Reading workbooks that openpyxl and LibreOffice made, and packages written part by part.

#include <gtest/gtest.h>

#include <memory>

#include "platform/spreadsheet/tests/spreadsheettools.h"
#include "platform/spreadsheet/workbook.h"

namespace {

using sheettest::TScratch;

// The workbooks are made once and shared, so the tests here only read them; a test that changed a
// file would disturb the others.
class ReadWorkbooks : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!sheettest::HaveOpenpyxl()) return;
    Scratch = new TScratch("xlsx_read");
    // This one run has to leave openpyxl.xlsx, raw.xlsx and picture.png in the folder, since the
    // tests open them by these names.
    const TProcessResult made = sheettest::RunTool("make_workbooks.py", {Scratch->Dir.string()});
    ASSERT_EQ(made.ExitCode, 0) << made.Error;
  }
  static void TearDownTestSuite() {
    delete Scratch;
    Scratch = nullptr;
  }
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, so the bodies can use Scratch without
    // checking it.
    if (Scratch == nullptr) GTEST_SKIP() << "python3-openpyxl is not installed";
  }
  static TScratch* Scratch;
};
TScratch* ReadWorkbooks::Scratch = nullptr;

TEST_F(ReadWorkbooks, OpenpyxlWorkbookGivesSheetsCellsAndFormats) {
  const auto book = TWorkbook::Open(*Scratch / "openpyxl.xlsx");
  ASSERT_EQ(book->SheetCount(), 2);
  EXPECT_EQ(book->Sheet(1).Name(), "Compounds");
  EXPECT_EQ(book->Sheet(2).Name(), "Notes");
  // Comparing addresses shows that the lookup ignores case and returns the workbook's own sheet,
  // not a copy.
  EXPECT_EQ(book->SheetByName("NOTES"), &book->Sheet(2));
  const TWorksheet& sheet = book->Sheet(1);

  // Used range: a header and four data rows.
  EXPECT_EQ(sheet.FirstRow(), 1);
  // The count is the span from the first used row to the last, 5 - 1 + 1, not the number of filled
  // rows.
  EXPECT_EQ(sheet.RowCount(), 5);
  EXPECT_EQ(sheet.FirstColumn(), 1);
  EXPECT_EQ(sheet.ColumnCount(), 8);

  const char* header[] = {"Name", "", "Mass", "Count", "Code", "Made", "Active", "Note"};
  // Sheet columns count from 1 and the array from 0. The second heading is blank, yet its column
  // lies inside the used range.
  for (int32_t c = 1; c <= 8; ++c) EXPECT_EQ(sheet.CellText(1, c), header[c - 1]) << c;
  EXPECT_EQ(sheet.CellKind(1, 2), TCellKind::Empty);

  struct Expected {
    int32_t row, column;
    TCellKind kind;
    const char* text;
  };
  // "007" is a text cell, so its zeros survive. The dates come out in the runtime's format
  // although their column is formatted yyyy-mm-dd, because the code decides only whether a date or
  // a time is shown, not its layout. The cell at row 5, column 5 is empty inside the used range.
  const Expected cells[] = {
      {2, 1, TCellKind::Text, "Benzene"},  {3, 1, TCellKind::Text, "Caf\xe9ine"},
      {4, 1, TCellKind::Text, "?-Pinene"}, {2, 3, TCellKind::Number, "78.11"},
      {2, 4, TCellKind::Number, "6"},      {2, 5, TCellKind::Text, "007"},
      {2, 6, TCellKind::Date, "3/5/2024"}, {4, 6, TCellKind::Date, "12/31/2024"},
      {2, 7, TCellKind::Boolean, "TRUE"},  {3, 7, TCellKind::Boolean, "FALSE"},
      {2, 8, TCellKind::Number, "0.1"},    {4, 8, TCellKind::Number, "-2"},
      {5, 8, TCellKind::Number, "1e+20"},  {5, 5, TCellKind::Empty, ""},
  };
  for (const Expected& e : cells) {
    EXPECT_EQ(sheet.CellKind(e.row, e.column), e.kind) << e.row << "," << e.column;
    EXPECT_EQ(sheet.CellText(e.row, e.column), e.text) << e.row << "," << e.column;
  }

  const char* formats[] = {"General", "General", "0.00", "0", "@", "yyyy-mm-dd", "General", "General"};
  // A column's format comes from its first cell below row 1, so the formats of the headings play
  // no part.
  for (int32_t c = 1; c <= 8; ++c) EXPECT_EQ(sheet.ColumnNumberFormat(c), formats[c - 1]) << c;
  // Column 20 lies outside the used range and falls back to the default format.
  EXPECT_EQ(sheet.ColumnNumberFormat(20), "General");
  // The padding is 0.71, so the stored 14 reads as 13.29.
  EXPECT_DOUBLE_EQ(sheet.ColumnWidth(3), 13.29);  // openpyxl stores 14 with the padding

  ASSERT_EQ(sheet.Pictures().size(), 1u);
  const TSheetPicture& picture = sheet.Pictures()[0];
  EXPECT_EQ(picture.Row, 3);
  EXPECT_EQ(picture.Column, 2);
  EXPECT_EQ(picture.ImageType, "png");
  // Equal bytes mean that the picture comes out as it was put in, not encoded again.
  EXPECT_EQ(picture.Bytes, sheettest::ReadFile(*Scratch / "picture.png"));

  EXPECT_EQ(book->Sheet(2).CellText(1, 1), "second sheet");
  EXPECT_TRUE(book->Sheet(2).Pictures().empty());
}

TEST_F(ReadWorkbooks, PackageOfKnownXmlGivesInlineStringsFormulasAndErrors) {
  const auto book = TWorkbook::Open(*Scratch / "raw.xlsx");
  const TWorksheet& sheet = book->Sheet(1);
  EXPECT_EQ(sheet.Name(), "Raw");
  EXPECT_EQ(sheet.CellText(1, 1), "inline rich text");  // runs joined, the phonetic guide left out
  EXPECT_EQ(sheet.CellText(1, 2), "ab");                // a formula's cached text
  EXPECT_EQ(sheet.CellKind(1, 3), TCellKind::Number);
  EXPECT_EQ(sheet.CellText(1, 3), "3");  // a formula's cached number
  EXPECT_EQ(sheet.CellText(1, 4), "FALSE");
  EXPECT_EQ(sheet.CellKind(1, 5), TCellKind::Error);
  EXPECT_EQ(sheet.CellText(1, 5), "#DIV/0!");
  EXPECT_EQ(sheet.CellText(1, 6), "shared & \xe9");
  // Cells without references follow each other; a cell without a value is empty.
  EXPECT_EQ(sheet.CellText(2, 1), "1.25");
  // The cell without a value still takes its place, so the value after it lands in column 3.
  EXPECT_EQ(sheet.CellKind(2, 2), TCellKind::Empty);
  EXPECT_EQ(sheet.CellText(2, 3), "0");
  EXPECT_EQ(sheet.RowCount(), 2);
  // The widest row sets the count: row 1 reaches column 6 while row 2 ends at column 3.
  EXPECT_EQ(sheet.ColumnCount(), 6);
}

// LibreOffice makes a workbook from a small CSV file.
TEST(ReadLibreOfficeWorkbook, CsvConvertedByLibreOfficeReads) {
  if (!sheettest::HaveLibreOffice()) GTEST_SKIP() << "LibreOffice is not installed";
  TScratch scratch("xlsx_lo_read");
  {
    // The stream lives in a block of its own so that the file is flushed and closed before
    // LibreOffice reads it.
    std::ofstream csv(scratch / "compounds.csv");
    csv << "Name,,Mass,Made,Twice\nBenzene,,78.11,2024-03-05,=C2*2\nToluene,,92.14,2024-03-06,=C3*2\n"
           "Phenol,,94.11,2024-03-07,=C4*2\nAniline,,93.13,2024-03-08,=C5*2\n";
  }
  ASSERT_TRUE(sheettest::Convert(scratch, "xlsx", {scratch / "compounds.csv"}, scratch.Dir.string()));
  // LibreOffice names its output after the input file, hence compounds.xlsx from compounds.csv.
  const auto book = TWorkbook::Open(scratch / "compounds.xlsx");
  ASSERT_EQ(book->SheetCount(), 1);
  const TWorksheet& sheet = book->Sheet(1);
  EXPECT_EQ(sheet.RowCount(), 5);
  EXPECT_EQ(sheet.CellText(1, 1), "Name");
  EXPECT_EQ(sheet.CellText(1, 2), "");
  EXPECT_EQ(sheet.CellText(1, 3), "Mass");
  EXPECT_EQ(sheet.CellText(3, 1), "Toluene");
  EXPECT_EQ(sheet.CellText(2, 3), "78.11");
  // A CSV file has no cell types; the date kind comes from LibreOffice recognising 2024-03-05
  // during the conversion.
  EXPECT_EQ(sheet.CellKind(2, 4), TCellKind::Date);
  EXPECT_EQ(sheet.CellText(2, 4), "3/5/2024");
  // Row 5 is Aniline, as the header takes row 1: 93.13 * 2 = 186.26.
  EXPECT_EQ(sheet.CellText(5, 5), "186.26");  // the formula's cached result
  EXPECT_EQ(sheet.ColumnNumberFormat(3), "General");

  // The old binary format, renamed, is refused with the one error.
  ASSERT_TRUE(sheettest::Convert(scratch, "xls", {scratch / "compounds.csv"}, scratch.Dir.string()));
  // With the right extension on the wrong content, the refusal has to come from what the file
  // holds, not from its name.
  std::filesystem::rename(scratch / "compounds.xls", scratch / "renamed.xlsx");
  const std::string renamed = scratch / "renamed.xlsx";
  try {
    TWorkbook::Open(renamed);
    ADD_FAILURE() << "an .xls file was read";
  } catch (const ESpreadsheetError& e) {
    EXPECT_EQ(e.Message(), "Only .xlsx workbooks can be read: " + renamed);
  }
}

}  // namespace
