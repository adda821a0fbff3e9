/*
 * Runs real forms through showing, closing, focus, painting, message boxes, posted messages,
 * worker threads and destruction, and checks what their events report. ShowModal does not return
 * until the form closes, so a test first queues its clicks or keys with OnNextModal and they run
 * while the form is up. Message boxes are answered the same way, by a reply set beforehand.
 * Handlers write into locals of the test, so a form has to be gone, or its handler cleared, before
 * those locals are. Effects that travel through the event loop need ProcessEvents or HandleMessage
 * before they can be checked.
 */
#include "platform/gui/forms.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <vector>

#include "platform/gui/application.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/keys.h"
#include "platform/gui/msgdialog.h"
#include "platform/gui/stdctrls.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/messages.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/threads.h"

using namespace gui_test;

namespace {

// A small dialog as the program builds them: OK and Cancel buttons with modal results.
class TDialog : public TForm {
 public:
  explicit TDialog(TComponent* owner) : TForm(owner) {
    SetCaption("Dialog");
    SetBorderStyle(bsDialog);
    SetClientWidth(243);
    SetClientHeight(131);
    OK = new TButton(this);
    OK->SetParent(this);
    OK->SetCaption("OK");
    OK->SetModalResult(mrOk);
    OK->SetDefault(true);
    OK->SetBounds(40, 96, 75, 25);
    CancelButton = new TButton(this);
    CancelButton->SetParent(this);
    CancelButton->SetCaption("Cancel");
    CancelButton->SetModalResult(mrCancel);
    CancelButton->SetCancel(true);
    CancelButton->SetBounds(128, 96, 75, 25);
    Edit = new TEdit(this);
    Edit->SetParent(this);
    Edit->SetBounds(8, 8, 200, 21);
    // Set during construction, so it is in place when CreateForm raises the event afterwards; the
    // first test expects Created to be 1 by then.
    OnCreate = [this](TObject*) { ++Created; };
  }
  TButton* OK;
  TButton* CancelButton;
  TEdit* Edit;
  int Created = 0;
};

TEST(Forms, ShowModalReturnsTheResultOfTheButtonPressed) {
  TDialog* dialog = CreateForm<TDialog>(Application);
  EXPECT_EQ(dialog->Created, 1);
  OnNextModal([](TForm* form) {
    auto* d = static_cast<TDialog*>(form);
    EXPECT_TRUE(d->Visible());
    Click(d->OK);
  });
  EXPECT_EQ(dialog->ShowModal(), mrOk);
  EXPECT_FALSE(dialog->Visible());

  // The same form is shown a second time: the result must come from the new click, not from the
  // mrOk left by the first run.
  OnNextModal([](TForm* form) { Click(static_cast<TDialog*>(form)->CancelButton); });
  EXPECT_EQ(dialog->ShowModal(), mrCancel);
  delete dialog;
}

TEST(Forms, EnterAndEscapePressTheDefaultAndCancelButtons) {
  TDialog* dialog = CreateForm<TDialog>(Application);
  // The key goes to the edit, which has the OK and Cancel buttons beside it, so the form itself
  // must route Esc and Enter to the buttons marked Cancel and Default.
  OnNextModal([](TForm* form) { PressKey(static_cast<TDialog*>(form)->Edit, VK_ESCAPE); });
  EXPECT_EQ(dialog->ShowModal(), mrCancel);
  OnNextModal([](TForm* form) { PressKey(static_cast<TDialog*>(form)->Edit, VK_RETURN); });
  EXPECT_EQ(dialog->ShowModal(), mrOk);
  delete dialog;
}

TEST(Forms, CloseQueryCanRefuseAndOnCloseDecides) {
  TDialog* dialog = CreateForm<TDialog>(Application);
  int queries = 0;
  dialog->OnCloseQuery = [&](TObject*, bool& canClose) {
    // The first query makes 1 > 1, which refuses; the second makes 2 > 1, which allows.
    canClose = ++queries > 1;
    // The refused close leaves ShowModal running with nobody to end it. The zero timer puts a
    // second click into the event loop, after the current close attempt has unwound.
    if (!canClose) QTimer::singleShot(0, [dialog] { Click(dialog->OK); });  // the user tries again
  };
  std::vector<TCloseAction> closes;
  dialog->OnClose = [&](TObject*, TCloseAction& action) { closes.push_back(action); };
  OnNextModal([](TForm* form) { Click(static_cast<TDialog*>(form)->OK); });
  EXPECT_EQ(dialog->ShowModal(), mrOk);
  EXPECT_EQ(queries, 2);
  // Two queries but one close: OnClose is not raised for the refused attempt, and the action it is
  // offered for a modal form is caHide.
  EXPECT_EQ(closes, std::vector<TCloseAction>{caHide});

  // A modeless form: Close hides it, or nothing when OnClose says caNone.
  dialog->Show();
  // Replaces the recording handler. The action is passed by reference, so writing caNone overrides
  // the default and Close leaves the form showing.
  dialog->OnClose = [](TObject*, TCloseAction& action) { action = caNone; };
  dialog->Close();
  EXPECT_TRUE(dialog->Visible());
  dialog->OnClose = nullptr;
  dialog->Close();
  EXPECT_FALSE(dialog->Visible());
  delete dialog;
}

TEST(Forms, ShowingAVisibleFormModallyFails) {
  TDialog* dialog = CreateForm<TDialog>(Application);
  dialog->Show();
  EXPECT_THROW(dialog->ShowModal(), EInvalidOperation);
  delete dialog;
}

TEST(Forms, AFormDesignedAt96PixelsPerInchKeepsItsSizes) {
  TDialog* dialog = CreateForm<TDialog>(Application);
  dialog->SetPosition(poScreenCenter);
  dialog->Show();
  ProcessEvents();
  EXPECT_EQ(dialog->ClientWidth(), 243);
  EXPECT_EQ(dialog->ClientHeight(), 131);
  EXPECT_EQ(dialog->ClientWidget()->width(), 243);
  EXPECT_EQ(dialog->ClientWidget()->height(), 131);
  EXPECT_EQ(dialog->OK->Widget()->geometry(), QRect(40, 96, 75, 25));
  // Centring uses the bare client width with no frame added. On a screen 1024 wide, (1024 - 243) /
  // 2 is 390 in integer division.
  EXPECT_EQ(dialog->Left(), (Screen->Width() - 243) / 2);
  delete dialog;
}

TEST(Forms, AVisibleFixedBorderFormTakesTheSizeCodeGivesIt) {
  TDialog* dialog = CreateForm<TDialog>(Application);
  dialog->SetBorderStyle(bsDialog);
  dialog->Show();
  ProcessEvents();
  // The size changes while the window is already on screen, so the limits that keep the user from
  // resizing a fixed border must move along with it.
  dialog->SetClientWidth(300);
  dialog->SetClientHeight(180);
  ProcessEvents();
  EXPECT_EQ(dialog->ClientWidget()->width(), 300);
  EXPECT_EQ(dialog->ClientWidget()->height(), 180);
  delete dialog;
}

TEST(Forms, ShowEventsAndActivation) {
  TDialog* dialog = CreateForm<TDialog>(Application);
  std::vector<AnsiString> log;
  dialog->OnShow = [&](TObject*) { log.push_back("show"); };
  dialog->OnHide = [&](TObject*) { log.push_back("hide"); };
  dialog->OnActivate = [&](TObject*) { log.push_back("activate"); };
  dialog->Show();
  // Checked without turning the event loop: Show has to make the form active before it returns.
  EXPECT_EQ(Screen->ActiveForm(), dialog);
  dialog->Hide();
  EXPECT_EQ(log, (std::vector<AnsiString>{"show", "activate", "hide"}));
  delete dialog;
}

// A form placed on a panel of a modal dialog (an editor window inside its host): it shows inside
// the dialog, its keys reach the dialog's key preview, its OK button ends the dialog and Enter
// presses it, and the dialog stays the active form.
TEST(Forms, AFormOnAPanelBelongsToTheFormAroundIt) {
  auto* outer = CreateForm<TForm>(Application);
  outer->SetClientWidth(300);
  outer->SetClientHeight(200);
  outer->SetKeyPreview(true);
  auto* panel = new TPanel(outer);
  panel->SetParent(outer);
  panel->SetAlign(alClient);
  // The panel is both owner and parent of the inner form, and GetParentForm must climb past the
  // inner form to the outermost one.
  TDialog* inner = CreateForm<TDialog>(panel);
  inner->SetParent(panel);
  // With no border and alClient the inner form fills what the panel leaves it, so its size below
  // measures the bevel alone.
  inner->SetBorderStyle(bsNone);
  inner->SetAlign(alClient);
  inner->Show();
  EXPECT_FALSE(inner->Widget()->isWindow());
  EXPECT_EQ(GetParentForm(inner->Edit), outer);
  std::vector<uint16_t> previewed;
  outer->OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) { previewed.push_back(key); };
  OnNextModal([&](TForm*) {
    EXPECT_TRUE(inner->Edit->Widget()->isVisible());
    // The bevel takes one pixel on each side: 300 - 2 is 298, and 200 - 2 is 198.
    EXPECT_EQ(inner->Width(), 298) << "inside the panel's bevel";
    EXPECT_EQ(inner->Height(), 198);
    EXPECT_EQ(Screen->ActiveForm(), outer);
    PressKey(inner->Edit, 'A');
    PressKey(inner->Edit, VK_RETURN);
  });
  // The OK button belongs to the inner form, yet its mrOk ends the outer form's modal run. Enter
  // was sent to the inner edit and is seen by the outer preview first.
  EXPECT_EQ(outer->ShowModal(), mrOk);
  EXPECT_EQ(previewed, (std::vector<uint16_t>{'A', VK_RETURN}));
  // The inner form goes first, while the panel it was created with and the form around it still
  // exist.
  delete inner;
  delete outer;
}

