#include "app/startup.h"

#include "editor/ui/sedial.h"
#include "recordsets/ui/querystring.h"
#include "search/ui/sbuild.h"
#include "platform/gui/application.h"
#include "shell/ui/mainform.h"
#include "shell/ui/optionsdialog.h"

void RegisterShellServices() {
  RegisterToolOptionsHandler([](TForm* Owner) { ShowOptionsDialog(Owner); });
}

TStartupForms ProgramStartupForms(TApplication& App) {
  TStartupForms forms;
  forms.MainWindow = [&App] { App.CreateForm(MainZarnForm); };
  forms.QueryForm = [&App] { App.CreateForm(FormSearch); };
  forms.QueryDefinitionForm = [&App] { App.CreateForm(FormQueryString); };
  forms.StructureEditorDialog = [] { CreateFormSEDialog(); };
  return forms;
}
