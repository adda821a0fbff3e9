// The store of unique records: lookups and numbering, re-sorting, deletion and the stored form.
#include "analysis/nonreallocateselect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/rtl/streams.h"

namespace {

// The tests take stores of fixed-size records through adding, sorting, finding, deleting and
// streaming, and check the numbers handed out. Records are numbered from 1 in the order they were
// added, while an enumerator lists those numbers in sort order for the part already sorted;
// records added since the last sort form an unsorted tail. AddData answers with a negative number
// for a new record and a positive one for a record already held, so sign and number are checked
// together. Two parameterised suites cover additions and unreadable streams, and no test shares a
// store with another.
struct TKey {
  int32_t A, B, C;
};
static_assert(sizeof(TKey) == 12);

// The arguments are raw record bytes with no promise of alignment, so memcpy reads them. Comparing
// instead of subtracting keeps the sign right at the extremes, where INT32_MIN minus 1 would
// overflow. Equal values end in x > y, which is 0.
int CompareInts(const void* a, const void* b) {
  int32_t x, y;
  std::memcpy(&x, a, 4);
  std::memcpy(&y, b, 4);
  return x < y ? -1 : x > y;
}

std::vector<uint8_t> Bytes(TMemoryStream& s) {
  const auto* p = static_cast<const uint8_t*>(s.Memory());
  return {p, p + s.Size()};
}

// The records in enumerator order.
std::vector<int32_t> Sorted(const TNonreallocateSelect& store) {
  std::vector<int32_t> values;
  for (int32_t k = 0; k < store.Enumerator().Count(); ++k) {
    int32_t v;
    // An enumerator entry is a record number counted from 1, which ItemPtr takes as it is, while k
    // counts from 0. Only four bytes are read, so this suits stores of single integers. Records
    // still in the tail do not appear.
    std::memcpy(&v, store.Data().ItemPtr(static_cast<uint32_t>(store.Enumerator().getAsLongint(k))), 4);
    values.push_back(v);
  }
  return values;
}

TEST(CompareFunctions, OrderFieldByFieldAsSignedNumbers) {
  // a and b differ only in the last field, 9 against 10. The -1 that opens c must sort before 1;
  // read as unsigned it would be the largest value and the result would flip.
  const TKey a{1, -5, 9}, b{1, -5, 10}, c{-1, 7, 7};
  EXPECT_EQ(CompareStructureKeys(&a, &b), -1);
  EXPECT_EQ(CompareStructureKeys(&b, &a), 1);
  EXPECT_EQ(CompareStructureKeys(&a, &a), 0);
  EXPECT_EQ(CompareStructureKeys(&c, &a), -1);
  const int32_t p[2] = {3, -2}, q[2] = {3, 4};
  EXPECT_EQ(CompareScreenCodes(p, q), -1);
  EXPECT_EQ(CompareScreenCodes(q, p), 1);
  EXPECT_EQ(CompareScreenCodes(p, p), 0);
}

TEST(NonreallocateSelect, NeedsACompareFunction) {
  EXPECT_THROW(TNonreallocateSelect(4, nullptr), ENonSortError);
  try {
    TNonreallocateSelect::CreateSize(4, nullptr, 10);
    FAIL();
  } catch (const ENonSortError& e) {
    EXPECT_STREQ(e.what(), "Compare function MUST be defined");
  }
  const auto sized = TNonreallocateSelect::CreateSize(12, CompareStructureKeys, 3200);
  EXPECT_EQ(sized->Data().MaxIndex(), 3200u);
  // 3200 / 16 + 1024 is 1224: a size given at creation adds a sixteenth of itself to the 1024 of a
  // plain store.
  EXPECT_EQ(sized->ReallocIncrement(), 3200 / 16 + 1024);
  const TNonreallocateSelect plain(12, CompareStructureKeys);
  EXPECT_EQ(plain.Data().MaxIndex(), 0u);
  EXPECT_EQ(plain.ReallocIncrement(), 1024);
  EXPECT_EQ(plain.ResortIncrement(), 1024);
  EXPECT_FALSE(plain.AddAll());
}

// One AddData after the values before it: its result and the records stored afterwards.
struct TAddCase {
  const char* Name;
  std::vector<int32_t> Before;
  int32_t ResortAfter;  // ResortData once this many records are in (0: never)
  bool AddAll;
  int32_t Value;
  int32_t Result;
  int32_t Stored;
};

class NonreallocateSelectAdd : public ::testing::TestWithParam<TAddCase> {};

TEST_P(NonreallocateSelectAdd, ReturnsTheNumberWithItsSign) {
  const TAddCase& c = GetParam();
  TNonreallocateSelect store(4, CompareInts);
  for (size_t k = 0; k < c.Before.size(); ++k) {
    store.AddData(&c.Before[k]);
    if (c.ResortAfter == static_cast<int32_t>(k + 1)) store.ResortData();
  }
  // Switched on after the setup, so it affects only the addition under test. Adding 3 to {5, 3, 8}
  // then stores a fourth record but still returns 2, the number of the earlier copy.
  store.SetAddAll(c.AddAll);
  EXPECT_EQ(store.AddData(&c.Value), c.Result);
  EXPECT_EQ(store.NTotalScreens(), c.Stored);
}

// In NewAfterSortedPartAndTail the store holds 3 and 5 sorted and 8 and 1 in the tail, and 2 must
// be missed in both before it becomes record 5. AddAllStoresTheSortedDuplicate tells sort position
// from record number: 5 stands second in order but is record 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, NonreallocateSelectAdd,
    ::testing::Values(TAddCase{"FirstRecord", {}, 0, false, 5, -1, 1},
                      TAddCase{"NewRecord", {5, 3}, 0, false, 4, -3, 3},
                      TAddCase{"DuplicateInTheUnsortedTail", {5, 3, 8}, 0, false, 3, 2, 3},
                      TAddCase{"DuplicateInTheSortedPart", {5, 3, 8}, 3, false, 8, 3, 3},
                      TAddCase{"NewAfterSortedPartAndTail", {5, 3, 8, 1}, 2, false, 2, -5, 5},
                      TAddCase{"AddAllStoresTheDuplicate", {5, 3, 8}, 0, true, 3, 2, 4},
                      TAddCase{"AddAllStoresTheSortedDuplicate", {5, 3, 8}, 3, true, 5, 1, 4},
                      TAddCase{"AddAllNewRecord", {5}, 0, true, 6, -2, 2}),
    [](const ::testing::TestParamInfo<TAddCase>& p) { return std::string(p.param.Name); });

