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
  // An X server reached through the user's display keeps taking the user's cookie.
  const char* home = std::getenv("HOME");
  if (!std::getenv("XAUTHORITY") && home && home[0])
    ::setenv("XAUTHORITY", (std::string(home) + "/.Xauthority").c_str(), 1);
  const struct {
    const char* Variable;
    const char* Folder;
  } places[] = {{"HOME", "/home"},
                {"XDG_CONFIG_HOME", "/home/.config"},
                {"XDG_DATA_HOME", "/home/.local/share"},
                {"XDG_CACHE_HOME", "/home/.cache"},
                {"XDG_RUNTIME_DIR", "/run"},
                {"TMPDIR", "/tmp"}};
  for (const auto& place : places) {
    const std::string folder = FFolder + place.Folder;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                 ec);  // as the runtime folder must be
    ::setenv(place.Variable, folder.c_str(), 1);
  }
}

TTestSandbox::~TTestSandbox() {
  if (FFolder.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(FFolder, ec);
}
