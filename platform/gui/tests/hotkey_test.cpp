// The hot-key control: the key combination pressed in it becomes its value and its text.
#include "platform/gui/hotkey.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <memory>

#include "platform/gui/application.h"
#include "platform/gui/forms.h"
#include "platform/gui/qtconv.h"
#include "platform/gui/testing/harness.h"

using namespace gui_test;

namespace {

// Shows a form with one hot-key control and counts its change events, so a test can tell a change
// made by key from one made by code. The form is held by the unique_ptr; hotKey is a plain pointer
// to a control created with that form as owner.
class HotKeyTest : public testing::Test {
 protected:
  void SetUp() override {
    form.reset(CreateForm<TForm>(Application));
    hotKey = new THotKey(form.get());
    hotKey->SetParent(form.get());
    hotKey->OnChange = [this](TObject*) { ++changes; };
    form->Show();
    ProcessEvents();
  }
  // Reads the text from the Qt widget itself, so it checks what the user sees. The static_cast
  // relies on the control being built on a QLineEdit.
  AnsiString Shown() const { return FromQString(static_cast<QLineEdit*>(hotKey->Widget())->text()); }

  std::unique_ptr<TForm> form;
  THotKey* hotKey = nullptr;
  int changes = 0;
};

TEST_F(HotKeyTest, TheCombinationPressedBecomesTheValueAndItsText) {
  EXPECT_EQ(hotKey->HotKey(), scNone);
  EXPECT_EQ(Shown(), "None");
  PressKey(hotKey, 'B', {ssCtrl, ssShift});
  // The key sits in the low byte, 0x42 for B, and Ctrl and Shift together add 0x6000.
  EXPECT_EQ(hotKey->HotKey(), 0x6042);
  EXPECT_EQ(Shown(), "Ctrl+Shift+B");
  EXPECT_EQ(changes, 1);
  PressKey(hotKey, VK_F2, {ssAlt});
  EXPECT_EQ(hotKey->HotKey(), scAlt | VK_F2);
  EXPECT_EQ(Shown(), "Alt+F2");
}

TEST_F(HotKeyTest, AKeyWithoutCtrlOrAltTakesAlt) {
  PressKey(hotKey, 'Q');
  EXPECT_EQ(hotKey->HotKey(), scAlt | 'Q');
  EXPECT_EQ(Shown(), "Alt+Q");
  // Shift does not count as enough on its own: Alt is added and Shift is kept.
  PressKey(hotKey, 'Q', {ssShift});
  EXPECT_EQ(hotKey->HotKey(), scAlt | scShift | 'Q');
}

TEST_F(HotKeyTest, ModifiersAloneKeepTheValueAndBackspaceClearsIt) {
  PressKey(hotKey, 'Q', {ssCtrl});
  // Pressing Shift or Ctrl without another key neither changes the value nor raises the event, so
  // the count stays at 1.
  PressKey(hotKey, VK_SHIFT, {ssShift});
  PressKey(hotKey, VK_CONTROL, {ssCtrl});
  EXPECT_EQ(hotKey->HotKey(), scCtrl | 'Q');
  EXPECT_EQ(changes, 1);
  // Backspace without modifiers is not taken as a key of its own with Alt added; it empties the
  // value and counts as a change.
  PressKey(hotKey, VK_BACK);
  EXPECT_EQ(hotKey->HotKey(), scNone);
  EXPECT_EQ(Shown(), "None");
  EXPECT_EQ(changes, 2);
}

TEST_F(HotKeyTest, SettingTheValueShowsItWithoutAChangeEvent) {
  hotKey->SetHotKey(scCtrl | 'C');
  EXPECT_EQ(Shown(), "Ctrl+C");
  EXPECT_EQ(changes, 0);
}

struct TShortCutText {
  TShortCut ShortCut;
  const char* Text;
};

class ShortCutTexts : public testing::TestWithParam<TShortCutText> {};

TEST_P(ShortCutTexts, AreTheUsualOnes) {
  EXPECT_EQ(ShortCutToText(GetParam().ShortCut), GetParam().Text);
}

// The text of scNone is empty here, whereas the control shows "None" for it, so that word comes
// from the control and not from ShortCutToText.
INSTANTIATE_TEST_SUITE_P(Keys, ShortCutTexts,
                         testing::Values(TShortCutText{scNone, ""}, TShortCutText{scCtrl | 'C', "Ctrl+C"},
                                         TShortCutText{scCtrl | scShift | 'B', "Ctrl+Shift+B"},
                                         TShortCutText{scAlt | VK_DELETE, "Alt+Del"},
                                         TShortCutText{VK_F12, "F12"}));

}  // namespace
