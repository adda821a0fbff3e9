// The document window's choices of view: the form and table combos, re-reading the record list,
// the menu states, and the report of an edited data control.
#include <memory>

#include "core/story.h"
#include "core/undef.h"
#include "docwindow/ui/mdichild.h"
#include "drawing/drawmolecule.h"
#include "editor/ui/bfwin.h"
#include "editor/ui/structw.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "engine/formeditors.h"
#include "forms/ui/datacontrol.h"
#include "forms/ui/navigator.h"
#include "platform/gui/buttons.h"
#include "platform/gui/menus.h"
#include "platform/gui/rxctrls.h"
#include "platform/gui/stdctrls.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "schema/fieldtypes.h"
#include "schema/tableview.h"
#include "schema/viewform.h"

namespace {

// The field of the molecular weight, and the type of the gross formula.
constexpr int32_t MolecularWeightID = 3, ftBruttoFormula = 2;

// The item named Name among the direct items of Menus; nil when there is none.
TMenuItem* FindItem(std::initializer_list<TMenuItem*> Menus, const char* Name) {
  for (TMenuItem* menu : Menus)
    for (int32_t i = 0; i < menu->Count(); ++i)
      if (menu->Items(i)->Name() == Name) return menu->Items(i);
  return nullptr;
}

void EnableItem(TMenuItem* Item, bool Value) {
  if (Item) Item->SetEnabled(Value);
}

}  // namespace

void TMDIChild::CloseFastFile() {
  if (FFast.Mode() != fmClosed) CloseFile(FFast);
  FEntryLast = -1;
}

bool TMDIChild::QuickReadStructure(int32_t EN, bool IsOpenRecord) {
  return DBManager->ReadQuickStructure(FFast, EN, FEntryLast, FMolecule.get(), IsOpenRecord);
}

void TMDIChild::ReReadSet() {
  UnmarkAndRefillGrid();
  const int32_t record = Navigator->CurrentRecord();
  if (record > 0) DBManager->ReadEntry(PhysicalOfRecord(record));
  UpdateCaption(record);
  ShowFormData(FSelectedForm, record);
  const bool subset = FEnumerator->Count() < DBManager->NTotalPhysical();
  EnableItem(FindItem({Edit1, Search1, View1}, "Retrieveall1"), subset);
  SpeedSaveSet->SetEnabled(subset);
}

void TMDIChild::ComboFormChange(TObject* /*Sender*/) {
  if (!SaveModifications()) return;
  TFormDescription* form = DBManager->FDBFormContent->FindForm(ComboForm->Text());
  if (!form || form == FSelectedForm) return;
  FSelectedForm = form;
  LayoutFormPages(FSelectedForm);
  const int32_t record = Navigator->CurrentRecord();
  if (record > 0) {
    DBManager->ReadEntry(PhysicalOfRecord(record));
    ShowFormData(FSelectedForm, record);
  }
  const AnsiString name = form->FormName();
  if (DBManager->FSelectedForm != name) {
    DBManager->FSelectedForm = name;
    DBManager->FIsFormSelectionChanged = true;
  }
  StoryAdd(this, "new form - " + name + " was selected");
}

void TMDIChild::ComboTableChange(TObject* /*Sender*/) {
  if (!SaveModifications()) return;
  TTableDescription* table = DBManager->FDBTableContent->FindTable(ComboTable->Text());
  if (!table || table == FSelectedTable) return;
  FSelectedTable = table;
  // The likeness column stays in front of the new table's columns.
  const bool match = RFInserted();
  RemoveRFactorCells();
  LayoutTableGrid(FSelectedTable);
  if (match) InsertRFactorCells();
  if (Navigator->CurrentRecord() > 0) ScrollGridTo(Navigator->CurrentRecord(), -1);
  const AnsiString name = table->TableName();
  if (DBManager->FSelectedTable != name) {
    DBManager->FSelectedTable = name;
    DBManager->FIsFormSelectionChanged = true;
  }
  StoryAdd(this, "new table - " + name + " was selected");
}

