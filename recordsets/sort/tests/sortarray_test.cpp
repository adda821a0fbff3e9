// The key array and its sorts and searches: the key order, the searches at their edges, and every
// sort against a plain reference sort on random keys of each field type.
#include "recordsets/sort/sortarray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "core/undef.h"
#include "records/singleentry.h"

namespace {

// What GetData gives for an item outside 1..MaxIndex. A fresh item inside the range holds {0, 0,
// 0}, so the two cases can be told apart.
constexpr TSortData Undef = {UndefInteger, UndefInteger, UndefInteger};

// Items count from 1 and the vector from 0, so keys[i] becomes item i + 1.
std::unique_ptr<TSortArray> ArrayOf(const std::vector<TSortData>& keys) {
  auto a = std::make_unique<TSortArray>(static_cast<uint32_t>(keys.size()));
  for (size_t i = 0; i < keys.size(); ++i) a->PutData(static_cast<uint32_t>(i + 1), keys[i]);
  return a;
}

TEST(SortArray, KeysOutsideTheArrayAreUndefinedAndWritesThereDropped) {
  TSortArray a(2);
  EXPECT_EQ(a.GetData(1), (TSortData{0, 0, 0}));
  a.PutData(3, {1, 2, 3});
  a.PutData(0, {1, 2, 3});
  EXPECT_EQ(a.GetData(0), Undef);
  EXPECT_EQ(a.GetData(3), Undef);
  EXPECT_EQ(a.MaxIndex(), 2u);
}

TEST(SortArray, CompareSortDataHasTheReversedSignOverSignedWords) {
  struct {
    const char* name;
    TSortData a, b;
    int expected;
  } cases[] = {
      {"lessFirstWord", {1, 0, 0}, {2, 0, 0}, 1},   {"greaterFirstWord", {2, 0, 0}, {1, 0, 0}, -1},
      {"negativeIsLess", {-1, 5, 5}, {0, 0, 0}, 1}, {"thirdWordDecides", {3, 3, 9}, {3, 3, 2}, -1},
      {"equal", {4, 5, 6}, {4, 5, 6}, 0},
  };
  // A positive result means that a sorts before b. {3, 3, 9} against {3, 3, 2} ties in two words
  // and is settled by 9 > 2, giving -1. A first word of -1 sorts below 0 because the words compare
  // as signed.
  for (const auto& c : cases) EXPECT_EQ(CompareSortData(c.a, c.b), c.expected) << c.name;
}

// Items 1..4 hold 10, 20, 30, 40 in word 0.
std::unique_ptr<TSortArray> FourSorted() {
  return ArrayOf({{10, 0, 0}, {20, 0, 0}, {30, 0, 0}, {40, 0, 0}});
}

TEST(SortArray, FindInSortArrayAtItsEdges) {
  // On a hit the search sets position to 0; on a miss, to the item, counted from 1, where the key
  // would be inserted. Key 25 falls between items 2 and 3 and gives 3, key 50 gives 5, one past
  // the last, and a count of 0 gives 1.
  auto a = FourSorted();
  struct {
    const char* name;
    TSortData key;
    int32_t count;
    bool found;
    int32_t position;
  } cases[] = {
      {"countZero", {10, 0, 0}, 0, false, 1},          {"found", {30, 0, 0}, 4, true, 0},
      {"foundFirst", {10, 0, 0}, 4, true, 0},          {"foundLast", {40, 0, 0}, 4, true, 0},
      {"betweenTwoAndThree", {25, 0, 0}, 4, false, 3}, {"beforeFirst", {5, 0, 0}, 4, false, 1},
      {"afterLast", {50, 0, 0}, 4, false, 5},          {"afterCount", {35, 0, 0}, 3, false, 4},
      {"betweenOneAndTwo", {15, 0, 0}, 4, false, 2},   {"singleItem", {10, 0, 0}, 1, true, 0},
  };
  for (const auto& c : cases) {
    // No case expects -7, so a search that left position unset would fail on hits as well as on
    // misses.
    int32_t position = -7;
    EXPECT_EQ(FindInSortArray(&*a, c.key, c.count, position), c.found) << c.name;
    EXPECT_EQ(position, c.position) << c.name;
  }
  int32_t position;
  try {
    FindInSortArray(&*a, {10, 0, 0}, 5, position);
    FAIL() << "no ERangeError";
  } catch (const ERangeError& e) {
    EXPECT_STREQ(e.what(), "Range error");
  }
}

TEST(SortArray, FindInSortIndexSearchesThroughTheList) {
  auto a = ArrayOf({{40, 0, 0}, {10, 0, 0}, {30, 0, 0}, {20, 0, 0}});
  TInt32List index;
  // Read through this list, the keys run 10, 20, 30, 40 although the array holds them unsorted.
  // The miss for 25 then gives 3, the place in the list between 20 and 30.
  for (int32_t item : {2, 4, 3, 1}) index.Add(item);
  int32_t position;
  EXPECT_TRUE(FindInSortIndex(&*a, {30, 0, 0}, 4, position, &index));
  EXPECT_FALSE(FindInSortIndex(&*a, {25, 0, 0}, 4, position, &index));
  EXPECT_EQ(position, 3);
  // A list shorter than Count is not read past its end.
  index.Delete(3);
  EXPECT_THROW(FindInSortIndex(&*a, {30, 0, 0}, 4, position, &index), ERangeError);
}

TEST(SortArray, FindIndexesScansUpToThreeItemsAndSearchesAbove) {
  // Three items: the list need not be sorted.
  auto three = ArrayOf({{7, 0, 0}, {3, 0, 0}, {7, 0, 0}});
  TInt32List unsorted;
  for (int32_t item : {1, 2, 3}) unsorted.Add(item);
  int32_t first, last;
  // The results are places in the list counted from 0, and in an unsorted list the range they
  // bound may hold other keys: 7, 3, 7 gives 0 and 2 with the 3 in between.
  three->FindIndexes(&unsorted, {7, 0, 0}, first, last);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 2);

