/*
 * Lays out small hand-built molecules with GenerateCoordinates and checks what has to survive:
 * mean bond length, atom and bond data, double-bond geometry, wedge configuration and the spacing
 * of fragments. A typical test builds a molecule, measures it, lays it out in place and measures
 * it again. The random seed is fixed around each test, so a test can replay the numbers that the
 * layout draws. The last tests turn to state and failure: templates shared between layouts and
 * threads, and a layout that throws.
 */
#include "drawing/generatecoordinates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>
#include <tuple>
#include <vector>

#include "drawing/editedmolecule.h"
#include "drawing/templatelayout.h"
#include "molecule/randomsource.h"
#include "molecule/tests/molbuilder.h"

namespace {

// The seed is global state, so it is set before each test and given back as std::nullopt
// afterwards; otherwise the fixed sequence would outlast the test.
class GenerateCoordinatesTest : public testing::Test {
 protected:
  void SetUp() override { SetMoleculeRandomSeed(11); }
  void TearDown() override { SetMoleculeRandomSeed(std::nullopt); }
};

// Tests every pair once, with atoms numbered from 1. Fewer than two atoms give 1e9, which would
// pass a "greater than" check without proving anything.
float MinAtomDistance(const TSimpleMolecule& m) {
  float best = 1e9f;
  for (uint32_t i = 1; i <= m.FAtom->NAtoms(); ++i)
    for (uint32_t j = i + 1; j <= m.FAtom->NAtoms(); ++j)
      best = std::min(best, std::hypot(m.FAtom->RX(i) - m.FAtom->RX(j), m.FAtom->RY(i) - m.FAtom->RY(j)));
  return best;
}

// Starts inside out, so the first atom added sets all four sides; a box without atoms stays
// inverted.
struct TBox {
  float MinX = 1e9f, MaxX = -1e9f, MinY = 1e9f, MaxY = -1e9f;
};

// Both ends of the range are included. A single atom, such as 5 to 5, gives a box of zero width
// and height.
TBox BoxOf(const TSimpleMolecule& m, uint32_t from, uint32_t to) {
  TBox b;
  for (uint32_t i = from; i <= to; ++i) {
    b.MinX = std::min(b.MinX, m.FAtom->RX(i));
    b.MaxX = std::max(b.MaxX, m.FAtom->RX(i));
    b.MinY = std::min(b.MinY, m.FAtom->RY(i));
    b.MaxY = std::max(b.MaxY, m.FAtom->RY(i));
  }
  return b;
}

// Pentane drawn along a line: every atom at (k, 0) scaled by Length.
std::unique_ptr<TSimpleMolecule> StraightPentane(float Length) {
  return Make(
      {{6, 4, 0, 0}, {6, 4, Length, 0}, {6, 4, 2 * Length, 0}, {6, 4, 3 * Length, 0}, {6, 4, 4 * Length, 0}},
      {{1, 2}, {2, 3}, {3, 4}, {4, 5}});
}

}  // namespace

TEST_F(GenerateCoordinatesTest, AtomsAtOnePointStartFromRandomPoints) {
  auto m = Make({{6, 4}, {6, 4}, {6, 4}, {8, 2}, {6, 4}, {6, 4}}, {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}});
  // The start the layout draws: integer points below the atom count, x and y in turn.
  auto start = Make({}, {});
  // The copy brings the bonds along, so its average bond length is taken over the same atom pairs
  // as in the laid-out molecule.
  start->MoleculeCopy(m.get());
  // The expected length holds only if the layout draws the same numbers in the same order as this
  // loop: x before y, atoms 1 to 6, bound 6 for six atoms. One extra draw on either side shifts
  // all that follow.
  RandomizeMolecule();
  for (uint32_t i = 1; i <= 6; ++i) {
    start->FAtom->SetRX(i, static_cast<float>(MoleculeRandomInt(6)));
    start->FAtom->SetRY(i, static_cast<float>(MoleculeRandomInt(6)));
  }
  const float expected = start->AverageBondLength();
  // With a length of zero the tolerance below would be zero too, and the distance check would hold
  // for almost any drawing.
  ASSERT_GT(expected, 0);
  GenerateCoordinates(*m);
  EXPECT_NEAR(m->AverageBondLength(), expected, 1e-3f * expected);
  EXPECT_GT(MinAtomDistance(*m), 0.5f * expected);
}

