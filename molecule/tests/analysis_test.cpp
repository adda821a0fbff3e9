// Ring labels and statistics, ring systems, side-chain removal, counts and isotope formulas.

#include <gtest/gtest.h>

#include <vector>

#include "molecule/simplemolecule.h"
#include "molecule/tests/molbuilder.h"
#include "platform/rtl/classes.h"

namespace {

// A molecule grown bond by bond: atoms are carbons unless given; bonds name atom numbers.
class TGrow {
 public:
  int Atom(int na = 6, int nv = 4) {
    atoms.push_back({na, nv});
    return static_cast<int>(atoms.size());
  }
  void Bond(int a, int b, int type = btSingle) { bonds.push_back({a, b, type}); }
  // A ring of n new atoms; Kekule double bonds when aromatic (n even). Returns the first atom.
  int Ring(int n, bool aromatic = false) {
    const int first = Atom();
    int previous = first;
    for (int k = 1; k < n; ++k) {
      const int a = Atom();
      Bond(previous, a, aromatic && k % 2 == 1 ? btDouble : btSingle);
      previous = a;
    }
    Bond(previous, first, btSingle);
    return first;
  }
  std::unique_ptr<TSimpleMolecule> Make() const {
    auto m = std::make_unique<TSimpleMolecule>();
    for (const AtomSpec& a : atoms) {
      TSingleAtom rec{};
      TAtomArray::AtomZero(rec);
      rec.NA = static_cast<uint8_t>(a.NA);
      rec.NV = static_cast<uint8_t>(a.NV);
      m->FAtom->Append(&rec, 1);
    }
    for (const BondSpec& b : bonds) {
      TSingleBond rec{};
      TBondArray::BondZero(rec);
      rec.AT[0] = static_cast<uint16_t>(b.A1);
      rec.AT[1] = static_cast<uint16_t>(b.A2);
      rec.TB = static_cast<uint8_t>(b.TB);
      m->FBond->Append(&rec, 1);
    }
    m->DefineConn();
    m->AllAboutCycles();
    return m;
  }

