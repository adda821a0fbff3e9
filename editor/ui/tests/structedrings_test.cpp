// Rings and templates put on the editing canvas.
#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "editor/ui/tests/edittest.h"

using namespace gui_test;

namespace {

class Rings : public EditCanvasTest {
 protected:
  // Arms afresh for each ring, so calls can follow one another. What lies under At decides the
  // result: a separate ring on empty space, a fused one on a bond, a spiro one on an atom.
  void Ring(uint16_t Size, TPoint At, TMouseButton Button = mbLeft) {
    Arm(612, Size, {.Atom = true, .Bond = true, .Empty = true});
    Click(At, Button);
  }
  // No bond joins the same two atoms twice or an atom to itself.
  void ExpectSimpleBonds() {
    // Each pair is stored with the smaller atom first, so that bonds 1-2 and 2-1 count as the same
    // one.
    std::set<std::pair<int, int>> seen;
    for (uint32_t b = 1; b <= Bonds(); b++) {
      const int a1 = Mol().FBond->AT(b, 1), a2 = Mol().FBond->AT(b, 2);
      EXPECT_NE(a1, a2) << "bond " << b;
      EXPECT_TRUE(seen.insert({std::min(a1, a2), std::max(a1, a2)}).second) << "bond " << b << " doubled";
    }
  }
  // The centre of the atoms First..Last.
  std::pair<double, double> Centre(uint32_t First, uint32_t Last) {
    // First must not be greater than Last, since the sums are divided by the number of atoms in
    // the range.
    double x = 0, y = 0;
    for (uint32_t a = First; a <= Last; a++) {
      x += Mol().FAtom->RX(a);
      y += Mol().FAtom->RY(a);
    }
    return {x / (Last - First + 1), y / (Last - First + 1)};
  }
};

TEST_F(Rings, SixOnEmptySpaceStartsSixtyDegreesFromTheLeftmostPoint) {
  Ring(6, {200, 150});
  ASSERT_EQ(Atoms(), 6u);
  ASSERT_EQ(Bonds(), 6u);
  // The leftmost point is (170, 150); the first atom lies 60 degrees on from it, counter-clockwise
  // on the screen (downwards), the last one on it.
  EXPECT_NEAR(Mol().FAtom->RX(1), 185, 1e-3);
  // The radius of a six-ring equals its side, here 30: x is 200 - 30 cos 60 = 185 and y is 150 +
  // 30 sin 60 = 175.98.
  EXPECT_NEAR(Mol().FAtom->RY(1), 150 + 15 * std::sqrt(3.0), 1e-3);
  EXPECT_NEAR(Mol().FAtom->RX(6), 170, 1e-3);
  EXPECT_NEAR(Mol().FAtom->RY(6), 150, 1e-3);
  for (uint32_t b = 1; b <= Bonds(); b++) EXPECT_NEAR(Mol().BondLength(static_cast<uint16_t>(b)), 30, 1e-3);
  // The closing bond comes last and is stored with atom 1 as its first end, not atom 6.
  EXPECT_EQ(Mol().FBond->AT(6, 1), 1);
  EXPECT_EQ(Mol().FBond->AT(6, 2), 6);
  EXPECT_TRUE(canvas->IsModified());
}

// A fused ring shares two atoms and one bond, which gives 6 + 5 - 2 = 9 atoms and 6 + 5 - 1 = 10
// bonds.
TEST_F(Rings, FiveOnABondOfSixSharesTheBondAndTurnsAway) {
  Ring(6, {200, 150});
  const auto six = Centre(1, 6);
  Ring(5, Middle(1));
  ASSERT_EQ(Atoms(), 9u);
  ASSERT_EQ(Bonds(), 10u);
  ExpectSimpleBonds();
  // Atoms 7 to 9 are those the second ring added. The shared atoms 1 and 2 are left out because
  // they lie on the dividing line itself.
  const auto five = Centre(7, 9);
  // Seen from this midpoint the two centres must lie in opposite directions, which makes the dot
  // product below negative.
  const auto mid = std::pair<double, double>{(Mol().FAtom->RX(1) + Mol().FAtom->RX(2)) / 2,
                                             (Mol().FAtom->RY(1) + Mol().FAtom->RY(2)) / 2};
  // The new atoms lie on the other side of the shared bond from the six-ring's centre.
  EXPECT_LT((five.first - mid.first) * (six.first - mid.first) +
                (five.second - mid.second) * (six.second - mid.second),
            0);
  for (uint32_t b = 7; b <= Bonds(); b++) EXPECT_NEAR(Mol().BondLength(static_cast<uint16_t>(b)), 30, 1e-2);
}

TEST_F(Rings, ThirdSixRingAroundACentralAtomMergesWithTheFirst) {
  // Phenalene: three six-rings around one atom; the third one's new atoms meet the first ring.
  Ring(6, {200, 150});
  Ring(6, Middle(1));
  ASSERT_EQ(Atoms(), 10u);
  // A bond of the second ring at one of the shared atoms, not the shared bond itself.
  uint32_t third = 0;
  // The first match is taken. Atoms 1 and 2 are shared and those above 6 are new, so the bond
  // found leads from a shared atom into the second ring.
  for (uint32_t b = 7; b <= Bonds() && third == 0; b++) {
    const int a1 = Mol().FBond->AT(b, 1), a2 = Mol().FBond->AT(b, 2);
    if ((a1 <= 2 && a2 > 6) || (a2 <= 2 && a1 > 6)) third = b;
  }
  ASSERT_NE(third, 0u);
  Ring(6, Middle(third));
  // The third ring finds three of its atoms and two of its bonds already there: 10 + 6 - 3 = 13
  // atoms and 11 + 6 - 2 = 15 bonds. Without the merge there would be 14 and 16, with two atoms in
  // one spot.
  EXPECT_EQ(Atoms(), 13u);
  EXPECT_EQ(Bonds(), 15u);
  ExpectSimpleBonds();
  Mol().DefineConn();
  int centre = 0;
  // The four are the central atom and the three outer atoms at which two rings meet.
  for (uint32_t a = 1; a <= Atoms(); a++)
    if (Mol().FAtom->NB(a) == 3) centre++;
  EXPECT_EQ(centre, 4) << "phenalene has four atoms with three neighbours";
}

// The chain bond is 40 long, not the 30 that a ring gets on empty space, so a ring of the default
// size would fail here. Sharing one atom gives 2 + 5 - 1 = 6 atoms.
TEST_F(Rings, SpiroOnAChainEndTakesTheChainBondsLength) {
  Fill(Mol(), {{6, 4, 100, 150}, {6, 4, 140, 150}}, {{1, 2}});
  Ring(5, At(2));
  ASSERT_EQ(Atoms(), 6u);
  ASSERT_EQ(Bonds(), 6u);
  for (uint32_t b = 2; b <= Bonds(); b++) EXPECT_NEAR(Mol().BondLength(static_cast<uint16_t>(b)), 40, 1e-2);
  EXPECT_EQ(Mol().FAtom->NB(2), 3) << "the chain end is the only shared atom";
  EXPECT_EQ(Mol().FAtom->NB(1), 1);
  EXPECT_GT(Centre(3, 6).first, 140) << "the ring lies in the free direction";
}

struct CrowdCase {
  const char* Name;
  int Neighbours;
  bool Made;
};

class CrowdedAtoms : public Rings, public testing::WithParamInterface<CrowdCase> {};

// The ring gives the clicked atom two more neighbours: eighteen become twenty and are accepted,
// nineteen would become twenty-one and are refused.
TEST_P(CrowdedAtoms, TakeASpiroRingUpToEighteenNeighbours) {
  const CrowdCase& c = GetParam();
  std::vector<AtomSpec> atoms{{6, 4, 200, 150}};
  std::vector<BondSpec> bonds;
  // The neighbours are spread evenly on a circle of radius 60 about atom 1; neighbour k becomes
  // atom k + 2.
  for (int k = 0; k < c.Neighbours; k++) {
    const double a = 2 * M_PI * k / c.Neighbours;
    atoms.push_back(
        {6, 4, 200 + 60 * static_cast<float>(std::cos(a)), 150 + 60 * static_cast<float>(std::sin(a))});
    bonds.push_back({1, k + 2});
  }
  FillFrom(Mol(), atoms, bonds);
  AnsiString text;
  // An answer is prepared for the refused case alone. When the ring is made, text stays empty, and
  // the last check relies on that.
  if (!c.Made) AnswerNextMessageBox(mrOk, &text);
  Ring(3, At(1));
  // A three-ring on an existing atom adds two atoms, and a refused one must not leave a part of
  // itself behind.
  EXPECT_EQ(Atoms(), atoms.size() + (c.Made ? 2 : 0));
  EXPECT_EQ(text, c.Made ? "" : "Unable to make bond(s)");
}

INSTANTIATE_TEST_SUITE_P(EditCanvas, CrowdedAtoms,
                         testing::Values(CrowdCase{"Eighteen", 18, true}, CrowdCase{"Nineteen", 19, false}),
                         [](const testing::TestParamInfo<CrowdCase>& tc) {
                           return std::string(tc.param.Name);
                         });

// With nothing drawn yet, it is the ring's own size that passes the maximum. The leading space of
// the message belongs to the text compared.
TEST_F(Rings, OfAThousandAtomsAreRefusedEvenOnAnEmptyMolecule) {
  AnsiString text;
  AnswerNextMessageBox(mrOk, &text);
  Ring(1000, {200, 150});
  EXPECT_EQ(text, " No more atoms can be added, overall maximum reached");
  EXPECT_EQ(Atoms(), 0u);
}

// Templates: a benzene ring with a methyl group, anchored at the methyl (atom 7) or on the ring
// bond 1-2.
class Templates : public Rings {
 protected:
  // Atom k + 1 of the ring lies at 60k degrees, BondLength from the origin. The methyl lies twice
  // as far out along the x axis, so its bond to atom 1 has the same length as the ring's sides.
  void Toluene(float BondLength = 30) {
    std::vector<AtomSpec> atoms;
    for (int k = 0; k < 6; k++)
      atoms.push_back({6, 4, BondLength * static_cast<float>(std::cos(k * M_PI / 3)),
                       BondLength * static_cast<float>(std::sin(k * M_PI / 3))});
    atoms.push_back({6, 4, 2 * BondLength, 0});
    std::vector<BondSpec> bonds;
    // The modulo closes the ring, as k = 5 joins atom 6 to atom 1. Types 2 and 1 alternate all the
    // way round.
    for (int k = 0; k < 6; k++) bonds.push_back({k + 1, (k + 1) % 6 + 1, k % 2 == 0 ? 2 : 1});
    bonds.push_back({1, 7});
    FillFrom(*sel.TempMol, atoms, bonds);
  }
  // Toluene has to be called first, as Put neither fills nor checks the template. The anchors are
  // numbers within the template, while At and Path are points on the canvas.
  void Put(TPoint At, uint16_t AnchorAtom, uint16_t AnchorBond, TMouseButton Button = mbLeft,
           std::vector<TPoint> Path = {}, TShiftState Keys = {}) {
    Arm(601, 0, {.Atom = true, .Bond = true, .Empty = true});
    sel.CHA2 = AnchorAtom;
    sel.CHB2 = AnchorBond;
    Drag(At, std::move(Path), Button, Keys);
  }
};

// Nothing is shared and one bond is new: 2 + 7 = 9 atoms and 1 + 7 + 1 = 9 bonds.
TEST_F(Templates, OnAnAtomWithTheLeftButtonHangOnANewBondAtAMultipleOfThirtyDegrees) {
  Fill(Mol(), {{6, 4, 100, 150}, {6, 4, 126, 136}}, {{1, 2}});
  Toluene();
  Put(At(2), 7, 0);
  ASSERT_EQ(Atoms(), 9u);
  ASSERT_EQ(Bonds(), 9u);
  // The last bond joins atom 2 to the template's anchor, the methyl, now atom 3.
  EXPECT_EQ(Mol().FBond->AT(9, 1), 2);
  EXPECT_EQ(Mol().FBond->AT(9, 2), 3);
  EXPECT_EQ(Mol().FBond->TB(9), 1);
  const double angle =
      std::atan2(Mol().FAtom->RY(3) - Mol().FAtom->RY(2), Mol().FAtom->RX(3) - Mol().FAtom->RX(2)) * 180 /
      M_PI;
  // std::remainder measures from the nearest multiple, so 29.9 gives -0.1 and negative angles work
  // as well.
  EXPECT_NEAR(std::remainder(angle, 30.0), 0, 1e-3) << angle;
  EXPECT_NEAR(Distance(2, 3), Distance(1, 2), 1e-3);
  ExpectSimpleBonds();
}

// The anchor replaces atom 2 instead of being joined to it, so there are 2 + 7 - 1 = 8 atoms, and
// no bond is added to the chain's one and the template's seven.
TEST_F(Templates, OnAnAtomWithTheRightButtonPutTheAnchorInTheAtomsPlace) {
  Fill(Mol(), {{6, 4, 100, 150}, {6, 4, 126, 136}}, {{1, 2}});
  const TPoint place = At(2);
  Toluene();
  Put(place, 7, 0, mbRight);
  ASSERT_EQ(Atoms(), 8u);
  ASSERT_EQ(Bonds(), 8u);
  uint32_t anchor = 0;
  // The search goes by position, so it does not depend on the number the anchor gets. Atom 1 is
  // skipped as the chain's other end.
  for (uint32_t a = 2; a <= Atoms(); a++)
    if (At(a) == place) anchor = a;
  ASSERT_NE(anchor, 0u) << "a template atom stands where atom 2 stood";
  uint16_t type = 0, bond = 0;
  Mol().BondType(1, static_cast<uint16_t>(anchor), type, bond);
  EXPECT_NE(bond, 0) << "the chain's bond now ends at the anchor";
  EXPECT_EQ(Mol().FAtom->NB(anchor), 2);
}

TEST_F(Templates, OnABondWithoutAnAnchorBondAddNothing) {
  Fill(Mol(), {{6, 4, 100, 150}, {6, 4, 126, 136}}, {{1, 2}});
  Toluene();
  Arm(601, 0, {.Atom = true, .Bond = true, .Empty = true});
  sel.CHA2 = 7;
  // Zero stands for no anchor bond. The anchor atom is still set, but it must not be used for a
  // click on a bond.
  sel.CHB2 = 0;
  Click(Middle(1));
  EXPECT_EQ(Atoms(), 2u);
  EXPECT_EQ(Bonds(), 1u);
}

TEST_F(Templates, OnABondWithAnAnchorBondAreFused) {
  Fill(Mol(), {{6, 4, 100, 150}, {6, 4, 126, 135}}, {{1, 2}});
  Toluene();
  Arm(601, 0, {.Atom = true, .Bond = true, .Empty = true});
  sel.CHA2 = 1;
  sel.CHB2 = 3;  // the ring bond 3-4
  Click(Middle(1));
  // Two atoms and one bond are shared: 2 + 7 - 2 = 7 atoms and 1 + 7 - 1 = 7 bonds. The methyl is
  // kept, as it is not part of the anchor bond.
  EXPECT_EQ(Atoms(), 7u);
  EXPECT_EQ(Bonds(), 7u);
  ExpectSimpleBonds();
}

struct DragCase {
  const char* Name;
  TPoint Mouse;  // from the click
  TShiftState Keys;
  double Degrees;  // the turn of the template
  double Scale;
};

class TemplateDrags : public Templates, public testing::WithParamInterface<DragCase> {};

// The turn is the direction from the click to the mouse, so {57, 48} at 40.1 degrees snaps to 30.
// {9, 8} at 41.6 degrees would snap there too, but it is less than ten pixels along either axis
// and leaves the template unturned.
TEST_P(TemplateDrags, TurnInThirtyDegreeStepsSmoothlyWithCtrlAndSizeWithShift) {
  const DragCase& c = GetParam();
  Mol().FIOPT8 = false;  // no fitting: the positions are the drag's
  Toluene();
  const TPoint click{200, 150};
  Put(click, 7, 0, mbLeft, {{click.X + c.Mouse.X, click.Y + c.Mouse.Y}}, c.Keys);
  ASSERT_EQ(Atoms(), 7u);
  // The anchor (atom 1, the methyl) stays at the click; ring atom 2 (the template's 1) started 30
  // to its left.
  EXPECT_NEAR(Mol().FAtom->RX(1), 200, 1e-3);
  EXPECT_NEAR(Mol().FAtom->RY(1), 150, 1e-3);
  const double a = c.Degrees * M_PI / 180;
  // The ring lies on the side away from the mouse. Snapped to 30 degrees, atom 2 ends at (174.0,
  // 135). With Shift the bond becomes as long as the mouse is far, 74.5, and atom 2 ends at
  // (135.5, 112.7).
  EXPECT_NEAR(Mol().FAtom->RX(2), 200 - 30 * c.Scale * std::cos(a), 1e-2);
  EXPECT_NEAR(Mol().FAtom->RY(2), 150 - 30 * c.Scale * std::sin(a), 1e-2);
  EXPECT_TRUE(canvas->Shown().Moving.empty());
}

// The mouse 40 degrees from the click, 75 pixels away; the last new bond is 30 long.
INSTANTIATE_TEST_SUITE_P(
    EditCanvas, TemplateDrags,
    testing::Values(DragCase{"SnapsToThirty", {57, 48}, {}, 30, 1},
                    DragCase{"AnyAngleWithCtrl", {57, 48}, {ssCtrl}, std::atan2(48.0, 57.0) * 180 / M_PI, 1},
                    DragCase{"AnySizeWithShift", {57, 48}, {ssShift}, 30, std::hypot(57.0, 48.0) / 30},
                    DragCase{"NoTurnWithinTenPixels", {9, 8}, {}, 0, 1}),
    [](const testing::TestParamInfo<DragCase>& tc) { return std::string(tc.param.Name); });

// With bonds of 0.5 the template is just 1.5 wide and would be a speck on the canvas. FIOPT8 is
// off, yet the result has to span more than 100.
TEST_F(Templates, WithTinyCoordinatesAreFittedEvenWithoutAutomaticFitting) {
  Mol().FIOPT8 = false;
  Toluene(0.5f);
  Put({200, 150}, 7, 0);
  ASSERT_EQ(Atoms(), 7u);
  float lo = 1e9f, hi = -1e9f;
  for (uint32_t a = 1; a <= Atoms(); a++) {
    lo = std::min(lo, Mol().FAtom->RX(a));
    hi = std::max(hi, Mol().FAtom->RX(a));
  }
  EXPECT_GT(hi - lo, 100) << "fitted into the window";
}

}  // namespace
