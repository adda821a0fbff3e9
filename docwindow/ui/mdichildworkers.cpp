// The ends of the document window's workers and its loader, and the messages by which the window
// defers work to its own message loop.
#include <algorithm>
#include <exception>

#include "core/int32list.h"
#include "core/story.h"
#include "core/ui/showprocess.h"
#include "docwindow/ui/mdichild.h"
#include "docwindow/ui/mdichildmessages.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "forms/ui/metapaintbox.h"
#include "forms/ui/navigator.h"
#include "platform/gui/application.h"
#include "platform/gui/buttons.h"
#include "platform/gui/scrollbar.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/threads.h"
#include "plugins/customgraphics.h"
#include "printing/printform.h"
#include "search/ui/sbuild.h"
#include "transfer/datamovewindow.h"
#include "transfer/exportthread.h"

namespace {

// The query form offers the window's database for searches again.
void MarkFreeForSearch(TMDIChild* Child) {
  if (FormSearch) FormSearch->ChangeUpdateState(Child, false);
}

// A print job that failed (its PDF file could not be written) tells why.
void ReportPrintFailure(TMDIChild& Child, const TThread& Job) {
  if (!Job.FatalException()) return;
  try {
    // The job holds its exception as a pointer, so it is thrown again here to get at its text. The
    // text goes to the log in any case, to a dialog only if the window may show messages.
    std::rethrow_exception(Job.FatalException());
  } catch (const std::exception& E) {
    StoryAdd(&Child, E.what());
    if (Child.DisplayMessage()) MessageDlg(E.what(), mtError, {mbOK});
  } catch (...) {
    // Nothing more is known of it.
  }
}

// The two classes are joined only in the concrete window, hence the cast at run time. A null
// window or one that is no form gives 0, which ThreadTerminated takes as nothing to release.
HWND HandleOf(TDataMoveWindow* Window) {
  auto* form = dynamic_cast<TForm*>(Window);
  return form ? form->Handle() : 0;
}

}  // namespace

TNotifyEvent TMDIChild::WorkerEnd() {
  // The handler holds FAlive weakly: an event that comes after the window has gone finds it
  // expired and leaves the dangling this alone.
  return [this, alive = std::weak_ptr<int>(FAlive)](TObject* Sender) {
    if (alive.lock()) ThreadTerminated(Sender);
  };
}

