// The record numbers a client may give and the title naming the shown record.
#include "docwindow/recordvariants.h"

#include <gtest/gtest.h>

namespace {

TEST(RecordVariants, OnlyNumbersOfStoredRecordsArePhysicalNumbers) {
  EXPECT_TRUE(ArePhysicalNumbers({1, 10, 5}, 10));
  EXPECT_TRUE(ArePhysicalNumbers({}, 0));
  EXPECT_FALSE(ArePhysicalNumbers({1, 0}, 10));
  EXPECT_FALSE(ArePhysicalNumbers({11}, 10));
  EXPECT_FALSE(ArePhysicalNumbers({-3}, 10));
}

TEST(RecordVariants, EntryTitleNamesTheRecordInBrackets) {
  EXPECT_EQ(EntryTitle("compounds", 12), "compounds [12]");
}

}  // namespace
