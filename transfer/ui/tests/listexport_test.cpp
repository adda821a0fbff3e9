// The list export thread over real databases: the names its files get, the cells of each kind of
// column, the set-file header, records left out, reading from the index alone, and its failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/tests/scratchfolder.h"
#include "engine/indexmanager.h"
#include "platform/gui/application.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/filefaults.h"
#include "schema/listmaintain.h"
#include "transfer/ui/formdatamove.h"
#include "transfer/ui/tests/copysource.h"
#include "transfer/ui/tests/exportdatabase.h"
#include "transfer/ui/tests/listdatabase.h"

namespace {

struct TNameCase {
  const char* Name;
  const char* Typed;
  const char* Delimiter;
  bool SetFile;
  const char* Written;
};

class ListFileNameTest : public ::testing::TestWithParam<TNameCase> {};

TEST_P(ListFileNameTest, ANameWithoutADotGetsTheDelimitersExtension) {
  const TNameCase& c = GetParam();
  EXPECT_EQ(ListFileName(c.Typed, c.Delimiter, c.SetFile), c.Written);
}

INSTANTIATE_TEST_SUITE_P(Names, ListFileNameTest,
                         ::testing::Values(TNameCase{"CommaGetsCsv", "/d/out", ",", false, "/d/out.csv"},
                                           TNameCase{"BlankGetsTxt", "/d/out", " ", false, "/d/out.txt"},
                                           TNameCase{"DotGetsTxt", "/d/out", ".", false, "/d/out.txt"},
                                           TNameCase{"TabKeepsTheName", "/d/out", "\t", false, "/d/out"},
                                           TNameCase{"SemicolonKeepsTheName", "/d/out", ";", false, "/d/out"},
                                           TNameCase{"ADotInTheFolder", "/d.x/out", ",", false, "/d.x/out"},
                                           TNameCase{"ADotInTheName", "/d/out.dat", " ", false, "/d/out.dat"},
                                           TNameCase{"SetFile", "/d/out", ",", true, "/d/out"}),
                         [](const ::testing::TestParamInfo<TNameCase>& p) {
                           return std::string(p.param.Name);
                         });

class ListExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db = OpenFixtureDatabase(MakeListDatabase(folder.Path()));
    ASSERT_EQ(db->NTotalPhysical(), 3);
    // 5 March 2024.
    SetNowOverride([] { return EncodeDate(2024, 3, 5) + 0.5; });
  }
  void TearDown() override { SetNowOverride({}); }

  std::string Export(const TListArgs& Args, int32_t Expected = 0) {
    EXPECT_EQ(RunListExport(db.get(), target, Args), Expected);
    return ScratchFolder::Read(target);
  }

  ScratchFolder folder;
  std::unique_ptr<TDBManager> db;
  AnsiString target = folder.Name("out.txt");
};

struct TLineCase {
  const char* Name;
  TListArgs Args;
  std::vector<int32_t> Records;
  const char* Written;
};

class ListLinesTest : public ListExportTest, public ::testing::WithParamInterface<TLineCase> {};

TEST_P(ListLinesTest, EachColumnIsWrittenAsChosen) {
  TLineCase c = GetParam();
  TInt32List records;
  for (int32_t r : c.Records) records.Add(r);
  c.Args.Records = &records;
  EXPECT_EQ(Export(c.Args), c.Written);
}

TListArgs Columns(std::vector<int32_t> Columns) {
  TListArgs args;
  args.Columns = std::move(Columns);
  return args;
}

template <class TChange>
TListArgs With(TListArgs Args, TChange Change) {
  Change(Args);
  return Args;
}

