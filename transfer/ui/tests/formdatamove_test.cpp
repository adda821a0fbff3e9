// The "Data copy" window, headless, driven as a user drives it.

#include "transfer/ui/formdatamove.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <thread>

#include "platform/gui/application.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"

namespace {

// Tells the test when the window is gone.
class TWatchedDataMove : public TFormDataMove {
 public:
  // Freed is kept by reference, so the caller's flag must outlive the window. It is the one thing
  // a test may still read once the window has deleted itself.
  TWatchedDataMove(const AnsiString& Destination, int32_t Total, bool& Freed)
      : TFormDataMove(Application, "source", Destination, Total), FFreed(Freed) {}
  ~TWatchedDataMove() override { FFreed = true; }

 private:
  bool& FFreed;
};

class FormDataMoveTest : public ::testing::Test {
 protected:
  // The window is shown and its events are run before it is returned, so positions and visibility
  // read afterwards are those of a laid-out window. The unique_ptr owns it, so a test that lets
  // the window free itself must create it with new instead.
  std::unique_ptr<TFormDataMove> Window(const AnsiString& Destination = "target", int32_t Total = 10) {
    auto w = std::make_unique<TFormDataMove>(Application, "source", Destination, Total);
    w->Show();
    gui_test::ProcessEvents();
    return w;
  }
  static int32_t Right(const TControl* c) { return c->Left() + c->Width(); }
};

TEST_F(FormDataMoveTest, CreationShowsNamesAndTotalAndHidesAnEmptyDestination) {
  auto w = Window("target", 25);
  EXPECT_EQ(w->Caption(), "Data copy");
  EXPECT_EQ(w->LabelSource->Caption(), "source");
  EXPECT_TRUE(w->Label2->Visible());
  EXPECT_TRUE(w->LabelDestination->Visible());
  EXPECT_EQ(w->LabelTotal->Caption(), "25");
  EXPECT_EQ(w->LabelCurrent->Caption(), "1");
  // The client area ends 4 pixels before GroupError, so the error list lies outside the window
  // until there is something to report.
  EXPECT_EQ(w->ClientWidth(), w->GroupError->Left() - 4);
  EXPECT_FALSE(w->ShowPriority());
  EXPECT_FALSE(w->IsCancelled());
  EXPECT_FALSE(w->ConfirmCancel());

  auto bare = Window("", 25);
  EXPECT_FALSE(bare->Label2->Visible());
  EXPECT_FALSE(bare->LabelDestination->Visible());
  EXPECT_TRUE(bare->Label1->Visible());
}

// Shown and Bar are the label and the bar position after one display. A number that is refused
// leaves the starting state, "1" and 0.
struct TDisplayCase {
  const char* Name;
  int32_t Total, Current;
  const char* Shown;
  int32_t Bar;
};

class DisplayCurrentEntryTest : public FormDataMoveTest,
                                public ::testing::WithParamInterface<TDisplayCase> {};

TEST_P(DisplayCurrentEntryTest, ShowsOnlyNumbersWithinTheTotal) {
  const TDisplayCase& c = GetParam();
  auto w = Window("", c.Total);
  w->SetCurrentEntry(c.Current, 0);
  w->DisplayCurrentEntry();
  EXPECT_EQ(w->LabelCurrent->Caption(), c.Shown);
  EXPECT_EQ(w->ProgressBar1->Position(), c.Bar);
}

// The bar is the rounded percentage: 1 of 3 gives 33 and 2 of 3 gives 67. Zero is accepted when
// the total is above it, while 0 of 0 leaves the starting state. In the last case 1999999999 * 100
// does not fit into 32 bits, so the percentage needs wider arithmetic to come out as 100.
const TDisplayCase kDisplayCases[] = {
    {"ZeroTotal", 0, 0, "1", 0},          {"AboveTotal", 10, 11, "1", 0},
    {"BelowZero", 10, -1, "1", 0},        {"OneThird", 3, 1, "1", 33},
    {"TwoThirdsRoundsUp", 3, 2, "2", 67}, {"Zero", 10, 0, "0", 0},
    {"Last", 10, 10, "10", 100},          {"LargeTotalNoOverflow", 2000000000, 1999999999, "1999999999", 100},
};

INSTANTIATE_TEST_SUITE_P(Cases, DisplayCurrentEntryTest, ::testing::ValuesIn(kDisplayCases),
                         [](const ::testing::TestParamInfo<TDisplayCase>& c) { return c.param.Name; });

TEST_F(FormDataMoveTest, TheFirstConfirmedCancelAsksAndNoGoesOn) {
  auto presenter = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scope(presenter);
  auto w = Window();
  w->SetConfirmCancel(true);
  // The answer has to be queued before the click, because the question is asked and answered
  // inside it.
  presenter->Answer(mrNo);
  gui_test::Click(w->BitCancel);
  ASSERT_EQ(presenter->Requests().size(), 1u);
  EXPECT_EQ(presenter->Requests()[0].Text, "Really cancel operation?");
  EXPECT_FALSE(w->IsCancelled());
  // Asking once switches the confirmation off, even when the answer is No.
  EXPECT_FALSE(w->ConfirmCancel());
  gui_test::Click(w->BitCancel);  // the second click cancels without asking
  EXPECT_EQ(presenter->Requests().size(), 1u);
  EXPECT_TRUE(w->IsCancelled());
}

// While the question is open, a worker reaches its report: it must wait until the answer.
class TWorkerCheckingPresenter : public IMessageBoxPresenter {
 public:
  // Runs inside the click on Cancel, so the question counts as open until this returns. The worker
  // gets 100 ms to slip through; if WaitWhileAsking did not block, Passed would be true by then
  // and WaitedWhileAsking false. Joining the worker here would deadlock, since it waits for this
  // very answer.
  TModalResult Present(const TMessageBoxRequest&) override {
    Worker = std::thread([this] {
      Window->WaitWhileAsking();
      Passed = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    WaitedWhileAsking = !Passed;
    return mrYes;
  }
  TFormDataMove* Window = nullptr;
  std::thread Worker;
  // Written by the worker and read by the thread that presents the question, hence atomic.
  // WaitedWhileAsking is touched by the presenting thread alone.
  std::atomic<bool> Passed{false};
  bool WaitedWhileAsking = false;
};

TEST_F(FormDataMoveTest, AWorkerWaitsAtItsReportWhileTheCancelQuestionIsOpen) {
  auto presenter = std::make_shared<TWorkerCheckingPresenter>();
  TScopedMessageBoxPresenter scope(presenter);
  auto w = Window();
  presenter->Window = w.get();
  w->SetConfirmCancel(true);
  gui_test::Click(w->BitCancel);
  // The join makes Passed final before it is checked. It must also come before the presenter is
  // destroyed, because destroying a std::thread that is still joinable terminates the program.
  presenter->Worker.join();
  EXPECT_TRUE(presenter->WaitedWhileAsking);
  EXPECT_TRUE(presenter->Passed);
  EXPECT_TRUE(w->IsCancelled());
}

TEST_F(FormDataMoveTest, ClosingARunningWindowOnlyHidesItAndCancels) {
  bool freed = false;
  auto* w = new TWatchedDataMove("", 10, freed);
  w->Show();
  w->Close();
  // A deletion left in the event queue would run here, so the flag still being false shows that
  // the window was only hidden. The test therefore deletes it itself.
  gui_test::ProcessEvents();
  EXPECT_FALSE(freed);
  EXPECT_FALSE(w->Visible());
  EXPECT_TRUE(w->IsCancelled());
  delete w;
}

TEST_F(FormDataMoveTest, AfterSetToModalOkClosesAndFreesTheWindow) {
  bool freed = false;
  auto* w = new TWatchedDataMove("", 10, freed);
  w->Show();
  w->SetShowPriority(true);
  w->SetToModal();
  EXPECT_TRUE(w->GroupError->Visible());
  EXPECT_FALSE(w->GroupThread->Visible());
  EXPECT_FALSE(w->BitCancel->Visible());
  EXPECT_TRUE(w->BitOK->Visible());
  // The priority group was switched on above, yet the width ends at the error group, because
  // SetToModal hides the priority group.
  EXPECT_EQ(w->Width(), Right(w->GroupError) + 8);
  gui_test::Click(w->BitOK);
  gui_test::ProcessEvents();
  gui_test::ProcessEvents();
  // By now w points to a deleted window, so only the outside flag is read.
  EXPECT_TRUE(freed);
}

TEST_F(FormDataMoveTest, TheFirstErrorWidensTheWindowBesideThePriorityGroup) {
  auto w = Window();
  w->SetShowPriority(true);
  EXPECT_EQ(w->Width(), Right(w->GroupThread) + 8);
  w->ErrorDetected("first");
  EXPECT_TRUE(w->IsErrorDetected());
  EXPECT_TRUE(w->GroupError->Visible());
  // The error group is placed between the copy group and the priority group, which moves right to
  // make room.
  EXPECT_EQ(w->GroupThread->Left(), Right(w->GroupError) + 8);
  EXPECT_EQ(w->Width(), Right(w->GroupThread) + 8);
  const int32_t width = w->Width();
  w->ConversionErrorDetected("A", "B");
  w->ConversionErrorDetected("only source", "");
  EXPECT_EQ(w->Width(), width);
  ASSERT_EQ(w->ListError->Items().Count(), 3);
  // With both names given, the line is built from them and the entry numbers, which read 0 as
  // SetCurrentEntry was not called. With an empty second name, the first argument is itself the
  // whole message.
  EXPECT_EQ(w->ListError->Items().Strings(1),
            "Conversion error-Source: entry: 0, field name: A; Destination: entry 0, field name: B.");
  EXPECT_EQ(w->ListError->Items().Strings(2), "only source");
  w->SetShowPriority(false);
  EXPECT_EQ(w->Width(), w->GroupThread->Left());

  auto plain = Window();
  plain->ErrorDetected("first");
  EXPECT_EQ(plain->Width(), Right(plain->GroupError) + 8);
}

TEST_F(FormDataMoveTest, ThePrioritySliderMapsToThreadPriorities) {
  auto w = Window();
  // The index is the slider position, so moving the slider up in number lowers the priority.
  const TThreadPriority byPosition[] = {tpHigher, tpNormal, tpLower, tpLowest, tpIdle};
  for (int32_t position = 0; position <= 4; ++position) {
    w->rxThreadPriority->SetPosition(position);
    EXPECT_EQ(w->Priority(), byPosition[position]) << position;
    w->SetPriority(byPosition[position]);
    EXPECT_EQ(w->rxThreadPriority->Position(), position);
  }
  // These two priorities have no position of their own and land on 2, the place of tpLower. The
  // loop above left the slider at 4, so the first of them really has to move it.
  for (TThreadPriority other : {tpHighest, tpTimeCritical}) {
    w->SetPriority(other);
    EXPECT_EQ(w->rxThreadPriority->Position(), 2);
  }
}

TEST_F(FormDataMoveTest, WindowsCascadeAndGoBackToTheCornerAtTheScreenEdge) {
  // Each window steps one caption button on from the one before, until a step would leave the
  // screen: that window goes back to the corner.
  std::vector<std::unique_ptr<TFormDataMove>> windows;
  windows.push_back(Window());
  // No place is assumed for the first window; windows are added, and kept alive, until one lies in
  // the corner. The bound of 100 ends the loop if none does.
  for (int i = 0; i < 100 && !(windows.back()->Left() == 0 && windows.back()->Top() == 0); ++i) {
    windows.push_back(Window());
    const TFormDataMove& before = *windows[windows.size() - 2];
    const TFormDataMove& now = *windows.back();
    if (now.Left() == 0 && now.Top() == 0) {
      // Running out of room in one direction is enough to send the window back.
      EXPECT_TRUE(Screen->Width() < now.Width() + before.Left() + 36 ||
                  Screen->Height() < now.Height() + before.Top() + 22);
    } else {
      EXPECT_EQ(now.Left(), before.Left() + 36);
      EXPECT_EQ(now.Top(), before.Top() + 22);
    }
  }
  ASSERT_EQ(windows.back()->Left(), 0);
  // From the corner, three windows in a row lie at 1, 2 and 3 steps.
  for (int32_t step = 1; step <= 3; ++step) {
    windows.push_back(Window());
    EXPECT_EQ(windows.back()->Left(), 36 * step);
    EXPECT_EQ(windows.back()->Top(), 22 * step);
  }
}

TEST_F(FormDataMoveTest, ListStatusAndFatalErrorTakeThePlaceOfTheCopyGroup) {
  auto w = Window();
  w->SetListStatus("/data/lists/ids.txt", "Loading", 12, 300);
  EXPECT_FALSE(w->GroupCopy->Visible());
  EXPECT_TRUE(w->GroupList->Visible());
  // Only the file name of the path is shown.
  EXPECT_EQ(w->LabelListFilename->Caption(), "ids.txt");
  EXPECT_EQ(w->ListNumberItems->Caption(), "12");
  EXPECT_EQ(w->DatabaseNumberItems->Caption(), "300");
  EXPECT_EQ(w->LabelStatus->Caption(), "Loading");
  // The error text replaces the list group just as that group replaced the copy group, in the
  // colour the caller passes.
  w->ReportError("The list is empty", clRed);
  EXPECT_FALSE(w->GroupList->Visible());
  EXPECT_TRUE(w->LabelErrorReport->Visible());
  EXPECT_EQ(w->LabelErrorReport->Font()->Color(), clRed);
}

TEST_F(FormDataMoveTest, Screenshot) {
  auto w = Window("copy of sample", 200);
  w->SetShowPriority(true);
  w->SetCurrentEntry(120, 0);
  w->DisplayCurrentEntry();
  w->ErrorDetected("Record 57 could not be read");
  w->ErrorDetected("Record 93 could not be read");
  gui_test::ProcessEvents();
  const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
  const AnsiString file =
      IncludeTrailingPathDelimiter(dir ? AnsiString(dir) : TempFolder()) + "zarn_data_copy.png";
  // Only the writing of the picture is checked, not its content.
  EXPECT_TRUE(gui_test::GrabToPng(w.get(), file));
}

}  // namespace
