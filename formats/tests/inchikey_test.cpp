// InChI strings and keys of molecules: agreement with Open Babel (same library) on real samples,
// the input records given to the library, the refusals and the fallback structure key.

#include "formats/inchikey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <fstream>
#include <memory>

#include "formats/inchiintf.h"
#include "formats/tests/molfiletestutil.h"
#include "formats/tests/molfixture.h"
#include "formats/tests/testservices.h"

namespace {

using molfixture::AddAtom;
using molfixture::AddBond;

class InChIKeyTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadInChILibrary());
    testservices::Register();
  }
};

AnsiString InChIOf(const TSimpleMolecule& mol, bool fixedH = false) {
  AnsiString s;
  GetInChIString(mol, s, fixedH);
  return s;
}

AnsiString KeyOf(const TSimpleMolecule& mol, bool fixedH = false) {
  AnsiString s;
  GetInChIKey(mol, s, fixedH);
  return s;
}

// Ethanol with its hydrogens implicit, drawn with unit bonds.
void Ethanol(TSimpleMolecule& mol) {
  const uint16_t c1 = AddAtom(mol, 6, 0, 0), c2 = AddAtom(mol, 6, 1, 0), o = AddAtom(mol, 8, 1.5, 0.8);
  AddBond(mol, c1, c2, btSingle);
  AddBond(mol, c2, o, btSingle);
  mol.DefineConn();
}

AnsiString ExpectedFallback(const TSimpleMolecule& mol) {
  char text[40];
  std::snprintf(text, sizeof text, "%08X-%08X-%08X0", static_cast<uint32_t>(testservices::TestUnC1),
                static_cast<uint32_t>(testservices::TestUnC2), std::bit_cast<uint32_t>(mol.MolWeight()));
  return text;
}

// Open Babel's InChIs and keys of the same SD files (commands in data/README.md).
struct TReferenceSet {
  const char* SDFile;
  const char* InChIs;
  const char* Keys;
};

std::vector<std::unique_ptr<TSimpleMolecule>> ReadWithFixture(const char* path) {
  std::vector<std::unique_ptr<TSimpleMolecule>> molecules;
  std::ifstream in(path);
  for (auto mol = std::make_unique<TSimpleMolecule>(); molfixture::ReadSDRecord(in, *mol);
       mol = std::make_unique<TSimpleMolecule>())
    molecules.push_back(std::move(mol));
  return molecules;
}

// The InChI without its double-bond layer.
AnsiString WithoutDoubleBondLayer(AnsiString inchi) {
  const size_t b = inchi.find("/b");
  if (b == AnsiString::npos) return inchi;
  const size_t next = inchi.find('/', b + 1);
  return inchi.erase(b, next == AnsiString::npos ? AnsiString::npos : next - b);
}

class ReferenceSet : public InChIKeyTest, public testing::WithParamInterface<TReferenceSet> {
 protected:
  // Compares every molecule's InChI and key with Open Babel's; returns the records that differ
  // only in a double-bond layer ours has and Open Babel's lacks.
  int Compare(const std::vector<std::unique_ptr<TSimpleMolecule>>& molecules) {
    const TReferenceSet& set = GetParam();
    const auto inchis = molfixture::ReadLines(std::string(ZARN_TEST_DATA_DIR) + "/" + set.InChIs);
    const auto keys = molfixture::ReadLines(std::string(ZARN_TEST_DATA_DIR) + "/" + set.Keys);
    EXPECT_EQ(molecules.size(), inchis.size()) << set.SDFile;
    EXPECT_EQ(keys.size(), inchis.size());
    int onlyGeometry = 0;
    for (size_t n = 0; n < std::min(molecules.size(), inchis.size()); ++n) {
      const AnsiString inchi = InChIOf(*molecules[n]);
      const AnsiString key = KeyOf(*molecules[n]);
      if (inchi == inchis[n] && key == keys[n]) continue;
      if (WithoutDoubleBondLayer(inchi) == inchis[n]) {
        ++onlyGeometry;
        continue;
      }
      ADD_FAILURE() << "record " << n + 1 << "\n ours:   " << inchi << "\n theirs: " << inchis[n];
    }
    return onlyGeometry;
  }
};

// Read with a reader that keeps every double bond the file leaves open: all equal.
TEST_P(ReferenceSet, StandardInChIAndKeyEqualOpenBabels) {
  EXPECT_EQ(Compare(ReadWithFixture(GetParam().SDFile)), 0);
}

// Read with the program's SD reader. It turns an open double bond into an either bond beside it
// only where one of the neighbouring bonds may take it, so a few open double bonds next to a
// carbonyl come back with their drawn geometry; everything else is equal.
TEST_P(ReferenceSet, SDReaderMoleculesGiveOpenBabelsInChIs) {
  std::vector<bool> ok;
  const auto molecules = ReadSdFile(GetParam().SDFile, &ok);
  EXPECT_EQ(std::count(ok.begin(), ok.end(), false), 0);
  const int onlyGeometry = Compare(molecules);
  EXPECT_LE(onlyGeometry, 15);
}

