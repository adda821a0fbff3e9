#pragma once
// The windows of a pass over the data files: the progress window with its Cancel button, shown
// while the main window is disabled, and the focus given back when the pass ends.

#include <functional>
#include <memory>

#include "engine/enginewindows.h"

class TScanWindows {
 public:
  // Nothing is shown when the program has no main window.
  explicit TScanWindows(TObject* Owner);
  ~TScanWindows();
  TScanWindows(const TScanWindows&) = delete;
  TScanWindows& operator=(const TScanWindows&) = delete;

  bool IsCancelled() const { return FProgress && FProgress->IsCancelled(); }
  // Enables the main window and hides the progress window.
  void Close();

 private:
  std::unique_ptr<TEngineProgress> FProgress;
  std::function<void()> FRestoreFocus;
  bool FDisabled = false;
};
