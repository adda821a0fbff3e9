// Molecules from InChI strings: the round trip through the library on real samples, double-bond
// geometry from the parities, stereocentres, and the library's errors.

#include "formats/inchistructure.h"

#include <gtest/gtest.h>

#include <cmath>

#include "formats/inchiintf.h"
#include "formats/inchikey.h"
#include "formats/tests/molfixture.h"
#include "formats/tests/testservices.h"

namespace {

class InChIStructureTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadInChILibrary());
    testservices::Register();
  }
};

AnsiString RoundTrip(const AnsiString& inchi, TSimpleMolecule& mol) {
  AnsiString error;
  StructureFromInChI(inchi, mol, error);
  EXPECT_EQ(error, "") << inchi;
  AnsiString back;
  GetInChIString(mol, back, false);
  return back;
}

TEST_F(InChIStructureTest, RoundTripGivesTheSameInChIOnRealSamples) {
  for (const char* file : {"nci200.inchi", "pubchem200.inchi"}) {
    int mismatches = 0;
    for (const std::string& inchi : molfixture::ReadLines(std::string(ZARN_TEST_DATA_DIR) + "/" + file)) {
      TSimpleMolecule mol;
      const AnsiString back = RoundTrip(inchi, mol);
      if (back != inchi) {
        ++mismatches;
        ADD_FAILURE() << "in:  " << inchi << "\nout: " << back;
      }
      for (uint32_t b = 1; b <= mol.FBond->NBonds(); ++b) EXPECT_EQ(mol.FBond->BStereo(b), 0);
    }
    EXPECT_EQ(mismatches, 0) << file;
  }
}

// The cosine between the substituents a0 on a1 and a3 on a2 of the double bond a1=a2.
double SubstituentCosine(const TSimpleMolecule& m, int a0, int a1, int a2, int a3) {
  const double ux = m.FAtom->RX(a0) - m.FAtom->RX(a1), uy = m.FAtom->RY(a0) - m.FAtom->RY(a1);
  const double vx = m.FAtom->RX(a3) - m.FAtom->RX(a2), vy = m.FAtom->RY(a3) - m.FAtom->RY(a2);
  return (ux * vx + uy * vy) / (std::hypot(ux, uy) * std::hypot(vx, vy));
}

TEST_F(InChIStructureTest, DoubleBondGeometryFollowsTheParity) {
  struct TCase {
    const char* InChI;
    bool Trans;
  };
  for (const TCase& c : {TCase{"InChI=1S/C4H8/c1-3-4-2/h3-4H,1-2H3/b4-3+", true},
                         TCase{"InChI=1S/C4H8/c1-3-4-2/h3-4H,1-2H3/b4-3-", false}}) {
    TSimpleMolecule mol;
    EXPECT_EQ(RoundTrip(c.InChI, mol), c.InChI);
    ASSERT_EQ(mol.FAtom->NAtoms(), 4u);  // hydrogens are implicit again
    // Atoms in the library's order: 1, 2 the methyls, 3 and 4 the double bond.
    const double cosine = SubstituentCosine(mol, 1, 3, 4, 2);
    if (c.Trans)
      EXPECT_LT(cosine, 0) << c.InChI;
    else
      EXPECT_GT(cosine, 0) << c.InChI;
  }
}

TEST_F(InChIStructureTest, StereocentresComeBackAsWedges) {
  for (const char* inchi : {"InChI=1S/C3H7NO2/c1-2(4)3(5)6/h2H,4H2,1H3,(H,5,6)/t2-/m0/s1",
                            "InChI=1S/C3H7NO2/c1-2(4)3(5)6/h2H,4H2,1H3,(H,5,6)/t2-/m1/s1",
                            "InChI=1S/C4H10O/c1-3-4(2)5/h4-5H,3H2,1-2H3/t4-/m1/s1"}) {
    TSimpleMolecule mol;
    EXPECT_EQ(RoundTrip(inchi, mol), inchi);
    int wedges = 0;
    for (uint32_t b = 1; b <= mol.FBond->NBonds(); ++b) {
      const uint8_t tb = mol.FBond->TB(b);
      if (tb == btWedgeUp || tb == btWedgeDown) {
        ++wedges;
        EXPECT_NE(mol.FAtom->NA(mol.FBond->AT(b, 2)), 1) << "wedge left on a hydrogen";
      }
    }
    EXPECT_GE(wedges, 1) << inchi;
  }
}

TEST_F(InChIStructureTest, ChargesRadicalsAndIsotopesComeBack) {
  for (const char* inchi : {"InChI=1S/C2H6O/c1-2-3/h3H,2H2,1H3/i3D", "InChI=1S/C4H12N/c1-5(2,3)4/h1-4H3/q+1",
                            "InChI=1S/CH4/h1H4/i1+1", "InChI=1S/C2H4O2/c1-2(3)4/h1H3,(H,3,4)/i1D3"}) {
    TSimpleMolecule mol;
    EXPECT_EQ(RoundTrip(inchi, mol), inchi);
  }
}

TEST_F(InChIStructureTest, EmptyTextAndLibraryErrors) {
  TSimpleMolecule mol;
  molfixture::AddAtom(mol, 6);
  AnsiString error = "old";
  StructureFromInChI("", mol, error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(mol.FAtom->NAtoms(), 0u);
  molfixture::AddAtom(mol, 6);
  StructureFromInChI("InChI=1S/C2H6O/c1-2-3/h9H", mol, error);
  EXPECT_NE(error, "");
  EXPECT_EQ(mol.FAtom->NAtoms(), 0u);
  StructureFromInChI("InChI=garbage", mol, error);
  EXPECT_NE(error, "");
  EXPECT_EQ(mol.FAtom->NAtoms(), 0u);
  // Letters in a connection layer, or an atom number beyond the formula's, made the library read
  // past its tables (found by fuzzing): such a text never reaches it.
  molfixture::AddAtom(mol, 6);
  // So do a formula with stray characters or counts beyond any structure (the library sizes its
  // tables by them), and connections without a formula before them.
  for (const char* text :
       {"InChI=1S/C14H8N2S4/c1-InC/chI=2S/C-3-C7H6", "InChI=1S/C7H6O2/c463",
        "InChI=1S/MgVTWDKF55555555556NVVLAELH??0S/C", "InChI=1S/2222222222C6H3ClN2O5/c7-4-1",
        "InChI=1S/C6H6.", "InChI=1/c16-9(5-2)15-3-7(5)9/h2-4H,1H3"}) {
    StructureFromInChI(text, mol, error);
    EXPECT_EQ(error, "Malformed InChI layer") << text;
    EXPECT_EQ(mol.FAtom->NAtoms(), 0u);
  }
  // Multipliers, several components and a lone proton still reach the library.
  for (const char* text : {"InChI=1S/2C2H4O2.Cu/c2*1-2(3)4;/h2*1H3,(H,3,4);/q;;+2/p-2", "InChI=1S/p+1"}) {
    StructureFromInChI(text, mol, error);
    EXPECT_NE(error, "Malformed InChI layer") << text;
  }
}

}  // namespace
