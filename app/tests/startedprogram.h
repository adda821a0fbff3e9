#pragma once
// The program's windows made as its start-up makes them (a standalone start), and freed after
// each test.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "app/startup.h"
#include "core/programoptions.h"
#include "core/tests/scratchfolder.h"
#include "docwindow/ui/mdichild.h"
#include "editor/ui/sedial.h"
#include "forms/ui/datacontrol.h"
#include "platform/gui/application.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/modal.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/threads.h"
#include "plugins/plugincache.h"
#include "plugins/servicecontrol.h"
#include "recordsets/ui/querystring.h"
#include "schema/viewform.h"
#include "search/ui/sbuild.h"
#include "shell/ui/casdisplay.h"
#include "shell/ui/mainform.h"
#include "platform/gui/testing/filedialogs.h"
#include "transfer/ui/formdatamove.h"

class StartedProgramTest : public testing::Test {
 protected:
  void SetUp() override {
    RegisterShellServices();
    StartMainBlock(*Application, TStartMode::Standalone, ProgramStartupForms(*Application));
    // Each test program keeps its import log in its own temporary folder: beside the program,
    // test programs running side by side would write one log.
    ProgramOptions().ImportLogFileName = TempFolder() + "DataImport.log";
  }
  void TearDown() override {
    delete FormSEDialog;
    delete FormQueryString;
    delete FormSearch;
    delete MainZarnForm;
    delete FormDisplayStructure;
    gui_test::ProcessEvents();
    // The start-up found the plug-ins of this test's files folder; the next test's start finds
    // its own (a service left known by its file name would stand for another test's copy).
    FreeServiceControls();
    ClearPluginRegistries();
    // An answer a test scripted for a dialog that never showed is not the next test's.
    ClearModalHooks();
  }
  // The whole screen, when a screenshot folder is given and the platform can grab it (run under a
  // virtual X server with the xcb platform to see the real windows).
  static void Shot(const std::string& Name) {
    const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
    if (!dir) return;
    gui_test::ProcessEvents();
    QScreen* screen = QGuiApplication::primaryScreen();
    const QPixmap pixmap = screen ? screen->grabWindow(0) : QPixmap();
    if (!pixmap.isNull()) pixmap.save(QString::fromStdString(std::string(dir) + "/" + Name));
  }
  // As the message loop starts: the main window shows, then the command line's database opens.
  // The database's window, nil when it did not open.
  static TMDIChild* StartWithDatabase(const AnsiString& FileName, const AnsiString& Folder) {
    EXPECT_NE(MainZarnForm, nullptr);
    const bool shown = MainZarnForm && Application->ShowMainForm();
    EXPECT_TRUE(shown);
    if (!shown) return nullptr;
    MainZarnForm->Show();
    MainZarnForm->OpenFirstDatabase({FileName}, Folder);
    return MainZarnForm->FindOpenDatabase(FileName);
  }
  // File > Open of the database FileName, as a user picks it in the open dialog; its window.
  static TMDIChild* OpenFromFileMenu(const AnsiString& FileName) {
    TCommonDialog::SetExecuteHook([FileName](TCommonDialog* dialog) {
      auto* open = static_cast<TOpenDialog*>(dialog);
      open->SetFileName(FileName);
      open->SetFilterIndex(1);
      return true;
    });
    gui_test::PickMenuItem(MainZarnForm->FileOpenItem);
    TCommonDialog::SetExecuteHook(nullptr);
    gui_test::ProcessEvents();
    return MainZarnForm->FindOpenDatabase(FileName);
  }
  // The element of the window's view form that shows field FieldID; nil when none does.
  static TDataControl* FormElement(TMDIChild& Child, int32_t FieldID) {
    const TFormDescription* form = Child.ViewForm();
    for (uint32_t i = 1; form && i <= form->DataCount(); ++i)
      if (auto* control = dynamic_cast<TDataControl*>(form->GetData(i).FControlStore);
          control && control->FormContent().FFieldID == FieldID)
        return control;
    return nullptr;
  }
  // Answers the file dialog that the next command shows as a user does: the filter entry whose
  // description begins with Entry is chosen, the file name typed, Prepare sets the dialog's
  // options, the screen is saved and the dialog confirmed.
  static void AnswerFileDialog(const std::string& FileName, const std::string& Entry,
                               const std::string& ShotName, std::function<void()> Prepare = nullptr) {
    WhenFileDialogShows([=](QFileDialog* dialog) {
      const QStringList filters = dialog->nameFilters();
      qsizetype index = 0;
      while (index < filters.size() && !filters[index].startsWith(QString::fromStdString(Entry))) ++index;
      if (index == filters.size()) {
        ADD_FAILURE() << "no entry " << Entry << " in " << filters.join("; ").toStdString();
        dialog->reject();
        return;
      }
      // As the user picks the entry in the file type box.
      if (auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
          types && types->currentIndex() != index) {
        types->setCurrentIndex(static_cast<int>(index));
        emit types->activated(static_cast<int>(index));
        emit types->textActivated(filters[index]);
      }
      TypeFileName(dialog, QString::fromStdString(FileName));
      if (Prepare) Prepare();
      if (!ShotName.empty()) Shot(ShotName);
      if (!ConfirmFileDialog(dialog)) ADD_FAILURE() << "the file dialog did not take " << FileName;
    });
  }
};

// The started program with a scratch folder and scripted message boxes, for the transfers of its
// document windows.
class StartedProgramTransferTest : public StartedProgramTest {
 protected:
  // The progress window of the window's background transfer while it shows.
  static TFormDataMove* Progress(TMDIChild& Child) {
    for (int32_t i = 0; i < Child.ComponentCount(); ++i)
      if (auto* window = dynamic_cast<TFormDataMove*>(Child.Components(i))) return window;
    return nullptr;
  }
  // Runs the message loop until the window's SD export has ended and its progress window is gone.
  static void WaitForSDExport(TMDIChild& Child, std::chrono::seconds Limit) {
    const auto deadline = std::chrono::steady_clock::now() + Limit;
    while (Child.FThreadSDF != nullptr || Progress(Child) != nullptr) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline);
      CheckSynchronize(10);
      gui_test::ProcessEvents();
    }
  }

  // Runs the message loop until the window's print job has ended.
  static void WaitForPrintEnd(TMDIChild& Child, std::chrono::seconds Limit) {
    const auto deadline = std::chrono::steady_clock::now() + Limit;
    while (Child.FThreadPrint) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline);
      CheckSynchronize(10);
      gui_test::ProcessEvents();
    }
    gui_test::ProcessEvents();
  }

  ScratchFolder folder;
  std::shared_ptr<TScriptedMessageBoxPresenter> boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scope{boxes};
};
