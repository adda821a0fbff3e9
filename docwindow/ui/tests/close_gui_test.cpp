// Closing a document window: the refusals, the question that lists the running jobs, stopping
// and waiting for them and for the pictures still being drawn (with the message loop running), the
// timeout questions on a clock the test moves, the unsaved edit, and the close at the program's end.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "docwindow/ui/closewait.h"
#include "docwindow/ui/mdichildmessages.h"
#include "docwindow/ui/tests/workerwindow.h"
#include "docwindow/ui/zarndoc.h"
#include "forms/ui/metapaintbox.h"
#include "platform/gui/extctrls.h"
#include "platform/rtl/messages.h"

using namespace gui_test;
using namespace worker_test;

namespace {

constexpr const char* kUpdateForbidden =
    "Update is forbidden! Please, turn update mode to ON to save changes.";
constexpr const char* kNotSaved = "Data was not saved. Do close database work?";

class CloseTest : public WorkerWindowTest {
 protected:
  void SetUp() override {
    WorkerWindowTest::SetUp();
    SetProgramExit([this] { ++exits; });
  }
  void TearDown() override {
    SetProgramExit(nullptr);
    SetCloseClock(nullptr);
    WorkerWindowTest::TearDown();
  }
  // The user's close; the window goes with the events that follow.
  void CloseWindow() {
    child->Close();
    ProcessEvents();
  }
  // A clock that moves Step on with every look at it.
  void MoveClockBy(std::chrono::seconds Step) {
    SetCloseClock([this, Step] { return now += Step; });
  }
  std::string Running(const std::vector<std::string>& Lines) const {
    std::string text = "The following process(es) is (are) running:\r\n";
    for (const std::string& line : Lines) text += line + "\r\n";
    return text + "Terminate the process(es) and close?";
  }
  // A picture box on the window that Plugin (held) starts drawing for Value.
  TMetaPaintBox* SlowPicture(chart_test::TChartPlugin& Plugin, const std::string& Value) {
    Plugin.Hold(true);
    auto* box = new TMetaPaintBox(child, chart_test::kChartType);
    box->SetParent(child->Panel3);
    box->SetBounds(0, 0, 200, 100);
    box->SetData(static_cast<int32_t>(Value.size()), Value.data());
    return box;
  }
  // The drawing has started and the window waits for it.
  bool Drawing(chart_test::TChartPlugin& Plugin) {
    return chart_test::WaitUntil([&] { return Plugin.Started() == 1 && child->WaitCount() == 1; });
  }

