#pragma once
// "Change ... password": the old password (only when the database has one of that kind), the new
// one and its confirmation. OK is enabled only while the new text and its confirmation agree.

#include <cstdint>

#include "platform/gui/buttons.h"
#include "platform/gui/forms.h"
#include "platform/gui/stdctrls.h"

class TFormPasswordDefinition : public TForm {
 public:
  // PasswordTag: 1 opening, 2 editing, 3 exporting password.
  TFormPasswordDefinition(TComponent* AOwner, bool HasOld, int32_t PasswordTag);
  // Empties the three boxes.
  ~TFormPasswordDefinition() override;

  TLabel* LabelOld;
  TEdit* OldPasswordName;
  TLabel* LabelNew;
  TEdit* NewPasswordName;
  TLabel* LabelConfirm;
  TEdit* ConfirmPasswordName;
  TLabel* LabelWarning;
  TBitBtn* BitOK;
  TBitBtn* BitCancel;

  void NewPasswordNameChange(TObject* Sender);
};
