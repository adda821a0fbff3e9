/*
 * Builds the dialog in code, sized to its prompt, and passes the edit's text back only when the
 * form closes with mrOk. InputQuery owns the form for the length of one call, InputBox runs it on
 * a copy of the default, and InputQueryEdit recognises such a form by its dynamic type.
 */
#include "platform/gui/inputquery.h"

#include <algorithm>
#include <memory>

#include "platform/gui/application.h"
#include "platform/gui/forms.h"
#include "platform/gui/stdctrls.h"

namespace {

class TInputQueryForm : public TForm {
 public:
  TInputQueryForm(const AnsiString& caption, const AnsiString& prompt, const AnsiString& value)
      : TForm(Application) {
    SetCaption(caption);
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    Prompt = new TLabel(this);
    Prompt->SetParent(this);
    Prompt->SetCaption(prompt);
    Prompt->SetLeft(8);
    Prompt->SetTop(8);
    // The edit is as wide as the prompt but at least 233; the buttons and the client area are laid
    // out from this width.
    const int32_t width = std::max<int32_t>(233, Prompt->Width());
    Edit = new TEdit(this);
    Edit->SetParent(this);
    Edit->SetBounds(8, Prompt->Top() + Prompt->Height() + 6, width, 21);
    Edit->SetText(value);
    Edit->SelectAll();
    Prompt->SetFocusControl(Edit);
    const int32_t buttonTop = Edit->Top() + Edit->Height() + 14;
    // Centres two buttons of 75 with a gap of 8 under the edit: at width 233 OK starts at 8 + (233
    // - 150 - 8) / 2 = 45 and Cancel at 45 + 83 = 128.
    const int32_t buttonsLeft = 8 + (width - 2 * 75 - 8) / 2;
    auto* ok = new TButton(this);
    ok->SetParent(this);
    ok->SetCaption("OK");
    ok->SetModalResult(mrOk);
    ok->SetDefault(true);
    ok->SetBounds(buttonsLeft, buttonTop, 75, 25);
    auto* cancel = new TButton(this);
    cancel->SetParent(this);
    cancel->SetCaption("Cancel");
    cancel->SetModalResult(mrCancel);
    cancel->SetCancel(true);
    cancel->SetBounds(buttonsLeft + 83, buttonTop, 75, 25);
    SetClientWidth(width + 16);
    SetClientHeight(buttonTop + 25 + 8);
    SetActiveControl(Edit);
  }

  TLabel* Prompt;
  TEdit* Edit;
};

}  // namespace

bool InputQuery(const AnsiString& ACaption, const AnsiString& APrompt, AnsiString& Value) {
  std::unique_ptr<TInputQueryForm> form(CreateForm<TInputQueryForm>(ACaption, APrompt, Value));
  if (form->ShowModal() != mrOk) return false;
  // Read while the form still exists, as the unique_ptr destroys it on return. On any result but
  // mrOk the caller's Value stays untouched.
  Value = form->Edit->Text();
  return true;
}

AnsiString InputBox(const AnsiString& ACaption, const AnsiString& APrompt, const AnsiString& ADefault) {
  AnsiString value = ADefault;
  return InputQuery(ACaption, APrompt, value) ? value : ADefault;
}

TEdit* InputQueryEdit(TForm* form) {
  auto* box = dynamic_cast<TInputQueryForm*>(form);
  return box ? box->Edit : nullptr;
}
