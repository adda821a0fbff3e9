// Mode 0 on workbooks that openpyxl made, read back by openpyxl: which cells the row scan reads,
// and a mapping without entries.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "recordsets/tests/catalogue.h"

namespace {

// Builds a workbook with a Python script, runs operation 0 on it with a tab-separated mapping, and
// compares dumps of the cells. The result is a second workbook, named by adding .xlsx to the full
// source name, and the source keeps its values.
const char* const kMake = R"(
import sys
from openpyxl import Workbook
wb = Workbook()
ws = wb.active
ws["A1"] = "k1"; ws["J1"] = "K1"; ws["K1"] = "k2"
ws["A2"] = "x"; ws["B2"] = 12
ws["A4"] = "k2"
ws["A6"] = "k1"; ws["C6"] = "k1"
ws["A7"] = "k1"
wb.save(sys.argv[1])
)";

const char* const kDump = R"(
import sys
from openpyxl import load_workbook
ws = load_workbook(sys.argv[1]).worksheets[0]
for row in ws.iter_rows():
    for c in row:
        if c.value is not None:
            print(c.coordinate, c.value)
)";

class SheetReplacement : public testing::Test {
 protected:
  void SetUp() override {
    c.Build({});
    int code = 0;
    EXPECT_EQ(RunTool("/usr/bin/python3", {"-c", kMake, book}, code), "");
  }
  std::string Dump(const std::string& Path) {
    int code = 0;
    const std::string cells = RunTool("/usr/bin/python3", {"-c", kDump, Path}, code);
    EXPECT_EQ(code, 0) << cells;
    return cells;
  }
  int32_t Replace(const std::string& Mapping) {
    std::ofstream(c.Path("map.txt")) << Mapping;
    TAnalogOperation op;
    op.Operation = 0;
    op.StringData1 = book;
    op.StringData2 = c.Path("map.txt");
    return c.Run(op);
  }

  TCatalogue c;
  std::string book = c.Path("book.xlsx");
};

TEST_F(SheetReplacement, AfterAnEmptyRowOnlyTheFirstColumnIsRead) {
  // Two heading lines are skipped. The key with a leading space matches nothing, case is ignored,
  // and the first K1 wins over the later k1, so A1 and J1 become V1. Row 3 is empty, so from row 4
  // on C6 keeps its k1 while A6 changes.
  EXPECT_EQ(Replace("Identifier\tValue\nheader\n k1\tnot a key\nK1\tV1\nk2\tV2\nk1\tsecond\n"), 0);
  EXPECT_EQ(Dump(book + ".xlsx"), "A1 V1\nJ1 V1\nK1 V2\nA2 x\nB2 12\nA4 V2\nA6 V1\nC6 k1\nA7 V1\n");
  EXPECT_EQ(Dump(book), "A1 k1\nJ1 K1\nK1 k2\nA2 x\nB2 12\nA4 k2\nA6 k1\nC6 k1\nA7 k1\n");
}

TEST_F(SheetReplacement, AMappingOfOnlyItsHeaderLinesStillSavesTheWorkbook) {
  // Both lines count as headings, so k1 is not replaced.
  EXPECT_EQ(Replace("Identifier\tValue\nk1\tV1\n"), 0);
  EXPECT_EQ(Dump(book + ".xlsx"), Dump(book));
}

}  // namespace
