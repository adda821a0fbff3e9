// The started program and spreadsheet workbooks made and read by Debian's openpyxl: File > Open of
// a workbook makes a database of its name from its columns; File > Import of "MS Excel" shows
// "Import data" with its connections and ends in "Import results"; File > Export of "MS Excel"
// writes the shown records with their structures drawn, and File > Import to a new DB reads them
// back. With ZARN_SCREENSHOT_DIR set, the screen is saved at each step (run it under a virtual X
// server with the xcb platform to see the real windows).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/tests/mainwindowwalk.h"
#include "core/programoptions.h"
#include "core/ui/graphmatch.h"
#include "core/undef.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "forms/testing/fixturedatabase.h"
#include "platform/gui/rxctrls.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/threads.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "schema/tableview.h"
#include "shell/ui/mainform.h"
#include "transfer/tests/openpyxlbook.h"
#include "transfer/ui/formselectfield.h"
#include "transfer/ui/formselectimport.h"

namespace {

// A database of Fields (name and type after the three fixed ones); Fill puts each record's values
// into the record buffer, for Count records.
AnsiString MakeDatabase(const AnsiString& Folder, const AnsiString& Name,
                        const std::vector<std::pair<const char*, int32_t>>& Fields, int32_t Count,
                        const std::function<void(TFullEntryContent&, int32_t)>& Fill) {
  // The list below holds bare pointers, so defs owns the definitions and has to stay alive while
  // the database is made from them.
  std::vector<std::unique_ptr<TSingleBase>> defs;
  for (const auto& [field, type] : Fields) {
    defs.push_back(std::make_unique<TSingleBase>());
    defs.back()->FieldName = field;
    defs.back()->FieldType = type;
    // The size is taken after push_back, so the first field gets id 4, the second 5, and so on. It
    // sits at content index 3, behind the three fixed fields, so in these databases an id is its
    // index plus one.
    defs.back()->ThisID = static_cast<int32_t>(defs.size()) + 3;
  }
  TList list;
  for (auto& d : defs) list.Add(d.get());
  auto db = CreateFixtureDatabase(Folder, Name, list);
  // The path is read while the manager still exists, because db is destroyed before the function
  // returns.
  const AnsiString base = db->BaseName();
  TFullEntryContent& e = *db->FOneEntry;
  for (int32_t k = 1; k <= Count; ++k) {
    // One record buffer serves all records, and Fill may set only some of its fields. Without this
    // clearing, a field that Fill leaves alone would carry the previous record's value into the
    // next one.
    for (int32_t i = 0; i < e.Count(); ++i) e.EntryContent(i)->EntryZero(false, "");
    Fill(e, k);
    // Record numbers count from 1, so the append must return k itself; another number means that
    // an append failed or that the database was not empty.
    EXPECT_EQ(db->AppendEntry(true), k);
  }
  // The manager goes away here so that the program under test does not open the files while this
  // one still holds them.
  db.reset();
  return base;
}

// Field Field of every record as the engine shows it.
std::vector<std::string> Column(TDBManager& DB, int32_t Field) {
  // Records are read in physical order into a content of its own, not into the manager's
  // FOneEntry, so neither the window's sorting nor its current record plays a part in the result.
  std::vector<std::string> values;
  TFullEntryContent content(DB.FDBContent.get(), DB.FAllList, 0, 0);
  for (int32_t k = 1; k <= DB.NTotalPhysical(); ++k) {
    EXPECT_TRUE(DB.ReadExternalContent(k, &content));
    TSingleEntry* value = content.EntryContent(Field);
    // A filled real field is turned into text by RealToText, so 12.5 gives "12.5" and 8 gives "8"
    // whatever the field's display format. An empty one takes the GridString path with the other
    // types and is expected as "".
    const bool real = value->FFieldType == ftv::Real && !value->IsEmpty();
    values.push_back(real ? RealToText(value->AsSingle()) : value->GridString(-1));
  }
  return values;
}

std::vector<std::string> FieldNames(const TDBManager& DB) {
  std::vector<std::string> names;
  // Indexes 0 to 2 are the fixed structure, formula and molecular weight, so the names begin with
  // the first field of the user's own.
  for (int32_t i = 3; i < DB.FDBContent->Count(); ++i) names.push_back(DB.FDBContent->GetItem(i)->FieldName);
  return names;
}

// Tests change the process-wide program options freely: SetUp keeps a copy and TearDown puts it
// back, so a setting such as ImportDouplicated does not reach the next test. The import log goes
// to the test's own folder.
class ProgramSpreadsheetTest : public MainWindowWalkTest {
 protected:
  void SetUp() override {
    MainWindowWalkTest::SetUp();
    saved = ProgramOptions();
    ProgramOptions().ImportLogFileName = folder.Name("import.log");
  }
  void TearDown() override {
    ProgramOptions() = saved;
    MainWindowWalkTest::TearDown();
  }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const TMessageBoxRequest& request : boxes->Requests()) texts.push_back(request.Text);
    return texts;
  }
  // File > Open of an import file through its filter entry (2 SD file, 3 MS Excel, 4 text).
  static void OpenImportFile(const AnsiString& FileName, int32_t FilterIndex) {
    // The hook answers the dialog in the user's place, so it must be set before the menu item is
    // picked, and it is removed right after so that later dialogs are not answered with this file.
    // Filter indexes count from 1: the checked ending holds the last three entries, which makes SD
    // 2, Excel 3 and text 4 only while exactly one entry stands before them.
    TCommonDialog::SetExecuteHook([FileName, FilterIndex](TCommonDialog* dialog) {
      auto* open = static_cast<TOpenDialog*>(dialog);
      EXPECT_TRUE(
          open->Filter().ends_with("|SD file (*.sdf)|*.sdf|MS Excel (*.xlsx)|*.xlsx|Tab-delimited text with "
                                   "field names at first line (*.txt)|*.txt"))
          << open->Filter();
      open->SetFileName(FileName);
      open->SetFilterIndex(FilterIndex);
      return true;
    });
    gui_test::PickMenuItem(MainZarnForm->FileOpenItem);
    TCommonDialog::SetExecuteHook(nullptr);
    gui_test::ProcessEvents();
  }
  // The database Base opened from the command line, in update mode.
  TMDIChild* StartForUpdate(const AnsiString& Base) const {
    // Gives null both when the database does not open and when the switch fails to turn updating
    // on, so callers need a single check before they import.
    TMDIChild* child = StartWithDatabase(Base + ".zov", folder.Path());
    if (!child) return nullptr;
    child->rxSwitchUpdate->SetStateOn(true);
    gui_test::ProcessEvents();
    return child->UpdateEnable() ? child : nullptr;
  }
  TProgramOptions saved;
};

