#pragma once
// Building blocks of the property editors' dialogs.

#include "platform/gui/forms.h"
#include "platform/gui/rxspin.h"
#include "platform/gui/stdctrls.h"

// A control on a parent, at a place, with an optional caption.
template <class T>
T* PlaceControl(TWinControl* parent, int32_t left, int32_t top, int32_t width, int32_t height,
                const AnsiString& caption = "") {
  T* control = new T(parent);
  control->SetParent(parent);
  control->SetBounds(left, top, width, height);
  if (!caption.empty()) control->SetCaption(caption);
  return control;
}

// A control made by the caller, put on a parent at a place.
template <class T>
T* Place(T* c, TWinControl* Parent, int32_t X, int32_t Y, int32_t W, int32_t H) {
  c->SetParent(Parent);
  c->SetBounds(X, Y, W, H);
  return c;
}

// A label of its own size at a place, naming the control it focuses (its mnemonic moves there).
TLabel* AddLabel(TComponent* Owner, TWinControl* Parent, int32_t X, int32_t Y, const AnsiString& Text,
                 TWinControl* Focus = nullptr);

// A 75 x 25 button; OK and Cancel end the dialog with their modal result.
TButton* PlaceButton(TWinControl* parent, int32_t left, int32_t top, const char* caption,
                     TModalResult result = mrNone);

// Keeps Cancel 4 pixels from the form's right edge and OK 8 pixels left of Cancel.
void PlaceOKCancel(const TForm* form, TButton* ok, TButton* cancel);

// A spin edit of a width, LabelGap pixels under its label (the label's mnemonic focuses it).
TRxSpinEdit* AddSpin(TComponent* Owner, TWinControl* Parent, int32_t X, int32_t Y, const AnsiString& Caption,
                     double Min, double Max, double Step, int32_t Decimals, int32_t Width = 80,
                     int32_t LabelGap = 14);
