/*
 * Asks for the name of a record set and, if wanted, the index field under which it is stored for
 * good. AskSetName builds the form, loads it, runs it and copies the answer back, with SetName and
 * IDFields serving as both input and output. The OK button has no modal result of its own, so it
 * ends the dialog with mrOk just when NameAccepted passes the name.
 */
#include "recordsets/ui/setname.h"

#include <memory>

#include "core/ui/formfit.h"
#include "platform/gui/application.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "recordsets/permlist.h"
#include "recordsets/ui/fielddialogstrings.h"
#include "recordsets/ui/placecontrol.h"

namespace {

// Plain ranges keep the test independent of the locale; a byte above 127, as in an accented
// letter, fails.
bool IsAsciiLetterOrDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

TFormSetName::TFormSetName(TComponent* AOwner) : TForm(AOwner) {
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(330);
  SetClientHeight(150);
  LabelPrompt = PlaceControl<TLabel>(this, this, 8, 8, 314, 16);
  EditName = PlaceControl<TEdit>(this, this, 8, 26, 314, 24);
  CheckPermanent = PlaceControl<TCheckBox>(this, this, 8, 60, 314, 20);
  CheckPermanent->SetCaption("Permanently save dataset using index field");
  CheckPermanent->SetEnabled(false);
  ComboIDFields = PlaceControl<TComboBox>(this, this, 26, 84, 296, 24);
  ComboIDFields->SetStyle(csDropDownList);
  ComboIDFields->SetEnabled(false);
  BitOK = PlaceButton(this, this, bkOK, 142, 118);
  BitOK->SetModalResult(mrNone);  // closes only once the name passes
  BitOK->OnClick = [this](TObject* s) { BitOKClick(s); };
  BitCancel = PlaceButton(this, this, bkCancel, 237, 118);
  OnShow = [this](TObject* s) { FormShow(s); };
}

void TFormSetName::FormShow(TObject*) {
  if (!FFirstRun) return;
  FitFormToControls(this, Screen->PixelsPerInch());
  FFirstRun = false;
}

void TFormSetName::SetIDFields(const AnsiString& IDFields) {
  TStringList lines;
  lines.SetText(IDFields);
  ComboIDFields->Items().Assign(lines);
  const int32_t count = ComboIDFields->Items().Count();
  // Without fields the check box and the combo box stay disabled, as the constructor left them, so
  // the user cannot ask for permanent storage.
  if (count == 0) return;
  CheckPermanent->SetEnabled(true);
  ComboIDFields->SetEnabled(true);
  int32_t beginsWithID = -1, containsID = -1;
  for (int32_t i = 0; i < count; ++i) {
    const AnsiString upper = UpperCase(ComboIDFields->Items().Strings(i));
    // The last match wins in both tests: of ID1 and ID2 the second is selected. A name that merely
    // contains ID counts when none begins with it, and row 0 is used when neither occurs.
    if (upper.starts_with("ID")) beginsWithID = i;
    if (upper.find("ID") != AnsiString::npos) containsID = i;
  }
  ComboIDFields->SetItemIndex(beginsWithID >= 0 ? beginsWithID : std::max(containsID, 0));
}

bool TFormSetName::NameAccepted() {
  const AnsiString name = EditName->Text();
  if (name.empty()) {
    MessageDlg(GetResString(sSetNameEmpty), mtError, {mbOK});
    return false;
  }
  // A temporary set may have any name that is not empty. Set 1 passes here, but for permanent
  // storage its space fails the loop below, while Set1 gets through.
  if (!CheckPermanent->Checked()) return true;
  for (char c : name) {
    if (!IsAsciiLetterOrDigit(c)) {
      MessageDlg(GetResString(sSetNameLettersDigits), mtError, {mbOK});
      return false;
    }
  }
  if (FManager != nullptr && FManager->NameExists(name) >= 0) {
    MessageDlg(Format(GetResString(sSetNameExists), name), mtError, {mbOK});
    return false;
  }
  return true;
}

void TFormSetName::BitOKClick(TObject*) {
  if (NameAccepted()) SetModalResult(mrOk);
}

bool AskSetName(const AnsiString& Caption, const AnsiString& Prompt, AnsiString& SetName,
                AnsiString& IDFields, TPermanentListManager* Manager) {
  std::unique_ptr<TFormSetName> form(CreateForm<TFormSetName>(Application));
  form->SetCaption(Caption);
  form->LabelPrompt->SetCaption(Prompt);
  form->EditName->SetText(SetName);
  form->SetManager(Manager);
  form->SetIDFields(IDFields);
  // Cleared after the form has been loaded from them, so that both are empty when the user
  // cancels.
  SetName.clear();
  IDFields.clear();
  if (form->ShowModal() != mrOk) return false;
  SetName = form->EditName->Text();
  if (form->CheckPermanent->Checked()) IDFields = form->ComboIDFields->Text();
  return true;
}
