/*
 * Tests message boxes without showing any, by putting a presenter in place of the real one. A
 * scripted presenter hands out queued answers and records each request, so a test can check both
 * the result and how the text, caption, buttons and default were worked out. The other tests cover
 * silenced calls, Windows-style flags, questions from a worker thread and requests with a check
 * box. Each presenter is in force while its TScopedMessageBoxPresenter lives.
 */
#include "platform/rtl/msgbox.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "platform/rtl/threads.h"

namespace {

TEST(MessageBox, TheScriptAnswersInOrderAndRecordsEveryRequest) {
  auto script = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scope(script);
  script->Answer(mrNo);
  script->Answer(mrCancel);
  EXPECT_EQ(MessageDlg("Delete?", mtConfirmation, mbYesNoCancel, 0), mrNo);
  EXPECT_EQ(MessageDlg("Really?", mtWarning, {mbOK, mbCancel}, 7), mrCancel);
  ShowMessage("Done");  // no answer left: the default button answers
  const auto requests = script->Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].Text, "Delete?");
  // MessageDlg takes no caption; it follows from the dialog type.
  EXPECT_EQ(requests[0].Caption, "Confirm");
  EXPECT_EQ(requests[0].Buttons, mbYesNoCancel);
  // With no default named in the call, Yes is chosen for Yes/No/Cancel and OK for OK/Cancel.
  EXPECT_EQ(requests[0].DefaultButton, mbYes);
  EXPECT_EQ(requests[1].Caption, "Warning");
  EXPECT_EQ(requests[1].HelpCtx, 7);
  EXPECT_EQ(requests[1].DefaultButton, mbOK);
  EXPECT_EQ(requests[2].DlgType, mtCustom);
  // ShowMessage found the script used up, so it counts as unanswered while its request is still
  // recorded.
  EXPECT_EQ(script->Unanswered(), 1);
  EXPECT_EQ(script->PendingAnswers(), 0);
}

TEST(MessageBox, SilencedCallsShowNothingAndTakeTheDefaultButton) {
  auto script = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scope(script);
  // Differs from the default Yes, so a silenced call that used up this answer would be noticed. It
  // is still there for the call after the silenced block.
  script->Answer(mrNo);
  {
    TMessageBoxSilencer silent;
    EXPECT_TRUE(MessageBoxesSilenced());
    EXPECT_EQ(MessageDlg("Overwrite?", mtConfirmation, mbYesNo, 0), mrYes);
    // A default named in the call wins over the usual choice for the button set.
    EXPECT_EQ(MessageDlg("Retry?", mtError, mbAbortRetryIgnore, 0, mbIgnore), mrIgnore);
  }
  EXPECT_FALSE(MessageBoxesSilenced());
  EXPECT_TRUE(script->Requests().empty());
  EXPECT_EQ(MessageDlg("Overwrite?", mtConfirmation, mbYesNo, 0), mrNo);
}

TEST(MessageBox, WindowsFlagsGiveButtonsIconAndDefault) {
  struct Case {
    std::uint32_t Flags;
    TMsgDlgButtons Buttons;
    TMsgDlgType Type;
    TMsgDlgBtn Default;
  };
  // MB_DEFBUTTON2 and MB_DEFBUTTON3 count along the button row: in Yes/No the second is No, in
  // Yes/No/Cancel the third is Cancel. Without such a flag the first button is the default, and
  // without an icon flag the type is mtCustom.
  const Case cases[] = {
      {MB_OK, {mbOK}, mtCustom, mbOK},
      {MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, mbYesNo, mtConfirmation, mbNo},
      {MB_YESNOCANCEL | MB_ICONWARNING | MB_DEFBUTTON3, mbYesNoCancel, mtWarning, mbCancel},
      {MB_OKCANCEL | MB_ICONERROR, mbOKCancel, mtError, mbOK},
      {MB_ABORTRETRYIGNORE | MB_ICONINFORMATION | MB_DEFBUTTON2, mbAbortRetryIgnore, mtInformation, mbRetry},
      {MB_RETRYCANCEL, {mbRetry, mbCancel}, mtCustom, mbRetry},
  };
  for (const Case& c : cases) {
    auto script = std::make_shared<TScriptedMessageBoxPresenter>();
    TScopedMessageBoxPresenter scope(script);
    // The script holds no answer, so the returned value shows which button was taken as the
    // default.
    EXPECT_EQ(MessageBox("text", "caption", c.Flags), ModalResultOf(c.Default)) << c.Flags;
    ASSERT_EQ(script->Requests().size(), 1u);
    const TMessageBoxRequest r = script->Requests()[0];
    EXPECT_EQ(r.Caption, "caption");
    EXPECT_EQ(r.Buttons, c.Buttons) << c.Flags;
    EXPECT_EQ(r.DlgType, c.Type) << c.Flags;
    EXPECT_EQ(r.DefaultButton, c.Default) << c.Flags;
  }
  // The Windows result codes equal the modal results, so callers can compare with either.
  EXPECT_EQ(IDYES, mrYes);
  EXPECT_EQ(IDCANCEL, mrCancel);
}

TEST(MessageBox, AQuestionFromAWorkerIsAskedOnTheMainThread) {
  class TRecordingPresenter : public IMessageBoxPresenter {
   public:
    // Runs on whichever thread asks the presenter, which is what the test wants to know.
    TModalResult Present(const TMessageBoxRequest&) override {
      AskedOn = std::this_thread::get_id();
      return mrRetry;
    }
    std::thread::id AskedOn;
  };
  auto presenter = std::make_shared<TRecordingPresenter>();
  TScopedMessageBoxPresenter scope(presenter);
  class TAsker : public TThread {
   public:
    std::atomic<TModalResult> Result{mrNone};

   protected:
    void Execute() override { Result = MessageDlg("Try again?", mtError, {mbRetry, mbCancel}, 0); }
  } asker;
  asker.Start();
  // The main thread has to present the box while it waits here; if it merely blocked, the worker
  // would wait for its answer forever.
  asker.WaitFor();
  EXPECT_EQ(asker.Result, mrRetry);
  EXPECT_EQ(presenter->AskedOn, std::this_thread::get_id());
}

// A presenter that shows no check box gives its button and leaves the box unticked; without any
// presenter the default button answers.
TEST(MessageBox, ACheckBoxRequestToAPresenterWithoutOneIsAnsweredUnticked) {
  // Overrides Present alone, which has no way to report a tick.
  class TPlainPresenter : public IMessageBoxPresenter {
   public:
    TModalResult Present(const TMessageBoxRequest&) override { return mrNo; }
  };
  TMessageBoxRequest request;
  request.Buttons = mbYesNo;
  request.DefaultButton = mbYes;
  request.CheckCaption = "Remember";
  {
    TScopedMessageBoxPresenter scope(std::make_shared<TPlainPresenter>());
    // No is not the default button, so the answer must have come from the presenter.
    const TMessageBoxAnswer answer = AskMessageBox(request);
    EXPECT_EQ(answer.Result, mrNo);
    EXPECT_FALSE(answer.Checked);
  }
  // A null presenter is allowed and means that nobody is asked.
  TScopedMessageBoxPresenter none(nullptr);
  const TMessageBoxAnswer answer = AskMessageBox(request);
  EXPECT_EQ(answer.Result, mrYes);
  EXPECT_FALSE(answer.Checked);
}

}  // namespace
