#pragma once
// The splash window: shown from the start-up until the message loop runs, with the picture
// "zarn.bmp" of the program folder, or the product name painted when there is none.

#include "platform/gui/extctrls.h"
#include "platform/gui/forms.h"

class TFormSplash : public TForm {
 public:
  explicit TFormSplash(TComponent* AOwner);

  void FormPaint(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);

  TImage* Image1;
};

// The splash while it is shown; none otherwise.
extern TFormSplash* FormSplash;
