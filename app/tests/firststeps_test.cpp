// A new user's first steps through the program's own windows: the program starts without a
// database, File > New creates one, File > Import fills it from an SD file of real structures (NCI
// structures written by the benchmark generator from Debian's rdkit-data sample) and File > Export
// writes it out as an SD file, which RDKit and Open Babel read with the same structures as the
// source (data/firststeps_judge.py). Each file dialog is the real one, answered as a user does; with
// ZARN_SCREENSHOT_DIR set the screen is saved at each step (run it under a virtual X server with the
// xcb platform to see the real windows). ZARN_FIRST_STEPS_RECORDS sets the number of structures.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "app/tests/mainwindowwalk.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "platform/gui/testing/harness.h"
#include "shell/ui/mainform.h"
#include "transfer/ui/formsdfexport.h"

namespace {

int32_t RecordCount() {
  const char* count = std::getenv("ZARN_FIRST_STEPS_RECORDS");
  return count ? std::atoi(count) : 5000;
}

using FirstStepsTest = MainWindowWalkTest;

TEST_F(FirstStepsTest, ANewDatabaseFilledFromAnSDFileWritesTheSameStructuresOut) {
  const int32_t records = RecordCount();
  const AnsiString source = folder.Name("nci.sdf");
  const TProcessResult made = Python({ZARN_SDF_GENERATOR, source, std::to_string(records)});
  ASSERT_EQ(made.ExitCode, 0) << made.Error;

  ASSERT_NO_FATAL_FAILURE(StartWithoutDatabase());
  Shot("1_started.png");

  TMDIChild* child = NewDatabase("compounds.zov", "2_new_dialog.png", "3_new_fields.png");
  ASSERT_NE(child, nullptr);
  Shot("4_new_database.png");

  ImportSDFile(source, "5_import_dialog.png");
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
