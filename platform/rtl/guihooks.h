#pragma once
// GUI effects that model code asks for without depending on the GUI: the busy (hourglass) cursor
// and the application window's handle for plug-ins. platform/gui fills the hooks when the
// application starts; without a GUI they do nothing.

#include <cstdint>
#include <functional>

#include "platform/rtl/messages.h"

struct TGuiHooks {
  // Shows the hourglass and gives what to put back.
  std::function<int32_t()> BeginBusyCursor;
  std::function<void(int32_t Previous)> EndBusyCursor;
  // The application window's handle; 0 when there is none.
  std::function<HWND()> ApplicationWindow;
  // Sets how long the pointer rests before a hint shows, in milliseconds.
  std::function<void(int32_t Milliseconds)> SetHintPause;
};

// Installs the hooks (empty ones: none) and gives those they replace.
TGuiHooks SetGuiHooks(TGuiHooks Hooks);

// Shows the hourglass while the object lives.
class TBusyCursor {
 public:
  TBusyCursor();
  ~TBusyCursor();
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;

 private:
  bool FShown = false;
  int32_t FPrevious = 0;
};

// The application window's handle as the 32-bit number plug-ins receive; 0 when there is none or
// it does not fit in 32 bits.
int32_t ApplicationHandle();

// Sets the application's hint pause; does nothing without a GUI.
void SetApplicationHintPause(int32_t Milliseconds);
