#include "platform/rtl/guihooks.h"

#include <limits>
#include <mutex>
#include <utility>

namespace {

std::mutex& HooksMutex() {
  static std::mutex m;
  return m;
}
TGuiHooks& Hooks() {
  static TGuiHooks hooks;
  return hooks;
}
TGuiHooks CurrentHooks() {
  std::lock_guard lock(HooksMutex());
  return Hooks();
}

}  // namespace

TGuiHooks SetGuiHooks(TGuiHooks NewHooks) {
  std::lock_guard lock(HooksMutex());
  return std::exchange(Hooks(), std::move(NewHooks));
}

TBusyCursor::TBusyCursor() {
  const TGuiHooks hooks = CurrentHooks();
  if (hooks.BeginBusyCursor && hooks.EndBusyCursor) {
    FPrevious = hooks.BeginBusyCursor();
    FShown = true;
  }
}

TBusyCursor::~TBusyCursor() {
  if (!FShown) return;
  const TGuiHooks hooks = CurrentHooks();
  if (hooks.EndBusyCursor) hooks.EndBusyCursor(FPrevious);
}

int32_t ApplicationHandle() {
  const TGuiHooks hooks = CurrentHooks();
  const HWND handle = hooks.ApplicationWindow ? hooks.ApplicationWindow() : 0;
  return handle <= static_cast<HWND>(std::numeric_limits<int32_t>::max()) ? static_cast<int32_t>(handle) : 0;
}

void SetApplicationHintPause(int32_t Milliseconds) {
  const TGuiHooks hooks = CurrentHooks();
  if (hooks.SetHintPause) hooks.SetHintPause(Milliseconds);
}
