// The document window's record cycle: the modified state, saving the shown record, showing a
// record in the form's data controls, and dropping an edit.
#include "core/story.h"
#include "docwindow/mainservices.h"
#include "docwindow/ui/mdichild.h"
#include "drawing/drawmolecule.h"
#include "editor/ui/structw.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "forms/ui/datacontrol.h"
#include "forms/ui/navigator.h"
#include "platform/gui/application.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/sysutils.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/fielddef.h"
#include "schema/fieldtypes.h"
#include "schema/viewform.h"

namespace {

TDataControl* ControlOfItem(const TSingleForm& item) {
  return dynamic_cast<TDataControl*>(item.FControlStore);
}

}  // namespace

TSingleEntry* TMDIChild::EntryOfFormItem(const TSingleForm& item) const {
  TFullEntryContent* record = DBManager->FOneEntry.get();
  if (!record) return nullptr;
  for (int32_t i = 0; i < record->Count(); ++i) {
    TSingleEntry* entry = record->EntryContent(static_cast<uint32_t>(i));
    if (entry && entry->FSingleField && entry->FSingleField->ThisID == item.FFieldID) return entry;
  }
  return nullptr;
}

int32_t TMDIChild::PhysicalOfRecord(int32_t Record) const {
  return FEnumerator && Record > 0 ? FEnumerator->LogicalToPhysical(Record) : -1;
}

bool TMDIChild::Modified() const {
  if (FEntryModified) return true;
  if (!FSelectedForm) return false;
  for (uint32_t i = 1; i <= FSelectedForm->DataCount(); ++i) {
    const TSingleForm item = FSelectedForm->GetData(i);
    TDataControl* control = ControlOfItem(item);
    if (control && EntryOfFormItem(item) && control->IsModified()) return true;
  }
  return false;
}

void TMDIChild::WriteModified(bool Value) {
  FEntryModified = Value;
  Navigator->SetIsModified(Value);
  if (!FSelectedForm) return;
  for (uint32_t i = 1; i <= FSelectedForm->DataCount(); ++i) {
    const TSingleForm item = FSelectedForm->GetData(i);
    TDataControl* control = ControlOfItem(item);
    if (!control || !EntryOfFormItem(item)) continue;
    try {
      control->SetIsModified(Value);
    } catch (const std::exception&) {
      // One control that cannot take the flag does not keep the others from it.
    }
  }
}

bool TMDIChild::SaveModifications() {
  if (!Modified()) return true;
  if (!DBManager->FIsUpdateEnabled) {
    StoryAdd(this, StrUpdateForbidden);
    if (!FDisplayMessage) return true;
    MessageDlg(StrUpdateForbidden, mtInformation, {mbOK});
    return false;
  }
  const int32_t physical = PhysicalOfRecord(Navigator->CurrentRecord());
  if (!FSelectedForm) return DBManager->EditEntry(physical);
  // A record that cannot be re-read would leave another record's values in the buffer.
  if (!DBManager->ReadEntry(physical)) {
    const AnsiString text = "Can not read physical entry " + IntToStr(physical) + " before saving it.";
    StoryAdd(this, text);
    if (FDisplayMessage) MessageDlg(text, mtError, {mbOK});
    return false;
  }
  for (uint32_t i = 1; i <= FSelectedForm->DataCount(); ++i) {
    const TSingleForm item = FSelectedForm->GetData(i);
    TDataControl* control = ControlOfItem(item);
    if (!control) continue;
    TSingleEntry* entry = EntryOfFormItem(item);
    const bool newKey = control->InChIrequired();
    if (!entry || !control->GetData(entry)) {
      const AnsiString text =
          AnsiString("Bad value(s) in data control: ") +
          (entry && entry->FSingleField ? entry->FSingleField->FieldName : control->Caption()) + ".";
      if (FDisplayMessage) MessageDlg(text, mtError, {mbOK});
      StoryAdd(this, text);
      return false;
    }
    // A structure the user changed gets its key computed anew when it is written.
    if (newKey && entry->FMolecule) entry->FMolecule->SetinChIKey("");
  }
  const bool written = DBManager->EditEntry(physical);
  if (written) {
    WriteModified(false);
    DBManager->SetNewEditDate();
    StoryAdd(this, "modified data for physical entry " + IntToStr(physical) + " were saved to hard disk.");
  } else {
    if (FDisplayMessage) MessageDlg("Can not save to disk. Disk full?", mtError, {mbOK});
    StoryAdd(this, "save to disk was failed for physical entry " + IntToStr(physical) + ".");
  }
  return written;
}

void TMDIChild::ShowFormData(TFormDescription* Form, int32_t /*Record*/) {
  if (!Form) return;
  LabelEntrySettled = DBManager->FLastReadEntry;
  AnsiString failure;
  for (uint32_t i = 1; i <= Form->DataCount(); ++i) {
    const TSingleForm item = Form->GetData(i);
    TDataControl* control = ControlOfItem(item);
    if (!control) continue;
    // Labels of a search hit on the previous record's structure do not belong to this one.
    if (auto* structure = dynamic_cast<TStructureWindow*>(control->MainControl()))
      structure->SetBondLabels(nullptr);
    TSingleEntry* entry = EntryOfFormItem(item);
    if (!entry) continue;
    // Every element shows the new record even when one cannot: an element left showing the
    // previous record would write that record's value into this one at the next save.
    try {
      control->SetData(entry);
    } catch (const std::exception& e) {
      control->ZeroData();
      if (failure.empty()) failure = e.what();
    }
  }
  TFullEntryContent* record = DBManager->FOneEntry.get();
  FMolecule.reset();
  if (record)
    for (int32_t i = 0; i < record->Count(); ++i) {
      TSingleEntry* entry = record->EntryContent(static_cast<uint32_t>(i));
      if (entry && entry->FFieldType == ftStructure && entry->FMolecule) {
        FMolecule = std::make_unique<TDrawMolecule>();
        FMolecule->MoleculeCopy(entry->FMolecule.get());
        break;
      }
    }
  StartQueryLabels();
  ShowRecordDescription();
  if (!failure.empty() && FDisplayMessage) MessageDlg(failure, mtError, {mbOK});
}

void TMDIChild::ShowRecordDescription() {
  if (!fCompoundDescription) return;
  const int32_t line = fCompoundDescription->IndexOfObject(IntToObj(LabelEntrySettled));
  TMainWindowServices* main = MainWindowServices();
  if (line < 0 || !main) return;
  main->SetStatusPanel(0, 200, Application ? Application->Hint() : AnsiString());
  main->SetStatusPanel(1, -1, fCompoundDescription->Strings(line));
}

void TMDIChild::SendClick() {
  if (SaveModifications()) Navigator->SetIsModified(false);
}

void TMDIChild::RefreshClick() {
  if (!FSelectedForm) return;
  // The grid reads its rows through a buffer of its own, so the shown record is read here too.
  RefillCurrentGridRow();
  const int32_t record = Navigator->CurrentRecord();
  const int32_t physical = PhysicalOfRecord(record);
  DBManager->ReadEntry(physical);
  ShowFormData(FSelectedForm, record);
  WriteModified(false);
  Navigator->SetIsModified(false);
  StoryAdd(this, "all changes for physical entry " + IntToStr(physical) + " were cancelled.");
}