 private:
  std::vector<AtomSpec> atoms;
  std::vector<BondSpec> bonds;
};

std::unique_ptr<TSimpleMolecule> Naphthalene() {
  // C1..C10 around the outside, C1-C6 the shared bond; Kekule form.
  TGrow g;
  for (int k = 0; k < 10; ++k) g.Atom();
  const int types[] = {2, 1, 2, 1, 2, 1, 2, 1, 2, 1};
  for (int k = 1; k <= 10; ++k) g.Bond(k, k % 10 + 1, types[k - 1]);
  g.Bond(1, 6);
  return g.Make();
}

std::unique_ptr<TSimpleMolecule> Xylene(int second) {
  TGrow g;
  const int ring = g.Ring(6, true);
  g.Bond(ring, g.Atom());
  g.Bond(ring + second - 1, g.Atom());
  return g.Make();
}

TEST(RingLabels, NameCycles) {
  EXPECT_EQ(Naphthalene()->nameCycles(), "6+6");
  TGrow cyclohexylbenzene;
  cyclohexylbenzene.Bond(cyclohexylbenzene.Ring(6, true), cyclohexylbenzene.Ring(6));
  EXPECT_EQ(cyclohexylbenzene.Make()->nameCycles(), "6+6");
  TGrow large;
  large.Bond(large.Ring(6, true), large.Ring(12));
  EXPECT_EQ(large.Make()->nameCycles(), "6+m");
  // Gonane: three fused six-rings and a five-ring (bonds as RDKit numbers C1CCC2C(C1)CCC1C2CCC2CCCC12).
  TGrow gonane;
  for (int k = 0; k < 17; ++k) gonane.Atom();
  const int edges[][2] = {{1, 2},   {2, 3},   {3, 4},   {4, 5},   {5, 6},   {5, 7},   {7, 8},
                          {8, 9},   {9, 10},  {10, 11}, {11, 12}, {12, 13}, {13, 14}, {14, 15},
                          {15, 16}, {16, 17}, {6, 1},   {17, 9},  {10, 4},  {17, 13}};
  for (const auto& e : edges) gonane.Bond(e[0], e[1]);
  EXPECT_EQ(gonane.Make()->nameCycles(), "5+6+6+");
  EXPECT_EQ(Make({{6, 4}}, {})->nameCycles(), "");
}

TEST(RingLabels, CyclesStatistic) {
  auto m = Naphthalene();
  std::vector<int32_t> counts(8, 0), perRing(7, 0);
  EXPECT_EQ(m->cyclesStatistic(counts, perRing, false), 2);
  EXPECT_EQ(counts[6], 2);
  EXPECT_EQ(counts[1], 2);
  EXPECT_EQ(counts[0], 0);
  // Size, aromatic bonds, aromatic bonds leaving the ring (the other ring's bonds at the fusion).
  EXPECT_EQ(perRing[0], 6);
  EXPECT_EQ(perRing[1], 6);
  EXPECT_EQ(perRing[2], 2);
  EXPECT_EQ(perRing[3], 6);

  // Rings that touch a marked atom are left out.
  std::vector<int32_t> counts2(8, 0), none(1, 0);
  m->FAtom->SetAEnumerator(3, 1);
  EXPECT_EQ(m->cyclesStatistic(counts2, none, true), 1);
  // A ring larger than the counts array holds counts under element 2.
  TGrow large;
  large.Ring(12);
  std::vector<int32_t> counts3(8, 0);
  EXPECT_EQ(large.Make()->cyclesStatistic(counts3, none, false), 1);
  EXPECT_EQ(counts3[2], 1);
}

TEST(RingSystems, DecomposeForCyclic) {
  // Benzylcyclopentane: two ring systems joined by a chain atom.
  TGrow g;
  const int benzene = g.Ring(6, true);
  const int chain = g.Atom();
  g.Bond(benzene, chain);
  const int cyclopentane = g.Ring(5);
  g.Bond(chain, cyclopentane);
  auto m = g.Make();
  TList list;
  list.Add(new TSimpleMolecule());  // freed by the call
  m->decomposeForCyclic(&list);
  ASSERT_EQ(list.Count(), 2);
  auto* first = static_cast<TSimpleMolecule*>(list[0]);
  auto* second = static_cast<TSimpleMolecule*>(list[1]);
  EXPECT_EQ(first->FAtom->NAtoms(), 6u);
  EXPECT_EQ(first->FBond->NBonds(), 6u);
  EXPECT_EQ(first->FBond->DB(1), 3);
  EXPECT_EQ(second->FAtom->NAtoms(), 5u);
  EXPECT_EQ(second->FAtom->ANum(1), "");
  for (int i = 0; i < list.Count(); ++i) delete static_cast<TSimpleMolecule*>(list[i]);
}

TEST(SideChains, RemoveAcyclicNonSP3) {
  TGrow g;
  const int ring = g.Ring(6, true);
  const int c1 = g.Atom(), c2 = g.Atom(), c3 = g.Atom();
  g.Bond(ring + 2, c1);
  g.Bond(c1, c2);
  g.Bond(c2, c3);
  auto propylbenzene = g.Make();
  TList chains;
  propylbenzene->removeAcyclicNonSP3(&chains);
  EXPECT_EQ(propylbenzene->FAtom->NAtoms(), 6u);
  EXPECT_EQ(propylbenzene->FBond->NBonds(), 6u);
  EXPECT_EQ(propylbenzene->nRadicals(), 1);
  EXPECT_EQ(propylbenzene->FAtom->RL(3), 1);
  ASSERT_EQ(chains.Count(), 1);
  auto* propyl = static_cast<TSimpleMolecule*>(chains[0]);
  EXPECT_EQ(propyl->FAtom->NAtoms(), 3u);
  EXPECT_EQ(propyl->FBond->NBonds(), 2u);
  delete propyl;

  TGrow f;
  const int r = f.Ring(6, true);
  const int cf3 = f.Atom();
  f.Bond(r, cf3);
  for (int k = 0; k < 3; ++k) f.Bond(cf3, f.Atom(9, 1));
  auto trifluorotoluene = f.Make();
  trifluorotoluene->removeAcyclicNonSP3(nullptr);
  EXPECT_EQ(trifluorotoluene->FAtom->NAtoms(), 10u);
  EXPECT_EQ(trifluorotoluene->nRadicals(), 0);

  // An acetyl group (C=O on the chain carbon) is no sp3 side chain.
  TGrow a;
  const int ar = a.Ring(6, true);
  const int co = a.Atom();
  a.Bond(ar, co);
  a.Bond(co, a.Atom(8, 2), btDouble);
  a.Bond(co, a.Atom());
  auto acetophenone = a.Make();
  acetophenone->removeAcyclicNonSP3(nullptr);
  EXPECT_EQ(acetophenone->FAtom->NAtoms(), 9u);
}

TEST(Counts, RadicalsCarbonsAndElements) {
  auto m = Make({{6, 4}, {6, 2}, {8, 2}, {6, 4}, {8, 2}}, {{1, 2}, {1, 3, btWedgeUp}, {1, 4}});
  EXPECT_EQ(m->nRadicals(), 0);
  m->FAtom->SetRC(4, true);
  EXPECT_EQ(m->nRadicals(), 1);
  EXPECT_TRUE(m->isSP3carbon(1));   // a wedge is a single bond
  EXPECT_FALSE(m->isSP3carbon(2));  // a carbene
  EXPECT_FALSE(m->isSP3carbon(3));
  int unconnected = -1, connected = -1;
  m->numberOfGivenTypeAtoms(8, unconnected, connected);
  EXPECT_EQ(unconnected, 1);
  EXPECT_EQ(connected, 1);
  EXPECT_EQ(m->suggestStereoconfiguration("anything"), 0);
}

TEST(Counts, GaucheAndOrtho) {
  auto butane = Make({{6, 4}, {6, 4}, {6, 4}, {6, 4}}, {{1, 2}, {2, 3}, {3, 4}});
  butane->AllAboutCycles();
  EXPECT_EQ(butane->getNGauscheCarbons(), 0);
  auto dimethylbutane =
      Make({{6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}}, {{1, 2}, {2, 3}, {3, 4}, {2, 5}, {3, 6}});
  dimethylbutane->AllAboutCycles();
  EXPECT_EQ(dimethylbutane->getNGauscheCarbons(), 2);
  EXPECT_EQ(Xylene(2)->getNOrtho(), 1);
  EXPECT_EQ(Xylene(4)->getNOrtho(), 0);
}

// Ethane with the three deuterium atoms of one methyl drawn.
std::unique_ptr<TSimpleMolecule> TrideuterioEthane(int deuterium) {
  auto m = Make({{6, 4}, {6, 4}, {deuterium, 1}, {deuterium, 1}, {deuterium, 1}},
                {{1, 2}, {1, 3}, {1, 4}, {1, 5}});
  if (deuterium == 1)
    for (uint32_t i = 3; i <= 5; ++i) m->FAtom->SetIZ(i, 1);
  return m;
}

TEST(IsotopeFormulas, IsotopesShown) {
  EXPECT_EQ(TrideuterioEthane(1)->isotopeFormulaString(), "C2 (2^H)3 H3");
  EXPECT_EQ(TrideuterioEthane(naDeuterium)->isotopeFormulaString(), "C2 (2^H)3 H3");
  auto methane = Make({{6, 4}}, {});
  methane->FAtom->SetIZ(1, 1);
  EXPECT_EQ(methane->isotopeFormulaString(), "(13^C) H4");
  // Carbon, hydrogen, then the other elements by symbol.
  auto halomethane = Make({{17, 1}, {6, 4}, {17, 1}, {35, 1}}, {{2, 1}, {2, 3}, {2, 4}});
  EXPECT_EQ(halomethane->isotopeFormulaString(), "C H Br Cl2");
}

TEST(IsotopeFormulas, DeuteriumAndTritium) {
  EXPECT_EQ(TrideuterioEthane(1)->deuterioTritiumFormulaString(false), "C2H3D3");
  EXPECT_EQ(TrideuterioEthane(naDeuterium)->deuterioTritiumFormulaString(false), "C2H3D3");
  auto tritiated = Make({{6, 4}, {8, 2}, {naTritium, 1}}, {{1, 2}, {1, 3}});
  EXPECT_EQ(tritiated->deuterioTritiumFormulaString(false), "CH3OT");
  // Two fragments of one formula: one fragment's formula with the isomer analysis.
  auto pair = Make({{6, 4}, {8, 2}, {6, 4}, {8, 2}}, {{1, 2}, {3, 4}});
  EXPECT_EQ(pair->deuterioTritiumFormulaString(true), "CH4O");
  EXPECT_EQ(pair->deuterioTritiumFormulaString(false), "C2H8O2");
}

}  // namespace
