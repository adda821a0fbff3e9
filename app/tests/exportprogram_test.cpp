// The program as it starts: a database opened from the command line, its document window's SD
// export of the shown set in the background, and the progress window that shows while it runs and
// goes when it ends. With ZARN_SCREENSHOT_DIR set, the screen is saved at each step (run it under
// a virtual X server with the xcb platform to see the real windows).
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/tests/startedprogram.h"
#include "core/tests/scratchfolder.h"
#include "docwindow/ui/mdichild.h"
#include "engine/enumerator.h"
#include "forms/testing/fixturedatabase.h"
#include "platform/gui/application.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/threads.h"
#include "shell/ui/mainform.h"
#include "transfer/sdfthread.h"
#include "transfer/ui/exportcommands.h"
#include "transfer/ui/formdatamove.h"
#include "transfer/ui/formsdfexport.h"

namespace {

constexpr int32_t kRecords = 1500;

using ProgramExportTest = StartedProgramTransferTest;

TEST_F(ProgramExportTest, TheWindowExportsItsShownSetWhileTheProgressWindowShows) {
  const AnsiString base = MakeFixtureDatabase(folder.Path(), "compounds", kRecords);
  TMDIChild* child = StartWithDatabase(base + ".zov", folder.Path());
  ASSERT_NE(child, nullptr);
  ASSERT_EQ(child->ENumerator()->Count(), kRecords);
  Shot("program_database_open.png");

  gui_test::OnNextModal([](TForm* form) {
    auto* dialog = dynamic_cast<TFormSDFExport*>(form);
    ASSERT_NE(dialog, nullptr);
    dialog->CheckExportiKey->SetChecked(true);
    Shot("program_export_fields.png");
    gui_test::ClickModalButton(form, mrOk);
  });
  const AnsiString target = folder.Name("compounds.sdf");
  ExportSDF(*child, target, false, false, false, sdfNoSplit);
  ASSERT_NE(child->FThreadSDF, nullptr);
  TFormDataMove* progress = Progress(*child);
  ASSERT_NE(progress, nullptr);
  EXPECT_TRUE(progress->Visible());
  EXPECT_EQ(progress->Caption(), "SDF");
  // Seen once the thread has reported some records, unless it is done before.
  while (child->FThreadSDF != nullptr && progress->LabelCurrent->Caption() == "1") {
    CheckSynchronize(10);
    gui_test::ProcessEvents();
  }
  Shot("program_export_progress.png");

  WaitForSDExport(*child, std::chrono::seconds(120));
  Shot("program_export_done.png");
  EXPECT_TRUE(boxes->Requests().empty());

  std::ifstream in(target, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const std::string sd = text.str();
  size_t records = 0, keys = 0;
  for (size_t at = sd.find("$$$$\r\n"); at != std::string::npos; at = sd.find("$$$$\r\n", at + 1)) ++records;
  for (size_t at = sd.find(">  <INCHIKEY>"); at != std::string::npos; at = sd.find(">  <INCHIKEY>", at + 1))
    ++keys;
  EXPECT_EQ(records, static_cast<size_t>(kRecords));
  EXPECT_EQ(keys, static_cast<size_t>(kRecords));
}

}  // namespace
