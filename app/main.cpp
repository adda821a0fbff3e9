#include <vector>

#include "app/mainframe.h"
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
#include "platform/rtl/mainqueue.h"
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
#include "transfer/ui/datamoveregistration.h"

int main(int argc, char** argv) {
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
  TMainFrame* mainForm = CreateStartupForms(app);
  // The database named on the command line opens once the main window runs.
  const std::vector<AnsiString> arguments(argv + 1, argv + argc);
  QueueMainThreadWork(TMainThreadWork::Message, nullptr,
                      [mainForm, arguments] { mainForm->OpenCommandLineDatabase(arguments); });
  app.Run();
  delete mainForm;  // its document windows go with it, while the application still runs
  delete FormSEDialog;
  FreeLayoutTemplates();
  return 0;
}
