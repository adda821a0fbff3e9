#include <gtest/gtest.h>

#include <cmath>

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
  }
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
