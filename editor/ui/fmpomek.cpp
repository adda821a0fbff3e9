/*
 * Hooks OnShow in the constructor, with FFirstRun limiting the fit to one showing however often
 * the dialog reopens.
 */
#include "editor/ui/fmpomek.h"

#include "core/ui/formfit.h"
#include "platform/gui/application.h"

TMDIChildForm::TMDIChildForm(TComponent* AOwner) : TForm(AOwner) {
  OnShow = [this](TObject*) { FitOnFirstShow(Screen->PixelsPerInch()); };
}

void TMDIChildForm::FitOnFirstShow(int32_t pixelsPerInch) {
  if (!FFirstRun) return;
  FitFormToControls(this, pixelsPerInch);
  FFirstRun = false;
}
