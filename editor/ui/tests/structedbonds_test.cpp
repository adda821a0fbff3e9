// Bonds on the editing canvas: clicks, continuous clicks, the rubber band, the compass, and the
// type, query and stereo marks of a bond.
#include <QImage>
#include <cmath>

#include "editor/ui/tests/edittest.h"
#include "platform/gui/extctrls.h"

using namespace gui_test;

namespace {

// Fills the molecule and then calls DefineConn, in this order because the connections come from
// the bonds just filled in.
void Place(TEditedMolecule& m, const std::vector<AtomSpec>& atoms, const std::vector<BondSpec>& bonds = {}) {
  FillFrom(m, atoms, bonds);
  m.DefineConn();
}

// Shared by the tools whose picks may hit either an atom or empty space.
constexpr TPicks AtomOrEmpty{.Atom = true, .Empty = true};

// --- Two clicks and continuous clicks ---

TEST_F(EditCanvasTest, ClickingTheSamePairAgainRaisesTheBondOrder) {
  Place(Mol(), {{6, 4, 150, 150}, {6, 4, 200, 150}});
  Arm(608, 0, AtomOrEmpty, AtomOrEmpty, true);
  // The first pair of clicks creates the bond with order 1; the next two pairs raise it to 2 and 3
  // and must not add a second bond between the same atoms.
  for (int order = 1; order <= 3; order++) {
    Click(At(1));
    Click(At(2));
    ASSERT_EQ(Bonds(), 1u);
    EXPECT_EQ(Mol().FBond->TB(1), order);
  }
  EXPECT_EQ(Atoms(), 2u);
  EXPECT_TRUE(canvas->IsModified());
}

TEST_F(EditCanvasTest, TwoClicksOnEmptySpaceMakeTwoCarbonsAndTheirBond) {
  Arm(608, 0, AtomOrEmpty, AtomOrEmpty, true);
  Click({100, 100});
  EXPECT_EQ(Atoms(), 0u) << "the first click only picks";
  // One pixel lower than the first click, so that the lining up has something to correct: y
  // becomes 100 instead of 101.
  Click({140, 101});
  ASSERT_EQ(Atoms(), 2u);
  ASSERT_EQ(Bonds(), 1u);
  EXPECT_EQ(Mol().FAtom->RY(2), 100) << "within 2 pixels the second atom lines up with the first";
}

TEST_F(EditCanvasTest, ContinuousClicksShareTheMiddleAtom) {
  Arm(609, 0, AtomOrEmpty, AtomOrEmpty, true);
  Click({100, 100});
  Click({130, 120});
  // The third click alone completes the second bond, because the end of the first bond already
  // serves as its start.
  Click({160, 100});
  ASSERT_EQ(Atoms(), 3u);
  ASSERT_EQ(Bonds(), 2u);
  EXPECT_EQ(Mol().FBond->AT(1, 1), 1);
  EXPECT_EQ(Mol().FBond->AT(1, 2), 2);
  EXPECT_EQ(Mol().FBond->AT(2, 1), 2);
  EXPECT_EQ(Mol().FBond->AT(2, 2), 3);
  // The selection is left ready for the next bond: its first pick counts as done and is atom 3,
  // the end of the last bond.
  EXPECT_TRUE(sel.FirstDone);
  EXPECT_EQ(sel.CHA1, 3);
}

// --- The rubber band ---

TEST_F(EditCanvasTest, RubberBandShorterThanFifteenPixelsIsRefused) {
  Arm(610, 0, AtomOrEmpty);
  AnsiString text;
  // Registered before the drag, since the message box opens while the drag is still being handled.
  AnswerNextMessageBox(mrOk, &text);
  // The release is 7 right and 7 down from the press, about 9.9 pixels away and so below the limit
  // of 15.
  Drag({100, 100}, {{104, 103}, {107, 107}});
  EXPECT_EQ(text, "Distance is too short to make bond");
  EXPECT_EQ(Bonds(), 0u);
  EXPECT_EQ(Atoms(), 1u) << "the atom the press made stays";
  // The mouse capture must be released on the refused path too.
  EXPECT_EQ(Application->CaptureControl(), nullptr);
}

TEST_F(EditCanvasTest, RubberBandReleasedNearAnAtomBondsToIt) {
  Place(Mol(), {{6, 4, 100, 100}, {8, 2, 200, 130}});
  Arm(610, 0, AtomOrEmpty);
  // Half the font box beside the atom still counts as a hit, so the release point need not be the
  // exact position of atom 2.
  const int32_t near = canvas->Mol().FontBoxSize() / 2;
  Drag(At(1), {{150, 115}, {200 - near, 130}});
  EXPECT_EQ(Atoms(), 2u);
  ASSERT_EQ(Bonds(), 1u);
  EXPECT_EQ(Mol().FBond->AT(1, 2), 2);

  Drag(At(1), {{100, 160}});
  EXPECT_EQ(Atoms(), 3u) << "released on empty space: a new carbon";
  EXPECT_EQ(Mol().FAtom->RX(3), 100) << "lined up with the start atom";
  EXPECT_EQ(Bonds(), 2u);
}

// --- The compass ---

TEST_F(EditCanvasTest, CompassLeftClicksDrawAndRightClicksMoveIt) {
  // Arming this command already draws: the test has made no click yet, but a carbon and the
  // compass around it are there.
  Arm(611, 0, {.Atom = true}, {.Atom = true}, true);
  ASSERT_EQ(Mol().FAtom->NA(1), 6) << "a carbon in the middle";
  ASSERT_TRUE(compass);
  // One real atom and twelve compass points. The points are stored as atoms behind the real ones,
  // so their numbers shift by one with every real atom added.
  ASSERT_EQ(Atoms(), 13u);
  const float x1 = Mol().FAtom->RX(1), y1 = Mol().FAtom->RY(1);

  // The point at 0 degrees: a carbon 30 to the right, the compass moves there.
  Click(At(2));
  // The clicked point has become real atom 2, and twelve points around it take the numbers 3 to
  // 14.
  ASSERT_EQ(Atoms(), 2u + 12u);
  EXPECT_EQ(Mol().FAtom->NA(2), 6);
  EXPECT_NEAR(Mol().FAtom->RX(2), x1 + 30, 1e-3);
  EXPECT_NEAR(Mol().FAtom->RY(2), y1, 1e-3);
  EXPECT_EQ(Bonds(), 1u);
  // Atom 3 is now the point at 0 degrees of the moved compass: 30 to the right of atom 2, which is
  // itself 30 to the right of atom 1.
  EXPECT_NEAR(Mol().FAtom->RX(3), x1 + 60, 1e-3) << "the compass is around the new atom";
  EXPECT_EQ(sel.CHA1, 2);

  // The point at 90 degrees (straight down).
  Click(At(3 + 3));
  // The points were atoms 3 to 14 in steps of 30 degrees, so 3 + 3 was the one at 90 degrees. With
  // three real atoms they now start at atom 4.
  ASSERT_EQ(Atoms(), 3u + 12u);
  EXPECT_NEAR(Mol().FAtom->RX(3), x1 + 30, 1e-3);
  EXPECT_NEAR(Mol().FAtom->RY(3), y1 + 30, 1e-3);

  // A right click on a real atom moves the compass without drawing.
  Click(At(1), mbRight);
  EXPECT_EQ(Atoms(), 3u + 12u);
  EXPECT_EQ(Bonds(), 2u);
  EXPECT_NEAR(Mol().FAtom->RX(4), x1 + 30, 1e-3) << "around atom 1 at its first bond's length";
  EXPECT_EQ(sel.CHA1, 1);

  // A left click on a real atom bonds to it without a new atom.
  Click(At(3));
  // The real atoms stay at three; only the bond from atom 1, where the compass stood, to atom 3 is
  // new.
  EXPECT_EQ(Atoms(), 3u + 12u);
  ASSERT_EQ(Bonds(), 3u);
  EXPECT_EQ(Mol().FBond->AT(3, 1), 1);
  EXPECT_EQ(Mol().FBond->AT(3, 2), 3);
  EXPECT_EQ(sel.CHA1, 3);
  EXPECT_TRUE(compass);
}

TEST_F(EditCanvasTest, CompassFirstPickOnEmptySpaceStartsAroundANewCarbon) {
  // Fills in the selection by hand and calls MakeBond directly, without Arm, so that the first
  // pick is a position with no atom at it.
  sel.CommandNo = 611;
  sel.CurPos1 = {120, 140};
  canvas->MakeBond(sel, compass);
  ASSERT_EQ(sel.CHA1, 1);
  EXPECT_TRUE(compass);
  EXPECT_EQ(Atoms(), 13u);
  EXPECT_EQ(Mol().FAtom->RX(1), 120);
}

// --- Marks and types of a bond ---

struct QueryCodeCase {
  uint8_t Old;
  // The code expected after one click with the command 200, 201 or 202, starting from Old.
  uint8_t After200, After201, After202;
};

class BondQueryCodes : public EditCanvasTest, public testing::WithParamInterface<QueryCodeCase> {};

TEST_P(BondQueryCodes, CycleByTheTable) {
  const QueryCodeCase& c = GetParam();
  const uint8_t expected[3] = {c.After200, c.After201, c.After202};
  for (uint16_t command = 200; command <= 202; command++) {
    // The molecule is built anew for each command, so that each starts from Old and not from the
    // result of the command before.
    Place(Mol(), {{6, 4, 150, 150}, {6, 4, 200, 150}}, {{1, 2}});
    Mol().FBond->SetSpecial(1, c.Old);
    Arm(642, command, {.Bond = true});
    Click(Middle(1));
    EXPECT_EQ(Mol().FBond->Special(1), expected[command - 200])
        << "old " << int{c.Old} << ", command " << command;
  }
}

// From the codes 0 to 5 a command given twice restores the old code: 202 pairs 0 with 3, 1 with 4
// and 2 with 5. Code 6 is treated like 0 and gives 1, 2 and 3.
INSTANTIATE_TEST_SUITE_P(EditCanvas, BondQueryCodes,
                         testing::Values(QueryCodeCase{0, 1, 2, 3}, QueryCodeCase{1, 0, 2, 4},
                                         QueryCodeCase{2, 1, 0, 5}, QueryCodeCase{3, 4, 5, 0},
                                         QueryCodeCase{4, 3, 5, 1}, QueryCodeCase{5, 4, 3, 2},
                                         QueryCodeCase{6, 1, 2, 3}),
                         [](const testing::TestParamInfo<QueryCodeCase>& tc) {
                           return "Old" + std::to_string(tc.param.Old);
                         });

struct WedgeCase {
  const char* Name;
  uint8_t Second;               // element of the bond's second atom
  // Its length also sets the number of clicks.
  std::vector<int> FirstAtoms;  // the bond's first atom after each click
};

class Wedges : public EditCanvasTest, public testing::WithParamInterface<WedgeCase> {};

// The bond starts as {1, 2}, and its first atom is recorded after each click. Between two carbons
// even the first click swaps the ends, which gives 2, 1, 2; with hydrogen or oxygen as second atom
// the first one stays atom 1.
TEST_P(Wedges, MoveTheirNarrowEndUnlessItPointsAtHydrogenOrOxygen) {
  Place(Mol(), {{6, 4, 150, 150}, {GetParam().Second, 2, 200, 150}}, {{1, 2}});
  Arm(635, 9, {.Bond = true});
  std::vector<int> firsts;
  for (size_t k = 0; k < GetParam().FirstAtoms.size(); k++) {
    Click(Middle(1));
    EXPECT_EQ(Mol().FBond->TB(1), 9);
    firsts.push_back(Mol().FBond->AT(1, 1));
  }
  EXPECT_EQ(firsts, GetParam().FirstAtoms);
}

INSTANTIATE_TEST_SUITE_P(EditCanvas, Wedges,
                         testing::Values(WedgeCase{"CarbonOxygenKeepsItsDirection", 8, {1, 1, 1}},
                                         WedgeCase{"CarbonHydrogenKeepsItsDirection", 1, {1, 1}},
                                         WedgeCase{"CarbonCarbonAlternates", 6, {2, 1, 2}}),
                         [](const testing::TestParamInfo<WedgeCase>& tc) {
                           return std::string(tc.param.Name);
                         });

TEST_F(EditCanvasTest, EZLabelsToggleAndGoWithTheDoubleBond) {
  // A chain of four carbons with the double bond in the middle, so both of its ends carry a
  // substituent, without which E and Z have no meaning.
  Place(Mol(), {{6, 4, 150, 150}, {6, 4, 200, 150}, {6, 4, 250, 150}, {6, 4, 300, 150}},
        {{1, 2}, {2, 3, 2}, {3, 4}});
  Arm(650, 210, {.Bond = true});
  Click(Middle(2));
  EXPECT_EQ(Mol().FBond->BStereo(2), 1);
  Click(Middle(2));
  EXPECT_EQ(Mol().FBond->BStereo(2), 0) << "the same label again removes it";
  Arm(651, 211, {.Bond = true});
  Click(Middle(2));
  EXPECT_EQ(Mol().FBond->BStereo(2), 2);
  Arm(633, 2, {.Bond = true});
  Click(Middle(2));
  EXPECT_EQ(Mol().FBond->BStereo(2), 2) << "double again keeps the label";
  // Comes last because the label must still be set when the bond becomes single; otherwise the
  // final check would prove nothing.
  Arm(632, 1, {.Bond = true});
  Click(Middle(2));
  EXPECT_EQ(Mol().FBond->TB(2), 1);
  EXPECT_EQ(Mol().FBond->BStereo(2), 0) << "a single bond has no E/Z label";
}

TEST_F(EditCanvasTest, TripleBondAtAFullCarbonMarksItUntilTheTimerClearsIt) {
  Place(Mol(), {{6, 4, 200, 150}, {6, 4, 170, 150}, {6, 4, 200, 120}, {6, 4, 200, 180}, {6, 4, 230, 150}},
        {{1, 2}, {1, 3}, {1, 4}, {1, 5}});
  // An hour in milliseconds, so the timer does not fire by itself during the test; TickTimer
  // drives it by hand below.
  canvas->ErrTimer()->SetInterval(3600000);
  Arm(634, 3, {.Bond = true});
  Click(Middle(4));
  EXPECT_EQ(Mol().FBond->TB(4), 3);
  // Three single bonds and the triple one: 1 + 1 + 1 + 3 = 6, more than the 4 a carbon can have.
  EXPECT_EQ(Mol().FAtom->CurrValence(1), 6);
  EXPECT_EQ(Mol().FAtom->ABColor(1), static_cast<uint32_t>(canvas->ColorLabels()));
  gui_test::MouseMove(canvas, 5, 5);  // no highlight over the mark
  ProcessEvents();
  // The mark shows in the label colour behind the atom's label.
  const QImage shown = Grab(canvas);
  int marked = 0;
  // Looks at 9 by 9 = 81 pixels around the atom. Only a part has to be pure red, since the label
  // and the bonds cover some of the square.
  for (int dx = -4; dx <= 4; dx++)
    for (int dy = -4; dy <= 4; dy++)
      marked += shown.pixelColor(At(1).X + dx, At(1).Y + dy) == QColor(255, 0, 0);
  EXPECT_GT(marked, 20);
  for (int k = 0; k < 3; k++) TickTimer(canvas->ErrTimer());
  EXPECT_EQ(Mol().FAtom->ABColor(1), clDefaultColor);
}

// --- A new bond of a type from an atom or from empty space ---

TEST_F(EditCanvasTest, BondToolOnAnAtomDrawsANewBondOfItsType) {
  Place(Mol(), {{6, 4, 200, 150}});
  line = "Pick";
  Arm(634, 3, {.Atom = true, .Bond = true, .Empty = true});
  Drag(At(1), {});
  ASSERT_EQ(Atoms(), 2u);
  ASSERT_EQ(Bonds(), 1u);
  EXPECT_EQ(Mol().FBond->TB(1), 3);
  EXPECT_EQ(Mol().FAtom->CurrValence(1), 3);
  EXPECT_NEAR(Distance(1, 2), 30, 1e-3);
  EXPECT_EQ(messages.front(), "Drag - rotate, Drag/Ctrl - any angle, Drag/Shift - any size");
  EXPECT_EQ(line, "Pick");

  // The tool is still armed. This press hits no atom, so the drag adds two atoms and one bond to
  // the two atoms and one bond already there.
  Drag({100, 250}, {});
  EXPECT_EQ(Atoms(), 4u) << "from empty space: a carbon at the press and one at the end";
  EXPECT_EQ(Bonds(), 2u);
  EXPECT_EQ(Mol().FBond->TB(2), 3);
}

}  // namespace
