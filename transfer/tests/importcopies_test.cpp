// The import's converted copies in the temporary folder: named after the program's process, its
// owner's alone, and removed once that process no longer runs.
#include "transfer/importcopies.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "core/tests/scratchfolder.h"
#include "platform/rtl/files.h"

namespace {

// A process number that no process has any longer: that of a child that has ended.
pid_t EndedProcess() {
  // The child leaves by _exit so that it runs none of the test program's exit handlers. The wait
  // is needed too: until it is collected, an ended child still holds its process number.
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return pid;
}

std::set<std::string> Names(const std::string& Folder) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(Folder)) names.insert(e.path().filename().string());
  return names;
}

// Points TMPDIR at a scratch folder for each test, so that the copies are made and looked for
// there and not in the real temporary folder. A TMPDIR that was not set is remembered as an empty
// string.
class ImportCopiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("TMPDIR");
    FOld = old ? old : "";
    ::setenv("TMPDIR", folder.Path().c_str(), 1);
  }
  void TearDown() override { ::setenv("TMPDIR", FOld.c_str(), 1); }
  ScratchFolder folder;
  std::string FOld;
};

TEST_F(ImportCopiesTest, ACopyCarriesTheProcessNumberAndIsTheOwnersAlone) {
  const AnsiString copy = CreateImportCopyFile();
  ASSERT_FALSE(copy.empty());
  EXPECT_EQ(ExtractFilePath(copy), folder.Path() + "/");
  const std::string name = ExtractFileName(copy);
  // With position 0, rfind can match only at the start, so this is a test for the prefix.
  EXPECT_EQ(name.rfind("zarnimport" + std::to_string(::getpid()) + "-", 0), 0u) << name;
  EXPECT_EQ(ExtractFileExt(copy), ".sdf");
  struct stat st {};
  ASSERT_EQ(::stat(copy.c_str(), &st), 0);
  // The mask keeps the special mode bits as well as the permissions, so the mode must be exactly
  // read and write for the owner.
  EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST_F(ImportCopiesTest, OnlyCopiesOfEndedProcessesAreRemoved) {
  // The parent process serves as a running one that is not the test itself.
  const std::string ended = std::to_string(EndedProcess()), running = std::to_string(::getppid());
  folder.Write("zarnimport" + ended + "-a1b2c3.sdf", "left by a killed import");
  folder.Write("zarnimport" + ended + "-d4e5f6.sdf", "another");
  folder.Write("zarnimport" + running + "-a1b2c3.sdf", "in use");
  folder.Write("zarnimport" + ended + "-a1b2c3.txt", "not a copy");
  folder.Write("zarnimport" + ended + ".sdf", "not a copy");
  folder.Write("zarnimportx-a1b2c3.sdf", "not a copy");
  folder.Write("source.sdf", "the user's");
  // A folder and a link with fitting names must both stay; the last check shows that the link's
  // target was left alone as well.
  std::filesystem::create_directory(folder.Name("zarnimport" + ended + "-folder.sdf"));
  std::filesystem::create_symlink(folder.Name("source.sdf"), folder.Name("zarnimport" + ended + "-link.sdf"));
  // Another user's copy, where this test may give one away.
  const std::string others = "zarnimport" + ended + "-0ther5.sdf";
  // Only root gets as far as writing this file, since the && stops earlier for other users. The
  // expected count is 2 either way.
  const bool given = ::geteuid() == 0 && ::chown(folder.Write(others, "theirs").c_str(), 54321, 54321) == 0;
  EXPECT_EQ(RemoveStaleImportCopies(), 2);
  std::set<std::string> left = Names(folder.Path());
  if (given) {
    EXPECT_EQ(left.erase(others), 1u);
  }
  EXPECT_EQ(left,
            (std::set<std::string>{"zarnimport" + running + "-a1b2c3.sdf", "zarnimport" + ended + "-a1b2c3.txt",
                                   "zarnimport" + ended + ".sdf", "zarnimportx-a1b2c3.sdf", "source.sdf",
                                   "zarnimport" + ended + "-folder.sdf", "zarnimport" + ended + "-link.sdf"}));
  EXPECT_EQ(ScratchFolder::Read(folder.Name("source.sdf")), "the user's");
}

}  // namespace