// Finds the slot of the ended worker by its address, clears it, reports its error codes and posts
// the rest. Releasing the progress window and working out the close flag are left to WndProc, so
// they run from the message loop after this handler has returned.
void TMDIChild::ThreadTerminated(TObject* Sender) {
  // A worker the close stopped only leaves its slot.
  if (auto it = std::find(FStoppedWorkers.begin(), FStoppedWorkers.end(), Sender);
      it != FStoppedWorkers.end()) {
    FStoppedWorkers.erase(it);
    ThreadFieldCleared(Sender);
    return;
  }
  TReleaseForms release;
  int32_t errCode = 0, baseError = 0;
  AnsiString fileName;
  // Another sender, such as the print job, gives null here; errCode and baseError then stay 0 and
  // the error reports below are passed over.
  if (auto* worker = dynamic_cast<TExportThread*>(Sender)) {
    errCode = worker->ErrCode();
    fileName = worker->FileName();
    baseError = worker->baseError();
    release.ProgressWindow = HandleOf(worker->FormMove());
    const bool failed = errCode < 0;
    // The branches call this whether or not the worker failed; it writes only for a negative code.
    const auto log = [&](const AnsiString& Text) {
      if (failed) StoryAdd(this, Text);
    };
    if (FThreadSDF == worker) {
      FThreadSDF = nullptr;
      log("SDF export: command fails");
    } else if (FThreadRDF == worker) {
      FThreadRDF = nullptr;
    } else if (FThreadExcel == worker) {
      FThreadExcel = nullptr;
    } else if (FThreadJCAMP == worker) {
      // The JCAMP worker keeps no window of its own beside its progress window yet.
      FThreadJCAMP = nullptr;
      log("JCAMP export: command fails");
    } else if (FThreadCopy == worker) {
      FThreadCopy = nullptr;
      log(Format("Error during creation of file %s. Not enough disk space?", fileName));
    } else if (FThreadList == worker) {
      FThreadList = nullptr;
      log("List save: command fails");
    } else if (FThreadLoadList == worker) {
      // The load disabled the window.
      SetEnabled(true);
      FThreadLoadList = nullptr;
      log("List import:command fails");
      MarkFreeForSearch(this);
    } else if (FThreadSort == worker) {
      FThreadSort = nullptr;
      log("Sort database: command fails");
      MarkFreeForSearch(this);
    } else if (auto custom = std::find(FCustomListThread.begin(), FCustomListThread.end(), worker);
               custom != FCustomListThread.end()) {
      // Several custom exports can run at once, so they share a list instead of having one slot
      // each.
      FCustomListThread.erase(custom);
      log("Error during export to custom format");
      MarkFreeForSearch(this);
    }
  }
  if (FDisplayMessage) {
    if (errCode == -2) MessageDlg(Format("Can not create file: %s.", fileName), mtError, {mbOK});
    if (errCode == -1) MessageDlg("Can not save to disk. Disk full?", mtError, {mbOK});
  }
  if (baseError == -1) {
    // The next opening builds the address cache and the index anew; read-only, the engine does
    // not write them back when the window frees it.
    const AnsiString base = ChangeFileExt(DBManager->FullName(), "");
    DeleteFile(base + ".adb");
    DeleteFile(base + ".idx");
    DBManager->FIsReadOnly = true;
    MessageDlg(
        Format("Error while load index file . Please try to re-load the %s database.", DBManager->FullName()),
        mtError, {mbOK});
    // Posted, not called, so that the window closes only after this handler has ended.
    PostMessage(Handle(), WM_CLOSE);
    return;
  }
  // Without the null test, a null Sender would equal an empty print slot and be taken for the end
  // of a print job.
  if (Sender != nullptr && Sender == FThreadPrint) {
    // The report reads the exception from the job, so it comes before the slot is cleared.
    ReportPrintFailure(*this, *FThreadPrint);
    FThreadPrint = nullptr;
    PrintListStore.reset();
    PrintFormStore.reset();
    FreeCustomGraphicLibraries();
    release = {};
  }
  if (Screen && Screen->OnActiveFormChange) Screen->OnActiveFormChange(this);
  // The handles travel in the message's data and are turned back into controls only when WndProc
  // gets it.
  if (release.ProgressWindow || release.Form) PostMessage(Handle(), WM_RELEASEFORMS, 0, 0, release);
  if (FEnumerator->Count() < DBManager->NTotalPhysical()) SpeedManipulateSet->SetEnabled(true);
  // Posted after the slots are cleared, since WndProc works out the close flag from them.
  PostMessage(Handle(), WM_CHECKCLOSE);
}

// A positive NStart reports new records: 1001 to 1500 adds 500, both ends included. A negative
// NStart reports the end of loading, with NFinal as its code. Other pairs change no list and only
// post the last message.
void TMDIChild::LoaderCountChange(int32_t NStart, int32_t NFinal) {
  // Nothing more reaches a window whose engine is being freed.
  if (!FEnumerator) return;
  if (NStart >= 1 && NFinal >= NStart) {
    FEnumerator->ExpandContent(NStart, NFinal);
    Navigator->ExpandContent(NFinal - NStart + 1);
    const int32_t count = Navigator->RecordCount();
    // With fewer than two records the bar is hidden, so its old maximum does no harm.
    if (count >= 2) ScrollBase->SetMax(count);
    ScrollBase->SetVisible(count >= 2);
    UpdateCaption(Navigator->CurrentRecord());
  } else if (NStart < 0) {
    // A reopened database shows all its records again; adding records is possible from now on.
    if (FAutoReload) ExtractAllData();
    // The reload shows all records once; later end reports leave the list alone.
    FAutoReload = false;
    Navigator->SetOnAppend([this](TObject* Sender) { return AppendRecord(Sender); });
    AnsiString text;
    switch (NFinal) {
      case -5:
        text = "Terminated by user";
        break;
      case -3:
        text = "I/O error";
        break;
      case -2:
        text = Format("Can not open existed file - %s. Share violation?", DBManager->DatabaseName());
        break;
      case -1:
        text = "Low memory.";
        break;
      default:
        // Other codes leave the text empty, so nothing is logged or shown.
        break;
    }
    if (!text.empty()) {
      StoryAdd(this, "entry scanning - " + text);
      if (FDisplayMessage) MessageDlg(text, mtError, {mbOK});
    }
  }
  // A close waiting for the workers keeps waiting while the loader reports.
  PostMessage(Handle(), WM_CLEARCLOSE);
}

