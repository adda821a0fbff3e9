// The document window's table imports: fields made from a workbook's columns, a workbook into a
// new database without the dialog, workbooks that cannot be read, and tab-delimited text files,
// one or a whole folder, into a new database.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/programoptions.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "transfer/tests/openpyxlbook.h"
#include "transfer/ui/tableimport.h"
#include "transfer/ui/tests/importwindow.h"

namespace {

// Each test opens a window over a scratch database, writes its input files into the same scratch
// folder and calls the import directly. The outcome is then judged from outside, by field names,
// cell values, message boxes and the results windows still open. FieldNames and Values read
// through the window, so OpenNew or OpenFilled has to run before them.
class ImportTableTest : public ImportWindowTest {
 protected:
  std::vector<std::string> FieldNames() const {
    std::vector<std::string> names;
    // The first three fields are the fixed ones a new database starts with, so the list holds just
    // what an import added.
    for (int32_t i = 3; i < db()->FDBContent->Count(); ++i)
      names.push_back(db()->FDBContent->GetItem(i)->FieldName);
    return names;
  }
  // One grid text a record, in record order from 1. An unknown field gives "?" for each record, so
  // a missing field shows as a plain mismatch and index -1 is never used.
  std::vector<std::string> Values(const std::string& Field) const {
    const int32_t f = db()->FDBContent->FindField(Field, -1);
    std::vector<std::string> values;
    TFullEntryContent content(db()->FDBContent.get(), db()->FAllList, 0, 0);
    for (int32_t k = 1; k <= db()->NTotalPhysical(); ++k) {
      EXPECT_TRUE(db()->ReadExternalContent(k, &content));
      values.push_back(f >= 0 ? content.EntryContent(f)->GridString(-1) : "?");
    }
    return values;
  }
};

TEST_F(ImportTableTest, ColumnsBecomeFieldsWithUniqueNamesAndWithoutComputedOnes) {
  OpenNew();
  TStringList columns;
  for (const char* name :
       {"Name", " ", "name", "Mol Weight", "Molecular weight", "BruttoFormula", "structure", "Mass"})
    columns.AddObject(name, IntToObj(6));
  // The object of a column carries its field type; index 7 is "Mass", the last of the eight
  // columns.
  columns.SetObjects(7, IntToObj(ftv::Real));
  CreateFieldsFromColumns(*child, columns);
  // "Name" and "name" count as the same name although their case differs, so both get a number.
  // The blank header becomes "Noname1", and "Molecular weight", "BruttoFormula" and "structure"
  // make no field.
  EXPECT_EQ(FieldNames(), (std::vector<std::string>{"Name1", "Noname1", "Name2", "Mol Weight", "Mass"}));
  // Item 7 is "Mass": three fixed fields, then the fifth of the new ones (3 + 4).
  EXPECT_EQ(db()->FDBContent->GetItem(7)->FieldType, ftv::Real);
  // A database that has its fields keeps them.
  CreateFieldsFromColumns(*child, columns);
  EXPECT_EQ(FieldNames().size(), 5u);
}

TEST_F(ImportTableTest, AWorkbookFillsANewDatabaseWithoutTheDialog) {
  OpenNew();
  child->SetIsEmptyBase(true);
  // The None header cell leaves the second column without a name, and the import has to keep its
  // values all the same.
  MakeWorkbook(folder.Name("book.xlsx"),
               "ws.append(['Name', None, 'Mass'])\nws.append(['a', 'x', 1.5])\nws.append(['b', 'y', 2])");
  EXPECT_TRUE(ImportExcel(*child, folder.Name("book.xlsx"), true));
  EXPECT_EQ(FieldNames(), (std::vector<std::string>{"Name", "Noname1", "Mass"}));
  EXPECT_EQ(Values("Noname1"), (std::vector<std::string>{"x", "y"}));
  EXPECT_FALSE(child->IsEmptyBase());
  // The header row is not counted: three rows in the sheet make two records.
  EXPECT_EQ(Boxes(), std::vector<std::string>{"It has been imported 2 records."});
  EXPECT_EQ(Results().size(), 1u);
}

// Make writes the unreadable workbook to File; Good is the path of a readable one it may start
// from.
struct TBadBook {
  const char* Name;
  std::function<void(const std::string& File, const std::string& Good)> Make;
};

class ImportBadBookTest : public ImportTableTest, public testing::WithParamInterface<TBadBook> {};

TEST_P(ImportBadBookTest, ShowsTheReadersErrorAndImportsNothing) {
  OpenNew();
  const std::string good = folder.Name("good.xlsx");
  MakeWorkbook(good, "ws.append(['Name'])\nws.append(['a'])");
  const std::string bad = folder.Name(std::string(GetParam().Name) + ".xlsx");
  GetParam().Make(bad, good);
  EXPECT_FALSE(ImportExcel(*child, bad, true));
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_NE(Boxes()[0].find(bad), std::string::npos) << Boxes()[0];
  // Just the fixed fields are there, so the failure left no field behind either.
  EXPECT_EQ(db()->FDBContent->Count(), 3);
  EXPECT_EQ(db()->NTotalPhysical(), 0);
}

// Name serves both as the test's name and as the file's, so it has to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, ImportBadBookTest,
    testing::Values(TBadBook{"RenamedXls",
                             [](const std::string& File, const std::string&) {
                               // An .xlsx file is a zip package, and these bytes do not begin one.
                               std::ofstream(File, std::ios::binary)
                                   << std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)
                                   << std::string(1000, '\0');
                             }},
                    TBadBook{"Truncated",
                             [](const std::string& File, const std::string& Good) {
                               const std::string whole = ImportFileText(Good);
                               // A zip archive keeps its directory at the end, so cutting off the
                               // last third loses it while the start still looks right.
                               std::ofstream(File, std::ios::binary) << whole.substr(0, whole.size() * 2 / 3);
                             }},
                    TBadBook{"ZipBomb",
                             [](const std::string& File, const std::string& Good) {
                               // The sheet's part inflates to far more than the reader accepts.
                               const TProcessResult made = RunOpenpyxl(
                                   "import zipfile\nsrc = zipfile.ZipFile(sys.argv[1])\n"
                                   "out = zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED)\n"
                                   "for item in src.infolist():\n"
                                   "    data = src.read(item.filename)\n"
                                   "    if item.filename == 'xl/worksheets/sheet1.xml':\n"
                                   "        data = data.replace(b'</worksheet>', b'<!--' + b' ' * (50 << 20) "
                                   "+ b'--></worksheet>')\n"
                                   "    out.writestr(item, data)\nout.close()\n",
                                   {Good, File});
                               // The padding is 50 << 20, or 52,428,800 spaces, which deflate to a
                               // small file. A failed ASSERT leaves this lambda only; the test
                               // body goes on.
                               ASSERT_EQ(made.ExitCode, 0) << made.Error;
                             }}),
    [](const testing::TestParamInfo<TBadBook>& p) { return std::string(p.param.Name); });

