// Reads the NCI sample of Debian's rdkit-data and compares each structure key with the one that
// Open Babel gives for the same SMILES (obabel -ismi -oinchikey -xt, run here), and checks that
// the laid-out structures keep their atoms apart and their double-bond geometry.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "formats/inchiintf.h"
#include "drawing/generatecoordinates.h"
#include "formats/smiles/smilesparser.h"
#include "formats/smiles/tests/openbabelkeys.h"
#include "molecule/randomsource.h"
#include "molecule/simplemolecule.h"

namespace {

constexpr const char* Sample = "/usr/share/RDKit/Data/NCI/first_5K.smi";

bool AtomsApart(const TSimpleMolecule& m) {
  const TAtomArray& a = *m.FAtom;
  const float len = m.AverageBondLength();
  for (uint32_t i = 1; i <= a.NAtoms(); ++i)
    for (uint32_t j = i + 1; j <= a.NAtoms(); ++j) {
      const float dx = a.RX(i) - a.RX(j), dy = a.RY(i) - a.RY(j);
      if (dx * dx + dy * dy < 0.25f * len * len) return false;
    }
  return true;
}

TEST(SmilesCorpus, KeysEqualOpenBabelsForTheNCISample) {
  std::ifstream file(Sample);
  if (!file) GTEST_SKIP() << "rdkit-data is not installed";
  ASSERT_TRUE(LoadInChILibrary());
  const auto reference = smiles_test::OpenBabelKeys(Sample);
  ASSERT_GT(reference.size(), 4900u);
  int compared = 0, differ = 0;
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream in(line);
    std::string smiles, title;
    in >> smiles >> title;
    const auto ref = reference.find(title);
    if (ref == reference.end()) continue;
    AnsiString key;
    SmilesToInChIKey(smiles, 999, key);
    ++compared;
    if (key != ref->second) {
      ++differ;
      ADD_FAILURE() << title << " " << smiles << " " << key << " " << ref->second;
    }
  }
  EXPECT_GT(compared, 4900);
  EXPECT_EQ(differ, 0);
}

// FNV-1a over the bits of every coordinate and the atoms and type of every bond.
void Digest(const TSimpleMolecule& m, uint64_t& hash) {
  const auto add = [&hash](uint32_t v) {
    for (int k = 0; k < 4; ++k) hash = (hash ^ ((v >> (8 * k)) & 0xFF)) * 0x100000001B3ull;
  };
  for (uint32_t i = 1; i <= m.FAtom->NAtoms(); ++i) {
    add(std::bit_cast<uint32_t>(m.FAtom->RX(i)));
    add(std::bit_cast<uint32_t>(m.FAtom->RY(i)));
  }
  for (uint32_t b = 1; b <= m.FBond->NBonds(); ++b) {
    add(m.FBond->AT(b, 1) | uint32_t{m.FBond->AT(b, 2)} << 16);
    add(m.FBond->TB(b));
  }
}

// FNV-1a over every bond's ring code and every atom's element, charge, valence and radical.
void CodesDigest(const TSimpleMolecule& m, uint64_t& hash) {
  const auto add = [&hash](uint8_t v) { hash = (hash ^ v) * 0x100000001B3ull; };
  for (uint32_t i = 1; i <= m.FAtom->NAtoms(); ++i) {
    add(m.FAtom->NA(i));
    add(static_cast<uint8_t>(m.FAtom->NC(i)));
    add(static_cast<uint8_t>(m.FAtom->NV(i)));
    add(static_cast<uint8_t>(m.FAtom->RL(i)));
  }
  for (uint32_t b = 1; b <= m.FBond->NBonds(); ++b) add(m.FBond->DB(b));
}

// The layouts of the sample under a fixed seed are also compared bit for bit with those of the
// release that made LayoutDigest: work on the layout's speed must not move a single atom, nor
// change a ring code the layout leaves behind (CodesDigest). After a deliberate change of the
// drawings, the values printed become the new digests.
constexpr uint64_t LayoutDigest = 0x014A95C8F9B11C7D;
constexpr uint64_t RingCodesDigest = 0xB8C6AAB7298A8591;

TEST(SmilesCorpus, LaidOutAtomsStayApart) {
  std::ifstream file(Sample);
  if (!file) GTEST_SKIP() << "rdkit-data is not installed";
  SetMoleculeRandomSeed(1);
  int read = 0, apart = 0;
  uint64_t digest = 0xCBF29CE484222325ull, codes = digest;
  std::string line;
  while (std::getline(file, line)) {
    TSimpleMolecule m;
    const bool ok = SmilesToMolecule(line.substr(0, line.find_first_of(" \t")), m, true);
    Digest(m, digest);
    CodesDigest(m, codes);
    if (!ok) continue;
    ++read;
    apart += AtomsApart(m) ? 1 : 0;
  }
  std::printf("%d of %d laid out without close atoms; layout digest %016llX, codes digest %016llX\n", apart,
              read, static_cast<unsigned long long>(digest), static_cast<unsigned long long>(codes));
  EXPECT_EQ(digest, LayoutDigest);
  EXPECT_EQ(codes, RingCodesDigest);
  EXPECT_GT(read, 4900);
  // Close atoms are left mostly at centres with four or five chain neighbours, in bicyclic cages
  // substituted on both two-atom bridges, at metals with several chelating ring systems, and where
  // a clean-up that counts only atoms closer than a third of a bond leaves pairs a little further.
  EXPECT_GE(apart * 1000, read * 994);
  SetMoleculeRandomSeed(std::nullopt);
}

// Each structure drawn at random points: the layout keeps the geometry of every chain double bond,
// those in substituents of template cores and those the clash removal reflected at included.
TEST(SmilesCorpus, LayoutKeepsDoubleBondGeometry) {
  std::ifstream file(Sample);
  if (!file) GTEST_SKIP() << "rdkit-data is not installed";
  SetMoleculeRandomSeed(3);
  int checked = 0;
  std::string line;
  while (std::getline(file, line)) {
    TSimpleMolecule m;
    const std::string smiles = line.substr(0, line.find_first_of(" \t"));
    if (!SmilesToMolecule(smiles, m, false)) continue;
    m.AllAboutCycles();
    for (uint32_t i = 1; i <= m.FAtom->NAtoms(); ++i) {
      m.FAtom->SetRX(i, static_cast<float>(MoleculeRandom() * 10));
      m.FAtom->SetRY(i, static_cast<float>(MoleculeRandom() * 10));
    }
    std::vector<uint16_t> before(m.FBond->NBonds() + 1, 0);
    bool any = false;
    for (uint32_t b = 1; b <= m.FBond->NBonds(); ++b)
      if (m.FBond->TB(b) == btDouble && m.FBond->DB(b) == 0) {
        m.AnalizeZE(static_cast<uint16_t>(b), before[b]);
        any = any || before[b] != 0;
      }
    if (!any) continue;
    ++checked;
    GenerateCoordinates(m);
    for (uint32_t b = 1; b <= m.FBond->NBonds(); ++b) {
      uint16_t after = 0;
      if (before[b] != 0) m.AnalizeZE(static_cast<uint16_t>(b), after);
      EXPECT_EQ(after, before[b]) << smiles << " bond " << b;
    }
  }
  EXPECT_GT(checked, 250);
  SetMoleculeRandomSeed(std::nullopt);
}

}  // namespace
