#pragma once
// The hot-key control: an edit whose value is the key combination the user last pressed in it, a
// shortcut (virtual key with scShift, scCtrl, scAlt). A key pressed without Ctrl or Alt takes Alt;
// Backspace or Delete alone clears the value; Tab still moves the focus.

#include "platform/gui/control.h"
#include "platform/gui/keys.h"

class QLineEdit;

class THotKey : public TWinControl {
 public:
  explicit THotKey(TComponent* AOwner);
  TShortCut HotKey() const { return FHotKey; }
  void SetHotKey(TShortCut value);
  // Fired when a key press changes the value.
  TNotifyEvent OnChange;

 protected:
  void KeyDown(uint16_t& Key, TShiftState Shift) override;

 private:
  QLineEdit* Edit() const;
  TShortCut FHotKey = scNone;
};

// The usual text of a shortcut ("Ctrl+Shift+B"); "" for none.
AnsiString ShortCutToText(TShortCut ShortCut);
