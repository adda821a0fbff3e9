// F1 on the highlighted entry of a shown menu opens the application's help at the entry's context,
// or at that of the nearest item above it that has one, and closes the menus; an entry without one
// leaves the menu open. The help page opens through a recording desktop opener.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/gui/application.h"
#include "platform/gui/desktopopener.h"
#include "platform/gui/forms.h"
#include "platform/gui/helpservice.h"
#include "platform/gui/keys.h"
#include "platform/gui/menus.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/sysutils.h"

using namespace gui_test;

namespace {

class MenuHelpTest : public testing::Test {
 protected:
  void SetUp() override {
    const AnsiString unique = CreateTempFile("", "zarn-menuhelp", "");
    DeleteFile(unique);
    folder = unique + ".d/";
    ForceDirectories(folder);
    std::ofstream(folder + "zarn.html") << "help";
    helpFile = Application->HelpFile();
    Application->SetHelpFile(folder + "zarn.hlp");
    SetHelpRequestObserver([this](const THelpRequest& r) { requests.push_back(r); });
    SetDesktopOpener([this](const AnsiString& URL) {
      opened.push_back(URL);
      return true;
    });
    form = CreateForm<TForm>(Application);
    form->SetBounds(50, 50, 400, 300);
  }
  void TearDown() override {
    while (QWidget* popup = QApplication::activePopupWidget()) popup->hide();
    delete form;
    SetDesktopOpener(nullptr);
    SetHelpRequestObserver(nullptr);
    Application->SetHelpFile(helpFile);
    std::filesystem::remove_all(folder.c_str());
  }
  // The contexts the help was asked for.
  std::vector<uintptr_t> Contexts() const {
    std::vector<uintptr_t> contexts;
    for (const THelpRequest& r : requests) {
      EXPECT_EQ(r.HelpFile, folder + "zarn.hlp");
      EXPECT_EQ(r.Command, HELP_CONTEXT);
      contexts.push_back(r.Data);
    }
    return contexts;
  }

  AnsiString folder, helpFile;
  TForm* form = nullptr;
  std::vector<THelpRequest> requests;
  std::vector<AnsiString> opened;
};

TEST_F(MenuHelpTest, F1OnAHighlightedEntryOfTheMenuBarOpensItsContext) {
  auto* menu = new TMainMenu(form);
  auto* file = NewItem("&File", scNone, false, true, nullptr);
  menu->Items()->Add(file);
  auto* print = NewItem("&Print...", scNone, false, true, nullptr);
  print->SetHelpContext(58);
  auto* templates = NewItem("Print &templates", scNone, false, true, nullptr);
  templates->SetHelpContext(90);
  auto* newForm = NewItem("New &form...", scNone, false, true, nullptr);
  auto* exitItem = NewItem("E&xit", scNone, false, true, nullptr);
  file->Add(print);
  file->Add(templates);
  templates->Add(newForm);
  file->Add(exitItem);
  form->SetMenu(menu);
  form->Show();

  HighlightMenuItem(print);
  ASSERT_TRUE(file->SubMenu()->isVisible());
  PressMenuKey(VK_F1);
  EXPECT_EQ(Contexts(), (std::vector<uintptr_t>{58}));
  EXPECT_FALSE(file->SubMenu()->isVisible());
  // The page of the help file at the context's anchor.
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_TRUE(opened[0].ends_with("/zarn.html#58")) << opened[0];

  // An entry of a submenu without a context of its own takes its submenu's.
  HighlightMenuItem(newForm);
  PressMenuKey(VK_F1);
  EXPECT_EQ(Contexts(), (std::vector<uintptr_t>{58, 90}));
  EXPECT_FALSE(templates->SubMenu()->isVisible());

  // Without a context anywhere above it nothing opens and the menu stays.
  HighlightMenuItem(exitItem);
  PressMenuKey(VK_F1);
  EXPECT_EQ(requests.size(), 2u);
  EXPECT_TRUE(file->SubMenu()->isVisible());
}

TEST_F(MenuHelpTest, F1OnAHighlightedEntryOfAPopupMenuOpensItsContext) {
  auto* popup = new TPopupMenu(form);
  auto* load = NewItem("&Load...", scNone, false, true, nullptr);
  load->SetHelpContext(80);
  popup->Items()->Add(load);
  form->Show();
  popup->Popup(100, 100);
  ProcessEvents();
  ASSERT_NE(popup->Shown(), nullptr);
  popup->Shown()->setActiveAction(load->Action());
  PressMenuKey(VK_F1);
  EXPECT_EQ(Contexts(), (std::vector<uintptr_t>{80}));
  EXPECT_EQ(popup->Shown(), nullptr);
}

}  // namespace