TEST(Forms, ScriptedAnswerClosesAMessageBox) {
  AnsiString text;
  // The answer has to be set before MessageDlg, which blocks until the box is closed. The text
  // shown is copied out through the pointer, and each answer serves one box.
  AnswerNextMessageBox(mrNo, &text);
  EXPECT_EQ(MessageDlg("Save the changes?", mtConfirmation, mbYesNoCancel, 0), mrNo);
  EXPECT_EQ(text, "Save the changes?");

  AnswerNextMessageBox(mrOk);
  ShowMessage("Done");
}

TEST(Forms, MessageDialogHasTheWindowsCaptionsAndButtons) {
  TMessageBoxRequest request;
  request.Text = "Delete the record?";
  request.DlgType = mtWarning;
  request.Buttons = mbYesNo;
  request.DefaultButton = mbNo;
  TForm* dialog = CreateMessageDialog(request);
  EXPECT_EQ(dialog->Caption(), "Warning");
  auto* yes = dynamic_cast<TButton*>(dialog->FindComponent("Yes"));
  auto* no = dynamic_cast<TButton*>(dialog->FindComponent("No"));
  // A dynamic_cast of null gives null, so this catches both a missing button and a component of
  // another type before they are used.
  ASSERT_TRUE(yes && no);
  EXPECT_EQ(yes->Caption(), "&Yes");
  EXPECT_EQ(yes->ModalResult(), mrYes);
  EXPECT_TRUE(no->Default());
  EXPECT_TRUE(no->Cancel());  // Esc answers No when there is no Cancel
  EXPECT_EQ(dialog->FindComponent("OK"), nullptr);
  delete dialog;
}

