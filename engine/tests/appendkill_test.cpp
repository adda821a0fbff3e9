// A process killed while it appends records: every record it had appended stays in the data files
// byte for byte, followed at most by the beginning of the next record.
#include <gtest/gtest.h>

#include "engine/recordparts.h"
#include "engine/tests/writerecords_fixture.h"

namespace {

using AppendKillTest = WriteRecordsTest;

// Table t's part of records 1 .. Count as the data file stores them.
std::string ExpectedParts(TDBManager& DB, int32_t Table, int32_t Count) {
  std::string bytes;
  for (int32_t k = 1; k <= Count; ++k) {
    TTestDatabase::Fill(*DB.FOneEntry, k, true);
    TRecordParts parts;
    EXPECT_TRUE(parts.Serialise(DB));
    TMemoryStream& part = parts.Part[static_cast<size_t>(Table)];
    bytes.append(static_cast<const char*>(part.Memory()), static_cast<size_t>(part.Size()));
  }
  return bytes;
}

TEST_F(AppendKillTest, EveryAppendedRecordSurvivesAKill) {
  int status = 0;
  const int32_t confirmed = KillAfterSteps(
      [this](int32_t k) {
        Fill(k);
        return d.db.AppendEntry(true) == k;
      },
      status);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: " << status;
  ASSERT_GE(confirmed, 40);

  for (int32_t t = 0; t < 2; ++t) {
    const std::string file = ReadBytes(d.Path(t, 0));
    const std::string whole = ExpectedParts(d.db, t, confirmed + 1);
    const std::string kept = ExpectedParts(d.db, t, confirmed);
    ASSERT_GE(file.size(), kept.size()) << t;
    ASSERT_LE(file.size(), whole.size()) << t;
    EXPECT_EQ(file, whole.substr(0, file.size())) << t;
  }
}

}  // namespace