void TMDIChild::Edit1Click(TObject* /*Sender*/) {
  CloseFastFile();
  for (TMenuItem* menu : {Edit1, Search1, View1})
    for (int32_t i = 0; i < menu->Count(); ++i) menu->Items(i)->SetEnabled(!FIsLocked);
  if (FIsLocked) return;
  const auto item = [this](const char* Name) { return FindItem({Edit1, Search1, View1}, Name); };
  const bool writable = !DBManager->FIsReadOnly;
  const bool update = DBManager->FIsUpdateEnabled;
  EnableItem(item("Deletetable1"), DBManager->FDBTableContent->Count() >= 2 && writable);
  EnableItem(item("Deleteform1"), DBManager->FDBFormContent->Count() >= 2 && writable);
  // Without a view-form editor a new or edited form could only be cancelled.
  const bool formEditor = static_cast<bool>(FormEditors().EditViewForm);
  EnableItem(item("Newform1"), formEditor);
  EnableItem(item("Editform1"), formEditor && FSelectedForm);
  EnableItem(item("Edittable1"), FSelectedTable != nullptr);
  for (const char* name : {"Records1", "Replace1", "Insertvalues1"}) EnableItem(item(name), update);
  const int32_t records = FEnumerator->Count();
  const bool subset = records < DBManager->NTotalPhysical();
  EnableItem(item("Retrieveall1"), subset);
  SpeedSaveSet->SetEnabled(subset);
  const bool setMayChange = CanChangeSet(false);
  for (const char* name : {"Search2", "Sort1", "Commonfragments1"}) EnableItem(item(name), setMayChange);
  SpeedDeleteList->SetEnabled(records > 0 && Navigator->BookmarkCount() > 0 && update);
}

void TMDIChild::WriteLocked(bool Value) {
  FIsLocked = Value;
  if (Value) rxSwitchUpdate->SetStateOn(false);
  Edit1Click(this);
  if (FUpdateRequest) FUpdateRequest(this);
  SetEnabled(!Value);
}

void TMDIChild::DataControlChanged(TObject* Source) {
  auto* control = dynamic_cast<TDataControl*>(Source);
  if (!control || !FSelectedForm) return;
  StoryAdd(this, "data in the control " + control->Caption() + " has been modified");
  control->SetIsModified(false);
  FEntryModified = true;
  Navigator->SetIsModified(true);
  const int32_t fieldID = control->FormContent().FFieldID;
  for (uint32_t i = 1; i <= FSelectedForm->DataCount(); ++i) {
    auto* other = dynamic_cast<TDataControl*>(FSelectedForm->GetData(i).FControlStore);
    if (other && other != control && other->FormContent().FFieldID == fieldID) other->CopyData(control);
  }
  if (TSingleBase* field = DBManager->FDBContent->SBFromID(fieldID)) {
    TSingleEntry value(field, field->FieldType, field->ArraySize, (field->TypeFlag & tfRange) != 0,
                       (field->TypeFlag & tfAtomAssigned) != 0, DBManager->FAllList);
    if (control->GetData(&value)) GridShowValue(fieldID, value);
  }
  auto* structure = dynamic_cast<TStructureWindow*>(control->MainControl());
  if (control->FieldTypeStore() != ftStructure || !structure || !structure->Molecule()) return;
  TDrawMolecule* molecule = structure->Molecule();
  for (uint32_t i = 1; i <= FSelectedForm->DataCount(); ++i) {
    const TSingleForm item = FSelectedForm->GetData(i);
    auto* other = dynamic_cast<TDataControl*>(item.FControlStore);
    if (!other) continue;
    if (auto* formula = dynamic_cast<TFormulaDrawWindow*>(other->MainControl());
        formula && other->FieldTypeStore() == ftBruttoFormula)
      formula->SetMolecule(molecule);
    if (auto* edit = dynamic_cast<TEdit*>(other->MainControl()); edit && item.FFieldID == MolecularWeightID)
      edit->SetText(RealToTextStyle(item.FRealStyle, molecule->MolWeight()));
  }
  FMolecule = std::make_unique<TDrawMolecule>();
  FMolecule->MoleculeCopy(molecule);
  TFullEntryContent* record = DBManager->FOneEntry.get();
  if (record && record->Count() > 0 && record->EntryContent(0)->FMolecule)
    record->EntryContent(0)->FMolecule->MoleculeCopy(molecule);
  // A plug-in's picture is drawn from the record with its new structure.
  for (uint32_t i = 1; i <= FSelectedForm->DataCount(); ++i) {
    const TSingleForm item = FSelectedForm->GetData(i);
    auto* other = dynamic_cast<TDataControl*>(item.FControlStore);
    if (other && item.FPictureStyle == PluginPictureStyle) other->SetData(EntryOfFormItem(item));
  }
}
