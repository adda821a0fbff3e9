#pragma once
// The password prompt of restricted operations: the caller sets the explanation, shows it modally
// and reads the password after OK.

#include "platform/gui/buttons.h"
#include "platform/gui/forms.h"
#include "platform/gui/stdctrls.h"

class TFormPasswordInput : public TForm {
 public:
  explicit TFormPasswordInput(TComponent* AOwner);

  TLabel* LabelOperation;
  TEdit* EditPassword;
  TBitBtn* BitOK;
  TBitBtn* BitCancel;
};

// Shows the prompt explaining Operation; false when cancelled, else Password holds what was typed.
bool AskPasswordWindow(const AnsiString& Operation, AnsiString& Password);
