// The Kekule assignment, the older alternation search and bond orders from hydrogen counts.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "molecule/kekulize.h"
#include "molecule/randomsource.h"
#include "molecule/simplemolecule.h"
#include "molecule/tests/molbuilder.h"
#include "molecule/tests/sdfixture.h"
#include "molecule/tests/testmolecules.h"
#include "platform/rtl/process.h"

namespace {

std::unique_ptr<TSimpleMolecule> Pyridine(int type) {
  return SixRing(type, type, type, type, type, type, 7);
}

// Double bonds at each atom among the bonds of the given atoms.
std::vector<int> DoublesPerAtom(const TSimpleMolecule& m) {
  std::vector<int> d(m.FAtom->NAtoms() + 1, 0);
  for (uint32_t b = 1; b <= m.FBond->NBonds(); ++b)
    if (m.FBond->TB(b) == btDouble) {
      ++d[m.FBond->AT(b, 1)];
      ++d[m.FBond->AT(b, 2)];
    }
  return d;
}

int CountType(const TSimpleMolecule& m, int type) {
  int n = 0;
  for (uint32_t b = 1; b <= m.FBond->NBonds(); ++b) n += m.FBond->TB(b) == type;
  return n;
}

void AddAtomBondedTo(TSimpleMolecule& m, int element, uint16_t to, int type = 1) {
  TSingleAtom a{};
  TAtomArray::AtomZero(a);
  a.NA = static_cast<uint8_t>(element);
  a.NV = TAtomArray::ValencyOfAtom(element);
  m.FAtom->Append(&a, 1);
  TSingleBond b{};
  TBondArray::BondZero(b);
  b.AT[0] = to;
  b.AT[1] = static_cast<uint16_t>(m.FAtom->NAtoms());
  b.TB = static_cast<uint8_t>(type);
  m.FBond->Append(&b, 1);
  m.DefineConn();
}

TEST(Kekulize, NothingAromaticIsLeftAlone) {
  auto m = Cyclohexene();
  m->FAtom->SetAFColor(1, 5);
  EXPECT_TRUE(KekulizeStructure(*m));
  EXPECT_EQ(m->FAtom->AFColor(1), 5u);
  EXPECT_EQ(CountType(*m, btDouble), 1);
}

TEST(Kekulize, RingsGetOneDoubleBondAnAtom) {
  auto benzene = BenzeneAromatic();
  benzene->FAtom->SetAFColor(2, 7);
  ASSERT_TRUE(KekulizeStructure(*benzene));
  EXPECT_EQ(CountType(*benzene, btDouble), 3);
  EXPECT_EQ(CountType(*benzene, btSingle), 3);
  for (uint32_t i = 1; i <= 6; ++i) {
    EXPECT_EQ(DoublesPerAtom(*benzene)[i], 1) << i;
    EXPECT_EQ(benzene->FAtom->AFColor(i), 0u);
  }

  auto pyridine = Pyridine(btAromatic);
  ASSERT_TRUE(KekulizeStructure(*pyridine));
  for (uint32_t i = 1; i <= 6; ++i) EXPECT_EQ(DoublesPerAtom(*pyridine)[i], 1) << i;

  auto naphthalene = Naphthalene();
  for (uint32_t b = 1; b <= naphthalene->FBond->NBonds(); ++b) naphthalene->FBond->SetTB(b, btAromatic);
  ASSERT_TRUE(KekulizeStructure(*naphthalene));
  for (uint32_t i = 1; i <= 10; ++i) EXPECT_EQ(DoublesPerAtom(*naphthalene)[i], 1) << i;
}

TEST(Kekulize, RingCarbonylAndSubstitutedNitrogen) {
  // 2-Pyridone drawn aromatic with an N-methyl: the carbonyl carbon takes two single ring bonds,
  // the nitrogen none, and the four remaining carbons pair up.
  auto m = Pyridine(btAromatic);
  m->FAtom->SetNA(1, 7);
  AddAtomBondedTo(*m, 8, 2, btDouble);
  AddAtomBondedTo(*m, 6, 1);
  ASSERT_TRUE(KekulizeStructure(*m));
  EXPECT_EQ(m->FBond->TB(1), btSingle);  // N1-C2
  EXPECT_EQ(m->FBond->TB(2), btSingle);  // C2-C3
  EXPECT_EQ(m->FBond->TB(6), btSingle);  // C6-N1
  EXPECT_EQ(m->FBond->TB(3), btDouble);
  EXPECT_EQ(m->FBond->TB(4), btSingle);
  EXPECT_EQ(m->FBond->TB(5), btDouble);

  // Pyrrole drawn aromatic with its N-H hydrogen as an atom.
  auto pyrrole = FiveRing(7, btAromatic);
  AddAtomBondedTo(*pyrrole, 1, 1);
  ASSERT_TRUE(KekulizeStructure(*pyrrole));
  EXPECT_EQ(pyrrole->FBond->TB(1), btSingle);
  EXPECT_EQ(pyrrole->FBond->TB(2), btDouble);
  EXPECT_EQ(pyrrole->FBond->TB(3), btSingle);
  EXPECT_EQ(pyrrole->FBond->TB(4), btDouble);
  EXPECT_EQ(pyrrole->FBond->TB(5), btSingle);
}

TEST(Kekulize, AllAromaticFiveRingsKeepTheDonorSingle) {
  // Without its hydrogen drawn, the pyrrole nitrogen is first tried with a double bond, which
  // leaves a ring carbon short; the lowered nitrogen target gives the complete assignment.
  for (int hetero : {7, 8, 16}) {
    auto m = FiveRing(hetero, btAromatic);
    ASSERT_TRUE(m->AlternateBonds()) << hetero;
    const std::vector<int> expected = {btSingle, btDouble, btSingle, btDouble, btSingle};
    for (uint32_t b = 1; b <= 5; ++b) EXPECT_EQ(m->FBond->TB(b), expected[b - 1]) << hetero << " bond " << b;
  }
  // Indole drawn aromatic: every carbon gets one double bond, the nitrogen none.
  auto indole = Indole();
  for (uint32_t b = 1; b <= indole->FBond->NBonds(); ++b) indole->FBond->SetTB(b, btAromatic);
  ASSERT_TRUE(KekulizeStructure(*indole));
  std::vector<int> doubles = DoublesPerAtom(*indole);
  for (uint32_t i = 1; i <= 9; ++i) EXPECT_EQ(doubles[i], i == 7 ? 0 : 1) << i;
}

TEST(Kekulize, FailuresAndTheValencyError) {
  // An atom with nine bonds next to an aromatic ring: every run fails.
  auto nine = BenzeneAromatic();
  for (int k = 0; k < 9; ++k) AddAtomBondedTo(*nine, 9, 1);
  EXPECT_FALSE(KekulizeStructure(*nine));
  for (uint32_t i = 1; i <= nine->FAtom->NAtoms(); ++i) EXPECT_EQ(nine->FAtom->AFColor(i), 0u);

  // Stale neighbour counts let an atom's target valence fall below its bonds.
  auto stale = BenzeneAromatic();
  for (int k = 0; k < 5; ++k) AddAtomBondedTo(*stale, 6, 1);
  stale->AllAboutCycles();
  stale->FAtom->SetNB(1, 0);
  try {
    KekulizeStructure(*stale);
    ADD_FAILURE() << "no exception";
  } catch (const EAlgorithmError& e) {
    EXPECT_EQ(e.Message(), "Number of bonds 7, attached to atom 0 is greater, than specified valency: 4");
  }
  for (uint32_t i = 1; i <= stale->FAtom->NAtoms(); ++i) EXPECT_EQ(stale->FAtom->AFColor(i), 0u);
}

TEST(Alternation, OlderSearch) {
  // Nothing aromatic: both succeed without changes.
  auto plain = Cyclohexene();
  EXPECT_TRUE(plain->AlternateBondsBacktrack());
  EXPECT_TRUE(plain->AlternateBondsShuffled());
  EXPECT_EQ(CountType(*plain, btDouble), 1);

  // Pyrrole, all aromatic, with its N-H hydrogen as an atom; furan all aromatic.
  for (int hetero : {7, 8}) {
    auto m = FiveRing(hetero, btAromatic);
    if (hetero == 7) AddAtomBondedTo(*m, 1, 1);
    m->AllAboutCycles();
    ASSERT_TRUE(m->AlternateBondsBacktrack()) << hetero;
    EXPECT_EQ(m->FBond->TB(1), btSingle);
    EXPECT_EQ(m->FBond->TB(2), btDouble);
    EXPECT_EQ(m->FBond->TB(3), btSingle);
    EXPECT_EQ(m->FBond->TB(4), btDouble);
    EXPECT_EQ(m->FBond->TB(5), btSingle);
  }

  // Benzene and naphthalene need the search itself.
  auto naphthalene = Naphthalene();
  for (uint32_t b = 1; b <= naphthalene->FBond->NBonds(); ++b) naphthalene->FBond->SetTB(b, btAromatic);
  naphthalene->AllAboutCycles();
  ASSERT_TRUE(naphthalene->AlternateBondsBacktrack());
  for (uint32_t i = 1; i <= 10; ++i) EXPECT_EQ(DoublesPerAtom(*naphthalene)[i], 1) << i;

  // An aromatic bond in a seven-membered ring, and an oxygen in an aromatic six-membered ring.
  auto seven = Make({{6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}},
                    {{1, 2, 4}, {2, 3, 4}, {3, 4, 4}, {4, 5, 4}, {5, 6, 4}, {6, 7, 4}, {7, 1, 4}});
  seven->AllAboutCycles();
  EXPECT_FALSE(seven->AlternateBondsBacktrack());
  SetMoleculeRandomSeed(7);
  EXPECT_FALSE(seven->AlternateBondsShuffled());
  SetMoleculeRandomSeed(std::nullopt);
  auto pyrylium = SixRing(4, 4, 4, 4, 4, 4, 8);
  pyrylium->AllAboutCycles();
  EXPECT_FALSE(pyrylium->AlternateBondsBacktrack());
}

TEST(Alternation, ShuffledSearchKeepsTheStructure) {
  SetMoleculeRandomSeed(11);
  auto m = FiveRing(7, btAromatic);
  AddAtomBondedTo(*m, 1, 1);
  ASSERT_TRUE(m->AlternateBondsShuffled());
  SetMoleculeRandomSeed(std::nullopt);
  // Whatever the new numbering: the nitrogen has no double bond, every carbon exactly one.
  std::vector<int> doubles = DoublesPerAtom(*m);
  for (uint32_t i = 1; i <= m->FAtom->NAtoms(); ++i) {
    const int na = m->FAtom->NA(i);
    EXPECT_EQ(doubles[i], na == 6 ? 1 : 0) << i;
    EXPECT_EQ(m->FAtom->AEnumerator(i) >= 1, true);
  }
}

TEST(Alternation, FailureLeavesTheMoleculeAsItWas) {
  // Kekule assignment fails (nine bonds at atom 1) and so does the search (an aromatic chain bond).
  auto m = Make({{6, 4}, {6, 4}, {6, 4}}, {{2, 3, 4}});
  for (int k = 0; k < 9; ++k) AddAtomBondedTo(*m, 9, 1);
  for (uint32_t i = 1; i <= m->FAtom->NAtoms(); ++i)
    m->FAtom->SetAEnumerator(i, static_cast<uint16_t>(100 + i));
  TSimpleMolecule before;
  before.MoleculeCopy(m.get());
  SetMoleculeRandomSeed(3);
  EXPECT_FALSE(m->AlternateBonds());
  SetMoleculeRandomSeed(std::nullopt);
  ASSERT_EQ(m->FAtom->NAtoms(), before.FAtom->NAtoms());
  ASSERT_EQ(m->FBond->NBonds(), before.FBond->NBonds());
  for (uint32_t i = 1; i <= m->FAtom->NAtoms(); ++i) {
    EXPECT_EQ(m->FAtom->NA(i), before.FAtom->NA(i));
    EXPECT_EQ(m->FAtom->AEnumerator(i), before.FAtom->AEnumerator(i));
  }
  for (uint32_t b = 1; b <= m->FBond->NBonds(); ++b) {
    EXPECT_EQ(m->FBond->TB(b), before.FBond->TB(b));
    EXPECT_EQ(m->FBond->AT(b, 1), before.FBond->AT(b, 1));
    EXPECT_EQ(m->FBond->AT(b, 2), before.FBond->AT(b, 2));
  }

  // Success through the Kekule assignment keeps the numbering and the enumerators.
  auto benzene = BenzeneAromatic();
  benzene->FAtom->SetAEnumerator(3, 33);
  EXPECT_TRUE(benzene->AlternateBonds());
  EXPECT_EQ(benzene->FAtom->AEnumerator(3), 33);
  EXPECT_EQ(CountType(*benzene, btDouble), 3);
}

TEST(Alternation, AlternateNHRaisesBondOrders) {
  for (int extra : {1, 2}) {
    auto m = Make({{6, 4}, {6, 4}}, {{1, 2}});
    TListar desirable(2), varied(2), bondVaried(1);
    for (uint32_t i = 1; i <= 2; ++i) {
      desirable.PutData(i, static_cast<uint16_t>(3 - extra));
      varied.PutData(i, 1);
    }
    bondVaried.PutData(1, 1);
    EXPECT_TRUE(m->AlternateNH(desirable, varied, bondVaried));
    EXPECT_EQ(m->FBond->TB(1), 1 + extra);
  }
  // A bond that may not change: the wish cannot be met.
  auto fixed = Make({{6, 4}, {6, 4}}, {{1, 2}});
  TListar desirable(2), varied(2), bondVaried(1);
  for (uint32_t i = 1; i <= 2; ++i) {
    desirable.PutData(i, 2);
    varied.PutData(i, 1);
  }
  bondVaried.PutData(1, 0);
  EXPECT_FALSE(fixed->AlternateNH(desirable, varied, bondVaried));
  EXPECT_EQ(fixed->FBond->TB(1), 1);
}

// The aromatic structures of the NCI sample of Debian's rdkit-data package, written by RDKit with
// aromatic bonds: the alternation must give every atom the bond-order sum of RDKit's Kekule form.
TEST(Alternation, RealAromaticStructuresMatchRDKitsKekuleForms) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("zarn-kekule-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string sdf = (folder / "aromatic.sdf").string(), valences = (folder / "valences.txt").string();
  TProcessOptions options;
  options.Program = "/usr/bin/python3";
  options.Arguments = {"-c",
                       "import sys\n"
                       "from rdkit import Chem, RDLogger\n"
                       "RDLogger.DisableLog('rdApp.*')\n"
                       "w, v = open(sys.argv[2], 'w'), open(sys.argv[3], 'w')\n"
                       "for m in Chem.SDMolSupplier(sys.argv[1]):\n"
                       "    if m is None or not any(b.GetIsAromatic() for b in m.GetBonds()): continue\n"
                       "    w.write(Chem.MolToMolBlock(m, kekulize=False) + '$$$$\\n')\n"
                       "    Chem.Kekulize(m, clearAromaticFlags=True)\n"
                       "    v.write(' '.join(str(sum(int(b.GetBondTypeAsDouble()) for b in a.GetBonds()))\n"
                       "                     for a in m.GetAtoms()) + '\\n')\n",
                       "/usr/share/RDKit/Data/NCI/first_200.props.sdf", sdf, valences};
  ASSERT_EQ(RunProcess(options).ExitCode, 0);
  auto molecules = LoadSdFixture(sdf);
  std::ifstream reference(valences);
  ASSERT_GT(molecules.size(), 100u);
  for (size_t k = 0; k < molecules.size(); ++k) {
    std::string line;
    ASSERT_TRUE(std::getline(reference, line));
    std::istringstream in(line);
    TSimpleMolecule& m = *molecules[k];
    ASSERT_TRUE(m.AlternateBonds()) << "molecule " << k + 1;
    m.DefineConn();
    for (uint32_t i = 1; i <= m.FAtom->NAtoms(); ++i) {
      int expected = -1;
      in >> expected;
      EXPECT_EQ(m.FAtom->CurrValence(i), expected) << "molecule " << k + 1 << " atom " << i;
    }
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
