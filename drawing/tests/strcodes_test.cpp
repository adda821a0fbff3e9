/*
 * Checks the codes computed for molecules and for lists of fragment code pairs. Chain supplies
 * small linear molecules for UniqueSymbolCode, while Codes and Pairs turn literal pairs into the
 * list that sorting and merging change in place, and back into vectors that can be compared.
 * Atoms, bonds and list items are numbered from 1 throughout. SecondSymbolCode takes its pairs
 * directly, in no particular order.
 */
#include "drawing/strcodes.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include "core/virtarray.h"
#include "molecule/simplemolecule.h"

namespace {

// Needs at least one element, since the bond count is the size minus 1 in unsigned arithmetic.
// Charges go to atoms 1, 2 and so on and may stop early; {0, 0, -1} charges atom 3.
std::unique_ptr<TSimpleMolecule> Chain(std::initializer_list<int> elements,
                                       std::initializer_list<int> charges = {}) {
  auto m = std::make_unique<TSimpleMolecule>();
  m->FAtom->ReDim(static_cast<uint32_t>(elements.size()));
  uint32_t i = 0;
  for (int na : elements) {
    ++i;
    TSingleAtom rec{};
    TAtomArray::AtomZero(rec);
    m->FAtom->SetData(i, rec);
    m->FAtom->SetNA(i, static_cast<uint8_t>(na));
    m->FAtom->SetRX(i, 30.0f * static_cast<float>(i));
  }
  i = 0;
  for (int nc : charges) m->FAtom->SetNC(++i, nc);
  m->FBond->ReDim(static_cast<uint32_t>(elements.size()) - 1u);
  for (uint32_t b = 1; b < elements.size(); ++b) {
    TSingleBond rec{};
    TBondArray::BondZero(rec);
    m->FBond->SetData(b, rec);
    m->FBond->SetAT(b, 1, static_cast<uint16_t>(b));
    m->FBond->SetAT(b, 2, static_cast<uint16_t>(b + 1));
  }
  m->DefineConn();
  return m;
}

std::unique_ptr<TVirtArray> Codes(std::initializer_list<TFragmentCode> pairs) {
  auto list = std::make_unique<TVirtArray>(0, sizeof(TFragmentCode));
  for (const TFragmentCode& p : pairs) list->Append(&p, 1);
  return list;
}

std::vector<std::pair<int, int>> Pairs(const TVirtArray& list) {
  std::vector<std::pair<int, int>> out;
  for (uint32_t i = 1; i <= list.MaxIndex(); ++i) {
    TFragmentCode p;
    list.GetItem(i, &p);
    out.emplace_back(p.C1, p.C2);
  }
  return out;
}

}  // namespace

TEST(StructureCodes, UniqueSymbolOfSingleAtoms) {
  auto sodium = Chain({11});
  sodium->FBond->ReDim(0);
  sodium->FAtom->SetNC(1, 1);
  EXPECT_EQ(UniqueSymbolCode(*sodium, 2), 1);
  // With the charge cleared first, the 100 comes from RL alone.
  sodium->FAtom->SetNC(1, 0);
  sodium->FAtom->SetRL(1, 1);
  EXPECT_EQ(UniqueSymbolCode(*sodium, 2), 100);
  auto carbon = Chain({6});
  EXPECT_EQ(UniqueSymbolCode(*carbon, 2), 0);
  EXPECT_EQ(UniqueSymbolCode(TSimpleMolecule(), 2), 0);
}

TEST(StructureCodes, UniqueSymbolIgnoresNumberingAndSeesConstitution) {
  const int32_t ethanol = UniqueSymbolCode(*Chain({6, 6, 8}), 2);
  EXPECT_EQ(UniqueSymbolCode(*Chain({8, 6, 6}), 2), ethanol);
  EXPECT_NE(UniqueSymbolCode(*Chain({6, 8, 6}), 2), ethanol);
  EXPECT_NE(UniqueSymbolCode(*Chain({6, 6, 8}, {0, 0, -1}), 2), ethanol);
  EXPECT_NE(ethanol, 0);
}

TEST(StructureCodes, SortFragmentCodesOrdersAndRemovesRepeats) {
  // First codes compare as signed numbers, so -2 precedes 5; ties go by the second code.
  auto list = Codes({{5, 1}, {-2, 9}, {5, 0}, {5, 1}, {-2, 9}});
  SortFragmentCodes(*list);
  EXPECT_EQ(Pairs(*list), (std::vector<std::pair<int, int>>{{-2, 9}, {5, 0}, {5, 1}}));
  TVirtArray empty(0, sizeof(TFragmentCode));
  SortFragmentCodes(empty);
  EXPECT_EQ(empty.MaxIndex(), 0u);
}

TEST(StructureCodes, SecondSymbolKeepsTheLastPairOfEachSecondCode) {
  // By second code: (3,4) (1,5) (2,5); (1,5) goes, its second code repeating in the next pair.
  const int32_t expected = static_cast<int32_t>(((((3u << 16) ^ 0u) ^ 4u) ^ (2u << 16)) ^ 5u);
  // The running value is 0x30004 after (3,4), then 0x10004 and 0x10001 with (2,5), that is 65537.
  // Keeping (1,5) as well would give 4.
  EXPECT_EQ(SecondSymbolCode({{2, 5}, {3, 4}, {1, 5}}), expected);
  EXPECT_EQ(SecondSymbolCode({}), 0);
  // Wrapping: a negative first code shifts its low bits out.
  EXPECT_EQ(SecondSymbolCode({{-1, 0}}), static_cast<int32_t>(0xFFFF0000u));
}

TEST(StructureCodes, MergeAppendsOnlyPairsBeyondTheMoleculeListLength) {
  TVirtArray molecule(0, sizeof(TFragmentCode));
  // The list is still empty, so both pairs lie beyond its length and are appended. After that its
  // length is 2, and the next merge starts adding at the third pair.
  MergeFragmentCodes(molecule, *Codes({{1, 1}, {2, 2}}));
  EXPECT_EQ(Pairs(molecule), (std::vector<std::pair<int, int>>{{1, 1}, {2, 2}}));
  // The second fragment's first two pairs are compared with its own first two and never added.
  MergeFragmentCodes(molecule, *Codes({{1, 1}, {5, 5}, {9, 9}}));
  EXPECT_EQ(Pairs(molecule), (std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {9, 9}}));
}
