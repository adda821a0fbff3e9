// The program as a process: which executables may start, the switches that end at once, and the
// start for automation, which ends with its client's objects.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/tests/scratchfolder.h"
#include "forms/testing/fixturedatabase.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct TRun {
  bool Ended = false;  // false: still running after the wait, then killed
  int ExitCode = -1;
};

// Runs the program with a settings folder of its own and no display, so that any attempt to open
// a window fails it; waits up to Wait for its end. Extra holds further environment entries.
TRun RunProgram(const std::string& path, const std::vector<std::string>& arguments, const std::string& config,
                const std::string& platform, std::chrono::milliseconds wait,
                const std::vector<std::string>& extra = {}) {
  std::vector<std::string> env;
  for (char** e = environ; *e; e++) {
    const std::string entry = *e;
    if (entry.starts_with("DISPLAY=") || entry.starts_with("WAYLAND_DISPLAY=") ||
        entry.starts_with("QT_QPA_PLATFORM=") || entry.starts_with("XDG_CONFIG_HOME="))
      continue;
    env.push_back(entry);
  }
  env.push_back("XDG_CONFIG_HOME=" + config);
  env.push_back("QT_QPA_PLATFORM=" + platform);
  env.insert(env.end(), extra.begin(), extra.end());
  std::vector<char*> envp, argv{const_cast<char*>(path.c_str())};
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) return {};
  const auto until = std::chrono::steady_clock::now() + wait;
  int status = 0;
  while (std::chrono::steady_clock::now() < until) {
    if (::waitpid(pid, &status, WNOHANG) == pid)
      return {true, WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)};
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
  return {};
}

class ExecutableTest : public testing::Test {
 protected:
  // A copy of the program at Relative below the scratch folder (a second name of the same file
  // where the file system allows it).
  std::string Copy(const std::string& relative) {
    const fs::path target = fs::path(FFolder.Path()) / relative;
    fs::create_directories(target.parent_path());
    std::error_code linked;
    fs::create_hard_link(ZARN_EXECUTABLE, target, linked);
    if (linked) fs::copy_file(ZARN_EXECUTABLE, target);
    return target.string();
  }
  bool ConfigEmpty() const { return fs::is_empty(FConfig.Path()); }

  ScratchFolder FFolder;
  ScratchFolder FConfig;
};

struct GuardCase {
  const char* Name;
  const char* Relative;
  bool Starts;
};

class ExecutableGuardTest : public ExecutableTest, public testing::WithParamInterface<GuardCase> {};

// A refused copy ends with 0 before it needs a display; a permitted one goes on to its windows
// (offscreen here) and keeps running until it is ended.
TEST_P(ExecutableGuardTest, OnlyACopyWithAComponentZarnStarts) {
  const std::string program = Copy(GetParam().Relative);
  if (!GetParam().Starts) {
    const TRun run = RunProgram(program, {}, FConfig.Path(), "xcb", std::chrono::seconds(30));
    ASSERT_TRUE(run.Ended);
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_TRUE(ConfigEmpty());
  } else {
    const TRun run = RunProgram(program, {}, FConfig.Path(), "offscreen", std::chrono::seconds(3));
    EXPECT_FALSE(run.Ended) << "exit code " << run.ExitCode;
  }
}

INSTANTIATE_TEST_SUITE_P(Copies, ExecutableGuardTest,
                         testing::Values(GuardCase{"Renamed", "bin/chemdb", false},
                                         GuardCase{"Capitals", "bin/ZARN", true},
                                         GuardCase{"RenamedInsideAFolderZarn", "Zarn/chemdb", true}),
                         [](const testing::TestParamInfo<GuardCase>& param) {
                           return std::string(param.param.Name);
                         });

TEST_F(ExecutableTest, RegisteringEndsAtOnceAndWritesNothing) {
  const std::string program = Copy("zarn/zarn");
  for (const char* sw : {"/REGSERVER", "-unregserverperuser"}) {
    const TRun run = RunProgram(program, {sw}, FConfig.Path(), "xcb", std::chrono::seconds(30));
    ASSERT_TRUE(run.Ended) << sw;
    EXPECT_EQ(run.ExitCode, 0) << sw;
  }
  EXPECT_TRUE(ConfigEmpty());
}

struct ClientCase {
  const char* Name;
  const char* Script;
  std::vector<std::string> Report;
};

class AutomationStartTest : public ExecutableTest, public testing::WithParamInterface<ClientCase> {};

// Started for a client inside it (the client plug-in beside the program, found by its scan): no
// window shows; the program ends with 0 once the client has released its last object, and on
// Quit, after which the objects the client still holds answer without their windows and release
// cleanly (the sanitizers watch the whole process, its end included).
TEST_P(AutomationStartTest, TheProgramStaysHiddenAndEndsWithItsClient) {
  const std::string program = Copy("zarn/zarn");
  fs::copy_file(ZARN_AUTOMATION_CLIENT, FFolder.Path() + "/zarn/tp_automationclient.so");
  const AnsiString database = MakeFixtureDatabase(FFolder.Path(), "held", 2);
  const std::string report = FFolder.Path() + "/report.txt";
  const TRun run = RunProgram(program, {"/AUTOMATION"}, FConfig.Path(), "offscreen", std::chrono::seconds(60),
                              {std::string("ZARN_CLIENT_SCRIPT=") + GetParam().Script,
                               "ZARN_CLIENT_REPORT=" + report, "ZARN_CLIENT_DATABASE=" + database + ".zov"});
  ASSERT_TRUE(run.Ended) << "still running after a minute";
  EXPECT_EQ(run.ExitCode, 0);
  std::vector<std::string> lines;
  std::ifstream in(report);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  EXPECT_EQ(lines, GetParam().Report);
}

const std::vector<std::string> kQuitEnd = {
    "visible False, windows shown 0",
    "document fields 5",
    "quit empty",
    "at the end, document fields 0",
    "at the end, application count error: The main window does not exist",
    "released",
};

std::vector<std::string> Lines(const char* First, std::vector<std::string> Rest) {
  Rest.insert(Rest.begin(), First);
  return Rest;
}

INSTANTIATE_TEST_SUITE_P(
    Clients, AutomationStartTest,
    testing::Values(ClientCase{"ReleasesItsObjects",
                               "release",
                               {"script release", "visible False, windows shown 0",
                                "after the first release, count 0", "released"}},
                    ClientCase{"QuitsByName", "quit", Lines("script quit", kQuitEnd)},
                    ClientCase{"QuitsByDispatchIdentifier", "quitid", Lines("script quitid", kQuitEnd)}),
    [](const testing::TestParamInfo<ClientCase>& param) { return std::string(param.param.Name); });

}  // namespace
