#include <cstdio>
#include <exception>
#include <vector>

#include "app/startup.h"
#include "drawing/templatelayout.h"
#include "editor/ui/sedial.h"
#include "platform/gui/application.h"
#include "platform/gui/msgdialog.h"
#include "platform/rtl/files.h"
#include "platform/rtl/programstrings.h"
#include "platform/rtl/strtable.h"
#include "shell/startguard.h"
#include "shell/ui/mainform.h"
#include "shell/ui/zarnapp.h"
#include "transfer/importcopies.h"

int main(int argc, char** argv) {
  // Plug-ins find the program by its name: an executable whose path has no component "zarn" ends
  // here, before any window.
  const AnsiString executable = ProgramFileName();
  if (!RunPermitted(executable)) return 0;
  const std::vector<AnsiString> arguments(argv + 1, argv + argc);
  const TStartMode mode = StartModeOf(arguments);
  // The automation objects live inside the program: registering them with the system has nothing
  // to do.
  if (mode == TStartMode::Register || mode == TStartMode::Unregister) return 0;

  TApplication app(argc, argv);
  app.SetTitle("Zarn");
  RegisterModuleStringTable(&ProgramStringTable());
  RegisterProgramServices();
  InstallGuiMessageBoxes();
  RegisterShellServices();
  // Started for a client, the program ends when the client releases its last object.
  SetAutomationMode(mode == TStartMode::Automation);
  RunStartupCode(executable, mode);
  // Import copies left by a program of this user that was killed.
  RemoveStaleImportCopies();
  int exitCode = 0;
  try {
    StartMainBlock(app, mode, ProgramStartupForms(app));
    app.Run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zarn: %s\n", e.what());
    exitCode = 1;
  }
  delete MainZarnForm;  // its document windows go with it, while the application still runs
  delete FormSEDialog;
  EndProgram();
  FreeLayoutTemplates();
  return exitCode;
}
