#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "drawing/editedmolecule.h"
#include "molecule/tests/molbuilder.h"

namespace {

TFormula MakeFormula(std::initializer_list<std::pair<int, int>> entries) {
  TFormula f{};
  for (auto [na, count] : entries) {
    f.EList[f.ND] = static_cast<uint8_t>(na);
    f.ENumber[f.ND] = static_cast<uint16_t>(count);
    ++f.ND;
  }
  return f;
}

// Classes of Source's hydrogen-free atoms.
std::vector<int> Classes(const TSimpleMolecule& source) {
  TEditedMolecule m, work;
  TLongListar classes(1);
  m.DefineAtomClasses(source, classes, work);
  std::vector<int> out;
  for (uint32_t i = 1; i <= classes.MaxIndex(); ++i) out.push_back(classes.Data(i));
  return out;
}

}  // namespace

TEST(EditedCorrections, RemoveHydrogenCountsAndMapsMethanol) {
  TEditedMolecule m;
  // H, C, H, O, H, H: the hydroxyl hydrogen bonded to oxygen (atom 4).
  Fill(m, {{1, 1}, {6, 4}, {1, 1}, {8, 2}, {1, 1}, {1, 1}}, {{2, 1}, {2, 3}, {2, 4}, {4, 5}, {6, 2}});
  TListar qh(1);
  TLongListar en(1);
  TEditedMolecule::RemoveHydrogen(m, &qh, &en, false);
  ASSERT_EQ(m.FAtom->NAtoms(), 2u);
  EXPECT_EQ(m.FAtom->NA(1), 6);
  EXPECT_EQ(qh.Data(1), 3);
  EXPECT_EQ(qh.Data(2), 1);
  const int expected[] = {-1, 1, -1, 2, -2, -1};
  for (uint32_t i = 1; i <= 6; ++i) EXPECT_EQ(en.Data(i), expected[i - 1]) << i;
  EXPECT_EQ(m.FAtom->NB(1), 1);

  // Deuterium goes as hydrogen only without the isotope option.
  for (bool iso : {false, true}) {
    TEditedMolecule d;
    Fill(d, {{6, 4}, {naDeuterium, 1}}, {{1, 2}});
    TEditedMolecule::RemoveHydrogen(d, nullptr, nullptr, iso);
    EXPECT_EQ(d.FAtom->NAtoms(), iso ? 2u : 1u);
    // Deuterium drawn as a hydrogen with a mass goes and stays alike.
    TEditedMolecule h;
    Fill(h, {{1, 1}, {6, 4}}, {{1, 2}});
    h.FAtom->SetIZ(1, 1);
    TListar counts(1);
    TEditedMolecule::RemoveHydrogen(h, &counts, nullptr, iso);
    EXPECT_EQ(h.FAtom->NAtoms(), iso ? 2u : 1u);
    EXPECT_EQ(counts.Data(iso ? 2 : 1), iso ? 0 : 1);
  }

  // A hydrogen bonded only to hydrogen: the first takes the bond with it, the second is then alone.
  TEditedMolecule h2;
  Fill(h2, {{1, 1}, {1, 1}, {8, 2}}, {{1, 2}});
  TLongListar map(1);
  TEditedMolecule::RemoveHydrogen(h2, nullptr, &map, true);
  ASSERT_EQ(h2.FAtom->NAtoms(), 1u);
  EXPECT_EQ(map.Data(1), -1);
  EXPECT_EQ(map.Data(2), 0);
  EXPECT_EQ(map.Data(3), 1);
}

