#pragma once
// The modal "Periodic Table" dialog: returns the picked element as its modal result (element
// number + 2000), or in list mode collects symbols into a text such as "C+N+O".

#include "editor/ui/fmpomek.h"
#include "editor/ui/mtable.h"
#include "platform/gui/buttons.h"

// Modal results of the editor's pickers carry the chosen number above this base.
constexpr TModalResult PickedNumberResult = 2000;

class TMTDialog : public TMDIChildForm {
 public:
  explicit TMTDialog(TComponent* AOwner);

  // True: the table coloured by block; false: plain buttons.
  bool ColorType() const { return FColorType; }
  void SetColorType(bool value);

  TMTable* MTable1;
  TBitBtn* BitCancel;
  TCheckBox* CheckAllowList;
  TEdit* EditList;
  TBitBtn* BitOK;
  TCheckBox* CheckChild;

 private:
  void ButtonClick(int32_t element);
  void CheckAllowListClick();
  bool FColorType = true;
};
