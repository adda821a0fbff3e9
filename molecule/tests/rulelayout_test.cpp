// The molecule's rule layout: zig-zag chains, regular rings, fused and spiro rings, straight
// alkynes, branched carbons, kept R/S at wedged centres, and the group and fixed-atom modes.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "molecule/tests/molbuilder.h"

namespace {

struct P {
  double x, y;
};

P At(const TSimpleMolecule& m, int a) {
  return {m.FAtom->RX(a), m.FAtom->RY(a)};
}
// Atoms are numbered from 1, here and in the lists the tests pass around.
double Dist(const TSimpleMolecule& m, int a, int b) {
  const P p = At(m, a), q = At(m, b);
  return std::hypot(p.x - q.x, p.y - q.y);
}
// The angle a-c-b at c, in degrees.
double Angle(const TSimpleMolecule& m, int a, int c, int b) {
  const P p = At(m, a), q = At(m, b), o = At(m, c);
  const double ux = p.x - o.x, uy = p.y - o.y, vx = q.x - o.x, vy = q.y - o.y;
  return std::acos((ux * vx + uy * vy) / (std::hypot(ux, uy) * std::hypot(vx, vy))) * 180 / M_PI;
}
// This is the cross product of a->b and a->c. Only its sign matters to the caller: two atoms lie
// on opposite sides of the line when the product of their values is negative, and a value of 0
// means c is on the line.
double Side(const TSimpleMolecule& m, int a, int b, int c) {  // sign of c relative to line a->b
  const P p = At(m, a), q = At(m, b), r = At(m, c);
  return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
}
// Unweighted mean of the positions, so the order of the list is irrelevant, but a repeated atom
// counts twice and an empty list divides by zero.
P Centre(const TSimpleMolecule& m, std::vector<int> atoms) {
  P c{0, 0};
  for (int a : atoms) {
    c.x += m.FAtom->RX(a);
    c.y += m.FAtom->RY(a);
  }
  return {c.x / atoms.size(), c.y / atoms.size()};
}
void ExpectUnitBonds(const TSimpleMolecule& m) {
  for (uint32_t b = 1; b <= m.FBond->NBonds(); ++b)
    EXPECT_NEAR(m.BondLength(static_cast<uint16_t>(b)), 1.0, 1e-4) << "bond " << b;
}
// Compares every pair, bonded or not, so the limit must stay below the unit bond length.
void ExpectNoOverlap(const TSimpleMolecule& m) {
  for (uint32_t a = 1; a <= m.FAtom->NAtoms(); ++a)
    for (uint32_t b = a + 1; b <= m.FAtom->NAtoms(); ++b) EXPECT_GT(Dist(m, a, b), 0.5) << a << "," << b;
}
// Checks only that each atom lies at the circumradius of a regular ring with unit sides: 1 for six
// atoms, about 0.851 for five. Equal spacing round the circle is not tested here, which is why the
// callers also run ExpectUnitBonds. The atoms may be listed in any order.
void ExpectRegularRing(const TSimpleMolecule& m, std::vector<int> ring) {
  const P c = Centre(m, ring);
  const double r = 1 / (2 * std::sin(M_PI / ring.size()));
  for (int a : ring) EXPECT_NEAR(std::hypot(m.FAtom->RX(a) - c.x, m.FAtom->RY(a) - c.y), r, 1e-4) << a;
}

TEST(RuleLayout, HexaneIsACentredZigZag) {
  auto m = Make({{6, 4, 0, 0}, {6, 4, 3, 1}, {6, 4, 5, 0}, {6, 4, 9, 2}, {6, 4, 12, 2}, {6, 4, 13, 7}},
                {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}});
  // For this input the centre is (42/6, 12/6) = (7, 2). The layout may turn and rescale the chain
  // but has to put its centre back there.
  const P before = Centre(*m, {1, 2, 3, 4, 5, 6});
  m->RedrawMolecule();
  ExpectUnitBonds(*m);
  for (int a = 2; a <= 5; ++a) EXPECT_NEAR(Angle(*m, a - 1, a, a + 1), 120, 1e-3);
  // Angles of 120 degrees alone would also fit a chain that curls up. For each run of four atoms,
  // the outer two must therefore lie on opposite sides of the middle bond; a = 3 covers the last
  // run, 3-4-5-6.
  for (int a = 1; a <= 3; ++a)
    EXPECT_LT(Side(*m, a + 1, a + 2, a) * Side(*m, a + 1, a + 2, a + 3), 0) << "trans " << a;
  const P after = Centre(*m, {1, 2, 3, 4, 5, 6});
  EXPECT_NEAR(after.x, before.x, 1e-4);
  EXPECT_NEAR(after.y, before.y, 1e-4);
}

