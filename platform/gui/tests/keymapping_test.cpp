// Virtual key codes of Qt keys: the numeric pad's plus and minus apart from the main keyboard's
// "=" and "-", and the way back that the test harness takes.
#include <gtest/gtest.h>

#include "platform/gui/keys.h"
#include "platform/gui/qtconv.h"

namespace {

struct KeyCase {
  const char* Name;
  int QtKey;
  bool Keypad;
  uint16_t VirtualKey;
};

class KeyMapping : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyMapping, GivesTheVirtualKeyAndBack) {
  const KeyCase& c = GetParam();
  const Qt::KeyboardModifiers modifiers = c.Keypad ? Qt::KeypadModifier : Qt::NoModifier;
  EXPECT_EQ(VirtualKeyFromQt(c.QtKey, modifiers), c.VirtualKey);
  EXPECT_EQ(IsKeypadKey(c.VirtualKey), c.Keypad);
  // "+" on the main keyboard is the shifted "=" key: its way back is the "=" key.
  if (!(c.QtKey == Qt::Key_Plus && !c.Keypad)) {
    EXPECT_EQ(QtKeyFromVirtualKey(c.VirtualKey), c.QtKey);
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyMapping,
                         testing::Values(KeyCase{"NumericPadPlus", Qt::Key_Plus, true, VK_ADD},
                                         KeyCase{"NumericPadMinus", Qt::Key_Minus, true, VK_SUBTRACT},
                                         KeyCase{"Equals", Qt::Key_Equal, false, VK_OEM_PLUS},
                                         KeyCase{"ShiftedEquals", Qt::Key_Plus, false, VK_OEM_PLUS},
                                         KeyCase{"Minus", Qt::Key_Minus, false, VK_OEM_MINUS},
                                         KeyCase{"F4", Qt::Key_F4, false, VK_F4},
                                         KeyCase{"PageUp", Qt::Key_PageUp, false, VK_PRIOR}),
                         [](const testing::TestParamInfo<KeyCase>& param) {
                           return std::string(param.param.Name);
                         });

}  // namespace
