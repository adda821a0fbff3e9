// The document window's record set as automation clients read and write it (physical numbers and
// record identifiers as byte arrays), the simplified presentation of the main window's simplified
// browsing mode, and the link mode in which the user picks a record for another window's link.
#include <vector>

#include "core/int32list.h"
#include "core/virtarray.h"
#include "docwindow/mainservices.h"
#include "docwindow/recordvariants.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "forms/ui/navigator.h"
#include "platform/gui/buttons.h"
#include "platform/gui/comctrls.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/menus.h"
#include "platform/gui/rxctrls.h"
#include "platform/gui/stdctrls.h"
#include "printing/printform.h"

namespace {

std::vector<int32_t> Numbers(const TInt32List& List) {
  std::vector<int32_t> numbers;
  numbers.reserve(static_cast<size_t>(List.Count()));
  for (int32_t i = 0; i < List.Count(); ++i) numbers.push_back(List.getAsLongint(i));
  return numbers;
}

}  // namespace

void TMDIChild::PhysicalListToVariant(Variant& Value) const {
  try {
    Value = Int32ListToVariant(Numbers(*FEnumerator));
  } catch (const std::exception&) {
    Value = Null();
  }
}

void TMDIChild::PhysicalListFromVariant(const Variant& Value) {
  try {
    SaveModifications();
    ClearRFactorColumn();
    if (VarIsEmpty(Value)) return;
    if (const std::optional<std::vector<int32_t>> numbers = Int32ListFromVariant(Value)) {
      TInt32List list;
      for (const int32_t n : *numbers) list.Add(n);
      SetList(list);
    }
  } catch (const std::exception&) {
    // A client's array never raises into the client.
  }
}

void TMDIChild::PrepareStructureSelection(Variant& Value) const {
  Value = Variant();
  const TVirtArray* store = DBManager->FIDStore.get();
  if (DBManager->FIDFieldNumber != 0 || !store || store->ItemSize() != 8 || FEnumerator->Count() == 0) return;
  try {
    std::vector<int64_t> ids;
    for (int32_t k = 1; k <= FEnumerator->Count(); ++k) {
      const auto physical = static_cast<uint32_t>(FEnumerator->LogicalToPhysical(k));
      int64_t id = 0;
      if (store->ValidIndex(physical)) store->GetItem(physical, &id);
      ids.push_back(id);
    }
    Value = Int64ListToVariant(ids);
  } catch (const std::exception&) {
    Value = Null();
  }
}

void TMDIChild::SelectStructures(const Variant& Value) {
  try {
    ClearRFactorColumn();
    const std::optional<std::vector<int64_t>> ids = Int64ListFromVariant(Value);
    const TVirtArray* store = DBManager->FIDStore.get();
    if (!ids || !store || store->ItemSize() != 8) return;
    TInt32List found;
    for (const int64_t id : *ids) {
      // Both halves of the identifier are compared exactly; a real number would round the large ones.
      const auto bits = static_cast<uint64_t>(id);
      const int32_t physical = DBManager->FIDIndex.Find(store, nullptr, static_cast<int32_t>(bits & 0xFFFFFFFFu),
                                                        static_cast<int32_t>(bits >> 32), "");
      if (physical > 0) found.Add(physical);
    }
    if (found.Count() > 0) SetList(found);
  } catch (const std::exception&) {
    // A client's array never raises into the client.
  }
}

void TMDIChild::SetList(const TInt32List& EL) {
  // Numbers of no stored record must never be read.
  if (!ArePhysicalNumbers(Numbers(EL), DBManager->NTotalPhysical())) return;
  FEnumerator->Assign(EL);
  ShowNewListCount(FEnumerator->Count());
  ReReadSet();
  ShowRowNumbersAndMarks();
}

int32_t TMDIChild::GetCurrentPage(TObject* /*Sender*/) {
  TMainWindowServices* main = MainWindowServices();
  const auto* form = main ? dynamic_cast<const TPrintFormDescription*>(main->GetSelectedTemplate(this)) : nullptr;
  // Only with one record a page is the page the record's number.
  return form && form->NumberColumns == 1 && form->NumberRows == 1 ? Navigator->CurrentRecord() : -1;
}

AnsiString TMDIChild::TitleCurrentEntry() const {
  return EntryTitle(DBManager->DatabaseName(), Navigator->CurrentRecord());
}

void TMDIChild::SetLazyWindow(bool Value) {
  if (Value == FLazyWindow) return;
  FormPages->SetAlign(Value ? alClient : alBottom);
  PanelGrid->SetHeight(Value ? 10 : 100);
  for (int32_t i = 0; i < MainMenu1->Items()->Count(); ++i) MainMenu1->Items()->Items(i)->SetVisible(!Value);
  PanelTools->SetVisible(!Value);
  FLazyWindow = Value;
}

void TMDIChild::SetLinkState(bool Value) {
  if (Value == FLinkState) return;
  FLinkState = Value;
  if (Value && rxSwitchUpdate->StateOn()) rxSwitchUpdate->SetStateOn(false);
  rxSwitchUpdate->SetVisible(!Value);
  for (TMenuItem* menu : {Edit1, Search1, View1}) menu->SetVisible(!Value);
  ButtonDefineLink->SetVisible(Value);
  ButtonCancelLink->SetVisible(Value);
  const bool sets = !Value && ComboSetNames->Items().Count() > 0;
  ComboSetNames->SetVisible(sets);
  LabelSet->SetVisible(sets);
}

void TMDIChild::ButtonDefineLinkClick(TObject* Sender) {
  SetLinkState(false);
  if (LinkNotify) LinkNotify(this, Sender == ButtonCancelLink);
}