INSTANTIATE_TEST_SUITE_P(
    Cells, ListLinesTest,
    ::testing::Values(
        TLineCase{"RecordNumberAndValueWithTwoDecimalsAndDecimalComma",
                  With(Columns({lcRecordNumber, kListValue}),
                       [](TListArgs& a) {
                         a.Styles = {-1, 2};
                         a.Delimiter = ";";
                         a.Decimal = ',';
                       }),
                  {1},
                  "1;342,15\r\n"},
        TLineCase{"TheRecordNumberIsThePhysicalOne",
                  Columns({lcRecordNumber, kListName}),
                  {2, 1},
                  "2\tbeta\r\n1\talpha\r\n"},
        TLineCase{"AnUndefinedRealIsAnEmptyCell",
                  Columns({lcRecordNumber, kListValue, kListTwice, kListName}),
                  {2},
                  "2\t\t\tbeta\r\n"},
        TLineCase{"GeneralFormatWithoutStyles",
                  Columns({kListValue, kListTwice, kListCount}),
                  {1},
                  "342.15\t6\t3\r\n"},
        TLineCase{"AStyleOfMinusOneIsTheGeneralFormat",
                  With(Columns({kListValue, kListTwice}),
                       [](TListArgs& a) {
                         a.Styles = {-1, 3};
                       }),
                  {1},
                  "342.15\t6.000\r\n"},
        TLineCase{"ALongTextBecomesOneCellWithoutItsBlankLine",
                  Columns({kListNotes, kListName}),
                  {1},
                  "first line|second line\talpha\r\n"},
        TLineCase{"TheTextSeparatorIsTheUsers",
                  With(Columns({kListNotes}), [](TListArgs& a) { a.Text = '/'; }),
                  {1},
                  "first line/second line\r\n"},
        TLineCase{"LikenessWithFourDecimalsByPositionInTheList",
                  With(Columns({lcRecordNumber, lcLikeness}),
                       [](TListArgs& a) {
                         a.Likeness = {0.85f, 0.5f};
                       }),
                  {2, 1},
                  "2\t0.8500\r\n1\t0.5000\r\n"},
        TLineCase{"LikenessTakesTheDecimalSeparator",
                  With(Columns({lcLikeness, kListName}),
                       [](TListArgs& a) {
                         a.Likeness = {0.85f};
                         a.Decimal = ',';
                         a.Delimiter = " ";
                       }),
                  {1},
                  "0,8500 alpha\r\n"},
        TLineCase{"NoLikenessWithoutValues", Columns({lcRecordNumber, lcLikeness}), {1}, "1\t\r\n"},
        TLineCase{"TheColumnNamesComeFirst",
                  With(Columns({lcRecordNumber, lcLikeness, kListName}),
                       [](TListArgs& a) {
                         a.Names = true;
                         a.Delimiter = ",";
                       }),
                  {2},
                  "<Entry number>,MATCH,Name\r\n2,,beta\r\n"},
        TLineCase{"AnEmptyDelimiterIsATab",
                  With(Columns({lcRecordNumber, kListName}), [](TListArgs& a) { a.Delimiter = ""; }),
                  {1},
                  "1\talpha\r\n"},
        TLineCase{"CRLFBetweenTheCells",
                  With(Columns({lcRecordNumber, kListName}), [](TListArgs& a) { a.Delimiter = "\r\n"; }),
                  {1},
                  "1\r\nalpha\r\n"}),
    [](const ::testing::TestParamInfo<TLineCase>& p) { return std::string(p.param.Name); });

// The gross formula as the grid shows it, without blanks.
TEST_F(ListExportTest, AGrossFormulaHasNoBlanks) {
  TInt32List first;
  first.Add(1);
  TListArgs args = Columns({kListFormula});
  args.Records = &first;
  const std::string written = Export(args);
  ASSERT_TRUE(db->ReadEntry(1));
  AnsiString shown = db->FOneEntry->EntryContent(kListFormula)->GridString(-1);
  std::erase(shown, ' ');
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(written, shown + "\r\n");
  EXPECT_EQ(written.find(' '), std::string::npos);
}

// The set file: the "*E*" header (count, the date, the database's name and record count) and the
// column names, whatever the header switch says; every record in physical order, the third, with
// nothing but its number and empty cells, too.
TEST_F(ListExportTest, TheSetFileEqualsTheGoldenFile) {
  TListArgs args = Columns(
      {lcRecordNumber, kListFormula, kListWeight, kListValue, kListNotes, kListCount, kListTwice, kListName});
  args.Styles = {-1, -1, 2, 1, -1, -1, -1, -1};
  args.SetFile = true;
  target = folder.Name("out");
  ExpectGolden(Export(args), "list.set");
}

