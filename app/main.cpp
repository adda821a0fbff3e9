#include <cstdio>
#include <exception>
#include <vector>

#include "app/startup.h"
#include "drawing/layerservices.h"
#include "drawing/templatelayout.h"
#include "editor/ui/sedial.h"
#include "editor/ui/structrecordtarget.h"
#include "engine/ui/enginewindowsui.h"
#include "formats/structfiles/pluginformats.h"
#include "forms/ui/fieldformats.h"
#include "platform/graphics/printer.h"
#include "platform/gui/application.h"
#include "platform/gui/msgdialog.h"
#include "platform/rtl/files.h"
#include "platform/rtl/programstrings.h"
#include "platform/rtl/strtable.h"
#include "plugins/custstr.h"
#include "printing/dbprintforms.h"
#include "printing/ui/graphicobjectprops.h"
#include "printing/ui/printformeditors.h"
#include "printing/ui/printpreviewservices.h"
#include "printing/ui/printpropeditors.h"
#include "records/pluginentrystreams.h"
#include "recordsets/addresscachebuild.h"
#include "recordsets/ui/progress.h"
#include "schema/ui/fieldmatch.h"
#include "schema/ui/fullcontent.h"
#include "schema/ui/listdialogs.h"
#include "search/ui/histview.h"
#include "shell/startguard.h"
#include "shell/ui/mainform.h"
#include "transfer/ui/datamoveregistration.h"
#include "transfer/ui/identicalregistration.h"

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
  RegisterDrawingLayerServices();
  RegisterStructureWindowRecordTarget();
  RegisterStructurePluginRegistry({CustomStructureCount, GetCustomStructureInfo});
  RegisterFieldClipboardFormats();
  RegisterListDialogs();
  RegisterContentDialog();
  RegisterFieldMatchDialog();
  RegisterEngineWindows();
  RegisterDataMoveWindow();
  RegisterIdenticalStructuresDialog();
  RegisterHistogramView();
  RegisterPrintForms();
  RegisterPrintFormEditors();
  RegisterGraphicObjectPublishedClasses();
  RegisterPrintPropertyEditors();
  RegisterPrintPreviewServices();
  // Printed pages go to PDF files the user names for each job.
  Printer()->SetAskFileName(true);
  RegisterProgressWindow();
  RegisterAddressCacheBuild();
  RegisterEntryStreamsForPlugins();
  InstallGuiMessageBoxes();
  RegisterShellServices();
  RunStartupCode(executable, mode);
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
