/*
 * Creates and places buttons, labels and spin edits for dialogs, with positions in the parent's
 * pixels.
 */
#include "printing/ui/dialogcontrols.h"

TButton* PlaceButton(TWinControl* parent, int32_t left, int32_t top, const char* caption,
                     TModalResult result) {
  auto* button = PlaceControl<TButton>(parent, left, top, 75, 25, caption);
  button->SetModalResult(result);
  // Enter presses the mrOk button and Escape the mrCancel one; a button with mrNone gets neither
  // key and does not end the dialog.
  button->SetDefault(result == mrOk);
  button->SetCancel(result == mrCancel);
  return button;
}

void PlaceOKCancel(const TForm* form, TButton* ok, TButton* cancel) {
  // Cancel moves first because OK is measured from it: a client width of 300 and buttons of 75
  // give 221 and 138.
  cancel->SetLeft(form->ClientWidth() - cancel->Width() - 4);
  ok->SetLeft(cancel->Left() - 8 - ok->Width());
}

TLabel* AddLabel(TComponent* Owner, TWinControl* Parent, int32_t X, int32_t Y, const AnsiString& Text,
                 TWinControl* Focus) {
  auto* l = new TLabel(Owner);
  l->SetParent(Parent);
  l->SetLeft(X);
  l->SetTop(Y);
  l->SetCaption(Text);
  l->SetFocusControl(Focus);
  return l;
}

TRxSpinEdit* AddSpin(TComponent* Owner, TWinControl* Parent, int32_t X, int32_t Y, const AnsiString& Caption,
                     double Min, double Max, double Step, int32_t Decimals, int32_t Width, int32_t LabelGap) {
  auto* s = Place(new TRxSpinEdit(Owner), Parent, X, Y + LabelGap, Width, 22);
  s->SetDecimal(Decimals);
  s->SetMinValue(Min);
  s->SetMaxValue(Max);
  s->SetIncrement(Step);
  // The label comes after the edit, which must exist to be its focus target.
  AddLabel(Owner, Parent, X, Y, Caption, s);
  return s;
}
