#include "platform/rtl/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "platform/rtl/oserror.h"
#include "platform/rtl/osfilename.h"

extern char** environ;

namespace {

// A file descriptor closed when it goes out of scope.
class TFd {
 public:
  TFd() = default;
  explicit TFd(int fd) : FFd(fd) {}
  TFd(TFd&& other) noexcept : FFd(other.Release()) {}
  TFd& operator=(TFd&& other) noexcept {
    Reset(other.Release());
    return *this;
  }
  ~TFd() { Reset(); }
  int Get() const { return FFd; }
  int Release() {
    const int fd = FFd;
    FFd = -1;
    return fd;
  }
  void Reset(int fd = -1) {
    if (FFd >= 0) ::close(FFd);
    FFd = fd;
  }

 private:
  int FFd = -1;
};

[[noreturn]] void Fail(const std::string& what, int error) {
  throw EProcessError(what + ": " + SysErrorMessage(error));
}

TFd OpenFile(const AnsiString& path, int flags) {
  const int fd = ::open(OsFileName(path).c_str(), flags | O_CLOEXEC, 0644);
  if (fd < 0) Fail("Cannot open \"" + path + "\"", errno);
  return TFd(fd);
}

// A pipe whose parent end does not block; Child is the end the program gets.
void MakePipe(TFd& parent, TFd& child, bool parentReads) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) Fail("Cannot create a pipe", errno);
  parent.Reset(parentReads ? fds[0] : fds[1]);
  child.Reset(parentReads ? fds[1] : fds[0]);
  ::fcntl(parent.Get(), F_SETFL, ::fcntl(parent.Get(), F_GETFL) | O_NONBLOCK);
}

class TSpawn {
 public:
  TSpawn() {
    posix_spawn_file_actions_init(&Actions);
    posix_spawnattr_init(&Attributes);
  }
  ~TSpawn() {
    posix_spawn_file_actions_destroy(&Actions);
    posix_spawnattr_destroy(&Attributes);
  }
  TSpawn(const TSpawn&) = delete;
  TSpawn& operator=(const TSpawn&) = delete;
  posix_spawn_file_actions_t Actions;
  posix_spawnattr_t Attributes;
};

// Writes to a pipe whose reader may have gone without this process receiving SIGPIPE.
ssize_t WriteWithoutSigpipe(int fd, const char* data, std::size_t size) {
  sigset_t pipeSet, old;
  sigemptyset(&pipeSet);
  sigaddset(&pipeSet, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSet, &old);
  const ssize_t n = ::write(fd, data, size);
  if (n < 0 && errno == EPIPE) {
    const timespec zero{0, 0};
    while (sigtimedwait(&pipeSet, nullptr, &zero) > 0) {
    }
    errno = EPIPE;
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  return n;
}

}  // namespace