  int exits = 0;
  std::chrono::steady_clock::time_point now{};
};

struct TRefusalCase {
  const char* Name;
  std::function<void(TMDIChild&, std::shared_ptr<TZarnDoc>& Client)> Arrange;
  // The answer given to the one question asked (mrNone: none asked).
  TModalResult Answer;
  const char* Box;  // empty: none
};

class CloseRefusal : public CloseTest, public testing::WithParamInterface<TRefusalCase> {};

TEST_P(CloseRefusal, KeepsTheWindowAndItsGridTimer) {
  const TRefusalCase& c = GetParam();
  std::shared_ptr<TZarnDoc> client;
  c.Arrange(*child, client);
  if (c.Answer != mrNone) boxes->Answer(c.Answer);
  child->TimerDrawGridCS->SetEnabled(true);
  CloseWindow();
  EXPECT_TRUE(Open());
  if (*c.Box) {
    EXPECT_EQ(Boxes(), std::vector<std::string>{c.Box});
  } else {
    EXPECT_TRUE(Boxes().empty());
  }
  EXPECT_TRUE(child->TimerDrawGridCS->Enabled());
  EXPECT_TRUE(child->Enabled());
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, CloseRefusal,
    testing::Values(
        TRefusalCase{"WhileAComparisonRuns", [](TMDIChild& w, auto&) { w.SetGlobalClose(2); }, mrNone, ""},
        TRefusalCase{
            "DuringALinkDefinition", [](TMDIChild& w, auto&) { w.SetLinkState(true); }, mrNone,
            "It is expected link definition for database work. Click Create Link or Cancel Link button"},
        TRefusalCase{"DuringALinkDefinitionOfAnAutomationCall",
                     [](TMDIChild& w, auto&) {
                       w.SetLinkState(true);
                       w.SetDisplayMessage(false);
                     },
                     mrNone, ""},
        TRefusalCase{
            "ALockedDatabaseAnsweredNo", [](TMDIChild& w, auto&) { w.SetLocked(true); }, mrNo,
            "The database work is locked by another application, which may be failed when close. Really "
            "close?"},
        TRefusalCase{
            "ALockedDatabaseAsksAlsoWithoutMessages",
            [](TMDIChild& w, auto&) {
              w.SetLocked(true);
              w.SetDisplayMessage(false);
            },
            mrNo,
            "The database work is locked by another application, which may be failed when close. Really "
            "close?"},
        TRefusalCase{"AnAutomationClientHoldsItAnsweredNo",
                     [](TMDIChild& w, std::shared_ptr<TZarnDoc>& client) { client = w.OleObject(); }, mrNo,
                     "The database work was called via OLE automation. Really close?"}),
    [](const testing::TestParamInfo<TRefusalCase>& p) { return std::string(p.param.Name); });

// No to the running-process question keeps the window and the export; the next close stops the
// export without asking again, waits for its end and closes.
TEST_F(CloseTest, ARunningExportIsListedAndNoKeepsTheWindowUntilTheNextClose) {
  TGatedWorker* worker = Worker("export.sdf");
  const std::string file = worker->FileName();
  child->FThreadSDF = worker;
  StartWorking(worker);
  boxes->Answer(mrNo);
  CloseWindow();
  EXPECT_TRUE(Open());
  EXPECT_EQ(Boxes(), std::vector<std::string>{Running({"Export to SDF file " + file})});
  EXPECT_EQ(child->FThreadSDF, worker);
  EXPECT_FALSE(traces[0]->SawTerminate);

  CloseWindow();
  EXPECT_EQ(Boxes().size(), 1u);
  EXPECT_TRUE(traces[0]->SawTerminate);
  EXPECT_FALSE(Open());
}

// An automation call's close stops the export without a question.
TEST_F(CloseTest, WithoutMessagesARunningExportIsStoppedWithoutAQuestion) {
  child->SetDisplayMessage(false);
  TGatedWorker* worker = Worker("export.sdf");
  child->FThreadSDF = worker;
  StartWorking(worker);
  TGatedPrintWorker* print = PrintWorker();
  child->FThreadPrint = print;
  StartWorking(print);
  CloseWindow();
  EXPECT_TRUE(Boxes().empty());
  EXPECT_TRUE(traces[0]->SawTerminate);
  EXPECT_TRUE(traces[1]->SawTerminate);
  EXPECT_FALSE(Open());
}

// Every running job has its line, in the question's order.
TEST_F(CloseTest, TheQuestionListsEveryRunningJob) {
  TGatedWorker* sdf = Worker("a.sdf");
  TGatedWorker* copy = Worker("other.zov");
  TGatedWorker* load = Worker("list.bls");
  TGatedWorker* custom = Worker("custom.out");
  // The search starts first: started over a running loading it would ask to stop that.
  child->SetSearchExecuted(true);
  child->FThreadSDF = sdf;
  child->FThreadCopy = copy;
  child->FThreadLoadList = load;
  child->FCustomListThread.push_back(custom);
  for (TGatedWorker* w : {sdf, copy, load, custom}) w->Start();
  boxes->Answer(mrNo);
  CloseWindow();
  EXPECT_EQ(Boxes(), std::vector<std::string>{Running({
                         "Export to SDF file " + sdf->FileName(),
                         "Export to another database " + copy->FileName(),
                         "Extraction loading from file " + load->FileName() + ".",
                         "Export to custom format",
                         "Search inside the database",
                     })});
  child->SetSearchExecuted(false);
  gate.Open();
  EXPECT_TRUE(chart_test::WaitUntil([&] {
    return !child->FThreadSDF && !child->FThreadCopy && !child->FThreadLoadList &&
           child->FCustomListThread.empty();
  }));
}

// The close waits for a picture still being drawn while it keeps handling posted messages: here
// one of them lets the drawing end, and the close ends with it, without a question.
TEST_F(CloseTest, AWaitForASlowPictureEndsWhenItIsDrawnAndMessagesAreHandledMeanwhile) {
  chart_test::TChartPlugin plugin;
  ASSERT_TRUE(plugin.Loaded());
  SlowPicture(plugin, "2000 1000 2540 closing");
  ASSERT_TRUE(Drawing(plugin));
  int handled = 0;
  const HWND target = AllocateHWnd([&](TMessage&) {
    ++handled;
    plugin.Pass();
  });
  PostMessage(target, WM_USER);
  CloseWindow();
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(plugin.Finished(), 1);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_FALSE(Open());
  DeallocateHWnd(target);
}

// A form change frees the picture box while its drawing runs: the window still hears the end, so
// that its close does not wait for it.
TEST_F(CloseTest, APictureBoxFreedWhileItDrawsStillEndsTheWindowsWait) {
  chart_test::TChartPlugin plugin;
  ASSERT_TRUE(plugin.Loaded());
  TMetaPaintBox* box = SlowPicture(plugin, "2000 1000 2540 freed");
  ASSERT_TRUE(Drawing(plugin));
  delete box;
  plugin.Pass();
  ASSERT_TRUE(chart_test::WaitUntil([&] { return plugin.Finished() == 1 && child->WaitCount() == 0; }));
  CloseWindow();
  EXPECT_TRUE(Boxes().empty());
  EXPECT_FALSE(Open());
}

// Workers that do not stop: past the timeout on the test's clock the question comes; No waits
// again, Cancel keeps the window.
TEST_F(CloseTest, AWorkerThatDoesNotStopBringsTheTimeoutQuestion) {
  TGatedWorker* worker = Worker("export.sdf");
  worker->Stubborn = true;
  const std::string file = worker->FileName();
  child->FThreadSDF = worker;
  StartWorking(worker);
  MoveClockBy(std::chrono::seconds(4));
  for (TModalResult answer : {mrYes, mrNo, mrCancel}) boxes->Answer(answer);
  CloseWindow();
  const std::string timeout =
      "Timeout error for database work can not close the following process(es) \r\n"
      "Export to SDF file " +
      file + "\r\nTerminate the application?";
  EXPECT_EQ(Boxes(), (std::vector<std::string>{Running({"Export to SDF file " + file}), timeout, timeout}));
  EXPECT_TRUE(Open());
  EXPECT_EQ(exits, 0);
  EXPECT_TRUE(child->Enabled());
}

// Yes to the timeout question ends the program.
TEST_F(CloseTest, YesToTheTimeoutQuestionEndsTheProgram) {
  TGatedWorker* worker = Worker("export.sdf");
  worker->Stubborn = true;
  child->FThreadSDF = worker;
  StartWorking(worker);
  MoveClockBy(std::chrono::seconds(11));
  child->SetDisplayMessage(false);
  boxes->Answer(mrYes);
  child->Close();
  EXPECT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(exits, 1);
  // Had the program not ended, the window would go before its worker: the worker's end then finds
  // no window to report to.
  ProcessEvents();
  EXPECT_FALSE(Open());
  gate.Open();
  const auto ended = [this] { return traces[0]->Ended.load(); };
  while (!ended()) RunMainThreadWork(false, std::chrono::milliseconds(50), ended);
}

// A picture that is never drawn: past five seconds the question comes; Cancel keeps the window,
// Yes ends the program.
TEST_F(CloseTest, APictureThatIsNeverDrawnBringsItsTimeoutQuestion) {
  PostMessage(child->Handle(), WM_METAFILEWAIT, 0, 1);
  ::ProcessMessages();
  ASSERT_EQ(child->WaitCount(), 1);
  MoveClockBy(std::chrono::seconds(2));
  const std::string question =
      "Timeout for custom data output termination. Uncorrect closing of application might took place. Do "
      "force "
      "close?";
  for (TModalResult answer : {mrNo, mrCancel}) boxes->Answer(answer);
  CloseWindow();
  EXPECT_EQ(Boxes(), (std::vector<std::string>{question, question}));
  EXPECT_TRUE(Open());
  boxes->Answer(mrYes);
  child->Close();
  EXPECT_EQ(exits, 1);
}

struct TEditCase {
  const char* Name;
  TModalResult Answer;
  bool Closes;
};

class CloseWithAnEdit : public CloseTest, public testing::WithParamInterface<TEditCase> {};

// With the update switch off the edit cannot be saved: the user chooses between closing without it
// and keeping the window.
TEST_P(CloseWithAnEdit, WhoseUpdateIsForbiddenAsksWhetherToCloseWithoutIt) {
  child->Manager()->FIsUpdateEnabled = false;
  child->WriteModified(true);
  boxes->Answer(mrOk);
  boxes->Answer(GetParam().Answer);
  CloseWindow();
  EXPECT_EQ(Boxes(), (std::vector<std::string>{kUpdateForbidden, kNotSaved}));
  EXPECT_EQ(Open(), !GetParam().Closes);
  if (Open()) {
    EXPECT_TRUE(child->Modified());
  }
}

INSTANTIATE_TEST_SUITE_P(Edits, CloseWithAnEdit,
                         testing::Values(TEditCase{"YesClosesWithoutSaving", mrYes, true},
                                         TEditCase{"NoKeepsTheWindowAndTheEdit", mrNo, false}),
                         [](const testing::TestParamInfo<TEditCase>& p) {
                           return std::string(p.param.Name);
                         });

// At the program's end the edit is dropped without a question.
TEST_F(CloseTest, AtTheProgramsEndAnUnsavedEditIsDroppedWithoutAQuestion) {
  child->Manager()->FIsUpdateEnabled = false;
  child->WriteModified(true);
  child->SetGlobalClose(1);
  CloseWindow();
  EXPECT_TRUE(Boxes().empty());
  EXPECT_FALSE(Open());
}

}  // namespace
