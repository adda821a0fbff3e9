#include "docwindow/ui/closewait.h"

#include <cstdlib>
#include <utility>

namespace {

TCloseClock& Clock() {
  static TCloseClock clock;
  return clock;
}

std::function<void()>& Exit() {
  static std::function<void()> exit;
  return exit;
}

}  // namespace

void SetCloseClock(TCloseClock AClock) {
  Clock() = std::move(AClock);
}

std::chrono::steady_clock::time_point CloseClockNow() {
  return Clock() ? Clock()() : std::chrono::steady_clock::now();
}

void SetProgramExit(std::function<void()> AExit) {
  Exit() = std::move(AExit);
}

void ExitProgram() {
  if (Exit()) {
    Exit()();
    return;
  }
  // Workers still write: nothing may run after this (no destructors, no flushing of their
  // files), so a file being written keeps its old content under its own name.
  std::_Exit(EXIT_FAILURE);
}
