#include "drawing/screenkeys.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <set>

#include "molecule/simplemolecule.h"

namespace {

struct BondSpec {
  int a1, a2, tb = 1;
};

std::unique_ptr<TSimpleMolecule> Build(std::initializer_list<int> elements,
                                       std::initializer_list<BondSpec> bonds) {
  auto m = std::make_unique<TSimpleMolecule>();
  m->FAtom->ReDim(static_cast<uint32_t>(elements.size()));
  uint32_t i = 0;
  for (int na : elements) {
    ++i;
    TSingleAtom rec{};
    TAtomArray::AtomZero(rec);
    m->FAtom->SetData(i, rec);
    m->FAtom->SetNA(i, static_cast<uint8_t>(na));
    m->FAtom->SetNV(i, TAtomTableLookups::ValencyOfAtom(na));
    m->FAtom->SetRX(i, 30.0f * static_cast<float>(i));
  }
  m->FBond->ReDim(static_cast<uint32_t>(bonds.size()));
  uint32_t k = 0;
  for (const BondSpec& b : bonds) {
    ++k;
    TSingleBond rec{};
    TBondArray::BondZero(rec);
    m->FBond->SetData(k, rec);
    m->FBond->SetTB(k, b.tb);
    m->FBond->SetAT(k, 1, static_cast<uint16_t>(b.a1));
    m->FBond->SetAT(k, 2, static_cast<uint16_t>(b.a2));
  }
  m->DefineConn();
  m->AllAboutCycles();
  return m;
}

std::set<int> Keys(TSimpleMolecule& m, bool queryMode) {
  uint8_t keys[ScreenKeyCount] = {};
  CalculateCountedScreenKeys(m, keys, queryMode);
  std::set<int> out;
  for (int k = 1; k <= ScreenKeyCount; ++k)
    if (keys[k - 1]) out.insert(k);
  return out;
}

}  // namespace

TEST(ScreenKeys, OneCarbonSetsNothing) {
  auto m = Build({6}, {});
  EXPECT_TRUE(Keys(*m, false).empty());
}

TEST(ScreenKeys, EthanolHydrogenKeysOnlyOutsideQueryMode) {
  auto m = Build({6, 6, 8}, {{1, 2}, {2, 3}});
  EXPECT_EQ(Keys(*m, false), (std::set<int>{139, 160, 164}));
  EXPECT_EQ(Keys(*m, true), (std::set<int>{164}));
}

TEST(ScreenKeys, RingsAromaticBondsAndHeteroCounts) {
  auto benzene = Build({6, 6, 6, 6, 6, 6}, {{1, 2, 2}, {2, 3}, {3, 4, 2}, {4, 5}, {5, 6, 2}, {6, 1}});
  EXPECT_EQ(Keys(*benzene, false), (std::set<int>{162, 165}));
  // Pyrimidine: two ring nitrogens.
  auto pyrimidine = Build({7, 6, 7, 6, 6, 6}, {{1, 2, 2}, {2, 3}, {3, 4, 2}, {4, 5}, {5, 6, 2}, {6, 1}});
  EXPECT_EQ(Keys(*pyrimidine, true), (std::set<int>{16, 120, 121, 137, 142, 161, 162, 165}));
  // Acetic acid: oxygens, hydroxyl, oxo.
  auto acid = Build({6, 6, 8, 8}, {{1, 2}, {2, 3, 2}, {2, 4}});
  EXPECT_EQ(Keys(*acid, false), (std::set<int>{139, 159, 160, 164}));
}

TEST(ScreenKeys, ElementTable) {
  struct Case {
    int element, key;
  };
  for (const Case c : {Case{9, 42}, Case{17, 103}, Case{35, 46}, Case{53, 27}, Case{85, 134}, Case{16, 88},
                       Case{15, 29}, Case{14, 20}, Case{5, 18}, Case{11, 35}, Case{29, 12}, Case{12, 10},
                       Case{26, 9}, Case{23, 7}, Case{60, 6}, Case{22, 5}, Case{92, 4}, Case{50, 3}}) {
    auto m = Build({6, c.element}, {{1, 2}});
    EXPECT_EQ(Keys(*m, true).count(c.key), 1u) << c.element;
  }
}
