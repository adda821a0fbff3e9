#pragma once
// The main window with document windows for the tests of File > Export and File > Import: fixture
// databases with or without view forms and tables, the history log in the test's folder, and the
// file dialogs answered by a script instead of being shown.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/story.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "forms/testing/fixturedatabase.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/modal.h"
#include "platform/gui/rxctrls.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/ansi.h"
#include "schema/tableview.h"
#include "schema/viewform.h"
#include "shell/ui/mainform.h"
#include "shell/ui/tests/mainformfixture.h"
#include "transfer/exportthread.h"
#include "transfer/ui/transfercodes.h"

// Work that never starts: the dialogs only look whether a window has it.
class TTransferIdleJob : public TExportThread {
 public:
  explicit TTransferIdleJob(TDBManager* Engine) : TExportThread("", Engine, nullptr, nullptr) {}

 protected:
  void Transfer() override {}
};

// What a file dialog was given when it was executed.
struct TTransferDialogSeen {
  bool Shown = false;
  AnsiString Filter;
  int32_t FilterIndex = 0;
  AnsiString InitialDir;
};

class TransferDialogTest : public MainFormTest {
 public:
  // Marks the window as running a job in the slot; the job goes before the window.
  void Busy(TMDIChild* Child, TExportThread* TMDIChild::*Slot) {
    FJobs.push_back(std::make_unique<TTransferIdleJob>(Child->Manager()));
    Child->*Slot = FJobs.back().get();
    FBusy.push_back(Child);
  }
  // Turns the update switch on as the user does (the window asks first).
  static void UpdatesOn(TMDIChild* Child) {
    gui_test::AnswerNextMessageBox(mrOk);
    Child->rxSwitchUpdate->SetStateOn(true);
    gui_test::ProcessEvents();
  }

 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    StoryInitialize(folder.Path() + "/PSTORY.TXT");
  }
  void TearDown() override {
    TCommonDialog::SetExecuteHook(nullptr);
    ClearModalHooks();
    for (TMDIChild* child : FBusy)
      child->FThreadSDF = child->FThreadRDF = child->FThreadJCAMP = child->FThreadCopy = child->FThreadList =
          nullptr;
    FJobs.clear();
    MainFormTest::TearDown();
    StoryFinalize();
  }

  // A document window on a new fixture database of Records records; without forms or tables when
  // asked (the window then has none selected).
  TMDIChild* Window(TMainZarnForm* Form, const AnsiString& Name, int32_t Records, bool Forms = true,
                    bool Tables = true) {
    const AnsiString base = MakeFixtureDatabase(folder.Path(), Name, Records);
    if (!Forms || !Tables) {
      std::unique_ptr<TDBManager> engine = OpenFixtureDatabase(base);
      if (!Forms) engine->FDBFormContent->Clear();
      if (!Tables) engine->FDBTableContent->Clear();
      EXPECT_TRUE(engine->SaveDBFile("", 11));
    }
    TMDIChild* child = Form->CreateMDIChild(base + ".zov");
    EXPECT_NE(child, nullptr);
    gui_test::ProcessEvents();
    return child;
  }
  // The next modal form, if one comes, is cancelled (an export asking for its fields).
  static void CancelNextModal() {
    gui_test::OnNextModal([](TForm* Form) { Form->SetModalResult(mrCancel); });
  }
  // Executed file dialogs are recorded and handed to Act, whose answer is Execute's.
  TTransferDialogSeen& Script(std::function<bool(TOpenDialog&)> Act) {
    FSeen = {};
    TCommonDialog::SetExecuteHook([this, Act](TCommonDialog* Dialog) {
      auto& d = dynamic_cast<TOpenDialog&>(*Dialog);
      FSeen = {true, d.Filter(), d.FilterIndex(), d.InitialDir()};
      return Act(d);
    });
    return FSeen;
  }
  // The history log so far.
  std::string Log() {
    StoryClose();
    const std::string text = ScratchFolder::Read(folder.Path() + "/PSTORY.TXT");
    StoryOpen();
    return text;
  }
  // The filter of the entries of Codes, in that order.
  static AnsiString FilterOf(const std::vector<int32_t>& Codes, const TTransferEntry* (*Entry)(int32_t)) {
    AnsiString filter;
    for (int32_t code : Codes) filter += (filter.empty() ? "" : "|") + TransferFilter(*Entry(code));
    return filter;
  }

 private:
  std::vector<std::unique_ptr<TTransferIdleJob>> FJobs;
  std::vector<TMDIChild*> FBusy;
  TTransferDialogSeen FSeen;
};
