/*
 * Brings up a private X server and window manager as child processes and takes them down again.
 * The constructor works in a fixed order: start the server, read its display number from a pipe,
 * set the environment that the manager inherits, then start the manager and wait for its flag
 * file. Each wait has a deadline, so a child that hangs becomes an exception.
 */
#include "platform/gui/testing/desktop.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>
#include <vector>

extern char** environ;

namespace gui_test {

namespace {

using Clock = std::chrono::steady_clock;

// Starts a program found on the path with its output discarded.
pid_t Spawn(std::vector<std::string> arguments) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // The pointers lead into the strings of arguments, which is the function's own copy and outlives
  // the spawn call.
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int failed = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed)
    throw std::runtime_error("cannot start " + arguments[0] + " (is it installed? see scripts/setup.sh)");
  return pid;
}

void Stop(pid_t pid) {
  // A pid of 0 means never started; kill would take 0 as the caller's whole process group.
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  int status = 0;
  const auto until = Clock::now() + std::chrono::seconds(5);
  // waitpid gives 0 while the child still runs; the child's pid or an error ends the loop.
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (Clock::now() > until) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace

TTestDesktop::TTestDesktop() {
  // The server picks a free display itself and writes its number to the pipe once it accepts
  // clients, so that test programs running side by side never share one.
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe for the X server");
  ::fcntl(fds[1], F_SETFD, 0);
  try {
    FServer = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24",
                     "-nolisten", "tcp", "-noreset"});
  } catch (...) {
    ::close(fds[0]);
    ::close(fds[1]);
    throw;
  }
  ::close(fds[1]);
  std::string number;
  const auto until = Clock::now() + std::chrono::seconds(20);
  // The write end is closed here by now, so a server that dies gives end of file and ends the loop
  // before the deadline. Only the newline proves the number complete: "1" without it could be the
  // start of "12".
  while (number.empty() || number.back() != '\n') {
    pollfd ready{fds[0], POLLIN, 0};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    char c = 0;
    if (left <= 0 || ::poll(&ready, 1, static_cast<int>(left)) <= 0 || ::read(fds[0], &c, 1) != 1) break;
    number += c;
  }
  ::close(fds[0]);
  if (number.empty() || number.back() != '\n') {
    Stop(FServer);
    throw std::runtime_error("the virtual X server did not start");
  }
  number.pop_back();
  FDisplay = ":" + number;
  ::setenv("DISPLAY", FDisplay.c_str(), 1);
  ::setenv("QT_QPA_PLATFORM", "xcb", 1);
  ::unsetenv("WAYLAND_DISPLAY");
  // The window manager runs its start-up command once it manages the screen.
  const char* tmp = std::getenv("TMPDIR");
  // The display number keeps programs running side by side from sharing a flag. A file left from
  // an earlier run has to go first, or the wait below would end at once.
  const std::string flag = std::string(tmp && tmp[0] ? tmp : "/tmp") + "/zarn-desktop-" + number + "-ready";
  ::unlink(flag.c_str());
  FManager = Spawn({"openbox", "--startup", "touch " + flag});
  const auto managed = Clock::now() + std::chrono::seconds(20);
  struct stat st {};
  while (::stat(flag.c_str(), &st) != 0) {
    int status = 0;
    const bool ended = ::waitpid(FManager, &status, WNOHANG) == FManager;
    if (ended || Clock::now() > managed) {
      // The destructor does not run when the constructor throws, so the children are stopped here.
      // A manager that ended was already reaped by the waitpid above, and its pid may no longer be
      // its own.
      if (!ended) Stop(FManager);
      Stop(FServer);
      throw std::runtime_error("the window manager did not start on " + FDisplay);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ::unlink(flag.c_str());
}

TTestDesktop::~TTestDesktop() {
  // The manager is a client of the server, so it goes first.
  Stop(FManager);
  Stop(FServer);
}

}  // namespace gui_test
