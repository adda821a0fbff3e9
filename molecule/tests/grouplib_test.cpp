// The optional abbreviation-group library: present (the stand-in) and absent.

#include "molecule/grouplib.h"

#include <gtest/gtest.h>

#include <cstring>

#include "molecule/tests/molbuilder.h"

namespace {

// Runs the formula, weight and name functions with the group library loaded, missing, and at its
// default place. The library file is a setting shared by the whole process, so a test selects it
// through the fixture before it builds the molecule, whose group index is looked up at that
// moment.
class GroupLibrary : public testing::Test {
 protected:
  void Use(const AnsiString& file) {
    FreeGroupLibrary();
    SetGroupLibraryFileName(file);
  }
  // The empty name brings back the default location, so no test inherits the file of the one
  // before.
  void TearDown() override { Use(""); }

  // Toluene written as a methyl carbon bonded to a Ph group atom.
  std::unique_ptr<TSimpleMolecule> MethylPhenyl() {
    auto m = Make({{6, 4}, {naGroup, 0}}, {{1, 2}});
    TSingleAtom group = m->FAtom->Data(2);
    group.GroupID = static_cast<uint16_t>(GroupLibIndex("Ph"));
    m->FAtom->SetData(2, group);
    return m;
  }
};

TEST_F(GroupLibrary, GroupCountsAsItsExpandedAtoms) {
  Use(ZARN_TARVIK_PATH);
  ASSERT_GT(GroupLibIndex("Ph"), 0);
  auto m = MethylPhenyl();
  // The methyl carbon gives CH3 and the expanded group C6H5, together C7H8.
  EXPECT_EQ(m->DetermineFormula(), "C7 H8");
  EXPECT_FLOAT_EQ(m->MolWeight(), static_cast<float>(7 * 12.011 + 8 * 1.00794));
  EXPECT_NE(GroupLibNames().find("Ph"), AnsiString::npos);
  EXPECT_EQ(GroupLibSingleName(GroupLibIndex("COOH"), false), "COOH");
  EXPECT_EQ(GroupLibSingleName(GroupLibIndex("COOH"), true), "HOOC");
  EXPECT_EQ(GroupLibIndex("NoSuchGroup"), 0);

  int32_t atoms = 0, bonds = 0;
  alignas(TSingleAtom) uint8_t atomBuffer[GroupAtomBufferSize];
  alignas(TSingleBond) uint8_t bondBuffer[GroupBondBufferSize];
  GroupLibMolecule(GroupLibIndex("Ph"), atoms, bonds, atomBuffer, bondBuffer);
  EXPECT_EQ(atoms, 6);
  EXPECT_EQ(bonds, 6);
  TSingleAtom last;
  // The buffer holds raw records, so the sixth atom starts five record sizes in.
  std::memcpy(&last, atomBuffer + 5 * sizeof(TSingleAtom), sizeof last);
  EXPECT_EQ(last.NA, 6);
  EXPECT_EQ(last.AFColor, clDefaultColor);
}

TEST_F(GroupLibrary, MissingLibraryGivesReducedResults) {
  Use("/nonexistent/Tarvik.so");
  auto m = MethylPhenyl();
  // The unexpanded group adds nothing, but its bond still uses one of the carbon's four valences,
  // leaving three hydrogens.
  EXPECT_EQ(m->DetermineFormula(), "C H3");
  EXPECT_FLOAT_EQ(m->MolWeight(), static_cast<float>(12.011 + 3 * 1.00794));
  EXPECT_EQ(GroupLibNames(), "");
  EXPECT_EQ(GroupLibSingleName(1, false), "");
  EXPECT_EQ(GroupLibIndex("Ph"), 0);
  // Starting from -1 shows that both counts are really set to 0.
  int32_t atoms = -1, bonds = -1;
  GroupLibMolecule(1, atoms, bonds, nullptr, nullptr);
  EXPECT_EQ(atoms, 0);
  EXPECT_EQ(bonds, 0);

  // A later call finds the library once it is there.
  SetGroupLibraryFileName(ZARN_TARVIK_PATH);
  EXPECT_GT(GroupLibIndex("Ph"), 0);
}

TEST_F(GroupLibrary, DefaultLocationIsBesideTheProgram) {
  Use("");
  AnsiString file = GroupLibraryFileName();
  EXPECT_EQ(file.substr(file.rfind('/') + 1), "Tarvik.so");
}

}  // namespace
