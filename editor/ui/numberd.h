#pragma once
// The number dialog: a pick from a range of integers (a ring size, a valence). The modal result
// is the chosen number + 2000, or cancel.

#include "editor/ui/fmpomek.h"
#include "platform/gui/bevel.h"
#include "platform/gui/buttons.h"

class TNumberDialog : public TMDIChildForm {
 public:
  // Ranges of this many numbers or more are not listed; a typed number inside them is still taken.
  static constexpr int32_t MaxListedSpan = 1000;

  explicit TNumberDialog(TComponent* AOwner);

  int32_t MinValue() const { return FMinValue; }
  void SetMinValue(int32_t value);
  int32_t MaxValue() const { return FMaxValue; }
  void SetMaxValue(int32_t value);
  // The caption, and the title the editor's status line shows.
  AnsiString Title() const { return Caption(); }
  void SetTitle(const AnsiString& value);
  int32_t Selection() const { return FSelection; }

  // A simple combo box: the edit above its always-open list, whose click copies the item into
  // the edit and whose double click takes the number.
  TEdit* NumberEdit;
  TListBox* NumberList;
  TBitBtn* BitOK;
  TBitBtn* BitCancel;
  TBevel* Bevel1;
  TCheckBox* CheckChild;

 private:
  void FillList();
  void TakeNumber();
  int32_t FMinValue = 0;
  int32_t FMaxValue = 0;
  int32_t FSelection = 0;
};