TEST(EditedCorrections, CorrectFormulaFoldsDeuterium) {
  const struct {
    TFormula in;
    TFormula out;
  } cases[] = {
      {MakeFormula({{6, 2}, {1, 5}, {naDeuterium, 1}}), MakeFormula({{6, 2}, {1, 6}})},
      {MakeFormula({{6, 1}, {naDeuterium, 4}}), MakeFormula({{6, 1}, {1, 4}})},
      {MakeFormula({{6, 1}, {8, 1}, {naDeuterium, 4}}), MakeFormula({{6, 1}, {1, 4}, {8, 1}})},
      {MakeFormula({{8, 1}, {naDeuterium, 2}}), MakeFormula({{1, 2}, {8, 1}})},
      {MakeFormula({{6, 1}, {naTritium, 4}}), MakeFormula({{6, 1}, {naTritium, 4}})},
  };
  TEditedMolecule m;
  m.FIOPT11 = false;
  for (const auto& c : cases) {
    TFormula f = c.in;
    m.CorrectFormula(f);
    EXPECT_EQ(FormulaToString(f), FormulaToString(c.out));
    EXPECT_EQ(f.ND, c.out.ND);
  }
  m.FIOPT11 = true;
  TFormula f = cases[0].in;
  m.CorrectFormula(f);
  EXPECT_EQ(f.ND, 3);
}

TEST(EditedCorrections, ChargeSeparatedAndStereoBonds) {
  // Nitro drawn N(+)(=O)O(-) on a methyl.
  auto nitro = Make({{6, 4}, {7, 3}, {8, 2}, {8, 2}}, {{1, 2}, {2, 3, 2}, {2, 4}});
  nitro->FAtom->SetNC(2, 1);
  nitro->FAtom->SetNC(4, -1);
  TEditedMolecule::ATomBondChange(*nitro);
  EXPECT_EQ(nitro->FBond->TB(2), 2);
  EXPECT_EQ(nitro->FBond->TB(3), 2);
  EXPECT_EQ(nitro->FAtom->NC(2), 0);
  EXPECT_EQ(nitro->FAtom->NC(4), 0);
  EXPECT_EQ(nitro->FBond->TB(1), 1);

  auto wavy = Make({{6, 4}, {6, 4}, {6, 4}}, {{1, 2, 11}, {2, 3, 11}});
  EXPECT_FALSE(TEditedMolecule::StereoBondChange(*wavy, ss_Exact));
  EXPECT_EQ(wavy->FBond->TB(1), 11);
  EXPECT_FALSE(TEditedMolecule::StereoBondChange(*wavy, ss_Replace));
  EXPECT_EQ(wavy->FBond->TB(1), 1);
  EXPECT_EQ(wavy->FBond->TB(2), 1);
  auto wedges = Make({{6, 4}, {6, 4}, {6, 4}, {6, 4}}, {{1, 2, 9}, {1, 3, 10}, {1, 4, 11}});
  EXPECT_TRUE(TEditedMolecule::StereoBondChange(*wedges, ss_Replace));
  EXPECT_EQ(wedges->FBond->TB(3), 1);
  TEditedMolecule::ExchangeStereo(*wedges);
  EXPECT_EQ(wedges->FBond->TB(1), 10);
  EXPECT_EQ(wedges->FBond->TB(2), 9);
  EXPECT_FALSE(TEditedMolecule::StereoBondChange(*wedges, ss_Ignore));
  EXPECT_EQ(wedges->FBond->TB(1), 1);
  EXPECT_EQ(wedges->FBond->TB(2), 1);
}