TProcessResult RunProcess(const TProcessOptions& options) {
  if (options.Program.empty()) throw EProcessError("No program to run");
  TSpawn spawn;
  TFd inParent, inChild, outParent, outChild, errParent, errChild;

  if (options.InputText) {
    MakePipe(inParent, inChild, false);
  } else {
    inChild = OpenFile(options.InputFile.empty() ? "/dev/null" : options.InputFile, O_RDONLY);
  }
  if (options.CaptureOutput)
    MakePipe(outParent, outChild, true);
  else if (!options.OutputFile.empty())
    outChild = OpenFile(options.OutputFile, O_WRONLY | O_CREAT | O_TRUNC);
  if (options.CaptureError)
    MakePipe(errParent, errChild, true);
  else if (!options.ErrorFile.empty())
    errChild = OpenFile(options.ErrorFile, O_WRONLY | O_CREAT | O_TRUNC);

  posix_spawn_file_actions_adddup2(&spawn.Actions, inChild.Get(), 0);
  if (outChild.Get() >= 0) posix_spawn_file_actions_adddup2(&spawn.Actions, outChild.Get(), 1);
  if (errChild.Get() >= 0) posix_spawn_file_actions_adddup2(&spawn.Actions, errChild.Get(), 2);
  const std::string folder = OsFileName(options.WorkingFolder);
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&spawn.Actions, folder.c_str());

  // Its own process group, so that a time-out kills whatever the program started too; signals as
  // a freshly started program expects them.
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setflags(&spawn.Attributes,
                           POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  posix_spawnattr_setpgroup(&spawn.Attributes, 0);
  posix_spawnattr_setsigmask(&spawn.Attributes, &none);
  posix_spawnattr_setsigdefault(&spawn.Attributes, &all);

  // Names and arguments leave the program in the file system's form, as file names do.
  const std::string program = OsFileName(options.Program);
  std::vector<std::string> arguments{program};
  for (const AnsiString& a : options.Arguments) arguments.push_back(OsFileName(a));
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);

  pid_t pid = 0;
  const int rc = options.Program.find('/') == AnsiString::npos
                     ? posix_spawnp(&pid, options.Program.c_str(), &spawn.Actions, &spawn.Attributes,
                                    argv.data(), environ)
                     : posix_spawn(&pid, options.Program.c_str(), &spawn.Actions, &spawn.Attributes,
                                   argv.data(), environ);
  if (rc == ENOENT) {
    if (!folder.empty() && ::access(folder.c_str(), F_OK) != 0)
      Fail("Cannot change to the folder \"" + options.WorkingFolder + "\"", ENOENT);
    throw EProcessError("Program not found: \"" + options.Program + "\"");
  }
  if (rc != 0) Fail("Cannot run \"" + options.Program + "\"", rc);
  inChild.Reset();
  outChild.Reset();
  errChild.Reset();

  TProcessResult result;
  TFd exitFd(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
  const bool timed = options.TimeoutMs != 0xFFFFFFFF;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(options.TimeoutMs);
  std::size_t written = 0;
  if (options.InputText && options.InputText->empty()) inParent.Reset();
  bool exited = false;
  int status = 0;

  while (!exited || outParent.Get() >= 0 || errParent.Get() >= 0) {
    int waitMs = -1;
    if (timed) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      waitMs = static_cast<int>(std::max<long long>(0, left.count()));
    }
    if (!exited && exitFd.Get() < 0)
      waitMs = waitMs < 0 ? 20 : std::min(waitMs, 20);  // no pidfd: poll the child

    pollfd fds[4];
    int count = 0;
    auto add = [&](const TFd& fd, short events) {
      if (fd.Get() >= 0) fds[count++] = {fd.Get(), events, 0};
    };
    add(inParent, POLLOUT);
    add(outParent, POLLIN);
    add(errParent, POLLIN);
    if (!exited) add(exitFd, POLLIN);
    const int ready = ::poll(fds, count, waitMs);
    if (ready < 0 && errno != EINTR) Fail("Waiting for \"" + options.Program + "\" failed", errno);

    if (timed && std::chrono::steady_clock::now() >= deadline) {
      // Also when the program has ended but something it started still holds the output open.
      result.TimedOut = !exited;
      ::kill(-pid, SIGKILL);
      break;
    }
    for (int i = 0; i < count && ready > 0; ++i) {
      if (fds[i].revents == 0) continue;
      if (fds[i].fd == inParent.Get()) {
        const std::string& text = *options.InputText;
        const ssize_t n = WriteWithoutSigpipe(inParent.Get(), text.data() + written, text.size() - written);
        if (n > 0) written += static_cast<std::size_t>(n);
        if ((n < 0 && errno != EAGAIN) || written == text.size()) inParent.Reset();
      } else if (fds[i].fd == outParent.Get() || fds[i].fd == errParent.Get()) {
        TFd& fd = fds[i].fd == outParent.Get() ? outParent : errParent;
        std::string& into = &fd == &outParent ? result.Output : result.Error;
        char buffer[65536];
        const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n > 0)
          into.append(buffer, static_cast<std::size_t>(n));
        else if (n == 0 || errno != EAGAIN)
          fd.Reset();
      }
    }
    if (!exited && ::waitpid(pid, &status, WNOHANG) == pid) {
      exited = true;
      inParent.Reset();
    }
  }
  if (!exited) ::waitpid(pid, &status, 0);

  if (WIFEXITED(status)) {
    result.ExitCode = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.Signal = WTERMSIG(status);
    result.ExitCode = 128 + result.Signal;
  }
  return result;
}
