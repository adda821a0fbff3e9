#pragma once
// A test program's own home: HOME, XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME, XDG_RUNTIME_DIR
// and TMPDIR point into a fresh temporary folder (shared with the processes the program starts), so
// that settings, desktop entries, MIME types, caches and scratch files never touch the user's own.
// Removed again when the object goes.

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
