// Implicit hydrogen counts and the conversion between implicit and explicit hydrogens; the
// hydrogens of aromatic molecules are checked against the InChI that Open Babel's InChI library
// gives for the same molecule drawn in Kekule form.

#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "molecule/randomsource.h"
#include "molecule/simplemolecule.h"
#include "molecule/tests/molbuilder.h"
#include "molecule/tests/sdfixture.h"
#include "molecule/tests/testmolecules.h"
#include "platform/rtl/process.h"

namespace {

// Checks how many hydrogens an atom is given, where they are placed, and that removing them loses
// no count. The first tests use small hand-built molecules with results worked out by hand; the
// last two compare aromatic molecules with Open Babel and RDKit, which run as separate programs.
// Both comparisons count hydrogens through this function, which rebuilds the neighbour lists
// before it reads them.
int CountHydrogenNeighbours(TSimpleMolecule& m, uint32_t atom) {
  m.DefineConn();
  int n = 0;
  for (int k = 1; k <= m.FAtom->NB(atom); ++k) n += m.FAtom->NA(m.FAtom->AC(atom, k)) == 1;
  return n;
}

TEST(Hydrogens, ImplicitCounts) {
  auto ammonium = Make({{7, 3}}, {});
  ammonium->FAtom->SetNC(1, 1);
  // A positive charge on nitrogen or oxygen raises the count by one: 3 + 1 = 4 here, and 2 + 1 = 3
  // for the oxygen below.
  EXPECT_EQ(ammonium->GetImplicitNH(1), 4);
  auto oxonium = Make({{8, 2}}, {});
  oxonium->FAtom->SetNC(1, 1);
  EXPECT_EQ(oxonium->GetImplicitNH(1), 3);
  auto radical = Make({{6, 4}, {6, 4}, {6, 4}, {6, 4}}, {{1, 2}, {1, 3}, {1, 4}});
  radical->FAtom->SetRL(1, 1);
  // Three bonds and the radical mark use up the four valences, so no hydrogen is left to add.
  EXPECT_EQ(radical->GetImplicitNH(1), 0);
  // Atom numbers start at 1, so 0 and 5 lie just outside this molecule of four atoms and give 0.
  EXPECT_EQ(radical->GetImplicitNH(0), 0);
  EXPECT_EQ(radical->GetImplicitNH(5), 0);

  // A carbon with two explicit hydrogens and one implicit.
  auto ch3 = Make({{6, 4}, {1, 1}, {1, 1}, {6, 4}}, {{1, 2}, {1, 3}, {1, 4}});
  // GetNH adds drawn and implicit hydrogens: three bonds leave 4 - 3 = 1 implicit, plus the two
  // drawn ones.
  EXPECT_EQ(ch3->GetNH(1), 3);
}

TEST(Hydrogens, AddAllHydrogensPlacesThemAboutOneBondLengthAway) {
  auto methane = Make({{6, 4}}, {});
  ASSERT_TRUE(methane->AddAllHydrogens(false));
  ASSERT_EQ(methane->FAtom->NAtoms(), 5u);
  ASSERT_EQ(methane->FBond->NBonds(), 4u);
  for (uint32_t i = 2; i <= 5; ++i) {
    EXPECT_EQ(methane->FAtom->NA(i), 1);
    // Methane has no bond whose length could be averaged, so the distance from the carbon at the
    // origin shows the default length.
    EXPECT_NEAR(std::hypot(methane->FAtom->RX(i), methane->FAtom->RY(i)), 1.0, 0.01);
  }
  EXPECT_EQ(methane->FAtom->NB(1), 4);
  EXPECT_EQ(methane->FAtom->CurrValence(1), 4);
  EXPECT_EQ(methane->GetImplicitNH(1), 0);

  // 997 atoms: two more hydrogens fit under the limit of 999, then adding fails.
  TSimpleMolecule big;
  TSingleAtom carbon{};
  TAtomArray::AtomZero(carbon);
  carbon.NA = 6;
  carbon.NV = 4;
  for (int i = 0; i < 997; ++i) big.FAtom->Append(&carbon, 1);
  big.DefineConn();
  EXPECT_FALSE(big.AddAllHydrogens(false));
  // The hydrogens placed before the failure stay in the molecule: 997 + 2 = 999.
  EXPECT_EQ(big.FAtom->NAtoms(), 999u);
  EXPECT_FALSE(big.AddDefaultHydrogen(1, false));
}

TEST(Hydrogens, AddDefaultHydrogenLimits) {
  std::vector<AtomSpec> atoms(21, AtomSpec{6, 4});
  auto m = std::make_unique<TSimpleMolecule>();
  Fill(*m, {}, {});
  for (const AtomSpec& a : atoms) {
    TSingleAtom rec{};
    TAtomArray::AtomZero(rec);
    rec.NA = static_cast<uint8_t>(a.NA);
    m->FAtom->Append(&rec, 1);
  }
  // Atom 1 gets bonds to atoms 2 to 21, twenty neighbours in all.
  for (uint16_t k = 2; k <= 21; ++k) {
    TSingleBond b{};
    TBondArray::BondZero(b);
    b.AT[0] = 1;
    b.AT[1] = k;
    m->FBond->Append(&b, 1);
  }
  m->DefineConn();
  EXPECT_FALSE(m->AddDefaultHydrogen(1, false));
  EXPECT_FALSE(m->AddDefaultHydrogen(0, false));
  // Neither refused call, for the crowded atom or for the invalid number 0, may leave an atom
  // behind.
  EXPECT_EQ(m->FAtom->NAtoms(), 21u);
}

TEST(Hydrogens, StereoHydrogenTakesTheWedgePlace) {
  // A centre with three bonds at 120 degrees, the wedge to atom 2.
  auto m = Make({{6, 4, 0, 0}, {6, 4, 1, 0}, {6, 4, -0.5f, 0.8660254f}, {6, 4, -0.5f, -0.8660254f}},
                {{1, 2, 9}, {1, 3}, {1, 4}});
  ASSERT_TRUE(m->AddDefaultHydrogen(1, true));
  // The new hydrogen is atom 5 and lands exactly on (1, 0), where atom 2 was drawn at the end of
  // the wedge.
  EXPECT_EQ(m->FAtom->RX(5), 1);
  EXPECT_EQ(m->FAtom->RY(5), 0);
}

// AddAllHydrogens carries the average bond length from one hydrogen to the next; under one seed
// it must place them bit for bit where single AddDefaultHydrogen calls do.
TEST(Hydrogens, AddAllHydrogensPlacesThemAsSingleAdditionsDo) {
  const auto build = [] {
    return Make(
        {{6, 4, 0, 0}, {6, 4, 1.3f, 0.7f}, {8, 2, 2.5f, 0.1f}, {6, 4, 1.4f, 2.2f}, {7, 3, -1.1f, 0.9f}},
        {{1, 2}, {2, 3}, {2, 4}, {1, 5}});
  };
  SetMoleculeRandomSeed(3);
  auto all = build();
  ASSERT_TRUE(all->AddAllHydrogens(false));
  // Seeding again before the second run makes both start from the same random state; without it
  // the positions could differ for that reason alone.
  SetMoleculeRandomSeed(3);
  auto single = build();
  // Atoms are filled up in ascending order, because the hydrogens are compared by index
  // afterwards.
  for (uint32_t i = 1; i <= 5; ++i)
    while (single->GetImplicitNH(static_cast<int>(i)) > 0)
      ASSERT_TRUE(single->AddDefaultHydrogen(static_cast<int>(i), false));
  // The seed is shared by the process, so it is cleared before later tests run.
  SetMoleculeRandomSeed(std::nullopt);
  // The nine hydrogens are two on atom 1, one on atom 2, one on the oxygen, three on atom 4 and
  // two on the nitrogen.
  ASSERT_EQ(all->FAtom->NAtoms(), 5u + 9u);
  ASSERT_EQ(single->FAtom->NAtoms(), all->FAtom->NAtoms());
  for (uint32_t i = 6; i <= all->FAtom->NAtoms(); ++i) {
    // Comparing the bits is stricter than comparing floats, which would take 0 and -0 as equal.
    EXPECT_EQ(std::bit_cast<uint32_t>(all->FAtom->RX(i)), std::bit_cast<uint32_t>(single->FAtom->RX(i))) << i;
    EXPECT_EQ(std::bit_cast<uint32_t>(all->FAtom->RY(i)), std::bit_cast<uint32_t>(single->FAtom->RY(i))) << i;
  }
}

TEST(Hydrogens, FixedSeedGivesTheSamePositions) {
  SetMoleculeRandomSeed(42);
  auto a = Make({{6, 4}, {8, 2, 1, 0}}, {{1, 2}});
  auto b = Make({{6, 4}, {8, 2, 1, 0}}, {{1, 2}});
  ASSERT_TRUE(a->AddAllHydrogens(false));
  // There is no new seeding between the two molecules, so under a fixed seed the positions must
  // not depend on what was processed before.
  ASSERT_TRUE(b->AddAllHydrogens(false));
  SetMoleculeRandomSeed(std::nullopt);
  ASSERT_EQ(a->FAtom->NAtoms(), b->FAtom->NAtoms());
  for (uint32_t i = 1; i <= a->FAtom->NAtoms(); ++i) {
    EXPECT_EQ(a->FAtom->RX(i), b->FAtom->RX(i));
    EXPECT_EQ(a->FAtom->RY(i), b->FAtom->RY(i));
  }
}

TEST(Hydrogens, RemoveExplicitHydrogensKeepsCounts) {
  // Ethanol with all hydrogens explicit, plus a deuterium drawn as hydrogen with IZ 1, a lone
  // hydrogen atom and a proton.
  auto m = Make({{6, 4}, {6, 4}, {8, 2}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}},
                {{1, 2}, {2, 3}, {1, 4}, {1, 5}, {1, 6}, {2, 7}, {2, 8}, {3, 9}});
  m->FAtom->SetIZ(8, 1);
  m->FAtom->SetNC(11, 1);
  std::vector<int> before;
  // The counts are taken before the removal, while nearly all of them come from drawn atoms;
  // afterwards the same numbers must come mostly from implicit ones.
  for (uint32_t i = 1; i <= 3; ++i) before.push_back(m->GetNH(static_cast<int>(i)));
  m->RemoveExplicitHydrogens();
  // Only the five plain hydrogens bonded to a heavy atom go, 11 - 5 = 6. The isotope mark, the
  // missing bond and the charge each keep an atom, since an implicit hydrogen could not express
  // them.
  ASSERT_EQ(m->FAtom->NAtoms(), 6u);  // C, C, O, D, lone H, H+
  EXPECT_EQ(m->FAtom->IZ(4), 1);
  EXPECT_EQ(m->FAtom->NB(5), 0);
  EXPECT_EQ(m->FAtom->NC(6), 1);
  for (uint32_t i = 1; i <= 3; ++i) EXPECT_EQ(m->GetNH(static_cast<int>(i)), before[i - 1]) << i;
  // The bonds left are C-C, C-O and the one to the deuterium.
  ASSERT_EQ(m->FBond->NBonds(), 3u);

