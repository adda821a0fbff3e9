/*
 * Asks for a password in a modal form built in code, and hands the typed text back without judging
 * it.
 */
#include "engine/ui/passwordinput.h"

#include <memory>

#include "platform/gui/application.h"

TFormPasswordInput::TFormPasswordInput(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("Restricted operation");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(300);
  SetClientHeight(130);
  LabelOperation = new TLabel(this);
  LabelOperation->SetParent(this);
  LabelOperation->SetAutoSize(false);
  LabelOperation->SetWordWrap(true);
  LabelOperation->SetBounds(12, 12, 276, 40);
  EditPassword = new TEdit(this);
  EditPassword->SetParent(this);
  EditPassword->SetBounds(12, 60, 276, 21);
  // Typing stops at 20 characters, so a longer password cannot be entered here.
  EditPassword->SetMaxLength(20);
  EditPassword->SetPasswordChar('*');
  BitOK = new TBitBtn(this);
  BitOK->SetParent(this);
  BitOK->SetKind(bkOK);
  BitOK->SetBounds(62, 94, 75, 25);
  BitCancel = new TBitBtn(this);
  BitCancel->SetParent(this);
  BitCancel->SetKind(bkCancel);
  BitCancel->SetBounds(162, 94, 75, 25);
  SetActiveControl(EditPassword);
}

bool AskPasswordWindow(const AnsiString& Operation, AnsiString& Password) {
  std::unique_ptr<TFormPasswordInput> form(CreateForm<TFormPasswordInput>(Application));
  form->LabelOperation->SetCaption(Operation);
  // Any result but OK leaves the caller's Password untouched. After OK the text is copied as
  // typed, so an empty entry still returns true.
  if (form->ShowModal() != mrOk) return false;
  Password = form->EditPassword->Text();
  return true;
}
