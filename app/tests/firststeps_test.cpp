// A new user's first steps through the program's own windows: the program starts without a
// database, File > New creates one, File > Import fills it from an SD file of real structures (NCI
// structures written by the benchmark generator from Debian's rdkit-data sample) and File > Export
// writes it out as an SD file, which RDKit and Open Babel read with the same structures as the
// source (data/firststeps_judge.py). Each file dialog is the real one, answered as a user does; with
// ZARN_SCREENSHOT_DIR set the screen is saved at each step (run it under a virtual X server with the
// xcb platform to see the real windows). ZARN_FIRST_STEPS_RECORDS sets the number of structures.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileDialog>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "app/startup.h"
#include "app/tests/startedprogram.h"
#include "core/tests/scratchfolder.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "forms/ui/textedit.h"
#include "platform/gui/application.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/process.h"
#include "shell/ui/formradiogroup.h"
#include "shell/ui/mainform.h"
#include "shell/ui/tests/shownfiledialog.h"
#include "transfer/ui/formdatamove.h"
#include "transfer/ui/formsdfexport.h"

namespace {

int32_t RecordCount() {
  const char* count = std::getenv("ZARN_FIRST_STEPS_RECORDS");
  return count ? std::atoi(count) : 5000;
}

TProcessResult Python(const std::vector<AnsiString>& Arguments) {
  TProcessOptions options;
  options.Program = "/usr/bin/python3";
  options.Arguments = Arguments;
  options.CaptureOutput = true;
  options.CaptureError = true;
  return RunProcess(options);
}

class FirstStepsTest : public StartedProgramTransferTest {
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
  static void CloseImportResults() {
    for (int32_t i = Application->ComponentCount() - 1; i >= 0; --i)
      if (auto* results = dynamic_cast<TFormTextEdit*>(Application->Components(i))) delete results;
  }
};

TEST_F(FirstStepsTest, ANewDatabaseFilledFromAnSDFileWritesTheSameStructuresOut) {
  const int32_t records = RecordCount();
  const AnsiString source = folder.Name("nci.sdf");
  const TProcessResult made = Python({ZARN_SDF_GENERATOR, source, std::to_string(records)});
  ASSERT_EQ(made.ExitCode, 0) << made.Error;

  // The program as it starts without a database.
  ASSERT_NE(MainZarnForm, nullptr);
  ASSERT_TRUE(Application->ShowMainForm());
  MainZarnForm->Show();
  MainZarnForm->OpenFirstDatabase({}, folder.Path());
  ASSERT_EQ(MainZarnForm->MDIChildCount(), 0);
  Shot("1_started.png");

  // File > New: the database's name, then its fields as the field dialog proposes them.
  AnswerFileDialog(folder.Name("compounds.zov"), "Zarn", "2_new_dialog.png");
  gui_test::OnNextModal([](TForm* fields) {
    Shot("3_new_fields.png");
    gui_test::ClickModalButton(fields, mrOk);
  });
  gui_test::PickMenuItem(MainZarnForm->FileNewItem);
  gui_test::ProcessEvents();
  TMDIChild* child = MainZarnForm->FindOpenDatabase(folder.Name("compounds.zov"));
  ASSERT_NE(child, nullptr);
  Shot("4_new_database.png");

  // File > Import: the SD file, every structure appended (the import panel's duplicates choice).
  AnswerFileDialog(source, "SD file", "5_import_dialog.png", [] {
    ASSERT_NE(MainZarnForm->FImportListRadio, nullptr);
    MainZarnForm->FImportListRadio->RadioSelect->SetItemIndex(0);
  });
  gui_test::PickMenuItem(MainZarnForm->FileImportItem);
  gui_test::ProcessEvents();
  ASSERT_EQ(child->Manager()->NTotalPhysical(), records);
  Shot("6_imported.png");
  CloseImportResults();

  // File > Export: an SD file of the whole database, written in the background.
  const AnsiString target = folder.Name("exported.sdf");
  AnswerFileDialog(target, "SD file", "7_export_dialog.png");
  gui_test::OnNextModal([](TForm* form) {
    ASSERT_NE(dynamic_cast<TFormSDFExport*>(form), nullptr);
    Shot("8_export_fields.png");
    gui_test::ClickModalButton(form, mrOk);
  });
  gui_test::PickMenuItem(MainZarnForm->FileExportItem);
  ASSERT_NE(child->FThreadSDF, nullptr);
  Shot("9_export_progress.png");
  WaitForSDExport(*child, std::chrono::seconds(300));
  Shot("10_exported.png");
  EXPECT_TRUE(boxes->Requests().empty()) << boxes->Requests()[0].Text;

  const TProcessResult judged =
      Python({std::string(ZARN_TEST_DATA_DIR) + "/firststeps_judge.py", source, target});
  const std::string counts = std::to_string(records);
  EXPECT_EQ(judged.ExitCode, 0) << judged.Output << judged.Error;
  EXPECT_EQ(judged.Output.substr(0, judged.Output.find('\n')),
            "source " + counts + " rdkit " + counts + " obabel " + counts);
}

}  // namespace
