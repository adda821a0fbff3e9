#pragma once
// "Select item": one item of a list, with an optional check box.

#include <cstdint>

#include "platform/gui/buttons.h"
#include "platform/gui/forms.h"
#include "platform/gui/stdctrls.h"

class TStringList;

class TFormSelectStringList : public TForm {
 public:
  explicit TFormSelectStringList(TComponent* AOwner);

  TLabel* LabelPrompt;
  TComboBox* ComboItems;
  TCheckBox* CheckOption;
  TBitBtn* BitOK;
  TBitBtn* BitCancel;

  // Shows the check box with its text and state, and moves the buttons below it.
  void ShowCheckBox(const AnsiString& CheckText, bool CheckState);
};

// Lets the user choose one item of List. On entry Item is the item to preselect (the first when it
// is empty or absent) and CheckState the check box's state; the check box shows only with a
// CheckText. True on OK, with the chosen text and its object, and the check box's state; after
// Cancel Item is empty and Obj -1.
bool SelectItemDialog(const TStringList& List, const AnsiString& Prompt, const AnsiString& CheckText,
                      AnsiString& Item, int32_t& Obj, bool& CheckState);
