// The list file of the correction worker: read at start, written at shut-down, the opened databases.
#include "engine/correctlist.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/tests/testdatabase.h"
#include "platform/rtl/files.h"

namespace {

namespace fs = std::filesystem;

class CorrectListTest : public testing::Test {
 protected:
  std::string Name(const std::string& File) const { return d.Folder() + "/" + File; }
  std::string List() const { return Name("DBList.cnv"); }
  TTestDatabase d;  // a folder of its own
};

TEST_F(CorrectListTest, WithoutAListFileTheListsStartEmptyAndShutDownWritesOneEmptyLine) {
  {
    TCorrectThread worker(List());
    EXPECT_EQ(worker.DataFileList().Count(), 0);
    EXPECT_EQ(worker.CurrentFileName(), "");
    EXPECT_EQ(worker.OpenedList().Count(), 0);
    EXPECT_TRUE(worker.CanOpen());
  }
  EXPECT_EQ(ReadBytes(List()), "\r\n");
}

TEST_F(CorrectListTest, LinesNamingMissingFilesAreDroppedAtStartAndAtShutDown) {
  WriteBytes(Name("kept.zov"), "x");
  WriteBytes(Name("also.zov"), "x");
  WriteBytes(List(), Name("kept.zov") + "\r\n" + Name("gone.zov") + "\r\n" + Name("also.zov") + "\r\n" +
                         Name("gone2.zov") + "\r\n" + Name("chem.003") + "\r\n");
  {
    TCorrectThread worker(List());
    ASSERT_EQ(worker.DataFileList().Count(), 2);
    EXPECT_EQ(worker.DataFileList().Strings(0), Name("kept.zov"));
    EXPECT_EQ(worker.DataFileList().Strings(1), Name("also.zov"));
    // The last line is the data file being worked on, kept whether it exists or not.
    EXPECT_EQ(worker.CurrentFileName(), Name("chem.003"));
  }
  EXPECT_EQ(ReadBytes(List()),
            Name("kept.zov") + "\r\n" + Name("also.zov") + "\r\n" + Name("chem.003") + "\r\n");
}

TEST_F(CorrectListTest, ADatabaseOpenedTwiceAlsoThroughASecondPathIsRecordedOnce) {
  WriteBytes(Name("chem.zov"), "x");
  fs::create_directory(Name("sub"));
  fs::create_directory_symlink(d.Folder(), Name("link"));
  TCorrectThread worker(List());
  for (const std::string& name :
       {Name("chem.zov"), Name("chem.zov"), Name("sub/../chem.zov"), Name("link/chem.zov")})
    worker.SetOpenFileName(name);
  worker.SetOpenFileName(Name("other.zov"));
  ASSERT_EQ(worker.OpenedList().Count(), 2);
  EXPECT_EQ(worker.OpenedList().Strings(0), Name("chem.zov"));
}

// Run as an unprivileged user, to whom the program folder and this test's folder are read-only.
TEST_F(CorrectListTest, AnUnwritableProgramFolderSendsTheListToThePerUserDataFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs to change to an unprivileged user";
  const std::string home = Name("home");
  fs::create_directory(home);
  fs::permissions(home, fs::perms::all);
  fs::permissions(d.Folder(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  WriteBytes(List(), "kept as it was\r\n");
  const bool programListBefore = fs::exists(ProgramFolder() + "DBList.cnv");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) _exit(2);
    { TCorrectThread worker; }
    { TCorrectThread worker(List()); }  // a list in a folder it cannot write: left as it was
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadBytes(home + "/zarn/DBList.cnv"), "\r\n");
  EXPECT_EQ(fs::exists(ProgramFolder() + "DBList.cnv"), programListBefore);
  EXPECT_EQ(ReadBytes(List()), "kept as it was\r\n");
}

}  // namespace