  // Four items: the binary search needs a sorted list, and finds the whole run there.
  auto four = ArrayOf({{7, 0, 0}, {3, 0, 0}, {7, 0, 0}, {9, 0, 0}});
  TInt32List list;
  // Keys 9, 3, 7, 7 in list order: the binary search passes the 9 by.
  for (int32_t item : {4, 2, 3, 1}) list.Add(item);
  four->FindIndexes(&list, {9, 0, 0}, first, last);
  EXPECT_EQ(first, -1);
  four->SortEnumerator(4);
  // The enumerator now lists keys 3, 7, 7, 9, so the 9 stands at place 3 and the two 7s at 1 and
  // 2. A missing key sets both results to -1.
  four->FindIndexes(four->Enumerator(), {9, 0, 0}, first, last);
  EXPECT_EQ(first, 3);
  four->FindIndexes(four->Enumerator(), {7, 0, 0}, first, last);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 2);
  four->FindIndexes(four->Enumerator(), {8, 0, 0}, first, last);
  EXPECT_EQ(first, -1);
  EXPECT_EQ(last, -1);
  // A list longer than the array is refused.
  list.Add(1);
  four->FindIndexes(&list, {7, 0, 0}, first, last);
  EXPECT_EQ(first, -1);
}

TEST(SortArray, FindEntriesFindsKeysStoredAfterTheLastSort) {
  auto a = ArrayOf({{5, 0, 0}, {2, 0, 0}, {5, 0, 0}, {1, 0, 0}, {8, 0, 0}});
  a->SortEnumerator(5);
  a->ReDim(8);
  for (uint32_t i = 6; i <= 8; ++i) a->PutData(i, {5, 0, 0});
  TInt32List found;
  // The enumerator was sorted over items 1 to 5 only, so with a count of 8 the search must also
  // cover the items stored behind them.
  a->FindEntries({5, 0, 0}, &found, 8);
  std::vector<int32_t> items(found.List(), found.List() + found.Count());
  // Only the two hits from the sorted part are put in order here; items 6, 7 and 8 must already
  // follow them in item order.
  std::sort(items.begin(), items.begin() + 2);
  EXPECT_EQ(items, (std::vector<int32_t>{1, 3, 6, 7, 8}));
}

