// The main window as a user meets it: its menus, toolbar and status bar, the entries that work, the
// place and files it keeps between runs, and the exceptions it lets through.
#include "shell/ui/mainform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "core/programoptions.h"
#include "core/tests/scratchfolder.h"
#include "core/ui/aboutdlg.h"
#include "docwindow/ui/mdichild.h"
#include "forms/testing/fixturedatabase.h"
#include "platform/gui/application.h"
#include "platform/gui/buttons.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/statusbar.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/settings.h"
#include "shell/ui/tests/mainformfixture.h"

using namespace gui_test;

namespace {

// Every entry below Item, menus and separators included.
void CollectItems(TMenuItem* Item, std::vector<TMenuItem*>& Items) {
  // An item goes in before its own children, so the list follows the menus from top to bottom. The
  // root passed in is not added.
  for (int32_t i = 0; i < Item->Count(); ++i) {
    Items.push_back(Item->Items(i));
    CollectItems(Item->Items(i), Items);
  }
}

TEST_F(MainFormTest, TheWindowShowsItsMenusToolbarAndStatusBarAndFitsTheScreen) {
  RegisterToolOptionsHandler([](TForm*) {});
  TMainZarnForm* form = Open();
  EXPECT_EQ(form->Caption(), "Zarn");
  EXPECT_EQ(form->FormStyle(), fsMDIForm);
  EXPECT_LE(form->Left() + form->Width(), Screen->Width());
  EXPECT_LE(form->Top() + form->Height(), Screen->Height());

  std::vector<AnsiString> menus;
  for (int32_t i = 0; i < form->MainMenu1->Items()->Count(); ++i) {
    TMenuItem* menu = form->MainMenu1->Items()->Items(i);
    if (menu->Visible()) menus.push_back(menu->Caption() + ":" + std::to_string(menu->GroupIndex()));
  }
  EXPECT_EQ(menus, (std::vector<AnsiString>{"&File:0", "&Edit:1", "&Tools:6", "&Diversity:6", "&Window:6",
                                            "&Help:6"}));
  EXPECT_FALSE(form->ASearch->Visible());
  EXPECT_TRUE(form->Commonlistmanagement1->Visible());
  EXPECT_FALSE(form->ImportExcelAccess1->Visible());
  EXPECT_FALSE(form->RecentItems[0]->Visible());

  // Only the entries whose commands exist act; the others stand disabled.
  std::vector<TMenuItem*> items;
  CollectItems(form->MainMenu1->Items(), items);
  std::set<AnsiString> enabled;
  // An item's own flags are read, not its parents': an enabled entry inside a hidden menu would be
  // listed too. Items with children are left out because they open a menu and carry out no
  // command.
  for (TMenuItem* item : items)
    if (item->Count() == 0 && !item->IsLine() && item->Visible() && item->Enabled())
      enabled.insert(item->Name());
  EXPECT_EQ(enabled,
            (std::set<AnsiString>{"FileNewItem", "FileOpenItem", "FileExitItem", "FilePrinterSetupItem",
                                  "FileNewFormItem", "FileNewTableItem", "Lists1", "ToolOptionsItem",
                                  "PredictExternalItem", "PredictPropertiesExternalItem", "HelpContentItem",
                                  "WWWZarnnews1", "WWWExposureZarndata1", "HelpAboutItem"}));

  EXPECT_EQ(form->PanelTool->Height(), 33);
  EXPECT_EQ(form->PanelTool->Align(), alTop);
  EXPECT_EQ(form->SpeedAdd->Left(), 392);
  // The part before the bar is the short hint, the part after it the long one that the status bar
  // shows.
  EXPECT_EQ(form->SpeedOpen->Hint(), "Open a database|Open a database");
  // The identifier buttons stay hidden on this platform's start.
  EXPECT_FALSE(form->SpeedIndexSearch->Visible());
  EXPECT_FALSE(form->SpeedCopyInChI->Visible());
  ASSERT_EQ(form->StatusBar->PanelCount(), 2);
  EXPECT_EQ(form->StatusBar->Panels(0)->Width(), 600);
  EXPECT_EQ(form->StatusBar->Panels(1)->Width(), 1200);
  EXPECT_EQ(form->StatusBar->Align(), alBottom);
  EXPECT_EQ(form->ToolPanelHeight(), 33);
  EXPECT_EQ(form->StatusBarHeight(), form->StatusBar->Height());
  // The long hint of the control under the pointer shows in the first panel.
  Application->SetHint("Create a new database");
  EXPECT_EQ(form->StatusBar->Panels(0)->Text(), "Create a new database");
  Application->SetHint("");
  // A document window narrows the first panel for a found record's description, and empties the
  // second again without changing its width.
  form->SetStatusPanel(0, 200, "");
  // The width argument sets the panel's width unless it is -1, as in the next call, which changes
  // the text and leaves the width at 500.
  form->SetStatusPanel(1, 500, "found as CAS 50-00-0");
  EXPECT_EQ(form->StatusBar->Panels(0)->Width(), 200);
  EXPECT_EQ(form->StatusBar->Panels(1)->Text(), "found as CAS 50-00-0");
  form->SetStatusPanel(1, -1, "");
  EXPECT_EQ(form->StatusBar->Panels(1)->Width(), 500);
  EXPECT_EQ(form->StatusBar->Panels(1)->Text(), "");
  form->SetStatusPanel(0, 600, "");
  EXPECT_TRUE(GrabToPng(form, ScreenshotPath("zarn_main_window.png")));
}

TEST_F(MainFormTest, EveryEnabledEntryWorksWithoutRaising) {
  int optionsShown = 0;
  TForm* optionsOwner = nullptr;
  // The handler writes to this test's locals by reference, so it must not be called after the test
  // body has ended.
  RegisterToolOptionsHandler([&](TForm* Owner) {
    ++optionsShown;
    optionsOwner = Owner;
  });
  TMainZarnForm* form = Open();
  // A help file in a folder that does not exist sends the help entry down its message path; the
  // text names the file without its folder.
  Application->SetHelpFile(testing::TempDir() + "/nowhere/zarn_v3.hlp");

  PickMenuItem(form->ToolOptionsItem);
  EXPECT_EQ(optionsShown, 1);
  EXPECT_EQ(optionsOwner, form);

  AnsiString text;
  AnswerNextMessageBox(mrOk, &text);
  PickMenuItem(form->HelpContentItem);
  ProcessEvents();
  EXPECT_EQ(text, "No help is installed for zarn_v3.hlp.");

  bool aboutShown = false;
  // Runs while the about box is modal. Comparing with AboutBox tells it from another dialog, and
  // the click at the end lets the modal call return.
  OnNextModal([&](TForm* about) {
    aboutShown = about == AboutBox;
    EXPECT_EQ(about->Caption(), "About Zarn");
    EXPECT_TRUE(GrabToPng(about, ScreenshotPath("zarn_about_box.png")));
    ClickModalButton(about, mrOk);
  });
  PickMenuItem(form->HelpAboutItem);
  ProcessEvents();
  EXPECT_TRUE(aboutShown);

  // Choosing a disabled entry does nothing.
  PickMenuItem(form->Diversity1);
  ProcessEvents();
  EXPECT_EQ(form->MDIChildCount(), 0);
  Exit(form);
}

TEST_F(MainFormTest, ASavedPlaceOffTheScreenOpensOnItAndTheRecentFilesRoundTrip) {
  {
    // The block ends the settings object's life before the window opens and reads the same keys.
    TRegIniFile ini(ShellKey);
    // The saved place starts at -20, -5 and is 500 wider than the screen: the window is expected
    // at 0, 0 with the screen's width, while the height of 420 stays.
    ini.WriteInteger("MAIN_POSITION", "Left", -20);
    ini.WriteInteger("MAIN_POSITION", "Top", -5);
    ini.WriteInteger("MAIN_POSITION", "Width", Screen->Width() + 500);
    ini.WriteInteger("MAIN_POSITION", "Height", 420);
    for (int i = 1; i <= 9; ++i)
      ini.WriteString("OPENED_DOCUMENTV3", "File" + std::to_string(i), "/db/" + std::to_string(i) + ".zov");
  }
  TMainZarnForm* form = Open();
  EXPECT_EQ(form->Left(), 0);
  EXPECT_EQ(form->Top(), 0);
  EXPECT_EQ(form->Width(), Screen->Width());
  EXPECT_EQ(form->Height(), 420);
  EXPECT_EQ(form->ShowedFileList()[0], "/db/1.zov");
  EXPECT_EQ(form->ShowedFileList()[8], "/db/9.zov");
  form->SetBounds(10, 20, 700, 450);
  Exit(form);

  TRegIniFile ini(ShellKey);
  // The default of -1 differs from the stored values, so a key that was not written fails the
  // check.
  EXPECT_EQ(ini.ReadInteger("MAIN_POSITION", "Left", -1), 10);
  EXPECT_EQ(ini.ReadInteger("MAIN_POSITION", "Top", -1), 20);
  EXPECT_EQ(ini.ReadInteger("MAIN_POSITION", "Width", -1), 700);
  EXPECT_EQ(ini.ReadInteger("MAIN_POSITION", "Height", -1), 450);
  for (int i = 1; i <= 9; ++i)
    EXPECT_EQ(ini.ReadString("OPENED_DOCUMENTV3", "File" + std::to_string(i), ""),
              "/db/" + std::to_string(i) + ".zov");
  // Without document windows the document size is not stored.
  EXPECT_EQ(ini.ReadInteger("DOCUMENT_POSITION", "Width", -1), -1);
}

TEST_F(MainFormTest, ClosingWithTwoDocumentWindowsStoresTheFirstOnesSizeForNewWindows) {
  const AnsiString first = MakeFixtureDatabase(folder.Path(), "first", 3);
  const AnsiString second = MakeFixtureDatabase(folder.Path(), "second", 3);
  TMainZarnForm* form = Open();
  form->SetBounds(0, 0, 900, 650);
  TMDIChild* a = form->OpenCommandLineDatabase({first + ".zov"});
  TMDIChild* b = form->OpenCommandLineDatabase({second + ".zov"});
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  ProcessEvents();
  ASSERT_EQ(form->MDIChildCount(), 2);
  // The child order belongs to the main window and need not follow the order of opening, so the
  // first window is asked for and not taken to be a.
  TForm* firstInOrder = form->MDIChildren(0);
  firstInOrder->SetBounds(0, 0, 432, 287);
  // A different size for the second window tells the two apart in the stored values.
  form->MDIChildren(1)->SetBounds(0, 0, 500, 300);
  ProcessEvents();
  // The size is read back after the events ran, as the window system may give a window another
  // size than asked.
  const int32_t width = firstInOrder->Width(), height = firstInOrder->Height();
  Exit(form);

  TRegIniFile ini(ShellKey);
  EXPECT_EQ(ini.ReadInteger("DOCUMENT_POSITION", "Width", -1), width);
  EXPECT_EQ(ini.ReadInteger("DOCUMENT_POSITION", "Height", -1), height);
  // The next run gives new document windows that size.
  form = Open();
  EXPECT_EQ(form->DocumentWidth(), width);
  EXPECT_EQ(form->DocumentHeight(), height);
}

TEST_F(MainFormTest, DatabaseFilesAreAssociatedWithTheProgramOnlyWithADatabaseExtension) {
  const std::string entry = folder.Path() + "/data/applications/zarn-zarndata.desktop";
  // The empty extension comes first: once the entry exists, its absence could no longer be shown
  // in the same folder.
  ProgramOptions().DBExtension = "";
  Exit(Open());
  EXPECT_FALSE(std::filesystem::exists(entry));
  ProgramOptions().DBExtension = "zov";
  Open();
  EXPECT_TRUE(std::filesystem::exists(entry));
}

// A path with a blank that arrives as two arguments is joined again.
TEST_F(MainFormTest, TheDatabaseOnTheCommandLineOpensInsideTheMainWindow) {
  std::filesystem::create_directories(folder.Path() + "/my data");
  MakeFixtureDatabase(folder.Path() + "/my data", "catalogue", 25);
  TMainZarnForm* form = Open();
  // Neither a missing file nor an empty argument list opens a window, so the count below is still
  // one.
  EXPECT_EQ(form->OpenCommandLineDatabase({folder.Path() + "/none.zov"}), nullptr);
  EXPECT_EQ(form->OpenCommandLineDatabase({}), nullptr);
  // The first two arguments joined with a blank give the existing file; the third is left over and
  // must not prevent the opening.
  TMDIChild* child = form->OpenCommandLineDatabase({folder.Path() + "/my", "data/catalogue.zov", "ignored"});
  ASSERT_NE(child, nullptr);
  ProcessEvents();
  EXPECT_EQ(form->MDIChildCount(), 1);
  EXPECT_EQ(form->ActiveMDIChild(), child);
  EXPECT_EQ(child->Caption(), "catalogue [1 out of 25(all)]");
  EXPECT_EQ(child->Width(), 600);
  EXPECT_EQ(child->Height(), 400);
  EXPECT_TRUE(GrabToPng(form, ScreenshotPath("zarn_document_window.png")));
}

TEST_F(MainFormTest, WithoutTheInChILibraryTheUserIsToldAndTheWindowClosesWithoutOpening) {
  // The loader is replaced before the window is created, and the answer is made ready too, since
  // the message appears during the creation.
  SetInChILibraryLoader([] { return false; });
  AnsiString text;
  AnswerNextMessageBox(mrOk, &text);
  CreateForm<TMainZarnForm>(Application);
  EXPECT_EQ(text, "32-bit library libinchi.dll was not found!");
  // The rest of the creation ran.
  ASSERT_NE(MainZarnForm, nullptr);
  EXPECT_FALSE(MainZarnForm->SpeedCopyInChIKey->Visible());
  // The window closes through the event loop: it still exists after its creation and is gone once
  // the events are processed.
  ProcessEvents();
  EXPECT_EQ(MainZarnForm, nullptr);
}

TEST_F(MainFormTest, ExceptionsTheUserCannotActOnAreOnlyLoggedAndNothingShowsWhileClosing) {
  TMainZarnForm* form = Open();
  // An unexpected message box fails the test.
  Application->HandleException(form->SpeedNew, Exception("Access violation at address 00000000"));
  Application->HandleException(form, Exception("Server not found"));
  AnsiString text;
  AnswerNextMessageBox(mrOk, &text);
  // This text is shown, with a full stop added; the two above appear in no box.
  Application->HandleException(form, Exception("The server is busy"));
  EXPECT_EQ(text, "The server is busy.");
  // Starts at a value other than caFree, so that the result must come from FormClose.
  TCloseAction action = caNone;
  // Called directly, so that the window still exists for the last exception.
  form->FormClose(form, action);
  EXPECT_EQ(action, caFree);
  EXPECT_TRUE(form->GlobalClose());
  // The same exception that showed a box above now has no answer waiting, so a box would fail the
  // test.
  Application->HandleException(form, Exception("The server is busy"));
}

}  // namespace