INSTANTIATE_TEST_SUITE_P(RealSamples, ReferenceSet,
                         testing::Values(TReferenceSet{"/usr/share/RDKit/Data/NCI/first_200.props.sdf",
                                                       "nci200.inchi", "nci200.inchikey"},
                                         TReferenceSet{
                                             "/usr/share/RDKit/Projects/DbCLI/testData/pubchem.200.sdf",
                                             "pubchem200.inchi", "pubchem200.inchikey"}));

TEST_F(InChIKeyTest, InputRecordsCarryScaledCoordinatesIsotopesRadicalsAndBothBondEnds) {
  TSimpleMolecule mol;
  const uint16_t a = AddAtom(mol, 6, 0, 0), b = AddAtom(mol, 6, 2, 0), c = AddAtom(mol, 7, 2, 2);
  AddBond(mol, a, b, btWedgeUp);
  AddBond(mol, b, c, btWedgeDown);
  mol.FAtom->SetIZ(a, 1);
  mol.FAtom->SetIZ(b, -128);
  mol.FAtom->SetNC(c, -1);
  mol.FAtom->SetRL(c, 2);
  mol.DefineConn();
  std::vector<inchi_Atom> r;
  FillInChIInput(mol, r);
  ASSERT_EQ(r.size(), 3u);
  EXPECT_DOUBLE_EQ(r[1].x, 1.4);   // mean bond length 2 scaled to 1.4
  EXPECT_DOUBLE_EQ(r[2].y, -1.4);  // y turned upwards
  EXPECT_STREQ(r[2].elname, "N");
  EXPECT_EQ(r[0].isotopic_mass, 10001);
  EXPECT_EQ(r[1].isotopic_mass, 10000);
  EXPECT_EQ(r[2].isotopic_mass, 0);
  EXPECT_EQ(r[2].charge, -1);
  EXPECT_EQ(r[2].radical, 2);
  ASSERT_EQ(r[1].num_bonds, 2);
  EXPECT_EQ(r[0].neighbor[0], 1);
  EXPECT_EQ(r[0].bond_stereo[0], inchi_BondStereo1Up);
  EXPECT_EQ(r[1].neighbor[0], 0);
  EXPECT_EQ(r[1].bond_stereo[0], -inchi_BondStereo1Up);
  EXPECT_EQ(r[1].bond_stereo[1], inchi_BondStereo1Down);
  EXPECT_EQ(r[2].bond_stereo[0], -inchi_BondStereo1Down);
  EXPECT_EQ(r[2].bond_type[0], 1);
}

TEST_F(InChIKeyTest, DoubleBondNextToAnEitherBondIsLeftOpen) {
  TSimpleMolecule mol;
  const uint16_t c1 = AddAtom(mol, 6, 0, 0), c2 = AddAtom(mol, 6, 1, 0), c3 = AddAtom(mol, 6, 1.5, 0.8),
                 c4 = AddAtom(mol, 6, -0.5, 0.8), c5 = AddAtom(mol, 6, 3, 3);
  AddBond(mol, c1, c2, btDouble);
  AddBond(mol, c2, c3, btSingle);
  AddBond(mol, c4, c1, btWedgeEither);
  AddBond(mol, c3, c5, btDouble);
  mol.DefineConn();
  std::vector<inchi_Atom> r;
  FillInChIInput(mol, r);
  EXPECT_EQ(r[0].bond_stereo[0], inchi_BondStereoDoubleEither);
  EXPECT_EQ(r[1].bond_stereo[0], inchi_BondStereoDoubleEither);
  EXPECT_EQ(r[2].bond_stereo[1], 0);  // the other double bond has no either bond beside it
  // As InChI: the geometry of the first double bond is left open.
  TSimpleMolecule fixed;
  fixed.MoleculeCopy(&mol);
  fixed.FBond->SetTB(3, btSingle);
  EXPECT_EQ(InChIOf(mol).find("/b"), AnsiString::npos) << InChIOf(mol);
  EXPECT_NE(InChIOf(fixed).find("/b"), AnsiString::npos) << InChIOf(fixed);
}

TEST_F(InChIKeyTest, DeuteriumIsHydrogenWithMassShiftOne) {
  TSimpleMolecule withD, withIsotope;
  Ethanol(withD);
  Ethanol(withIsotope);
  const uint16_t d = AddAtom(withD, naDeuterium, 2.2, 0.8);
  AddBond(withD, 3, d, btSingle);
  withD.DefineConn();
  const uint16_t h = AddAtom(withIsotope, 1, 2.2, 0.8);
  withIsotope.FAtom->SetIZ(h, 1);
  AddBond(withIsotope, 3, h, btSingle);
  withIsotope.DefineConn();
  const AnsiString inchi = InChIOf(withD);
  EXPECT_EQ(inchi, InChIOf(withIsotope));
  EXPECT_NE(inchi.find("/i3D"), AnsiString::npos) << inchi;
}

