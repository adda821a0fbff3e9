// The duplicate key store of an import: keys of stored records, then keys appended past the size it
// was made for, found in ascending record number.
#include "transfer/importkeys.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/int32list.h"

namespace {

std::vector<int32_t> Candidates(TImportKeyStore& store, const TSortData& key, int32_t records) {
  TInt32List found;
  found.Add(-1);  // replaced, not appended to
  store.FindCandidates(key, &found, records);
  return std::vector<int32_t>(found.List(), found.List() + found.Count());
}

TEST(ImportKeyStore, FindsStoredAndAppendedRecordsBeyondItsFirstSize) {
  auto store = NewImportKeyStore(4);
  const TSortData a{1, 2, 3}, b{-4, 5, 6};
  for (int32_t i = 1; i <= 4; ++i) store->Keys()->PutData(static_cast<uint32_t>(i), i % 2 ? a : b);
  store->KeysFilled(4);
  EXPECT_EQ(Candidates(*store, a, 4), (std::vector<int32_t>{1, 3}));
  // Appends far past the four keys it was sized for, across several merges.
  int32_t records = 4;
  for (; records < 1000; ++records) {
    store->PutKey(records + 1, records % 3 ? a : TSortData{records, 0, 0});
    if (records == 500) {
      EXPECT_EQ(Candidates(*store, TSortData{498, 0, 0}, records + 1), (std::vector<int32_t>{499}));
    }
  }
  std::vector<int32_t> expected{1, 3};
  for (int32_t r = 5; r <= 1000; ++r)
    if ((r - 1) % 3) expected.push_back(r);
  EXPECT_EQ(Candidates(*store, a, records), expected);
  EXPECT_EQ(Candidates(*store, b, records), (std::vector<int32_t>{2, 4}));
  EXPECT_TRUE(Candidates(*store, {7, 7, 7}, records).empty());
}

}  // namespace
