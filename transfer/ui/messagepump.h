#pragma once
// Long work on the main thread keeps its windows answering without paying a repaint per record:
// the pump says when the interval since its last turn has passed.

#include <chrono>

class TMessagePump {
 public:
  explicit TMessagePump(std::chrono::milliseconds Interval) : FInterval(Interval) {}
  // True (and the interval starts again) when it has passed since the last true; the first call
  // is always due.
  bool Due() {
    const auto now = std::chrono::steady_clock::now();
    if (FStarted && now - FLast < FInterval) return false;
    FStarted = true;
    FLast = now;
    return true;
  }

 private:
  std::chrono::milliseconds FInterval;
  std::chrono::steady_clock::time_point FLast{};
  bool FStarted = false;
};