TEST_F(ProgramSpreadsheetTest, FileOpenOfAWorkbookMakesADatabaseOfItsColumnsAndRows) {
  // The backslash of maleic acid passes two levels of escaping: four in the C++ literal are two in
  // the Python script and one in the cell. The Price column mixes the whole number 8 with
  // fractions and still has to become one Real field.
  MakeWorkbook(folder.Name("compounds.xlsx"),
               "ws.append(['Name', 'SMILES', 'Molecular weight', 'Price'])\n"
               "for r in [['fumaric acid', 'OC(=O)/C=C/C(=O)O', 116.07, 12.5], ['maleic acid', "
               "'OC(=O)/C=C\\\\C(=O)O', "
               "116.07, 8], ['ethanol', 'CCO', 46.07, 3.25]]:\n"
               "    ws.append(r)\n"
               "for row in ws.iter_rows(min_row=2, min_col=4, max_col=4):\n"
               "    row[0].number_format = '0.00'\n");
  StartWithoutDatabase();
  OpenImportFile(folder.Name("compounds.xlsx"), 3);
  TMDIChild* child = MainZarnForm->FindOpenDatabase(folder.Name("compounds.zov"));
  ASSERT_NE(child, nullptr);
  TDBManager& db = *child->Manager();
  // "Molecular weight" is missing from the expected names because no user field is made for a
  // column named like a fixed field. Price therefore stands at index 5, right after SMILES at 4.
  EXPECT_EQ(FieldNames(db), (std::vector<std::string>{"Name", "SMILES", "Price"}));
  EXPECT_EQ(db.FDBContent->GetItem(5)->FieldType, ftv::Real);
  ASSERT_EQ(db.NTotalPhysical(), 3);
  EXPECT_EQ(Column(db, 3), (std::vector<std::string>{"fumaric acid", "maleic acid", "ethanol"}));
  EXPECT_EQ(Column(db, 4), (std::vector<std::string>{"OC(=O)/C=C/C(=O)O", "OC(=O)/C=C\\C(=O)O", "CCO"}));
  EXPECT_EQ(Column(db, 5), (std::vector<std::string>{"12.5", "8", "3.25"}));
  EXPECT_EQ(child->ENumerator()->Count(), 3);
  // The default form was rebuilt for the new fields, and the window no longer counts as empty.
  std::vector<int32_t> shown;
  // Table view entries count from 1. A window without a table view leaves the list empty, and the
  // searches below then fail instead of reading through null.
  for (uint32_t i = 1; child->ViewTable() && i <= child->ViewTable()->DataCount(); ++i)
    shown.push_back(child->ViewTable()->GetData(i).FieldID);
  // The ids looked for are 4, 5 and 7, not 4 to 6, so in an imported database an id cannot be
  // worked out from the field's index as it can in MakeDatabase.
  for (int32_t id : {4, 5, 7}) EXPECT_NE(std::find(shown.begin(), shown.end(), id), shown.end()) << id;
  EXPECT_FALSE(child->IsEmptyBase());
  EXPECT_EQ(Boxes(), std::vector<std::string>{"It has been imported 3 records."});
  ASSERT_EQ(ImportResults().size(), 1u);
  const std::string log = ImportResults()[0]->MemoText->Lines().Text();
  EXPECT_NE(log.find("Record number=3 was appended"), std::string::npos) << log;
  EXPECT_NE(log.find("after the import: 3"), std::string::npos) << log;
  CloseImportResults();
  Shot("spreadsheet_1_opened_workbook.png");
}