TEST(NonreallocateSelect, DuplicatesFoundInTheTailAreTheEarliest) {
  TNonreallocateSelect store(4, CompareInts);
  // Needed before the loop, or the second and third 7 would be dropped. As it is, the 7s become
  // records 1, 3 and 5.
  store.SetAddAll(true);
  for (int32_t v : {7, 2, 7, 9, 7}) store.AddData(&v);
  const int32_t seven = 7, two = 2, none = 4;
  EXPECT_EQ(store.InternalFindData(&seven), 1);
  EXPECT_EQ(store.FindAllData(&seven), (std::vector<int32_t>{1, 3, 5}));
  EXPECT_EQ(store.InternalFindData(&none), -1);
  EXPECT_TRUE(store.FindAllData(&none).empty());
  store.ResortData();
  EXPECT_EQ(store.Enumerator().Count(), 5);
  EXPECT_EQ(Sorted(store), (std::vector<int32_t>{2, 7, 7, 7, 9}));
  int32_t more = 7;
  store.AddData(&more);
  // The sorted part's run first, then the tail's records in record order.
  std::vector<int32_t> all = store.FindAllData(&seven);
  // back and pop_back need a non-empty list, so a wrong size must end the test here. Record 6 is
  // alone in the tail and has a fixed place; the order within the sorted run is left open, hence
  // the sort before comparing.
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all.back(), 6);
  all.pop_back();
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, (std::vector<int32_t>{1, 3, 5}));
  EXPECT_EQ(store.InternalFindData(&two), 2);
}

