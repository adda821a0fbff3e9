/*
 * Builds in code the dialog that asks how a new graphic joins a plot, with replacing the main one
 * preselected. The constructor places the controls and routes the create and show events to the
 * form's methods. A flag lets only the first showing fit the form to its controls, so later
 * showings leave the size alone.
 */
#include "spectra/ui/graphdlg.h"

#include "core/ui/formfit.h"
#include "platform/gui/application.h"

TFormNewGraphic::TFormNewGraphic(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("New graphic is about to be added");
  SetBorderStyle(bsSingle);
  SetBorderIcons(biSystemMenu);
  SetPosition(poScreenCenter);
  SetClientWidth(343);
  SetClientHeight(120);
  Font()->SetName("MS Sans Serif");

  // The form owns this and the other controls and frees them with itself.
  RadioType = new TRadioGroup(this);
  RadioType->SetParent(this);
  RadioType->SetCaption("Type of new graphic addition");
  RadioType->SetBounds(8, 8, 233, 105);
  RadioType->Items()->Add("&Replace main graphic");
  RadioType->Items()->Add("&Add graphic");
  RadioType->SetItemIndex(0);

  BitOK = new TBitBtn(this);
  BitOK->SetParent(this);
  BitOK->SetKind(bkOK);
  BitOK->SetBounds(256, 12, 75, 25);
  BitCancel = new TBitBtn(this);
  BitCancel->SetParent(this);
  BitCancel->SetKind(bkCancel);
  BitCancel->SetBounds(256, 48, 75, 25);
  BitHelp = new TBitBtn(this);
  BitHelp->SetParent(this);
  BitHelp->SetKind(bkHelp);
  BitHelp->SetBounds(256, 84, 75, 25);

  OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
  OnShow = [this](TObject* Sender) { FormShow(Sender); };
}

void TFormNewGraphic::FormCreate(TObject*) {
  FFirstRun = true;
}

void TFormNewGraphic::FormShow(TObject*) {
  FirstShow(Screen->PixelsPerInch());
}

void TFormNewGraphic::FirstShow(int32_t PixelsPerInch) {
  if (!FFirstRun) return;
  // Cleared before the fitting, so a repeated show event returns at the check above.
  FFirstRun = false;
  FitFormToControls(this, PixelsPerInch);
}
