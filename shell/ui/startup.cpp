#include "shell/ui/startup.h"

#include "platform/gui/application.h"
#include "platform/rtl/files.h"
#include "platform/rtl/mainqueue.h"
#include "plugins/plugincache.h"
#include "shell/options.h"
#include "shell/ui/splash.h"

namespace {

bool Initialized = false;

// The splash as long as it exists: FormSplash is cleared once its close is posted, while the
// window lives on until the loop handles that close.
TFormSplash* LiveSplash = nullptr;

}  // namespace

void RunStartupCode(const AnsiString& ExecutablePath, TStartMode Mode) {
  SetCurrentDir(ExtractFilePath(ExecutablePath));
  if (Mode == TStartMode::Standalone) {
    FormSplash = LiveSplash = CreateForm<TFormSplash>(nullptr);
    FormSplash->OnDestroy = [](TObject*) {
      RemoveMainThreadWork(LiveSplash);
      LiveSplash = nullptr;
    };
    FormSplash->Show();
    FormSplash->Update();
  }
  // What the plug-ins said about themselves at the last run: the scan probes only new and changed
  // libraries.
  LoadPluginCache();
  LoadOptions();
  SetWorkingFolders();
}

void StartMainBlock(TApplication& App, TStartMode Mode, const TStartupForms& Forms) {
  Screen->SetCursor(crHourGlass);
  App.SetShowMainForm(Mode == TStartMode::Standalone);
  auto finishStart = [] {
    if (FormSplash) {
      QueueMainThreadWork(TMainThreadWork::Message, FormSplash, [] {
        if (LiveSplash) LiveSplash->Close();
      });
      FormSplash = nullptr;
    }
    Initialized = true;
    Screen->SetCursor(crDefault);
  };
  try {
    for (const auto* make : {&Forms.MainWindow, &Forms.QueryForm, &Forms.QueryDefinitionForm})
      if (*make) (*make)();
  } catch (...) {
    finishStart();
    throw;
  }
  try {
    if (Forms.StructureEditorDialog) Forms.StructureEditorDialog();
  } catch (const std::exception&) {
    // The program runs without an editor dialog.
  }
  finishStart();
}

bool InitializationDone() {
  return Initialized;
}

bool SplashExists() {
  return LiveSplash != nullptr;
}

void ReleaseSplash() {
  delete LiveSplash;
  FormSplash = nullptr;
}

void EndProgram() {
  ReleaseSplash();
  SavePluginCache();
}