TEST_F(ProgramSpreadsheetTest, FileImportOfAWorkbookConnectsItsColumnsInImportData) {
  // The fields get indexes 3 to 7 in this order: ID, Name, MOLECULAR WEIGHT, WEIGHT KG, Price. The
  // one record sets only ID and Name, so its WEIGHT KG starts out empty, which the check of field
  // 6 relies on.
  const AnsiString base = MakeDatabase(folder.Path(), "stock",
                                       {{"ID", ftv::Integer},
                                        {"Name", ftv::ANSIString},
                                        {"MOLECULAR WEIGHT", ftv::Real},
                                        {"WEIGHT KG", ftv::Real},
                                        {"Price", ftv::Real}},
                                       1, [](TFullEntryContent& e, int32_t) {
                                         e.EntryContent(3)->SetIntegerValue(1);
                                         e.EntryContent(4)->SetStringValue("old");
                                       });
  // Row ID 1 repeats the stored key, and the row of None values leaves a blank line inside the
  // table that must neither become a record nor end the import before row 3.
  MakeWorkbook(folder.Name("prices.xlsx"),
               "ws.title = 'Prices'\nws.append(['ID', 'Name', 'WEIGHT', 'Price'])\n"
               "for r in [[1, 'first', 2.5, 10], [2, 'second', 3, 20], [None, None, None, None], [3, "
               "'third', 4, 30]]:\n"
               "    ws.append(r)\n");
  // With this value, a row whose key is already in the database is skipped and the stored record
  // stays as it was.
  ProgramOptions().ImportDouplicated = 3;
  TMDIChild* child = StartForUpdate(base);
  ASSERT_NE(child, nullptr);

  // Both answers are set up before the menu item is picked, because the dialogs are modal and run
  // inside that pick.
  AnswerFileDialog(folder.Name("prices.xlsx"), "MS Excel", "spreadsheet_2_import_file.png");
  // A failed ASSERT inside the handler leaves only the handler, and a dialog that never opens
  // would not run it at all; the flag turns that second case into a failure.
  bool shown = false;
  gui_test::OnNextModal([&shown](TForm* form) {
    auto* dialog = dynamic_cast<TFormSelectImport*>(form);
    ASSERT_NE(dialog, nullptr);
    shown = true;
    EXPECT_EQ(dialog->Caption(), "Import data");
    EXPECT_EQ(dialog->ListTables->Items().Strings(0), "Prices");
    EXPECT_EQ(dialog->ComboIDField->Items().Strings(dialog->ComboIDField->ItemIndex()), "ID");
    // ID, Name and Price by their names; WEIGHT to the nearer "WEIGHT KG".
    const std::vector<int32_t> matches{0, 1, 3, 4};
    // Matches count the user's fields from 0: ID 0, Name 1, MOLECULAR WEIGHT 2, WEIGHT KG 3, Price
    // 4. Column WEIGHT could go to 2 or 3 and must take 3, so 2 is absent from the list.
    for (int32_t i = 0; i < 4; ++i)
      EXPECT_EQ(dialog->GraphMatch->Match(static_cast<uint32_t>(i)), matches[i]) << i;
    Shot("spreadsheet_3_import_data.png");
    gui_test::Click(dialog->BitImport);
  });
  gui_test::PickMenuItem(MainZarnForm->FileImportItem);
  gui_test::ProcessEvents();
  EXPECT_TRUE(shown);
  TDBManager& db = *child->Manager();
  ASSERT_EQ(db.NTotalPhysical(), 3);
  // "old" shows that the skipped row did not overwrite the record: the sheet has "first" and
  // weight 2.5 for ID 1, yet the name stays and the weight below is still empty.
  EXPECT_EQ(Column(db, 4), (std::vector<std::string>{"old", "second", "third"}));
  EXPECT_EQ(Column(db, 6), (std::vector<std::string>{"", "3", "4"}));
  // The 3 in this message is not the number of appended records, which is 2 here; the log lines
  // below give skipped and appended separately.
  EXPECT_EQ(Boxes().back(), "It has been imported 3 records.");
  ASSERT_EQ(ImportResults().size(), 1u);
  TFormTextEdit* results = ImportResults()[0];
  EXPECT_EQ(results->Caption(), "Import results");
  const std::string log = results->MemoText->Lines().Text();
  for (const char* line :
       {"Record ID=1 was skipped", "Record ID=2 was appended", "Record ID=3 was appended", "skipped: 1",
        "appended: 2", "before the import: 1", "after the import: 3", "WEIGHT\tWEIGHT KG"})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  Shot("spreadsheet_4_import_results.png");
}

