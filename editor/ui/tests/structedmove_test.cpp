// Atoms, bonds, groups and fragments dragged, turned and turned out of the plane on the editing canvas.
#include <algorithm>
#include <cmath>
#include <vector>

#include "editor/ui/tests/edittest.h"

using namespace gui_test;

namespace {

// A zig-zag chain 1-2-3-4 and a lone atom 5.
void ChainAndLoneAtom(TSimpleMolecule& m) {
  // Neighbours lie 26 across and 15 up or down, so each bond is about 30 long. The cases below
  // rely on bond n joining atoms n and n + 1.
  Fill(m, {{6, 4, 100, 150}, {6, 4, 126, 135}, {6, 4, 152, 150}, {6, 4, 178, 135}, {6, 4, 260, 220}},
       {{1, 2}, {2, 3}, {3, 4}});
}

// One drag and what it must show. Atoms and bonds are numbered from 1, which leaves 0 free for
// nothing. Moving and Bonds are compared as whole vectors, so their order matters as well as their
// contents.
struct MoveCase {
  const char* Name;
  uint16_t Command;
  TPicks First, Second;
  int FirstAtom, FirstBond, SecondAtom;  // what the clicks pick (0: nothing of that kind)
  TPoint Step;                           // every move of the drag goes this far
  std::vector<uint16_t> Moving, Bonds;   // the atoms that move, the bonds shown with them
  bool Cross;                            // a lone atom's X mark
};

class Moves : public EditCanvasTest, public testing::WithParamInterface<MoveCase> {};

// Drags in three equal moves and checks the picture after each one, then checks what the release
// leaves behind.
TEST_P(Moves, FollowTheMouseWithTheirBondsOrXMark) {
  const MoveCase& c = GetParam();
  ChainAndLoneAtom(Mol());
  Mol().FIOPT8 = false;  // no fitting: the end positions are the mouse's
  line = "Move";
  Arm(c.Command, 0, c.First, c.Second, c.SecondAtom != 0);
  // Positions are checked against this snapshot rather than against the previous move, so an error
  // that builds up from move to move shows. Atom a is at index a - 1.
  std::vector<TPoint> start;
  for (uint32_t a = 1; a <= Atoms(); a++) start.push_back(At(a));
  TPoint press = c.FirstAtom != 0 ? At(c.FirstAtom) : Middle(c.FirstBond);
  // Moving a group takes two picks: a click on a bond, then a drag that starts on an atom of the
  // side to move. In the group case these are bond 2 and atom 4.
  if (c.SecondAtom != 0) {
    Click(press);
    press = At(c.SecondAtom);
  }
  std::vector<TPoint> path;
  // The points are absolute and count from the press: with a step of {7, 9} the mouse goes to 7,
  // 14 and 21 pixels across.
  for (int k = 1; k <= 3; k++) path.push_back({press.X + k * c.Step.X, press.Y + k * c.Step.Y});
  DragWatching(press, path, [&](size_t k) {
    const auto& shown = canvas->Shown();
    EXPECT_EQ(shown.Moving, c.Moving) << "move " << k;
    EXPECT_EQ(shown.MovingBonds, c.Bonds) << "move " << k;
    // k counts from 0, so after move k the atoms have gone k + 1 steps in all. A step of {5, -4}
    // comes to {15, -12} at the last move.
    const int d = static_cast<int>(k) + 1;
    for (uint32_t a = 1; a <= Atoms(); a++) {
      const bool moves = std::find(c.Moving.begin(), c.Moving.end(), a) != c.Moving.end();
      const TPoint want =
          moves ? TPoint{start[a - 1].X + d * c.Step.X, start[a - 1].Y + d * c.Step.Y} : start[a - 1];
      EXPECT_EQ(At(a), want) << "atom " << a << " after move " << k;
    }
    // This has to be an assertion: it leaves the callback on a mismatch, so the check below never
    // reads a missing value.
    ASSERT_EQ(shown.Cross.has_value(), c.Cross);
    if (c.Cross) {
      EXPECT_EQ(*shown.Cross, At(c.Moving[0])) << "the X mark lies on the atom";
    }
    EXPECT_EQ(line, "Move mouse while a button holding down");
  });
  EXPECT_TRUE(canvas->Shown().Moving.empty()) << "no feedback is left";
  EXPECT_FALSE(canvas->Shown().Cross.has_value());
  EXPECT_EQ(line, "Move") << "the message line is given back";
  EXPECT_TRUE(canvas->IsModified());
  EXPECT_EQ(Bonds(), 3u) << "moving never changes the bonds";
}

// Bonds that are stretched are shown as well as those carried along: moving bond 2 shifts atoms 2
// and 3 but shows bonds 1, 2 and 3. In the group case the clicked bond 2 divides the chain, so
// atoms 3 and 4 move and bonds 2 and 3 are shown. In the two edge cases the three steps take atom
// 1 from x = 100 to -5 and from y = 150 to -6, and the atoms must still follow the mouse exactly.
INSTANTIATE_TEST_SUITE_P(
    EditCanvas, Moves,
    testing::Values(MoveCase{"LoneAtom", 660, {.Atom = true}, {}, 5, 0, 0, {7, 9}, {5}, {}, true},
                    MoveCase{"BondedAtom", 660, {.Atom = true}, {}, 4, 0, 0, {5, -4}, {4}, {3}, false},
                    MoveCase{"Bond", 661, {.Bond = true}, {}, 0, 2, 0, {-6, 8}, {2, 3}, {1, 2, 3}, false},
                    MoveCase{"GroupFromTheSecondClick",
                             662,
                             {.Bond = true},
                             {.Atom = true},
                             0,
                             2,
                             4,
                             {8, 8},
                             {3, 4},
                             {2, 3},
                             false},
                    MoveCase{"FragmentOfAnAtom",
                             663,
                             {.Atom = true, .Bond = true},
                             {},
                             1,
                             0,
                             0,
                             {4, 10},
                             {1, 2, 3, 4},
                             {1, 2, 3},
                             false},
                    // The chain ends beyond the left edge of the canvas, or beyond its top edge.
                    MoveCase{"FragmentPastTheLeftEdge",
                             663,
                             {.Atom = true},
                             {},
                             1,
                             0,
                             0,
                             {-35, -20},
                             {1, 2, 3, 4},
                             {1, 2, 3},
                             false},
                    MoveCase{"FragmentPastTheTopEdge",
                             663,
                             {.Atom = true},
                             {},
                             1,
                             0,
                             0,
                             {5, -52},
                             {1, 2, 3, 4},
                             {1, 2, 3},
                             false}),
    [](const testing::TestParamInfo<MoveCase>& tc) { return std::string(tc.param.Name); });

// FIOPT8 is left as the fixture has it, unlike in Moves. The last mouse point shifts the chain by
// (-160, -170), which takes atom 1 from (100, 150) to (-60, -20) and all four atoms above the top
// edge.
TEST_F(EditCanvasTest, MovedPastTheEdgeIsFittedBackAfterTheRelease) {
  ChainAndLoneAtom(Mol());
  Arm(663, 0, {.Atom = true});
  Drag(At(1), {{30, 80}, {-60, -20}});
  EXPECT_TRUE(canvas->InsideBoundaries());
}

// Degrees is the angle expected after any snapping, not the one the pixels alone would give.
struct TurnCase {
  const char* Name;
  int Pixels;  // the mouse moves this far to the left
  bool Ctrl;
  double Degrees;  // the turn applied (clockwise on the screen)
};

class Turns : public EditCanvasTest, public testing::WithParamInterface<TurnCase> {};

// A hundred pixels make one radian, or five hundred with Ctrl. The cases also bound how near to a
// multiple of fifteen a total must be to snap: 29.2 degrees are 0.8 short of 30 and snap, while
// the 11.5 degrees of 100 pixels with Ctrl are 3.5 short of 15 and stay.
TEST_P(Turns, OfAFragmentSnapOnlyPositiveTotalsToFifteenDegrees) {
  const TurnCase& c = GetParam();
  // Atoms 1 and 2 lie level, 15 on either side of (200, 150), so their bond starts at angle 0 and
  // its final angle is the turn itself.
  Fill(Mol(), {{6, 4, 185, 150}, {6, 4, 215, 150}, {6, 4, 300, 100}}, {{1, 2}});
  Arm(667, 0, {.Atom = true, .Bond = true});
  line = "Turn";
  const TShiftState keys = c.Ctrl ? TShiftState{ssCtrl} : TShiftState{};
  // The path from here also strays 5 pixels down and 7 up, which must not count towards the turn.
  const TPoint press = At(2);
  // Two steps, the first overshooting: only the total counts.
  DragWatching(
      press, {{press.X - c.Pixels - 20, press.Y + 5}, {press.X - c.Pixels, press.Y - 7}},
      [&](size_t) {
        EXPECT_EQ(line, "Move mouse while a button holding down. Press Ctrl for low-speed rotation");
        EXPECT_EQ(canvas->Shown().MovingBonds, std::vector<uint16_t>{1});
      },
      mbLeft, keys);
  // Screen y grows downwards, so a positive angle is a clockwise turn. The stored coordinates are
  // read because whole pixels would be too coarse for a tolerance of 0.001 degrees.
  const double angle =
      std::atan2(Mol().FAtom->RY(2) - Mol().FAtom->RY(1), Mol().FAtom->RX(2) - Mol().FAtom->RX(1)) * 180 /
      M_PI;
  EXPECT_NEAR(angle, c.Degrees, 1e-3);
  EXPECT_NEAR((Mol().FAtom->RX(1) + Mol().FAtom->RX(2)) / 2, 200, 1e-3) << "about the fragment's centre";
  EXPECT_NEAR((Mol().FAtom->RY(1) + Mol().FAtom->RY(2)) / 2, 150, 1e-3);
  EXPECT_FLOAT_EQ(Mol().FAtom->RX(3), 300) << "another fragment stays";
  EXPECT_EQ(line, "Turn");
}

// 51 pixels are 29.2 degrees, 12 pixels 6.9 degrees.
INSTANTIATE_TEST_SUITE_P(EditCanvas, Turns,
                         testing::Values(TurnCase{"NearThirtyBecomesThirty", 51, false, 30},
                                         TurnCase{"SevenStays", 12, false, 12 * 180 / M_PI / 100},
                                         TurnCase{"MinusTwentyNineStays", -51, false, -51 * 180 / M_PI / 100},
                                         TurnCase{"SlowWithCtrlNearThirtyBecomesThirty", 255, true, 30},
                                         TurnCase{"SlowWithCtrl", 100, true, 0.2 * 180 / M_PI}),
                         [](const testing::TestParamInfo<TurnCase>& tc) {
                           return std::string(tc.param.Name);
                         });

// Bond 3 is clicked before atom 4 is pressed: the bond says where the group is cut off, the atom
// which side turns. The 51 pixels snap to 30 degrees as they do in Turns.
TEST_F(EditCanvasTest, TurningAGroupTurnsItAboutTheAtomItHangsOn) {
  ChainAndLoneAtom(Mol());
  Arm(666, 0, {.Bond = true}, {.Atom = true}, true);
  Click(Middle(3));
  const TPoint press = At(4);
  Drag(press, {{press.X - 51, press.Y}});
  // The group is atom 4 hanging on atom 3: the bond 3-4 turned by 30 degrees clockwise.
  const double angle =
      std::atan2(Mol().FAtom->RY(4) - Mol().FAtom->RY(3), Mol().FAtom->RX(4) - Mol().FAtom->RX(3)) * 180 /
      M_PI;
  // The bond starts at about -30 degrees, rising to the right, so after the turn it lies almost
  // level.
  EXPECT_NEAR(angle, std::atan2(-15.0, 26.0) * 180 / M_PI + 30, 1e-3);
  // The pivot and the chain beyond it keep their places.
  EXPECT_EQ(At(3), (TPoint{152, 150}));
  EXPECT_EQ(At(1), (TPoint{100, 150}));
}

struct AxisCase {
  const char* Name;
  uint16_t Command;
  float Dx, Dy;  // where the bond's first atom ends, from the midpoint
};

class Axes : public EditCanvasTest, public testing::WithParamInterface<AxisCase> {};

TEST_P(Axes, TurnTheBondsFragmentAboutTheMidpoint) {
  const AxisCase& c = GetParam();
  // Bond 1-2 stands upright with atom 1 on top, its midpoint at (200, 135) and its ends 15 away.
  // The horizontal command must put atom 1 at (215, 135). The vertical one turns the bond half
  // round although it is upright already, taking atom 1 from y = 120 to 150.
  Fill(Mol(), {{6, 4, 200, 120}, {6, 4, 200, 150}, {6, 4, 226, 165}}, {{1, 2}, {2, 3}});
  Arm(c.Command, 0, {.Bond = true});
  Click(Middle(1));
  EXPECT_NEAR(Mol().FAtom->RX(1), 200 + c.Dx, 1e-3);
  EXPECT_NEAR(Mol().FAtom->RY(1), 135 + c.Dy, 1e-3);
  // The two lengths together show a rigid turn: bond 2-3 was not clicked but has to come along
  // undistorted.
  EXPECT_NEAR(Distance(1, 2), 30, 1e-3);
  EXPECT_NEAR(Distance(2, 3), std::hypot(26.f, 15.f), 1e-3) << "the fragment keeps its shape";
}

INSTANTIATE_TEST_SUITE_P(EditCanvas, Axes,
                         testing::Values(AxisCase{"HorizontalPutsTheFirstAtomRight", 664, 15, 0},
                                         AxisCase{"VerticalPutsTheFirstAtomBelow", 665, 0, 15}),
                         [](const testing::TestParamInfo<AxisCase>& tc) {
                           return std::string(tc.param.Name);
                         });

// Radians is the whole turn after the 100 pixels of the drag.
struct OutOfPlaneCase {
  const char* Name;
  bool Ctrl;
  double Radians;
};

class OutOfPlane : public EditCanvasTest, public testing::WithParamInterface<OutOfPlaneCase> {};

TEST_P(OutOfPlane, TurnsOneRadianPerHundredPixelsOrAFifthWithCtrl) {
  const OutOfPlaneCase& c = GetParam();
  Fill(Mol(), {{6, 4, 130, 150}, {6, 4, 160, 150}}, {{1, 2}});
  // With fitting off, the final coordinates can be compared with a plain rotation about the
  // pressed point.
  Mol().FIOPT8 = false;
  Arm(670, 0, {.Atom = true, .Empty = true});
  const TShiftState keys = c.Ctrl ? TShiftState{ssCtrl} : TShiftState{};
  // Empty space at (100, 150): every atom turns about it.
  DragWatching(
      {100, 150}, {{50, 150}, {0, 150}},
      [&](size_t k) {
        const auto& gauge = canvas->Shown().Gauge;
        ASSERT_EQ(gauge.size(), 3u);
        EXPECT_EQ(gauge[1], (TPoint{100, 150}));
        // The gauge's first point lies 100 pixels per radian to the left of the pivot. It keeps up
        // with the mouse in the plain case, at x = 50 and then 0, but goes to 90 and 80 with Ctrl.
        EXPECT_EQ(gauge[0],
                  (TPoint{static_cast<int>(std::lround(100 - 100 * c.Radians * (k + 1) / 2)), 150}));
      },
      mbLeft, keys);
  const double a = c.Radians;
  // The axis is the upright line through the pressed point, so x shrinks with the cosine, depth
  // follows the sine and y stays. Atom 1 starts 30 to the right: after one radian it is at x =
  // 116.2 and z = -25.2. The minus sign pins down which way a drag to the left turns.
  EXPECT_NEAR(Mol().FAtom->RX(1), 100 + 30 * std::cos(a), 1e-3);
  EXPECT_NEAR(Mol().FAtom->RZ(1), -30 * std::sin(a), 1e-3);
  EXPECT_NEAR(Mol().FAtom->RX(2), 100 + 60 * std::cos(a), 1e-3);
  EXPECT_NEAR(Mol().FAtom->RZ(2), -60 * std::sin(a), 1e-3);
  EXPECT_NEAR(Mol().FAtom->RY(2), 150, 1e-3);
  EXPECT_TRUE(canvas->Shown().Gauge.empty());
}

INSTANTIATE_TEST_SUITE_P(EditCanvas, OutOfPlane,
                         testing::Values(OutOfPlaneCase{"Plain", false, 1.0},
                                         OutOfPlaneCase{"WithCtrl", true, 0.2}),
                         [](const testing::TestParamInfo<OutOfPlaneCase>& tc) {
                           return std::string(tc.param.Name);
                         });

}  // namespace
