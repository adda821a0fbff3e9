// A program killed while it saves its options leaves the settings file whole: the reader finds
// either the options saved before or those of the save that was cut, never a mixture or a torn
// file. A short seeded series of kills.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "shell/options.h"
#include "shell/tests/optionsfixture.h"

namespace {

using OptionsSaveKillTest = OptionsFixture;

// Two option sets that differ in every value, with a long folder so that a save takes a while.
void SetGeneration(char mark) {
  TProgramOptions& o = ProgramOptions();
  o.DataDirectory = "/" + AnsiString(64 * 1024, mark);
  o.DBExtension = AnsiString(3, mark);
  o.ImportDouplicated = mark == 'a' ? 1 : 3;
  o.ShowHints = mark == 'a';
}

TEST_F(OptionsSaveKillTest, AKilledSaveLeavesTheOldOrTheNewOptionsWhole) {
  SetGeneration('a');
  SaveOptions();
  std::mt19937 random(109);
  std::uniform_int_distribution<int> delay(0, 40);
  for (int round = 0; round < 10; round++) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (char mark = 'b';; mark = mark == 'a' ? 'b' : 'a') {
        SetGeneration(mark);
        SaveOptions();
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(delay(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);

    ProgramOptions() = TProgramOptions{};
    LoadOptions();
    const TProgramOptions& o = ProgramOptions();
    ASSERT_EQ(o.DBExtension.size(), 3u) << "round " << round;
    const char mark = o.DBExtension[0];
    ASSERT_TRUE(mark == 'a' || mark == 'b') << "round " << round;
    EXPECT_EQ(o.DataDirectory, "/" + AnsiString(64 * 1024, mark)) << "round " << round;
    EXPECT_EQ(o.DBExtension, AnsiString(3, mark)) << "round " << round;
    EXPECT_EQ(o.ImportDouplicated, mark == 'a' ? 1 : 3) << "round " << round;
    EXPECT_EQ(o.ShowHints, mark == 'a') << "round " << round;
  }
}

}  // namespace