  // A hydrogen whose parent's valence was too small still comes back as implicit.
  auto low = Make({{6, 1}, {1, 1}, {1, 1}}, {{1, 2}, {1, 3}});
  low->RemoveExplicitHydrogens();
  // The carbon was given a valence of 1 but carried two hydrogens, and the count must follow the
  // hydrogens.
  EXPECT_EQ(low->GetNH(1), 2);
}

TEST(Hydrogens, MoveHBondsLast) {
  auto one = Make({{6, 4}, {1, 1}}, {{1, 2}});
  one->MoveHBondsLast();
  // A molecule whose only bond leads to a hydrogen has nothing to reorder and stays as it is.
  EXPECT_EQ(one->FBond->AT(1, 2), 2);
  auto m = Make({{6, 4}, {1, 1}, {6, 4}, {1, 1}, {8, 2}}, {{1, 2}, {1, 3}, {3, 4}, {3, 5}});
  m->MoveHBondsLast();
  // Two of the four bonds join heavy atoms, so those must now be bonds 1 and 2, and the hydrogen
  // bonds 3 and 4.
  for (uint32_t b = 1; b <= 2; ++b)
    EXPECT_TRUE(m->FAtom->NA(m->FBond->AT(b, 1)) != 1 && m->FAtom->NA(m->FBond->AT(b, 2)) != 1);
  for (uint32_t b = 3; b <= 4; ++b)
    EXPECT_TRUE(m->FAtom->NA(m->FBond->AT(b, 1)) == 1 || m->FAtom->NA(m->FBond->AT(b, 2)) == 1);
}