TEST(Forms, ExceptionsInHandlersGoToTheApplication) {
  TDialog* dialog = CreateForm<TDialog>(Application);
  dialog->Show();
  AnsiString seen;
  Application->OnException = [&](TObject*, const std::exception& e) { seen = e.what(); };
  dialog->OK->OnClick = [](TObject*) { throw EConvertError("'x' is not a valid integer value"); };
  Click(dialog->OK);
  EXPECT_EQ(seen, "'x' is not a valid integer value");
  // Application outlives the test, while the handler holds a reference to the local string, so it
  // is cleared before the test returns.
  Application->OnException = nullptr;
  delete dialog;
}

TEST(Forms, MessagesPostedToAControlArriveThroughTheEventLoop) {
  class TTarget : public TForm {
   public:
    using TForm::TForm;
    std::vector<uint32_t> Got;
    // Records the message and does not pass it on, so the exact comparison below also demands that
    // no other message reached the form.
    void WndProc(TMessage& m) override { Got.push_back(m.Msg); }
  };
  auto* target = CreateForm<TTarget>(Application);
  PostMessage(target->Handle(), WM_USER + 1);
  PostMessage(target->Handle(), WM_USER + 2);
  // PostMessage only queues: nothing may have been delivered before the loop turns.
  EXPECT_TRUE(target->Got.empty());
  // At most ten turns, so a lost message fails the comparison below instead of hanging the test.
  for (int i = 0; i < 10 && target->Got.size() < 2; ++i) ProcessEvents();
  EXPECT_EQ(target->Got, (std::vector<uint32_t>{WM_USER + 1, WM_USER + 2}));
  EXPECT_EQ(TWinControl::FindControl(target->Handle()), target);
  delete target;
}

}  // namespace

