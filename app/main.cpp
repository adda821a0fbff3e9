#include "drawing/layerservices.h"
#include "drawing/templatelayout.h"
#include "editor/ui/structrecordtarget.h"
#include "engine/ui/enginewindowsui.h"
#include "formats/structfiles/pluginformats.h"
#include "platform/gui/application.h"
#include "platform/gui/forms.h"
#include "platform/gui/msgdialog.h"
#include "platform/rtl/programstrings.h"
#include "platform/rtl/strtable.h"
#include "plugins/custstr.h"
#include "printing/dbprintforms.h"
#include "records/pluginentrystreams.h"
#include "recordsets/ui/progress.h"
#include "schema/ui/fieldmatch.h"
#include "schema/ui/fullcontent.h"
#include "schema/ui/listdialogs.h"

int main(int argc, char** argv) {
  TApplication app(argc, argv);
  app.SetTitle("Zarn");
  RegisterModuleStringTable(&ProgramStringTable());
  RegisterDrawingLayerServices();
  RegisterStructureWindowRecordTarget();
  RegisterStructurePluginRegistry({CustomStructureCount, GetCustomStructureInfo});
  RegisterListDialogs();
  RegisterContentDialog();
  RegisterFieldMatchDialog();
  RegisterEngineWindows();
  RegisterPrintForms();
  RegisterProgressWindow();
  RegisterEntryStreamsForPlugins();
  InstallGuiMessageBoxes();
  TForm* mainForm = nullptr;
  app.CreateForm(mainForm);
  mainForm->SetCaption("Zarn");
  mainForm->SetBounds(0, 0, 1024, 700);
  mainForm->SetPosition(poScreenCenter);
  app.Run();
  FreeLayoutTemplates();
  return 0;
}
