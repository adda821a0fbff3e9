/*
 * Builds a fixed-size picker around an element table and turns each click on it into one of two
 * outcomes. Normally a click ends the dialog with the element encoded in the modal result. While
 * the list check box is both visible and checked, a click adds a symbol to the edit and the dialog
 * stays open.
 */
#include "editor/ui/eltable.h"

#include "molecule/atomarray.h"
#include "platform/rtl/strtable.h"

namespace {

constexpr int32_t SPeriodicTable = 2514;
constexpr int32_t SClickToSelectElement = 2515;

}  // namespace

TMTDialog::TMTDialog(TComponent* AOwner) : TMDIChildForm(AOwner) {
  SetCaption("Periodic Table");
  SetBorderStyle(bsSingle);
  SetBorderIcons(biSystemMenu);
  SetPosition(poScreenCenter);
  SetClientWidth(458);
  SetClientHeight(362);

  MTable1 = new TMTable(this);
  MTable1->SetParent(this);
  MTable1->SetAlign(alTop);
  MTable1->SetHeight(321);
  MTable1->OnBtnClick = [this](TObject*, int32_t element) { ButtonClick(element); };

  CheckAllowList = new TCheckBox(this);
  CheckAllowList->SetParent(this);
  CheckAllowList->SetCaption("Allow list");
  CheckAllowList->SetBounds(8, 333, 80, 17);
  CheckAllowList->SetVisible(false);
  CheckAllowList->OnClick = [this](TObject*) { CheckAllowListClick(); };
  EditList = new TEdit(this);
  EditList->SetParent(this);
  EditList->SetBounds(92, 330, 180, 21);
  EditList->SetVisible(false);
  BitOK = new TBitBtn(this);
  BitOK->SetParent(this);
  BitOK->SetKind(bkOK);
  BitOK->SetBounds(286, 328, 80, 25);
  BitOK->SetVisible(false);
  // Shares its corner, 8 and 333, with the hidden CheckAllowList, so only one of the two can be
  // shown at a time.
  CheckChild = new TCheckBox(this);
  CheckChild->SetParent(this);
  CheckChild->SetCaption("Put the window to child's list");
  CheckChild->SetBounds(8, 333, 200, 17);
  BitCancel = new TBitBtn(this);
  BitCancel->SetParent(this);
  BitCancel->SetKind(bkCancel);
  BitCancel->SetBounds(372, 328, 80, 25);

  FFirstString = GetResString(SPeriodicTable);
  FCommandMessage = GetResString(SClickToSelectElement);
}

void TMTDialog::SetColorType(bool value) {
  if (value == FColorType) return;
  FColorType = value;
  // The table's flag has the opposite sense, hence the negation.
  MTable1->SetButtonColor(!value);
}

void TMTDialog::ButtonClick(int32_t element) {
  if (CheckAllowList->Visible() && CheckAllowList->Checked()) {
    AnsiString list = EditList->Text();
    // The plus sign goes in only between symbols: "" becomes "C", then "C+N".
    if (!list.empty()) list += "+";
    EditList->SetText(list + TAtomArray::SymbolOfAtom(element));
    return;
  }
  // Carbon, 6, returns 2006. Without the base, elements 1 and 2 would read as mrOk and mrCancel.
  SetModalResult(PickedNumberResult + element);
}

void TMTDialog::CheckAllowListClick() {
  BitOK->SetVisible(CheckAllowList->Checked());
  EditList->SetVisible(CheckAllowList->Checked());
}