TEST(EditedCorrections, AtomClasses) {
  // Acetate: both oxygens one class; propane: both methyls one class.
  auto acetate = Make({{6, 4}, {6, 4}, {8, 2}, {8, 2}}, {{1, 2}, {2, 3, 2}, {2, 4}});
  acetate->FAtom->SetNC(4, -1);
  EXPECT_EQ(Classes(*acetate), (std::vector<int>{1, 2, 3, 3}));
  auto propane = Make({{6, 4}, {6, 4}, {6, 4}}, {{1, 2}, {2, 3}});
  EXPECT_EQ(Classes(*propane), (std::vector<int>{1, 2, 1}));
  // Explicit hydrogens go; a heavy hydrogen counts as deuterium and stays apart.
  auto ethanol = Make({{6, 4}, {6, 4}, {8, 2}, {1, 1}, {1, 1}}, {{1, 2}, {2, 3}, {3, 4}, {1, 5}});
  ethanol->FAtom->SetIZ(5, 1);
  EXPECT_EQ(Classes(*ethanol), (std::vector<int>{1, 2, 3, 4}));

  // A sulfur with two equal terminal oxygens (double bonds) and one other (single, charged):
  // merged when a pair oxygen comes first in the sulfur's list, not when the single one does.
  const auto sulfonate = [](bool pairFirst) {
    auto m = pairFirst
                 ? Make({{6, 4}, {16, 6}, {8, 2}, {8, 2}, {8, 2}}, {{1, 2}, {2, 3, 2}, {2, 4}, {2, 5, 2}})
                 : Make({{6, 4}, {16, 6}, {8, 2}, {8, 2}, {8, 2}}, {{1, 2}, {2, 4}, {2, 3, 2}, {2, 5, 2}});
    m->FAtom->SetNC(4, -1);
    return Classes(*m);
  };
  EXPECT_EQ(sulfonate(true), (std::vector<int>{1, 2, 3, 3, 3}));
  EXPECT_EQ(sulfonate(false), (std::vector<int>{1, 2, 3, 4, 3}));

  TList codes;
  TLongListar l1(2), l2(2), l3(3);
  for (uint32_t i = 1; i <= 2; ++i) {
    l1.PutData(i, 5);
    l2.PutData(i, 5);
  }
  codes.Add(&l1);
  codes.Add(&l2);
  codes.Add(&l3);
  codes.Add(nullptr);
  EXPECT_TRUE(TEditedMolecule::SameAtomCodes(1, 2, codes));
  EXPECT_FALSE(TEditedMolecule::SameAtomCodes(1, 3, codes));
  EXPECT_FALSE(TEditedMolecule::SameAtomCodes(1, 4, codes));
  EXPECT_FALSE(TEditedMolecule::SameAtomCodes(-1, 2, codes));
  EXPECT_FALSE(TEditedMolecule::SameAtomCodes(1, 5, codes));
}

namespace {

// A wedge from atom 1 to 2 at a carbon centre with neighbours 2..k laid around it.
std::unique_ptr<TSimpleMolecule> Centre(std::initializer_list<AtomSpec> atoms,
                                        std::initializer_list<BondSpec> bonds) {
  auto m = Make(atoms, bonds);
  m->FBond->SetTB(1, btWedgeUp);
  return m;
}

}  // namespace

