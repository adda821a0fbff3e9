// The started program's commands that act on their own: Window > Threads brings a running job's
// window forward and says when the job has ended, Edit > Lists... opens the value-list tools,
// Tools > Stored sets management... the active window's stored sets (only while it has one), and
// the Help menu's two pages open the README beside the program through the desktop opener. With
// ZARN_SCREENSHOT_DIR set, the screen is saved at each window.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/tests/documentmenus.h"
#include "docwindow/ui/mdichild.h"
#include "engine/enumerator.h"
#include "forms/testing/fixturedatabase.h"
#include "platform/gui/desktopopener.h"
#include "platform/gui/menus.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/threads.h"
#include "recordsets/permlist.h"
#include "recordsets/ui/listmanager.h"
#include "shell/ui/mainform.h"
#include "transfer/sdfthread.h"
#include "transfer/ui/exportcommands.h"
#include "transfer/ui/formdatamove.h"
#include "transfer/ui/formsdfexport.h"

using namespace gui_test;

namespace {

class ToolsCommandsTest : public DocumentMenusTest {
 protected:
  void TearDown() override {
    SetDesktopOpener(nullptr);
    DocumentMenusTest::TearDown();
  }
};

TEST_F(ToolsCommandsTest, AThreadsEntryBringsItsRunningExportForwardAndAnEndedOneSaysSo) {
  const AnsiString base = MakeFixtureDatabase(folder.Path(), "compounds", 1500);
  TMDIChild* child = OpenThroughFileMenu(base + ".zov");
  ASSERT_NE(child, nullptr);
  OnNextModal([](TForm* form) {
    ASSERT_NE(dynamic_cast<TFormSDFExport*>(form), nullptr);
    ClickModalButton(form, mrOk);
  });
  ExportSDF(*child, folder.Name("compounds.sdf"), false, false, false, sdfNoSplit);
  ASSERT_NE(child->FThreadSDF, nullptr);
  TFormDataMove* progress = Progress(*child);
  ASSERT_NE(progress, nullptr);
  // Put away meanwhile: the entry brings it back.
  progress->Hide();
  child->BringToFront();
  ProcessEvents();
  MainZarnForm->Window1->Click();
  ASSERT_TRUE(MainZarnForm->WindowThreadsItem->Enabled());
  ASSERT_TRUE(MainZarnForm->ItemThreadSDF->Visible());
  EXPECT_EQ(MainZarnForm->ItemThreadSDF->Caption(), "SDF");
  PickMenuItem(MainZarnForm->ItemThreadSDF);
  EXPECT_TRUE(progress->Visible());
  EXPECT_TRUE(Boxes().empty());
  Shot("threads_sdf_progress.png");

  // The job ends after the menu showed its entry, before the click lands.
  WaitForSDExport(*child, std::chrono::seconds(120));
  const size_t before = Boxes().size();
  MainZarnForm->ItemThreadSDF->Click();
  ASSERT_EQ(Boxes().size(), before + 1);
  EXPECT_EQ(Boxes().back(), "SDF thread has already been terminated.");
  // A custom entry whose tag lies beyond the window's format plug-in jobs counts as ended.
  TMenuItem stale(nullptr);
  stale.SetCaption("Export to XYZ");
  stale.SetTag(105);
  MainZarnForm->ShowThreadWindow(&stale);
  EXPECT_EQ(Boxes().back(), "Export to XYZ thread has already been terminated.");
  // The search entry without a search run.
  MainZarnForm->ItemThreadSearch->SetCaption("Search inside the database");
  MainZarnForm->ItemThreadSearch->Click();
  EXPECT_EQ(Boxes().back(), "Search inside the database thread has already been terminated.");
}

TEST_F(ToolsCommandsTest, ListsAndStoredSetsOpenTheirWindowsAndTheHelpPagesOpenTheReadme) {
  // Edit > Lists... with no database open: the value-list tools of the program's lists.
  AnsiString lists;
  OnNextModal([&](TForm* form) {
    lists = form->Caption();
    Shot("tools_lists.png");
    form->SetModalResult(mrCancel);
  });
  PickMenuItem(MainZarnForm->Lists1);
  EXPECT_EQ(lists, "Tools for lists");

  // Both Help pages: the README beside the program, handed to the desktop.
  std::vector<AnsiString> opened;
  SetDesktopOpener([&](const AnsiString& URL) {
    opened.push_back(URL);
    return true;
  });
  PickMenuItem(MainZarnForm->WWWZarnnews1);
  PickMenuItem(MainZarnForm->WWWExposureZarndata1);
  const AnsiString readme = ExpandFileName(ProgramFilesFolder() + "README.md");
  ASSERT_TRUE(FileExists(readme));
  EXPECT_EQ(opened, (std::vector<AnsiString>{"file://" + readme, "file://" + readme}));
  EXPECT_TRUE(Boxes().empty());

  // Stored sets management: disabled until the window has a stored set.
  const AnsiString base = MakeFixtureDatabase(folder.Path(), "keyed", 10, nullptr, true);
  TMDIChild* child = OpenThroughFileMenu(base + ".zov");
  ASSERT_NE(child, nullptr);
  EXPECT_FALSE(EnabledWhenOpened(MainZarnForm->Tools1, "Commonlistmanagement1"));
  child->SaveDataset("All ten", "Index");
  ASSERT_EQ(child->PermanentLists()->NumberOfLists(), 1);
  ASSERT_TRUE(EnabledWhenOpened(MainZarnForm->Tools1, "Commonlistmanagement1"));
  int32_t rows = -1;
  AnsiString caption;
  OnNextModal([&](TForm* form) {
    auto* window = dynamic_cast<TFormListManager*>(form);
    ASSERT_NE(window, nullptr);
    caption = window->Caption();
    rows = window->HeaderListbox->Items().Count();
    Shot("tools_stored_sets.png");
    form->SetModalResult(mrCancel);
  });
  PickMenuItem(MainZarnForm->Commonlistmanagement1);
  EXPECT_EQ(caption, "Stored datasets");
  EXPECT_EQ(rows, 1);
}

}  // namespace
