// Structure lookups by key, screens and duplicate structures.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/tests/indextest.h"

namespace {

// Checks lookups by structure key, the stored screens and the lists of duplicate structures on
// small hand-made indexes. Append puts records, numbered from 1, into an unsorted tail, and
// SynchronizeAppended sorts them into the order; several tests look a key up in both states.
// Results arrive in a TInt32List, which is copied to a vector for comparison. Records with equal
// keys have no fixed sequence, so such results are sorted first or compared with the order itself.
std::vector<int32_t> Items(const TInt32List& L) {
  return std::vector<int32_t>(L.List(), L.List() + L.Count());
}

class IndexStructuresTest : public ::testing::Test, public TIndexedRecords {};

TEST_F(IndexStructuresTest, ASingleRecordIsFoundSortedOrInTheTail) {
  Append(KeyOf("ONE"), "a", 1, "");
  // The tail has to be tried first, since sorting the record in ends that state for the second
  // round.
  for (bool sorted : {false, true}) {
    SCOPED_TRACE(sorted ? "sorted" : "tail");
    if (sorted) Index.SynchronizeAppended();
    EXPECT_EQ(Index.StructurePresent(KeyOf("ONE")), 1);
    TInt32List found;
    Index.StructureIndexes(KeyOf("ONE"), found);
    EXPECT_EQ(Items(found), std::vector<int32_t>{1});
    EXPECT_EQ(Index.StructurePresent(KeyOf("TWO")), 0);
  }
}

TEST_F(IndexStructuresTest, OnlyKeysOf27CharactersAreLookedUp) {
  Append("", "a", 1, "");  // a record without a key: 27 zero bytes
  Append(KeyOf("AB"), "b", 2, "");
  Index.SynchronizeAppended();
  Append("", "c", 3, "");  // and one in the tail
  // The empty key and the 26 zero bytes are both prefixes of what the records without a key store,
  // so a comparison over the given length alone would wrongly find them. The others are a bare
  // 14-character start and a key one character too long.
  for (const AnsiString& key :
       {AnsiString(), KeyOf("AB").substr(0, 14), AnsiString(27, '\0').substr(0, 26), KeyOf("AB") + "X"}) {
    EXPECT_EQ(Index.StructurePresent(key), 0) << key.size();
    TInt32List found;
    Index.StructureIndexes(key, found);
    EXPECT_EQ(found.Count(), 0) << key.size();
  }
}

TEST_F(IndexStructuresTest, StructureIndexesGivesTheSortedRunThenTheTail) {
  for (const char* k : {"B", "A", "B", "C", "B"}) Append(KeyOf(k), "", 0, "");
  Index.SynchronizeAppended();
  Append(KeyOf("B"), "", 0, "");
  TInt32List found;
  // StructureIndexes adds to the list without clearing it, so a caller who wants only the new
  // records must pass an empty one.
  found.Add(99);  // kept
  Index.StructureIndexes(KeyOf("B"), found);
  ASSERT_EQ(found.Count(), 5);
  EXPECT_EQ(found.getAsLongint(0), 99);
  // Items 1 to 3 are the sorted run, whose inner sequence depends on the partition sort. Record 6,
  // still in the tail, must come after them.
  std::vector<int32_t> run(found.List() + 1, found.List() + 4);
  std::sort(run.begin(), run.end());
  EXPECT_EQ(run, (std::vector<int32_t>{1, 3, 5}));
  EXPECT_EQ(found.getAsLongint(4), 6);
  const int32_t r = Index.StructurePresent(KeyOf("B"));
  // Any record of the sorted run will do, but not 6: the order is consulted before the tail.
  EXPECT_TRUE(r == 1 || r == 3 || r == 5);
}

TEST_F(IndexStructuresTest, GetInChiKeyAndExactIdentity) {
  const AnsiString key = "ABCDEFGHIJKLMN-OPQRSTUVWX-Y";
  Append(key, "", 0, "");
  Append("", "", 0, "");
  EXPECT_EQ(Index.getInChiKey(1, 0), key);
  // A record without a key gives 27 zero bytes, not an empty string; the empty string below is the
  // answer for a field that holds no structures.
  EXPECT_EQ(Index.getInChiKey(2, 0), AnsiString(27, '\0'));
  EXPECT_EQ(Index.getInChiKey(1, kIxPlain), "");
  EXPECT_TRUE(Index.ExactStructuresIdentical(1, key, true));
  const AnsiString otherStereo = "ABCDEFGHIJKLMN-ZZZZZZZZZZ-Z";
  // With true the whole key must agree. With false a difference after the first 14 characters is
  // ignored, while the last key, which differs in the 14th, still fails.
  EXPECT_FALSE(Index.ExactStructuresIdentical(1, otherStereo, true));
  EXPECT_TRUE(Index.ExactStructuresIdentical(1, otherStereo, false));
  EXPECT_FALSE(Index.ExactStructuresIdentical(1, "ABCDEFGHIJKLMX-OPQRSTUVWX-Y", false));
}

TEST_F(IndexStructuresTest, IdSearchFindsAStructureOrEveryEqualText) {
  Append(KeyOf("K"), "ZED", 1, "");
  Append("", "ALPHA", 2, "");  // sorts first
  Append("", "ALPHA", 3, "");
  Index.SynchronizeAppended();
  TInt32List found;
  // Surrounding spaces are ignored. A structure key returns the record number itself, whereas a
  // text returns -1 and leaves its records in the list.
  EXPECT_EQ(Index.idSearch("  " + KeyOf("K") + " ", found), 1);
  EXPECT_EQ(Items(found), std::vector<int32_t>{1});
  EXPECT_EQ(Index.idSearch(" ALPHA", found), -1);
  std::vector<int32_t> alpha = Items(found);
  std::sort(alpha.begin(), alpha.end());
  EXPECT_EQ(alpha, (std::vector<int32_t>{2, 3}));
  // Texts appended since the rebuild are found too.
  Append("", "NEW", 4, "");
  EXPECT_EQ(Index.idSearch("NEW", found), -1);
  // The two records of the previous search are gone, so idSearch replaces the list's contents,
  // unlike StructureIndexes.
  EXPECT_EQ(Items(found), std::vector<int32_t>{4});
  EXPECT_EQ(Index.idSearch("   ", found), -1);
  EXPECT_EQ(found.Count(), 0);
}

TEST_F(IndexStructuresTest, Screens) {
  Append(KeyOf("A"), "", 0, "");
  Append(KeyOf("B"), "", 0, "");
  Append(KeyOf("C"), "", 0, "");
  // Screens with every bit set are what FindBadScreens and IsTemporaryScreens take for
  // placeholders.
  const uint32_t all[5] = {~0u, ~0u, ~0u, ~0u, ~0u};
  EXPECT_FALSE(Index.IsTemporaryScreens());
  // Room reserved for more records is not searched for placeholder screens.
  Index.ExpandCapacity(5);
  const TIndexDescriptor& d = *Of(kIxStructure);
  // Fills the reserved records, from 4 on, with what would pass for placeholders. A search that
  // ran to the capacity instead of the record count would report 4 here.
  for (uint32_t r = 4; r <= d.Structures->MaxIndex(); ++r) std::memset(d.Structures->ItemPtr(r), 0xFF, 52);
  EXPECT_EQ(Index.FindBadScreens(0), -1);
  Index.SaveStructureScreens(2, all);
  // A start below 1 begins at the first record, and a start of 3 passes over record 2.
  EXPECT_EQ(Index.FindBadScreens(-5), 2);
  EXPECT_EQ(Index.FindBadScreens(3), -1);
  Index.SaveStructureScreens(1, all);
  EXPECT_TRUE(Index.IsTemporaryScreens());
  // The query needs the lowest bit of the first word and the highest of the fifth. The value 3
  // covers the first, but "missing" lacks the second, so one word is enough to reject a record.
  const uint32_t query[5] = {1, 0, 0, 0, 0x80000000u};
  const uint32_t some[5] = {3, 0, 0, 0, 0x80000000u};
  const uint32_t missing[5] = {3, 0, 0, 0, 0};
  Index.SaveStructureScreens(3, some);
  EXPECT_TRUE(Index.SubstructureMightPresent(3, query));
  Index.SaveStructureScreens(3, missing);
  EXPECT_FALSE(Index.SubstructureMightPresent(3, query));
  const uint32_t none[5] = {};
  EXPECT_TRUE(Index.SubstructureMightPresent(3, none));
}

TEST_F(IndexStructuresTest, DuplicatesWithinOneDatabase) {
  // Three records of one key: the two after the run's first position are reported.
  for (const char* k : {"X", "Y", "X", "Z", "X"}) Append(KeyOf(k), "", 0, "");
  Append("", "", 0, "");
  Append("", "", 0, "");  // records without a key share the empty key
  TInt32List dubli, external;
  // Nothing has sorted the records yet, so the test relies on this call to do it, and reads the
  // order only afterwards.
  EXPECT_FALSE(Index.getStrDubliList(nullptr, dubli, nullptr));
  ASSERT_EQ(dubli.Count(), 3);
  const TInt32List& order = *Of(kIxStructure)->Order;
  std::vector<int32_t> xs;
  // Walks the order, not the record numbers, because the record spared from the list is the first
  // by position, which need not be the lowest number.
  for (int32_t p = 0; p < order.Count(); ++p)
    if (Index.getInChiKey(order.getAsLongint(p), 0) == KeyOf("X")) xs.push_back(order.getAsLongint(p));
  std::vector<int32_t> got = Items(dubli);
  std::sort(got.begin(), got.end());
  std::vector<int32_t> expected = {xs[1], xs[2], 0};
  // One of the two empty-key records (the later in the order).
  const int32_t emptyFirst = order.getAsLongint(0);
  expected[2] = emptyFirst == 6 ? 7 : 6;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(got, expected);
  EXPECT_EQ(std::count(got.begin(), got.end(), xs[0]), 0);
  // With itself as the other database: the same answer.
  EXPECT_FALSE(Index.getStrDubliList(&Index, external, nullptr));
  EXPECT_EQ(Items(external), Items(dubli));
}

TEST_F(IndexStructuresTest, DuplicatesBetweenTwoDatabases) {
  for (const char* k : {"P", "Q", "R", "S"}) Append(KeyOf(k), "", 0, "");
  TIndexedRecords other;
  for (const char* k : {"S", "T", "Q", "P"}) other.Append(KeyOf(k), "", 0, "");
  TInt32List mine, theirs;
  // P, Q and S are shared. True means that the lists pair up item by item: P is 1 here and 4
  // there, Q is 2 and 3, S is 4 and 1.
  EXPECT_TRUE(Index.getStrDubliList(&other.Index, mine, &theirs));
  EXPECT_EQ(Items(mine), (std::vector<int32_t>{1, 2, 4}));
  EXPECT_EQ(Items(theirs), (std::vector<int32_t>{4, 3, 1}));  // paired, by this database's records
  // A key twice on one side: false, each list sorted on its own.
  other.Append(KeyOf("Q"), "", 0, "");
  // Q now matches records 3 and 5 of the other database but is listed once here, so the lists
  // differ in length and can't be read as pairs.
  EXPECT_FALSE(Index.getStrDubliList(&other.Index, mine, &theirs));
  EXPECT_EQ(Items(mine), (std::vector<int32_t>{1, 2, 4}));
  EXPECT_EQ(Items(theirs), (std::vector<int32_t>{1, 3, 4, 5}));
}

}  // namespace