TEST(EditedCorrections, CorrectStereoBond) {
  // Two neighbours only: the wedge goes.
  auto two = Centre({{6, 4, 0, 0}, {6, 4, 1, 0}, {8, 2, -1, 0}}, {{1, 2}, {1, 3}});
  TEditedMolecule::CorrectStereoBond(*two);
  EXPECT_EQ(two->FBond->TB(1), 1);
  // Methyl, methyl, hydroxyl: one equal pair, the wedge stays.
  auto one = Centre({{6, 4, 0, 0}, {8, 2, 1, 0}, {6, 4, -1, 0}, {6, 4, 0, 1}}, {{1, 2}, {1, 3}, {1, 4}});
  TEditedMolecule::CorrectStereoBond(*one);
  EXPECT_EQ(one->FBond->TB(1), btWedgeUp);
  // A double bond at the centre: the wedge goes.
  auto dbl = Centre({{6, 4, 0, 0}, {8, 2, 1, 0}, {6, 4, -1, 0}, {8, 2, 0, 1}}, {{1, 2}, {1, 3}, {1, 4, 2}});
  TEditedMolecule::CorrectStereoBond(*dbl);
  EXPECT_EQ(dbl->FBond->TB(1), 1);
  // Acyclic centre with two methyls and two ethyls: two equal pairs, the wedge goes.
  auto pairs = Centre(
      {{6, 4, 0, 0}, {6, 4, 1, 0}, {6, 4, -1, 0}, {6, 4, 0, 1}, {6, 4, 0, -1}, {6, 4, 0, 2}, {6, 4, 0, -2}},
      {{1, 2}, {1, 3}, {1, 4}, {1, 5}, {4, 6}, {5, 7}});
  TEditedMolecule::CorrectStereoBond(*pairs);
  EXPECT_EQ(pairs->FBond->TB(1), 1);
  // The same kind of centre in a ring (1,1-dimethylcyclohexane-like: methyls pair, ring halves pair) keeps
  // it: a spiro-free ring carbon with two methyl substituents and the two ring bonds.
  auto ring = Centre({{6, 4, 0, 0},
                      {6, 4, 1, 0},
                      {6, 4, -1, 0},
                      {6, 4, 0.5f, 1},
                      {6, 4, -0.5f, 1},
                      {6, 4, 0.5f, 2},
                      {6, 4, -0.5f, 2},
                      {6, 4, 0, 3}},
                     {{1, 2}, {1, 3}, {1, 4}, {1, 5}, {4, 6}, {5, 7}, {6, 8}, {7, 8}});
  TEditedMolecule::CorrectStereoBond(*ring);
  EXPECT_EQ(ring->FBond->TB(1), btWedgeUp);

  // Two wedges at one centre: the one pointing closest to another bond stays.
  auto twoWedges = Make({{6, 4, 0, 0}, {8, 2, 1, 0}, {7, 3, 0, 1}, {17, 1, -1, 0.1f}, {6, 4, -1, -0.1f}},
                        {{1, 2, btWedgeUp}, {1, 4, btWedgeDown}, {1, 3}, {1, 5}});
  TEditedMolecule::CorrectStereoBond(*twoWedges);
  EXPECT_EQ(twoWedges->FBond->TB(1), 1);
  EXPECT_EQ(twoWedges->FBond->TB(2), btWedgeDown);

  // Explicit hydrogens go; a wedge to a hydrogen moves onto a heavy-atom bond first.
  auto withH = Make({{6, 4, 0, 0}, {8, 2, 1, 0}, {7, 3, -1, 0}, {17, 1, 0, 1}, {1, 1, 0, -1}},
                    {{1, 5, btWedgeUp}, {1, 2}, {1, 3}, {1, 4}});
  TEditedMolecule::CorrectStereoBond(*withH);
  EXPECT_EQ(withH->FAtom->NAtoms(), 4u);
  int wedgesLeft = 0;
  for (uint32_t b = 1; b <= withH->FBond->NBonds(); ++b)
    if (withH->FBond->TB(b) == btWedgeUp || withH->FBond->TB(b) == btWedgeDown) ++wedgesLeft;
  EXPECT_EQ(wedgesLeft, 1);
}

