// The document window's append and delete: the navigator's Add and Delete buttons only ask, the
// window stores or removes the record through the engine and keeps its list, grid and form in step.
#include <algorithm>

#include "core/int32list.h"
#include "core/story.h"
#include "core/ui/sgsel.h"
#include "docwindow/ui/mdichild.h"
#include "drawing/drawmolecule.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "forms/ui/navigator.h"
#include "platform/gui/scrollbar.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/sysutils.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"

namespace {

constexpr const char* StrCannotAppend =
    "Can not append record. Not enough disk space or disk is write-protected";
constexpr const char* StrCannotDelete =
    "Can not delete record(s). Not enough disk space or disk is write-protected";

}  // namespace

int32_t TMDIChild::StoreAppendedRecord() {
  const int32_t physical = DBManager->AppendEntry(true);
  if (physical <= 0) {
    if (FDisplayMessage) MessageDlg(StrCannotAppend, mtError, {mbOK});
    return physical;
  }
  FEnumerator->AppendEntry(physical);
  DBManager->SetNewEditDate();
  StoryAdd(this, "new empty entry was appended");
  // The grid row that the new record takes shows it before the navigator moves there.
  const int32_t row = FEnumerator->Count() - FTableRowStart + 1;
  if (row >= 1 && row <= GridDataRows()) {
    FillGridRow(row);
    ShowRowNumbersAndMarks();
  }
  // The scroll bar reaches the new last record, where the navigator is about to move.
  const int32_t count = FEnumerator->Count();
  ScrollBase->SetMax(std::max(count, 1));
  ScrollBase->SetVisible(count >= 2);
  return physical;
}

bool TMDIChild::AppendRecord(TObject* /*Sender*/) {
  if (GridData->FixedRows() > 1) GridData->SetFixedRows(1);
  FTableRowStart = std::max(FTableRowStart, 1);
  if (!SaveModifications()) return false;
  // Every field at its default (the next number of an auto-increment field).
  DBManager->ResetRecordBuffer();
  return StoreAppendedRecord() > 0;
}

bool TMDIChild::AppendStructureRecord(TObject* /*Sender*/) {
  if (GridData->FixedRows() > 1) GridData->SetFixedRows(1);
  FTableRowStart = std::max(FTableRowStart, 1);
  // A pending edit belongs to the shown record and is saved before the buffer takes the new one.
  if (!SaveModifications()) return false;
  DBManager->ResetRecordBuffer();
  TFullEntryContent& record = *DBManager->FOneEntry;
  if (record.Count() >= 3) {
    TSingleEntry* structure = record.EntryContent(0);
    if (structure->FMolecule) structure->FMolecule->MoleculeCopy(FAppendedMolecule.get());
    if (TSingleEntry* formula = record.EntryContent(1); formula->FFormula)
      *formula->FFormula = FAppendedMolecule->BFormula();
    record.EntryContent(2)->FR[0] = FAppendedMolecule->MolWeight();
  }
  WriteModified(false);
  return StoreAppendedRecord() > 0;
}

bool TMDIChild::DeleteCurrentRecord(TObject* /*Sender*/) {
  TInt32List deleted;
  deleted.Add(PhysicalOfRecord(Navigator->CurrentRecord()));
  const bool done = DBManager->DeleteEntries(deleted);
  if (done) {
    FEnumerator->DeleteEntries(deleted);
    DBManager->SetNewEditDate();
    StoryAdd(this, Format("%d entries were deleted physically", 1));
  } else if (FDisplayMessage) {
    MessageDlg(StrCannotDelete, mtError, {mbOK});
  }
  return done;
}

void TMDIChild::AfterDelete(TObject* /*Sender*/) {
  // A start past every list rebuilds the grid's rows around the record now current.
  FTableRowStart = 10000000;
  WriteModified(false);
  RecordChanged(Navigator->CurrentRecord());
  const int32_t count = Navigator->RecordCount();
  ScrollBase->SetMax(std::max(count, 1));
  ScrollBase->SetVisible(count >= 2);
}
