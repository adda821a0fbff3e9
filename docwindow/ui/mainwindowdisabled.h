#pragma once
// While a long command of a document window runs, no other command of the main window may start.

#include "platform/gui/application.h"
#include "platform/gui/forms.h"

inline void SetMainWindowEnabled(bool Value) {
  if (Application && Application->MainForm()) Application->MainForm()->SetEnabled(Value);
}

// Disables the main window for its life.
class TMainWindowDisabled {
 public:
  TMainWindowDisabled() { SetMainWindowEnabled(false); }
  ~TMainWindowDisabled() { SetMainWindowEnabled(true); }
  TMainWindowDisabled(const TMainWindowDisabled&) = delete;
  TMainWindowDisabled& operator=(const TMainWindowDisabled&) = delete;
};
