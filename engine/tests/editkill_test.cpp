// A process killed while it edits a record back and forth between two sizes: the data file always
// holds the record whole in one of its two forms.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/tests/writerecords_fixture.h"

namespace {

using EditKillTest = WriteRecordsTest;

TEST_F(EditKillTest, TheRecordIsAlwaysWholeInOneForm) {
  Build({3, 2});
  const auto grow = [this](bool Grown) {
    Fill(2);
    if (Grown) d.db.FOneEntry->EntryContent(kNameField)->FS[0] += "0123456789";
    return d.db.EditEntry(2);
  };
  const std::string original = ReadBytes(d.Path(0, 0));
  ASSERT_TRUE(grow(true));
  const std::string grown = ReadBytes(d.Path(0, 0));
  ASSERT_TRUE(grow(false));
  ASSERT_EQ(ReadBytes(d.Path(0, 0)), original);

  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeFds[0]);
    for (int32_t k = 1;; ++k) {
      if (!grow(k % 2 == 1)) _exit(1);
      if (write(pipeFds[1], &k, 4) != 4) _exit(1);
    }
  }
  close(pipeFds[1]);
  int32_t confirmed = 0, k = 0;
  while (confirmed < 40 && read(pipeFds[0], &k, 4) == 4) confirmed = k;
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  close(pipeFds[0]);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: " << status;
  ASSERT_GE(confirmed, 40);
  const std::string file = ReadBytes(d.Path(0, 0));
  EXPECT_TRUE(file == original || file == grown) << file.size();
  EXPECT_EQ(Text(1), Expected(1));
}

}  // namespace
