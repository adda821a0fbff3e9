#include "drawing/templatelayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <utility>

#include "drawing/orientfragment.h"
#include "molecule/tests/molbuilder.h"

namespace {

// Bicyclo[1.1.1]pentane, the cage of the first template string, with its atoms in the template's
// order (bridgeheads 1 and 5).
constexpr const char* CageTemplate =
    "05A53816506A53810000A00008692A99998857A6567442806020101030401050203050504";

void NumberAtoms(TSimpleMolecule& m) {
  for (uint32_t i = 1; i <= m.FAtom->NAtoms(); ++i) m.FAtom->SetAEnumerator(i, static_cast<uint16_t>(i));
}

// Bonds as pairs of AEnumerator values with their types.
std::map<std::pair<int, int>, int> BondsByIdentity(const TSimpleMolecule& m) {
  std::map<std::pair<int, int>, int> result;
  for (uint32_t b = 1; b <= m.FBond->NBonds(); ++b) {
    const int e1 = m.FAtom->AEnumerator(m.FBond->AT(b, 1)), e2 = m.FAtom->AEnumerator(m.FBond->AT(b, 2));
    result[{std::min(e1, e2), std::max(e1, e2)}] = m.FBond->TB(b);
  }
  return result;
}

float MinAtomDistance(const TSimpleMolecule& m) {
  float best = 1e9f;
  for (uint32_t i = 1; i <= m.FAtom->NAtoms(); ++i)
    for (uint32_t j = i + 1; j <= m.FAtom->NAtoms(); ++j)
      best = std::min(best, std::hypot(m.FAtom->RX(i) - m.FAtom->RX(j), m.FAtom->RY(i) - m.FAtom->RY(j)));
  return best;
}

// The cage (atoms 1-5 as in the template) with a ketone on bridge atom 2 and a propyl chain on
// bridgehead 1 (atoms 7-9).
std::unique_ptr<TSimpleMolecule> SubstitutedCage() {
  return Make({{6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}, {8, 2}, {6, 4}, {6, 4}, {6, 4}},
              {{2, 1}, {1, 3}, {4, 1}, {5, 2}, {3, 5}, {5, 4}, {2, 6, 2}, {1, 7}, {7, 8}, {8, 9}});
}

int CageTemplateIndex() {
  for (int i = 0; i < LayoutTemplateCount(); ++i) {
    TSimpleMolecule& d = *LayoutTemplate(i).Drawing;
    if (d.FAtom->NAtoms() == 5 && d.FBond->NBonds() == 6 && std::fabs(d.FAtom->RX(1) - 0.5381f) < 1e-4f &&
        std::fabs(d.FAtom->RY(1) - 0.6506f) < 1e-4f)
      return i;
  }
  return -1;
}

}  // namespace

TEST(LayoutTemplates, LoadedOnceLargestFirst) {
  LoadLayoutTemplates();
  ASSERT_EQ(LayoutTemplateCount(), 195);
  const TLayoutTemplate* first = &LayoutTemplate(0);
  for (int i = 1; i < LayoutTemplateCount(); ++i) {
    const TSimpleMolecule& a = *LayoutTemplate(i - 1).Drawing;
    const TSimpleMolecule& b = *LayoutTemplate(i).Drawing;
    EXPECT_TRUE(a.FAtom->NAtoms() > b.FAtom->NAtoms() ||
                (a.FAtom->NAtoms() == b.FAtom->NAtoms() && a.FBond->NBonds() >= b.FBond->NBonds()))
        << "template " << i;
    EXPECT_TRUE(LayoutTemplate(i).Query.IsQueryPrepare() || b.FBond->NBonds() == 0);
  }
  LoadLayoutTemplates();
  EXPECT_EQ(&LayoutTemplate(0), first);
}

