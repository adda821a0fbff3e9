// Closing a document window: it refuses while a comparison runs or a link is being defined, asks
// before it stops running workers, waits for them and for the pictures still being drawn by
// running the message loop (never by blocking the main thread), and saves or drops the edit.
#include <algorithm>
#include <utility>

#include "core/story.h"
#include "docwindow/ui/closewait.h"
#include "docwindow/ui/mdichild.h"
#include "docwindow/ui/mdichildmessages.h"
#include "docwindow/ui/zarndoc.h"
#include "engine/dbmanager.h"
#include "platform/gui/application.h"
#include "platform/gui/extctrls.h"
#include "platform/rtl/mainqueue.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/sysutils.h"
#include "search/ui/sbuild.h"
#include "transfer/exportthread.h"

namespace {

constexpr const char* CRLF = "\r\n";

// How long one pass of a wait sleeps when nothing arrives, and after how many idle passes the
// window asks itself again whether everything has ended.
constexpr std::chrono::milliseconds WaitSlice{50};
constexpr int32_t RecheckPasses = 10;

// Handles the main thread's queued work and the GUI's events once, sleeping up to a slice when
// nothing is queued and Done does not hold yet; true when work ran.
bool HandleMessagesOnce(const std::function<bool()>& Done) {
  const bool ran = RunMainThreadWork(false, WaitSlice, Done) > 0;
  if (Application) Application->ProcessMessages();
  return ran;
}

}  // namespace

std::vector<AnsiString> TMDIChild::RunningProcesses() const {
  std::vector<AnsiString> lines;
  const auto add = [&lines](bool Running, const AnsiString& Line) {
    if (Running) lines.push_back(Line);
  };
  const auto named = [](const char* Text, const TExportThread* Worker) {
    return Format(Text, Worker ? Worker->FileName() : AnsiString());
  };
  add(FThreadSDF, named("Export to SDF file %s", FThreadSDF));
  add(FThreadRDF, named("Export to RD file %s", FThreadRDF));
  add(FThreadJCAMP, named("Export to JCAMP file %s", FThreadJCAMP));
  add(FThreadCopy, named("Export to another database %s", FThreadCopy));
  add(FThreadList, named("Create extraction file %s", FThreadList));
  add(FThreadPrint, "Output to printer");
  add(FThreadLoadList, named("Extraction loading from file %s.", FThreadLoadList));
  add(FThreadSort, "Sort the database");
  add(FThreadExcel, "Export to Excel");
  add(!FCustomListThread.empty(), "Export to custom format");
  add(FSearchExecuted, "Search inside the database");
  return lines;
}

void TMDIChild::StopWorkers() {
  std::vector<TThread*> running = {FThreadSDF,  FThreadRDF,   FThreadExcel,    FThreadJCAMP, FThreadCopy,
                                   FThreadList, FThreadPrint, FThreadLoadList, FThreadSort};
  running.insert(running.end(), FCustomListThread.begin(), FCustomListThread.end());
  for (TThread* worker : running) {
    if (!worker) continue;
    // Its end handler, ThreadTerminated, then only clears its slot. The handler itself is not
    // replaced: the worker reads it on its own thread.
    if (std::find(FStoppedWorkers.begin(), FStoppedWorkers.end(), worker) == FStoppedWorkers.end())
      FStoppedWorkers.push_back(worker);
    FCloseFlag = false;
    worker->Terminate();
  }
}

void TMDIChild::WaitForWorkers(TModalResult& LastAnswer) {
  const AnsiString timeoutText =
      "Timeout error for database %s can not close the following process(es) %sTerminate the application?";
  const auto done = [this] { return FCloseFlag; };
  auto start = CloseClockNow();
  int32_t idle = 0;
  PostMessage(Handle(), WM_CHECKCLOSE);
  while (!FCloseFlag) {
    if (HandleMessagesOnce(done)) {
      idle = 0;
    } else if (++idle >= RecheckPasses) {
      idle = 0;
      PostMessage(Handle(), WM_CHECKCLOSE);
    }
    if (FCloseFlag || CloseClockNow() - start < WorkerWaitTimeout) continue;
    AnsiString lines;
    for (const AnsiString& line : RunningProcesses()) lines += line + CRLF;
    LastAnswer =
        MessageDlg(Format(timeoutText, DBManager->DatabaseName(), CRLF + lines), mtError, mbYesNoCancel);
    if (LastAnswer == mrNo) {
      start = CloseClockNow();
      continue;
    }
    if (LastAnswer == mrYes && !FCloseFlag) ExitProgram();
    return;
  }
}

void TMDIChild::WaitForRenderings(TModalResult& LastAnswer) {
  const auto done = [this] { return FWaitCount <= 0; };
  auto start = CloseClockNow();
  // The boxes' -1 arrive as posted messages, which the wait keeps handling.
  while (FWaitCount > 0) {
    HandleMessagesOnce(done);
    if (FWaitCount <= 0 || CloseClockNow() - start < RenderingWaitTimeout) continue;
    LastAnswer = MessageDlg(
        "Timeout for custom data output termination. Uncorrect closing of application might took place. Do "
        "force "
        "close?",
        mtWarning, mbYesNoCancel);
    if (LastAnswer == mrNo) {
      start = CloseClockNow();
      continue;
    }
    if (LastAnswer == mrYes && FWaitCount > 0) ExitProgram();
    return;
  }
}

