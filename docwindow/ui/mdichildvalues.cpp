// The window's commands on the values of its set's records: a value written into one field of every
// record, the records that repeat a value, and the fragments the set's structures share.
#include <memory>
#include <vector>

#include "analysis/ui/commonfragcommand.h"
#include "core/int32list.h"
#include "core/ui/showprocess.h"
#include "docwindow/ui/mainwindowdisabled.h"
#include "docwindow/ui/mdichild.h"
#include "drawing/drawmolecule.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "forms/ui/navigator.h"
#include "platform/gui/application.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/guihooks.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "recordsets/duplicates.h"
#include "recordsets/ui/insertvalues.h"
#include "recordsets/ui/singlefieldselect.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"

// These commands work on FEnumerator, the window's current list of records, and leave the reading
// and writing of values to DBManager. Replacing a value runs behind a progress window that
// ProgressCallback reaches through FSM, and ends with the set read again. The duplicates command
// either bookmarks the repeats or swaps the list for a reduced copy. The fragment search pulls
// structures one at a time through ReadSetStructure, which keeps its place in FEN between calls.
void TMDIChild::Insertvalues1Click(TObject* /*Sender*/) {
  auto dialog = std::make_unique<TFormInsertValues>(this);
  TStringList fields;
  DBManager->GetFieldNames(fields);
  dialog->SetFields(fields);
  if (dialog->ShowModal() != mrOk) return;
  AnsiString name, value;
  int32_t changeType = 0;
  dialog->GetSettings(name, value, changeType);
  int32_t result = 0;
  {
    // The locals end in reverse order: FSM is set to null before this window is freed, so
    // ProgressCallback can't reach a dangling pointer.
    const std::unique_ptr<TFormShowProcess> progress(new TFormShowProcess(this));
    progress->SetCaption("Replace data");
    progress->Show();
    FSM = progress.get();
    struct TReleaseProgress {
      // A reference to the member itself, so that the destructor clears FSM also when an exception
      // leaves the block.
      TFormShowProcess*& Window;
      ~TReleaseProgress() { Window = nullptr; }
    } release{FSM};
    const TMainWindowDisabled disabled;
    if (Application) Application->ProcessMessages();
    result = DBManager->SubstituteValues(
        name, value, changeType, FEnumerator.get(),
        [this](TObject* Sender, int32_t NTotal, int32_t NCurrent, bool& IsCancelled) {
          ProgressCallback(Sender, NTotal, NCurrent, IsCancelled);
        });
  }
  ReReadSet();
  if (result == 0) MessageDlg("Success", mtInformation, {mbOK});
  if (result == 1) MessageDlg("Cancelled by user", mtInformation, {mbOK});
}

void TMDIChild::Removedublicates1Click(TObject* /*Sender*/) {
  ClearRFactorColumn();
  // A refused save ends the command before the dialog opens and before the list or the marks
  // change.
  if (!SaveModifications()) return;
  auto dialog = std::make_unique<TFormSelectSingleField>(this);
  dialog->SetData(*DBManager, false);
  dialog->SetRadioVisible();
  if (dialog->ShowModal() != mrOk) return;
  const int32_t field = dialog->SelectedField();
  if (field < 0) return;
  const AnsiString fieldName = DBManager->FDBContent->GetItem(field)->FieldName;
  if (dialog->RadioMarkAll->Checked()) {
    const std::vector<int32_t> repeated = DuplicateRecordPositions(*FEnumerator, *DBManager, field);
    const TBusyCursor busy;
    // The old marks go first, so that afterwards just the repeats are marked; the record list
    // stays as it is.
    Navigator->SetAllBookmarks(false);
    for (const int32_t k : repeated) SetRecordBookmark(k, true);
    ShowRowNumbersAndMarks();
    return;
  }
  TInt32List reduced;
  // The reduction works on a copy; FEnumerator is untouched if nothing is removed. With 100
  // records and 93 left, removed is 7.
  reduced.Assign(*FEnumerator);
  RemoveDuplicateRecords(reduced, *DBManager, field);
  const int32_t removed = FEnumerator->Count() - reduced.Count();
  if (removed == 0) {
    MessageDlg(Format("All values for field %s in current dataset are unique-nothing to remove", fieldName),
               mtInformation, {mbOK});
    return;
  }
  ApplyRecordList(reduced);
  MessageDlg(
      Format("It was removed %d records from current dataset. Now dataset has unique values for field %s",
             removed, fieldName),
      mtInformation, {mbOK});
}

void TMDIChild::Commonfragments1Click(TObject* /*Sender*/) {
  // From 0 the first step without a record number reads record 1.
  FEN = 0;
  ShowCommonFragments(
      this, FEnumerator->Count(),
      [this](TSimpleMolecule* SMol, int32_t RecNo) { return ReadSetStructure(SMol, RecNo); },
      [this] { return DBManager->ExportAccess(); });
  CloseFastFile();
}

// With three records and RecNo 0, the calls read 1, 2 and 3; the fourth finds FEN at the count,
// answers false and rewinds FEN to 0. A null SMol closes the file and rewinds too.
bool TMDIChild::ReadSetStructure(TSimpleMolecule* SMol, int32_t RecNo) {
  bool result = false;
  if (SMol == nullptr) {
    CloseFastFile();
  } else if (FEN < FEnumerator->Count()) {
    FEN = RecNo > 0 ? RecNo : FEN + 1;
    // The last record of the set is read too: only the step behind it answers false.
    TDrawMolecule molecule;
    result = FEN <= FEnumerator->Count() &&
             DBManager->ReadQuickStructure(FFast, FEnumerator->LogicalToPhysical(FEN), FEntryLast, &molecule,
                                           true);
    // SMol keeps its former content when the read fails.
    if (result) SMol->MoleculeCopy(&molecule);
  }
  if (!result) FEN = 0;
  return result;
}
