// A sheet of a workbook made by openpyxl read as an import table: the column headers and the
// types guessed from the columns' number formats, the rows read one by one, empty rows, the
// pictures anchored in a row's cells, and workbooks that cannot be read.
#include "transfer/moduleexcel.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/tests/scratchfolder.h"
#include "platform/rtl/stringlist.h"
#include "platform/spreadsheet/workbook.h"
#include "records/singleentry.h"
#include "transfer/tests/openpyxlbook.h"

namespace {

std::vector<std::string> Texts(const TStrings& List) {
  std::vector<std::string> texts;
  for (int32_t i = 0; i < List.Count(); ++i) texts.push_back(List.Strings(i));
  return texts;
}

class ModuleExcelTest : public testing::Test {
 protected:
  // Opens the workbook Body makes and chooses its sheet "Data"; the header names.
  std::vector<std::string> Open(const std::string& Body) {
    const std::string name = folder.Name("book.xlsx");
    MakeWorkbook(name, "ws.title = 'Data'\n" + Body);
    TStringList sheets, names;
    module.ConnectToDatabase(name, &sheets);
    EXPECT_EQ(Texts(sheets), std::vector<std::string>{"Data"});
    module.GetFieldNames("DATA", &names);
    return Texts(names);
  }
  // The next row's values of the columns (0-based) and its picture's colour byte, if any.
  bool Read(std::vector<int32_t> Columns, std::vector<std::string>& Values, const TSheetPicture*& Picture) {
    TStringList row;
    for (int32_t c : Columns) row.Add(std::to_string(c));
    const bool read = module.GetData(row, Picture);
    Values = Texts(row);
    return read;
  }

  ScratchFolder folder;
  TModuleExcel module;
};

TEST_F(ModuleExcelTest, EmptyHeadersAreNamedAndTrailingOnesDropped) {
  EXPECT_EQ(Open("ws['A1'] = 'Name'\nws['C1'] = ' Mass '\nws['A2'] = 'x'\nws['F2'] = 1"),
            (std::vector<std::string>{"Name", "Noname1", "Mass"}));
  EXPECT_EQ(module.HeaderNames().Count(), ExcelHeaderColumns);
}

TEST_F(ModuleExcelTest, TypesAreGuessedFromTheColumnsNumberFormats) {
  Open(
      "for col, fmt in enumerate(['0.00', '0', 'TEXT', 'DATE', 'General', 'time', '#,##0.0'], 1):\n"
      "    ws.cell(1, col, 'c%d' % col)\n"
      "    ws.cell(2, col, 1.5).number_format = fmt\n");
  const std::vector<int32_t> expected{ftv::Real,       ftv::Integer, ftv::Text,      ftv::Date,
                                      ftv::ANSIString, ftv::Date,    ftv::ANSIString};
  EXPECT_EQ(std::vector<int32_t>(module.FieldTypes().begin(), module.FieldTypes().begin() + 7), expected);
}

TEST_F(ModuleExcelTest, FourDataRowsAreReadFromRowTwoToFiveAndAnEmptyRowGivesNothing) {
  Open(
      "ws.append(['Name', 'Mass'])\n"
      "for r in [['a', 1], ['b\\r\\n', 2.5], [None, None], ['d', 4]]:\n"
      "    ws.append(r)\n");
  EXPECT_EQ(module.GetRecordCount(), 4);
  std::vector<std::string> values;
  const TSheetPicture* picture = nullptr;
  ASSERT_TRUE(Read({0, 1}, values, picture));
  EXPECT_EQ(module.CellCount(), 2);
  EXPECT_EQ(values, (std::vector<std::string>{"a", "1"}));
  ASSERT_TRUE(Read({1, 0}, values, picture));
  EXPECT_EQ(values, (std::vector<std::string>{"2.5", "b"}));
  EXPECT_FALSE(Read({0, 1}, values, picture));
  EXPECT_EQ(values, (std::vector<std::string>{"", ""}));
  ASSERT_TRUE(Read({0, 1}, values, picture));
  EXPECT_EQ(module.CellCount(), 5);
  EXPECT_EQ(values, (std::vector<std::string>{"d", "4"}));
  EXPECT_EQ(picture, nullptr);

  // References by name, when they are not all column numbers; an unknown name gives nothing.
  module.SetCellCount(1);
  TStringList named;
  named.Add("Mass");
  named.Add("Price");
  ASSERT_TRUE(module.GetData(named, picture));
  EXPECT_EQ(Texts(named), (std::vector<std::string>{"1", ""}));
}

TEST_F(ModuleExcelTest, OnlyTheFirstPictureAnchoredAtAReadCellOfTheRowIsTaken) {
  Open(
      "ws.append(['Name', 'Structure', 'Other'])\nws.append(['a', None, 'x'])\nws.append(['b', None, "
      "'y'])\n" +
      PythonPicture("red", "B3") + PythonPicture("blue", "A3") + PythonPicture("green", "C2"));
  ASSERT_EQ(module.ObjectCount(), 3);
  std::vector<std::string> values;
  const TSheetPicture* picture = nullptr;
  // Row 2: its picture sits in column C, which is not read.
  ASSERT_TRUE(Read({0, 1}, values, picture));
  EXPECT_EQ(picture, nullptr);
  // Row 3: the columns are looked at in order, so A3's picture is taken and B3's ignored.
  ASSERT_TRUE(Read({0, 1}, values, picture));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->Row, 3);
  EXPECT_EQ(picture->Column, 1);
  EXPECT_EQ(picture->ImageType, "png");
}

TEST_F(ModuleExcelTest, FilesThatAreNoWorkbooksRaiseTheReadersError) {
  const std::string xls = folder.Name("old.xls");
  std::ofstream(xls, std::ios::binary)
      << std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) << std::string(504, '\0');
  EXPECT_THROW(module.ConnectToDatabase(xls, nullptr), ESpreadsheetError);
  const std::string book = folder.Name("book.xlsx");
  MakeWorkbook(book, "ws['A1'] = 'Name'");
  const std::string whole = ScratchFolder::Read(book);
  const std::string cut = folder.Name("cut.xlsx");
  std::ofstream(cut, std::ios::binary) << whole.substr(0, whole.size() / 2);
  EXPECT_THROW(module.ConnectToDatabase(cut, nullptr), ESpreadsheetError);
  module.ConnectToDatabase(book, nullptr);
  EXPECT_THROW(module.GetFieldNames("Nothing", nullptr), ESpreadsheetError);
  EXPECT_EQ(module.GetRecordCount(), 0);
}

}  // namespace