void TMDIChild::RefuseClose() {
  FisBusy = false;
  TimerDrawGridCS->SetEnabled(FTimerWasEnabled);
}

void TMDIChild::FormCloseQuery(TObject*, bool& CanClose) {
  CanClose = false;
  // A close asked for while this one waits (a posted close, the main window's) is refused.
  if (FInCloseQuery || FGlobalClose == 2) return;
  // A window whose engine could not be opened again has nothing to keep or ask about.
  if (!DBManager) {
    CanClose = true;
    return;
  }
  const AnsiString name = DBManager->DatabaseName();
  if (FLinkState) {
    BringToFront();
    if (FDisplayMessage)
      MessageDlg(
          Format("It is expected link definition for database %s. Click Create Link or Cancel Link button",
                 name),
          mtError, {mbOK});
    return;
  }
  FInCloseQuery = true;
  struct TLeave {
    bool& Flag;
    ~TLeave() { Flag = false; }
  } leave{FInCloseQuery};
  FisBusy = true;
  FTimerWasEnabled = TimerDrawGridCS->Enabled();
  TimerDrawGridCS->SetEnabled(false);
  if (Application) Application->ProcessMessages();
  if (FIsLocked &&
      MessageDlg(
          Format("The database %s is locked by another application, which may be failed when close. Really "
                 "close?",
                 name),
          mtConfirmation, mbYesNo) == mrNo) {
    RefuseClose();
    return;
  }
  if (FZarnDoc && FZarnDoc.use_count() > 1 && FAutomationWarning && FDisplayMessage &&
      MessageDlg(Format("The database %s was called via OLE automation. Really close?", name), mtConfirmation,
                 mbYesNo) == mrNo) {
    RefuseClose();
    return;
  }
  FCloseFlag = true;
  const std::vector<AnsiString> running = RunningProcesses();
  bool stopped = false;
  if (!running.empty()) {
    if (FDisplayMessage && !FSecondClicked) {
      AnsiString text = AnsiString("The following process(es) is (are) running:") + CRLF;
      for (const AnsiString& line : running) text += line + CRLF;
      text += "Terminate the process(es) and close?";
      if (MessageDlg(text, mtWarning, mbYesNo) == mrNo) {
        FSecondClicked = true;
        RefuseClose();
        return;
      }
    }
    try {
      StopWorkers();
    } catch (const std::exception&) {
      // The close goes on: the wait below still lets the workers end.
    }
    stopped = true;
  }
  CanClose = true;
  TModalResult lastAnswer = mrNone;
  bool waiting = false;
  try {
    // The loader loses its end handler (the window is going) and stops at its next record.
    if (DBManager->FLoadThreadStore) {
      DBManager->FStopLoading = true;
      FLoaderDetached = true;
    }
    const TCursor cursor = Screen->Cursor();
    Screen->SetCursor(crHourGlass);
    SetEnabled(false);
    struct TRestore {
      TMDIChild& Child;
      TCursor Cursor;
      ~TRestore() {
        Screen->SetCursor(Cursor == crHourGlass ? crDefault : Cursor);
        Child.SetEnabled(true);
      }
    } restore{*this, cursor};
    if (Application) Application->ProcessMessages();
    waiting = true;
    WaitForWorkers(lastAnswer);
    WaitForRenderings(lastAnswer);
    if (stopped) {
      // The stopped workers free themselves after their end handlers: a moment more for that.
      const auto start = CloseClockNow();
      while (CloseClockNow() - start < std::chrono::milliseconds(300)) HandleMessagesOnce({});
    }
  } catch (const std::exception&) {
    // Only a failure before the wait keeps the window.
    if (!waiting) lastAnswer = mrCancel;
  }
  if (lastAnswer == mrCancel) {
    CanClose = false;
    RefuseClose();
    return;
  }
  if (FGlobalClose != 1 && !SaveModifications() &&
      MessageDlg(Format("Data was not saved. Do close database %s?", name), mtWarning, mbYesNo) == mrNo) {
    CanClose = false;
    RefuseClose();
  }
}

void TMDIChild::ThreadFieldCleared(TObject* Sender) {
  for (TExportThread** slot : {&FThreadSDF, &FThreadRDF, &FThreadJCAMP, &FThreadList, &FThreadCopy})
    if (*slot == Sender) *slot = nullptr;
  if (FThreadPrint == Sender) FThreadPrint = nullptr;
  for (TExportThread** slot : {&FThreadLoadList, &FThreadSort, &FThreadExcel})
    if (*slot == Sender) *slot = nullptr;
  std::erase(FCustomListThread, Sender);
  PostMessage(Handle(), WM_CHECKCLOSE);
}

void TMDIChild::FormClose(TObject*, TCloseAction& Action) {
  SaveBookmarks();
  if (FormSearch) FormSearch->DeleteChildFromList(this);
  StoryAdd(this, "is about to be closed.");
  if (CloseNotify) CloseNotify(this);
  FLazyWindow = false;
  Action = caFree;
}
