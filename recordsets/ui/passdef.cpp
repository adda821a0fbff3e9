/*
 * Builds the dialog that collects a password change and compares the new text with its
 * confirmation on every edit. The constructor lays out the three masked boxes, and both
 * new-password boxes share one change handler that switches OK. The old password is only collected
 * here, not checked. Typed text is kept short-lived: the handler wipes its copies and the
 * destructor clears the boxes.
 */
#include "recordsets/ui/passdef.h"

#include "platform/graphics/color.h"
#include "platform/rtl/strtable.h"
#include "recordsets/ui/dbinfostrings.h"
#include "recordsets/ui/wipetext.h"

namespace {

constexpr int32_t PasswordLength = 20;

// Makes one labelled, masked row and returns its edit box; the label comes back through the
// reference. The form owns both controls. Linking the label to the box lets the caption's &
// shortcut move the focus there.
TEdit* NewPasswordBox(TForm* form, const char* caption, const char* hint, int32_t top, TLabel*& label) {
  label = new TLabel(form);
  label->SetParent(form);
  label->SetCaption(caption);
  label->SetBounds(12, top + 4, 110, 16);
  auto* edit = new TEdit(form);
  edit->SetParent(form);
  edit->SetBounds(128, top, 150, 21);
  edit->SetPasswordChar('*');
  edit->SetMaxLength(PasswordLength);
  edit->SetHint(hint);
  edit->SetShowHint(true);
  label->SetFocusControl(edit);
  return edit;
}

}  // namespace

TFormPasswordDefinition::TFormPasswordDefinition(TComponent* AOwner, bool HasOld, int32_t PasswordTag)
    : TForm(AOwner) {
  static constexpr int KindTexts[] = {sOpeningPassword, sEditingPassword, sExportingPassword};
  AnsiString caption = "Change ";
  // PasswordTag counts from 1 and the table from 0, so tag 2 picks entry 1, the editing password.
  // A tag outside 1 to 3 leaves the caption at "Change ".
  if (PasswordTag >= 1 && PasswordTag <= 3) caption += GetResString(KindTexts[PasswordTag - 1]);
  SetCaption(caption);
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(290);
  SetClientHeight(160);

  OldPasswordName = NewPasswordBox(this, "&Old password", "|Old pasword has to be typed here", 12, LabelOld);
  NewPasswordName = NewPasswordBox(this, "&New password", "Case-sensitive!|New password has to be typed here",
                                   40, LabelNew);
  ConfirmPasswordName =
      NewPasswordBox(this, "&Confirm password", "|Type againt to make sure error absence", 68, LabelConfirm);
  NewPasswordName->OnChange = [this](TObject* s) { NewPasswordNameChange(s); };
  ConfirmPasswordName->OnChange = [this](TObject* s) { NewPasswordNameChange(s); };

  LabelWarning = new TLabel(this);
  LabelWarning->SetParent(this);
  LabelWarning->SetCaption("Do not forget new password!");
  LabelWarning->Font()->SetStyle({fsBold});
  LabelWarning->Font()->SetColor(clRed);
  LabelWarning->SetBounds(12, 98, 266, 16);

  BitOK = new TBitBtn(this);
  BitOK->SetParent(this);
  BitOK->SetKind(bkOK);
  BitOK->SetBounds(60, 124, 75, 25);
  BitOK->SetHint("Click to confirm changes");
  BitOK->SetShowHint(true);
  BitCancel = new TBitBtn(this);
  BitCancel->SetParent(this);
  BitCancel->SetKind(bkCancel);
  BitCancel->SetBounds(155, 124, 75, 25);
  BitCancel->SetHint("Click to skip changes");
  BitCancel->SetShowHint(true);

  if (HasOld) {
    SetActiveControl(OldPasswordName);
  } else {
    // Without an old password the box stays visible but disabled, so the focus has to start in the
    // new-password box instead.
    OldPasswordName->SetEnabled(false);
    LabelOld->SetEnabled(false);
    SetActiveControl(NewPasswordName);
  }
}

TFormPasswordDefinition::~TFormPasswordDefinition() {
  // The handlers go first, so that clearing the boxes cannot run the comparison while the form is
  // being taken down. The boxes still exist here, because the base class frees owned controls
  // after this body.
  NewPasswordName->OnChange = nullptr;
  ConfirmPasswordName->OnChange = nullptr;
  for (TEdit* box : {OldPasswordName, NewPasswordName, ConfirmPasswordName}) box->Clear();
}

void TFormPasswordDefinition::NewPasswordNameChange(TObject*) {
  AnsiString typed = NewPasswordName->Text();
  AnsiString confirmed = ConfirmPasswordName->Text();
  // The comparison is exact, including case and blanks. Two empty boxes agree as well, so OK is
  // then enabled.
  BitOK->SetEnabled(typed == confirmed);
  WipeText(typed);
  WipeText(confirmed);
}