TEST(RuleLayout, SubstituentLeavesABenzeneRingAlongTheBisector) {
  auto m =
      Make({{6, 4, 0, 0}, {6, 4, 1, 3}, {6, 4, 2, 7}, {6, 4, 5, 5}, {6, 4, 4, 1}, {6, 4, 9, 9}, {8, 2, 3, 3}},
           {{1, 2, 2}, {2, 3}, {3, 4, 2}, {4, 5}, {5, 6, 2}, {6, 1}, {1, 7}});
  m->RedrawMolecule();
  ExpectUnitBonds(*m);
  ExpectRegularRing(*m, {1, 2, 3, 4, 5, 6});
  // The ring takes 120 degrees at atom 1, leaving 240 outside it; the bisector halves that, so the
  // oxygen makes 120 with both ring bonds.
  EXPECT_NEAR(Angle(*m, 7, 1, 2), 120, 1e-3);
  EXPECT_NEAR(Angle(*m, 7, 1, 6), 120, 1e-3);
}

TEST(RuleLayout, NaphthaleneRingsLieOnEitherSideOfTheSharedBond) {
  // Atoms 1-6 first ring, 5-6 shared, 7-10 the second ring.
  auto m = Make({{6, 4, 0, 0},
                 {6, 4, 1, 0},
                 {6, 4, 2, 0},
                 {6, 4, 3, 0},
                 {6, 4, 4, 0},
                 {6, 4, 5, 0},
                 {6, 4, 6, 0},
                 {6, 4, 7, 0},
                 {6, 4, 8, 0},
                 {6, 4, 9, 0}},
                {{1, 2, 2},
                 {2, 3},
                 {3, 4, 2},
                 {4, 5},
                 {5, 6, 2},
                 {6, 1},
                 {5, 7},
                 {7, 8, 2},
                 {8, 9},
                 {9, 10, 2},
                 {10, 6}});
  m->RedrawMolecule();
  ExpectUnitBonds(*m);
  ExpectNoOverlap(*m);
  ExpectRegularRing(*m, {1, 2, 3, 4, 5, 6});
  ExpectRegularRing(*m, {5, 6, 7, 8, 9, 10});
  const P c1 = Centre(*m, {1, 2, 3, 4, 5, 6}), c2 = Centre(*m, {5, 6, 7, 8, 9, 10});
  // The centre of a unit hexagon is sqrt(3)/2 from each side, so two rings across a shared bond
  // have centres sqrt(3) apart. Rings folded onto the same side would give 0 and still pass the
  // ring checks.
  EXPECT_NEAR(std::hypot(c1.x - c2.x, c1.y - c2.y), std::sqrt(3.0), 1e-3);
}

TEST(RuleLayout, SpiroRingContinuesStraightAwayFromTheFirstRing) {
  // Spiro[4.5]decane: atom 1 is shared by the five-ring 1-5 and the six-ring 1,6-10.
  auto m = Make({{6, 4, 0, 0},
                 {6, 4, 1, 0},
                 {6, 4, 2, 0},
                 {6, 4, 3, 0},
                 {6, 4, 4, 0},
                 {6, 4, 5, 1},
                 {6, 4, 6, 1},
                 {6, 4, 7, 1},
                 {6, 4, 8, 1},
                 {6, 4, 9, 1}},
                {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 1}, {1, 6}, {6, 7}, {7, 8}, {8, 9}, {9, 10}, {10, 1}});
  m->RedrawMolecule();
  ExpectUnitBonds(*m);
  ExpectNoOverlap(*m);
  ExpectRegularRing(*m, {1, 2, 3, 4, 5});
  ExpectRegularRing(*m, {1, 6, 7, 8, 9, 10});
  const P c1 = Centre(*m, {1, 2, 3, 4, 5}), c2 = Centre(*m, {1, 6, 7, 8, 9, 10}), s = At(*m, 1);
  // A zero cross product puts both ring centres and the shared atom on one line. That would also
  // hold for rings lying on top of each other, so the negative dot product below is needed to show
  // that they point in opposite directions.
  const double cross = (c1.x - s.x) * (c2.y - s.y) - (c1.y - s.y) * (c2.x - s.x);
  EXPECT_NEAR(cross, 0, 1e-3);
  EXPECT_LT((c1.x - s.x) * (c2.x - s.x) + (c1.y - s.y) * (c2.y - s.y), 0);
}

