#pragma once
// The started program driven through its main window as a user does: the real file dialogs
// answered, File > New and File > Import, Debian's python3 for the judges.

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/tests/startedprogram.h"
#include "docwindow/ui/mdichild.h"
#include "forms/ui/textedit.h"
#include "platform/gui/application.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/process.h"
#include "platform/rtl/threads.h"
#include "search/advancedsearch.h"
#include "search/ui/sbuild.h"
#include "shell/ui/formradiogroup.h"
#include "shell/ui/mainform.h"

inline TProcessResult Python(const std::vector<AnsiString>& Arguments) {
  TProcessOptions options;
  options.Program = "/usr/bin/python3";
  options.Arguments = Arguments;
  options.CaptureOutput = true;
  options.CaptureError = true;
  return RunProcess(options);
}

// The lines of a program's output, without their carriage returns.
inline std::vector<std::string> Lines(const std::string& Text) {
  std::vector<std::string> lines;
  std::istringstream in(Text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

class MainWindowWalkTest : public StartedProgramTransferTest {
 protected:
  void SetUp() override {
    // The services the program registers before its windows are made.
    RegisterProgramServices();
    StartedProgramTransferTest::SetUp();
  }
  void TearDown() override {
    CloseImportResults();
    StartedProgramTransferTest::TearDown();
  }
  // The "Import results" windows still open.
  static std::vector<TFormTextEdit*> ImportResults() {
    std::vector<TFormTextEdit*> shown;
    for (int32_t i = 0; i < Application->ComponentCount(); ++i)
      if (auto* results = dynamic_cast<TFormTextEdit*>(Application->Components(i))) shown.push_back(results);
    return shown;
  }
  static void CloseImportResults() {
    for (TFormTextEdit* results : ImportResults()) delete results;
  }

  // The program as it starts without a database.
  void StartWithoutDatabase() {
    ASSERT_NE(MainZarnForm, nullptr);
    ASSERT_TRUE(Application->ShowMainForm());
    MainZarnForm->Show();
    MainZarnForm->OpenFirstDatabase({}, folder.Path());
    ASSERT_EQ(MainZarnForm->MDIChildCount(), 0);
  }
  // File > New: the database's name, then its fields as the field dialog proposes them.
  TMDIChild* NewDatabase(const std::string& Name, const std::string& DialogShot = "",
                         const std::string& FieldsShot = "") {
    AnswerFileDialog(folder.Name(Name), "Zarn", DialogShot);
    gui_test::OnNextModal([FieldsShot](TForm* fields) {
      if (!FieldsShot.empty()) Shot(FieldsShot);
      gui_test::ClickModalButton(fields, mrOk);
    });
    gui_test::PickMenuItem(MainZarnForm->FileNewItem);
    gui_test::ProcessEvents();
    return MainZarnForm->FindOpenDatabase(folder.Name(Name));
  }
  // The window's Search > "&Find...": the query form shows for its database.
  static void FindInWindow(TMDIChild* Child) {
    TMenuItem* find = nullptr;
    for (int32_t i = 0; i < Child->Search1->Count(); ++i)
      if (Child->Search1->Items(i)->Name() == "Search2") find = Child->Search1->Items(i);
    ASSERT_NE(find, nullptr);
    ASSERT_EQ(find->Caption(), "&Find...");
    gui_test::PickMenuItem(find);
    gui_test::ProcessEvents();
    ASSERT_TRUE(FormSearch->Visible());
  }
  // The query form's Execu&te, run to its end: the records the search marked.
  static std::set<int32_t> ExecuteQuery() {
    EXPECT_TRUE(FormSearch->BitExecute->Enabled());
    gui_test::Click(FormSearch->BitExecute);
    gui_test::TickTimer(FormSearch->TimerHighlight);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (FormSearch->SearchProcessor() && FormSearch->SearchProcessor()->SearchContinue() &&
           std::chrono::steady_clock::now() < deadline)
      CheckSynchronize(10);
    std::set<int32_t> hits;
    if (const TAdvancedSearchObject* driver = FormSearch->SearchProcessor())
      for (int32_t p = 0; p < driver->DatabaseSize(); ++p)
        if (driver->IsMarked(p)) hits.insert(p + 1);
    gui_test::TickTimer(FormSearch->TimerHighlight);
    gui_test::ProcessEvents();
    return hits;
  }
  // File > Import of an SD file, every structure appended (the import panel's duplicates choice).
  static void ImportSDFile(const std::string& FileName, const std::string& DialogShot = "") {
    AnswerFileDialog(FileName, "SD file", DialogShot, [] {
      ASSERT_NE(MainZarnForm->FImportListRadio, nullptr);
      MainZarnForm->FImportListRadio->RadioSelect->SetItemIndex(0);
    });
    gui_test::PickMenuItem(MainZarnForm->FileImportItem);
    gui_test::ProcessEvents();
  }
};