TEST_F(ProgramSpreadsheetTest, AWorkbookExportedWithStructuresImportsIntoANewDatabaseWithTheSameValues) {
  constexpr int32_t kRecords = 12;
  const AnsiString base = MakeDatabase(
      folder.Path(), "nci", {{"SMILES", ftv::ANSIString}, {"Index", ftv::Integer}, {"AMW", ftv::Real}},
      kRecords, [](TFullEntryContent& e, int32_t k) {
        // Structure, SMILES and AMW come from the same sample record k, and Index repeats k, so a
        // row shifted on the way out or back shows up as a wrong value.
        const TNCIRecord& record = NCISampleRecord(k);
        e.EntryContent(0)->FMolecule = NCIStructure(record);
        e.EntryContent(3)->SetStringValue(record.Item("SMILES"));
        e.EntryContent(4)->SetIntegerValue(k);
        e.EntryContent(5)->SetSingleValue(std::stof(record.Item("AMW")));
      });
  TMDIChild* child = StartWithDatabase(base + ".zov", folder.Path());
  ASSERT_NE(child, nullptr);
  AnswerFileDialog(folder.Name("nci_out"), "MS Excel", "spreadsheet_5_export_file.png");
  gui_test::OnNextModal([](TForm* form) {
    auto* dialog = dynamic_cast<TFormSelectField*>(form);
    ASSERT_NE(dialog, nullptr);
    gui_test::Click(dialog->SpeedSelectAll);
    gui_test::ClickModalButton(form, mrOk);
  });
  gui_test::PickMenuItem(MainZarnForm->FileExportItem);
  // The export runs on its own thread, and the loop below takes this field turning null as its
  // end. Without this check, an export that never started would pass for one that had finished.
  ASSERT_NE(child->FThreadExcel, nullptr);
  EXPECT_TRUE(MainZarnForm->ItemThreadExcel->Visible());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  // The wait needs both the thread and its progress window gone. CheckSynchronize runs the calls
  // that the thread hands to the main thread, and ProcessEvents keeps the windows going; blocking
  // here instead could leave the thread waiting for this one.
  while (child->FThreadExcel != nullptr || Progress(*child) != nullptr) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline);
    CheckSynchronize(10);
    gui_test::ProcessEvents();
  }
  // The streamed Boxes()[0] is evaluated only when the check fails, that is, when there is at
  // least one box.
  EXPECT_TRUE(Boxes().empty()) << Boxes()[0];
  // The dialog was given "nci_out" without an extension, so finding the book here also shows that
  // the export adds .xlsx.
  const std::string book = folder.Name("nci_out.xlsx");
  // openpyxl: the sheet named after the database, the header, a row per record, and a picture in
  // the structure cell of each row.
  const TProcessResult read = RunOpenpyxl(
      "ws = openpyxl.load_workbook(sys.argv[1])['nci']\n"
      "print([c.value for c in ws[1]])\n"
      "print(ws.max_row, ws['D2'].value, ws['E3'].value, ws['F2'].value)\n"
      "print(sorted((i.anchor._from.row + 1, i.anchor._from.col + 1) for i in ws._images))\n",
      {book});
  ASSERT_EQ(read.ExitCode, 0) << read.Error;
  const std::vector<std::string> lines = Lines(read.Output);
  ASSERT_EQ(lines.size(), 3u) << read.Output;
  EXPECT_EQ(lines[0], "['Structure', 'Brutto-formula', 'Molecular weight', 'SMILES', 'Index', 'AMW']");
  // Only the row count is compared: 12 records and the header give "13 ". The three characters fit
  // a two-digit count, so kRecords has to stay between 9 and 98.
  EXPECT_EQ(lines[1].substr(0, 3), std::to_string(kRecords + 1) + " ");
  std::string anchors = "[";
  // Builds the list as Python prints it, "[(2, 1), (3, 1), ... (13, 1)]". openpyxl's anchors count
  // from 0, so the script adds 1 to give sheet rows and columns; row 1 is the header and has no
  // picture.
  for (int32_t row = 2; row <= kRecords + 1; ++row)
    anchors += (row > 2 ? ", (" : "(") + std::to_string(row) + ", 1)";
  EXPECT_EQ(lines[2], anchors + "]");
  // Beside the screenshots, the workbook itself, to be looked at in a spreadsheet program.
  if (const char* dir = std::getenv("ZARN_SCREENSHOT_DIR"))
    std::filesystem::copy_file(book, std::string(dir) + "/spreadsheet_export.xlsx",
                               std::filesystem::copy_options::overwrite_existing);

  AnswerFileDialog(book, "MS Excel", "spreadsheet_6_import_new.png");
  gui_test::PickMenuItem(MainZarnForm->ImporttoanewDB1);
  gui_test::ProcessEvents();
  TMDIChild* copy = MainZarnForm->FindOpenDatabase(folder.Name("nci_out.zov"));
  ASSERT_NE(copy, nullptr);
  TDBManager& made = *copy->Manager();
  EXPECT_EQ(FieldNames(made), (std::vector<std::string>{"SMILES", "Index", "AMW"}));
  ASSERT_EQ(made.NTotalPhysical(), kRecords);
  // Both sides go through Column while the source database is still open, so the reals are
  // compared as the text the engine shows, not bit by bit.
  for (int32_t f = 0; f < 3; ++f) EXPECT_EQ(Column(made, 3 + f), Column(*child->Manager(), 3 + f)) << f;
  CloseImportResults();
  Shot("spreadsheet_7_imported_copy.png");
}

