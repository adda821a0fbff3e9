#pragma once
// A desktop of the test program's own: a virtual X server on a free display with a window manager
// (openbox) on it, so that windows get frames, title bars and placement as on a user's desktop.
// Started before the application and stopped after it; DISPLAY and QT_QPA_PLATFORM name it.

#include <sys/types.h>

#include <string>

namespace gui_test {

class TTestDesktop {
 public:
  // Throws std::runtime_error when the server or the window manager does not come up.
  TTestDesktop();
  ~TTestDesktop();
  TTestDesktop(const TTestDesktop&) = delete;
  TTestDesktop& operator=(const TTestDesktop&) = delete;

  const std::string& Display() const { return FDisplay; }

 private:
  pid_t FServer = 0;
  pid_t FManager = 0;
  std::string FDisplay;
};

}  // namespace gui_test
