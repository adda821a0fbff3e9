#pragma once
// The started program with its main window shown, a scratch folder, scripted message boxes and
// the history log in the folder, for the commands of a document window's own menus.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/startup.h"
#include "app/tests/startedprogram.h"
#include "core/story.h"
#include "docwindow/ui/mdichild.h"
#include "platform/gui/application.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/menus.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/stringlist.h"
#include "shell/ui/mainform.h"

class DocumentMenusTest : public StartedProgramTransferTest {
 protected:
  void SetUp() override {
    RegisterProgramServices();
    BeforeMainWindow();
    StartedProgramTransferTest::SetUp();
    StoryInitialize(folder.Name("story.txt"));
    ASSERT_NE(MainZarnForm, nullptr);
    ASSERT_TRUE(Application->ShowMainForm());
    MainZarnForm->Show();
  }
  // What a test prepares before the main window is made.
  virtual void BeforeMainWindow() {}
  void TearDown() override {
    TCommonDialog::SetExecuteHook(nullptr);
    StoryFinalize();
    StartedProgramTransferTest::TearDown();
  }
  // File > Open of the database, as a user picks it in the open dialog; its window, or nil.
  static TMDIChild* OpenThroughFileMenu(const AnsiString& Zov) {
    TCommonDialog::SetExecuteHook([Zov](TCommonDialog* Dialog) {
      auto* open = static_cast<TOpenDialog*>(Dialog);
      open->SetFileName(Zov);
      open->SetFilterIndex(1);
      return true;
    });
    gui_test::PickMenuItem(MainZarnForm->FileOpenItem);
    TCommonDialog::SetExecuteHook(nullptr);
    gui_test::ProcessEvents();
    return MainZarnForm->FindOpenDatabase(Zov);
  }
  // The item named Name of one of the window's menus; nil when it has none.
  static TMenuItem* Item(TMenuItem* Menu, const char* Name) {
    for (int32_t i = 0; i < Menu->Count(); ++i)
      if (Menu->Items(i)->Name() == Name) return Menu->Items(i);
    ADD_FAILURE() << "no item " << Name;
    return nullptr;
  }
  // Whether the item is enabled once its menu opened.
  static bool EnabledWhenOpened(TMenuItem* Menu, const char* Name) {
    Menu->Click();
    TMenuItem* item = Item(Menu, Name);
    return item && item->Enabled();
  }
  std::string Story() {
    StoryClose();
    TStringList lines;
    lines.LoadFromFile(folder.Name("story.txt"));
    StoryOpen();
    return lines.Text();
  }
  // The texts of the message boxes shown since the First one.
  std::vector<std::string> Boxes(size_t First = 0) const {
    std::vector<std::string> texts;
    const auto requests = boxes->Requests();
    for (size_t i = First; i < requests.size(); ++i) texts.push_back(requests[i].Text);
    return texts;
  }
};