TEST(LayoutTemplates, CageTakesTheTemplateDrawingAndKeepsItsSubstituents) {
  LoadLayoutTemplates();
  const int cage = CageTemplateIndex();
  ASSERT_GE(cage, 0);
  auto m = SubstitutedCage();
  NumberAtoms(*m);
  const auto bonds = BondsByIdentity(*m);
  const int used = TemplateLayout(*m, cage, 0);
  ASSERT_EQ(used, cage + 1);
  ASSERT_EQ(m->FAtom->NAtoms(), 9u);
  EXPECT_EQ(BondsByIdentity(*m), bonds);  // every bond again, with its type (the ketone stays double)
  const TSimpleMolecule& d = *LayoutTemplate(cage).Drawing;
  for (uint32_t i = 1; i <= m->FAtom->NAtoms(); ++i) {
    const uint16_t id = m->FAtom->AEnumerator(i);
    if (id > 5) continue;
    EXPECT_NEAR(m->FAtom->RX(i), d.FAtom->RX(id), 1e-5f) << id;
    EXPECT_NEAR(m->FAtom->RY(i), d.FAtom->RY(id), 1e-5f) << id;
  }
  EXPECT_GT(MinAtomDistance(*m), 0.1f);
}

TEST(LayoutTemplates, ExtraBondAcrossTheMatchRejectsTheTemplate) {
  TLayoutTemplate t;
  t.Drawing = std::make_unique<TSimpleMolecule>();
  t.Drawing->setCoordinatesString(CageTemplate);
  t.Drawing->AllAboutCycles();
  t.Query.FIOPT10 = t.Query.FIOPT11 = false;
  t.Query.FIOPT12 = ss_Ignore;
  ASSERT_EQ(t.Query.PrepareQuery(t.Drawing.get()), 0);
  // The cage alone, and the cage with a bond between two of its bridges.
  auto plain =
      Make({{6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}}, {{2, 1}, {1, 3}, {4, 1}, {5, 2}, {3, 5}, {5, 4}});
  auto bridged = Make({{6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}},
                      {{2, 1}, {1, 3}, {4, 1}, {5, 2}, {3, 5}, {5, 4}, {2, 3}});
  for (auto* m : {plain.get(), bridged.get()}) m->AllAboutCycles();
  ASSERT_TRUE(t.Query.FragmentSearch(*plain));
  EXPECT_FALSE(TemplateMatchHasExtraBond(t, *plain));
  ASSERT_TRUE(t.Query.FragmentSearch(*bridged));
  EXPECT_TRUE(TemplateMatchHasExtraBond(t, *bridged));
}

TEST(LayoutTemplates, WithoutTemplateTheRuleLayoutDrawsAll) {
  // Butylcyclohexane: no template covers a single ring.
  auto m = Make({{6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}},
                {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 1}, {1, 7}, {7, 8}, {8, 9}, {9, 10}});
  NumberAtoms(*m);
  auto expected = Make({}, {});
  expected->MoleculeCopy(m.get());
  expected->RedrawMolecule();
  EXPECT_EQ(TemplateLayout(*m, 0, 0), -1);
  for (uint32_t i = 1; i <= 10; ++i) {
    EXPECT_FLOAT_EQ(m->FAtom->RX(i), expected->FAtom->RX(i));
    EXPECT_FLOAT_EQ(m->FAtom->RY(i), expected->FAtom->RY(i));
  }
  // With an attachment atom the temporary neighbour is gone again and the atom has room for it.
  auto chain = Make({{6, 4}, {6, 4}, {6, 4}}, {{1, 2}, {2, 3}});
  NumberAtoms(*chain);
  EXPECT_EQ(TemplateLayout(*chain, 0, 2), -1);
  EXPECT_EQ(chain->FAtom->NAtoms(), 3u);
  EXPECT_EQ(chain->FBond->NBonds(), 2u);
  EXPECT_EQ(chain->FAtom->NB(2), 2);
  EXPECT_GT(MinAtomDistance(*chain), 0.5f);
}

