/*
 * Creates controls in layers: Make constructs, names, parents and places one, MakeCaptioned adds a
 * caption, and the label and radio group helpers build on that.
 */
#pragma once
// Named controls placed on a parent in one call, as the search windows lay out their controls.

#include <cstdint>
#include <initializer_list>

#include "platform/gui/extctrls.h"
#include "platform/gui/stdctrls.h"

namespace makecontrols {

template <class T>
T* Make(TWinControl* Parent, const AnsiString& Name, int32_t Left, int32_t Top, int32_t Width,
        int32_t Height) {
  // The parent is also passed as the owner; TFormHistoView, for one, keeps the returned pointers
  // without deleting them.
  T* control = new T(Parent);
  control->SetName(Name);
  control->SetParent(Parent);
  control->SetBounds(Left, Top, Width, Height);
  return control;
}

template <class T>
T* MakeCaptioned(TWinControl* Parent, const AnsiString& Name, const AnsiString& Caption, int32_t Left,
                 int32_t Top, int32_t Width, int32_t Height) {
  T* control = Make<T>(Parent, Name, Left, Top, Width, Height);
  control->SetCaption(Caption);
  return control;
}

// Every label starts at 60 by 13, a height that callers can use for layout below it.
inline TLabel* MakeLabel(TWinControl* Parent, const AnsiString& Name, const AnsiString& Caption, int32_t Left,
                         int32_t Top) {
  return MakeCaptioned<TLabel>(Parent, Name, Caption, Left, Top, 60, 13);
}

inline TRadioGroup* MakeRadioGroup(TWinControl* Parent, const AnsiString& Name, const AnsiString& Caption,
                                   std::initializer_list<const char*> Items, int32_t ItemIndex, int32_t Left,
                                   int32_t Top, int32_t Width, int32_t Height, int32_t Columns = 1) {
  TRadioGroup* group = MakeCaptioned<TRadioGroup>(Parent, Name, Caption, Left, Top, Width, Height);
  group->SetColumns(Columns);
  for (const char* item : Items) group->Items()->Add(item);
  // The items have to be there before one can be selected. A negative ItemIndex leaves the group's
  // selection as it was.
  if (ItemIndex >= 0) group->SetItemIndex(ItemIndex);
  return group;
}

}  // namespace makecontrols