TEST_F(GenerateCoordinatesTest, KeepsTheAverageBondLengthAndChangesNothingButCoordinates) {
  auto m = StraightPentane(1.54f);
  // Charge, label and enumerator get values of their own, because a layout that reset these fields
  // to defaults would go unnoticed on a plain pentane.
  m->FAtom->SetNC(4, 1);
  m->FAtom->SetANum(2, "a2");
  m->FAtom->SetAEnumerator(3, 77);
  auto before = Make({}, {});
  before->MoleculeCopy(m.get());
  GenerateCoordinates(*m);
  EXPECT_NEAR(m->AverageBondLength(), 1.54f, 1e-3f);
  EXPECT_GT(MinAtomDistance(*m), 0.77f);
  for (uint32_t i = 1; i <= 5; ++i) {
    // RX and RY are left out of the comparison, being the fields that a layout may change.
    const TSingleAtom a = m->FAtom->Data(i), b = before->FAtom->Data(i);
    EXPECT_EQ(std::tie(a.NA, a.NV, a.NC, a.IZ, a.RZ, a.RL, a.NB, a.CurrValence, a.Special, a.AStereo,
                       a.AEnumerator, a.FragIndex, a.AFColor, a.ABColor, a.GroupID),
              std::tie(b.NA, b.NV, b.NC, b.IZ, b.RZ, b.RL, b.NB, b.CurrValence, b.Special, b.AStereo,
                       b.AEnumerator, b.FragIndex, b.AFColor, b.ABColor, b.GroupID))
        << "atom " << i;
    EXPECT_EQ(m->FAtom->ANum(i), before->FAtom->ANum(i));
    // AC is an array: inside std::tie, == would compare the addresses of the two copies, so the
    // bytes are compared instead.
    EXPECT_EQ(std::memcmp(a.AC, b.AC, sizeof a.AC), 0);
  }
  for (uint32_t i = 1; i <= 4; ++i) {
    const TSingleBond a = m->FBond->Data(i), b = before->FBond->Data(i);
    EXPECT_EQ(std::tie(a.TB, a.AT[0], a.AT[1], a.DB, a.BStereo, a.Special, a.BEnumerator, a.BColor),
              std::tie(b.TB, b.AT[0], b.AT[1], b.DB, b.BStereo, b.Special, b.BEnumerator, b.BColor))
        << "bond " << i;
  }
}

TEST_F(GenerateCoordinatesTest, DoubleBondsKeepTheirGeometry) {
  // Hex-2-ene drawn cis and drawn trans, on a crooked drawing.
  for (const float side : {1.0f, -1.0f}) {
    // Bond 2-3 lies near y = 0 and atom 1 above it at y = 1. Side 1 puts atom 4 above as well
    // (cis), side -1 puts it below (trans).
    auto m = Make({{6, 4, 0, 1},
                   {6, 4, 0.2f, 0},
                   {6, 4, 1.3f, 0.1f},
                   {6, 4, 1.5f, side},
                   {6, 4, 2.5f, side * 1.2f},
                   {6, 4, 3.1f, side * 2.1f}},
                  {{1, 2}, {2, 3, 2}, {3, 4}, {4, 5}, {5, 6}});
    m->AllAboutCycles();
    uint16_t ze = 0, after = 0;
    m->AnalizeZE(2, ze);
    // Zero must be ruled out first, or the later comparison could pass on a bond for which no
    // geometry was found.
    ASSERT_NE(ze, 0);
    GenerateCoordinates(*m);
    m->AnalizeZE(2, after);
    EXPECT_EQ(after, ze) << side;
  }
  // A pent-2-enyl chain on a cage that a template draws: the chain is laid out on its own and hung
  // back on the cage.
  for (const float y : {1.6f, 0.0f}) {
    // Atoms 1 to 5 are the cage: 1 and 5 are joined through 2, 3 and 4. The double bond 7-8 is
    // bond 9, at y = 0.8 with atom 6 below it, so y = 1.6 draws the chain trans and y = 0 cis.
    auto m = Make({{6, 4, 0, 0},
                   {6, 4, 0.5f, -0.8f},
                   {6, 4, -0.8f, -0.3f},
                   {6, 4, 0.3f, 0.9f},
                   {6, 4, -0.4f, 0.5f},
                   {6, 4, 1, 0},
                   {6, 4, 1.5f, 0.8f},
                   {6, 4, 2.5f, 0.8f},
                   {6, 4, 3, y}},
                  {{2, 1}, {1, 3}, {4, 1}, {5, 2}, {3, 5}, {5, 4}, {1, 6}, {6, 7}, {7, 8, 2}, {8, 9}});
    m->AllAboutCycles();
    uint16_t ze = 0, after = 0;
    m->AnalizeZE(9, ze);
    ASSERT_NE(ze, 0);
    GenerateCoordinates(*m);
    m->AnalizeZE(9, after);
    EXPECT_EQ(after, ze) << y;
  }
}