namespace {

TEST(Forms, OnPaintDrawsOnTheFormsCanvas) {
  TForm* form = CreateForm<TForm>(Application);
  form->SetBounds(0, 0, 100, 80);
  // Fills the left half of the form, so the pixel at (10, 10) lies within the painted part.
  // Drawing happens when Grab has the form rendered.
  form->OnPaint = [form](TObject*) {
    form->Canvas()->Brush()->SetColor(clNavy);
    form->Canvas()->FillRect(Rect(0, 0, 50, 80));
  };
  form->Show();
  QImage image = Grab(form);
  EXPECT_EQ(QColor(image.pixel(10, 10)), QColor(0, 0, 128));
  delete form;
}

TEST(Forms, ExitSeesTheControlThatTakesTheFocus) {
  TDialog* dialog = CreateForm<TDialog>(Application);
  dialog->Show();
  dialog->Edit->SetFocus();
  ProcessEvents();
  TControl* activeAtExit = nullptr;
  // Reads the active control during the event itself. By then it must already be the control
  // gaining the focus, as exit handlers that ask where the user is going need.
  dialog->Edit->OnExit = [&](TObject*) { activeAtExit = Screen->ActiveControl(); };
  dialog->OK->SetFocus();
  ProcessEvents();
  ASSERT_TRUE(dialog->OK->Focused());
  EXPECT_EQ(activeAtExit, dialog->OK);
  delete dialog;
}

}  // namespace

namespace {

// Reports progress to a label on the main thread, as worker threads do.
class TCountingThread : public TThread {
 public:
  explicit TCountingThread(TLabel* label) : FLabel(label) {}
  // Waits here, in the derived destructor, because Execute uses FLabel and passes on this; by the
  // time the base destructor ran, the derived part would be gone.
  ~TCountingThread() override { StopAndWait(); }

 protected:
  void Execute() override {
    // Each caption is set on the main thread while the worker waits for it, so the main thread has
    // to keep handling messages or the loop never advances.
    for (int i = 1; i <= 3; ++i) Synchronize([this, i] { FLabel->SetCaption(std::to_string(i)); });
    // Posted after the third Synchronize has returned, so once the message arrives the label
    // already reads 3.
    PostMessage(FLabel->Parent()->Handle(), WM_USER + 7);
  }

