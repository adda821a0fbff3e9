// One writer per database in the started program: while another running program has a database
// open, this one opens it read-only, says so at the open and again when Update is switched on; once
// the other program is killed, the database opens for writing. With ZARN_SCREENSHOT_DIR set, the
// screen is saved at each step.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/tests/startedprogram.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "forms/testing/fixturedatabase.h"
#include "platform/gui/rxctrls.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/filelock.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "shell/ui/mainform.h"

extern char** environ;

namespace {

using DatabaseInUseTest = StartedProgramTransferTest;

// The program started with the database on its command line, its settings and data in Folder and
// no screen of its own; its process id, 0 when it could not start.
pid_t StartProgram(const std::string& Database, const std::string& Folder) {
  std::vector<std::string> env;
  for (char** e = environ; *e; e++) {
    const std::string entry = *e;
    if (entry.starts_with("DISPLAY=") || entry.starts_with("QT_QPA_PLATFORM=") ||
        entry.starts_with("XDG_CONFIG_HOME=") || entry.starts_with("XDG_DATA_HOME=") ||
        entry.starts_with("ASAN_OPTIONS="))
      continue;
    env.push_back(entry);
  }
  // Killed, it reports no leaks.
  for (const char* extra : {"QT_QPA_PLATFORM=offscreen", "ASAN_OPTIONS=detect_leaks=0"}) env.emplace_back(extra);
  env.push_back("XDG_CONFIG_HOME=" + Folder + "/config");
  env.push_back("XDG_DATA_HOME=" + Folder + "/data");
  std::vector<char*> envp, argv{const_cast<char*>(ZARN_EXECUTABLE), const_cast<char*>(Database.c_str())};
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawn(&pid, ZARN_EXECUTABLE, nullptr, nullptr, argv.data(), envp.data()) != 0) return 0;
  return pid;
}

// Waits until someone holds the writer's lock of the database at Base.
bool WaitUntilLocked(const std::string& Base, std::chrono::seconds Limit) {
  const std::string dir = ExtractFilePath(Base), name = ExtractFileName(Base);
  const auto until = std::chrono::steady_clock::now() + Limit;
  while (std::chrono::steady_clock::now() < until) {
    TFileLock probe;
    if (probe.Take(dir + "." + name + ".lock") == TFileLock::TResult::Busy) return true;
    probe.Release();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

TEST_F(DatabaseInUseTest, ASecondProgramOpensReadOnlyUntilTheFirstIsKilled) {
  const AnsiString base = MakeFixtureDatabase(folder.Path(), "compounds", 20);
  const pid_t other = StartProgram(base + ".zov", folder.Path());
  ASSERT_GT(other, 0);
  const bool locked = WaitUntilLocked(base, std::chrono::seconds(120));
  if (!locked) ::kill(other, SIGKILL);
  ASSERT_TRUE(locked);

  TMDIChild* child = StartWithDatabase(base + ".zov", folder.Path());
  ASSERT_NE(child, nullptr);
  Shot("program_database_in_use.png");
  EXPECT_TRUE(child->Manager()->FIsReadOnly);
  ASSERT_EQ(boxes->Requests().size(), 1u);
  const std::string opened = boxes->Requests().front().Text;
  EXPECT_NE(opened.find(base + " is in use by another program"), std::string::npos) << opened;
  EXPECT_EQ(child->Manager()->NTotalPhysical(), 20);

  // Update stays off and says why.
  child->rxSwitchUpdate->SetStateOn(true);
  gui_test::ProcessEvents();
  Shot("program_database_in_use_update.png");
  EXPECT_FALSE(child->UpdateEnable());
  ASSERT_EQ(boxes->Requests().size(), 2u);
  EXPECT_EQ(boxes->Requests().back().Text, "Can not edit read only database\r\n" + opened);

  // The other program killed, its lock is gone with it: the database opens for writing.
  ::kill(other, SIGKILL);
  int status = 0;
  ::waitpid(other, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status));
  // File > Close, as the user closes the read-only window.
  gui_test::PickMenuItem(MainZarnForm->FileCloseItem);
  gui_test::ProcessEvents();
  ASSERT_EQ(MainZarnForm->FindOpenDatabase(base + ".zov"), nullptr);
  TMDIChild* again = OpenFromFileMenu(base + ".zov");
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(again->Manager()->FIsReadOnly);
  again->rxSwitchUpdate->SetStateOn(true);
  gui_test::ProcessEvents();
  EXPECT_TRUE(again->UpdateEnable());
  Shot("program_database_writable_again.png");
  ASSERT_EQ(boxes->Requests().size(), 3u);
  EXPECT_EQ(boxes->Requests().back().Text, "Update flag for database compounds is set to ON");
}

}  // namespace
