#pragma once
// Asks for the order of a sort (ascending or descending) and whether texts are compared with
// regard to case. Callers disable CheckCase for columns that are not text, may append " for "
// and the column title to the caption, show it modally and after OK read ascending as item 0 of
// RadioType and the case flag from CheckCase.

#include "platform/gui/buttons.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/forms.h"
#include "platform/gui/stdctrls.h"

class TSortSelection : public TForm {
 public:
  explicit TSortSelection(TComponent* AOwner);

  TBitBtn* BitOK;
  TRadioGroup* RadioType;
  TCheckBox* CheckCase;
  TBitBtn* BitCancel;

  // On the first showing only, at a screen resolution other than 96 pixels per inch, the
  // dialog is sized to its controls.
  void FormShow(TObject* Sender);

 private:
  bool FFirstRun = true;
};
