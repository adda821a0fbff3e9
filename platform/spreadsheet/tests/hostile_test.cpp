// Hostile and broken workbooks give one clear error naming the file, and nothing is read.

#include <gtest/gtest.h>

#include "platform/spreadsheet/tests/spreadsheettools.h"
#include "platform/spreadsheet/workbook.h"

namespace {

using sheettest::TScratch;

// The reason must not be null, because the test reads its first character to choose between the
// two checks.
struct THostileCase {
  const char* file;
  const char* reason;  // a part of the message; empty: the "only .xlsx" error
};

// All cases share one folder of workbooks, made by a single run of the tool before the first case.
class HostileWorkbook : public testing::TestWithParam<THostileCase> {
 protected:
  // Without openpyxl Scratch stays null, and the test body takes that as its sign to skip.
  static void SetUpTestSuite() {
    if (!sheettest::HaveOpenpyxl()) return;
    Scratch = new TScratch("xlsx_hostile");
    const TProcessResult made = sheettest::RunTool("make_workbooks.py", {Scratch->Dir.string(), "hostile"});
    ASSERT_EQ(made.ExitCode, 0) << made.Error;
  }
  static void TearDownTestSuite() {
    // Deleting the scratch object also removes its folder; after a skipped setup the pointer is
    // null and the delete does nothing.
    delete Scratch;
    Scratch = nullptr;
  }
  static TScratch* Scratch;
};
TScratch* HostileWorkbook::Scratch = nullptr;

TEST_P(HostileWorkbook, IsRefusedWithOneClearError) {
  if (Scratch == nullptr) GTEST_SKIP() << "python3-openpyxl is not installed";
  const std::string path = *Scratch / GetParam().file;
  try {
    // Only an ESpreadsheetError passes. A normal return reaches ADD_FAILURE, and an exception of
    // another type leaves the handler unused and fails the case.
    TWorkbook::Open(path);
    ADD_FAILURE() << "read " << path;
  } catch (const ESpreadsheetError& e) {
    if (*GetParam().reason == '\0') {
      EXPECT_EQ(e.Message(), "Only .xlsx workbooks can be read: " + path);
    } else {
      // Searching backwards from position 0 can match only at the start, so the result 0 means
      // that the message begins with this prefix.
      EXPECT_EQ(e.Message().rfind("The workbook " + path + " cannot be read: ", 0), 0u) << e.Message();
      EXPECT_NE(e.Message().find(GetParam().reason), std::string::npos) << e.Message();
    }
  }
}

// The cases with an empty reason expect the whole "only .xlsx" message, while a file that cannot
// be opened is reported like a damaged workbook, with its own reason.
INSTANTIATE_TEST_SUITE_P(Files, HostileWorkbook,
                         testing::Values(THostileCase{"bomb.xlsx", "zip bomb"},
                                         THostileCase{"million_columns.xlsx", "beyond the sheet"},
                                         THostileCase{"wide_cols.xlsx", "column number"},
                                         THostileCase{"past_limit.xlsx", "row number"},
                                         THostileCase{"past_columns.xlsx", "beyond the sheet"},
                                         THostileCase{"internal_entity.xlsx", "entities"},
                                         THostileCase{"external_entity.xlsx", "entities"},
                                         THostileCase{"string_count.xlsx", "string count"},
                                         THostileCase{"missing_string.xlsx", "missing shared string"},
                                         THostileCase{"deep.xlsx", "nested too deeply"},
                                         THostileCase{"bad_xml.xlsx", "not well-formed"},
                                         THostileCase{"truncated.xlsx", ""}, THostileCase{"old.xlsx", ""},
                                         THostileCase{"empty.xlsx", ""},
                                         THostileCase{"no_such_file.xlsx", "cannot be opened"}),
                         [](const auto& p) {
                           std::string name = p.param.file;
                           // GoogleTest wants letters and digits in these names, and no two alike:
                           // "million_columns.xlsx" becomes "millioncolumns".
                           name = name.substr(0, name.find('.'));
                           std::erase(name, '_');
                           return name;
                         });

}  // namespace