TEST(RuleLayout, AlkyneAndAlleneCarbonsContinueStraight) {
  auto alkyne = Make({{6, 4, 0, 0}, {6, 4, 1, 1}, {6, 4, 2, 3}, {6, 4, 3, 2}, {6, 4, 5, 5}},
                     {{1, 2}, {2, 3, 3}, {3, 4}, {4, 5}});
  alkyne->RedrawMolecule();
  ExpectUnitBonds(*alkyne);
  // Both ends of the triple bond are straight, while atom 4, with single bonds only, returns to
  // the zig-zag angle.
  EXPECT_NEAR(Angle(*alkyne, 1, 2, 3), 180, 1e-3);
  EXPECT_NEAR(Angle(*alkyne, 2, 3, 4), 180, 1e-3);
  EXPECT_NEAR(Angle(*alkyne, 3, 4, 5), 120, 1e-3);
  auto allene =
      Make({{6, 4, 0, 0}, {6, 4, 1, 1}, {6, 4, 2, 3}, {6, 4, 3, 2}}, {{1, 2}, {2, 3, 2}, {3, 4, 2}});
  allene->RedrawMolecule();
  // Atom 3 carries two double bonds, which makes it straight just as a triple bond does.
  EXPECT_NEAR(Angle(*allene, 2, 3, 4), 180, 1e-3);
}

TEST(RuleLayout, TertButylCarbonSpreadsItsMethyls) {
  // 2,2-dimethylbutane drawn on a heap.
  auto m = Make({{6, 4, 0, 0}, {6, 4, 1, 0}, {6, 4, 1, 1}, {6, 4, 1, 2}, {6, 4, 2, 2}, {6, 4, 3, 3}},
                {{1, 2}, {2, 3}, {2, 4}, {2, 5}, {5, 6}});
  m->RedrawMolecule();
  ExpectUnitBonds(*m);
  ExpectNoOverlap(*m);
  // These are the four neighbours of atom 2, and a < b leaves six pairs. An even spread would give
  // 90 degrees between adjacent bonds; the bound of 60 also admits an uneven one, with 1e-3 for
  // rounding.
  for (int a : {1, 3, 4, 5}) {
    for (int b : {1, 3, 4, 5}) {
      if (a < b) {
        EXPECT_GE(Angle(*m, a, 2, b), 60 - 1e-3) << a << "," << b;
      }
    }
  }
}

TEST(RuleLayout, WedgesAreExchangedWhereTheLayoutMirrorsACentre) {
  // 2-butanol with a wedge; drawn so that the layout comes out mirrored for one of the drawings.
  int exchanged = 0;
  // Negating y while keeping the wedge up gives the mirror image, so the two drawings start with
  // opposite descriptors.
  for (int flip : {1, -1}) {
    auto m = Make(
        {{6, 4, 0, 0}, {6, 4, 1, 0.5f * flip}, {8, 2, 1, 1.5f * flip}, {6, 4, 2, 0}, {6, 4, 3, 0.5f * flip}},
        {{2, 1}, {2, 3, btWedgeUp}, {2, 4}, {4, 5}});
    m->AllAboutCycles();
    uint16_t before = 0, after = 0;
    m->AnalizeRS(2, before, false);
    // Without a descriptor at the start, the comparison after the layout could pass as 0 == 0 and
    // prove nothing.
    ASSERT_NE(before, 0);
    m->RedrawMolecule();
    m->AnalizeRS(2, after, false);
    EXPECT_EQ(after, before) << "flip " << flip;
    // Bond 2 starts as btWedgeUp, so finding it down means the layout turned it over to keep the
    // descriptor.
    if (m->FBond->TB(2) == btWedgeDown) ++exchanged;
  }
  EXPECT_EQ(exchanged, 1);  // the layout is the same for both drawings; one of them needed the swap
}

