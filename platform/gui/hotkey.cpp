/*
 * Turns key presses into a shortcut value and shows its text in a read-only line edit. KeyDown
 * works out the value, and SetHotKey stores it and rewrites the text, so the two change together.
 * OnChange comes from KeyDown alone, so setting the value in code is silent.
 */
#include "platform/gui/hotkey.h"

#include <QLineEdit>

#include "platform/gui/qtconv.h"

namespace {

bool IsModifierKey(uint16_t key) {
  return key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU || key == VK_CAPITAL || key == VK_LWIN ||
         key == VK_RWIN;
}

}  // namespace

AnsiString ShortCutToText(TShortCut ShortCut) {
  return FromQString(KeySequenceOfShortCut(ShortCut).toString(QKeySequence::PortableText));
}

THotKey::THotKey(TComponent* AOwner) : TWinControl(AOwner) {
  auto* e = new QLineEdit();
  e->setReadOnly(true);
  SetWidget(e);
  SetTabStop(true);
  SetBounds(0, 0, 121, 19);
  // Has to follow SetWidget, since it writes "None" into the edit.
  SetHotKey(scNone);
}

QLineEdit* THotKey::Edit() const {
  return static_cast<QLineEdit*>(Widget());
}

void THotKey::SetHotKey(TShortCut value) {
  FHotKey = value;
  Edit()->setText(value == scNone ? QStringLiteral("None") : ToQString(ShortCutToText(value)));
}

void THotKey::KeyDown(uint16_t& Key, TShiftState Shift) {
  TWinControl::KeyDown(Key, Shift);
  if (Key == 0 || IsModifierKey(Key)) return;
  const bool withCtrlOrAlt = Shift.Contains(ssCtrl) || Shift.Contains(ssAlt);
  if (Key == VK_TAB && !withCtrlOrAlt) return;
  TShortCut value = scNone;
  // Backspace or Delete without a modifier skips this and leaves scNone. With Shift it counts as a
  // key: Shift+Delete gives 0x2E | 0x2000 | 0x8000 = 0xA02E.
  if (withCtrlOrAlt || Shift.Contains(ssShift) || (Key != VK_BACK && Key != VK_DELETE)) {
    value = ShortCut(Key, Shift);
    // As the system's hot-key control does by default: a key without Ctrl or Alt takes Alt, so that
    // a shortcut never shadows plain typing.
    if (!withCtrlOrAlt) value |= scAlt;
  }
  // Cleared before the comparison, so that repeating the current combination uses up the key as
  // well.
  Key = 0;
  if (value == FHotKey) return;
  SetHotKey(value);
  if (OnChange) OnChange(this);
}
