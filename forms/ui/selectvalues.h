#pragma once
// "Select items to copy": the exact values of a real array, one a line, from which the user picks
// the ones to copy.

#include <cstdint>

#include "platform/gui/buttons.h"
#include "platform/gui/forms.h"
#include "platform/gui/stdctrls.h"

class TFloatListar;

class TFormSelectValues : public TForm {
 public:
  explicit TFormSelectValues(TComponent* AOwner);

  TListBox* ListBox;
  TBitBtn* BitOK;
  TBitBtn* BitCancel;

  // Offers the values of ard (kept, not owned), one a line: in scientific notation in a field of
  // 20 characters for RealStyle below 0, else fixed with RealStyle decimals.
  void SetRealData(TFloatListar* ard, int32_t RealStyle);
  // The chosen values, in list order, replace the offered ones; without a choice the user is told
  // and the dialog closes with Cancel.
  void BitOKClick(TObject* Sender);

 private:
  TFloatListar* FData = nullptr;
};
