#pragma once
// The kill-test harness of the engine: a scripted series of steps runs in a child process, which
// reports every step that returned; the child is killed with SIGKILL at a seeded file operation
// (counted through the platform's file layer, so that a run repeats from its seed), or meets a
// failing write there instead. The parent then reopens the database and checks it against the steps
// that returned. CI runs a short series; ZARN_KILL_SEED and ZARN_KILL_RUNS choose a longer one.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/rtl/filefaults.h"

struct TChildEnd {
  int32_t Confirmed = -1;  // the last step that returned true; -1 when no child could be started
  int Status = 0;          // the child's wait status
};

// Runs Prepare() and then Step(1), Step(2), ... in a child process, until Steps steps have run or one
// returns false (the child then exits with 0 or 1). KillAfter > 0: the parent kills the child once that
// many steps are reported.
inline TChildEnd RunChild(const std::function<void()>& Prepare, const std::function<bool(int32_t)>& Step,
                          int32_t Steps, int32_t KillAfter = 0) {
  TChildEnd end;
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return end;
  const pid_t child = fork();
  if (child < 0) return end;
  if (child == 0) {
    close(pipeFds[0]);
    if (Prepare) Prepare();
    for (int32_t k = 1; k <= Steps; ++k) {
      if (!Step(k)) _exit(1);
      if (write(pipeFds[1], &k, 4) != 4) _exit(1);
    }
    _exit(0);
  }
  close(pipeFds[1]);
  int32_t k = 0;
  end.Confirmed = 0;
  while ((KillAfter <= 0 || end.Confirmed < KillAfter) && read(pipeFds[0], &k, 4) == 4) end.Confirmed = k;
  if (KillAfter > 0) kill(child, SIGKILL);
  waitpid(child, &end.Status, 0);
  while (read(pipeFds[0], &k, 4) == 4) end.Confirmed = k;
  close(pipeFds[0]);
  return end;
}

// Runs Step(1), Step(2), ... in a child process and kills it once at least 40 steps are reported.
// Returns the last step the child finished (-1 when no child could be started).
inline int32_t KillAfterSteps(const std::function<bool(int32_t)>& Step, int& Status) {
  const TChildEnd end = RunChild(nullptr, Step, INT32_MAX, 40);
  Status = end.Status;
  return end.Confirmed;
}

// How one run of a series is interrupted: at file operation Operation (counted from 0) the child is
// killed, or that operation fails as a full disk; a write there first writes Bytes of its bytes.
struct TInterruptedRun {
  uint32_t Seed = 0;
  bool Kill = true;
  int32_t Operation = 0;
  int64_t Bytes = 0;
};

inline std::string DescribeRun(const TInterruptedRun& Run) {
  return "seed " + std::to_string(Run.Seed) + (Run.Kill ? ": killed" : ": failing") + " at file operation " +
         std::to_string(Run.Operation) + " after " + std::to_string(Run.Bytes) + " bytes";
}

// The runs of a series of Operations file operations, one a seed: from ZARN_KILL_SEED (default 1),
// ZARN_KILL_RUNS of them (default DefaultRuns); kills and failures alternate.
inline std::vector<TInterruptedRun> InterruptedRuns(int32_t Operations, int32_t DefaultRuns) {
  const char* seedText = std::getenv("ZARN_KILL_SEED");
  const char* runsText = std::getenv("ZARN_KILL_RUNS");
  const uint32_t first = seedText != nullptr ? static_cast<uint32_t>(std::strtoul(seedText, nullptr, 10)) : 1;
  const int32_t runs =
      runsText != nullptr ? static_cast<int32_t>(std::strtol(runsText, nullptr, 10)) : DefaultRuns;
  std::vector<TInterruptedRun> list;
  for (int32_t i = 0; i < runs && Operations > 0; ++i) {
    TInterruptedRun run;
    run.Seed = first + static_cast<uint32_t>(i);
    std::mt19937 random(run.Seed);
    run.Kill = run.Seed % 2 == 1;
    run.Operation = static_cast<int32_t>(random() % static_cast<uint32_t>(Operations));
    run.Bytes = static_cast<int64_t>(random() % 48);
    list.push_back(run);
  }
  return list;
}

// Arms the interruption of a run in this process.
inline void ArmInterruption(const TInterruptedRun& Run) {
  ClearFileFaults();
  AddFileFault({TFileOperation::Any, "*", ENOSPC, Run.Operation, 1, Run.Bytes, Run.Kill});
}

// The file operations that Series makes.
inline int32_t CountFileOperations(const std::function<void()>& Series) {
  TScopedFileFaults faults;
  AddFileFault({TFileOperation::Any, "*", ENOSPC, INT_MAX, 1, 0, false});
  Series();
  return FileOperationsMatched();
}