// ---- Aromatic hydrogens against the InChI library --------------------------------------------

struct Heavy {
  int NA;
  int NC = 0;
};
// One bond seen in two ways: the reference molfile uses Order, while the molecule under test gets
// only the aromatic type when Aromatic is set. Atom numbers start at 1.
struct KekuleBond {
  int A1, A2, Order;
  bool Aromatic;
};
// Orders inside a ring must form a valid Kekule structure, because Open Babel derives the expected
// hydrogens from them.
struct AromaticCase {
  const char* Name;
  std::vector<Heavy> Atoms;
  std::vector<KekuleBond> Bonds;
};

// A V2000 molfile. Valences: when given, each atom's valence field (so that Open Babel adds no
// hydrogens of its own).
std::string Molfile(const std::vector<int>& elements, const std::vector<int>& charges,
                    const std::vector<KekuleBond>& bonds, const std::vector<int>* valences) {
  // A molfile starts with three header lines; here the first and third are blank.
  std::string s = "\n  zarn\n\n";
  char line[128];
  // The columns have fixed widths, so the counts, like the atom numbers in the bond lines, must
  // stay within three digits.
  std::snprintf(line, sizeof line, "%3zu%3zu  0  0  0  0  0  0  0  0999 V2000\n", elements.size(),
                bonds.size());
  s += line;
  for (size_t i = 0; i < elements.size(); ++i) {
    // In the valence field 0 means that nothing is stated, and a valence of zero is written as 15.
    // Without the list the field stays 0 and the reader adds hydrogens by its own rules.
    const int v = valences ? ((*valences)[i] == 0 ? 15 : (*valences)[i]) : 0;
    // The atoms are simply lined up along the x axis, one unit apart; the comparison rests on
    // elements, bonds and charges, not on a drawing.
    std::snprintf(line, sizeof line, "%10.4f%10.4f%10.4f %-3s 0  0  0  0  0%3d  0  0  0  0  0  0\n",
                  static_cast<double>(i), 0.0, 0.0, TAtomArray::SymbolOfAtom(elements[i]).c_str(), v);
    s += line;
  }
  for (const KekuleBond& b : bonds) {
    std::snprintf(line, sizeof line, "%3d%3d%3d  0\n", b.A1, b.A2, b.Order);
    s += line;
  }
  for (size_t i = 0; i < charges.size(); ++i)
    if (charges[i] != 0) {
      // Each charged atom gets a line of its own, hence the fixed count of 1, and its number is
      // shifted to start at 1.
      std::snprintf(line, sizeof line, "M  CHG  1 %3zu %3d\n", i + 1, charges[i]);
      s += line;
    }
  return s + "M  END\n";
}