// Fumaric and maleic acid differ only in their double bond's geometry: with duplicates skipped by
// their SMILES as key, both stay and only the repeated line is skipped.
TEST_F(ProgramSpreadsheetTest, BothAcidsStayWhenDuplicatesAreSkipped) {
  // With a count of 0 the fill function is never called; the database has its fields but no
  // records, so the repeated key can only come from the workbook itself.
  const AnsiString base =
      MakeDatabase(folder.Path(), "acids", {{"SMILES", ftv::ANSIString}, {"Name", ftv::ANSIString}}, 0,
                   [](TFullEntryContent&, int32_t) {});
  MakeWorkbook(folder.Name("acids.xlsx"),
               "ws.append(['SMILES', 'Name'])\n"
               "for r in [['OC(=O)/C=C/C(=O)O', 'fumaric acid'], ['OC(=O)/C=C\\\\C(=O)O', 'maleic acid'], "
               "['OC(=O)/C=C/C(=O)O', 'fumaric acid again']]:\n"
               "    ws.append(r)\n");
  ProgramOptions().ImportDouplicated = 3;
  TMDIChild* child = StartForUpdate(base);
  ASSERT_NE(child, nullptr);
  AnswerFileDialog(folder.Name("acids.xlsx"), "MS Excel", "");
  gui_test::OnNextModal([](TForm* form) {
    auto* dialog = dynamic_cast<TFormSelectImport*>(form);
    ASSERT_NE(dialog, nullptr);
    // This table has no ID field, so the key is chosen by hand; it decides which rows count as
    // duplicates and must be set before the import button is clicked.
    dialog->ComboIDField->SetItemIndex(dialog->ComboIDField->Items().IndexOf("SMILES"));
    gui_test::Click(dialog->BitImport);
  });
  gui_test::PickMenuItem(MainZarnForm->FileImportItem);
  gui_test::ProcessEvents();
  TDBManager& db = *child->Manager();
  // The keys of the first two rows differ in a single character, slash against backslash, and both
  // stay. The third row equals the first and is dropped, so "fumaric acid again" is not among the
  // names.
  EXPECT_EQ(Column(db, 3), (std::vector<std::string>{"OC(=O)/C=C/C(=O)O", "OC(=O)/C=C\\C(=O)O"}));
  EXPECT_EQ(Column(db, 4), (std::vector<std::string>{"fumaric acid", "maleic acid"}));
}

