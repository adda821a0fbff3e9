#pragma once
// The question whether and how to convert a database of an older format.

#include <cstdint>

#include "platform/gui/buttons.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/forms.h"
#include "platform/gui/stdctrls.h"

class TFormOldFormat : public TForm {
 public:
  explicit TFormOldFormat(TComponent* AOwner);

  TImage* Image1;
  TLabel* LabelMessage;
  TRadioButton* RadioOld;
  TRadioButton* RadioNew;
  TBitBtn* BitYes;
  TBitBtn* BitNo;

  void FormCreate(TObject* Sender);
};

// Asks Msg. Mode < 0 on entry allows only the conversion in place (no choice is shown). Gives the
// modal result (6 Yes, 7 No, 2 closed); Mode becomes 1 when a new database was chosen, else 0.
int32_t AskOldFormatConversionWindow(const AnsiString& Msg, int32_t& Mode);
