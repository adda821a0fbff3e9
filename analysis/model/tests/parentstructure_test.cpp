/*
 * Checks how molecules are reduced to a parent structure, mostly through the first block of the
 * InChIKey. For each table entry the block computed from the input must equal the one Open Babel
 * gives for the expected scaffold; a single obabel run before the suite fills a static map that
 * its cases share. The remaining tests need no outside program: they compare analogues with each
 * other or call the reduction steps directly and count atoms.
 */
#include "analysis/model/parentstructure.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "formats/smiles/smilesparser.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/process.h"

namespace {

// Name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
struct TScaffoldCase {
  const char* Name;
  const char* Smiles;
  const char* Scaffold;  // the expected scaffold, whose key Open Babel gives
};

// The pairs show the reductions expected: six CH2 between two rings shrink to one, a
// twelve-membered ring to seven, Cl and Br become At, O and the ring S become N. Fused benzo rings
// go until one ring is left, while indane keeps both of its rings.
const TScaffoldCase ScaffoldCases[] = {
    {"Toluene", "Cc1ccccc1", "c1ccccc1"},
    {"Ethylbenzene", "CCc1ccccc1", "c1ccccc1"},
    {"Propane", "CCC", "C"},
    {"Diphenylhexane", "c1ccccc1CCCCCCc1ccccc1", "c1ccccc1Cc1ccccc1"},
    {"Cyclododecane", "C1CCCCCCCCCCC1", "C1CCCCCC1"},
    {"Naphthalene", "c1ccc2ccccc2c1", "c1ccccc1"},
    {"Anthracene", "c1ccc2cc3ccccc3cc2c1", "c1ccccc1"},
    {"Quinoline", "c1ccc2ncccc2c1", "c1ccncc1"},
    {"IndaneKeepsItsSaturatedRing", "C1Cc2ccccc2C1", "C1Cc2ccccc2C1"},
    {"Dichlorobenzene", "Clc1ccccc1Cl", "[At]c1ccccc1[At]"},
    {"Chlorobenzene", "Clc1ccccc1", "[At]c1ccccc1"},
    {"Bromobenzene", "Brc1ccccc1", "[At]c1ccccc1"},
    {"Phenol", "Oc1ccccc1", "Nc1ccccc1"},
    {"Aniline", "Nc1ccccc1", "Nc1ccccc1"},
    {"Methylthiophene", "Cc1cccs1", "c1cc[nH]c1"},
};

// The first 14 characters of Open Babel's InChIKey of every expected scaffold (Debian's RDKit is
// built without InChI).
std::map<std::string, std::string> ReferenceBlocks() {
  TProcessOptions options;
  options.Program = "obabel";
  options.Arguments = {"-ismi", "-oinchikey"};
  std::string input;
  for (const TScaffoldCase& c : ScaffoldCases) input += std::string(c.Scaffold) + "\n";
  options.InputText = input;
  options.CaptureOutput = true;
  const TProcessResult judged = RunProcess(options);
  // EXPECT, not ASSERT, because a fatal assertion needs a function returning void. After a failed
  // run the map may lack entries, which each case checks for itself.
  EXPECT_EQ(judged.ExitCode, 0);
  std::map<std::string, std::string> blocks;
  std::istringstream lines(judged.Output);
  std::string key;
  // Keys are matched to scaffolds by position, one output line per input line. Scaffolds that
  // occur several times, such as benzene, write the same map entry again.
  for (const TScaffoldCase& c : ScaffoldCases)
    if (lines >> key) blocks[c.Scaffold] = key.substr(0, 14);
  return blocks;
}

class ScaffoldCases_ : public ::testing::TestWithParam<TScaffoldCase> {
 protected:
  // Filled once per suite, since every call starts a process; the pointer is static so that all
  // cases reach the same map.
  static void SetUpTestSuite() { FBlocks = new std::map<std::string, std::string>(ReferenceBlocks()); }
  static void TearDownTestSuite() {
    delete FBlocks;
    FBlocks = nullptr;
  }
  static std::map<std::string, std::string>* FBlocks;
};
std::map<std::string, std::string>* ScaffoldCases_::FBlocks = nullptr;

TEST_P(ScaffoldCases_, BlockIsThatOfTheExpectedScaffold) {
  const TScaffoldCase& c = GetParam();
  TSimpleMolecule m;
  ASSERT_TRUE(SmilesToMolecule(c.Smiles, m, false));
  const AnsiString block = ParentInChIKeyBlock(m);
  EXPECT_EQ(block.size(), 14u);
  EXPECT_EQ(block.find('-'), AnsiString::npos);
  // Stops the case here when Open Babel gave no key, as at() below would throw.
  ASSERT_EQ(FBlocks->count(c.Scaffold), 1u);
  EXPECT_EQ(block, FBlocks->at(c.Scaffold)) << c.Smiles << " should give " << c.Scaffold;
}

INSTANTIATE_TEST_SUITE_P(Structures, ScaffoldCases_, ::testing::ValuesIn(ScaffoldCases),
                         [](const auto& p) { return std::string(p.param.Name); });

TEST(ParentStructure, AnaloguesShareABlock) {
  const auto block = [](const char* smiles) {
    TSimpleMolecule m;
    EXPECT_TRUE(SmilesToMolecule(smiles, m, false));
    return ParentInChIKeyBlock(m);
  };
  EXPECT_EQ(block("Clc1ccccc1"), block("Brc1ccccc1"));
  EXPECT_EQ(block("Oc1ccccc1"), block("Nc1ccccc1"));
  // Halogens are made alike but not dropped: two of them still give another block than one.
  EXPECT_NE(block("Clc1ccccc1Cl"), block("Clc1ccccc1"));
}

TEST(ParentStructure, BenzoRingsGoOneAtATime) {
  struct Case {
    const char* Smiles;
    int32_t N;
    bool Stripped;
    uint32_t AtomsLeft;
  } cases[] = {{"c1ccc2ccccc2c1", 4, true, 6},
               {"c1ccccc1", 4, false, 6},
               {"Clc1ccccc1Cl", 4, false, 8},
               {"c1ccc2ccccc2c1", 3, false, 10}};
  for (const Case& c : cases) {
    TSimpleMolecule m;
    ASSERT_TRUE(SmilesToMolecule(c.Smiles, m, false));
    m.AllAboutCycles();
    for (uint32_t b = 1; b <= m.FBond->NBonds(); ++b)
      if (m.FBond->DB(b) == 2 || m.FBond->DB(b) == 3) m.FBond->SetTB(b, 4);
    EXPECT_EQ(StripFusedRingChain(m, c.N), c.Stripped) << c.Smiles;
    EXPECT_EQ(m.FAtom->NAtoms(), c.AtomsLeft) << c.Smiles;
  }
}

TEST(ParentStructure, ElementModesAndKeptSideChains) {
  TSimpleMolecule m;
  ASSERT_TRUE(SmilesToMolecule("CCOc1ccccc1", m, false));
  MakeParentStructure(m, pemAllNitrogen, false);
  // Without the side-chain flag the ethyl group stays; O becomes N.
  EXPECT_EQ(m.FAtom->NAtoms(), 9u);
  int nitrogens = 0;
  for (uint32_t i = 1; i <= m.FAtom->NAtoms(); ++i) nitrogens += m.FAtom->NA(i) == 7;
  EXPECT_EQ(nitrogens, 1);
  // A molecule without atoms must pass through unchanged.
  TSimpleMolecule empty;
  MakeParentStructure(empty, pemByClass, true);
  EXPECT_EQ(empty.FAtom->NAtoms(), 0u);
}

}  // namespace
