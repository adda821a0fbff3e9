/*
 * Drives the progress form as a long routine would and checks its labels, bar and cancel state.
 * Counts reach the form through its two properties, through Progress, which returns the cancel
 * state, or through ProgressDisplay, an event handler that hands it back in a flag. RunSteps plays
 * the routine, and scripted answers stand in for the message box, so a question does not wait for
 * a user.
 */
#include "core/ui/showprocess.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/gui/application.h"
#include "platform/gui/keys.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/msgbox.h"

using namespace gui_test;

namespace {

// A long routine that reports its progress through the event and stops when told to.
int32_t RunSteps(int32_t total, const TDisplayRecCancelEvent& onProgress) {
  // done moves on only after the event returns without a cancel, so a cancel raised at step i
  // gives i - 1, and a full run gives total.
  int32_t done = 0;
  for (int32_t i = 1; i <= total; ++i) {
    bool cancelled = false;
    onProgress(nullptr, total, i, cancelled);
    if (cancelled) break;
    done = i;
  }
  return done;
}

class ShowProcessTest : public testing::Test {
 protected:
  void SetUp() override { form.reset(CreateForm<TFormShowProcess>(Application)); }
  std::unique_ptr<TFormShowProcess> form;
  std::shared_ptr<TScriptedMessageBoxPresenter> answers = std::make_shared<TScriptedMessageBoxPresenter>();
  // Declared after answers because it is built from it; members are destroyed in reverse, so the
  // scope ends while the presenter and the form still exist.
  TScopedMessageBoxPresenter scope{answers};
};

}  // namespace

TEST_F(ShowProcessTest, CountsThroughPropertiesMoveTheBarByPercent) {
  EXPECT_EQ(form->LabelTotal->Caption(), "0");
  form->SetCurrentItem(5);  // no total yet: the bar stays
  EXPECT_EQ(form->LabelCurrent->Caption(), "5");
  EXPECT_EQ(form->ProgressBar1->Position(), 0);
  form->SetTotalItems(8);
  EXPECT_EQ(form->LabelTotal->Caption(), "8");
  form->SetCurrentItem(3);  // 37.5 % rounds to even
  EXPECT_EQ(form->ProgressBar1->Position(), 38);
  form->SetCurrentItem(5);  // 62.5 %
  EXPECT_EQ(form->ProgressBar1->Position(), 62);
  // The properties keep the bar on a scale of 100, whereas Progress and ProgressDisplay set Max to
  // the total and Position to the plain count.
  EXPECT_EQ(form->ProgressBar1->Max(), 100);
}

TEST_F(ShowProcessTest, ProgressShowsBothCountsAndAnswersTheCancelState) {
  EXPECT_FALSE(form->Progress(0, 0));
  EXPECT_EQ(form->LabelTotal->Caption(), "0");
  EXPECT_EQ(form->LabelCurrent->Caption(), "0");
  EXPECT_EQ(form->ProgressBar1->Max(), 0);
  EXPECT_FALSE(form->Progress(250, 40));
  EXPECT_EQ(form->ProgressBar1->Max(), 250);
  EXPECT_EQ(form->ProgressBar1->Position(), 40);
  EXPECT_EQ(form->LabelCurrent->Caption(), "40");
  // The click only records the cancel; the caller learns of it from the result of its next
  // Progress call.
  form->BitBtn1->Click();
  EXPECT_TRUE(form->Progress(250, 41));
}

TEST_F(ShowProcessTest, ProgressEventFollowsTheRoutineAndMarksTheLastStep) {
  form->SetCaption("Import");
  form->Show();
  // Starts as true so that the check below proves the handler writes the flag.
  bool cancelled = true;
  form->ProgressDisplay(nullptr, 10, 3, cancelled);
  EXPECT_FALSE(cancelled);
  EXPECT_EQ(form->LabelTotal->Caption(), "10");
  EXPECT_EQ(form->LabelCurrent->Caption(), "3");
  EXPECT_EQ(form->ProgressBar1->Max(), 10);
  EXPECT_EQ(form->ProgressBar1->Position(), 3);
  EXPECT_EQ(form->Caption(), "Import");
  form->ProgressDisplay(nullptr, 10, 10, cancelled);
  EXPECT_EQ(form->Caption(), "Please wait...");
  EXPECT_TRUE(form->LabelTotal->Visible());

  form->ProgressDisplay(nullptr, 0, 4, cancelled);  // no total known
  EXPECT_FALSE(form->LabelTotal->Visible());
  EXPECT_FALSE(form->Label2->Visible());
}

TEST_F(ShowProcessTest, EscAsksBeforeCancellingAndYesStopsTheRoutine) {
  form->SetConfirmCancel(true);
  form->Show();
  answers->Answer(mrNo);
  answers->Answer(mrYes);
  const int32_t done = RunSteps(100, [&](TObject* s, int32_t total, int32_t current, bool& cancelled) {
    // The key goes in before the display call of the same step, so the answer already counts for
    // that step: Yes at 8 leaves 7 done.
    if (current == 5 || current == 8) PressKey(form->BitBtn1, VK_ESCAPE);
    form->ProgressDisplay(s, total, current, cancelled);
  });
  EXPECT_EQ(done, 7);  // No at step 5 kept it running; Yes at step 8 stopped it
  const auto requests = answers->Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].Text, "Do you really want to cancel import?");
  EXPECT_TRUE(requests[0].Buttons == mbYesNo);
  EXPECT_TRUE(form->IsCancelled());
}

TEST_F(ShowProcessTest, WithoutConfirmationCancelStopsAtOnce) {
  form->Show();
  const int32_t done = RunSteps(50, [&](TObject* s, int32_t total, int32_t current, bool& cancelled) {
    if (current == 20) Click(form->BitBtn1);
    form->ProgressDisplay(s, total, current, cancelled);
  });
  EXPECT_EQ(done, 19);
  EXPECT_TRUE(answers->Requests().empty());
}
