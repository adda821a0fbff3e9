/*
 * Asks for a name and a type and has the TListMaintain object make the list. FirstShow selects the
 * first offered type and sizes the form. BitOKClick tries to make the list and records the outcome
 * in FCanClose and FCloseMessage; FormCloseQuery then keeps the dialog open and shows the message
 * if nothing was made.
 */
#include "schema/ui/newlist.h"

#include "core/ui/formfit.h"
#include "platform/gui/application.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"

TNewList::TNewList(TComponent* AOwner, TListMaintain* ListData, TListSet TypeEnabled)
    : TForm(AOwner), FListData(ListData) {
  SetCaption("Create new list");
  SetBorderStyle(bsDialog);
  SetBorderIcons(0);
  SetPosition(poScreenCenter);
  SetClientWidth(300);

  LabelName = new TLabel(this);
  LabelName->SetParent(this);
  LabelName->SetCaption("List &name:");
  LabelName->SetBounds(8, 12, 60, 13);
  EditName = new TEdit(this);
  EditName->SetParent(this);
  EditName->SetBounds(76, 8, 125, 21);
  LabelName->SetFocusControl(EditName);

  RadioType = new TRadioGroup(this);
  RadioType->SetParent(this);
  RadioType->SetCaption("List type");
  RadioType->SetBounds(8, 40, 193, 105);
  const std::pair<TListType, AnsiString> types[] = {{ltSimple, "&" + ListTypeName(ltSimple)},
                                                    {ltParent, "&" + ListTypeName(ltParent)},
                                                    {ltEnumerated, "&" + ListTypeName(ltEnumerated)},
                                                    {ltDBReference, GetResString(65100)}};
  for (const auto& [type, caption] : types) {
    // The type is stored as the entry's object because the entry's index depends on which types
    // are offered: with ltSimple left out, ltParent is entry 0.
    if (TypeEnabled.Contains(type)) RadioType->Items()->AddObject(caption, IntToObj(type));
  }
  RadioType->OnClick = [this](TObject* sender) { RadioTypeClick(sender); };

  GroupUnit = new TGroupBox(this);
  GroupUnit->SetParent(this);
  GroupUnit->SetCaption("Main unit name");
  GroupUnit->SetBounds(8, 152, 193, 49);
  EditUnit = new TEdit(this);
  EditUnit->SetParent(GroupUnit);
  EditUnit->SetBounds(8, 18, 177, 21);

  BitOK = new TBitBtn(this);
  BitOK->SetParent(this);
  BitOK->SetKind(bkOK);
  BitOK->SetBounds(216, 8, 75, 25);
  BitOK->OnClick = [this](TObject* sender) { BitOKClick(sender); };
  BitCancel = new TBitBtn(this);
  BitCancel->SetParent(this);
  BitCancel->SetKind(bkCancel);
  BitCancel->SetBounds(216, 40, 75, 25);

  OnShow = [this](TObject* sender) { FormShow(sender); };
  OnCloseQuery = [this](TObject* sender, bool& canClose) { FormCloseQuery(sender, canClose); };
}

TListType TNewList::SelectedType() const {
  const int32_t index = RadioType->ItemIndex();
  // An index of -1, no entry chosen, reads as ltAny.
  if (index < 0) return ltAny;
  return static_cast<TListType>(ObjToInt(RadioType->Items()->Objects(index)));
}

void TNewList::FormShow(TObject*) {
  FirstShow(Screen->PixelsPerInch());
}

void TNewList::FirstShow(int32_t PixelsPerInch) {
  if (!FFirstRun) return;
  FFirstRun = false;
  // With no type to offer, or no directory to make the list in, the dialog ends as cancelled on
  // its first showing.
  if (RadioType->Items()->Count() == 0 || !FListData) {
    SetModalResult(mrCancel);
    return;
  }
  RadioType->SetEnabled(RadioType->Items()->Count() > 1);
  RadioType->SetItemIndex(0);
  // Sets visibility and height for the first type before the form is fitted to its controls.
  RadioTypeClick(RadioType);
  FitFormToControls(this, PixelsPerInch);
}

void TNewList::RadioTypeClick(TObject*) {
  const bool units = SelectedType() == ltEnumerated;
  GroupUnit->SetVisible(units);
  // The form ends 10 below its lowest visible group: 152 + 49 + 10 = 211 with the unit group, 40 +
  // 105 + 10 = 155 without.
  const TControl* lowest = units ? static_cast<TControl*>(GroupUnit) : RadioType;
  SetClientHeight(lowest->Top() + lowest->Height() + 10);
}

void TNewList::BitOKClick(TObject*) {
  FCreatedList = FListData->MakeNewList(EditName->Text(), SelectedType(), EditUnit->Text(), FCloseMessage);
  FCanClose = FCreatedList != nullptr;
}

void TNewList::FormCloseQuery(TObject*, bool& CanClose) {
  if (ModalResult() != mrOk || FCanClose) return;
  // The refusal holds for one attempt. FCanClose is set back at once, and the next OK decides it
  // anew.
  CanClose = false;
  FCanClose = true;
  MessageDlg(FCloseMessage, mtError, {mbOK});
}
