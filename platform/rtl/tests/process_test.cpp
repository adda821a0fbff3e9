/*
 * Tests RunProcess by starting small standard programs and checking their output, exit code or
 * signal. TProcessOptions says what to run and where its input and output go: to memory, to files
 * or nowhere in particular. The tests cover arguments passed as they are, streams that must be
 * served together, time-outs, and failures to start, which are raised as EProcessError.
 */
#include "platform/rtl/process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/rtl/threads.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class Process : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run at the same time out of each other's folder.
    FFolder = fs::temp_directory_path() / ("zarn_process_" + std::to_string(::getpid()));
    fs::create_directories(FFolder);
  }
  void TearDown() override { fs::remove_all(FFolder); }
  fs::path FFolder;
};

TEST_F(Process, ArgumentsReachTheProgramUntouchedByAnyShell) {
  TProcessOptions o;
  o.Program = "printf";
  // printf repeats its format for each further argument, so the brackets show where one ends. A
  // shell would have split "two words", expanded $HOME and "*", and cut at the semicolon.
  o.Arguments = {"[%s]", "two words", "$HOME", "a;b", "*"};
  o.CaptureOutput = true;
  const TProcessResult r = RunProcess(o);
  EXPECT_EQ(r.ExitCode, 0);
  EXPECT_EQ(r.Output, "[two words][$HOME][a;b][*]");
}

TEST_F(Process, ProgramTextReachesTheSystemInItsFileNameForm) {
  TProcessOptions o;
  o.Program = "printf";
  // Program text is in Windows-1252, where E9 is é; the program receives it in UTF-8 as C3 A9.
  o.Arguments = {"%s", "Caf\xE9"};
  o.CaptureOutput = true;
  EXPECT_EQ(RunProcess(o).Output, "Caf\xC3\xA9");
}

TEST_F(Process, CapturesBothStreamsFeedsInputAndGivesTheExitCode) {
  TProcessOptions o;
  o.Program = "/bin/sh";
  // tr ends when its input does, so the caller must close the pipe after the last byte, or the
  // rest of the script never runs.
  o.Arguments = {"-c", "tr a-z A-Z; echo problem >&2; exit 3"};
  std::string big(300000, 'x');  // larger than a pipe holds: input and output must interleave
  o.InputText = "hello " + big;
  o.CaptureOutput = o.CaptureError = true;
  const TProcessResult r = RunProcess(o);
  EXPECT_EQ(r.ExitCode, 3);
  EXPECT_FALSE(r.TimedOut);
  EXPECT_EQ(r.Output, "HELLO " + std::string(big.size(), 'X'));
  EXPECT_EQ(r.Error, "problem\n");
}

TEST_F(Process, RedirectsToFilesAndRunsInTheWorkingFolder) {
  std::ofstream(FFolder / "in.txt") << "line one\nline two\n";
  TProcessOptions o;
  o.Program = "/bin/sh";
  o.Arguments = {"-c", "wc -l; pwd; echo err >&2"};
  o.InputFile = (FFolder / "in.txt").string();
  o.OutputFile = (FFolder / "out.txt").string();
  o.ErrorFile = (FFolder / "err.txt").string();
  o.WorkingFolder = FFolder.string();
  EXPECT_EQ(RunProcess(o).ExitCode, 0);
  // wc counts two lines. The path is resolved because pwd may print the real folder when the
  // temporary folder is reached through a link.
  EXPECT_EQ(ReadAll(FFolder / "out.txt"), "2\n" + fs::canonical(FFolder).string() + "\n");
  EXPECT_EQ(ReadAll(FFolder / "err.txt"), "err\n");
}

TEST_F(Process, ATimeOutKillsTheProgramAndWhatItStarted) {
  TProcessOptions o;
  o.Program = "/bin/sh";
  // The background sleep inherits the output pipe. If the shell alone were killed, the pipe would
  // stay open for 30 seconds and reading to its end would exceed the 10 seconds allowed below.
  o.Arguments = {"-c", "sleep 30 & echo started; sleep 30"};
  o.CaptureOutput = true;
  o.TimeoutMs = 300;
  const auto start = std::chrono::steady_clock::now();
  const TProcessResult r = RunProcess(o);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_TRUE(r.TimedOut);
  EXPECT_EQ(r.Signal, SIGKILL);
  // What was written before the time-out is kept.
  EXPECT_EQ(r.Output, "started\n");
}

TEST_F(Process, ASignalEndingTheProgramIsReported) {
  TProcessOptions o;
  o.Program = "/bin/sh";
  // $$ is the shell's own process id, so it ends itself.
  o.Arguments = {"-c", "kill -TERM $$"};
  const TProcessResult r = RunProcess(o);
  EXPECT_EQ(r.Signal, SIGTERM);
  // The shell convention for a program ended by a signal: 128 + 15 = 143.
  EXPECT_EQ(r.ExitCode, 128 + SIGTERM);
}

TEST_F(Process, FailuresToStartAreClearErrors) {
  struct Case {
    TProcessOptions Options;
    const char* Message;
  };
  TProcessOptions missing;
  missing.Program = "zarn-no-such-program";
  TProcessOptions missingPath;
  missingPath.Program = (FFolder / "none").string();
  TProcessOptions badInput;
  badInput.Program = "true";
  badInput.InputFile = (FFolder / "absent.txt").string();
  TProcessOptions badFolder;
  badFolder.Program = "true";
  badFolder.WorkingFolder = (FFolder / "absent").string();
  // Some messages go on with a path that differs from run to run, so each entry gives just the
  // beginning. In the last two the program itself exists, so the error has to come from the input
  // file or the folder.
  const Case cases[] = {
      {missing, "Program not found: \"zarn-no-such-program\""},
      {missingPath, "Program not found: \""},
      {badInput, "Cannot open \""},
      {badFolder, "Cannot change to the folder \""},
  };
  for (const Case& c : cases) {
    try {
      RunProcess(c.Options);
      ADD_FAILURE() << c.Message;
    } catch (const EProcessError& e) {
      // rfind with position 0 can match at the start alone, which makes this a test for the
      // prefix.
      EXPECT_EQ(e.Message().rfind(c.Message, 0), 0u) << e.Message();
    }
  }
}

TEST_F(Process, AProgramThatClosesItsInputEarlyDoesNotHurtTheCaller) {
  TProcessOptions o;
  o.Program = "head";
  o.Arguments = {"-c", "3"};
  // One MiB is more than a pipe normally holds, so head has taken its 3 bytes and gone while the
  // caller is still writing. Writing to a pipe without a reader raises SIGPIPE, which by default
  // would end the test program.
  o.InputText = std::string(1 << 20, 'z');
  o.CaptureOutput = true;
  const TProcessResult r = RunProcess(o);
  EXPECT_EQ(r.ExitCode, 0);
  EXPECT_EQ(r.Output, "zzz");
}

}  // namespace