// A record whose cells are all empty is left out and named in the window's error list.
TEST_F(ListExportTest, ARecordWithoutAnyValueIsLeftOutWithAWarning) {
  auto* window = new TFormDataMove(Application, "lists", "out.txt", 3);
  TListArgs args = Columns({kListValue, kListName});
  args.Window = window;
  EXPECT_EQ(Export(args), "342.15\talpha\r\n\tbeta\r\n");
  ASSERT_EQ(window->ListError->Items().Count(), 1);
  EXPECT_EQ(window->ListError->Items().Strings(0),
            "Warning! Data for physical entry 3 are absent - they were not included to list file.");
  delete window;
}

// Columns that are all indexed fields other than text lines are filled from the index: a data file
// that cannot be read is never met.
TEST_F(ListExportTest, IndexedColumnsReadNoDataFile) {
  ASSERT_NE(db->IndexManager(), nullptr);
  ASSERT_TRUE(db->IndexManager()->GetIsIndexField(kListCount));
  const TListArgs counts = Columns({kListCount, kListCount});
  const std::string fromFiles = Export(counts);
  EXPECT_EQ(fromFiles, "3\t3\r\n");
  TScopedFileFaults faults;
  AddFileFault({TFileOperation::Read, "lists.*", EIO, 0, kFailAlways});
  EXPECT_EQ(Export(counts), fromFiles);
  EXPECT_EQ(FileFaultsFired(), 0);
  // Another column reads the data files, and meets the fault.
  Export(Columns({kListCount, kListValue}), -2);
  EXPECT_GT(FileFaultsFired(), 0);
}

// Failures keep an older file of the target's name as it was and leave no file of their own.
class ListExportFailureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db = OpenFixtureDatabase(MakeFixtureDatabase(folder.Path(), "nci", 600));
    target = folder.Write("out/old.txt", older);
  }
  // The record number, four times the SMILES and the index: some 120 bytes a line, so that the
  // first 65,500 bytes reach the disk some 540 lines in.
  TListArgs WideLines() const { return Columns({lcRecordNumber, 3, 3, 3, 3, 4}); }
  void ExpectOlderFileOnly() {
    EXPECT_EQ(ScratchFolder::Read(target), older);
    EXPECT_EQ(FolderFiles(folder.Name("out")), std::vector<std::string>{"old.txt"});
  }

  ScratchFolder folder;
  std::unique_ptr<TDBManager> db;
  const std::string older = "older content\r\n";
  AnsiString target;
};