// Symmetry classes of real structures agree with RDKit's. Rows made with RDKit 2022.09 by
//   m = Chem.MolFromSmiles(s); ranks = Chem.CanonicalRankAtoms(m, breakTies=False)
//   Chem.Kekulize(m, clearAromaticFlags=True)
// printing the atomic numbers, the Kekule bonds (1-based atoms, order) and the ranks.
TEST(EditedCorrections, AtomClassesMatchRDKitSymmetry) {
  const struct {
    const char* smiles;
    std::vector<int> elements;
    std::vector<std::array<int, 3>> bonds;
    std::vector<int> ranks;
  } cases[] = {
      {"CC(C)(C)c1ccc(O)cc1",
       {6, 6, 6, 6, 6, 6, 6, 6, 8, 6, 6},
       {{1, 2, 1},
        {2, 3, 1},
        {2, 4, 1},
        {2, 5, 1},
        {5, 6, 2},
        {6, 7, 1},
        {7, 8, 2},
        {8, 9, 1},
        {8, 10, 1},
        {10, 11, 2},
        {11, 5, 1}},
       {0, 10, 0, 0, 9, 6, 4, 8, 3, 4, 6}},
      {"c1ccc2ccccc2c1",
       {6, 6, 6, 6, 6, 6, 6, 6, 6, 6},
       {{1, 2, 2},
        {2, 3, 1},
        {3, 4, 2},
        {4, 5, 1},
        {5, 6, 2},
        {6, 7, 1},
        {7, 8, 2},
        {8, 9, 1},
        {9, 10, 2},
        {10, 1, 1},
        {9, 4, 1}},
       {0, 0, 4, 8, 4, 0, 0, 4, 8, 4}},
      {"C1CCC2(CC1)CCCC2",
       {6, 6, 6, 6, 6, 6, 6, 6, 6, 6},
       {{1, 2, 1},
        {2, 3, 1},
        {3, 4, 1},
        {4, 5, 1},
        {5, 6, 1},
        {4, 7, 1},
        {7, 8, 1},
        {8, 9, 1},
        {9, 10, 1},
        {6, 1, 1},
        {10, 4, 1}},
       {0, 1, 5, 9, 5, 1, 7, 3, 3, 7}},
      {"CN1C=NC2=C1C(=O)N(C(=O)N2C)C",
       {6, 7, 6, 7, 6, 6, 6, 8, 7, 6, 8, 7, 6, 6},
       {{1, 2, 1},
        {2, 3, 1},
        {3, 4, 2},
        {4, 5, 1},
        {5, 6, 2},
        {6, 7, 1},
        {7, 8, 2},
        {7, 9, 1},
        {9, 10, 1},
        {10, 11, 2},
        {10, 12, 1},
        {12, 13, 1},
        {9, 14, 1},
        {6, 2, 1},
        {12, 5, 1}},
       {1, 12, 5, 6, 10, 9, 7, 3, 11, 8, 4, 13, 2, 0}},
      {"NCCc1ccc(O)c(O)c1",
       {7, 6, 6, 6, 6, 6, 6, 8, 6, 8, 6},
       {{1, 2, 1},
        {2, 3, 1},
        {3, 4, 1},
        {4, 5, 2},
        {5, 6, 1},
        {6, 7, 2},
        {7, 8, 1},
        {7, 9, 1},
        {9, 10, 1},
        {9, 11, 2},
        {11, 4, 1}},
       {0, 6, 7, 8, 3, 4, 9, 1, 10, 2, 5}},
      {"CC(C)CC(C)C",
       {6, 6, 6, 6, 6, 6, 6},
       {{1, 2, 1}, {2, 3, 1}, {2, 4, 1}, {4, 5, 1}, {5, 6, 1}, {5, 7, 1}},
       {0, 5, 0, 4, 5, 0, 0}},
      {"c1ccc(cc1)P(c1ccccc1)c1ccccc1",
       {6, 6, 6, 6, 6, 6, 15, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6},
       {{1, 2, 2},   {2, 3, 1},   {3, 4, 2},   {4, 5, 1},   {5, 6, 2},   {4, 7, 1},  {7, 8, 1},
        {8, 9, 2},   {9, 10, 1},  {10, 11, 2}, {11, 12, 1}, {12, 13, 2}, {7, 14, 1}, {14, 15, 2},
        {15, 16, 1}, {16, 17, 2}, {17, 18, 1}, {18, 19, 2}, {6, 1, 1},   {13, 8, 1}, {19, 14, 1}},
       {0, 3, 9, 15, 9, 3, 18, 15, 9, 3, 0, 3, 9, 15, 9, 3, 0, 3, 9}},
  };
  for (const auto& c : cases) {
    TSimpleMolecule m;
    for (int na : c.elements) {
      TSingleAtom a{};
      TAtomArray::AtomZero(a);
      a.NA = static_cast<uint8_t>(na);
      a.NV = TAtomArray::ValencyOfAtom(na);
      m.FAtom->Append(&a, 1);
    }
    for (const auto& b : c.bonds) {
      TSingleBond rec{};
      TBondArray::BondZero(rec);
      rec.AT[0] = static_cast<uint16_t>(b[0]);
      rec.AT[1] = static_cast<uint16_t>(b[1]);
      rec.TB = static_cast<uint8_t>(b[2]);
      m.FBond->Append(&rec, 1);
    }
    m.DefineConn();
    const std::vector<int> classes = Classes(m);
    ASSERT_EQ(classes.size(), c.ranks.size()) << c.smiles;
    for (size_t i = 0; i < classes.size(); ++i)
      for (size_t j = i + 1; j < classes.size(); ++j)
        EXPECT_EQ(classes[i] == classes[j], c.ranks[i] == c.ranks[j])
            << c.smiles << " atoms " << i + 1 << ", " << j + 1;
  }
}