TEST(NonreallocateSelect, ResortsAtThe1024thUnsortedAddition) {
  TNonreallocateSelect store(4, CompareInts);
  // The first record gives the store its first 1024 slots, without any sorting.
  for (int32_t k = 0; k < 1023; ++k) {
    // Distinct and descending, from 5000 to 1934, so each addition is new and the later sort has
    // to reverse the order.
    const int32_t v = 5000 - k * 3;
    EXPECT_LT(store.AddData(&v), 0);
  }
  EXPECT_EQ(store.Data().MaxIndex(), 1024u);
  EXPECT_EQ(store.Enumerator().Count(), 0);
  // Smaller than all the others, so record 1024 must stand first in the enumerator once this
  // addition has set off the sort.
  const int32_t last = 1;
  EXPECT_EQ(store.AddData(&last), -1024);
  EXPECT_EQ(store.Enumerator().Count(), 1024);
  const std::vector<int32_t> sorted = Sorted(store);
  EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
  EXPECT_EQ(store.Enumerator().getAsLongint(0), 1024);
  // Growing past the capacity first sorts what is held, then adds 1024 slots.
  const int32_t next = 99999;
  EXPECT_EQ(store.AddData(&next), -1025);
  EXPECT_EQ(store.Data().MaxIndex(), 2048u);
  EXPECT_EQ(store.Enumerator().Count(), 1024);
  // Record 1025 is the only unsorted one, and that is enough for this call to sort.
  store.ResortIfRequired();
  EXPECT_EQ(store.Enumerator().Count(), 1025);
  EXPECT_EQ(store.InternalFindData(&next), 1025);
}

TEST(NonreallocateSelect, DeleteRenumbersTheRecordsAbove) {
  TNonreallocateSelect store(4, CompareInts);
  for (int32_t v : {40, 10, 30, 20}) store.AddData(&v);
  store.ResortData();
  const int32_t extra = 5;
  store.AddData(&extra);  // record 5, in the tail
  const int32_t gone = 10, absent = 11;
  store.DeleteData(&absent);
  EXPECT_EQ(store.NTotalScreens(), 5);
  // 10 is record 2, so 30 moves from 3 to 2, 20 from 4 to 3 and 5 from 5 to 4. The enumerator's
  // entries have to follow, or they would lead to the wrong records. It also covers the 5 that was
  // added to the tail.
  store.DeleteData(&gone);
  EXPECT_EQ(store.NTotalScreens(), 4);
  EXPECT_EQ(store.Enumerator().Count(), 4);
  EXPECT_EQ(Sorted(store), (std::vector<int32_t>{5, 20, 30, 40}));
  const std::vector<std::pair<int32_t, int32_t>> numbers{{40, 1}, {30, 2}, {20, 3}, {5, 4}, {10, -1}};
  for (const auto& [value, number] : numbers) EXPECT_EQ(store.InternalFindData(&value), number) << value;
  store.reset();
  EXPECT_EQ(store.NTotalScreens(), 0);
  EXPECT_EQ(store.Data().MaxIndex(), 1024u);
  EXPECT_EQ(store.InternalFindData(&extra), -1);
}

TEST(NonreallocateSelect, AHugeIncrementGrowsAtMostByTheStoresSize) {
  // Increments come from streams too; this one would not fit the record array.
  TNonreallocateSelect store(8, CompareScreenCodes);
  // At 8 bytes a record this increment alone would ask for about 16 GiB. The first 1024 slots come
  // as usual, and the 1025th record brings 2048 more.
  store.SetReallocIncrement(0x7FFFFFFF);
  for (int32_t k = 1; k <= 1025; ++k) {
    const int32_t code[2] = {k, 0};
    EXPECT_EQ(store.AddData(code), -k);
  }
  EXPECT_EQ(store.Data().MaxIndex(), 1024u + 2048u);
}

