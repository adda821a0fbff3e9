// Zig-zag chains dragged on the editing canvas.
#include <cmath>

#include "editor/ui/tests/edittest.h"
#include "platform/gui/msgdialog.h"

using namespace gui_test;

namespace {

struct ChainCase {
  const char* Name;
  TMouseButton Button;
  bool FromEmptySpace;
  // The number of bonds expected for a drag of 150 pixels.
  uint32_t Bonds;
  double BondAngle;  // between two bonds of the chain, degrees
  const char* Caption;
};

class Chains : public EditCanvasTest, public testing::WithParamInterface<ChainCase> {};

TEST_P(Chains, FollowTheDistanceDraggedWithBondsOfTheFirstBondsLength) {
  const ChainCase& c = GetParam();
  if (!c.FromEmptySpace) {
    FillFrom(Mol(), std::vector<AtomSpec>{{6, 4, 60, 150}}, std::vector<BondSpec>{});
    Mol().DefineConn();
  }
  line = "Drag";
  Arm(613, 0, {.Atom = true, .Empty = true});
  // Five bond lengths (30) to the right of the start.
  Drag({60, 150}, {{100, 140}, {180, 152}, {210, 150}}, c.Button);
  // A bond of 30 advances along the axis by 30 * cos 30 = 25.98 in the 120-degree zig-zag and by
  // 30 * cos 60 = 15 in the compressed one. The 150 pixels dragged are 5.77 and 10 such steps,
  // which gives 6 and 10 bonds.
  ASSERT_EQ(Bonds(), c.Bonds);
  ASSERT_EQ(Atoms(), c.Bonds + 1);
  for (uint32_t b = 1; b <= Bonds(); b++) {
    EXPECT_EQ(Mol().FBond->AT(b, 1), b);
    EXPECT_EQ(Mol().FBond->AT(b, 2), b + 1);
    EXPECT_NEAR(Distance(b, b + 1), 30, 1e-3);
  }
  // Every second atom lies on the axis from the start towards the mouse.
  for (uint32_t a = 1; a <= Atoms(); a += 2) EXPECT_NEAR(Mol().FAtom->RY(a), 150, 1e-3) << "atom " << a;
  EXPECT_GT(Mol().FAtom->RX(Atoms()), 60);
  // The vectors from atom 2 to its neighbours 1 and 3. Both are 30 long, so dividing their dot
  // product by 900 gives the cosine of the bond angle.
  const double x1 = Mol().FAtom->RX(1) - Mol().FAtom->RX(2), y1 = Mol().FAtom->RY(1) - Mol().FAtom->RY(2);
  const double x2 = Mol().FAtom->RX(3) - Mol().FAtom->RX(2), y2 = Mol().FAtom->RY(3) - Mol().FAtom->RY(2);
  EXPECT_NEAR(std::acos((x1 * x2 + y1 * y2) / 900) * 180 / M_PI, c.BondAngle, 1e-2);
  ASSERT_GE(messages.size(), 2u);
  // The caption is the last message but one, because another message follows it at the end of the
  // drag.
  EXPECT_EQ(messages[messages.size() - 2], c.Caption);
  EXPECT_EQ(line, "Drag") << "the message line is given back";
  EXPECT_TRUE(canvas->IsModified());
}

// The caption differs for the same six bonds: 6 when the chain starts at an existing atom, 7 when
// the press creates the start atom.
INSTANTIATE_TEST_SUITE_P(
    EditCanvas, Chains,
    testing::Values(ChainCase{"LeftButtonZigZag", mbLeft, false, 6, 120, "Chain length: 6"},
                    ChainCase{"RightButtonCompressed", mbRight, false, 10, 60, "Chain length: 10"},
                    ChainCase{"CaptionCountsTheStartAtomOfThePress", mbLeft, true, 6, 120,
                              "Chain length: 7"}),
    [](const testing::TestParamInfo<ChainCase>& tc) { return std::string(tc.param.Name); });

TEST_F(EditCanvasTest, ChainBendsLieOnTheMouseSideOfTheAxis) {
  FillFrom(Mol(), std::vector<AtomSpec>{{6, 4, 100, 150}}, std::vector<BondSpec>{});
  Arm(613, 0, {.Atom = true});
  Drag(At(1), {{190, 160}});  // a little below the axis to the right
  // About 90.6 pixels are 3.49 steps of 25.98, which gives 3 bonds.
  ASSERT_EQ(Bonds(), 3u);
  EXPECT_GT(Mol().FAtom->RY(2), 150);
  Drag(At(1), {{190, 140}});
  ASSERT_EQ(Bonds(), 6u);
  // The first chain uses atoms 1 to 4, so the second one adds 5 to 7, and atom 5 is its first
  // bend. y grows downwards, so less than 150 is above the axis.
  EXPECT_LT(Mol().FAtom->RY(5), 150) << "the second chain's first bend";
}

struct LimitCase {
  const char* Name;
  // The atoms of the crowd, without the start atom added after them.
  uint32_t Atoms;
  int BondsPerAtom;  // bonds from each atom to its next ones
  uint32_t AtomsAfter, BondsAfter;
  const char* Message;
};

class ChainLimits : public EditCanvasTest, public testing::WithParamInterface<LimitCase> {};

TEST_P(ChainLimits, StopTheChainWithAMessage) {
  const LimitCase& c = GetParam();
  std::vector<AtomSpec> atoms;
  std::vector<BondSpec> bonds;
  for (uint32_t a = 0; a < c.Atoms; a++) {
    atoms.push_back({6, 4, 30 + static_cast<float>(a % 37) * 9, 200 + static_cast<float>(a / 37) * 3});
    // The bound of 1998 leaves room for exactly two more bonds below the maximum of 2000; 700
    // atoms with 3 bonds each would otherwise give 2094.
    for (int k = 1; k <= c.BondsPerAtom && a + k < c.Atoms && bonds.size() < 1998; k++)
      bonds.push_back({static_cast<int>(a + 1), static_cast<int>(a + 1 + k)});
  }
  // The start, away from the crowd.
  atoms.push_back({6, 4, 40, 60});
  FillFrom(Mol(), atoms, bonds);
  Mol().DefineConn();
  Arm(613, 0, {.Atom = true});
  AnsiString text;
  AnswerNextMessageBox(mrOk, &text);
  // The start is the last atom. The drag of 150 asks for 6 bonds, but 995 atoms leave room for 4
  // more, and 1998 bonds for 2 more. What fits is kept.
  Drag(At(Atoms()), {{190, 60}});
  EXPECT_EQ(text, c.Message);
  EXPECT_EQ(Atoms(), c.AtomsAfter);
  EXPECT_EQ(Bonds(), c.BondsAfter);
}

INSTANTIATE_TEST_SUITE_P(EditCanvas, ChainLimits,
                         testing::Values(LimitCase{"Atoms", 994, 0, 999, 4,
                                                   " No more atoms can be added, overall maximum reached"},
                                         LimitCase{"Bonds", 700, 3, 703, 2000,
                                                   "No more bonds can be added, overall maximum reached"}),
                         [](const testing::TestParamInfo<LimitCase>& tc) {
                           return std::string(tc.param.Name);
                         });

}  // namespace
