// Copying molecules, the gross formula and the fragment walks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <set>
#include <vector>

#include "molecule/elements.h"
#include "molecule/simplemolecule.h"
#include "molecule/tests/molbuilder.h"

namespace {

// Gives a test access to the identity fields that only the record readers and writers set.
class IdentityMolecule : public TSimpleMolecule {
 public:
  // Keeps the count and the key text in step: n keys of InChIKeyLength characters each. The filler
  // letter depends on n ('D' for 3, 'F' for 5), so two molecules with different counts also differ
  // in their text.
  void SetFragments(int n) {
    fnFrag = static_cast<uint16_t>(n);
    fFragments.assign(static_cast<size_t>(n) * InChIKeyLength, static_cast<char>('A' + n));
    std::memset(fInchiKey, 'K', sizeof fInchiKey);
  }
  const AnsiString& Fragments() const { return fFragments; }
  // The length is passed explicitly because SetFragments fills the whole array and leaves no
  // terminating zero.
  AnsiString Key() const { return AnsiString(fInchiKey, sizeof fInchiKey); }
};

TEST(MoleculeCopy, CopiesStructureAndIdentityButNotSettings) {
  auto source = std::make_unique<IdentityMolecule>();
  Fill(*source, {{6, 4}, {8, 2}}, {{1, 2, 2}});
  source->SetFragments(3);
  source->SetMoleculeName("formaldehyde");
  source->SetJCAMPTitle("t");
  source->SetUnC2(42);
  source->SetScreens(3, 7);
  source->FBrackets->ReDim(1);
  source->DetermineFormula();
  source->FIOPT4 = true;
  source->SetDataVersion(0x8409);
  source->SetUserData(9);

  IdentityMolecule dest;
  // The destination starts with other fragments and an option of its own. After the copy, 3
  // fragments and 3 * 27 = 81 characters show that the keys were replaced, not appended to.
  dest.SetFragments(5);
  dest.FIOPT15 = 3;
  dest.MoleculeCopy(source.get());
  EXPECT_EQ(dest.FAtom->NAtoms(), 2u);
  EXPECT_EQ(dest.FBond->TB(1), 2);
  EXPECT_EQ(dest.FAtom->NB(1), 1);  // records are copied whole
  EXPECT_EQ(dest.nFrag(), 3);
  EXPECT_EQ(dest.Fragments().size(), 81u);
  EXPECT_EQ(dest.Key(), source->Key());
  EXPECT_EQ(dest.MoleculeName(), "formaldehyde");
  EXPECT_EQ(dest.JCAMPTitle(), "t");
  EXPECT_EQ(dest.UnC2(), 42);
  EXPECT_EQ(dest.Screens(3), 7u);
  EXPECT_EQ(dest.FBrackets->MaxIndex(), 1u);
  EXPECT_EQ(std::memcmp(&dest.BFormula(), &source->BFormula(), sizeof(TFormula)), 0);
  EXPECT_EQ(dest.MolWeight(), source->MolWeight());
  // Not copied: version, options, user data.
  EXPECT_EQ(dest.DataVersion(), 1033);
  // The destination's own 3 survives, and the source's FIOPT4 does not arrive.
  EXPECT_EQ(dest.FIOPT15, 3);
  EXPECT_FALSE(dest.FIOPT4);
  EXPECT_EQ(dest.UserData(), 0);

  // A source of another class and a null source are both ignored, so the two atoms stay.
  TObject notAMolecule;
  dest.MoleculeCopy(&notAMolecule);
  dest.MoleculeCopy(nullptr);
  EXPECT_EQ(dest.FAtom->NAtoms(), 2u);

  IdentityMolecule empty;
  // An empty molecule, unlike a null pointer, is a valid source and empties the destination.
  dest.MoleculeCopy(&empty);
  EXPECT_EQ(dest.nFrag(), 0);
  EXPECT_EQ(dest.FAtom->NAtoms(), 0u);
}

// Hydrogens come from the valence given with each atom less the bonds it has: ethanol gets 3 + 2 +
// 1 = 6. Valence 0 in the salt row gives none. Code 135 counts as hydrogen in the text but weighs
// 2.014, and an R group adds "+?" and no weight.
TEST(DetermineFormula, HillOrderAndWeights) {
  struct Case {
    const char* what;
    std::unique_ptr<TSimpleMolecule> m;
    const char* text;
    double weight;
  };
  const double C = 12.011, H = 1.00794, O = 15.9994, Cl = 35.4527, Na = 22.989768;
  Case cases[] = {
      {"ethanol", Make({{6, 4}, {6, 4}, {8, 2}}, {{1, 2}, {2, 3}}), "C2 H6 O", 2 * C + 6 * H + O},
      {"chloroform", Make({{6, 4}, {17, 1}, {17, 1}, {17, 1}}, {{1, 2}, {1, 3}, {1, 4}}), "C H Cl3",
       C + H + 3 * Cl},
      {"salt", Make({{11, 0}, {17, 0}}, {}), "Cl Na", Na + Cl},
      {"water", Make({{8, 2}}, {}), "H2 O", 2 * H + O},
      {"methane", Make({{6, 4}}, {}), "C H4", C + 4 * H},
      {"benzene",
       Make({{6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}},
            {{1, 2, 2}, {2, 3, 1}, {3, 4, 2}, {4, 5, 1}, {5, 6, 2}, {6, 1, 1}}),
       "C6 H6", 6 * C + 6 * H},
      {"deuteromethane", Make({{6, 4}, {135, 1}}, {{1, 2}}), "C H4", C + 3 * H + 2.014},
      {"R group", Make({{6, 4}, {141, 0}}, {{1, 2}}), "C H3 +?", C + 3 * H},
      {"carbon tetrachloride",
       Make({{6, 4}, {17, 1}, {17, 1}, {17, 1}, {17, 1}}, {{1, 2}, {1, 3}, {1, 4}, {1, 5}}), "C Cl4",
       C + 4 * Cl},
  };
  for (Case& c : cases) {
    // This call must come first: it computes the formula record and weight that the checks after
    // it read.
    EXPECT_EQ(c.m->DetermineFormula(), c.text) << c.what;
    EXPECT_FLOAT_EQ(c.m->MolWeight(), static_cast<float>(c.weight)) << c.what;
  }
  // ND counts distinct elements, here C, H and O. The rows are addressed by position, so a row
  // inserted above the R group would shift index 7.
  EXPECT_EQ(cases[0].m->BFormula().ND, 3);
  EXPECT_EQ(cases[0].m->BFormula().IQ, 0);
  EXPECT_EQ(FormulaToString(cases[0].m->BFormula()), "C2H6O");
  EXPECT_EQ(cases[7].m->BFormula().IQ, 1);
}

// Elements in every mix (codes without a symbol among them), each atom without hydrogens: the
// formula lists carbon first, hydrogen next when there is carbon, then the rest as their symbols sort
// as byte strings, in the order that exchanging symbols pairwise, from the codes in rising order,
// gives; the text names the same elements in the same order.
TEST(DetermineFormula, ElementsFollowTheirSymbolsOrder) {
  // The fixed seed makes a failing round repeatable.
  std::mt19937 rng(11);
  for (int round = 0; round < 300; ++round) {
    std::vector<AtomSpec> atoms;
    std::vector<int> codes;
    std::set<int> elements;
    const int n = 1 + static_cast<int>(rng() % 12);
    for (int i = 0; i < n; ++i) {
      // Every third round draws codes up to 130, and the others stay within 60.
      const int code = round % 3 == 0 ? 1 + static_cast<int>(rng() % 130) : 1 + static_cast<int>(rng() % 60);
      // Valence 0 keeps implied hydrogens out, so hydrogen appears just when code 1 is drawn.
      atoms.push_back({code, 0});
      codes.push_back(code);
      elements.insert(code);
    }
    auto m = std::make_unique<TSimpleMolecule>();
    FillFrom(*m, atoms, std::vector<BondSpec>{});
    const AnsiString text = m->DetermineFormula();
    std::vector<int> order(elements.begin(), elements.end());
    std::vector<int> expected;
    if (elements.contains(6)) expected.push_back(6);
    for (int code : order)
      if (code != 6) expected.push_back(code);
    // Number of leading places that sorting must not touch: carbon and hydrogen, carbon alone, or
    // none. Hydrogen is already second because code 1 is the lowest in the set. Without carbon, it
    // is sorted like the rest.
    const size_t first = elements.contains(6) ? (elements.contains(1) ? 2 : 1) : 0;
    // This exchange order is part of the expectation, as it can reorder codes with equal symbols:
    // b1, b2, a becomes a, b2, b1. A stable sort would give a, b1, b2 and a different list.
    for (size_t i = first; i + 1 < expected.size(); ++i)
      for (size_t j = i + 1; j < expected.size(); ++j)
        if (TAtomTableLookups::SymbolOfAtom(expected[j]) < TAtomTableLookups::SymbolOfAtom(expected[i]))
          std::swap(expected[i], expected[j]);
    ASSERT_EQ(m->BFormula().ND, expected.size()) << "round " << round;
    AnsiString names;
    for (size_t k = 0; k < expected.size(); ++k) {
      EXPECT_EQ(m->BFormula().EList[k], expected[k]) << "round " << round << ", place " << k;
      // Counted from the drawn codes, since the set has dropped repeats. A count of 1 is left out
      // of the text.
      const auto count = std::count(codes.begin(), codes.end(), expected[k]);
      names += TAtomTableLookups::SymbolOfAtom(expected[k]) + (count > 1 ? std::to_string(count) : "") + " ";
    }
    if (!names.empty()) names.pop_back();
    EXPECT_EQ(text, names) << "round " << round;
  }
}

TEST(DetermineFormula, IsotopesListsChargesAndSkippedAtoms) {
  auto m = Make({{6, 4}, {7, 4}, {255, 0}}, {{1, 2}});
  // The record is a local copy, so the isotope takes effect only through SetData.
  TSingleAtom carbon = m->FAtom->Data(1);
  carbon.IZ = 1;
  m->FAtom->SetData(1, carbon);
  m->FAtom->SetNC(2, 1);  // ammonium: a cation nitrogen counts valence 5, 5 - 1 - 1 = 3 hydrogens
  EXPECT_EQ(m->DetermineFormula(), "C H6 N");
  // The weight uses the isotope's exact mass, 13.0033548, not the average plus one. The third
  // atom, code 255, adds neither weight nor a mark in the text.
  EXPECT_FLOAT_EQ(m->MolWeight(), static_cast<float>(13.0033548 + 14.00674 + 6 * 1.00794));

  TSingleAtom list = m->FAtom->Data(2);
  list.AList[0] = 7;
  list.AList[1] = 8;
  // As a list, the atom no longer counts as nitrogen and brings no hydrogens; what remains is the
  // carbon with 4 - 1 = 3, and "+?".
  list.Special = asAtomList;
  m->FAtom->SetData(2, list);
  EXPECT_EQ(m->DetermineFormula(), "C H3 +?");

  TSimpleMolecule empty;
  EXPECT_EQ(empty.DetermineFormula(), "");
  EXPECT_EQ(empty.MolWeight(), 0);
}

TEST(Fragments, MakeFragmentAndRingBonds) {
  // Cyclopropane 1-2-3 with a tail 3-4.
  auto m = Make({{6, 4}, {6, 4}, {6, 4}, {6, 4}}, {{1, 2}, {2, 3}, {3, 1}, {3, 4}});
  TListar list(m->ListarSize());
  uint16_t n = 0;
  bool test = false;
  // The walk starts at 1 with 2 excluded and visits 1, 3 and 4. The flag turns true because atom 3
  // also leads to atom 2, a way round besides bond 1-2.
  m->MakeFragment(n, list, 1, 2, test);
  EXPECT_TRUE(test);
  EXPECT_EQ(n, 3);  // the excluded atom is never listed
  EXPECT_EQ(list.GetData(1), 1);
  EXPECT_EQ(list.GetData(2), 3);
  EXPECT_EQ(list.GetData(3), 4);

  uint16_t count = 0;
  EXPECT_TRUE(m->RingBond(1, list, count));
  EXPECT_FALSE(m->RingBond(4, list, count));
  EXPECT_EQ(count, 3);  // the ring, walked from the bond's first atom
  // Bond 0 does not exist: the answer is false and the count is reset.
  EXPECT_FALSE(m->RingBond(0, list, count));
  EXPECT_EQ(count, 0);

  TInt32List cells;
  // A leftover entry that the walk must clear. This list counts from 0, unlike TListar, and an
  // excluded atom of 0 means none, so all four atoms are reached.
  cells.Add(99);
  m->MakeFragment(n, cells, 4, 0, test);
  EXPECT_FALSE(test);
  EXPECT_EQ(cells.Count(), 4);
  EXPECT_EQ(cells.getAsLongint(0), 4);
  EXPECT_EQ(cells.getAsLongint(1), 3);

  // A start atom beyond the table empties both the count and the list.
  m->MakeFragment(n, cells, 9, 0, test);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(cells.Count(), 0);
}

TEST(Fragments, Spheres) {
  auto chain = Make({{6, 4}, {6, 4}, {6, 4}, {6, 4}, {8, 2}}, {{1, 2}, {2, 3}, {3, 4}});
  TListar spheres(1);
  // The centre is sphere 1 and its neighbours sphere 2. With a depth of 1, atom 4, two bonds away,
  // stays 0. The list is resized from 1 entry to one for each atom.
  chain->MakeSpheres(2, 1, spheres);
  EXPECT_EQ(spheres.MaxIndex(), 5u);
  const uint16_t one[] = {2, 1, 2, 0, 0};
  for (uint32_t i = 1; i <= 5; ++i) EXPECT_EQ(spheres.GetData(i), one[i - 1]) << i;
  // Depth 0 means no limit. Atom 5 has no bonds, so it stays 0.
  chain->MakeSpheres(1, 0, spheres);
  const uint16_t all[] = {1, 2, 3, 4, 0};
  for (uint32_t i = 1; i <= 5; ++i) EXPECT_EQ(spheres.GetData(i), all[i - 1]) << "atom " << i;
}

TEST(Fragments, ExtractFragmentRenumbers) {
  // Two pieces: 1-3 (C-O) and 2-4 (N-Cl), interleaved numbers.
  auto m = Make({{6, 4}, {7, 3}, {8, 2}, {17, 1}}, {{3, 1}, {2, 4}});
  TListar enumerator(4);
  // Any atom of a piece selects it. Atoms keep their relative order, so 2 and 4 become 1 and 2,
  // and bond 2-4 becomes 1-2. The enumerator maps old numbers to new ones, with 0 for atoms left
  // behind.
  auto piece = m->ExtractFragment(4, &enumerator);
  ASSERT_TRUE(piece);
  ASSERT_EQ(piece->FAtom->NAtoms(), 2u);
  EXPECT_EQ(piece->FAtom->NA(1), 7);
  EXPECT_EQ(piece->FAtom->NA(2), 17);
  ASSERT_EQ(piece->FBond->NBonds(), 1u);
  EXPECT_EQ(piece->FBond->AT(1, 1), 1);
  EXPECT_EQ(piece->FBond->AT(1, 2), 2);
  const uint16_t numbers[] = {0, 1, 0, 2};
  for (uint32_t i = 1; i <= 4; ++i) EXPECT_EQ(enumerator.GetData(i), numbers[i - 1]);
  EXPECT_EQ(m->ExtractFragment(0), nullptr);
  EXPECT_EQ(m->ExtractFragment(5), nullptr);

  EXPECT_FALSE(m->MoleculeIsSingleFragment());
  EXPECT_TRUE(TSimpleMolecule().MoleculeIsSingleFragment());
  piece->DefineConn();
  EXPECT_TRUE(piece->MoleculeIsSingleFragment());
}

TEST(Fragments, UsualBondLength) {
  // With no bond to measure, the result is 30.
  EXPECT_EQ(Make({{6, 4}}, {})->usualBondLength(1), 30);
  // Bond lengths 1, 2, 3, 4, 100 along a chain: k = 1, mean of the 2nd and 3rd shortest.
  auto m = Make({{6, 4, 0, 0}, {6, 4, 1, 0}, {6, 4, 3, 0}, {6, 4, 6, 0}, {6, 4, 10, 0}, {6, 4, 110, 0}},
                {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}});
  EXPECT_FLOAT_EQ(m->usualBondLength(1), 2.5f);
  auto two = Make({{6, 4, 0, 0}, {6, 4, 2, 0}, {6, 4, 6, 0}}, {{1, 2}, {2, 3}});
  EXPECT_FLOAT_EQ(two->usualBondLength(3), 3.0f);  // k = 0: the average
}

TEST(Fragments, StereoQueryCheckMarksTerminalWedges) {
  auto m = Make({{6, 4}, {6, 4}, {6, 4}, {6, 4}, {8, 2}}, {{1, 2, 9}, {2, 3}, {2, 4}, {2, 5, 10}});
  // A wedge must start at an atom with more than one neighbour. Bond 1 starts at atom 1, which has
  // just one, so it is coloured and the whole check fails; bond 4 starts at the branched atom 2
  // and keeps its colour.
  EXPECT_FALSE(m->IsStereoQueryCorrect());
  EXPECT_EQ(m->FBond->BColor(1), 0x000000FFu);  // starts at a terminal atom
  EXPECT_EQ(m->FBond->BColor(4), clDefaultColor);
  EXPECT_EQ(m->FBond->BColor(2), clDefaultColor);
  auto good = Make({{6, 4}, {6, 4}, {6, 4}, {6, 4}}, {{1, 2, 9}, {1, 3}, {1, 4}});
  EXPECT_TRUE(good->IsStereoQueryCorrect());
}

}  // namespace
