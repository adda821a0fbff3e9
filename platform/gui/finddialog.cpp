/*
 * Keeps a dialog object and its window in step and turns button presses into events for the owner.
 * Edits in the window go straight into the dialog's fields, while the dialog's setters store a
 * value and refresh the window through ShowValues. A button first marks its request in the options
 * and then raises the event, so the handler reads both from the dialog. The window is created at
 * the first ShowDialog and afterwards only hidden, so the setters and CloseDialog have to work
 * without one.
 */
#include "platform/gui/finddialog.h"

#include <algorithm>
#include <functional>

#include "platform/gui/application.h"
#include "platform/gui/forms.h"
#include "platform/gui/stdctrls.h"

namespace {

constexpr int32_t ButtonLeft = 268, ButtonWidth = 75, ButtonHeight = 23, RowHeight = 28;

template <class T>
T* Place(TWinControl* Parent, int32_t Left, int32_t Top, int32_t Width, int32_t Height) {
  T* control = new T(Parent);
  control->SetParent(Parent);
  control->SetBounds(Left, Top, Width, Height);
  return control;
}

}  // namespace

// The dialog's window: its controls show the dialog's texts and options and write every change
// back at once, so that a request always carries what the window shows.
class TFindForm : public TForm {
 public:
  explicit TFindForm(TFindDialog* Dialog) : TForm(Dialog), FDialog(Dialog) {
    // Decides both the layout and the casts to TReplaceDialog below, so a class that answers true
    // here must derive from TReplaceDialog.
    const bool replacing = Dialog->Replacing();
    SetCaption(replacing ? "Replace" : "Find");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    int32_t top = 8;
    FindEdit = AddText("Fi&nd what:", top);
    FindEdit->OnChange = [this](TObject*) {
      FDialog->FFindText = FindEdit->Text();
      UpdateButtons();
    };
    if (replacing) {
      top += RowHeight;
      ReplaceEdit = AddText("Re&place with:", top);
      ReplaceEdit->OnChange = [this](TObject*) {
        static_cast<TReplaceDialog*>(FDialog)->FReplaceText = ReplaceEdit->Text();
      };
    }
    top += RowHeight + 8;
    WholeWord = AddOption("Match &whole word only", frWholeWord, top);
    MatchCase = AddOption("Match &case", frMatchCase, top + 24);
    int32_t buttonTop = 8;
    FindNext = AddButton("&Find Next", buttonTop, [this] { FDialog->DoFind(); });
    FindNext->SetDefault(true);
    if (replacing) {
      auto* dialog = static_cast<TReplaceDialog*>(FDialog);
      Replace = AddButton("&Replace", buttonTop += RowHeight, [dialog] { dialog->DoReplace(); });
      ReplaceAll = AddButton("Replace &All", buttonTop += RowHeight, [dialog] { dialog->DoReplaceAll(); });
    }
    Cancel = AddButton("Cancel", buttonTop += RowHeight, [this] { FDialog->CloseDialog(); });
    Cancel->SetCancel(true);
    SetClientWidth(ButtonLeft + ButtonWidth + 8);
    // The taller of the two columns decides. For Find the options end at 68 + 17 = 85 and the
    // buttons at 36 + 23 = 59, giving 93; for Replace the buttons win with 92 + 23 = 115 against
    // 113, giving 123.
    SetClientHeight(std::max(top + 24 + 17, buttonTop + ButtonHeight) + 8);
    SetActiveControl(FindEdit);
  }

  // Shows the dialog's texts and options.
  void ShowValues() {
    FindEdit->SetText(FDialog->FFindText);
    if (ReplaceEdit) ReplaceEdit->SetText(static_cast<TReplaceDialog*>(FDialog)->FReplaceText);
    WholeWord->SetChecked((FDialog->FOptions & frWholeWord) != 0);
    MatchCase->SetChecked((FDialog->FOptions & frMatchCase) != 0);
    UpdateButtons();
  }

  TEdit* FindEdit;
  TEdit* ReplaceEdit = nullptr;
  TCheckBox* WholeWord;
  TCheckBox* MatchCase;
  TButton* FindNext;
  TButton* Replace = nullptr;
  TButton* ReplaceAll = nullptr;
  TButton* Cancel;

 private:
  TEdit* AddText(const AnsiString& Caption, int32_t Top) {
    TLabel* label = Place<TLabel>(this, 8, Top + 4, 80, 13);
    label->SetCaption(Caption);
    TEdit* edit = Place<TEdit>(this, 88, Top, 170, 21);
    label->SetFocusControl(edit);
    return edit;
  }

  TCheckBox* AddOption(const AnsiString& Caption, TFindOptions Option, int32_t Top) {
    auto* box = Place<TCheckBox>(this, 8, Top, 180, 17);
    box->SetCaption(Caption);
    // The box and its option bit are captured by value, since the handler outlives this call.
    box->OnClick = [this, box, Option](TObject*) {
      FDialog->FOptions = box->Checked() ? FDialog->FOptions | Option : FDialog->FOptions & ~Option;
    };
    return box;
  }

  TButton* AddButton(const AnsiString& Caption, int32_t Top, std::function<void()> Action) {
    auto* button = Place<TButton>(this, ButtonLeft, Top, ButtonWidth, ButtonHeight);
    button->SetCaption(Caption);
    button->OnClick = [Action = std::move(Action)](TObject*) { Action(); };
    return button;
  }

  // Nothing can be found for an empty text.
  void UpdateButtons() {
    // Only the search text counts; an empty replacement is a valid request that removes what was
    // found.
    const bool any = !FindEdit->Text().empty();
    FindNext->SetEnabled(any);
    if (Replace) Replace->SetEnabled(any);
    if (ReplaceAll) ReplaceAll->SetEnabled(any);
  }

  TFindDialog* FDialog;
};

void TFindDialog::SetFindText(const AnsiString& v) {
  FFindText = v;
  if (FForm) FForm->ShowValues();
}

void TFindDialog::SetOptions(TFindOptions v) {
  FOptions = v;
  if (FForm) FForm->ShowValues();
}

// Defined here because turning the pointer into a TForm needs the full TFindForm type, which the
// header only declares.
TForm* TFindDialog::Form() const {
  return FForm;
}

void TFindDialog::CloseDialog() {
  if (FForm) FForm->Hide();
}

bool TFindDialog::ShowDialog() {
  if (!FForm) FForm = CreateForm<TFindForm>(this);
  // Runs at every showing, so a reused window starts from the dialog's current values.
  FForm->ShowValues();
  FForm->Show();
  FForm->BringToFront();
  return true;
}

void TFindDialog::SetRequest(TFindOptions request) {
  // Clears the previous request so that just one button's bit is set, and keeps the user's
  // choices: frMatchCase with frFindNext becomes frMatchCase with frReplace after a press of
  // Replace.
  FOptions = (FOptions & ~(frFindNext | frReplace | frReplaceAll)) | request;
}

void TFindDialog::DoFind() {
  SetRequest(frFindNext);
  if (OnFind) OnFind(this);
}

void TReplaceDialog::SetReplaceText(const AnsiString& v) {
  FReplaceText = v;
  // The cast holds because ShowDialog creates no other kind of window.
  if (Form()) static_cast<TFindForm*>(Form())->ShowValues();
}

void TReplaceDialog::DoReplace() {
  SetRequest(frReplace);
  if (OnReplace) OnReplace(this);
}

// Shares OnReplace with DoReplace, so the handler has to look at Options to tell one replacement
// from all.
void TReplaceDialog::DoReplaceAll() {
  SetRequest(frReplaceAll);
  if (OnReplace) OnReplace(this);
}
