// The started program with a format plug-in in its plug-in folder and the exchange library beside
// it: File > Export and File > Import list the plug-in's format, an export through it and an import
// of its file into a new database give the same records; File > "Export to Excel/Access" and
// "Import Excel/Access files" run the exchange library, whose workbooks openpyxl reads.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "app/tests/mainwindowwalk.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "forms/testing/fixturedatabase.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/menus.h"
#include "platform/gui/rxctrls.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/files.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/threads.h"
#include "plugins/custimp.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "shell/ui/mainform.h"
#include "transfer/formatplugins.h"
#include "transfer/tests/openpyxlbook.h"
#include "transfer/ui/formmultimatch.h"
#include "transfer/ui/outsidelibraries.h"
#include "transfer/ui/tests/formatplugin/testformatconfig.h"

namespace {

std::string Structure(TFullEntryContent& Record) {
  TMemoryStream stream;
  Record.GetEntryContent(0)->SaveToStream(stream);
  return std::string(static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
}

// The filter of the next file dialog, which is cancelled.
std::string NextFilter(TMenuItem* Command) {
  std::string filter;
  TCommonDialog::SetExecuteHook([&filter](TCommonDialog* dialog) {
    filter = static_cast<TOpenDialog*>(dialog)->Filter();
    return false;
  });
  gui_test::PickMenuItem(Command);
  TCommonDialog::SetExecuteHook(nullptr);
  gui_test::ProcessEvents();
  return filter;
}

class ProgramExchangeTest : public MainWindowWalkTest {
 protected:
  void SetUp() override {
    LoadSqlExportLibrary();
    MainWindowWalkTest::SetUp();
  }
  void TearDown() override {
    MainWindowWalkTest::TearDown();
    FreeSqlExportLibrary();
  }
  TMDIChild* Start(const AnsiString& Base) {
    TMDIChild* child = StartWithDatabase(Base + ".zov", folder.Path());
    if (child) child->rxSwitchUpdate->SetStateOn(true);
    gui_test::ProcessEvents();
    return child;
  }
};

class ProgramFormatPluginTest : public ProgramExchangeTest {
 protected:
  void SetUp() override {
    const AnsiString plugins = folder.Name("plugins/");
    std::filesystem::create_directories(plugins.c_str());
    pluginPath = plugins + "tp_recordformat.so";
    std::filesystem::copy_file(ZARN_TEST_FORMAT_PLUGIN, pluginPath.c_str());
    library = dlopen(pluginPath.c_str(), RTLD_NOW);
    ASSERT_NE(library, nullptr) << dlerror();
    auto configure = reinterpret_cast<TConfigureTestFormat>(dlsym(library, "ConfigureTestFormat"));
    ASSERT_NE(configure, nullptr);
    TTestFormatConfig config;
    config.Fields[0] = {"SMILES", 6};
    config.Fields[1] = {"Index", 5};
    config.FieldCount = 2;
    configure(&config);
    SetProgramFilesFolder(plugins);
    ProgramExchangeTest::SetUp();
  }
  void TearDown() override {
    ProgramExchangeTest::TearDown();
    SetProgramFilesFolder("");
    CustomImportExportRegistry->Clear();
    ImportExportObject().Clear();
    if (library) dlclose(library);
  }
  AnsiString pluginPath;
  void* library = nullptr;
};

TEST_F(ProgramFormatPluginTest, FiveHundredRecordsGoOutThroughThePluginAndComeBackIntoANewDatabase) {
  const AnsiString base = MakeFixtureDatabase(folder.Path(), "nci", 500);
  TMDIChild* source = Start(base);
  ASSERT_NE(source, nullptr);
  const std::string exportFilter = NextFilter(MainZarnForm->FileExportItem);
  EXPECT_NE(exportFilter.find("|Test records (*.trx)|*.trx"), std::string::npos) << exportFilter;
  EXPECT_EQ(exportFilter.find("MS Access"), std::string::npos);

  const std::string file = folder.Name("nci.trx");
  AnswerFileDialog(file, "Test records", "program_format_plugin_export_dialog.png");
  gui_test::OnNextModal([](TForm* form) {
    auto* matching = dynamic_cast<TFormMultiFieldsMatching*>(form);
    ASSERT_NE(matching, nullptr);
    matching->BitAutoMatchClick(matching->BitAutoMatch);
    Shot("program_format_plugin_fields_matching.png");
    matching->BitOK->Click();
  });
  gui_test::PickMenuItem(MainZarnForm->FileExportItem);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(180);
  while ((!source->FCustomListThread.empty() || Progress(*source)) &&
         std::chrono::steady_clock::now() < deadline) {
    CheckSynchronize(10);
    gui_test::ProcessEvents();
  }
  ASSERT_TRUE(source->FCustomListThread.empty());
  // No error box: the end handler's "Can not ..." would tell of a failed export.
  for (const TMessageBoxRequest& request : boxes->Requests())
    EXPECT_EQ(request.Text.find("Can not"), std::string::npos) << request.Text;

  TMDIChild* target = NewDatabase("copy.zov");
  ASSERT_NE(target, nullptr);
  const std::string importFilter = NextFilter(MainZarnForm->FileImportItem);
  EXPECT_NE(importFilter.find("|Test records (*.trx)|*.trx"), std::string::npos) << importFilter;
  AnswerFileDialog(file, "Test records", "program_format_plugin_import_dialog.png");
  gui_test::PickMenuItem(MainZarnForm->FileImportItem);
  gui_test::ProcessEvents();
  Shot("program_format_plugin_imported.png");

  TDBManager& from = *source->Manager();
  TDBManager& to = *target->Manager();
  ASSERT_EQ(to.FDBContent->Count(), 5);
  ASSERT_EQ(to.NTotalPhysical(), 500);
  TFullEntryContent a(from.FDBContent.get(), from.FAllList, 0, 0), b(to.FDBContent.get(), to.FAllList, 0, 0);
  for (int32_t k = 1; k <= 500; ++k) {
    ASSERT_TRUE(from.ReadExternalContent(k, &a));
    ASSERT_TRUE(to.ReadExternalContent(k, &b));
    ASSERT_EQ(Structure(a), Structure(b)) << k;
    ASSERT_EQ(a.ContentFromName("SMILES")->AsString(), b.ContentFromName("SMILES")->AsString()) << k;
    ASSERT_EQ(a.ContentFromName("Index")->AsString(), b.ContentFromName("Index")->AsString()) << k;
  }
}

// Without the plug-in, its entries are not listed; with the exchange library beside the program
// its two items show, and without it they are hidden.
TEST_F(ProgramExchangeTest, TheExchangeItemsShowByTheLibraryAndNoPluginEntryWithoutThePlugin) {
  TMDIChild* child = Start(MakeFixtureDatabase(folder.Path(), "nci", 3));
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(NextFilter(MainZarnForm->FileExportItem).find("Test records"), std::string::npos);
  MainZarnForm->UpdateMenuItems(nullptr);
  EXPECT_TRUE(MainZarnForm->ExporttoExcelAccess1->Visible());
  EXPECT_TRUE(MainZarnForm->ImportExcelAccess1->Visible());
  FreeSqlExportLibrary();
  MainZarnForm->UpdateMenuItems(nullptr);
  EXPECT_FALSE(MainZarnForm->ExporttoExcelAccess1->Visible());
  EXPECT_FALSE(MainZarnForm->ImportExcelAccess1->Visible());
}

// The exchange library's export gives a workbook of a header and a row per record (the gross formula
// and the weight first, the fields checked here after them); its import of that
// workbook into an empty database of the same fields appends the same values, and a column named
// after no field is left out.
TEST_F(ProgramExchangeTest, TheExchangeLibraryWritesAWorkbookAndReadsItBack) {
  TMDIChild* child = Start(MakeFixtureDatabase(folder.Path(), "nci", 4));
  ASSERT_NE(child, nullptr);
  const std::string book = folder.Name("out.xlsx");
  TCommonDialog::SetExecuteHook([book](TCommonDialog* dialog) {
    static_cast<TOpenDialog*>(dialog)->SetFileName(book);
    return true;
  });
  gui_test::PickMenuItem(MainZarnForm->ExporttoExcelAccess1);
  TCommonDialog::SetExecuteHook(nullptr);
  Shot("program_exchange_export.png");
  const TProcessResult read = RunOpenpyxl(
      "import sys, openpyxl\n"
      "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
      "for row in ws.iter_rows(values_only=True): print('|'.join('' if v is None else str(v) for v in "
      "row[2:]))\n",
      {book});
  ASSERT_EQ(read.ExitCode, 0) << read.Error;
  TDBManager& db = *child->Manager();
  std::string expected = "SMILES|Index\n";
  for (int32_t k = 1; k <= 4; ++k) {
    ASSERT_TRUE(db.ReadEntry(k));
    expected += db.FOneEntry->ContentFromName("SMILES")->AsString() + "|" + std::to_string(k) + "\n";
  }
  EXPECT_EQ(read.Output, expected);

  // The same workbook, with a column of no field, into an empty database of the same fields.
  MakeWorkbook(folder.Name("more.xlsx"), "src = openpyxl.load_workbook('" + book +
                                             "').active\n"
                                             "for i, row in enumerate(src.iter_rows(values_only=True)):\n"
                                             "    ws.append(list(row) + ['Colour' if i == 0 else 'red'])\n");
  TMDIChild* empty = OpenFromFileMenu(MakeFixtureDatabase(folder.Path(), "empty", 0) + ".zov");
  ASSERT_NE(empty, nullptr);
  empty->rxSwitchUpdate->SetStateOn(true);
  gui_test::ProcessEvents();
  TCommonDialog::SetExecuteHook([this](TCommonDialog* dialog) {
    static_cast<TOpenDialog*>(dialog)->SetFileName(folder.Name("more.xlsx"));
    return true;
  });
  gui_test::PickMenuItem(MainZarnForm->ImportExcelAccess1);
  TCommonDialog::SetExecuteHook(nullptr);
  gui_test::ProcessEvents();
  Shot("program_exchange_import.png");
  TDBManager& target = *empty->Manager();
  ASSERT_EQ(target.NTotalPhysical(), 4);
  for (int32_t k = 1; k <= 4; ++k) {
    ASSERT_TRUE(db.ReadEntry(k));
    const AnsiString smiles = db.FOneEntry->ContentFromName("SMILES")->AsString();
    ASSERT_TRUE(target.ReadEntry(k));
    EXPECT_EQ(target.FOneEntry->ContentFromName("SMILES")->AsString(), smiles);
    EXPECT_EQ(target.FOneEntry->ContentFromName("Index")->AsInteger(), k);
  }
}

}  // namespace
