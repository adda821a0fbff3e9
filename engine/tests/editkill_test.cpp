// A process killed while it edits a record back and forth between two sizes: the data file always
// holds the record whole in one of its two forms.
#include <gtest/gtest.h>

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

  int status = 0;
  const int32_t confirmed = KillAfterSteps([&grow](int32_t k) { return grow(k % 2 == 1); }, status);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: " << status;
  ASSERT_GE(confirmed, 40);
  const std::string file = ReadBytes(d.Path(0, 0));
  EXPECT_TRUE(file == original || file == grown) << file.size();
  EXPECT_EQ(Text(1), Expected(1));
}

}  // namespace