TEST(SortArray, SortEnumeratorWithNoEntriesKeepsTheOrder) {
  auto a = ArrayOf({{3, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  a->SortEnumerator(3);
  // The first call orders keys 3, 1, 2 as items 2, 3, 1; a count of 0 must leave that list as it
  // is.
  a->SortEnumerator(0);
  std::vector<int32_t> order(a->Enumerator()->List(), a->Enumerator()->List() + 3);
  EXPECT_EQ(order, (std::vector<int32_t>{2, 3, 1}));
}

// ---- Every sort against a reference sort on random keys of each field type ----

TSortData RandomKey(int32_t fieldType, std::mt19937& rng) {
  TSortData key{0, 0, 0};
  // The ranges are narrow, so equal keys are common: the default case can give only 101 * 3 = 303
  // different keys, fewer than the 997 drawn for each field type.
  auto small = [&](int n) { return static_cast<int32_t>(rng() % n); };
  switch (fieldType) {
    case ftv::BruttoFormula: {
      uint8_t bytes[12] = {};
      // Up to four elements, one byte each in bytes 0 to 3, with 16-bit counts in bytes 4 to 11:
      // the fourth count starts at 4 + 2 * 3 = 10 and just fits.
      const int elements = small(5);
      for (int k = 0; k < elements; ++k) {
        bytes[k] = static_cast<uint8_t>(1 + small(20));
        const auto count = static_cast<uint16_t>(1 + small(30));
        std::memcpy(bytes + 4 + 2 * k, &count, 2);
      }
      std::memcpy(key.data(), bytes, 12);
      break;
    }
    case ftv::Real:
      key[0] =
          small(8) == 0 ? UndefInteger : std::bit_cast<int32_t>(static_cast<float>(small(200) - 100) / 4);
      break;
    case ftv::ANSIString: {
      char text[12] = {};
      // The length runs from 0 to 12, so a full text fills the key with no zero byte behind it.
      // The \xE9 character can set the sign bit of a word and so give negative words.
      const int length = small(13);
      for (int k = 0; k < length; ++k) text[k] = static_cast<char>("ABCabc\xE9"[small(7)]);
      std::memcpy(key.data(), text, 12);
      break;
    }
    case ftv::Date: {
      const double d = small(8) == 0 ? static_cast<double>(UndefReal) : 40000.0 + small(100) / 3.0;
      std::memcpy(key.data(), &d, 8);
      break;
    }
    default:
      key[0] = small(8) == 0 ? UndefInteger : small(100) - 50;
      key[1] = small(3);
      break;
  }
  return key;
}

class SortsAgreeWithReference : public ::testing::TestWithParam<int32_t> {};

TEST_P(SortsAgreeWithReference, OnRandomKeys) {
  std::mt19937 rng(1234u + static_cast<uint32_t>(GetParam()));
  std::vector<TSortData> keys(997);
  for (auto& k : keys) k = RandomKey(GetParam(), rng);
  auto less = [](const TSortData& a, const TSortData& b) { return CompareSortData(a, b) > 0; };
  std::vector<TSortData> ascending = keys;
  std::stable_sort(ascending.begin(), ascending.end(), less);
  // Keys that compare equal have the same three words, so plain reversal gives the descending
  // reference whatever their order was.
  std::vector<TSortData> descending(ascending.rbegin(), ascending.rend());

  const auto n = static_cast<uint32_t>(keys.size());
  auto byItems = [&](const TSortArray& a, const TInt32List& items) {
    std::vector<TSortData> out;
    for (int32_t p = 0; p < items.Count(); ++p)
      out.push_back(a.GetData(static_cast<uint32_t>(items.AsLongint(p))));
    return out;
  };
  auto inPlace = [&](const TSortArray& a) {
    std::vector<TSortData> out;
    for (uint32_t i = 1; i <= n; ++i) out.push_back(a.GetData(i));
    return out;
  };

  auto a = ArrayOf(keys);
  // The two index sorts order item numbers and are checked first. SortSortArray moves the keys
  // themselves, so it must come after them, and the descending sort starts from a fresh array.
  a->SortEnumerator(static_cast<int32_t>(n));
  EXPECT_EQ(byItems(*a, *a->Enumerator()), ascending) << "SortEnumerator";
  for (int32_t p = 1; p < a->Enumerator()->Count(); ++p) {
    const int32_t before = a->Enumerator()->AsLongint(p - 1), item = a->Enumerator()->AsLongint(p);
    if (a->GetData(static_cast<uint32_t>(before)) == a->GetData(static_cast<uint32_t>(item))) {
      EXPECT_LT(before, item) << "equal keys stand in item order";
    }
  }
  TInt32List index;
  EXPECT_TRUE(SortIndexWithProgress(&index, &*a, false));
  EXPECT_EQ(byItems(*a, index), ascending) << "SortIndexWithProgress";
  EXPECT_TRUE(SortSortArray(&*a, false, static_cast<int32_t>(n)));
  EXPECT_EQ(inPlace(*a), ascending) << "SortSortArray ascending";
  auto d = ArrayOf(keys);
  EXPECT_TRUE(SortSortArray(&*d, true, static_cast<int32_t>(n)));
  EXPECT_EQ(inPlace(*d), descending) << "SortSortArray descending";

  // The same sort twice gives the same item order for equal keys.
  auto again = ArrayOf(keys);
  again->SortEnumerator(static_cast<int32_t>(n));
  auto first = ArrayOf(keys);
  first->SortEnumerator(static_cast<int32_t>(n));
  EXPECT_TRUE(
      std::equal(first->Enumerator()->List(), first->Enumerator()->List() + n, again->Enumerator()->List()));

  // Every key is found in the sorted array, and FindEntries gives each item of its run.
  for (size_t i = 0; i < keys.size(); i += 37) {
    int32_t position;
    // Steps of 37 sample 27 of the 997 keys. This search needs a sorted array, which a has been
    // since SortSortArray; FindEntries instead works on first, whose items still hold the keys as
    // drawn.
    EXPECT_TRUE(FindInSortArray(&*a, keys[i], static_cast<int32_t>(n), position));
    TInt32List found;
    first->FindEntries(keys[i], &found, static_cast<int32_t>(n));
    EXPECT_EQ(found.Count(), std::count(keys.begin(), keys.end(), keys[i]));
  }
}

INSTANTIATE_TEST_SUITE_P(FieldTypes, SortsAgreeWithReference,
                         ::testing::Values(ftv::BruttoFormula, ftv::Real, ftv::ANSIString, ftv::Date,
                                           ftv::Integer),
                         [](const ::testing::TestParamInfo<int32_t>& p) {
                           return "Type" + std::to_string(p.param);
                         });

TEST(SortIndexWithProgress, NilArgumentsAndEmptyArrays) {
  TSortArray empty(0);
  TInt32List list;
  EXPECT_FALSE(SortIndexWithProgress(nullptr, &empty, false));
  EXPECT_FALSE(SortIndexWithProgress(&list, nullptr, false));
  // An empty array is a success with an empty list, while a null list or array is answered with
  // false.
  EXPECT_TRUE(SortIndexWithProgress(&list, &empty, true));
  EXPECT_EQ(list.Count(), 0);
}

}  // namespace
