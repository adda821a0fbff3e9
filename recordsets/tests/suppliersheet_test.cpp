// Mode 6: the supplier workbook read by openpyxl, the supplier columns of "suppliers.txt", and a
// record list too long for it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/rtl/exception.h"
#include "recordsets/recordloop.h"
#include "recordsets/tests/catalogue.h"

namespace {

const char* const kDump = R"(
import sys
from openpyxl import load_workbook
ws = load_workbook(sys.argv[1]).worksheets[0]
for row in ws.iter_rows():
    print("|".join("" if c.value is None else str(c.value) for c in row))
)";

TAnalogOperation SupplierSheet(const std::string& Path) {
  TAnalogOperation op;
  op.Operation = 6;
  op.StringData1 = Path;
  return op;
}

TEST(SupplierSheet, ListsEachSuppliersIdentifiersInItsColumn) {
  TCatalogue c;
  c.BuildSupplierArrays({{{"ACME", "12, 13"}, {"Beta", "7"}},
                         {{"beta", "8"}, {"Methyl Co", "1"}, {"Lab 2", "5"}, {"Gamma", ""}},
                         {{"Gamma", "9"}}});
  EXPECT_EQ(c.Run(SupplierSheet(c.Path("suppliers.xlsx"))), -1);
  int code = 0;
  EXPECT_EQ(RunTool("/usr/bin/python3", {"-c", kDump, c.Path("suppliers.xlsx")}, code),
            "CompoundID|CompoundOld|ACME|Beta|Gamma\n"
            "C1|old 1|12, 13|7|\n"
            "C2|old 2||8|\n"
            "C3|old 3|||9\n");
}

TEST(SupplierSheet, TheSuppliersOfSuppliersTxtAreTheFirstColumns) {
  TCatalogue c;
  c.BuildSupplierArrays({{{"ACME", "12"}, {"Beta", "7"}}, {{"zeta", "3"}}});
  std::filesystem::create_directories(c.Path("program"));
  std::filesystem::create_directories(c.Path("written"));
  std::ofstream(c.Path("written/suppliers.txt")) << "Zeta\n\n  Gamma \nacme\n";
  // The program folder's file comes first; without it the one where written files go is read.
  const std::vector<AnsiString> written = KnownSuppliers(c.Path("program"), c.Path("written"));
  EXPECT_EQ(written, (std::vector<AnsiString>{"Zeta", "Gamma", "acme"}));
  std::ofstream(c.Path("program/suppliers.txt")) << "Omega\n";
  EXPECT_EQ(KnownSuppliers(c.Path("program"), c.Path("written")), std::vector<AnsiString>{"Omega"});
  EXPECT_TRUE(KnownSuppliers(c.Path("none"), c.Path("none")).empty());
  // Their names head the columns in their order, a record's supplier found whatever its case; a
  // supplier the file does not name gets the next column.
  SupplierSpreadsheet(SupplierSheet(c.Path("suppliers.xlsx")), *c.db, *c.List, {}, written);
  int code = 0;
  EXPECT_EQ(RunTool("/usr/bin/python3", {"-c", kDump, c.Path("suppliers.xlsx")}, code),
            "CompoundID|CompoundOld|Zeta|Gamma|acme|Beta\n"
            "C1|old 1|||12|7\n"
            "C2|old 2|3|||\n");
}

TEST(SupplierSheet, RefusesMoreThan65500RecordsAndWritesNothing) {
  TCatalogue c;
  c.BuildSupplierArrays({{{"ACME", "1"}}});
  TInt32List many;
  for (int32_t k = 0; k < 65501; ++k) many.Add(1);
  c.List->Assign(many);
  try {
    c.Run(SupplierSheet(c.Path("suppliers.xlsx")));
    ADD_FAILURE() << "no error";
  } catch (const EInOutError& e) {
    EXPECT_STREQ(e.what(), "Number of records: 65501 is greater maximal(65500).");
  }
  EXPECT_FALSE(std::filesystem::exists(c.Path("suppliers.xlsx")));
}

}  // namespace