TEST_F(InChIKeyTest, BondsOfTypeSixAreLeftOut) {
  TSimpleMolecule plain, withQuery;
  Ethanol(plain);
  Ethanol(withQuery);
  const uint16_t cl = AddAtom(withQuery, 17, 3, 3);
  AddBond(withQuery, 1, cl, btSingleOrAromatic);
  withQuery.DefineConn();
  AddAtom(plain, 17, 3, 3);
  plain.DefineConn();
  EXPECT_EQ(InChIOf(withQuery), InChIOf(plain));
  EXPECT_EQ(InChIOf(plain), "InChI=1S/C2H6O.ClH/c1-2-3;/h3H,2H2,1H3;1H");
}

TEST_F(InChIKeyTest, QueryBondsAndPseudoAtomsGiveTheFallbackKey) {
  struct TCase {
    const char* Name;
    int Bond;
    int Element;
  };
  const TCase cases[] = {{"single or double", btSingleOrDouble, 8},
                         {"double or aromatic", btDoubleOrAromatic, 8},
                         {"any bond", btAny, 8},
                         {"R group", btSingle, 141},
                         {"query atom A", btSingle, naAnyAtom}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TSimpleMolecule mol;
    const uint16_t a = AddAtom(mol, 6, 0, 0), b = AddAtom(mol, c.Element, 1, 0);
    AddBond(mol, a, b, c.Bond);
    mol.DefineConn();
    EXPECT_EQ(InChIOf(mol), "");
    EXPECT_EQ(KeyOf(mol), "");
    const AnsiString key = mol.calculateInChIKey();
    EXPECT_EQ(key, ExpectedFallback(mol));
    EXPECT_EQ(key.size(), 27u);
    EXPECT_EQ(mol.inChIKey(), key);
  }
}

TEST_F(InChIKeyTest, AtomLimits) {
  // 1025 atoms: refused before anything is copied.
  TSimpleMolecule big;
  for (int i = 0; i < 1025; ++i) AddAtom(big, 1, i, 0);
  big.DefineConn();
  EXPECT_EQ(InChIOf(big), "");
  // 500 carbons fit, but not with the hydrogens they need (over 1024 atoms after adding them).
  TSimpleMolecule chain;
  for (int i = 0; i < 500; ++i) {
    AddAtom(chain, 6, i, 0);
    if (i > 0) AddBond(chain, static_cast<uint16_t>(i), static_cast<uint16_t>(i + 1), btSingle);
  }
  chain.DefineConn();
  EXPECT_EQ(GetStructureInChI(chain, 499, false), "");  // over the caller's limit
  // 2001 non-hydrogen atoms: no InChI is asked for, the key is the fallback form.
  TSimpleMolecule huge;
  for (int i = 0; i < 2001; ++i) AddAtom(huge, 6, i, 0);
  huge.DefineConn();
  EXPECT_EQ(huge.calculateInChI(), "");
  const AnsiString key = huge.calculateInChIKey();
  EXPECT_EQ(key, ExpectedFallback(huge));
}

TEST_F(InChIKeyTest, MoleculeIsNotChangedAndFixedHDiffers) {
  TSimpleMolecule mol;
  // 2-hydroxypyridine: the fixed-H layer tells the tautomers apart.
  const uint16_t n = AddAtom(mol, 7, 0, 0);
  uint16_t prev = n;
  const float xs[5] = {0.87f, 0.87f, 0, -0.87f, -0.87f}, ys[5] = {-0.5f, -1.5f, -2, -1.5f, -0.5f};
  for (int i = 0; i < 5; ++i) {
    const uint16_t c = AddAtom(mol, 6, xs[i], ys[i]);
    AddBond(mol, prev, c, i % 2 == 0 ? btDouble : btSingle);
    prev = c;
  }
  AddBond(mol, prev, n, btSingle);
  const uint16_t o = AddAtom(mol, 8, 1.8f, 0);
  AddBond(mol, 2, o, btSingle);
  mol.DefineConn();
  const TSingleAtom before = mol.FAtom->Data(2);
  const uint32_t atoms = mol.FAtom->NAtoms(), bonds = mol.FBond->NBonds();
  const AnsiString standard = InChIOf(mol), fixedH = InChIOf(mol, true);
  EXPECT_EQ(mol.FAtom->NAtoms(), atoms);
  EXPECT_EQ(mol.FBond->NBonds(), bonds);
  EXPECT_EQ(mol.FAtom->RX(2), before.RX);
  EXPECT_EQ(mol.FAtom->RY(2), before.RY);
  EXPECT_EQ(standard.rfind("InChI=1S/", 0), 0u) << standard;
  EXPECT_EQ(fixedH.rfind("InChI=1/", 0), 0u) << fixedH;
  EXPECT_NE(fixedH.find("/f"), AnsiString::npos) << fixedH;
  const AnsiString key = KeyOf(mol), fixedKey = KeyOf(mol, true);
  EXPECT_EQ(key, InChIKeyFromInChI(standard));
  EXPECT_EQ(fixedKey.size(), 27u);
  EXPECT_NE(fixedKey, key);
  EXPECT_EQ(InChIKeyFromInChI("not an InChI"), "");
}

}  // namespace
