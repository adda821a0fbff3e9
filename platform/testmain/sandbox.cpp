#include "platform/testmain/sandbox.h"

#include "platform/rtl/programwrites.h"

#include <cstdlib>
#include <filesystem>

TTestSandbox::TTestSandbox() {
  // What the program writes beside itself goes into the sandbox's data folder, not the build folder.
  SetWritesInProgramFolder(false);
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
  using std::filesystem::perms;
  // The temporary folder is open to every user as the system's is (a test may run part of its work
  // as another user, who reaches it through the sandbox); the others are the user's alone, as the
  // runtime folder must be.
  const struct {
    const char* Variable;
    const char* Folder;
    perms Rights;
  } places[] = {{"HOME", "/home", perms::owner_all},
                {"XDG_CONFIG_HOME", "/home/.config", perms::owner_all},
                {"XDG_DATA_HOME", "/home/.local/share", perms::owner_all},
                {"XDG_CACHE_HOME", "/home/.cache", perms::owner_all},
                {"XDG_RUNTIME_DIR", "/run", perms::owner_all},
                {"TMPDIR", "/tmp", perms::all | perms::sticky_bit}};
  std::error_code ec;
  std::filesystem::permissions(FFolder, perms::owner_all | perms::group_exec | perms::others_exec, ec);
  for (const auto& place : places) {
    const std::string folder = FFolder + place.Folder;
    std::filesystem::create_directories(folder, ec);
    std::filesystem::permissions(folder, place.Rights, ec);
    ::setenv(place.Variable, folder.c_str(), 1);
  }
}

TTestSandbox::~TTestSandbox() {
  if (FFolder.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(FFolder, ec);
}
