// Stereocentres written in SMILES: the configuration follows the order of the centre's neighbours
// in the text (the atom before it, its hydrogen, its ring-closure digits, then its branches). Each
// structure key is compared with the one Open Babel gives for the same text, run here.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "formats/inchiintf.h"
#include "formats/inchikey.h"
#include "formats/smiles/smilesparser.h"
#include "formats/smiles/tests/openbabelkeys.h"

namespace {

using smiles_test::OpenBabelKey;

struct TStereoCase {
  const char* Name;
  const char* Smiles;
};

void PrintTo(const TStereoCase& c, std::ostream* os) {
  *os << c.Name;
}

class SmilesStereo : public testing::TestWithParam<TStereoCase> {};

TEST_P(SmilesStereo, KeyEqualsOpenBabels) {
  ASSERT_TRUE(LoadInChILibrary());
  const std::string reference = OpenBabelKey(GetParam().Smiles);
  if (reference.empty()) GTEST_SKIP() << "Open Babel is not installed";
  for (const bool layout : {false, true}) {
    AnsiString key;
    if (layout) {
      TSimpleMolecule m;
      ASSERT_TRUE(SmilesToMolecule(GetParam().Smiles, m, true));
      key = GetStructureKey(m, 999, false);
    } else {
      SmilesToInChIKey(GetParam().Smiles, 999, key);
    }
    EXPECT_EQ(key, reference) << (layout ? "laid out" : "key of the text");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SmilesStereo,
    testing::Values(TStereoCase{"chain_centre_after_its_atom", "N[C@@H](C)C(=O)O"},
                    TStereoCase{"first_atom_with_hydrogen", "[C@@H](N)(C)C(=O)O"},
                    TStereoCase{"ring_closure_digit_on_the_centre", "OC(=O)[C@@H]1CCCN1"},
                    TStereoCase{"ring_closed_at_the_centre", "N1CCC[C@@]1([H])C(=O)O"},
                    TStereoCase{"two_centres_in_one_ring", "C[C@@H]1CCCC[C@H]1C"},
                    TStereoCase{"ring_fusion", "C1CC[C@H]2CCCC[C@@H]2C1"},
                    TStereoCase{"centre_opening_two_rings", "C[C@]12CCCC[C@@H]1CCCC2"},
                    TStereoCase{"first_atom_opening_a_ring", "[C@H]1(F)CCCC1Cl"},
                    TStereoCase{"trans_across_a_ring", "Cl[C@H]1CC[C@@H](Br)CC1"},
                    TStereoCase{"percent_labels", "C[C@@H]%10CCCC[C@H]%10C"},
                    TStereoCase{"centre_closing_two_rings", "C12CCC[C@@](C)(CC1)[C@@H]2O"}),
    [](const testing::TestParamInfo<TStereoCase>& c) { return std::string(c.param.Name); });

}  // namespace