std::string InChIOf(const std::string& molfile) {
  TProcessOptions options;
  options.Program = "obabel";
  options.Arguments = {"-imol", "-oinchi"};
  options.InputText = molfile;
  options.CaptureOutput = true;
  options.CaptureError = true;
  const TProcessResult r = RunProcess(options);
  // The function returns a value, so it cannot use an ASSERT macro; after a failure it still
  // returns whatever was printed.
  EXPECT_EQ(r.ExitCode, 0) << r.Error;
  // Only the first line is kept. If there is no line end, the position is npos and substr returns
  // the whole output.
  const size_t end = r.Output.find_first_of("\r\n");
  return r.Output.substr(0, end);
}

TEST(Hydrogens, AromaticMoleculesGetTheHydrogensOfTheirKekuleForm) {
  const std::vector<AromaticCase> cases = {
      {"benzene",
       {{6}, {6}, {6}, {6}, {6}, {6}},
       {{1, 2, 2, true},
        {2, 3, 1, true},
        {3, 4, 2, true},
        {4, 5, 1, true},
        {5, 6, 2, true},
        {6, 1, 1, true}}},
      {"pyridine",
       {{7}, {6}, {6}, {6}, {6}, {6}},
       {{1, 2, 2, true},
        {2, 3, 1, true},
        {3, 4, 2, true},
        {4, 5, 1, true},
        {5, 6, 2, true},
        {6, 1, 1, true}}},
      {"pyrrole",
       {{7}, {6}, {6}, {6}, {6}},
       {{1, 2, 1, true}, {2, 3, 2, true}, {3, 4, 1, true}, {4, 5, 2, true}, {5, 1, 1, true}}},
      {"furan",
       {{8}, {6}, {6}, {6}, {6}},
       {{1, 2, 1, true}, {2, 3, 2, true}, {3, 4, 1, true}, {4, 5, 2, true}, {5, 1, 1, true}}},
      {"thiophene",
       {{16}, {6}, {6}, {6}, {6}},
       {{1, 2, 1, true}, {2, 3, 2, true}, {3, 4, 1, true}, {4, 5, 2, true}, {5, 1, 1, true}}},
      // Either nitrogen may carry the hydrogen (one InChI); the search puts it on N3.
      {"imidazole",
       {{7}, {6}, {7}, {6}, {6}},
       {{1, 2, 2, true}, {2, 3, 1, true}, {3, 4, 1, true}, {4, 5, 2, true}, {5, 1, 1, true}}},
      {"indole",
       {{6}, {6}, {6}, {6}, {6}, {6}, {7}, {6}, {6}},
       {{1, 2, 2, true},
        {2, 3, 1, true},
        {3, 4, 2, true},
        {4, 5, 1, true},
        {5, 6, 2, true},
        {6, 1, 1, true},
        {6, 7, 1, true},
        {7, 8, 1, true},
        {8, 9, 2, true},
        {9, 5, 1, true}}},
      {"2-pyridone",
       {{7}, {6}, {6}, {6}, {6}, {6}, {8}},
       {{1, 2, 1, true},
        {2, 3, 1, true},
        {3, 4, 2, true},
        {4, 5, 1, true},
        {5, 6, 2, true},
        {6, 1, 1, true},
        {2, 7, 2, false}}},
      {"caffeine",
       {{6}, {7}, {6}, {7}, {6}, {6}, {6}, {8}, {7}, {6}, {6}, {8}, {7}, {6}},
       {{1, 2, 1, false},
        {2, 3, 1, true},
        {3, 4, 2, true},
        {4, 5, 1, true},
        {5, 6, 2, true},
        {6, 2, 1, true},
        {6, 7, 1, true},
        {7, 8, 2, false},
        {7, 9, 1, true},
        {9, 10, 1, false},
        {9, 11, 1, true},
        {11, 12, 2, false},
        {11, 13, 1, true},
        {13, 5, 1, true},
        {13, 14, 1, false}}},
      {"phthalazinedione",
       {{7}, {7}, {6}, {6}, {6}, {6}, {6}, {6}, {6}, {6}, {8}, {8}},
       {{1, 2, 1, true},
        {2, 3, 1, true},
        {3, 4, 1, true},
        {4, 9, 1, true},
        {9, 10, 1, true},
        {10, 1, 1, true},
        {4, 5, 2, true},
        {5, 6, 1, true},
        {6, 7, 2, true},
        {7, 8, 1, true},
        {8, 9, 2, true},
        {3, 11, 2, false},
        {10, 12, 2, false}}},
      {"uracil",
       {{7}, {6}, {7}, {6}, {6}, {6}, {8}, {8}},
       {{1, 2, 1, true},
        {2, 3, 1, true},
        {3, 4, 1, true},
        {4, 5, 1, true},
        {5, 6, 2, true},
        {6, 1, 1, true},
        {2, 7, 2, false},
        {4, 8, 2, false}}},
      {"pyridinium",
       {{7, 1}, {6}, {6}, {6}, {6}, {6}},
       {{1, 2, 2, true},
        {2, 3, 1, true},
        {3, 4, 2, true},
        {4, 5, 1, true},
        {5, 6, 2, true},
        {6, 1, 1, true}}},
  };
  for (const AromaticCase& c : cases) {
    std::vector<int> elements, charges;
    for (const Heavy& h : c.Atoms) {
      elements.push_back(h.NA);
      charges.push_back(h.NC);
    }
    const std::string expected = InChIOf(Molfile(elements, charges, c.Bonds, nullptr));
    // Without this check two failed conversions would both give an empty text and compare as
    // equal.
    ASSERT_EQ(expected.rfind("InChI=", 0), 0u) << c.Name;

    TSimpleMolecule m;
    for (const Heavy& h : c.Atoms) {
      TSingleAtom a{};
      TAtomArray::AtomZero(a);
      a.NA = static_cast<uint8_t>(h.NA);
      // The valence is filled in from the element table because the zeroed record has none, and
      // hydrogens are counted from it.
      a.NV = TAtomArray::ValencyOfAtom(h.NA);
      a.NC = static_cast<int8_t>(h.NC);
      m.FAtom->Append(&a, 1);
    }
    for (const KekuleBond& kb : c.Bonds) {
      TSingleBond b{};
      TBondArray::BondZero(b);
      b.AT[0] = static_cast<uint16_t>(kb.A1);
      b.AT[1] = static_cast<uint16_t>(kb.A2);
      // Ring bonds lose their order here, so the hydrogens must be worked out from the aromatic
      // type alone. Bonds outside the ring, such as the C=O of 2-pyridone, keep theirs.
      b.TB = static_cast<uint8_t>(kb.Aromatic ? btAromatic : kb.Order);
      m.FBond->Append(&b, 1);
    }
    m.DefineConn();
    ASSERT_TRUE(m.AddAllHydrogensAromatic(false)) << c.Name;

    // Our hydrogens on the Kekule drawing, every heavy atom's valence fixed to what it carries.
    std::vector<KekuleBond> bonds = c.Bonds;
    std::vector<int> valences(c.Atoms.size(), 0);
    for (const KekuleBond& kb : c.Bonds) {
      // The Kekule orders are summed first and the hydrogens added below: a benzene carbon has 2 +
      // 1 from the ring and 1 hydrogen, which makes 4.
      valences[kb.A1 - 1] += kb.Order;
      valences[kb.A2 - 1] += kb.Order;
    }
    for (uint32_t i = 1; i <= c.Atoms.size(); ++i) {
      const int h = CountHydrogenNeighbours(m, i);
      valences[i - 1] += h;
      for (int k = 0; k < h; ++k) {
        elements.push_back(1);
        charges.push_back(0);
        valences.push_back(0);
        // The hydrogen has just been appended, so the size of the list is its atom number.
        bonds.push_back({static_cast<int>(i), static_cast<int>(elements.size()), 1, false});
      }
    }
    // The hydrogens were entered with 0 as a placeholder; each has one single bond, so its valence
    // is 1.
    for (size_t i = c.Atoms.size(); i < valences.size(); ++i) valences[i] = 1;
    // With all valences fixed Open Babel cannot make up for a wrong count, so a missing, extra or
    // misplaced hydrogen shows up as a different InChI. Mobile hydrogens, as in imidazole, are
    // covered by one InChI.
    EXPECT_EQ(InChIOf(Molfile(elements, charges, bonds, &valences)), expected) << c.Name;
  }
}

