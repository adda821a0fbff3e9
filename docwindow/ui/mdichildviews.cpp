// The View commands of the document window: new, edited and deleted view forms and tables. The
// engine changes its lists in their editors and writes the definition; the window then shows the
// names again and rebuilds the view of the chosen one.
#include <algorithm>

#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "engine/formeditors.h"
#include "platform/gui/menus.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/stringlist.h"
#include "schema/tableview.h"
#include "schema/viewform.h"

namespace {

// The combo shows Names with item Index chosen, or the last one when Index is past the end.
void RefillCombo(TComboBox* Combo, const TStringList& Names, int32_t Index) {
  Combo->Items().Clear();
  for (int32_t i = 0; i < Names.Count(); ++i) Combo->Items().Add(Names.Strings(i));
  Combo->SetItemIndex(std::min(Index, Names.Count() - 1));
}

void EnableNamed(TMenuItem* Menu, const char* Name, bool Value) {
  for (int32_t i = 0; i < Menu->Count(); ++i)
    if (Menu->Items(i)->Name() == Name) Menu->Items(i)->SetEnabled(Value);
}

}  // namespace

void TMDIChild::RefillFormCombo(int32_t Index) {
  TStringList names;
  DBManager->FDBFormContent->GetFormNames(&names);
  RefillCombo(ComboForm, names, Index);
  const int32_t count = names.Count();
  EnableNamed(View1, "Editform1", count >= 1 && static_cast<bool>(FormEditors().EditViewForm));
  EnableNamed(View1, "Deleteform1", count >= 2 && !DBManager->FIsReadOnly);
}

void TMDIChild::RefillTableCombo(int32_t Index) {
  TStringList names;
  DBManager->FDBTableContent->GetTableNames(&names);
  RefillCombo(ComboTable, names, Index);
  const int32_t count = names.Count();
  EnableNamed(View1, "Edittable1", count >= 1);
  EnableNamed(View1, "Deletetable1", count >= 2 && !DBManager->FIsReadOnly);
}

void TMDIChild::Newform1Click(TObject* Sender) {
  DBManager->NewForm();
  RefillFormCombo(DBManager->FDBFormContent->Count() - 1);
  ComboFormChange(Sender);
}

void TMDIChild::Editform1Click(TObject* Sender) {
  // The controls of the form show the shown record's edit, which goes first.
  if (!FSelectedForm || !SaveModifications()) return;
  const int32_t index = ComboForm->ItemIndex();
  DBManager->EditForm(FSelectedForm->FormName());
  RefillFormCombo(index);
  FSelectedForm = nullptr;
  ComboFormChange(Sender);
}

void TMDIChild::Deleteform1Click(TObject* Sender) {
  if (!FSelectedForm || DBManager->FDBFormContent->Count() < 2 || !SaveModifications()) return;
  const int32_t index = ComboForm->ItemIndex();
  // Even a refused deletion leaves the view to be built again from the list.
  DBManager->DeleteForm(FSelectedForm->FormName());
  FSelectedForm = nullptr;
  RefillFormCombo(index);
  ComboFormChange(Sender);
}

void TMDIChild::Newtable1Click(TObject* Sender) {
  DBManager->NewTable();
  RefillTableCombo(DBManager->FDBTableContent->Count() - 1);
  ComboTableChange(Sender);
}

void TMDIChild::Edittable1Click(TObject* Sender) {
  if (!FSelectedTable) return;
  const int32_t index = ComboTable->ItemIndex();
  DBManager->EditTable(FSelectedTable->TableName());
  RefillTableCombo(index);
  FSelectedTable = nullptr;
  ComboTableChange(Sender);
}

void TMDIChild::Deletetable1Click(TObject* Sender) {
  if (!FSelectedTable || DBManager->FDBTableContent->Count() < 2) return;
  const int32_t index = ComboTable->ItemIndex();
  DBManager->DeleteTable(FSelectedTable->TableName());
  FSelectedTable = nullptr;
  RefillTableCombo(index);
  ComboTableChange(Sender);
}
