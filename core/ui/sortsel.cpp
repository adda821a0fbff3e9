/*
 * Builds a modal dialog in code, with a choice of sort order and a case check box, and sizes it to
 * its controls on the first showing.
 */
#include "core/ui/sortsel.h"

#include "core/ui/formfit.h"
#include "platform/gui/application.h"

TSortSelection::TSortSelection(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("Selection of sort type");
  SetBorderStyle(bsSingle);
  SetBorderIcons(0);
  SetClientWidth(243);
  SetClientHeight(131);

  BitOK = new TBitBtn(this);
  BitOK->SetParent(this);
  BitOK->SetKind(bkOK);
  BitOK->SetBounds(160, 16, 75, 25);
  RadioType = new TRadioGroup(this);
  RadioType->SetParent(this);
  RadioType->SetCaption("Sort order");
  RadioType->SetBounds(8, 8, 137, 73);
  RadioType->Items()->Add("&Ascendent");
  RadioType->Items()->Add("&Descendent");
  // Item 0 is ascending, so a user who presses OK at once gets an ascending sort. Callers read
  // this index, so the order of the two Add calls must stay.
  RadioType->SetItemIndex(0);
  CheckCase = new TCheckBox(this);
  CheckCase->SetParent(this);
  CheckCase->SetCaption("Case-&Sensitive");
  CheckCase->SetBounds(16, 96, 129, 17);
  BitCancel = new TBitBtn(this);
  BitCancel->SetParent(this);
  BitCancel->SetKind(bkCancel);
  BitCancel->SetBounds(160, 56, 75, 25);
  OnShow = [this](TObject* sender) { FormShow(sender); };
}

void TSortSelection::FormShow(TObject*) {
  // The flag makes later showings keep the size already fitted.
  if (!FFirstRun) return;
  FitFormToControls(this, Screen->PixelsPerInch());
  FFirstRun = false;
}
