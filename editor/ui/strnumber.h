#pragma once
// The structure-number dialog ("Multiply structures-select a structure"): picks one structure of a
// file that holds several, showing the structure of the number chosen.

#include <cstdint>

#include "editor/ui/structw.h"
#include "platform/gui/buttons.h"
#include "platform/gui/comctrls.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/forms.h"
#include "platform/gui/stdctrls.h"

class TFormStructureNumber : public TForm {
 public:
  // Shows structure 1 of the file of AMaxValue structures in format AFormatName.
  TFormStructureNumber(TComponent* AOwner, const AnsiString& AFormatName, const AnsiString& AFileName,
                       int32_t AMaxValue);

  TPanel* Panel1;
  TLabel* Label1;
  TSpinEdit* rxStrNum;
  TBitBtn* BitOK;
  TBitBtn* BitCancel;
  TStructureWindow* StructureWindow1;

  // The number typed, rounded; 0 when it cannot be read.
  int32_t Number() const;
  int32_t MaxValue() const { return FMaxValue; }
  // The spin's change: shows structure N when it lies between 1 and the maximum.
  void rxStrNumChange();
  // Closes with OK for a number in range, else says what the range is.
  void BitOKClick();

 private:
  void ShowStructure(int32_t N);

  AnsiString FFormatName;
  AnsiString FFileName;
  int32_t FMaxValue;
};
