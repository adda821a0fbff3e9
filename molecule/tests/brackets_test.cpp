// Brackets and the auxiliary work arrays.

#include "molecule/brackets.h"

#include <gtest/gtest.h>

#include "molecule/auxarrays.h"

namespace {

// Checks the bracket table with its type descriptions, then the work arrays used beside it. Each
// test fills a fresh object through 1-based setters and reads it back, so ignored writes show as
// unchanged or zero values. No state passes between tests.
TEST(Brackets, NewBracketIsAStructureRepeatingUnit) {
  TBracketArray brackets(1, 0);
  EXPECT_EQ(brackets.BT(1), 16);
  EXPECT_EQ(brackets.UT(1), 1);
  EXPECT_EQ(brackets.GroupNo(1), 110);
  EXPECT_EQ(TBracketArray::GetBracketDescription(16), "SRU");
  EXPECT_EQ(TBracketArray::GetBracketAbbreviation(16), "n");
  EXPECT_TRUE(TBracketArray::GetBracketIsPolymer(16));
}

// Codes 0 and 17 lie just outside the type range and count as no polymer.
TEST(Brackets, TypeTable) {
  int polymers = 0;
  for (int t = 1; t <= 16; ++t) polymers += TBracketArray::GetBracketIsPolymer(t);
  EXPECT_EQ(polymers, 9);
  EXPECT_FALSE(TBracketArray::GetBracketIsPolymer(17));
  EXPECT_FALSE(TBracketArray::GetBracketIsPolymer(0));
  EXPECT_EQ(TBracketArray::GetBracketDescription(0), "");
  EXPECT_EQ(TBracketArray::GetBracketDescription(4), "copolymer,alternating");
  EXPECT_EQ(TBracketArray::GetBracketAbbreviation(8), "");
  EXPECT_EQ(TBracketArray::GetBracketAbbreviation(15), "#");
}

TEST(Brackets, CrossingAtomsIgnoreBadWrites) {
  TBracketArray brackets(1, 0);
  brackets.SetBOND1(1, 1, 4);
  brackets.SetBOND1(1, 3, 9);
  // Atom 0 is refused, so the 4 written earlier stays.
  brackets.SetBOND1(1, 1, 0);
  brackets.SetBOND2(1, 2, 6);
  EXPECT_EQ(brackets.BOND1(1, 1), 4);
  EXPECT_EQ(brackets.BOND1(1, 3), 0);
  EXPECT_EQ(brackets.BOND2(1, 2), 6);
}

TEST(AuxArrays, BondConnectionGuardsItsLists) {
  TBondConnection bk(2, 0);
  bk.SetNB(1, 3);
  // A count of 21 is ignored and 3 stays, whereas the atom table lowers 25 to 20.
  bk.SetNB(1, 21);
  EXPECT_EQ(bk.NB(1), 3);
  bk.SetBN(1, 20, 9);
  bk.SetBN(1, 2, 0);
  bk.SetBN(1, 21, 9);
  EXPECT_EQ(bk.BN(1, 20), 9);
  EXPECT_EQ(bk.BN(1, 21), 0);
}

TEST(AuxArrays, EqualMatrixKeepsItsStorage) {
  TEqualMatrix m(5, 5);
  m.SetData(5, 5, true);
  // 3 x 4 needs 12 cells, so the 25 allocated ones are kept, but all are cleared.
  m.ChangeIndexes(3, 4);
  EXPECT_EQ(m.MaxIndex(), 25u);
  EXPECT_EQ(m.Index1Max(), 3);
  EXPECT_EQ(m.Index2Max(), 4);
  for (uint32_t i = 1; i <= 25; ++i) EXPECT_EQ(*m.ItemPtr(i), 0);
  // Cells lie row by row using the new width: (2 - 1) * 4 + 1 = 5.
  m.SetData(2, 1, true);
  EXPECT_EQ(*m.ItemPtr(5), 1);
  EXPECT_TRUE(m.Data(2, 1));
  // 36 cells exceed the storage, so it grows; old contents are lost here too.
  m.ChangeIndexes(6, 6);
  EXPECT_EQ(m.MaxIndex(), 36u);
  EXPECT_FALSE(m.Data(2, 1));
}

TEST(AuxArrays, ScalarAndCenter) {
  TScalar s(1, 0);
  s.SetRef(1, 50, 7);
  // Slot 50 is the last one; the write to 51 is dropped.
  s.SetRef(1, 51, 7);
  EXPECT_EQ(s.Ref(1, 50), 7);
  EXPECT_EQ(s.Ref(1, 51), 0);
  EXPECT_EQ(s.ItemSize(), 302u);
  TCenter c(1, 0);
  c.SetCSize(1, 6);
  EXPECT_EQ(c.CSize(1), 6);
}

TEST(AuxArrays, AllItemsMatched) {
  TListar l1(3), l2(2);
  for (uint32_t i = 1; i <= 3; ++i) l1.PutData(i, 1);
  l2.PutData(1, 1);
  l2.PutData(2, 0);
  EXPECT_FALSE(AllItemsMatched(l1, l2, 0, 0));
  EXPECT_TRUE(AllItemsMatched(l1, l2, 3, 0));
  EXPECT_TRUE(AllItemsMatched(l1, l2, 3, 1));
  EXPECT_FALSE(AllItemsMatched(l1, l2, 3, 2));
  l1.PutData(2, 2);
  EXPECT_FALSE(AllItemsMatched(l1, l2, 3, 0));
}

}  // namespace