TEST(RuleLayout, GroupModeKeepsTheAttachmentAtomAndBond) {
  // A propyl group (atoms 2-4) on atom 1 through bond 1; atom 1 is listed last.
  auto m = Make({{6, 4, 5, 5}, {6, 4, 7, 5}, {6, 4, 7.3f, 5.2f}, {6, 4, 7.1f, 4.6f}, {6, 4, 3, 5}},
                {{1, 2}, {2, 3}, {3, 4}, {1, 5}});
  TListar atoms(5), bonds(5);
  // The lists are filled from position 1. Bond 4, to atom 5, is left out of listB, and atom 5 out
  // of listA.
  const uint16_t listA[] = {2, 3, 4, 1}, listB[] = {1, 2, 3};
  for (int i = 0; i < 4; ++i) atoms.PutData(i + 1, listA[i]);
  for (int i = 0; i < 3; ++i) bonds.PutData(i + 1, listB[i]);
  uint16_t na = 4, nb = 3;
  m->AllAboutCycles();
  m->Redraw(atoms, bonds, na, nb, 3, 1, 1, false);
  EXPECT_FLOAT_EQ(m->FAtom->RX(1), 5);
  EXPECT_FLOAT_EQ(m->FAtom->RY(1), 5);
  // Bond 1 runs from (5, 5) to (7, 5), so its length of 2 becomes the scale of the group, whose
  // own bonds were drawn much shorter.
  EXPECT_NEAR(m->FAtom->RX(2), 7, 1e-4);
  EXPECT_NEAR(m->FAtom->RY(2), 5, 1e-4);
  EXPECT_NEAR(Dist(*m, 2, 3), 2, 1e-3);  // scaled to the attachment bond's length
  EXPECT_NEAR(Dist(*m, 3, 4), 2, 1e-3);
  EXPECT_FLOAT_EQ(m->FAtom->RX(5), 3);  // unlisted atoms stay
}

TEST(RuleLayout, FixedAtomsModeKeepsTheUnlistedDrawingAtUnitBonds) {
  // Ethane drawn with bond length 2 stays (scaled); the listed propyl chain is laid out from it.
  auto m = Make({{6, 4, 0, 0}, {6, 4, 2, 0}, {6, 4, 0, 0}, {6, 4, 0, 0}, {6, 4, 0, 0}},
                {{1, 2}, {2, 3}, {3, 4}, {4, 5}});
  TListar atoms(5), bonds(5);
  // Bond 2 joins the drawn atom 2 to the listed atom 3, so it is listed although only one of its
  // ends is. The listed atoms all start at (0, 0), on top of atom 1, and give the layout no usable
  // directions.
  const uint16_t listA[] = {3, 4, 5}, listB[] = {2, 3, 4};
  for (int i = 0; i < 3; ++i) atoms.PutData(i + 1, listA[i]);
  for (int i = 0; i < 3; ++i) bonds.PutData(i + 1, listB[i]);
  uint16_t na = 3, nb = 3;
  m->AllAboutCycles();
  m->Redraw(atoms, bonds, na, nb, 4, 0, 0, false);
  EXPECT_NEAR(Dist(*m, 1, 2), 1, 1e-4);
  // Halving the bond about (1, 0) moves the atoms from x = 0 and 2 to 0.5 and 1.5, and the sum
  // stays 2.
  EXPECT_NEAR(m->FAtom->RX(1) + m->FAtom->RX(2), 2, 1e-4);  // scaled about their own centre (1, 0)
  ExpectUnitBonds(*m);
  EXPECT_NEAR(Angle(*m, 1, 2, 3), 120, 1e-3);
  EXPECT_NEAR(Angle(*m, 2, 3, 4), 120, 1e-3);
}

TEST(RuleLayout, NothingHappensWithoutBonds) {
  // The atoms are neither centred nor drawn together: atom 2 has to keep its exact input position.
  auto m = Make({{6, 4, 3, 4}, {8, 2, 7, 9}}, {});
  m->RedrawMolecule();
  EXPECT_FLOAT_EQ(m->FAtom->RX(2), 7);
  EXPECT_FLOAT_EQ(m->FAtom->RY(2), 9);
}

}  // namespace
