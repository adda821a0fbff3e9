// The lists the export writes, read by independent readers: Python's csv module and LibreOffice
// (data/list_judge.py) find the same columns on every line and the same values, for each delimiter.
#include <gtest/gtest.h>

#include <string>

#include "core/tests/scratchfolder.h"
#include "platform/rtl/process.h"
#include "transfer/ui/tests/listdatabase.h"

namespace {

struct TJudgeCase {
  const char* Name;
  const char* Delimiter;
  const char* Argument;  // the judge's name of the delimiter
  char Decimal;
  // The long text column and the line of field names, whose blanks a blank delimiter splits.
  bool Blanks;
};

class ListJudgeTest : public ::testing::TestWithParam<TJudgeCase> {};

TEST_P(ListJudgeTest, CsvAndLibreOfficeReadTheSameTable) {
  const TJudgeCase& c = GetParam();
  ScratchFolder folder;
  auto db = OpenFixtureDatabase(MakeListDatabase(folder.Path()));
  TListArgs args;
  args.Columns = {lcRecordNumber, kListFormula, kListWeight, kListValue,
                  kListCount,     kListTwice,   kListName,   lcLikeness};
  args.Styles = {-1, -1, 2, 1, -1, -1, -1, -1};
  if (c.Blanks) {
    args.Columns.push_back(kListNotes);
    args.Styles.push_back(-1);
  }
  args.Likeness = {0.85f, 0.5f, 0.25f};
  args.Delimiter = c.Delimiter;
  args.Decimal = c.Decimal;
  args.Names = c.Blanks;
  const AnsiString target = folder.Name("list.txt");
  ASSERT_EQ(RunListExport(db.get(), target, args), 0);

  TProcessOptions options;
  options.Program = "/usr/bin/python3";
  options.Arguments = {std::string(ZARN_TEST_DATA_DIR) + "/list_judge.py", target, c.Argument,
                       folder.Name("judge")};
  options.CaptureOutput = true;
  options.CaptureError = true;
  const TProcessResult judged = RunProcess(options);
  EXPECT_EQ(judged.ExitCode, 0) << judged.Output << judged.Error;
  const std::string columns = std::to_string(args.Columns.size());
  const std::string lines = c.Blanks ? "4" : "3";
  EXPECT_EQ(judged.Output.substr(0, judged.Output.find('\n')),
            "csv " + lines + " x " + columns + " libreoffice " + lines + " x " + columns);
}

INSTANTIATE_TEST_SUITE_P(Delimiters, ListJudgeTest,
                         ::testing::Values(TJudgeCase{"Tab", "\t", "tab", '.', true},
                                           TJudgeCase{"Comma", ",", ",", '.', true},
                                           TJudgeCase{"SemicolonWithDecimalComma", ";", ";", ',', true},
                                           TJudgeCase{"Blank", " ", "blank", '.', false}),
                         [](const ::testing::TestParamInfo<TJudgeCase>& p) {
                           return std::string(p.param.Name);
                         });

}  // namespace
