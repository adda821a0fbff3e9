#pragma once
// "Attached abbreviation selection": a choice among the labels R1 to R9.

#include <array>

#include "platform/gui/buttons.h"
#include "platform/gui/forms.h"

class TFormSelectR : public TForm {
 public:
  explicit TFormSelectR(TComponent* AOwner);
  // The number of the chosen label (1 to 9), 0 before a choice.
  int32_t Selected() const { return FSelected; }

  std::array<TSpeedButton*, 9> SpeedR{};
  TBitBtn* BitCancel;

 private:
  int32_t FSelected = 0;
};
