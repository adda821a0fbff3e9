#pragma once
// "String list editor": edits lines in a memo, which may also load a text file. The caller fills
// Memo with the lines, shows the dialog modally and, after OK, takes the memo's lines.

#include "platform/gui/extctrls.h"
#include "platform/gui/forms.h"
#include "platform/gui/stdctrls.h"

class TFormStringsEdit : public TForm {
 public:
  explicit TFormStringsEdit(TComponent* AOwner);

  TMemo* Memo;
  TPanel* Panel;
  TButton* ButtonLoad;
  TButton* ButtonOK;
  TButton* ButtonCancel;

  // Asks for a text file and shows its lines in the memo.
  void ButtonLoadClick(TObject* Sender);
};
