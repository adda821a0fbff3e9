/*
 * Checks bracket and arrow drawing by painting on a recording canvas and examining the captured
 * texts, rectangles and polygons. The bracket tests share a four-carbon chain whose single bracket
 * varies in type, group number and outer atoms. Drawing also writes the computed geometry back
 * into the bracket record, so the positions are read only after a draw.
 */
#include <gtest/gtest.h>

#include "drawing/drawmolecule.h"
#include "drawing/tests/recorder.h"

namespace {

// A chain of four carbons 30 pixels apart with one bracket around atoms 2 and 3.
void ChainWithBracket(TDrawMolecule& m, int type, int group, int b1second, int b2second) {
  Build(m, {{6, 10, 50}, {6, 40, 50}, {6, 70, 50}, {6, 100, 50}}, {{1, 2}, {2, 3}, {3, 4}});
  TSingleBracket br{};
  TBracketArray::BracketZero(br);
  br.BTYPE = static_cast<uint8_t>(type);
  br.GroupNo = static_cast<uint16_t>(group);
  // Atoms 2 and 3 are the inner ends of the two crossed bonds; the second entries are the outer
  // ends, 1 and 4, or 0 where the end is open.
  br.BOND1[0] = 2;
  br.BOND1[1] = static_cast<uint16_t>(b1second);
  br.BOND2[0] = 3;
  br.BOND2[1] = static_cast<uint16_t>(b2second);
  m.FBrackets->ReDim(0);
  m.FBrackets->Append(&br, 1);
}

}  // namespace

TEST(Brackets, TypeLabels) {
  struct Case {
    // Group 110 is the character code of "n", while small group numbers appear as digits, such as
    // the 3 in "c3".
    int type, group;
    const char* label;
  } cases[] = {{2, 3, "c3"}, {15, 2, "2"}, {16, 110, "n"}, {12, 0, "mix"}};
  for (const Case& c : cases) {
    TDrawMolecule m;
    ChainWithBracket(m, c.type, c.group, 1, 4);
    TRecorder r;
    m.DrawBracket(1, &r.Canvas);
    EXPECT_NE(r.Device.FindText(c.label), nullptr) << c.label;
  }
}

TEST(Brackets, PolymerStubsOnlyAtOpenEnds) {
  TDrawMolecule m;
  ChainWithBracket(m, 16, 'n', 1, 4);
  TRecorder closed;
  m.DrawBracket(1, &closed.Canvas);
  EXPECT_EQ(closed.Device.FindText("*"), nullptr);
  // Open ends: a stub and "*" on each side.
  ChainWithBracket(m, 16, 'n', 0, 0);
  TRecorder open;
  m.DrawBracket(1, &open.Canvas);
  int stars = 0;
  for (const auto& t : open.Device.Texts) stars += t.Text == "*";
  EXPECT_EQ(stars, 2);
}

TEST(Brackets, NonPolymerBracketEnclosesTheFragment) {
  TDrawMolecule m;
  ChainWithBracket(m, 12, 0, 1, 4);
  TRecorder r;
  m.DrawBracket(1, &r.Canvas);
  const TSingleBracket br = m.FBrackets->Data(1);
  // Bond length 30: hook 6; the whole chain is one fragment, 10..100.
  EXPECT_EQ(br.DeltaX, 6);
  // Each side goes one bond length past the chain and comes back by the hook, giving -14 and 124.
  EXPECT_EQ(br.X1, 10 - 30 + 6);
  EXPECT_EQ(br.X2, 100 + 30 - 6);
  EXPECT_LT(br.YMin, 50);
  EXPECT_GT(br.YMax, 50);
  TRecorder inv;
  m.InvertBracket(1, inv.Canvas.Handle());
  EXPECT_EQ(inv.Device.Rectangles.size(), 2u);
  // The molecule has one bracket, so number 2 must add no rectangles.
  m.InvertBracket(2, inv.Canvas.Handle());
  EXPECT_EQ(inv.Device.Rectangles.size(), 2u);
}

TEST(Arrows, HeadIsAThirdLongAndATwelfthWide) {
  TRecorder r;
  DrawArrow(&r.Canvas, 0, 0, 24, 0, -1);
  ASSERT_EQ(r.Device.Polygons.size(), 1u);
  // The arrow is 24 long, so the head's base lies 24 / 3 = 8 behind the tip and reaches 24 / 12 =
  // 2 to either side.
  EXPECT_EQ(r.Device.Polygons[0], (std::vector<TPoint>{{24, 0}, {16, 2}, {16, -2}}));
  EXPECT_EQ(r.Canvas.Pen()->Width(), 1) << "width -1 keeps the pen";
  // Drawn upwards: the base lies below the tip.
  TRecorder up;
  DrawArrow(&up.Canvas, 50, 60, 50, 36, 3);
  ASSERT_EQ(up.Device.Polygons.size(), 1u);
  EXPECT_EQ(up.Device.Polygons[0][1].Y, 44);
  EXPECT_EQ(up.Canvas.Pen()->Width(), 3);
}
