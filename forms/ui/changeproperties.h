#pragma once
// The dialog in which the user changes the look of a form element: a property inspector over
// the element's control that does not show the properties the form itself decides. The caller
// sets the inspector's current object, shows the dialog modally and then reads the inspector's
// modified flag.

#include "platform/gui/forms.h"
#include "platform/gui/propinspector.h"

class TFormChangeProperties : public TForm {
 public:
  // The inspector hides the layout properties of a property text.
  static TFormChangeProperties* CreateFiltered(TComponent* AOwner);
  // The form editor's: the layout properties but Align, and the settings the form or the element
  // itself manages, are hidden.
  static TFormChangeProperties* CreateFilteredZARN(TComponent* AOwner);

  TZPropList* ZPropList1;

 private:
  explicit TFormChangeProperties(TComponent* AOwner);
};