TEST_F(ProgramSpreadsheetTest, FileOpenOfATextTableMakesADatabaseOfItsColumns) {
  // The stream is a temporary that is destroyed at the end of this statement, so the file is
  // flushed and closed before the program opens it.
  std::ofstream(folder.Name("acids.txt"), std::ios::binary)
      << "Name\tSMILES\r\nfumaric acid\tOC(=O)/C=C/C(=O)O\r\nmaleic acid\tOC(=O)/C=C\\C(=O)O\r\n";
  StartWithoutDatabase();
  OpenImportFile(folder.Name("acids.txt"), 4);
  TMDIChild* child = MainZarnForm->FindOpenDatabase(folder.Name("acids.zov"));
  ASSERT_NE(child, nullptr);
  TDBManager& db = *child->Manager();
  // A text table gets a FILENAME field ahead of its own columns and its names in capitals, so
  // SMILES is at index 5 here, not 4. Each record's FILENAME holds the file's name without the
  // folder.
  EXPECT_EQ(FieldNames(db), (std::vector<std::string>{"FILENAME", "NAME", "SMILES"}));
  EXPECT_EQ(Column(db, 3), (std::vector<std::string>{"acids.txt", "acids.txt"}));
  EXPECT_EQ(Column(db, 5), (std::vector<std::string>{"OC(=O)/C=C/C(=O)O", "OC(=O)/C=C\\C(=O)O"}));
  EXPECT_EQ(child->ENumerator()->Count(), 2);
  EXPECT_FALSE(child->IsEmptyBase());
  // Unlike the workbook, which reports its record count in a message box, the text table is
  // expected to open without any.
  EXPECT_TRUE(Boxes().empty()) << Boxes()[0];
  Shot("spreadsheet_8_opened_text_table.png");
}

}  // namespace
