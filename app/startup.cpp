#include "app/startup.h"

#include "editor/ui/sedial.h"
#include "platform/gui/application.h"
#include "shell/ui/mainform.h"
#include "shell/ui/optionsdialog.h"

void RegisterShellServices() {
  RegisterToolOptionsHandler([](TForm* Owner) { ShowOptionsDialog(Owner); });
}

TStartupForms ProgramStartupForms(TApplication& App) {
  TStartupForms forms;
  forms.MainWindow = [&App] { App.CreateForm(MainZarnForm); };
  forms.StructureEditorDialog = [] { CreateFormSEDialog(); };
  return forms;
}
