#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/rtl/mainqueue.h"
#include "platform/rtl/programstrings.h"

int main(int argc, char** argv) {
  // Tests start in the "C" locale; a test that needs another one sets it and restores it.
  std::setlocale(LC_ALL, "C");
  InitMainThread();
  RegisterModuleStringTable(&ProgramStringTable());

  // Settings that tests write go to a folder of their own (shared with the processes they start),
  // never to the user's.
  std::string sandbox;
  if (!std::getenv("ZARN_TEST_SANDBOX")) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && tmp[0] ? tmp : "/tmp") + "/zarn-test-XXXXXX";
    if (::mkdtemp(pattern.data())) {
      sandbox = pattern;
      ::setenv("ZARN_TEST_SANDBOX", sandbox.c_str(), 1);
      ::setenv("XDG_CONFIG_HOME", (sandbox + "/config").c_str(), 1);
    }
  }

  testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  if (!sandbox.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(sandbox, ec);
  }
  return result;
}
