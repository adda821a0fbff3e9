#pragma once
// What the started-program tests of Record field grids share: the Record field shown large on the
// default view form, and the first component of a kind inside a window.

#include <cstdint>

#include "engine/dbmanager.h"
#include "platform/gui/component.h"
#include "schema/viewform.h"

// The default view form shows field FieldID in a W x H element below its default elements.
inline void ShowFieldLarge(TDBManager& DB, int32_t FieldID, int32_t W, int32_t H) {
  TFormDescription* form = DB.FDBFormContent->GetItem(0);
  TSingleForm element;
  element.FFieldID = FieldID;
  element.FRealStyle = 2;
  element.X = 8;
  element.Y = 150;
  element.W = W;
  element.H = H;
  form->SetData(form->DataCount() + 1, element);
  DB.SaveEditedFormTable();
}

template <class T>
T* FindComponent(TComponent* Root) {
  for (int32_t i = 0; i < Root->ComponentCount(); ++i) {
    if (auto* found = dynamic_cast<T*>(Root->Components(i))) return found;
    if (T* found = FindComponent<T>(Root->Components(i))) return found;
  }
  return nullptr;
}