 private:
  TLabel* FLabel;
};

TEST(Forms, WorkerThreadsReachTheWindowsThroughTheEventLoop) {
  class TTarget : public TForm {
   public:
    using TForm::TForm;
    bool Done = false;
    // Done stays set once the message was seen; later messages cannot clear it.
    void WndProc(TMessage& m) override { Done = Done || m.Msg == WM_USER + 7; }
  };
  auto* form = CreateForm<TTarget>(Application);
  auto* label = new TLabel(form);
  label->SetParent(form);
  // The handle is requested on the main thread before the worker asks for it, so whatever the
  // first request sets up is not done from the worker.
  form->Handle();
  form->Show();
  TCountingThread thread(label);
  thread.Start();
  QElapsedTimer clock;
  clock.start();
  while (!form->Done && clock.elapsed() < 5000) Application->HandleMessage();
  EXPECT_TRUE(form->Done);
  EXPECT_EQ(label->Caption(), "3");
  // The worker has to be finished before the form goes, since it reads the label and the label's
  // parent.
  thread.WaitFor();
  delete form;
}

// A form's derived part is gone when the base form hides its window; the focus leaving a control
// then must not reach the handlers the derived form set.
TEST(Forms, ControlsOfAFormBeingDestroyedReportNothing) {
  class TKeeper : public TDialog {
   public:
    // The counter lives on the heap and belongs to the derived part, which C++ destroys before
    // TDialog and TForm. An exit event raised from a base destructor would therefore go through a
    // pointer already released.
    explicit TKeeper(TComponent* owner) : TDialog(owner), FExits(std::make_unique<int>(0)) {
      Edit->OnExit = [this](TObject*) { ++*FExits; };
    }
    std::unique_ptr<int> FExits;
  };
  auto* form = CreateForm<TKeeper>(Application);
  form->Show();
  form->Edit->SetFocus();
  ProcessEvents();
  // Without the focus on the edit, destroying the form would raise no exit and the test would
  // prove nothing. No check follows the delete: the failure shows as a bad memory access.
  ASSERT_TRUE(form->Edit->Focused());
  delete form;  // without the guard the edit's exit handler reads the freed counter
}

}  // namespace

// A turn of the wheel over any control of a form reaches the form once, with its direction and
// the keys held, and the control under the mouse still takes it unless the form handled it.
TEST(Forms, TheMouseWheelOverAControlReachesItsFormOnce) {
  auto form = std::make_unique<TForm>(Application);
  form->SetBounds(0, 0, 300, 200);
  auto* panel = new TPanel(form.get());
  panel->SetParent(form.get());
  panel->SetBounds(10, 10, 200, 150);
  auto* edit = new TEdit(panel);
  edit->SetParent(panel);
  edit->SetBounds(10, 10, 100, 24);
  form->Show();
  ProcessEvents();
  std::vector<std::pair<int32_t, bool>> turns;
  // Handled is left false on purpose, so the turn goes on to the control below the mouse; the form
  // must still not hear of it again from the controls in between.
  form->OnMouseWheel = [&](TObject* Sender, TShiftState Shift, int32_t WheelDelta, TPoint, bool& Handled) {
    EXPECT_EQ(Sender, form.get());
    turns.emplace_back(WheelDelta, Shift.Contains(ssShift));
    EXPECT_FALSE(Handled);
  };
  // The edit lies two levels deep, in a panel in the form. The panel's point (150, 100) is clear
  // of the edit, and (250, 180) is clear of the panel.
  Wheel(edit, 5, 5, -120);
  Wheel(panel, 150, 100, 120, TShiftState{ssShift});
  Wheel(form.get(), 250, 180, 240);
  EXPECT_EQ(turns, (std::vector<std::pair<int32_t, bool>>{{-120, false}, {120, true}, {240, false}}));
}
