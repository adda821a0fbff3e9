// The find and replace dialogs: what their window shows and what each button hands the owner.
#include "platform/gui/finddialog.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/gui/application.h"
#include "platform/gui/forms.h"
#include "platform/gui/keys.h"
#include "platform/gui/stdctrls.h"
#include "platform/gui/testing/harness.h"

using namespace gui_test;

namespace {

// Collects the components of type T in the order the form lists them, which is why the tests can
// name an edit, box or button by its index. A null form gives an empty list.
template <class T>
std::vector<T*> Controls(TForm* form) {
  std::vector<T*> controls;
  for (int32_t i = 0; form && i < form->ComponentCount(); i++)
    if (auto* control = dynamic_cast<T*>(form->Components(i))) controls.push_back(control);
  return controls;
}

struct Request {
  AnsiString Find, Replace;
  TFindOptions Options;
};

TEST(FindDialog, EachButtonHandsOverWhatTheWindowShows) {
  TReplaceDialog dialog(Application);
  std::vector<Request> requests;
  // Options() is read inside the event because the flag of the pressed button (frFindNext,
  // frReplace or frReplaceAll) is part of it at that moment.
  dialog.OnFind = [&](TObject*) {
    requests.push_back({dialog.FindText(), dialog.ReplaceText(), dialog.Options()});
  };
  dialog.OnReplace = dialog.OnFind;
  dialog.SetFindText("cat");
  dialog.SetOptions(frMatchCase);
  EXPECT_TRUE(dialog.Execute());
  ASSERT_NE(dialog.Form(), nullptr);
  EXPECT_TRUE(dialog.Form()->Visible());
  EXPECT_EQ(dialog.Form()->Caption(), "Replace");
  const std::vector<TEdit*> edits = Controls<TEdit>(dialog.Form());
  const std::vector<TCheckBox*> boxes = Controls<TCheckBox>(dialog.Form());
  const std::vector<TButton*> buttons = Controls<TButton>(dialog.Form());
  // The counts are asserted, not expected: the indexing below would run past the end of a shorter
  // list.
  ASSERT_EQ(edits.size(), 2u);
  ASSERT_EQ(boxes.size(), 2u);
  ASSERT_EQ(buttons.size(), 4u);
  EXPECT_EQ(edits[0]->Text(), "cat");
  EXPECT_FALSE(boxes[0]->Checked());
  EXPECT_TRUE(boxes[1]->Checked());

  // Box 0 is whole word and box 1 match case, which starts ticked. Ticking box 0 gives the first
  // request both flags; unticking box 1 before the second press leaves frWholeWord alone for the
  // last two.
  TypeText(edits[1], "dog");
  Click(boxes[0]);
  Click(buttons[0]);
  Click(boxes[1]);
  Click(buttons[1]);
  Click(buttons[2]);
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].Replace, "dog");
  EXPECT_EQ(requests[0].Options, frFindNext | frMatchCase | frWholeWord);
  EXPECT_EQ(requests[1].Options, frReplace | frWholeWord);
  EXPECT_EQ(requests[2].Options, frReplaceAll | frWholeWord);

  // Nothing is looked for while the text is empty.
  edits[0]->SetText("");
  EXPECT_FALSE(buttons[0]->Enabled());
  EXPECT_FALSE(buttons[2]->Enabled());
  TypeText(edits[0], "x");
  EXPECT_EQ(dialog.FindText(), "x");
  EXPECT_TRUE(buttons[0]->Enabled());
  // Enter presses Find Next; Esc closes the window.
  PressKey(edits[0], VK_RETURN);
  // Three requests came from the clicks, so a fourth shows that Enter in the edit pressed the
  // button once.
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[3].Find, "x");
  PressKey(edits[0], VK_ESCAPE);
  EXPECT_FALSE(dialog.Form()->Visible());
}

TEST(FindDialog, TheFindDialogHasNoReplaceRow) {
  TFindDialog dialog(Application);
  dialog.Execute();
  ASSERT_NE(dialog.Form(), nullptr);
  EXPECT_EQ(dialog.Form()->Caption(), "Find");
  EXPECT_EQ(Controls<TEdit>(dialog.Form()).size(), 1u);
  EXPECT_EQ(Controls<TButton>(dialog.Form()).size(), 2u);
  // CloseDialog hides the window but keeps the form, so Form() can still be asked afterwards.
  dialog.CloseDialog();
  EXPECT_FALSE(dialog.Form()->Visible());
}

}  // namespace