TEST(OrientFragment, MeasureTakesTheReferenceBondOntoTheTarget) {
  // A bond from (1, 1) to (1, 3) and a bond from (1, 1) to (3, 1).
  auto m = Make({{6, 4, 1, 3}, {6, 4, 1, 1}, {6, 4, 3, 1}}, {{1, 2}, {3, 2}});
  TListar bonds(2);
  bonds.PutData(1, 1);
  bonds.PutData(2, 2);
  int vertical = 0;
  float x0, y0, w, h, c, s;
  MeasureFragmentInFrame(*m, bonds, 2, 1, 1, 0, vertical, x0, y0, w, h, c, s);
  EXPECT_FLOAT_EQ(x0, 1);
  EXPECT_FLOAT_EQ(y0, 1);
  // Bond 1 (from atom 2 to atom 1) lies along x now; bond 2 becomes vertical.
  EXPECT_NEAR((m->FAtom->RX(1) - x0) * c + (m->FAtom->RY(1) - y0) * s, 2, 1e-6);
  EXPECT_NEAR((m->FAtom->RX(1) - x0) * s - (m->FAtom->RY(1) - y0) * c, 0, 1e-6);
  EXPECT_FLOAT_EQ(w, 2);
  EXPECT_FLOAT_EQ(h, 2);
  EXPECT_EQ(vertical, 1);
  // A reference outside the list gives the neutral frame.
  MeasureFragmentInFrame(*m, bonds, 1, 2, 1, 0, vertical, x0, y0, w, h, c, s);
  EXPECT_EQ(vertical, 0);
  EXPECT_EQ(std::make_tuple(x0, y0, w, h, c, s), std::make_tuple(0.f, 0.f, 0.f, 0.f, 1.f, 0.f));
}

TEST(OrientFragment, RingsStandWithVerticalSides) {
  // A hexagon lying with two horizontal sides turns to stand on a corner, two sides vertical.
  const float r = 1;
  auto m = Make({}, {});
  for (int k = 0; k < 6; ++k) {
    TSingleAtom a{};
    TAtomArray::AtomZero(a);
    a.NA = 6;
    a.NV = 4;
    a.RX = r * static_cast<float>(std::cos(k * std::numbers::pi / 3));
    a.RY = r * static_cast<float>(std::sin(k * std::numbers::pi / 3));
    m->FAtom->Append(&a, 1);
  }
  for (int k = 0; k < 6; ++k) {
    TSingleBond b{};
    TBondArray::BondZero(b);
    b.TB = 1;
    b.AT[0] = static_cast<uint16_t>(k + 1);
    b.AT[1] = static_cast<uint16_t>((k + 1) % 6 + 1);
    m->FBond->Append(&b, 1);
  }
  m->DefineConn();
  m->AllAboutCycles();
  OrientFragment(*m, nullptr, 0);
  int vertical = 0;
  for (uint32_t b = 1; b <= 6; ++b)
    if (std::fabs(m->FAtom->RX(m->FBond->AT(b, 1)) - m->FAtom->RX(m->FBond->AT(b, 2))) < 1e-4f) ++vertical;
  EXPECT_EQ(vertical, 2);
  EXPECT_NEAR(m->BondLength(1), 1, 1e-5);
}

TEST(OrientFragment, ChainCentreWithFourBondsLaysItsLastBondAlongX) {
  // A sulfone: sulfur 1 with four chain neighbours; its last bond (to atom 5) is the reference.
  auto m = Make({{16, 6, 0, 0}, {6, 4, -1, 0}, {8, 2, 0, -0.5f}, {8, 2, 0, 0.5f}, {6, 4, 1, 0}},
                {{1, 2}, {1, 3, 2}, {1, 4, 2}, {1, 5}});
  m->AllAboutCycles();
  OrientFragment(*m, nullptr, 0);
  EXPECT_NEAR(m->FAtom->RY(1), m->FAtom->RY(5), 1e-5);
  EXPECT_NEAR(m->FAtom->RX(1) - m->FAtom->RX(5), 1.0f, 1e-5);  // from atom 5 towards the centre: +x
}

// The search skips templates that no ring system of a fragment can hold; every template must still
// be found in a fragment that is its own ring system drawn in carbon.
TEST(LayoutTemplates, EachTemplateIsFoundInItsOwnRingSystem) {
  LoadLayoutTemplates();
  for (int i = 0; i < LayoutTemplateCount(); ++i) {
    TSimpleMolecule fragment;
    fragment.MoleculeCopy(LayoutTemplate(i).Drawing.get());
    for (uint32_t a = 1; a <= fragment.FAtom->NAtoms(); ++a) {
      fragment.FAtom->SetNA(a, 6);
      fragment.FAtom->SetNV(a, 4);
      fragment.FAtom->SetSpecial(a, 0);
    }
    for (uint32_t b = 1; b <= fragment.FBond->NBonds(); ++b) fragment.FBond->SetTB(b, btSingle);
    NumberAtoms(fragment);
    EXPECT_EQ(TemplateLayout(fragment, i, 0), i + 1) << "template " << i;
  }
}
