/*
 * Carries out the document window's whole-database commands and hands their results back as a new
 * record list. A sort goes in stages: pending edits are saved, the user picks fields, a running
 * load is waited out, the query form is told the database is busy, and a thread is started. The
 * thread's end event brings the sorted list to SortFinished; a sort that does not start has the
 * busy mark taken back.
 */
#include "transfer/ui/documentcommands.h"

#include <memory>

#include "core/int32list.h"
#include "docwindow/ui/mdichild.h"
#include "docwindow/ui/transferservices.h"
#include "engine/dbmanager.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/threads.h"
#include "recordsets/ui/sortlist.h"
#include "search/ui/sbuild.h"
#include "transfer/sortthread.h"
#include "transfer/ui/exportstart.h"
#include "transfer/ui/windowcopy.h"

namespace {

// The query form offers the window's database for searches again.
void MarkFree(TMDIChild& Child) {
  if (FormSearch) FormSearch->ChangeUpdateState(&Child, false);
}

// A database still being loaded is sorted once the loader has ended; the main thread serves the
// loader meanwhile.
void WaitForLoader(TDBManager& Manager) {
  if (!Manager.FIsLoadState) return;
  if (Manager.FLoadThreadStore) Manager.FLoadThreadStore->SetPriority(tpNormal);
  // Plain blocking would hang a loader that synchronizes with this thread, so each pass serves
  // such calls for up to 10 ms and then the message queue.
  while (Manager.FIsLoadState) {
    CheckSynchronize(10);
    if (Application) Application->ProcessMessages();
  }
}

class TTransferDocumentCommands final : public TDocumentTransferServices {
 public:
  void ExtractAllData(TMDIChild& Child) override {
    Child.ClearRFactorColumn();
    if (!Child.SaveModifications()) return;
    TInt32List all;
    const int32_t total = Child.Manager()->NTotalPhysical();
    all.SetCapacity(total);
    for (int32_t r = 1; r <= total; ++r) all.Add(r);
    Child.SetList(all);
  }

  void SortDatabase(TMDIChild& Child) override {
    if (!Child.SaveModifications() || !StartSort(Child)) MarkFree(Child);
  }

  void FillWindowListPopup(TMDIChild& Child, TObject* Sender) override {
    ::FillWindowListPopup(Child, Sender);
  }
  void ImageAcceptorDragDrop(TMDIChild& Target, TObject* Source) override {
    ::ImageAcceptorDragDrop(Target, Source);
  }

 private:
  // False when no sort was started.
  static bool StartSort(TMDIChild& Child) {
    TDBManager* manager = Child.Manager();
    TInt32List fields;
    {
      const auto dialog = std::make_unique<TSortList>(Application ? Application->MainForm() : nullptr,
                                                      manager->FDBContent.get(), &fields);
      if (dialog->ShowModal() != mrOk || fields.Count() == 0) return false;
    }
    // A null list stands for the whole database: 40 records shown of 100 pass the list, 100 of 100
    // pass null even when the window has them sorted.
    const TInt32List* list = Child.ENumerator()->Count() < manager->NTotalPhysical() ? Child.ENumerator() : nullptr;
    WaitForLoader(*manager);
    if (FormSearch) FormSearch->ChangeUpdateState(&Child, true);
    StartExport<TSortThread>(
        Child, Child.FThreadSort, "", "Sort the database",
        [&](TFormDataMove* progress) { return new TSortThread("", manager, list, fields, progress); },
        [&](TSortThread& thread) {
          // Attached before the thread starts, so that its result cannot arrive unheard.
          thread.OnEndLoad = [&Child](TObject* Sender) { SortFinished(Child, Sender); };
        });
    // StartExport swallows its exceptions and empties the slot, so the slot is what tells whether
    // a thread was started.
    return Child.FThreadSort != nullptr;
  }
};

}  // namespace

void SortFinished(TMDIChild& Child, TObject* Sender) {
  const auto* list = dynamic_cast<const TInt32List*>(Sender);
  if (list == nullptr) return;
  const AnsiString name = Child.Manager()->DatabaseName();
  if (list->Count() == 0) {
    MessageDlg(Format("Error during sorting of the database %s", name), mtError, {mbOK});
    return;
  }
  Child.ClearRFactorColumn();
  Child.SetList(*list);
  // Only the success message depends on DisplayMessage; an empty list is reported either way.
  if (Child.DisplayMessage())
    MessageDlg(Format("Database %s has been sorted successfully.", name), mtInformation, {mbOK});
}

void RegisterDocumentTransferCommands() {
  // Static because the registration receives its address, which must stay valid after this call.
  static TTransferDocumentCommands commands;
  RegisterDocumentTransferServices(&commands);
}