TEST_F(GenerateCoordinatesTest, WedgesKeepTheirCentresConfiguration) {
  // 2-butanol drawn with a wedge or a hashed wedge to the methyl, and its mirror image: the layout
  // draws all four alike, so two of them need the wedge turned over.
  int turned = 0;
  for (const int wedge : {btWedgeUp, btWedgeDown})
    for (const float mirror : {1.0f, -1.0f}) {
      // Mirroring and swapping the wedge each invert the centre, so up with mirror 1 equals down
      // with mirror -1. Each configuration thus arrives once with either wedge.
      auto m = Make({{6, 4, 0, 0},
                     {6, 4, mirror * 0.87f, -0.5f},
                     {8, 2, mirror * 0.87f, -1.5f},
                     {6, 4, mirror * 1.73f, 0},
                     {6, 4, mirror * 2.6f, -0.5f}},
                    {{2, 1, wedge}, {2, 3}, {2, 4}, {4, 5}});
      m->AllAboutCycles();
      uint16_t rs = 0, after = 0;
      m->AnalizeRS(2, rs, false);
      ASSERT_NE(rs, 0);
      GenerateCoordinates(*m);
      m->AnalizeRS(2, after, false);
      EXPECT_EQ(after, rs) << wedge << " " << mirror;
      // Bond 1 is the wedge, starting at the centre, atom 2. In one common drawing each
      // configuration fits one wedge type, so one of its two cases must change: two in total.
      turned += m->FBond->TB(1) != wedge;
    }
  EXPECT_EQ(turned, 2);
}

TEST_F(GenerateCoordinatesTest, FragmentsArePackedApart) {
  // Sodium acetate drawn with the ion on the anion, and three lone atoms at one point.
  auto salt = Make({{6, 4, 0, 0}, {6, 4, 1, 0}, {8, 2, 1.5f, 0.8f}, {8, 2, 1.5f, -0.8f}, {11, 1, 1, 0}},
                   {{1, 2}, {2, 3, 2}, {2, 4}});
  salt->FAtom->SetNC(4, -1);
  salt->FAtom->SetNC(5, 1);
  GenerateCoordinates(*salt);
  const float L = salt->AverageBondLength();
  const TBox anion = BoxOf(*salt, 1, 4), ion = BoxOf(*salt, 5, 5);
  // The gap along an axis is the larger of the two one-sided differences, negative on overlap. For
  // an anion from 0 to 1.5 and an ion at 3 it is max(1.5, -3) = 1.5. Boxes are apart if either
  // axis separates them, hence the maximum of both below.
  const float gapX = std::max(ion.MinX - anion.MaxX, anion.MinX - ion.MaxX);
  const float gapY = std::max(ion.MinY - anion.MaxY, anion.MinY - ion.MaxY);
  EXPECT_GE(std::max(gapX, gapY), 0.99f * L);

  auto lone = Make({{11, 1}, {17, 1}, {8, 2}}, {});
  GenerateCoordinates(*lone);
  // Without bonds there is no bond length to measure against, so the limit is an absolute one.
  EXPECT_GT(MinAtomDistance(*lone), 0.5f);
}

