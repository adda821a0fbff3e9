// The program in which a kill test of the SD import runs the import: it opens a database in a
// document window as the program does, arms the interruption it is given (a kill or a failing
// write at a file operation, see engine/tests/killharness.h) and imports an SD file in append
// mode. Before each record is stored, and once the import has returned, it writes the number of
// records the database holds to its standard output, unbuffered, so that a parent that finds the
// program killed knows which appends had returned.
//
//   zarn_importkillchild DATABASE SDFILE count
//       imports without interruption and also writes "operations N", the file operations made
//   zarn_importkillchild DATABASE SDFILE OPERATION BYTES kill|fail
//
// The log and the history log go beside the database.

#include <unistd.h>

#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/programoptions.h"
#include "core/story.h"
#include "docwindow/ui/mdichild.h"
#include "drawing/layerservices.h"
#include "engine/dbmanager.h"
#include "engine/tests/killharness.h"
#include "forms/testing/fixturedatabase.h"
#include "forms/ui/tests/mainwindowdouble.h"
#include "forms/ui/textedit.h"
#include "platform/gui/application.h"
#include "platform/gui/forms.h"
#include "platform/gui/modal.h"
#include "platform/gui/rxctrls.h"
#include "platform/rtl/filefaults.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/programstrings.h"
#include "platform/rtl/strtable.h"
#include "transfer/ui/importcommands.h"
#include "transfer/ui/importrun.h"

namespace {

void Say(const std::string& Line) {
  const std::string text = Line + "\n";
  for (size_t done = 0; done < text.size();) {
    const ssize_t n = ::write(1, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool count = argc == 4 && std::string(argv[3]) == "count";
  if (!count && argc != 6) {
    std::fprintf(stderr, "usage: %s DATABASE SDFILE (count | OPERATION BYTES kill|fail)\n", argv[0]);
    return 2;
  }
  const std::string database = argv[1], source = argv[2];
  const std::string folder = std::filesystem::path(database).parent_path().string();
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  TApplication app(argc, argv);
  std::setlocale(LC_ALL, "C");
  RegisterModuleStringTable(&ProgramStringTable());
  RegisterDrawingLayerServices();
  // No one answers here: a form that runs modally is cancelled and named, a message box takes its
  // default button.
  SetModalFallback([](TForm* Form) {
    std::fprintf(stderr, "modal form: %s\n", Form->Caption().c_str());
    Form->SetModalResult(mrCancel);
  });
  auto boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scope(boxes);
  TMainWindowDouble main;
  RegisterMainWindowServices(&main);
  StoryInitialize(folder + "/story.txt");
  ProgramOptions().ImportLogFileName = folder + "/import.log";
  ProgramOptions().ImportDouplicated = 1;
  TForm* frame = CreateForm<TForm>(Application);
  frame->SetFormStyle(fsMDIForm);
  frame->SetBounds(0, 0, 1100, 860);
  frame->Show();
  auto* window = new TMDIChild(OpenFixtureDatabase(database), 700, 500, false);
  window->rxSwitchUpdate->SetStateOn(true);
  Application->ProcessMessages();
  TDBManager* db = window->Manager();
  ImportStoreRecordHook = [db](int32_t) { Say("stored " + std::to_string(db->NTotalPhysical())); };

  if (count) {
    AddFileFault({TFileOperation::Any, "*", ENOSPC, INT_MAX, 1, 0, false});
  } else {
    TInterruptedRun run;
    run.Operation = std::atoi(argv[3]);
    run.Bytes = std::atoll(argv[4]);
    run.Kill = std::string(argv[5]) == "kill";
    ArmInterruption(run);
  }
  try {
    Say(ImportSDF(*window, source, true) ? "imported" : "not imported");
  } catch (const std::exception& e) {
    Say(std::string("raised ") + e.what());
  }
  const int operations = FileOperationsMatched();
  ClearFileFaults();
  ImportStoreRecordHook = nullptr;
  Say("stored " + std::to_string(db->NTotalPhysical()));
  if (count) Say("operations " + std::to_string(operations));
  for (const TMessageBoxRequest& box : boxes->Requests()) std::fprintf(stderr, "message box: %s\n", box.Text.c_str());

  for (int32_t i = Application->ComponentCount() - 1; i >= 0; --i)
    if (auto* results = dynamic_cast<TFormTextEdit*>(Application->Components(i))) delete results;
  delete window;
  delete frame;
  Application->ProcessMessages();
  StoryFinalize();
  RegisterMainWindowServices(nullptr);
  return 0;
}