TEST(NonreallocateSelect, StoredFormGolden) {
  TNonreallocateSelect store(4, CompareInts);
  store.SetReallocIncrement(3);
  for (int32_t v : {0x22, 0x11}) store.AddData(&v);
  store.ResortData();
  const int32_t tail = 0x33;
  store.AddData(&tail);
  const int32_t deleted = 0x44;
  store.AddData(&deleted);  // a fourth slot
  // The freed slot must reach the stream as zeros, and the six slots remain. The enumerator 2, 1,
  // 3 stands for 0x11, 0x22, 0x33; it includes the former tail record because growing for the
  // fourth one sorted what was held.
  store.DeleteData(&deleted);
  TMemoryStream s;
  store.SaveToStream(s);
  const std::vector<uint8_t> expected{
      0x6C, 0x59, 0x9B, 0xFC,                                // magic
      4,    0,    0,    0,                                   // item size
      6,    0,    0,    0,                                   // slots
      0x22, 0,    0,    0,    0x11, 0, 0, 0, 0x33, 0, 0, 0,  // records 1 to 3
      0,    0,    0,    0,    0,    0, 0, 0, 0,    0, 0, 0,  // free slots, zero
      3,    0,    0,    0,                                   // enumerator count
      2,    0,    0,    0,    1,    0, 0, 0, 3,    0, 0, 0,  // enumerator
      3,    0,    0,    0,                                   // realloc increment
      3,    0,    0,    0};                                  // record count
  EXPECT_EQ(Bytes(s), expected);
}

TEST(NonreallocateSelect, StoredFormWritesEverySlotAndReadsBack) {
  auto store = TNonreallocateSelect::CreateSize(12, CompareStructureKeys, 2048);
  for (int32_t k = 1; k <= 1500; ++k) {
    // k % 37 scatters the keys in sort order, while -k makes each one distinct, so key k becomes
    // record k.
    const TKey key{k % 37, -k, k * 7};
    store->AddData(&key);
  }
  TMemoryStream s;
  store->SaveToStream(s);
  const std::vector<uint8_t> bytes = Bytes(s);
  ASSERT_GE(bytes.size(), 12u);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4),
            (std::vector<uint8_t>{0x6C, 0x59, 0x9B, 0xFC}));
  int32_t header[3], enumCount, tailWords[2];
  std::memcpy(header, bytes.data(), 12);
  EXPECT_EQ(header[1], 12);
  EXPECT_EQ(header[2], 2048);
  const size_t slotsEnd = 12 + 2048 * 12;
  // The 1500 records end at byte 18012 and the slots at 24588, so these 6576 bytes are the 548
  // free slots.
  EXPECT_TRUE(std::all_of(bytes.begin() + 12 + 1500 * 12, bytes.begin() + slotsEnd,
                          [](uint8_t b) { return b == 0; }));
  std::memcpy(&enumCount, bytes.data() + slotsEnd, 4);
  // The enumerator's length is taken from the stream, since a store may be saved with records
  // still unsorted.
  ASSERT_EQ(bytes.size(), slotsEnd + 4 + size_t(enumCount) * 4 + 8);
  std::memcpy(tailWords, bytes.data() + bytes.size() - 8, 8);
  EXPECT_EQ(tailWords[0], 2048 / 16 + 1024);
  EXPECT_EQ(tailWords[1], 1500);

  TNonreallocateSelect loaded(12, CompareStructureKeys);
  s.SetPosition(0);
  loaded.LoadFromStream(s);
  EXPECT_EQ(loaded.NTotalScreens(), 1500);
  EXPECT_EQ(loaded.Data().MaxIndex(), 2048u);
  EXPECT_EQ(loaded.Enumerator().Count(), enumCount);
  for (int32_t k = 1; k <= 1500; k += 149) {
    const TKey key{k % 37, -k, k * 7};
    EXPECT_EQ(loaded.InternalFindData(&key), k);
  }
  TMemoryStream again;
  loaded.SaveToStream(again);
  EXPECT_EQ(Bytes(again), bytes);
}

