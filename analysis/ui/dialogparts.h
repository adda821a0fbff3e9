#pragma once
// Building the controls of the two-database dialogs: a named control of the form on a parent at
// its design rectangle, and the field lists these dialogs offer.

#include <cstdint>

#include "platform/gui/extctrls.h"
#include "platform/gui/forms.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/types.h"

namespace twobase {

// A control owned by the form whatever its parent, so that the form's components hold every control
// (the remembered control states walk them).
template <class T>
T* Place(TForm* Form, TWinControl* Parent, const char* Name, int32_t Left, int32_t Top, int32_t Width,
         int32_t Height) {
  auto* control = new T(Form);
  control->SetName(Name);
  control->SetParent(Parent);
  control->SetBounds(Left, Top, Width, Height);
  return control;
}

template <class T>
T* Place(TForm* Form, TWinControl* Parent, const char* Name, int32_t Left, int32_t Top, int32_t Width,
         int32_t Height, const AnsiString& Caption) {
  T* control = Place<T>(Form, Parent, Name, Left, Top, Width, Height);
  control->SetCaption(Caption);
  return control;
}

// The field number that a list item carries as its object; -1 without a selection.
inline int32_t ItemField(const TListBox* List, int32_t Index) {
  auto* list = const_cast<TListBox*>(List);
  return Index >= 0 && Index < list->Items().Count()
             ? static_cast<int32_t>(ObjToInt(list->Items().Objects(Index)))
             : -1;
}
inline int32_t SelectedField(const TListBox* List) {
  return ItemField(List, List->ItemIndex());
}

// The structure comparison options that the field comparison dialogs share: the tautomer choice
// and the stereo group, with the design's checks.
struct TStructureOptions {
  TRadioGroup* RadioTautomers;
  TGroupBox* GroupStereo;
  TRadioButton *RadioStereoNone, *RadioStereoCompare, *RadioStereoHard;
  TCheckBox* CheckAtomUnspecified;
  TLabel* Label5;
  TCheckBox *CheckDoubleBonds, *CheckStereorelative;
};
// Tautomers and Stereo are the two groups' rectangles. The stereo boxes stand in a second column at
// BoxLeft, or below the buttons when BoxLeft is 0. OnStereo is the click of the three buttons.
TStructureOptions PlaceStructureOptions(TForm* Form, const TRect& Tautomers, const TRect& Stereo,
                                        int32_t BoxLeft, const TNotifyEvent& OnStereo);

}  // namespace twobase
