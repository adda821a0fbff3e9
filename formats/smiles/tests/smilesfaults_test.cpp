// SMILES that once crashed or misread: ring labels against the rules of SMILES, more bonds at an
// atom than the model holds, structure keys of more atoms than the InChI limit, and a large fused
// ring system that the layout must finish.

#include <gtest/gtest.h>

#include <string>

#include "drawing/layerservices.h"
#include "formats/inchiintf.h"
#include "formats/inchikey.h"
#include "formats/smiles/smilesparser.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/exception.h"

namespace {

struct TFaultCase {
  const char* Name;
  std::string Text;
  const char* Message;  // a part of the error's text
};

void PrintTo(const TFaultCase& c, std::ostream* os) {
  *os << c.Name;
}

class SmilesFaults : public testing::TestWithParam<TFaultCase> {};

TEST_P(SmilesFaults, FailWithAClearErrorAndLeaveTheMolecule) {
  const TFaultCase& c = GetParam();
  for (const bool layout : {false, true}) {
    TSimpleMolecule m;
    ASSERT_TRUE(SmilesToMolecule("CO", m, false));
    try {
      SmilesToMolecule(c.Text, m, layout);
      ADD_FAILURE() << "read without an error";
    } catch (const EConvertError& e) {
      EXPECT_NE(std::string(e.Message()).find(c.Message), std::string::npos) << e.Message();
    }
    EXPECT_EQ(m.FAtom->NAtoms(), 2u);
  }
}

// A chain written as branches in branches, depth levels deep.
std::string Nested(int depth) {
  std::string s = "C";
  for (int k = 0; k < depth; ++k) s += "(C";
  return s + std::string(static_cast<std::size_t>(depth), ')');
}

std::string Branches(int doubles) {
  std::string s = "C";
  for (int k = 0; k < doubles; ++k) s += "(=C)";
  return s + "(C)(C)";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SmilesFaults,
    testing::Values(TFaultCase{"label_closed_on_its_own_atom", "C11", "closes on the atom that opened it"},
                    TFaultCase{"label_on_its_own_atom_in_a_ring", "C1CC22C1",
                               "closes on the atom that opened it"},
                    TFaultCase{"two_labels_bond_one_pair", "C12C12", "a second time"},
                    TFaultCase{"label_repeats_the_chain_bond", "C1C1", "a second time"},
                    TFaultCase{"twenty_double_branches", Branches(20), "has more than 20 bonds"},
                    TFaultCase{"nineteen_double_branches", Branches(19), "has more than 20 bonds"},
                    TFaultCase{"nested_branches",
                               "C(((=((((((((((((((((((((((())))C)C)C)C)C)C)C)C)C)C)C)C)C)C)C)C)C)C)C)C)C)C)",
                               "has more than 20 bonds"},
                    TFaultCase{"branches_nested_too_deep", Nested(1001), "nested deeper than 1000"},
                    TFaultCase{"branches_nested_beyond_the_stack", Nested(200000), "nested deeper than 1000"}),
    [](const auto& p) { return std::string(p.param.Name); });

TEST(SmilesLimits, TwentyBondsAtOneAtomRead) {
  TSimpleMolecule m;
  ASSERT_TRUE(SmilesToMolecule(Branches(18), m, true));
  m.DefineConn();
  EXPECT_EQ(m.FAtom->NB(1), 20);
  EXPECT_EQ(m.FBond->NBonds(), 20u);
}

TEST(SmilesLimits, BranchesNested1000DeepRead) {
  TSimpleMolecule m;
  ASSERT_TRUE(SmilesToMolecule(Nested(1000), m, false));
  EXPECT_EQ(m.FAtom->NAtoms(), 1001u);
  EXPECT_EQ(m.FBond->NBonds(), 1000u);
}

// More atoms than the InChI limit: the key falls back to the structure codes, which must size their
// tables by the molecule.
TEST(SmilesLimits, StructureKeyOfMoreThan2000Atoms) {
  ASSERT_TRUE(LoadInChILibrary());
  RegisterDrawingLayerServices();
  std::string benzenes;
  for (int k = 0; k < 340; ++k) benzenes += (k ? "." : "") + std::string("c1ccccc1");
  for (const std::string& text : {"CC" + std::string(2001, 'c'), benzenes}) {
    AnsiString key;
    SmilesToInChIKey(text, InChIAtomLimit, key);
    EXPECT_EQ(key.size(), 27u) << text.substr(0, 20);
  }
}

// A ladder of 98 fused four-membered rings, each of 99 labels opened once and closed once: no
// layout template fits it, and the search for one must give up in time for the rule layout.
TEST(SmilesLimits, LargeFusedRingSystemLaysOut) {
  std::string ladder = "CC";
  for (int pass = 0; pass < 2; ++pass)
    for (int label = 1; label <= 99; ++label)
      ladder += "C" + (label < 10 ? std::to_string(label) : "%" + std::to_string(label));
  TSimpleMolecule m;
  ASSERT_TRUE(SmilesToMolecule(ladder, m, true));
  ASSERT_EQ(m.FAtom->NAtoms(), 200u);
  EXPECT_EQ(m.FBond->NBonds(), 200u - 1 + 99);
  float minX = m.FAtom->RX(1), maxX = minX;
  for (uint32_t a = 2; a <= 200; ++a)
    minX = std::min(minX, m.FAtom->RX(a)), maxX = std::max(maxX, m.FAtom->RX(a));
  EXPECT_GT(maxX, minX);
}

}  // namespace
