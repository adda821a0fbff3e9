#include "app/startup.h"

#include "app/mainframe.h"
#include "editor/ui/sedial.h"
#include "platform/gui/application.h"

TMainFrame* CreateStartupForms(TApplication& App) {
  TMainFrame* mainForm = nullptr;
  App.CreateForm(mainForm);
  CreateFormSEDialog();
  return mainForm;
}
