#include "platform/testmain/sandbox.h"

#include <cstdlib>
#include <filesystem>

TTestSandbox::TTestSandbox() {
  if (std::getenv("ZARN_TEST_SANDBOX")) return;
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && tmp[0] ? tmp : "/tmp") + "/zarn-test-XXXXXX";
  if (!::mkdtemp(pattern.data())) return;
  FFolder = pattern;
  ::setenv("ZARN_TEST_SANDBOX", FFolder.c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (FFolder + "/config").c_str(), 1);
}

TTestSandbox::~TTestSandbox() {
  if (FFolder.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(FFolder, ec);
}