// A stream that cannot be loaded leaves the store as it was.
struct TBadStreamCase {
  const char* Name;
  int32_t ItemSize;  // of the loading store
  size_t Keep;       // bytes of the good stream kept (0: all)
  // Each patch hits a chosen byte of a little-endian number. At 7 the item size turns negative; at
  // 10 the 1024 slots become 16712704, far more than the stream holds; at 4113 the first
  // enumerator entry, 2, becomes 65282, beyond the four records; at 4129 the record count 4
  // becomes 65284, above the slots.
  size_t PatchAt;    // a byte changed to 0xFF (0: none)
  const char* Message;
};

class NonreallocateSelectBadStream : public ::testing::TestWithParam<TBadStreamCase> {};

TEST_P(NonreallocateSelectBadStream, LeavesTheStoreUnchanged) {
  const TBadStreamCase& c = GetParam();
  TNonreallocateSelect source(4, CompareInts);
  for (int32_t v : {9, 4, 6}) source.AddData(&v);
  // Sorting before the fourth record gives an enumerator count of 3 beside a record count of 4,
  // and the offsets in the case table rely on that.
  source.ResortData();
  const int32_t tail = 1;
  source.AddData(&tail);
  TMemoryStream good;
  source.SaveToStream(good);
  std::vector<uint8_t> bytes = Bytes(good);
  if (c.Keep > 0) bytes.resize(c.Keep);
  if (c.PatchAt > 0) bytes[c.PatchAt] = 0xFF;
  TMemoryStream bad;
  bad.Write(bytes.data(), static_cast<int64_t>(bytes.size()));
  bad.SetPosition(0);

  TNonreallocateSelect target(c.ItemSize, c.ItemSize == 4 ? CompareInts : CompareStructureKeys);
  const TKey key{7, 7, 7};
  const int32_t value = 7;
  target.AddData(c.ItemSize == 4 ? static_cast<const void*>(&value) : &key);
  // The target already holds a record, so its own stored form reveals a load that changed
  // something before it failed.
  TMemoryStream before;
  target.SaveToStream(before);
  try {
    target.LoadFromStream(bad);
    FAIL() << "loaded";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), c.Message);
  }
  TMemoryStream after;
  target.SaveToStream(after);
  EXPECT_EQ(Bytes(after), Bytes(before));
}

// The good stream: magic 0..3, item size 4..7, slots 8..11 (1024), records 12..4107, enumerator
// count 4108..4111 (3), entries 4112..4123, realloc increment 4124..4127, record count 4128..4131.
INSTANTIATE_TEST_SUITE_P(
    Cases, NonreallocateSelectBadStream,
    ::testing::Values(TBadStreamCase{"WrongItemSize", 12, 0, 0, "Objects are not compatible"},
                      TBadStreamCase{"WrongMagic", 4, 0, 2, "Bad stream format"},
                      TBadStreamCase{"NegativeItemSize", 4, 0, 7, "Objects are not compatible"},
                      TBadStreamCase{"EndsInTheHeader", 4, 10, 0, "Stream read error"},
                      TBadStreamCase{"EndsInTheRecords", 4, 2000, 0, "Stream read error"},
                      TBadStreamCase{"EndsInTheEnumerator", 4, 4116, 0, "Stream read error"},
                      TBadStreamCase{"EndsBeforeTheRecordCount", 4, 4130, 0, "Stream read error"},
                      TBadStreamCase{"HugeSlotCount", 4, 0, 10, "Stream read error"},
                      TBadStreamCase{"EnumeratorEntryOutOfRange", 4, 0, 4113, "Bad stream format"},
                      TBadStreamCase{"RecordCountAboveSlots", 4, 0, 4129, "Bad stream format"}),
    [](const ::testing::TestParamInfo<TBadStreamCase>& p) { return std::string(p.param.Name); });

}  // namespace
