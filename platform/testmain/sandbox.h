#pragma once
// A test program's own folder for the settings it writes (shared with the processes it starts),
// so that tests never touch the user's settings. Removed again when the object goes.

#include <string>

class TTestSandbox {
 public:
  TTestSandbox();
  ~TTestSandbox();
  TTestSandbox(const TTestSandbox&) = delete;
  TTestSandbox& operator=(const TTestSandbox&) = delete;

 private:
  std::string FFolder;  // empty when an enclosing test process made the sandbox
};
