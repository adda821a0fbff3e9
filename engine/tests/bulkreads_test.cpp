// The record walks of the bulk passes: the structure head taken from a record's stored bytes
// against the record decoded whole, and walks over several threads against a plain loop of reads.
#include "engine/bulkreads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/undef.h"
#include "engine/readahead.h"
#include "engine/tests/structuredatabase.h"
#include "platform/rtl/filehandles.h"

namespace {

// A view's parts as one text, so that two views compare whole.
std::string Seen(const TStructureView& View) {
  std::string text(reinterpret_cast<const char*>(View.Key.data()), View.Key.size());
  text.append(reinterpret_cast<const char*>(View.KeyStart.data()), View.KeyStart.size());
  text += View.Codes ? std::to_string(View.Codes->MaxIndex()) + ":" : std::string("none");
  if (View.Codes) text.append(reinterpret_cast<const char*>(View.Codes->Memory()), View.Codes->MemSize());
  return text;
}

class BulkReadsTest : public testing::Test {
 protected:
  static constexpr int32_t kRecords = 150;
  void SetUp() override {
    sample = NciSample(kRecords - 3);
    std::vector<const TSimpleMolecule*> structures = sample.Pointers();
    // Empty structures between the others, the last record among them.
    for (const size_t at : {size_t{0}, size_t{70}, structures.size()})
      structures.insert(structures.begin() + static_cast<std::ptrdiff_t>(at), &empty);
    db = WriteStructures(data, structures, 40);
    for (int32_t r = 1; r <= kRecords; ++r) all.push_back(r);
    TBulkReader reader(*db, false);
    for (const int32_t r : all) {
      TFullEntryContent* record = reader.Read(r);
      ASSERT_NE(record, nullptr) << r;
      whole.push_back(Seen(StructureViewOf(*record)));
      names.push_back(record->EntryContent(kNameField)->AsString());
    }
  }

