#pragma once
// What the tests of the document window's workers and close share: a window over a small fixture
// database in a frame, with scripted message boxes and the history log in the scratch folder; a
// worker of the transfer frame that waits at a gate the test opens (standing in for the exports
// not built yet) and a print worker double of the same kind.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "core/story.h"
#include "core/tests/scratchfolder.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "forms/testing/fixturedatabase.h"
#include "forms/ui/tests/charttest.h"
#include "forms/ui/tests/mainwindowdouble.h"
#include "platform/gui/application.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/threads.h"
#include "transfer/exportthread.h"

namespace worker_test {

// A gate a worker waits at until the test opens it; Wait returns after a moment also when closed,
// so that a worker can look at its Terminate meanwhile.
class TGate {
 public:
  void Open() { FEvent.SetEvent(); }
  bool Wait() { return FEvent.WaitFor(5) == wrSignaled; }

 private:
  TEvent FEvent;
};

// What a worker did, kept beyond its life (it frees itself).
struct TWorkerTrace {
  std::atomic<bool> Working{false};
  std::atomic<bool> SawTerminate{false};
  std::atomic<bool> Ended{false};
};

// A transfer worker whose work is to wait at the gate, then list Errors in its progress window and
// end with Result (and the index failure BaseError). A Stubborn worker does not heed Terminate.
class TGatedWorker : public TExportThread {
 public:
  TGatedWorker(const AnsiString& FileName, TDBManager* Manager, TDataMoveWindow* FormMove, TGate& Gate,
               TWorkerTrace& Trace, int32_t Result = 0, int32_t BaseError = 0)
      : TExportThread(FileName, Manager, nullptr, FormMove), FGate(Gate), FTrace(Trace), FResult(Result) {
    FBaseError = BaseError;
  }
  ~TGatedWorker() override {
    StopAndWait();
    FTrace.Ended = true;
  }
  std::vector<AnsiString> Errors;
  bool Stubborn = false;

 protected:
  void Transfer() override {
    FTrace.Working = true;
    while (!FGate.Wait() && (Stubborn || !Terminated())) {
    }
    if (Terminated()) FTrace.SawTerminate = true;
    for (const AnsiString& error : Errors) PostError(error);
    FErrCode = FResult;
  }

 private:
  TGate& FGate;
  TWorkerTrace& FTrace;
  int32_t FResult;
};

// The print worker as the window sees it: a thread that ends when the gate opens or it is stopped.
class TGatedPrintWorker : public TThread {
 public:
  TGatedPrintWorker(TGate& Gate, TWorkerTrace& Trace) : FGate(Gate), FTrace(Trace) {
    SetFreeOnTerminate(true);
  }
  ~TGatedPrintWorker() override {
    StopAndWait();
    FTrace.Ended = true;
  }

 protected:
  void Execute() override {
    FTrace.Working = true;
    while (!FGate.Wait() && !Terminated()) {
    }
    if (Terminated()) FTrace.SawTerminate = true;
  }

 private:
  TGate& FGate;
  TWorkerTrace& FTrace;
};

// The history log's text so far.
inline std::string StoryText(const AnsiString& File) {
  StoryClose();
  TStringList lines;
  lines.LoadFromFile(File);
  StoryOpen();
  return lines.Text();
}

class WorkerWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    frame = CreateForm<TForm>(Application);
    frame->SetFormStyle(fsMDIForm);
    frame->SetBounds(0, 0, 1000, 760);
    frame->Show();
    RegisterMainWindowServices(&main);
    StoryInitialize(folder.Path() + "story.txt");
    base = MakeFixtureDatabase(folder.Path(), "work", Records());
    child = new TMDIChild(OpenFixtureDatabase(base), 700, 500, false);
    gui_test::ProcessEvents();
  }
  void TearDown() override {
    gate.Open();
    second.Open();
    // Every worker started has freed itself before its window goes.
    EXPECT_TRUE(chart_test::WaitUntil([this] {
      for (const auto& trace : traces)
        if (!trace->Ended) return false;
      return true;
    }));
    StoryFinalize();
    RegisterMainWindowServices(nullptr);
    delete frame;
    gui_test::ProcessEvents();
  }
  virtual int32_t Records() const { return 5; }

  // A worker over the window's database, not started; its trace lives with the test.
  TGatedWorker* Worker(const AnsiString& FileName, int32_t Result = 0, TDataMoveWindow* FormMove = nullptr,
                       int32_t BaseError = 0, TGate* Gate = nullptr) {
    traces.push_back(std::make_unique<TWorkerTrace>());
    auto* worker = new TGatedWorker(folder.Path() + FileName, child->Manager(), FormMove, Gate ? *Gate : gate,
                                    *traces.back(), Result, BaseError);
    worker->OnTerminate = child->WorkerEnd();
    return worker;
  }
  TGatedPrintWorker* PrintWorker(TGate* Gate = nullptr) {
    traces.push_back(std::make_unique<TWorkerTrace>());
    auto* worker = new TGatedPrintWorker(Gate ? *Gate : gate, *traces.back());
    worker->OnTerminate = child->WorkerEnd();
    return worker;
  }
  // Starts the worker and waits until it works (a worker stopped before it runs never does).
  void StartWorking(TThread* Worker) {
    Worker->Start();
    const size_t k = traces.size() - 1;
    ASSERT_TRUE(chart_test::WaitUntil([this, k] { return traces[k]->Working.load(); }));
  }
  std::string Story() { return StoryText(folder.Path() + "story.txt"); }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const TMessageBoxRequest& request : boxes->Requests()) texts.push_back(request.Text);
    return texts;
  }
  // Whether the window is still among the frame's.
  bool Open() const {
    for (int32_t i = 0; i < frame->MDIChildCount(); ++i)
      if (frame->MDIChildren(i) == child) return true;
    return false;
  }

  ScratchFolder folder;
  TMainWindowDouble main;
  std::shared_ptr<TScriptedMessageBoxPresenter> boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scope{boxes};
  TForm* frame = nullptr;
  AnsiString base;
  TMDIChild* child = nullptr;
  TGate gate, second;
  std::vector<std::unique_ptr<TWorkerTrace>> traces;
};

}  // namespace worker_test
