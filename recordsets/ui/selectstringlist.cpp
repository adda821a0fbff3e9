/*
 * Lets the user pick one string from a list, with an optional check box, and returns the string,
 * its attached number and the check state. SelectItemDialog drives the whole exchange: it fills
 * the form, shows it modally and copies the choice back before the form is freed. ShowCheckBox
 * must run before the form is shown, as it changes the layout.
 */
#include "recordsets/ui/selectstringlist.h"

#include <memory>

#include "platform/gui/application.h"
#include "platform/rtl/stringlist.h"
#include "recordsets/ui/placecontrol.h"

TFormSelectStringList::TFormSelectStringList(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("Select item");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(290);
  SetClientHeight(97);
  LabelPrompt = PlaceControl<TLabel>(this, this, 8, 8, 274, 16);
  ComboItems = PlaceControl<TComboBox>(this, this, 8, 28, 274, 24);
  ComboItems->SetStyle(csDropDownList);
  CheckOption = PlaceControl<TCheckBox>(this, this, 8, 60, 274, 20);
  CheckOption->SetVisible(false);
  // The buttons lie over the row of the hidden check box until ShowCheckBox moves them down.
  BitOK = PlaceButton(this, this, bkOK, 102, 64);
  BitCancel = PlaceButton(this, this, bkCancel, 197, 64);
}

void TFormSelectStringList::ShowCheckBox(const AnsiString& CheckText, bool CheckState) {
  CheckOption->SetCaption(CheckText);
  CheckOption->SetChecked(CheckState);
  CheckOption->SetVisible(true);
  // With the check box at 60 and 20 high, the buttons go to 96 and the client height becomes 96 +
  // 25 + 8 = 129.
  const int32_t top = CheckOption->Top() + CheckOption->Height() + 16;
  BitOK->SetTop(top);
  BitCancel->SetTop(top);
  SetClientHeight(top + BitOK->Height() + 8);
}

bool SelectItemDialog(const TStringList& List, const AnsiString& Prompt, const AnsiString& CheckText,
                      AnsiString& Item, int32_t& Obj, bool& CheckState) {
  std::unique_ptr<TFormSelectStringList> form(CreateForm<TFormSelectStringList>(Application));
  form->ComboItems->Items().Assign(List);
  form->LabelPrompt->SetCaption(Prompt);
  // An item not in the list gives -1, which is raised to 0 to preselect the first row.
  form->ComboItems->SetItemIndex(std::max(form->ComboItems->Items().IndexOf(Item), 0));
  if (!CheckText.empty()) form->ShowCheckBox(CheckText, CheckState);
  if (form->ShowModal() != mrOk) {
    // Cancelling overwrites Item and Obj but leaves CheckState as passed in.
    Item.clear();
    Obj = -1;
    return false;
  }
  const int32_t row = form->ComboItems->ItemIndex();
  Item = row >= 0 ? form->ComboItems->Items().Strings(row) : AnsiString();
  // Obj is -1 without a chosen row too, so the return value, not Obj, tells a cancel from an OK.
  Obj = row >= 0 ? static_cast<int32_t>(ObjToInt(form->ComboItems->Items().Objects(row))) : -1;
  if (!CheckText.empty()) CheckState = form->CheckOption->Checked();
  return true;
}