  TTestDatabase data;
  TNciSample sample;
  TSimpleMolecule empty;
  std::unique_ptr<TDBManager> db;
  std::vector<int32_t> all;
  std::vector<std::string> whole, names;
};

TEST_F(BulkReadsTest, TheHeadOfTheStoredBytesIsWhatTheWholeDecodeGives) {
  TQuickReadAhead ahead;
  ahead.Expect(all.data(), all.size());
  TFullEntryContent layout(db->FDBContent.get(), db->FAllList, 0, 0);
  TVirtArray scratch(0, 8);
  int file = -1;
  int32_t last = -1;
  size_t taken = 0;
  for (const int32_t r : all) {
    int32_t size = 0;
    const uint8_t* bytes = ahead.Bytes(*db, file, r, last, 0, size);
    ASSERT_NE(bytes, nullptr) << r;
    TStructureView view;
    ASSERT_TRUE(StructureViewOfBytes(layout, bytes, size, scratch, view)) << r;
    EXPECT_EQ(Seen(view), whole[static_cast<size_t>(r - 1)]) << r;
    taken += view.Codes != nullptr;
    // A length word that disagrees, or a record too short for its structure's head, is left to the
    // whole decode.
    std::vector<uint8_t> copy(bytes, bytes + size);
    EXPECT_FALSE(StructureViewOfBytes(layout, copy.data(), size - 1, scratch, view)) << r;
    if (view.Codes) {
      const int32_t cut = 36;
      std::memcpy(copy.data(), &cut, 4);
      EXPECT_FALSE(StructureViewOfBytes(layout, copy.data(), cut + 4, scratch, view)) << r;
    }
  }
  if (last >= 0) FileClose(file);
  EXPECT_EQ(taken, static_cast<size_t>(kRecords - 3));
}

// Batches of 8 records spread each batch over several threads (two batches and more).
TEST_F(BulkReadsTest, WalksOverThreadsGiveWhatAPlainLoopReadsInTheListsOrder) {
  const TRecordWalk walk(*db, false, 8);
  std::vector<int32_t> records = all;
  records.insert(records.begin() + 20, 0);  // not a record
  records.push_back(kRecords + 1);          // past the last one
  std::vector<std::string> seen(walk.Batch()), got;
  std::vector<size_t> order;
  const int64_t before = db->FRecordReads;
  EXPECT_TRUE(walk.RunStructures(
      records, [&](const TStructureView& View, size_t J) { seen[J] = Seen(View); },
      [&](size_t P, size_t J, bool Read) {
        order.push_back(P);
        EXPECT_EQ(Read, records[P] >= 1 && records[P] <= kRecords) << P;
        got.push_back(Read ? seen[J] : "unread");
        return true;
      }));
  EXPECT_EQ(db->FRecordReads - before, kRecords);
  std::vector<std::string> expected = whole;
  expected.insert(expected.begin() + 20, "unread");
  expected.push_back("unread");
  EXPECT_EQ(got, expected);
  for (size_t p = 0; p < order.size(); ++p) ASSERT_EQ(order[p], p);

  // The whole records, and a walk that its use stops.
  std::vector<std::string> texts(walk.Batch()), read;
  EXPECT_FALSE(walk.Run(
      all,
      [&](TFullEntryContent& Content, size_t J) { texts[J] = Content.EntryContent(kNameField)->AsString(); },
      [&](size_t P, size_t J, bool) {
        read.push_back(texts[J]);
        return P + 1 < 100;
      }));
  EXPECT_EQ(read, std::vector<std::string>(names.begin(), names.begin() + 100));
}

// Pairs of records, the second of each from a list that runs backwards (no blocks to read ahead),
// in batches of 8 over several threads, against the names a plain loop reads.
TEST_F(BulkReadsTest, PairWalksGiveBothRecordsOfEachPairInTheListsOrder) {
  const TRecordWalk walk(*db, false, 8);
  std::vector<int32_t> records = all, paired(all.rbegin(), all.rend());
  records[30] = 0;            // not a record on one side
  paired[31] = kRecords + 1;  // nor on the other
  std::vector<std::string> seen(walk.Batch()), got;
  const int64_t before = db->FRecordReads;
  EXPECT_TRUE(walk.RunPairs(
      *db, records, paired,
      [&](TFullEntryContent& Content, TFullEntryContent& Paired, size_t J) {
        seen[J] =
            Content.EntryContent(kNameField)->AsString() + "|" + Paired.EntryContent(kNameField)->AsString();
      },
      [&](size_t P, size_t J, bool Read) {
        EXPECT_EQ(got.size(), P);
        got.push_back(Read ? seen[J] : "unread");
        return true;
      }));
  EXPECT_EQ(db->FRecordReads - before, 2 * (kRecords - 2));
  std::vector<std::string> expected;
  for (size_t p = 0; p < all.size(); ++p)
    expected.push_back(p == 30 || p == 31 ? "unread" : names[p] + "|" + names[all.size() - 1 - p]);
  EXPECT_EQ(got, expected);
  // Lists of different lengths pair nothing.
  EXPECT_FALSE(walk.RunPairs(*db, records, {1}, nullptr, nullptr));
}

// Against a stable comparison sort: ties, both zeros, negative and infinite values, and undefined
// values in between.
TEST(DescendingOrderTest, IsTheStableOrderHighestFirstWithUndefinedValuesLast) {
  std::mt19937 random(5);
  std::vector<float> values;
  const float specials[] = {0.0f,
                            -0.0f,
                            UndefReal,
                            std::nanf(""),
                            -1.5f,
                            1.0f,
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
  for (int i = 0; i < 5000; ++i)
    values.push_back(i % 7 == 0 ? specials[random() % 8] : static_cast<float>(random() % 50) / 49.0f);
  std::vector<uint32_t> expected(values.size());
  for (size_t q = 0; q < values.size(); ++q) expected[q] = static_cast<uint32_t>(q);
  const auto undefined = [](float X) { return IsUndefReal(X) || std::isnan(X); };
  std::stable_sort(expected.begin(), expected.end(), [&](uint32_t A, uint32_t B) {
    const float a = values[A], b = values[B];
    if (undefined(a) != undefined(b)) return undefined(b);
    return !undefined(a) && a > b;
  });
  EXPECT_EQ(DescendingOrder(values), expected);
  EXPECT_TRUE(DescendingOrder({}).empty());
}

}  // namespace
