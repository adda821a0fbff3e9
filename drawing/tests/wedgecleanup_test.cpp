#include "drawing/wedgecleanup.h"

#include <gtest/gtest.h>

#include <vector>

#include "drawing/tests/layoutmolecule.h"
#include "formats/inchiintf.h"
#include "formats/inchikey.h"

namespace {

struct BondState {
  int a1, a2, type;
  bool operator==(const BondState&) const = default;
};
std::vector<BondState> Bonds(const TSimpleMolecule& m) {
  std::vector<BondState> out;
  for (uint32_t b = 1; b <= m.FBond->NBonds(); ++b)
    out.push_back({m.FBond->AT(b, 1), m.FBond->AT(b, 2), m.FBond->TB(b)});
  return out;
}

AnsiString Key(const TSimpleMolecule& m) {
  AnsiString key;
  GetInChIKey(m, key, false);
  return key;
}

class CorrectWedgeBondsTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!LoadInChILibrary()) GTEST_SKIP() << "no InChI library";
  }
};

// C(F)(Cl)(Br)H drawn as a cross with the wedge on the fluorine bond. (Open Babel agrees on which
// moves keep the InChIKey.)
std::unique_ptr<TSimpleMolecule> Halomethane(float hx, float hy, float brx, float bry) {
  return LayoutMolecule({{6, 0, 0}, {9, 0, 1}, {17, -1, 0}, {35, brx, bry}, {1, hx, hy}},
                        {{1, 2, 9}, {1, 3}, {1, 4}, {1, 5}});
}

TEST_F(CorrectWedgeBondsTest, MovesAWedgeOntoTheHydrogenWhenTheKeyStays) {
  auto m = Halomethane(1, 0, 0, -1);  // hydrogen beside the wedge
  const AnsiString before = Key(*m);
  ASSERT_FALSE(before.empty());
  EXPECT_TRUE(CorrectWedgeBonds(*m));
  EXPECT_EQ(Bonds(*m), (std::vector<BondState>{{1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {1, 5, 10}}));
  EXPECT_EQ(Key(*m), before);
}

TEST_F(CorrectWedgeBondsTest, RestoresTheMoleculeWhenTheKeyWouldChange) {
  auto m = Halomethane(0, -1, 1, 0);  // hydrogen opposite the wedge: the move inverts the centre
  const auto bonds = Bonds(*m);
  EXPECT_FALSE(CorrectWedgeBonds(*m));
  EXPECT_EQ(Bonds(*m), bonds);
}

// Without a key to compare, a move is never taken as harmless. The any-bond of the second
// fragment keeps the InChI library from giving a key.
TEST_F(CorrectWedgeBondsTest, UndoesAMoveWhenNoKeyCanBeHad) {
  auto m = LayoutMolecule({{6, 0, 0}, {9, 0, 1}, {17, -1, 0}, {35, 0, -1}, {1, 1, 0}, {6, 5, 0}, {6, 6, 0}},
                          {{1, 2, 9}, {1, 3}, {1, 4}, {1, 5}, {6, 7, 8}});
  ASSERT_TRUE(Key(*m).empty());
  const auto bonds = Bonds(*m);
  EXPECT_FALSE(CorrectWedgeBonds(*m));
  EXPECT_EQ(Bonds(*m), bonds);
}

TEST_F(CorrectWedgeBondsTest, DropsAWedgeAtACentreWithTwoPairsOfEqualGroups) {
  // C(CH3)2(C2H5)2 with a wedge to one methyl.
  auto m = LayoutMolecule({{6, 0, 0}, {6, 0, 1}, {6, 0, -1}, {6, 1, 0}, {6, 2, 0}, {6, -1, 0}, {6, -2, 0}},
                          {{1, 2, 9}, {1, 3}, {1, 4}, {4, 5}, {1, 6}, {6, 7}});
  EXPECT_TRUE(CorrectWedgeBonds(*m));
  EXPECT_EQ(m->FBond->TB(1), 1);
}

TEST_F(CorrectWedgeBondsTest, MovesARingWedgeOfAThreeBondCarbonOffTheRing) {
  // A cyclohexane carbon carrying a methyl group or an explicit hydrogen as atom 7, with the
  // wedge on a ring bond: it goes to the chain bond with its own type, or to the hydrogen bond
  // with the other type, turned to start at the centre.
  struct Case {
    int element;
    BondState moved;
  };
  for (const Case& c : {Case{6, {1, 7, 10}}, Case{1, {1, 7, 9}}}) {
    auto m = LayoutMolecule({{6, 0, 0},
                             {6, 0.87f, 0.5f},
                             {6, 0.87f, 1.5f},
                             {6, 0, 2},
                             {6, -0.87f, 1.5f},
                             {6, -0.87f, 0.5f},
                             {c.element, 0, -1}},
                            {{1, 2, 10}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 1}, {7, 1}});
    EXPECT_TRUE(CorrectWedgeBonds(*m)) << c.element;
    EXPECT_EQ(Bonds(*m)[0], (BondState{1, 2, 1})) << c.element;
    EXPECT_EQ(Bonds(*m)[6], c.moved) << c.element;
  }
}

TEST_F(CorrectWedgeBondsTest, KeepsWavyBondsOnlyAtStereogenicDoubleBonds) {
  // (CH3)2C=CH-CH3: one end carries two equal groups, so the wavy bond means nothing.
  auto m = LayoutMolecule({{6, 0, 0}, {6, 1, 0}, {6, -0.5f, 0.87f}, {6, -0.5f, -0.87f}, {6, 1.5f, 0.87f}},
                          {{1, 2, 2}, {1, 3}, {1, 4}, {2, 5, 11}});
  EXPECT_TRUE(CorrectWedgeBonds(*m));
  EXPECT_EQ(m->FBond->TB(4), 1);
  // CH3-CH=CH-CH3: the wavy bond stays and nothing changes.
  auto b = LayoutMolecule({{6, 0, 0}, {6, 1, 0}, {6, 1.5f, 0.87f}, {6, -0.5f, 0.87f}},
                          {{1, 2, 2}, {2, 3}, {1, 4, 11}});
  const auto bonds = Bonds(*b);
  EXPECT_FALSE(CorrectWedgeBonds(*b));
  EXPECT_EQ(Bonds(*b), bonds);
}

}  // namespace
