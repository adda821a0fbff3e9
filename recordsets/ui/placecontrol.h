#pragma once
// Making the controls of the record-set dialogs: a control of an owner, on a parent, at its place.

#include <cstdint>

#include "platform/gui/buttons.h"
#include "platform/gui/control.h"
#include "platform/gui/stdctrls.h"

template <class T>
T* PlaceControl(TComponent* owner, TWinControl* parent, int32_t left, int32_t top, int32_t width,
                int32_t height) {
  auto* control = new T(owner);
  control->SetParent(parent);
  control->SetBounds(left, top, width, height);
  return control;
}

// A label of one line with its caption.
inline TLabel* PlaceLabel(TComponent* owner, TWinControl* parent, const AnsiString& caption, int32_t left,
                          int32_t top, int32_t width) {
  auto* label = PlaceControl<TLabel>(owner, parent, left, top, width, 16);
  label->SetCaption(caption);
  return label;
}

// A button of a kind (OK, Cancel, All) at its place, in the dialogs' button size.
inline TBitBtn* PlaceButton(TComponent* owner, TWinControl* parent, TBitBtnKind kind, int32_t left,
                            int32_t top) {
  auto* button = PlaceControl<TBitBtn>(owner, parent, left, top, 85, 25);
  button->SetKind(kind);
  return button;
}
