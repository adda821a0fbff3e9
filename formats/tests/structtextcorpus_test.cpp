// Real structures (the SD samples of Debian's rdkit-data package): each record's text read in
// memory gives the molecule that the file reader gives, and a JCAMP-CS block written from it reads
// back with the same atoms, bonds, charges and drawing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "formats/jcampcs.h"
#include "formats/molfiletext.h"
#include "formats/tests/molfiletestutil.h"
#include "molecule/drawingservices.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/stringlist.h"

namespace {

const char* const kCorpus[] = {
    "/usr/share/RDKit/Data/NCI/first_200.props.sdf",
    "/usr/share/RDKit/Projects/DbCLI/testData/pubchem.200.sdf",
    "/usr/share/RDKit/Contrib/Fastcluster/testdata/cdk2.sdf",
};

// The records of an SD file as texts, each up to and including its "$$$$" line.
std::vector<std::string> RecordTexts(const std::string& bytes) {
  std::vector<std::string> records;
  std::size_t start = 0;
  for (std::size_t p = bytes.find("$$$$"); p != std::string::npos; p = bytes.find("$$$$", p + 4)) {
    if (p > 0 && bytes[p - 1] != '\n') continue;
    const std::size_t end = bytes.find('\n', p);
    records.push_back(bytes.substr(start, end == std::string::npos ? std::string::npos : end + 1 - start));
    start = end == std::string::npos ? bytes.size() : end + 1;
  }
  return records;
}

class StructTextCorpus : public ::testing::Test {
 protected:
  void SetUp() override {
    TDrawingServices services;
    services.CalculateAllIndeces = [](TSimpleMolecule& mol) {
      mol.DefineConn();
      mol.DetermineFormula();
      return mol.FAtom->NAtoms() > 0;
    };
    RegisterDrawingServices(std::move(services));
  }
};

TEST_F(StructTextCorpus, TextReaderAgreesWithFileReader) {
  int compared = 0;
  for (const char* path : kCorpus) {
    const std::string bytes = MolfileScratch::Read(path);
    if (bytes.empty()) GTEST_SKIP() << "sample data missing: " << path;
    const std::vector<std::string> texts = RecordTexts(bytes);
    const auto fromFile = ReadSdFile(path);
    ASSERT_EQ(texts.size(), fromFile.size()) << path;
    for (std::size_t r = 0; r < texts.size(); ++r) {
      const TSimpleMolecule& ref = *fromFile[r];
      TSimpleMolecule mol;
      TStringList titles;
      ASSERT_TRUE(MolfileToStructure(&mol, texts[r], &titles)) << path << " record " << r + 1;
      // The data items come back behind the header lines.
      EXPECT_EQ(titles.Count() > 3 ? titles[titles.Count() - 1] : AnsiString(), "$$$$")
          << path << " " << r + 1;
      // The file reader turns stereo parities into wedges and adds hydrogens to fewer cations; the
      // atoms of the record itself and the bonds between them agree.
      const uint32_t n = std::min(mol.FAtom->NAtoms(), ref.FAtom->NAtoms());
      for (uint32_t i = 1; i <= n; ++i) {
        const TSingleAtom a = mol.FAtom->Data(i), b = ref.FAtom->Data(i);
        if (a.NA == 1 && a.NB == 1 && i > ref.FAtom->NAtoms()) continue;
        ASSERT_EQ(a.NA, b.NA) << path << " record " << r + 1 << " atom " << i;
        ASSERT_EQ(a.NC, b.NC) << path << " record " << r + 1 << " atom " << i;
        ASSERT_EQ(a.IZ, b.IZ) << path << " record " << r + 1 << " atom " << i;
        ASSERT_FLOAT_EQ(a.RX, b.RX) << path << " record " << r + 1 << " atom " << i;
        ASSERT_FLOAT_EQ(a.RY, b.RY) << path << " record " << r + 1 << " atom " << i;
      }
      const uint32_t m = std::min(mol.FBond->NBonds(), ref.FBond->NBonds());
      for (uint32_t k = 1; k <= m; ++k) {
        // A wedge made from a parity may start at the other atom.
        const bool wedge = ref.FBond->TB(k) >= btWedgeUp || mol.FBond->TB(k) >= btWedgeUp;
        const uint16_t a1 = mol.FBond->AT(k, 1), a2 = mol.FBond->AT(k, 2);
        const uint16_t r1 = ref.FBond->AT(k, 1), r2 = ref.FBond->AT(k, 2);
        ASSERT_TRUE((a1 == r1 && a2 == r2) || (wedge && a1 == r2 && a2 == r1))
            << path << " record " << r + 1 << " bond " << k;
        if (!wedge) {
          ASSERT_EQ(mol.FBond->TB(k), ref.FBond->TB(k)) << path << " record " << r + 1 << " bond " << k;
        }
      }
      ++compared;
    }
  }
  EXPECT_GT(compared, 300);
}

TEST_F(StructTextCorpus, JcampBlocksReadBack) {
  int compared = 0;
  for (const char* path : kCorpus) {
    if (MolfileScratch::Read(path).empty()) GTEST_SKIP() << "sample data missing: " << path;
    for (const auto& mol : ReadSdFile(path)) {
      if (mol->FAtom->NAtoms() == 0) continue;
      // Flat drawings: depth would turn bonds into wedges (tested on its own).
      for (uint32_t i = 1; i <= mol->FAtom->NAtoms(); ++i) mol->FAtom->SetRZ(i, 0);
      AnsiString text;
      StructureToJCAMPCS(mol.get(), nullptr, text);
      ASSERT_FALSE(text.empty());
      TSimpleMolecule back;
      ASSERT_TRUE(JCAMPCSToStructure(&back, text, nullptr)) << text;
      const TAtomArray& A = *mol->FAtom;
      const TAtomArray& R = *back.FAtom;
      ASSERT_EQ(R.NAtoms(), A.NAtoms()) << mol->MoleculeName();
      // The raster keeps 30000 steps over the larger extent (two positions differ by a step at most),
      // and the factor's seven decimals scale with a relative error of up to 5e-8 * 30000 / range.
      float lo = A.RX(1), hi = A.RX(1);
      for (uint32_t i = 1; i <= A.NAtoms(); ++i) {
        lo = std::min({lo, A.RX(i), A.RY(i)});
        hi = std::max({hi, A.RX(i), A.RY(i)});
      }
      const double tolerance = (hi - lo) / 30000 + 1.5e-3 + 1e-4;
      for (uint32_t i = 1; i <= A.NAtoms(); ++i) {
        const int na = A.NA(i) == naDeuterium || A.NA(i) == naTritium ? 1 : A.NA(i);
        ASSERT_EQ(R.NA(i), na) << mol->MoleculeName() << " atom " << i;
        ASSERT_EQ(R.NC(i), A.NC(i)) << mol->MoleculeName() << " atom " << i;
        ASSERT_EQ(R.NV(i), A.NV(i)) << mol->MoleculeName() << " atom " << i;
        ASSERT_NEAR(R.RX(i) - R.RX(1), A.RX(i) - A.RX(1), tolerance) << mol->MoleculeName() << " atom " << i;
        ASSERT_NEAR(R.RY(i) - R.RY(1), A.RY(i) - A.RY(1), tolerance) << mol->MoleculeName() << " atom " << i;
      }
      ASSERT_EQ(back.FBond->NBonds(), mol->FBond->NBonds()) << mol->MoleculeName();
      for (uint32_t b = 1; b <= mol->FBond->NBonds(); ++b) {
        ASSERT_EQ(back.FBond->TB(b), mol->FBond->TB(b)) << mol->MoleculeName() << " bond " << b;
        ASSERT_EQ(back.FBond->AT(b, 1), mol->FBond->AT(b, 1)) << mol->MoleculeName() << " bond " << b;
      }
      ++compared;
    }
  }
  EXPECT_GT(compared, 300);
}

}  // namespace
