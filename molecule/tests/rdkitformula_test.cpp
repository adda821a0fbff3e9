// Gross formulas of real molecules against RDKit's (fixture made by data/make_formula_fixture.py).

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "molecule/simplemolecule.h"

namespace {

// Each 'M' line starts a molecule with its formula and weight, and the 'A' and 'B' lines after it
// append its atoms and bonds. A molecule is complete only when the next 'M' or the end of the file
// comes, so checking runs one record behind.
TEST(DetermineFormula, AgreesWithRDKitOnRealMolecules) {
  std::ifstream in(ZARN_TEST_DATA_DIR "/formulas.txt");
  ASSERT_TRUE(in) << "missing fixture";
  std::string line, expected;
  double expectedWeight = 0;
  auto molecule = std::make_unique<TSimpleMolecule>();
  int checked = 0;
  auto check = [&] {
    // Still empty at the first 'M' line, so the check made there compares and counts nothing.
    if (expected.empty()) return;
    molecule->DefineConn();
    EXPECT_EQ(molecule->DetermineFormula(), expected);
    // RDKit's atomic weights are a little newer than the program's.
    EXPECT_NEAR(molecule->MolWeight(), expectedWeight, 0.02 + expectedWeight * 2e-5) << expected;
    ++checked;
  };
  while (std::getline(in, line)) {
    std::istringstream fields(line.substr(2));
    if (line[0] == 'M') {
      check();
      molecule = std::make_unique<TSimpleMolecule>();
      // The formula can hold spaces, so the tab ends it: in "M C2 H6 O", tab, "46.07" the tab is
      // at index 9 and substr(2, 7) gives "C2 H6 O".
      expected = line.substr(2, line.find('\t') - 2);
      expectedWeight = std::stod(line.substr(line.find('\t') + 1));
    } else if (line[0] == 'A') {
      int element, valence, charge, radicals;
      // Read as int, because extraction into an 8-bit type would take one character instead of a
      // number.
      fields >> element >> valence >> charge >> radicals;
      TSingleAtom atom{};
      TAtomArray::AtomZero(atom);
      atom.NA = static_cast<uint8_t>(element);
      atom.NV = static_cast<uint8_t>(valence);
      atom.NC = static_cast<int8_t>(charge);
      atom.RL = static_cast<uint8_t>(radicals);
      molecule->FAtom->Append(&atom, 1);
    } else if (line[0] == 'B') {
      int a1, a2, order;
      fields >> a1 >> a2 >> order;
      TSingleBond bond{};
      TBondArray::BondZero(bond);
      bond.AT[0] = static_cast<uint16_t>(a1);
      bond.AT[1] = static_cast<uint16_t>(a2);
      bond.TB = static_cast<uint8_t>(order);
      molecule->FBond->Append(&bond, 1);
    }
  }
  check();
  EXPECT_EQ(checked, 40);
}

}  // namespace