void TMDIChild::LoaderTerminated(TObject*) {
  // Marked records are enough for making a set; deleting them also needs a database that can be
  // updated.
  const bool marked = Navigator->RecordCount() > 0 && Navigator->BookmarkCount() > 0;
  SpeedMakeSet->SetEnabled(marked);
  const bool deletable = marked && DBManager->FIsUpdateEnabled;
  SpeedDeleteList->SetEnabled(deletable);
  Navigator->SetDeleteEnabled(deletable);
  Edit1Click(this);
}

void TMDIChild::LoadPrintGraphics(const TPrintFormDescription& PrintForm) {
  // The items count from 1. Those of style 100 name a library by their picture ID;
  // ThreadTerminated frees the libraries when the print job ends.
  for (uint32_t i = 1; i <= PrintForm.DataCount(); ++i) {
    const TSinglePrintForm item = PrintForm.GetData(i);
    if (item.FPictureStyle == 100) LoadCustomGraphicLibrary(item.FPictureID);
  }
}

void TMDIChild::ProgressCallback(TObject*, int32_t NTotal, int32_t NCurrent, bool& IsCancelled) {
  // Without a progress window nobody can cancel, so the operation goes on.
  IsCancelled = false;
  if (!FSM) return;
  IsCancelled = FSM->Progress(NTotal, NCurrent);
  // The long operation holds this thread; pumping messages here lets the progress window repaint
  // and take a click between two reports.
  if (Application) Application->ProcessMessages();
}

void TMDIChild::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_RELEASEFORMS: {
      Message.Result = 0;
      // The pointer form of the cast gives null for data of another type instead of throwing, and
      // such a message is dropped.
      const auto* release = std::any_cast<TReleaseForms>(&Message.Data);
      if (!release) return;
      if (auto* progress = dynamic_cast<TForm*>(FindControl(release->ProgressWindow))) {
        auto* window = dynamic_cast<TDataMoveWindow*>(progress);
        // A progress window that found errors stays open and comes to the front, so that they can
        // be read; otherwise it is released.
        if (window && window->IsErrorDetected()) {
          window->SetToModal();
          progress->BringToFront();
        } else {
          progress->Release();
        }
      }
      if (auto* form = dynamic_cast<TForm*>(FindControl(release->Form))) form->Release();
      return;
    }
    case WM_CHECKCLOSE:
      // The window may close only when every worker slot is empty, no custom export is left and no
      // search runs. One that is still busy keeps the flag false until its own end posts this
      // message again.
      FCloseFlag = !FThreadSDF && !FThreadRDF && !FThreadExcel && !FThreadJCAMP && !FThreadCopy &&
                   !FThreadList && !FThreadLoadList && !FThreadSort && !FThreadPrint && !FSearchExecuted &&
                   FCustomListThread.empty();
      Message.Result = 0;
      return;
    case WM_CLEARCLOSE:
      FCloseFlag = false;
      return;
    case WM_METAFILEWAIT:
      // The parameter is a signed step: 1 raises the count and -1 lowers it again.
      FWaitCount += static_cast<int32_t>(Message.LParam);
      Message.Result = 0;
      return;
    case WM_CLOSE:
      Close();
      return;
    default:
      TForm::WndProc(Message);
  }
}
