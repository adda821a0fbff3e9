// The commands the main window offers as the situation changes, the lock of a damaged database and
// the Window menu's commands, as a user meets them.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "forms/testing/fixturedatabase.h"
#include "forms/ui/navigator.h"
#include "platform/gui/buttons.h"
#include "platform/gui/menus.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "shell/ui/mainform.h"
#include "shell/ui/tests/mainformfixture.h"

using namespace gui_test;

namespace {

// The states of the entries that follow the number of document windows.
std::map<std::string, bool> WindowStates(TMainZarnForm* form) {
  std::map<std::string, bool> states;
  for (TMenuItem* item : {form->FileCloseItem, form->WindowCascadeItem, form->WindowTileHorizontallyItem,
                          form->WindowTileverticallyItem, form->WindowArrangeItem, form->WindowMinimizeItem,
                          form->WindowRestoreAllItem, form->WindowCloseAllItem})
    states[item->Name()] = item->Enabled();
  states["SpeedTileH"] = form->SpeedTileH->Enabled();
  states["SpeedTileV"] = form->SpeedTileV->Enabled();
  return states;
}

struct SituationCase {
  const char* name;
  int windows;
  bool arranging;  // close and the arrangements
  bool tiling;
};

class MenuStateTest : public MainFormTest, public testing::WithParamInterface<SituationCase> {};

TEST_P(MenuStateTest, TheWindowCommandsFollowTheNumberOfDocumentWindows) {
  const SituationCase& c = GetParam();
  TMainZarnForm* form = Open();
  for (int i = 0; i < c.windows; ++i)
    ASSERT_NE(form->CreateMDIChild(MakeFixtureDatabase(folder.Path(), "db" + std::to_string(i), 2) + ".zov"),
              nullptr);
  ProcessEvents();
  PickMenuItem(form->Window1);
  const std::map<std::string, bool> expected = {{"FileCloseItem", c.arranging},
                                                {"WindowCascadeItem", c.arranging},
                                                {"WindowTileHorizontallyItem", c.tiling},
                                                {"WindowTileverticallyItem", c.tiling},
                                                {"WindowArrangeItem", c.arranging},
                                                {"WindowMinimizeItem", c.arranging},
                                                {"WindowRestoreAllItem", c.arranging},
                                                {"WindowCloseAllItem", c.arranging},
                                                {"SpeedTileH", c.tiling},
                                                {"SpeedTileV", c.tiling}};
  EXPECT_EQ(WindowStates(form), expected);
  // The diversity commands need a window of more than one record (each database here holds two).
  EXPECT_EQ(form->Diversity1->Enabled(), c.windows > 0);
  EXPECT_EQ(form->Findsimilarcompounds1->Enabled(), c.windows > 0);
  // Deleting a database needs the active one in update mode, which a database opened for reading
  // is not.
  EXPECT_FALSE(form->FileDeleteItem->Enabled());
  // Edit fields waits for update mode too; Find, the form and table editors and the identifier
  // buttons need a document window.
  EXPECT_FALSE(form->SpeedEditFields->Enabled());
  for (TSpeedButton* button : {form->SpeedSearchFind, form->SpeedEditForm, form->SpeedEditTable,
                               form->SpeedIndexSearch, form->SpeedCopyInChI, form->SpeedCopyInChIKey})
    EXPECT_EQ(button->Enabled(), c.windows > 0) << button->Name();
  // Import and export need a document window, in the menu and on the toolbar.
  for (TMenuItem* item : {form->FileExportItem, form->FileImportItem})
    EXPECT_EQ(item->Enabled(), c.windows > 0) << item->Name();
  for (TSpeedButton* button : {form->SpeedExport, form->SpeedImport})
    EXPECT_EQ(button->Enabled(), c.windows > 0) << button->Name();
  EXPECT_TRUE(form->FileNewItem->Enabled());
  EXPECT_TRUE(form->SpeedOpen->Enabled());
}

INSTANTIATE_TEST_SUITE_P(Situations, MenuStateTest,
                         testing::Values(SituationCase{"NoWindow", 0, false, false},
                                         SituationCase{"OneWindow", 1, true, false},
                                         SituationCase{"TwoWindows", 2, true, true}),
                         [](const testing::TestParamInfo<SituationCase>& p) {
                           return std::string(p.param.name);
                         });

TEST_F(MainFormTest, ADamagedDatabaseLocksEverythingButExportAndSaysSoOncePerChange) {
  TMainZarnForm* form = Open();
  // The first own field of these databases is a text line: that is no damage.
  TMDIChild* sound = form->CreateMDIChild(MakeFixtureDatabase(folder.Path(), "sound", 2) + ".zov");
  TMDIChild* damaged = form->CreateMDIChild(MakeFixtureDatabase(folder.Path(), "damaged", 2) + ".zov");
  ASSERT_NE(sound, nullptr);
  ASSERT_NE(damaged, nullptr);
  ProcessEvents();
  EXPECT_FALSE(form->IsBadData());
  // A molecular weight field that reads as a text line.
  damaged->Manager()->FDBContent->GetItem(2)->FieldType = 6;

  AnsiString text;
  AnswerNextMessageBox(mrOk, &text);
  PickMenuItem(form->File1);
  EXPECT_EQ(
      text,
      "Database damaged has internal error. It has to be exported into SD file and imported in new database "
      "again. The owner of this database should ask distributor for new the Program version");
  EXPECT_TRUE(form->IsBadData());
  for (TMenuItem* item : {form->FileNewItem, form->FileOpenItem, form->FileCloseItem, form->FileExitItem,
                          form->Edit1, form->Tools1, form->Window1, form->Help1})
    EXPECT_FALSE(item->Enabled()) << item->Name();
  EXPECT_FALSE(damaged->Navigator->Enabled());
  // Export is the way out.
  EXPECT_TRUE(form->FileExportItem->Enabled());
  EXPECT_FALSE(form->FileImportItem->Enabled());
  // Staying in the damaged state says nothing more (an unexpected message fails the test).
  PickMenuItem(form->File1);

  // A sound database active unlocks the commands; the damaged one again locks them.
  sound->BringToFront();
  sound->SetFocus();
  ProcessEvents();
  PickMenuItem(form->File1);
  EXPECT_FALSE(form->IsBadData());
  EXPECT_TRUE(form->FileNewItem->Enabled());
  EXPECT_TRUE(form->Window1->Enabled());
  EXPECT_TRUE(sound->Navigator->Enabled());
  text.clear();
  AnswerNextMessageBox(mrOk, &text);
  damaged->BringToFront();
  damaged->SetFocus();
  ProcessEvents();
  PickMenuItem(form->File1);
  EXPECT_FALSE(text.empty());
  EXPECT_TRUE(form->IsBadData());
  EXPECT_TRUE(form->FileExportItem->Enabled());
  EXPECT_FALSE(form->FileImportItem->Enabled());
}

TEST_F(MainFormTest, CloseAllLeavesAWindowThatRefusesAndTheArrangementsPlaceTheWindows) {
  TMainZarnForm* form = Open();
  form->SetBounds(0, 0, 900, 650);
  TMDIChild* windows[3];
  for (int i = 0; i < 3; ++i) {
    windows[i] =
        form->CreateMDIChild(MakeFixtureDatabase(folder.Path(), "db" + std::to_string(i), 3) + ".zov");
    ASSERT_NE(windows[i], nullptr);
  }
  ProcessEvents();

  // Minimize All and Restore All act on every window and refresh the menus.
  form->FileCloseItem->SetEnabled(false);
  PickMenuItem(form->WindowMinimizeItem);
  for (TMDIChild* w : windows) EXPECT_EQ(w->WindowState(), wsMinimized);
  EXPECT_TRUE(form->FileCloseItem->Enabled());
  PickMenuItem(form->WindowArrangeItem);
  EXPECT_EQ(windows[0]->Top(), windows[1]->Top());
  EXPECT_NE(windows[0]->Left(), windows[1]->Left());
  form->FileCloseItem->SetEnabled(false);
  PickMenuItem(form->WindowRestoreAllItem);
  for (TMDIChild* w : windows) EXPECT_EQ(w->WindowState(), wsNormal);
  EXPECT_TRUE(form->FileCloseItem->Enabled());

  windows[1]->OnCloseQuery = [](TObject*, bool& CanClose) { CanClose = false; };
  PickMenuItem(form->WindowCloseAllItem);
  ProcessEvents();
  ASSERT_EQ(form->MDIChildCount(), 1);
  EXPECT_EQ(form->MDIChildren(0), windows[1]);
  windows[1]->OnCloseQuery = nullptr;

  ASSERT_NE(form->CreateMDIChild(MakeFixtureDatabase(folder.Path(), "second", 3) + ".zov"), nullptr);
  ProcessEvents();
  PickMenuItem(form->WindowTileverticallyItem);
  ProcessEvents();
  TForm* a = form->MDIChildren(0);
  TForm* b = form->MDIChildren(1);
  EXPECT_EQ(a->Top(), b->Top());
  EXPECT_EQ(a->Height(), b->Height());
  EXPECT_NE(a->Left(), b->Left());
  EXPECT_TRUE(GrabToPng(form, ScreenshotPath("zarn_tiled_vertically.png")));
  PickMenuItem(form->WindowTileHorizontallyItem);
  ProcessEvents();
  EXPECT_EQ(a->Left(), b->Left());
  EXPECT_EQ(a->Width(), b->Width());
  EXPECT_NE(a->Top(), b->Top());
  PickMenuItem(form->WindowCascadeItem);
  ProcessEvents();
  EXPECT_NE(a->Left(), b->Left());
  EXPECT_NE(a->Top(), b->Top());
}

}  // namespace
