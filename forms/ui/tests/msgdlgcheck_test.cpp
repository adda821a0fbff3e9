// The message box with a check box: shown by the GUI's presenter with the box below the buttons,
// answered by a script, or silenced; grabbed to pictures to be looked at.
#include "forms/ui/msgdlgcheck.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "core/tests/scratchfolder.h"
#include "platform/gui/msgdialog.h"
#include "platform/gui/stdctrls.h"
#include "platform/gui/testing/harness.h"

using namespace gui_test;

namespace {

// Gives the environment's folder precedence over the scratch folder. The null check matters
// because std::string must not be built from a null pointer.
std::string ShotPath(const ScratchFolder& folder, const std::string& name) {
  const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
  return (dir ? std::string(dir) : std::string(folder.Path().c_str())) + "/" + name;
}

// Looks only at the form's direct controls and returns the first button marked as default, or
// nullptr, so callers assert on the result before using it.
TButton* DefaultButton(TForm* form) {
  for (int32_t i = 0; i < form->ControlCount(); ++i)
    if (auto* button = dynamic_cast<TButton*>(form->Controls(i)); button && button->Default()) return button;
  return nullptr;
}

// The GUI's own presenter for the test's life.
class GuiMessageBoxes {
 public:
  // The initializer runs before the body, so FPrevious holds the presenter that was set before the
  // GUI's own one went in. The destructor puts that one back.
  GuiMessageBoxes() : FPrevious(SetMessageBoxPresenter(nullptr)) { InstallGuiMessageBoxes(); }
  ~GuiMessageBoxes() { SetMessageBoxPresenter(std::move(FPrevious)); }

 private:
  std::shared_ptr<IMessageBoxPresenter> FPrevious;
};

TEST(MessageDlgWithCheck, OKAloneWithTheHelpKindAsDefaultMakesOKTheDefaultAndGivesTheBoxState) {
  GuiMessageBoxes gui;
  ScratchFolder folder;
  for (bool tick : {true, false}) {
    bool seen = false;
    // Registered before the call below, which returns only once the box has been answered. The
    // captured locals outlive it because both happen in the same round of the loop.
    OnNextModal([&](TForm* form) {
      TButton* ok = DefaultButton(form);
      ASSERT_NE(ok, nullptr);
      EXPECT_EQ(ok->ModalResult(), mrOk);
      TCheckBox* box = MessageDialogCheckBox(form);
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->Caption(), StrDoNotShowAgain);
      // Holds in both rounds: when tick is false, checked goes in as true and the box still opens
      // unticked.
      EXPECT_FALSE(box->Checked());
      // Below the buttons, at the left.
      EXPECT_EQ(box->Left(), 4);
      EXPECT_EQ(box->Top(), ok->Top() + ok->Height() + 8);
      EXPECT_GE(form->ClientHeight(), box->Top() + box->Height() + 4);
      if (tick) {
        Click(box);
        EXPECT_TRUE(box->Checked());
        EXPECT_TRUE(GrabToPng(form, ShotPath(folder, "message-do-not-show.png")));
      }
      // A failed ASSERT above leaves only the lambda, not the test, so this flag shows that the
      // handler ran this far.
      seen = true;
      ClickModalButton(form, mrOk);
    });
    // Starts as the opposite of the expected result, so the last check passes only if the call
    // wrote the state: with tick true it goes from false to true.
    bool checked = !tick;
    EXPECT_EQ(MessageDlgDoNotShowAgain("Click at spectrum image to add losted peak", mtInformation, {mbOK},
                                       checked, mbHelp),
              mrOk);
    EXPECT_TRUE(seen);
    EXPECT_EQ(checked, tick);
  }
}

TEST(MessageDlgWithCheck, ALongCheckBoxCaptionWidensTheBox) {
  ScratchFolder folder;
  TMessageBoxRequest request;
  request.Text = "Short.";
  request.DlgType = mtWarning;
  request.Buttons = mbYesNo;
  request.DefaultButton = mbNo;
  request.CheckCaption = "Short";
  // Both forms come from the same request and differ only in CheckCaption, so any difference in
  // width is due to the caption.
  std::unique_ptr<TForm> narrow(CreateMessageDialog(request));
  request.CheckCaption =
      "Do not display this message in future, nor any other of its kind, in this session or later";
  std::unique_ptr<TForm> wide(CreateMessageDialog(request));
  TCheckBox* box = MessageDialogCheckBox(wide.get());
  ASSERT_NE(box, nullptr);
  EXPECT_GT(wide->ClientWidth(), narrow->ClientWidth());
  EXPECT_EQ(wide->ClientWidth(), box->Left() + box->Width() + 8);
  // The longer caption adds width but no height.
  EXPECT_EQ(wide->ClientHeight(), narrow->ClientHeight());
  // The chosen default stays.
  TButton* no = DefaultButton(wide.get());
  ASSERT_NE(no, nullptr);
  EXPECT_EQ(no->ModalResult(), mrNo);
  wide->Show();
  ProcessEvents();
  EXPECT_TRUE(GrabToPng(wide.get(), ShotPath(folder, "message-long-check.png")));
}

TEST(MessageDlgWithCheck, AScriptedAnswerGivesItsStateASilencedOneTheDefaultUnticked) {
  auto boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scope(boxes);
  // Queues one answer, which the first call uses up. The second call finds none.
  boxes->Answer(mrYes, true);
  bool checked = false;
  EXPECT_EQ(MessageDlgWithCheck("Continue?", "Remember", mtConfirmation, mbYesNo, checked, mbNo), mrYes);
  EXPECT_TRUE(checked);
  ASSERT_EQ(boxes->Requests().size(), 1u);
  EXPECT_EQ(boxes->Requests()[0].CheckCaption, "Remember");
  EXPECT_EQ(boxes->Requests()[0].DefaultButton, mbNo);
  // Unanswered: the default button, unticked.
  checked = true;
  EXPECT_EQ(MessageDlgWithCheck("Continue?", "Remember", mtConfirmation, mbYesNo, checked, mbNo), mrNo);
  EXPECT_FALSE(checked);
  {
    TMessageBoxSilencer silence;
    // Stays queued, since a silenced call does not reach the presenter: the counts below remain at
    // two requests and one pending answer.
    boxes->Answer(mrNo, true);
    checked = true;
    EXPECT_EQ(MessageDlgDoNotShowAgain("Hint", mtInformation, mbYesNo, checked, mbHelp), mrYes);
    EXPECT_FALSE(checked);
  }
  EXPECT_EQ(boxes->Requests().size(), 2u);
  EXPECT_EQ(boxes->PendingAnswers(), 1);
}

}  // namespace
