/*
 * Reads short SMILES texts and checks the molecule, the coordinates and the structure key that
 * come out. The grammar cases are read without layout and compared by atom count and bond types;
 * other tests follow bracket atoms, failed reads, wavy bonds, wedges and the spacing of laid-out
 * atoms. BondTypes gives the bond tests a comparison that ignores the order in which bonds were
 * stored. Tests that work with keys load the InChI library first, and the test that fixes the
 * random seed must release it, since the seed is not part of a molecule.
 */
#include "formats/smiles/smilesparser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "formats/inchiintf.h"
#include "molecule/randomsource.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/exception.h"

namespace {

// Bond types as a sorted list, for structure comparisons that do not depend on bond order.
std::vector<int> BondTypes(const TSimpleMolecule& m) {
  std::vector<int> types;
  for (uint32_t b = 1; b <= m.FBond->NBonds(); ++b) types.push_back(m.FBond->TB(b));
  std::sort(types.begin(), types.end());
  return types;
}

// Types must stand in ascending order: the test sorts only the molecule's bond types before it
// compares the vectors, so {2, 1} would fail for a structure that was read correctly.
struct TSmilesCase {
  const char* Text;
  uint32_t Atoms;
  std::vector<int> Types;  // sorted bond types
};

class SmilesGrammar : public testing::TestWithParam<TSmilesCase> {};

TEST_P(SmilesGrammar, ReadsAtomsAndBonds) {
  const TSmilesCase& c = GetParam();
  TSimpleMolecule m;
  // Read without layout, which can itself change bond types by taking wavy bonds away.
  ASSERT_TRUE(SmilesToMolecule(c.Text, m, false));
  EXPECT_EQ(m.FAtom->NAtoms(), c.Atoms);
  EXPECT_EQ(BondTypes(m), c.Types);
}

// The first three texts succeed with no atoms; they are not failures. A blank after the first
// atoms ends the structure, so "CC CC" has two atoms. A ring bond's order may stand at either
// digit. In "C10CC1CC0" four chain bonds and the closures 1-3 and 1-5 make six bonds. Aromatic
// rings come out as alternating single and double bonds, so benzene has three of each.
INSTANTIATE_TEST_SUITE_P(
    Cases, SmilesGrammar,
    testing::Values(TSmilesCase{"", 0, {}}, TSmilesCase{" CC", 0, {}}, TSmilesCase{"1CC", 0, {}},
                    TSmilesCase{"CC(=O)O", 4, {1, 1, 2}}, TSmilesCase{"C1CCCCC1", 6, {1, 1, 1, 1, 1, 1}},
                    TSmilesCase{"C=1CCCCC1", 6, {1, 1, 1, 1, 1, 2}},
                    TSmilesCase{"C1CCCCC=1", 6, {1, 1, 1, 1, 1, 2}}, TSmilesCase{"C%12CC%12", 3, {1, 1, 1}},
                    TSmilesCase{"C0CC0", 3, {1, 1, 1}},
                    // "C10" opens labels 1 and 0; a label closed and written again opens anew.
                    TSmilesCase{"C10CC1CC0", 5, {1, 1, 1, 1, 1, 1}},
                    TSmilesCase{"C1CC11CC1", 5, {1, 1, 1, 1, 1, 1}}, TSmilesCase{"C(C)1CC1", 4, {1, 1, 1, 1}},
                    TSmilesCase{"CC#N", 3, {1, 3}}, TSmilesCase{"C.C", 2, {}}, TSmilesCase{"CC CC", 2, {1}},
                    TSmilesCase{"c1ccccc1", 6, {1, 1, 1, 2, 2, 2}},
                    TSmilesCase{"Cc1cc[nH]c1", 6, {1, 1, 1, 1, 2, 2}},
                    TSmilesCase{"CSc1ccccc1", 8, {1, 1, 1, 1, 1, 2, 2, 2}}));

TEST(SmilesToMolecule, BracketAtomsCarryChargeIsotopeHydrogensAndRadicals) {
  TSimpleMolecule a, b;
  ASSERT_TRUE(SmilesToMolecule("[Fe+++]", a, false));
  ASSERT_TRUE(SmilesToMolecule("[Fe+3]", b, false));
  EXPECT_EQ(a.FAtom->NC(1), 3);
  EXPECT_EQ(b.FAtom->NC(1), 3);
  ASSERT_TRUE(SmilesToMolecule("[O--]", a, false));
  EXPECT_EQ(a.FAtom->NC(1), -2);

  ASSERT_TRUE(SmilesToMolecule("[13CH4]", a, false));
  // IZ holds the difference from the usual mass and not the mass number: 13 for carbon, whose
  // usual mass is 12, gives 1.
  EXPECT_EQ(a.FAtom->IZ(1), 1);
  EXPECT_EQ(a.GetImplicitNH(1), 4);

  // A bracket atom has just the hydrogens written for it. Two hydrogens and one bond use three of
  // carbon's four valences, which leaves one radical electron; the second carbon, without
  // brackets, is filled up and has none.
  ASSERT_TRUE(SmilesToMolecule("[CH2]C", a, false));
  EXPECT_EQ(a.FAtom->RadVal(1), 1);
  EXPECT_EQ(a.FAtom->RadVal(2), 0);

  ASSERT_TRUE(SmilesToMolecule("[NH4+]", a, false));
  EXPECT_EQ(a.GetImplicitNH(1), 4);
  ASSERT_TRUE(SmilesToMolecule("[Sc]", a, false));
  EXPECT_EQ(a.FAtom->NA(1), TAtomArray::PositionOfAtom("Sc"));
  ASSERT_TRUE(SmilesToMolecule("Sc", a, false));  // sulfur and an aromatic carbon
  EXPECT_EQ(a.FAtom->NA(1), 16);
  ASSERT_TRUE(SmilesToMolecule("[se]1cccc1", a, false));
  EXPECT_EQ(a.FAtom->NA(1), 34);
}

// One molecule serves the whole test, so the three atoms of "CCO" must survive each failed read,
// whether it ends in false or in an exception.
TEST(SmilesToMolecule, FailuresLeaveTheMoleculeAsItWas) {
  TSimpleMolecule m;
  ASSERT_TRUE(SmilesToMolecule("CCO", m, false));
  for (const char* bad : {"CC)C", "C*C", "C(C", "C:C", "C$C"}) {
    EXPECT_FALSE(SmilesToMolecule(bad, m, false)) << bad;
    EXPECT_EQ(m.FAtom->NAtoms(), 3u) << bad;
  }
  // Symbols that name no element throw instead of returning false, so a direct caller has to deal
  // with both kinds of failure.
  EXPECT_THROW(SmilesToMolecule("Xc", m, false), EConvertError);
  EXPECT_THROW(SmilesToMolecule("[Qq]", m, false), EConvertError);
  EXPECT_EQ(m.FAtom->NAtoms(), 3u);
}

// Geometry written with "/" and "\\" is read (smilesgeometry_test.cpp); without it, it stays open.
TEST(SmilesToMolecule, DoubleBondGeometryWithoutMarksIsLeftOpen) {
  TSimpleMolecule trans, plain;
  ASSERT_TRUE(SmilesToMolecule("C/C=C/C", trans, false));
  ASSERT_TRUE(SmilesToMolecule("CC=CC", plain, false));
  // With marks both outer bonds stay single. Without them one of the two gets type 11, which
  // records that the geometry is open.
  EXPECT_EQ(BondTypes(trans), (std::vector<int>{1, 1, 2}));
  EXPECT_EQ(BondTypes(plain), (std::vector<int>{1, 2, 11}));
  ASSERT_TRUE(SmilesToMolecule("C1CC=CCC1", plain, false));  // ring double bonds stay as they are
  EXPECT_EQ(BondTypes(plain), (std::vector<int>{1, 1, 1, 1, 1, 2}));
}

// The layout takes a wavy bond away where its double bond cannot be E or Z, unless the structure
// key then gains stereo: in the quinoid dye (NSC 5006) the ring end's two sides look alike, but the
// drawn imine makes the double bond stereogenic to the key, so its wavy bond stays.
TEST(SmilesToMolecule, LayoutTakesAWavyBondAwayOnlyWhereTheKeyStaysTheSame) {
  if (!LoadInChILibrary()) GTEST_SKIP() << "no InChI library";
  const auto wavy = [](const char* smiles) {
    TSimpleMolecule m;
    EXPECT_TRUE(SmilesToMolecule(smiles, m, true));
    const std::vector<int> types = BondTypes(m);
    return std::count(types.begin(), types.end(), btWedgeEither);
  };
  // One end of this double bond carries two methyl groups, so exchanging them changes nothing and
  // no wavy bond is needed. In the next text both ends have two different neighbours.
  EXPECT_EQ(wavy("CC(C)=CC"), 0);
  EXPECT_EQ(wavy("CC=CC"), 1);
  EXPECT_EQ(wavy("CC1=C(N)C=CC(=C1)C(C2=CC=C(N)C=C2)=C3C=CC(=N)C=C3"), 1);
}

TEST(SmilesToMolecule, LayoutGivesEveryAtomCoordinates) {
  TSimpleMolecule m;
  ASSERT_TRUE(SmilesToMolecule("CC(C)Cc1ccc(cc1)C(C)C(=O)O", m, true));
  const TAtomArray& a = *m.FAtom;
  const float len = m.AverageBondLength();
  // With a length of zero the bond checks below would pass even with all atoms at one point.
  ASSERT_GT(len, 0.0f);
  for (uint32_t b = 1; b <= m.FBond->NBonds(); ++b)
    EXPECT_NEAR(m.BondLength(static_cast<uint16_t>(b)), len, 0.2f * len);
  for (uint32_t i = 1; i <= a.NAtoms(); ++i)
    for (uint32_t j = i + 1; j <= a.NAtoms(); ++j) {
      // Squares are compared, so the factor 0.25 stands for half a bond length: no two atoms,
      // bonded or not, may be closer than that.
      const float dx = a.RX(i) - a.RX(j), dy = a.RY(i) - a.RY(j);
      EXPECT_GT(dx * dx + dy * dy, 0.25f * len * len) << i << " " << j;
    }
}

TEST(SmilesToMolecule, DoubleBondsWithoutWrittenGeometryAreLaidOutUncrowded) {
  // Imines and azo compounds with ortho groups: drawn cis, their rings would lie on each other.
  for (const char* smiles :
       {"COC1=CC=C(C=C1)C=NC2=C(O)C=CC=C2", "C1=CC=C(C=C1)C=NC(N=CC2=CC=CC=C2)C3=CC=CC=C3",
        "OC1=C(N=NC2=C3C=CC=CC3=CC=C2)C4=C(C=C(C=C4)S(O)(=O)=O)C=C1S(O)(=O)=O"})
    for (uint32_t seed = 1; seed <= 8; ++seed) {
      // A fixed seed before each read makes a failure repeatable from the seed in its message.
      SetMoleculeRandomSeed(seed);
      TSimpleMolecule m;
      ASSERT_TRUE(SmilesToMolecule(smiles, m, true));
      const float len = m.AverageBondLength();
      float closest = 1e9f;
      for (uint32_t i = 1; i <= m.FAtom->NAtoms(); ++i)
        for (uint32_t j = i + 1; j <= m.FAtom->NAtoms(); ++j)
          closest =
              std::min(closest, std::hypot(m.FAtom->RX(i) - m.FAtom->RX(j), m.FAtom->RY(i) - m.FAtom->RY(j)));
      EXPECT_GT(closest, 0.5f * len) << smiles << " seed " << seed;
    }
  // Gives up the fixed seed; otherwise later tests in the same process would start from the state
  // this one left.
  SetMoleculeRandomSeed(std::nullopt);
}

TEST(SmilesToMolecule, ChiralityGivesAWedgeOfOppositeSenseForTheMirrorImage) {
  TSimpleMolecule r, s;
  ASSERT_TRUE(SmilesToMolecule("N[C@@H](C)C(=O)O", r, false));
  ASSERT_TRUE(SmilesToMolecule("N[C@H](C)C(=O)O", s, false));
  // Packs bond number and wedge type into one integer, so that one comparison covers both: bond 2
  // with type t gives 200 + t.
  auto wedges = [](const TSimpleMolecule& m) {
    std::vector<int> w;
    for (uint32_t b = 1; b <= m.FBond->NBonds(); ++b)
      if (m.FBond->TB(b) == btWedgeUp || m.FBond->TB(b) == btWedgeDown)
        w.push_back(static_cast<int>(b) * 100 + m.FBond->TB(b));
    return w;
  };
  ASSERT_EQ(wedges(r).size(), 1u);
  ASSERT_EQ(wedges(s).size(), 1u);
  EXPECT_NE(wedges(r), wedges(s));
}

TEST(SmilesToInChIKey, GivesStandardKeysAndEmptyOnFailure) {
  ASSERT_TRUE(LoadInChILibrary());
  AnsiString key;
  SmilesToInChIKey("CCO", 999, key);
  EXPECT_EQ(key, "LFQSCWFLJHTTHZ-UHFFFAOYSA-N");
  SmilesToInChIKey("c1ccccc1", 999, key);
  EXPECT_EQ(key, "UHOVQNZJYSORNB-UHFFFAOYSA-N");
  SmilesToInChIKey("N[C@@H](C)C(=O)O", 999, key);
  EXPECT_EQ(key, "QNAYBMKLOCPYGJ-REOHCLBHSA-N");  // L-alanine
  // The variable still holds the key of the previous call, so the empty result shows that a
  // failure clears it. "Xc", which makes SmilesToMolecule throw, also ends in an empty key here.
  SmilesToInChIKey("CC)C", 999, key);
  EXPECT_TRUE(key.empty());
  SmilesToInChIKey("Xc", 999, key);
  EXPECT_TRUE(key.empty());
}

// A true result does not promise a readable structure: "C*C" passes here, while SmilesToMolecule
// refuses it. The reverse holds too, as "1CC" is no SMILES string here but reads as an empty
// molecule.
TEST(IsSmilesString, TestsSyntaxOnly) {
  struct {
    const char* Text;
    bool Expected;
  } cases[] = {{"CCO", true},   {"c1ccccc1", true}, {"[Na+].[Cl-]", true}, {"C*C", true},
               {"[se]", false}, {"CH4", false},     {"", false},           {"Hello", false},
               {"1CC", false},  {"C[Zz]", false},   {"ClCBr", true},       {"C[C", false}};
  for (const auto& c : cases) EXPECT_EQ(IsSmilesString(c.Text), c.Expected) << c.Text;
  EXPECT_TRUE(IsSmilesOrganicSymbol("Cl"));
  EXPECT_FALSE(IsSmilesOrganicSymbol("cl"));
  EXPECT_FALSE(IsSmilesOrganicSymbol("Na"));
}

TEST(FindClosingBracket, CountsNestingOfOneKind) {
  // Positions count from 1. The bracket at 2 is matched at 10, after the inner pair at 4 and 6; 0
  // means that it is never closed.
  EXPECT_EQ(FindClosingBracket("C(C(C)[C])C", 2), 10);
  EXPECT_EQ(FindClosingBracket("C(C(C)", 2), 0);
  // Only brackets of the starting kind are counted, so the open round one is passed over. A start
  // that is not on a bracket throws.
  EXPECT_EQ(FindClosingBracket("[C(]", 1), 4);
  EXPECT_THROW(FindClosingBracket("C(C)", 1), EConvertError);
}

}  // namespace