TEST_F(ImportTableTest, AWorkbookNeedsUpdateMode) {
  OpenFilled(2);
  SwitchUpdate(*child, false);
  MakeWorkbook(folder.Name("book.xlsx"), "ws.append(['SMILES'])\nws.append(['CCO'])");
  // Counted here so that the check below sees the import's own box alone.
  const size_t before = Boxes().size();
  EXPECT_FALSE(ImportExcel(*child, folder.Name("book.xlsx"), true));
  EXPECT_EQ(db()->NTotalPhysical(), 2);
  EXPECT_EQ(Boxes().size(), before + 1);
  EXPECT_TRUE(Results().empty());
}

TEST_F(ImportTableTest, TextFilesOfAFolderGiveEachRecordItsFileName) {
  OpenNew();
  WriteImportFile(folder.Name("b.txt"), "Name\tSMILES\r\nethanol\tCCO\r\nmethanol\tCO\r\n");
  WriteImportFile(folder.Name("a.TXT"), "name\tNote\nbenzene\taromatic\n");
  // A file without data rows adds no record, yet its column still becomes a field.
  WriteImportFile(folder.Name("c.txt"), "Name\tOnly header\n");
  WriteImportFile(folder.Name("d.csv"), "Name\nnot read\n");
  // Naming b.txt with the last argument true also takes in a.TXT and c.txt: the extension matches
  // in either case, and d.csv is passed over.
  EXPECT_TRUE(importText(*child, folder.Name("b.txt"), true));
  // Field names come out in upper case and sorted, and "Name" and "name" share one field.
  EXPECT_EQ(FieldNames(), (std::vector<std::string>{"FILENAME", "NAME", "NOTE", "SMILES", "ONLY HEADER"}));
  // The files are read in name order, not starting with the one that was passed.
  EXPECT_EQ(Values("FILENAME"), (std::vector<std::string>{"a.TXT", "b.txt", "b.txt"}));
  EXPECT_EQ(Values("NAME"), (std::vector<std::string>{"benzene", "ethanol", "methanol"}));
  EXPECT_EQ(Values("SMILES"), (std::vector<std::string>{"", "CCO", "CO"}));
  EXPECT_TRUE(Boxes().empty()) << Boxes()[0];
}

TEST_F(ImportTableTest, TextColumnsWithoutAFieldAreNamedAndAnUnreadableFileFails) {
  OpenNew();
  WriteImportFile(folder.Name("first.txt"), "Name\nethanol\n");
  ASSERT_TRUE(importText(*child, folder.Name("first.txt"), false));
  WriteImportFile(folder.Name("second.txt"), "Name\tPrice\nwater\t1\n");
  // The database has its fields by now, so "Price" finds none: the record is stored without it,
  // the call succeeds and one box names the column.
  EXPECT_TRUE(importText(*child, folder.Name("second.txt"), false));
  EXPECT_EQ(Values("NAME"), (std::vector<std::string>{"ethanol", "water"}));
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_NE(Boxes()[0].find("PRICE"), std::string::npos) << Boxes()[0];
  EXPECT_FALSE(importText(*child, folder.Name("missing.txt"), false));
  EXPECT_EQ(db()->NTotalPhysical(), 2);
  EXPECT_NE(Boxes().back().find("missing.txt"), std::string::npos) << Boxes().back();
}

}  // namespace