TEST_F(ListExportFailureTest, AFolderThatCannotBeWrittenEndsWithMinusTwo) {
  std::filesystem::permissions(folder.Path(), std::filesystem::perms::all,
                               std::filesystem::perm_options::add);
  std::filesystem::permissions(folder.Name("out").c_str(),
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                   std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
  const int code = RunInChild([&] {
    DropSuperuser();
    return RunListExport(db.get(), target, WideLines()) + 10;
  });
  std::filesystem::permissions(folder.Name("out").c_str(), std::filesystem::perms::owner_all);
  EXPECT_EQ(code, 8);
  ExpectOlderFileOnly();
}

TEST_F(ListExportFailureTest, AFullDiskEndsWithMinusOne) {
  // The whole list is longer than the buffer: the disk fills up halfway through the records.
  const AnsiString whole = folder.Name("whole.txt");
  ASSERT_EQ(RunListExport(db.get(), whole, WideLines()), 0);
  ASSERT_GT(std::filesystem::file_size(whole.c_str()), 65500u);
  TScopedFileFaults faults;
  AddFileFault({TFileOperation::Write, folder.Name("out") + "/*", ENOSPC, 0, kFailAlways, 1000});
  EXPECT_EQ(RunListExport(db.get(), target, WideLines()), -1);
  EXPECT_GE(FileFaultsFired(), 1);
  ExpectOlderFileOnly();
}

TEST_F(ListExportFailureTest, ACancelledExportLeavesTheOlderFile) {
  auto* window = new TFormDataMove(Application, "nci", "old.txt", 600);
  window->Show();
  window->Close();  // stops the export at its first report
  TListArgs args = WideLines();
  args.Window = window;
  EXPECT_EQ(RunListExport(db.get(), target, args), 0);
  ExpectOlderFileOnly();
  delete window;
}

TEST_F(ListExportFailureTest, ARecordThatCannotBeReadEndsWithMinusTwoAndIsNamed) {
  auto* window = new TFormDataMove(Application, "nci", "old.txt", 600);
  TListArgs args = WideLines();
  args.Window = window;
  TScopedFileFaults faults;
  AddFileFault({TFileOperation::Read, "nci.*", EIO, 0, kFailAlways});
  EXPECT_EQ(RunListExport(db.get(), target, args), -2);
  ASSERT_GE(window->ListError->Items().Count(), 1);
  EXPECT_EQ(window->ListError->Items().Strings(0), "Record 1 could not be read");
  ClearFileFaults();
  ExpectOlderFileOnly();
  delete window;
}


// Lists of a few thousand records are decoded by several threads at once, a batch at a time: the
// lines keep the list's order, each record its own cells (the likeness by its position in the list,
// the list item by its own record), and a record that cannot be read still ends the export there.
class BigListExportTest : public ::testing::Test {
 protected:
  static constexpr int32_t kRecords = 2600;  // more than two batches, the last one short
  void SetUp() override {
    lists = MakeFixtureLists(folder.Path());
    db = OpenFixtureDatabase(MakeFixtureDatabase(folder.Path(), "nci", kRecords, lists.get()), lists.get());
    ASSERT_EQ(db->NTotalPhysical(), kRecords);
  }
  // Records Numbers in that order, each with the likeness (its position) / 4096.
  TListArgs Listed(const std::vector<int32_t>& Numbers, TInt32List& Records) const {
    TListArgs args = Columns({lcRecordNumber, lcLikeness, 1, 2, 3, 4, 5});
    for (size_t i = 0; i < Numbers.size(); ++i) {
      Records.Add(Numbers[i]);
      args.Likeness.push_back(static_cast<float>(i + 1) / 4096);
    }
    args.Records = &Records;
    return args;
  }
  std::string Export(const TListArgs& Args, const AnsiString& Target, int32_t Expected = 0) {
    EXPECT_EQ(RunListExport(db.get(), Target, Args), Expected);
    return ScratchFolder::Read(Target);
  }

  ScratchFolder folder;
  std::unique_ptr<TListMaintain> lists;
  std::unique_ptr<TDBManager> db;
};

TEST_F(BigListExportTest, TheLinesOfManyRecordsAreThoseOfOneRecordAtATime) {
  std::vector<int32_t> reversed;
  for (int32_t en = kRecords; en >= 1; --en) reversed.push_back(en);
  TInt32List all;
  const std::string together = Export(Listed(reversed, all), folder.Name("all.txt"));
  // The same records in two lists short enough to be read one record at a time.
  const std::vector<int32_t> front(reversed.begin(), reversed.begin() + 2000), back(reversed.begin() + 2000, reversed.end());
  TInt32List first, second;
  std::string inTurn = Export(Listed(front, first), folder.Name("front.txt"));
  TListArgs rest = Listed(back, second);
  for (size_t i = 0; i < back.size(); ++i) rest.Likeness[i] = static_cast<float>(2001 + i) / 4096;
  inTurn += Export(rest, folder.Name("back.txt"));
  EXPECT_EQ(std::count(together.begin(), together.end(), '\n'), kRecords);
  EXPECT_EQ(together.substr(0, together.find('\t')), std::to_string(kRecords));
  EXPECT_NE(together.find("\tBlue\r\n"), std::string::npos);
  EXPECT_EQ(together, inTurn);
}

TEST_F(BigListExportTest, ARecordThatCannotBeReadEndsTheExportAndIsNamed) {
  auto* window = new TFormDataMove(Application, "nci", "old.txt", kRecords);
  const std::string older = "older content\r\n";
  const AnsiString target = folder.Write("out/old.txt", older);
  TListArgs args = Columns({lcRecordNumber, 3, 4});
  args.Window = window;
  TScopedFileFaults faults;
  AddFileFault({TFileOperation::Read, "nci.*", EIO, 0, kFailAlways});
  EXPECT_EQ(RunListExport(db.get(), target, args), -2);
  ASSERT_GE(window->ListError->Items().Count(), 1);
  EXPECT_EQ(window->ListError->Items().Strings(0), "Record 1 could not be read");
  ClearFileFaults();
  EXPECT_EQ(ScratchFolder::Read(target), older);
  delete window;
}

}  // namespace