// An atom with more bonds than its neighbour table holds (a molfile may say so): the bonds beyond
// the table leave fragments without atoms, which the packing must pass over.
TEST_F(GenerateCoordinatesTest, AtomWithMoreBondsThanTheModelHoldsLaysOutWithoutFault) {
  std::vector<AtomSpec> atoms{{6, 4}};
  std::vector<BondSpec> bonds;
  for (int k = 0; k < 22; ++k) {
    atoms.push_back({6, 4});
    // Atom 1 is the hub and its neighbours are atoms 2 to 23; the first 20 bonds are double, the
    // last two single.
    bonds.push_back({1, k + 2, k < 20 ? 2 : 1});
  }
  TSimpleMolecule m;
  FillFrom(m, atoms, bonds);
  m.DefineConn();
  GenerateCoordinates(m);
  EXPECT_EQ(m.FAtom->NAtoms(), 23u);
  EXPECT_EQ(m.FBond->NBonds(), 22u);
}

TEST_F(GenerateCoordinatesTest, TemplatesAreLoadedOnce) {
  auto m = StraightPentane(1);
  GenerateCoordinates(*m);
  // Compares the address and not the content, since a template loaded again could hold equal data.
  const TLayoutTemplate* first = &LayoutTemplate(0);
  GenerateCoordinates(*m);
  EXPECT_EQ(&LayoutTemplate(0), first);
}

TEST_F(GenerateCoordinatesTest, AFailedLayoutLeavesTheCoordinates) {
  // A cage with a chain too long to hang back on it: the molecule keeps its drawing.
  TSimpleMolecule m;
  Fill(m, {{6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}}, {{2, 1}, {1, 3}, {4, 1}, {5, 2}, {3, 5}, {5, 4}});
  // The chain runs to one atom more than EditedMaxAtoms. Atom 6 hangs on cage atom 1, and each
  // later atom on the one before it.
  for (int i = 6; i <= EditedMaxAtoms + 1; ++i) {
    TSingleAtom a{};
    TAtomArray::AtomZero(a);
    a.NA = 6;
    a.NV = 4;
    a.RX = static_cast<float>(i);
    m.FAtom->Append(&a, 1);
    TSingleBond b{};
    TBondArray::BondZero(b);
    b.TB = btSingle;
    b.AT[0] = static_cast<uint16_t>(i == 6 ? 1 : i - 1);
    b.AT[1] = static_cast<uint16_t>(i);
    m.FBond->Append(&b, 1);
  }
  m.DefineConn();
  std::vector<float> xs;
  for (uint32_t i = 1; i <= m.FAtom->NAtoms(); ++i) xs.push_back(m.FAtom->RX(i));
  EXPECT_THROW(GenerateCoordinates(m), EIntOverflow);
  // Exact equality is meant: the exception must leave the stored values untouched, not merely
  // close.
  for (uint32_t i = 1; i <= m.FAtom->NAtoms(); ++i) EXPECT_EQ(m.FAtom->RX(i), xs[i - 1]);
}

TEST_F(GenerateCoordinatesTest, LayoutsInParallelThreadsMatchTheSequentialOne) {
  // The cage with a chain: every layout searches the templates, whose matches are shared state.
  auto make = [] {
    return Make({{6, 4, 0, 0},
                 {6, 4, 0.5f, -0.8f},
                 {6, 4, -0.8f, -0.3f},
                 {6, 4, 0.3f, 0.9f},
                 {6, 4, -0.4f, 0.5f},
                 {6, 4, 1, 0},
                 {6, 4, 1.5f, 0.8f},
                 {8, 2, 2.5f, 0.8f}},
                {{2, 1}, {1, 3}, {4, 1}, {5, 2}, {3, 5}, {5, 4}, {1, 6}, {6, 7}, {7, 8}});
  };
  auto expected = make();
  GenerateCoordinates(*expected);
  // One counter per thread: each thread writes only its own element, so no lock is needed, and the
  // vector is read only after the joins.
  std::vector<int> differing(4, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int k = 0; k < 20; ++k) {
        auto m = make();
        GenerateCoordinates(*m);
        for (uint32_t i = 1; i <= m->FAtom->NAtoms(); ++i)
          if (m->FAtom->RX(i) != expected->FAtom->RX(i) || m->FAtom->RY(i) != expected->FAtom->RY(i)) {
            ++differing[static_cast<size_t>(t)];
            // One differing atom is enough, so a layout counts at most once.
            break;
          }
      }
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(differing, std::vector<int>(4, 0));
}
