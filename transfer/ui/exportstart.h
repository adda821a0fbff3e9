#pragma once
// Starting a background transfer of a document window: the progress window ("Data copy") and the
// worker in one of the window's slots, which the window's worker end clears.

#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "platform/gui/application.h"
#include "platform/rtl/sysutils.h"
#include "transfer/exportthread.h"
#include "transfer/ui/formdatamove.h"

// The window's list when it is a subset or sorted; nil for every record in physical order.
inline const TInt32List* RecordList(TMDIChild& Child) {
  TEnumerator* list = Child.ENumerator();
  return list->Count() < Child.Manager()->NTotalPhysical() || list->IsSorted() ? list : nullptr;
}

// Opens the progress window with Caption (FN's name as the destination; none for an empty FN) and
// starts the thread that Make creates for it in Slot; Prepare(thread) runs before the start. A
// failure before the thread runs frees what was made and leaves the slot empty; the command just
// ends.
template <class TThreadClass, class TMake, class TPrepare>
void StartExport(TMDIChild& Child, TExportThread*& Slot, const AnsiString& FN, const AnsiString& Caption,
                 TMake Make, TPrepare Prepare) {
  TFormDataMove* progress = nullptr;
  TThreadClass* thread = nullptr;
  try {
    progress = new TFormDataMove(&Child, Child.Manager()->DatabaseName(), FN.empty() ? FN : ExtractFileName(FN),
                                 Child.ENumerator()->Count());
    progress->SetCaption(Caption);
    progress->SetConfirmCancel(true);
    progress->Show();
    thread = Make(progress);
    Slot = thread;
    thread->OnTerminate = Child.WorkerEnd();
    Prepare(*thread);
    thread->Start();
  } catch (...) {
    // Not started: the thread is freed here, as it never ends by itself.
    if (thread) thread->OnTerminate = nullptr;
    delete thread;
    Slot = nullptr;
    delete progress;
    return;
  }
  // The main window's menus show the running thread. The thread runs on whatever this raises.
  try {
    if (Screen && Screen->OnActiveFormChange) Screen->OnActiveFormChange(&Child);
  } catch (...) {
  }
}

template <class TMake>
void StartExport(TMDIChild& Child, TExportThread*& Slot, const AnsiString& FN, const AnsiString& Caption,
                 TMake Make) {
  StartExport<TExportThread>(Child, Slot, FN, Caption, Make, [](TExportThread&) {});
}