// The aromatic structures of the NCI and EGFR samples of Debian's rdkit-data package, written by RDKit with
// aromatic bonds and no hydrogens: every carbon gets RDKit's hydrogen count and every molecule its
// hydrogen total (which hetero atom of a ring carries a mobile hydrogen may differ).
TEST(Hydrogens, RealAromaticStructuresGetRDKitsHydrogenCounts) {
  // The process number keeps test runs at the same time out of each other's files.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("zarn-aromatic-h-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string sdf = (folder / "aromatic.sdf").string(), counts = (folder / "hydrogens.txt").string();
  TProcessOptions options;
  options.Program = "/usr/bin/python3";
  // The script takes the two output paths first and the input files after them. It writes one line
  // of counts for each structure it keeps, so line k of the counts belongs to molecule k of the SD
  // file.
  options.Arguments = {"-c",
                       "import sys\n"
                       "from rdkit import Chem, RDLogger\n"
                       "RDLogger.DisableLog('rdApp.*')\n"
                       "w, v = open(sys.argv[1], 'w'), open(sys.argv[2], 'w')\n"
                       "for m in (m for f in sys.argv[3:] for m in Chem.SDMolSupplier(f)):\n"
                       "    if m is None or not any(b.GetIsAromatic() for b in m.GetBonds()): continue\n"
                       "    w.write(Chem.MolToMolBlock(m, kekulize=False) + '$$$$\\n')\n"
                       "    v.write(' '.join(str(a.GetTotalNumHs()) for a in m.GetAtoms()) + '\\n')\n",
                       sdf,
                       counts,
                       "/usr/share/RDKit/Data/NCI/first_200.props.sdf",
                       "/usr/share/RDKit/Contrib/PBF/testData/egfr.sdf"};
  ASSERT_EQ(RunProcess(options).ExitCode, 0);
  auto molecules = LoadSdFixture(sdf);
  std::ifstream reference(counts);
  // A nearly empty sample would let the loop below pass without testing much.
  ASSERT_GT(molecules.size(), 400u);
  for (size_t k = 0; k < molecules.size(); ++k) {
    std::string line;
    ASSERT_TRUE(std::getline(reference, line));
    std::istringstream in(line);
    TSimpleMolecule& m = *molecules[k];
    // The number of atoms is taken before hydrogens are appended, so the loop visits just the
    // atoms that the reference line describes.
    const uint32_t heavy = m.FAtom->NAtoms();
    ASSERT_TRUE(m.AddAllHydrogensAromatic(false)) << "molecule " << k + 1;
    int total = 0, expectedTotal = 0;
    for (uint32_t i = 1; i <= heavy; ++i) {
      // If the reference line runs out of numbers, -1 stays in place and cannot match a real
      // count.
      int expected = -1;
      in >> expected;
      const int ours = CountHydrogenNeighbours(m, i);
      total += ours;
      expectedTotal += expected;
      if (m.FAtom->NA(i) == 6) {
        EXPECT_EQ(ours, expected) << "molecule " << k + 1 << " atom " << i;
      }
    }
    // The total must agree even where a mobile hydrogen sits on another nitrogen, since moving it
    // does not change the sum.
    EXPECT_EQ(total, expectedTotal) << "molecule " << k + 1;
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
