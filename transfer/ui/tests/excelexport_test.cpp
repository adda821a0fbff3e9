// The spreadsheet export thread over the list export's test database: the workbook holds the
// cells of a tab-delimited list export of the same fields, as openpyxl and LibreOffice read it,
// with each structure's picture in its row, and reads back through our own reader; a target
// that cannot be created and a full disk end with their codes, an older workbook surviving.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/tests/scratchfolder.h"
#include "platform/rtl/filefaults.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/sysutils.h"
#include "platform/spreadsheet/workbook.h"
#include "transfer/excelthread.h"
#include "transfer/tests/openpyxlbook.h"
#include "transfer/ui/tests/listdatabase.h"

namespace {

using TWatchedExcel = TWatchedExport<TExcelThread>;

const std::vector<int32_t> kColumns{0,          kListFormula, kListWeight, kListValue,    kListNotes,
                                    kListCount, kListTwice,   kListName,   lcRecordNumber};

class ExcelExportTest : public testing::Test {
 protected:
  void SetUp() override { db = OpenFixtureDatabase(MakeListDatabase(folder.Path())); }
  int32_t Export(const AnsiString& Target) {
    TExportOutcome outcome;
    RunExport(new TWatchedExcel(outcome, Target, db.get(), nullptr, nullptr, ListOf({}), nullptr), outcome);
    return outcome.ErrCode;
  }
  int32_t ExportColumns(const AnsiString& Target) {
    auto columns = std::make_unique<TInt32List>();
    for (int32_t c : kColumns) columns->Add(c);
    TExportOutcome outcome;
    RunExport(new TWatchedExcel(outcome, Target, db.get(), nullptr, nullptr, std::move(columns), nullptr),
              outcome);
    EXPECT_EQ(outcome.EndCalls, 1);
    return outcome.ErrCode;
  }

  ScratchFolder folder;
  std::unique_ptr<TDBManager> db;
};

TEST_F(ExcelExportTest, TheWorkbookHoldsTheListsCellsAndThePicturesInTheirRows) {
  TListArgs list;
  list.Columns = kColumns;
  list.Names = true;
  ASSERT_EQ(RunListExport(db.get(), folder.Name("list.txt"), list), 0);
  ASSERT_EQ(ExportColumns(folder.Name("book.xlsx")), 0);

  TProcessOptions options;
  options.Program = "/usr/bin/python3";
  options.Arguments = {std::string(ZARN_TEST_DATA_DIR) + "/excel_judge.py", folder.Name("book.xlsx"),
                       folder.Name("list.txt"), "lists", folder.Path()};
  options.CaptureOutput = options.CaptureError = true;
  const TProcessResult judged = RunProcess(options);
  ASSERT_EQ(judged.ExitCode, 0) << judged.Output << judged.Error;
  EXPECT_EQ(judged.Output, "rows 4 columns 9\npictures (2,1) (3,1)\n");
  // The rows and the column of the pictures are made to hold them.
  const TProcessResult sizes = RunOpenpyxl(
      "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
      "print(ws.row_dimensions[2].height, ws.row_dimensions[4].height, "
      "round(ws.column_dimensions['A'].width))\n",
      {folder.Name("book.xlsx")});
  EXPECT_EQ(sizes.Output, "112.5 None 29\n") << sizes.Error;

  // Our own reader gives the list's cells back: numbers as numbers, text as text.
  const std::unique_ptr<TWorkbook> book = TWorkbook::Open(folder.Name("book.xlsx"));
  const TWorksheet& sheet = book->Sheet(1);
  EXPECT_EQ(sheet.Name(), "lists");
  TStringList lines;
  lines.LoadFromFile(folder.Name("list.txt"));
  ASSERT_EQ(lines.Count(), 4);
  for (int32_t r = 0; r < lines.Count(); ++r) {
    const AnsiString line = lines.Strings(r);
    size_t start = 0;
    for (int32_t c = 1; c <= static_cast<int32_t>(kColumns.size()); ++c) {
      const size_t end = line.find('\t', start);
      const AnsiString expected =
          line.substr(start, end == AnsiString::npos ? AnsiString::npos : end - start);
      start = end + 1;
      const AnsiString cell = sheet.CellText(r + 1, c);
      double a = 0, b = 0;
      if (TryStrToFloat(expected, a) && TryStrToFloat(cell, b))
        EXPECT_NEAR(a, b, 1e-4 * std::max(1.0, std::abs(a))) << r << "," << c;
      else
        EXPECT_EQ(cell, expected) << r << "," << c;
    }
  }
  EXPECT_EQ(sheet.CellKind(2, 4), TCellKind::Number);
  EXPECT_EQ(sheet.ColumnNumberFormat(6), "0");
  EXPECT_EQ(sheet.Pictures().size(), 2u);
}

TEST_F(ExcelExportTest, ATargetThatCannotBeMadeOrADiskThatFillsUpKeepsTheOlderWorkbook) {
  EXPECT_EQ(ExportColumns(folder.Name("missing/book.xlsx")), -2);
  EXPECT_FALSE(DirectoryExists(folder.Name("missing")));

  const std::string old = folder.Name("book.xlsx");
  MakeWorkbook(old, "ws['A1'] = 'older'");
  const std::string before = ScratchFolder::Read(old);
  {
    TScopedFileFaults faults;
    AddFileFault({TFileOperation::Flush, "book.xlsx", ENOSPC, 0, kFailAlways, 0});
    EXPECT_EQ(ExportColumns(old), -1);
  }
  EXPECT_EQ(ScratchFolder::Read(old), before);
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
    if (entry.path().extension() == ".xlsx" || entry.path().extension() == ".tmp")
      left.push_back(entry.path().filename());
  EXPECT_EQ(left, std::vector<std::string>{"book.xlsx"});
  // Without chosen fields nothing is written.
  EXPECT_EQ(Export(folder.Name("none.xlsx")), 0);
}

}  // namespace
