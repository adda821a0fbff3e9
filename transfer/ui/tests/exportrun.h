#pragma once
// Running the SD and RD export threads in the tests: the thread is started and the main thread's
// work runs until it has freed itself; what its end handler saw is kept by the test. The judge of
// the SD exports by RDKit and Open Babel.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/int32list.h"
#include "core/tests/scratchfolder.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/process.h"
#include "platform/rtl/threads.h"

struct TExportOutcome {
  int32_t ErrCode = 0;
  int32_t EndCalls = 0;
  std::atomic<bool> Freed{false};
};

// The export thread Base that tells the test when its end handler has run and when it is freed.
template <class Base>
class TWatchedExport : public Base {
 public:
  template <class... Args>
  explicit TWatchedExport(TExportOutcome& Outcome, Args&&... args)
      : Base(std::forward<Args>(args)...), FOutcome(Outcome) {
    this->OnTerminate = [this](TObject*) {
      ++FOutcome.EndCalls;
      FOutcome.ErrCode = this->ErrCode();
    };
  }
  ~TWatchedExport() override { FOutcome.Freed = true; }

 private:
  TExportOutcome& FOutcome;
};

// Starts Thread and runs the main thread's work until it is freed.
inline void RunExport(TThread* Thread, const TExportOutcome& Outcome) {
  Thread->Start();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (!Outcome.Freed && std::chrono::steady_clock::now() < deadline) {
    CheckSynchronize(10);
    gui_test::ProcessEvents();
  }
  ASSERT_TRUE(Outcome.Freed);
}

// Runs Work in a child process and gives its exit code (-1 when it did not exit normally). The
// child is a copy of this one with a single thread; it ends without running the exit handlers.
// The last export thread that freed itself is joined first: its handle is kept until the next
// thread frees itself, and in the child, where that thread does not exist, the child's own export
// thread may get the very same handle and would then join itself.
inline int RunInChild(const std::function<int()>& Work) {
  WaitForFreedThreads();
  const pid_t pid = fork();
  if (pid == 0) _exit(Work());
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// In a child: files may grow to at most Bytes bytes; a longer write fails instead of ending the process.
inline void LimitFileSize(rlim_t Bytes) {
  std::signal(SIGXFSZ, SIG_IGN);
  const rlimit limit{Bytes, Bytes};
  setrlimit(RLIMIT_FSIZE, &limit);
}

// In a child run by the superuser: the rights of an ordinary user, so that folder permissions count.
inline void DropSuperuser() {
  if (geteuid() != 0) return;
  if (setgid(65534) != 0 || setuid(65534) != 0) _exit(99);
}

// Runs the SD export's judge (data/roundtrip_judge.py, RDKit and Open Babel) with Arguments.
inline TProcessResult RunRoundTripJudge(const std::vector<AnsiString>& Arguments) {
  TProcessOptions options;
  options.Program = "/usr/bin/python3";
  options.Arguments = {std::string(ZARN_TEST_DATA_DIR) + "/roundtrip_judge.py"};
  options.Arguments.insert(options.Arguments.end(), Arguments.begin(), Arguments.end());
  options.CaptureOutput = true;
  options.CaptureError = true;
  return RunProcess(options);
}

// The physical numbers 1..N.
inline std::unique_ptr<TInt32List> FirstRecords(int32_t N) {
  auto list = std::make_unique<TInt32List>();
  for (int32_t k = 1; k <= N; ++k) list->Add(k);
  return list;
}

// The records of an SD file (up to and with each "$$$$" line).
inline std::vector<std::string> SDRecords(const std::string& Text) {
  std::vector<std::string> records;
  size_t start = 0;
  for (size_t end = Text.find("$$$$\r\n"); end != std::string::npos; end = Text.find("$$$$\r\n", start)) {
    records.push_back(Text.substr(start, end + 6 - start));
    start = end + 6;
  }
  return records;
}
