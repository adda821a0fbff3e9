// Flipping, mirroring, resizing and reflecting ring fragments on the editing canvas.
#include <algorithm>
#include <cmath>
#include <vector>

#include "editor/ui/tests/edittest.h"

using namespace gui_test;

namespace {

// One click enlarges by this factor, about 1.189, and the opposite command divides by it. Four
// steps double a length: a bond of 30 becomes about 35.7 after one click and 60 after four.
const double Step = std::pow(2.0, 0.25);

// A hexagon of bond length 30 around (Cx, Cy), atoms from the left going counter-clockwise on screen.
std::vector<AtomSpec> Hexagon(float Cx, float Cy) {
  // For k = 0 the atom is the leftmost one, at (Cx - 30, Cy). Screen y grows downwards, so adding
  // the sine puts atoms 2 and 3 at the bottom: around (200, 150), bond 2 is the level lower edge
  // at about y = 176.
  std::vector<AtomSpec> atoms;
  for (int k = 0; k < 6; k++)
    atoms.push_back({6, 4, Cx - 30 * static_cast<float>(std::cos(k * M_PI / 3)),
                     Cy + 30 * static_cast<float>(std::sin(k * M_PI / 3))});
  return atoms;
}

// First is an atom number, counted from 1. The modulo closes the ring: Cycle(1, 6) ends with the
// bond 6-1. With First at 1, bond n starts at atom n, which the tests below rely on when they
// click a bond by number.
std::vector<BondSpec> Cycle(int First, int Count) {
  std::vector<BondSpec> bonds;
  for (int k = 0; k < Count; k++) bonds.push_back({First + k, First + (k + 1) % Count});
  return bonds;
}

// An octane zig-zag 1..8 with an up wedge from atom 1 and one from atom 6.
void Octane(TSimpleMolecule& m) {
  // Odd atoms lie at y 150 and even ones at 135, 26 apart in x, so each bond is about 30 long.
  // Bond k joins atoms k and k + 1; bond 3 therefore parts atoms 1 to 3 from atoms 4 to 8.
  std::vector<AtomSpec> atoms;
  for (int k = 0; k < 8; k++) atoms.push_back({6, 4, 80.0f + 26 * k, k % 2 == 0 ? 150.0f : 135.0f});
  std::vector<BondSpec> bonds;
  for (int k = 1; k < 8; k++) bonds.push_back({k, k + 1, k == 1 || k == 6 ? 9 : 1});
  FillFrom(m, atoms, bonds);
}

// The clicked bond's own atoms lie on the mirror line, so they don't belong in Flipped. For bond 3
// the smaller side is atoms 1, 2 and 3, but only 1 and 2 can move.
struct FlipCase {
  const char* Name;
  int Bond;
  std::vector<uint16_t> Flipped;  // atoms off the bond's line that move
};

class FlipSmallest : public EditCanvasTest, public testing::WithParamInterface<FlipCase> {};

TEST_P(FlipSmallest, ReflectsTheSmallerSideAndItsWedges) {
  const FlipCase& c = GetParam();
  Octane(Mol());
  // The click changes the canvas molecule in place, so the positions are copied first. Atoms count
  // from 1 and this vector from 0, hence the a - 1 below.
  std::vector<TPoint> start;
  for (uint32_t a = 1; a <= Atoms(); a++) start.push_back(At(a));
  Arm(669, 0, {.Bond = true});
  Click(Middle(c.Bond));
  for (uint32_t a = 1; a <= Atoms(); a++) {
    const bool flipped = std::find(c.Flipped.begin(), c.Flipped.end(), a) != c.Flipped.end();
    // Every bond of the zig-zag lies at 30 degrees: reflected atoms change their y by 15 pixels.
    if (flipped)
      EXPECT_NE(At(a).Y, start[a - 1].Y) << "atom " << a;
    else
      EXPECT_EQ(At(a), start[a - 1]) << "atom " << a;
  }
  // Bond 1 joins atoms 1 and 2, which move together, so looking for atom 1 is enough. A mirrored
  // drawing keeps its configuration only when its wedges are swapped, up (9) to down (10).
  const bool firstSide = std::find(c.Flipped.begin(), c.Flipped.end(), 1) != c.Flipped.end();
  EXPECT_EQ(Mol().FBond->TB(1), firstSide ? 10 : 9) << "the wedge on the flipped side changes";
  EXPECT_EQ(Mol().FBond->TB(6), 9) << "the other side's wedge stays";
  // With nothing to move, the click must not mark the drawing as changed.
  EXPECT_EQ(canvas->IsModified(), !c.Flipped.empty());
}

// At bond 7 the smaller side is atom 8 alone, at bond 1 it is atom 1 alone. Both lie on the mirror
// line, so there is nothing to reflect, whichever end of the bond is the terminal one.
INSTANTIATE_TEST_SUITE_P(EditCanvas, FlipSmallest,
                         testing::Values(FlipCase{"ThreeAgainstFiveMovesTheThree", 3, {1, 2}},
                                         FlipCase{"TerminalSecondAtomDoesNothing", 7, {}},
                                         FlipCase{"TerminalFirstAtomDoesNothing", 1, {}}),
                         [](const testing::TestParamInfo<FlipCase>& tc) {
                           return std::string(tc.param.Name);
                         });

// The mirror line is x = 100, so x becomes 200 - x: 130 gives 70 and 160 gives 40, while y stays.
// The plain bond 2 keeps its type.
TEST_F(EditCanvasTest, MirrorXOnEmptySpaceMirrorsEverythingAtTheClickAndTurnsWedges) {
  Fill(Mol(), {{6, 4, 130, 150}, {8, 2, 160, 165}, {6, 4, 130, 120}}, {{1, 2, 9}, {1, 3}});
  Arm(672, 0, {.Atom = true, .Empty = true});
  Click({100, 200});
  EXPECT_EQ(At(1), (TPoint{70, 150}));
  EXPECT_EQ(At(2), (TPoint{40, 165}));
  EXPECT_EQ(At(3), (TPoint{70, 120}));
  EXPECT_EQ(Mol().FBond->TB(1), 10);
  EXPECT_EQ(Mol().FBond->TB(2), 1);
}

// The line is y = 150 through atom 1, so atom 2 goes from 165 to 300 - 165 = 135. Atom 3 has no
// bond to the others; mirrored too, it would land at y 200.
TEST_F(EditCanvasTest, MirrorYAtAnAtomMirrorsItsFragmentOnly) {
  Fill(Mol(), {{6, 4, 130, 150}, {6, 4, 160, 165}, {6, 4, 250, 100}}, {{1, 2, 10}});
  Arm(673, 0, {.Atom = true, .Empty = true});
  Click(At(1));
  EXPECT_EQ(At(2), (TPoint{160, 135}));
  EXPECT_EQ(At(3), (TPoint{250, 100}));
  EXPECT_EQ(Mol().FBond->TB(1), 9);
}

// Bond 2 joins atoms 2-3 and bond 5 joins 5-6. The answer is set up before the clicks because the
// message appears while a click is being handled.
TEST_F(EditCanvasTest, ExchangingGroupsWithoutACommonAtomShowsTheError) {
  Octane(Mol());
  Arm(674, 0, {.Bond = true}, {.Bond = true}, true);
  AnsiString text;
  AnswerNextMessageBox(mrOk, &text);
  Click(Middle(2));
  Click(Middle(5));
  EXPECT_EQ(text, "The two defined bonds have no common atom");
}

TEST_F(EditCanvasTest, EnlargeThenReduceAtOneAtomGivesTheStartBack) {
  Octane(Mol());
  // Kept as floats, since the rounded points of At() would hide small drifts. The start only comes
  // back if both scalings use the same fixed point and exactly inverse factors.
  std::vector<std::pair<float, float>> start;
  for (uint32_t a = 1; a <= Atoms(); a++) start.emplace_back(Mol().FAtom->RX(a), Mol().FAtom->RY(a));
  // Bond 4-5 doesn't touch the clicked atom 3, so its growth shows that the scaling reaches beyond
  // the atom's own bonds.
  const float before = Distance(4, 5);
  Arm(654, 0, {.Atom = true, .Bond = true, .Empty = true});
  Click(At(3));
  EXPECT_NEAR(Distance(4, 5), before * Step, 1e-3);
  Arm(655, 0, {.Atom = true, .Bond = true, .Empty = true});
  Click(At(3));
  for (uint32_t a = 1; a <= Atoms(); a++) {
    EXPECT_NEAR(Mol().FAtom->RX(a), start[a - 1].first, 1e-3) << "atom " << a;
    EXPECT_NEAR(Mol().FAtom->RY(a), start[a - 1].second, 1e-3) << "atom " << a;
  }
}

// Factor is the new length over the old one.
struct LengthCase {
  const char* Name;
  uint16_t Command;
  double Factor;
};

class BondLengths : public EditCanvasTest, public testing::WithParamInterface<LengthCase> {};

TEST_P(BondLengths, OfATerminalBondMoveOnlyTheTerminalAtom) {
  const LengthCase& c = GetParam();
  // Bond 1 runs from the terminal atom 1 inwards, bond 2 from the chain out to the terminal atom 3.
  Fill(Mol(), {{6, 4, 100, 150}, {6, 4, 126, 135}, {6, 4, 152, 150}}, {{1, 2}, {2, 3}});
  for (uint32_t bond : {1u, 2u}) {
    // The second distance is the bond not clicked: for bond 1 it is atoms 2-3, for bond 2 atoms
    // 1-2. Both are measured anew in each pass, because the first pass has already changed bond 1.
    const float before = Distance(bond, bond + 1), other = Distance(3 - bond, 4 - bond);
    const TPoint middle = At(2);
    Arm(c.Command, 0, {.Bond = true});
    Click(Middle(bond));
    EXPECT_NEAR(Distance(bond, bond + 1), before * c.Factor, 1e-3) << "bond " << bond;
    EXPECT_EQ(At(2), middle) << "bond " << bond;
    EXPECT_FLOAT_EQ(Distance(3 - bond, 4 - bond), other) << "bond " << bond;
  }
}

INSTANTIATE_TEST_SUITE_P(EditCanvas, BondLengths,
                         testing::Values(LengthCase{"Lengthen", 656, Step},
                                         LengthCase{"Shorten", 657, 1 / Step}),
                         [](const testing::TestParamInfo<LengthCase>& tc) {
                           return std::string(tc.param.Name);
                         });

// The ends of a ring bond are also joined the other way round, so no side can be shifted alone
// without distorting the rest. The refusal must leave each atom in place.
TEST_F(EditCanvasTest, LengtheningARingBondIsRefused) {
  FillFrom(Mol(), Hexagon(200, 150), Cycle(1, 6));
  std::vector<TPoint> start;
  for (uint32_t a = 1; a <= Atoms(); a++) start.push_back(At(a));
  Arm(656, 0, {.Bond = true});
  AnsiString text;
  AnswerNextMessageBox(mrOk, &text);
  Click(Middle(2));
  EXPECT_EQ(text, "This bond belongs to a ring");
  for (uint32_t a = 1; a <= Atoms(); a++) EXPECT_EQ(At(a), start[a - 1]);
}

TEST_F(EditCanvasTest, LikeBondOnARingScalesTheWholeMoleculeAboutTheBondsMiddle) {
  std::vector<AtomSpec> atoms = Hexagon(200, 150);
  atoms.push_back({6, 4, 60, 60});
  // This pair is not bonded to the ring, yet it has to scale with it, which the loop over all
  // atoms checks.
  atoms.push_back({6, 4, 60, 105});  // a reference bond of 45
  std::vector<BondSpec> bonds = Cycle(1, 6);
  bonds.push_back({7, 8});
  FillFrom(Mol(), atoms, bonds);
  Mol().FIOPT8 = false;
  std::vector<std::pair<float, float>> start;
  for (uint32_t a = 1; a <= Atoms(); a++) start.emplace_back(Mol().FAtom->RX(a), Mol().FAtom->RY(a));
  // Atoms 2 and 3 are the ends of the clicked bond 2, and their middle is the fixed point. The
  // factor is 45 / 30 = 1.5: atom 1, 30 to the left of the middle, ends 45 to the left, at x 155.
  const float cx = (start[1].first + start[2].first) / 2, cy = (start[1].second + start[2].second) / 2;
  Arm(658, 0, {.Bond = true}, {.Bond = true}, true);
  Click(Middle(7));
  Click(Middle(2));
  for (uint32_t a = 1; a <= Atoms(); a++) {
    EXPECT_NEAR(Mol().FAtom->RX(a), cx + (start[a - 1].first - cx) * 1.5, 1e-3) << "atom " << a;
    EXPECT_NEAR(Mol().FAtom->RY(a), cy + (start[a - 1].second - cy) * 1.5, 1e-3) << "atom " << a;
  }
  EXPECT_TRUE(sel.FirstDone) << "the reference bond stays picked for further clicks";
}

// The clicked bond grows from about 30 to the reference's 45. Atom 4 has atom 3 behind it, so atom
// 5 moves and atom 4 must stay exactly where it was.
TEST_F(EditCanvasTest, LikeBondOnAChainMovesTheSmallerSide) {
  Fill(Mol(), {{6, 4, 60, 60}, {6, 4, 60, 105}, {6, 4, 150, 150}, {6, 4, 176, 135}, {6, 4, 202, 150}},
       {{1, 2}, {3, 4}, {4, 5}});
  Arm(658, 0, {.Bond = true}, {.Bond = true}, true);
  Click(Middle(1));
  Click(Middle(3));  // atoms 4-5: atom 5 is the smaller side
  EXPECT_NEAR(Distance(4, 5), 45, 1e-3);
  EXPECT_EQ(At(4), (TPoint{176, 135}));
}

struct ReflectCase {
  const char* Name;
  bool Bonded;  // else in different fragments
  const char* Warning;
};

class ReflectWarnings : public EditCanvasTest, public testing::WithParamInterface<ReflectCase> {};

// The first pick is atom 1 in both cases; the second is its ring neighbour 2 or the lone atom 7.
// The warning must come before anything is changed, so the modified flag stays off.
TEST_P(ReflectWarnings, LeaveTheMoleculeAsItWas) {
  const ReflectCase& c = GetParam();
  std::vector<AtomSpec> atoms = Hexagon(120, 150);
  atoms.push_back({6, 4, 280, 150});
  std::vector<BondSpec> bonds = Cycle(1, 6);
  FillFrom(Mol(), atoms, bonds);
  Arm(695, 0, {.Atom = true}, {.Atom = true}, true);
  AnsiString text;
  AnswerNextMessageBox(mrClose, &text);
  Click(At(1));
  Click(At(c.Bonded ? 2 : 7));
  EXPECT_EQ(text, c.Warning);
  EXPECT_EQ(At(1), (TPoint{90, 150}));
  EXPECT_FALSE(canvas->IsModified());
}

INSTANTIATE_TEST_SUITE_P(
    EditCanvas, ReflectWarnings,
    testing::Values(ReflectCase{"BondedAtoms", true,
                                "Pair of atoms must be separated, at least, with two bonds."},
                    ReflectCase{"DifferentFragments", false, "Pair of atoms are not connected."}),
    [](const testing::TestParamInfo<ReflectCase>& tc) { return std::string(tc.param.Name); });

}  // namespace
