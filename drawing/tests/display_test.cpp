#include <gtest/gtest.h>

#include "drawing/drawmolecule.h"
#include "core/undef.h"
#include "drawing/formuladraw.h"
#include "drawing/tests/recorder.h"
#include "platform/graphics/bitmap.h"

TEST(MoleculeDisplay, ExclusionListsAndHighlights) {
  TDrawMolecule m;
  m.FIOPT1 = hs_Hetero;
  Build(m, {{6, 10, 10}, {6, 40, 10}, {8, 60, 30}}, {{1, 2}, {2, 3}});
  TListar ae(3), be(3);
  for (uint32_t i = 1; i <= 3; i++) {
    ae.PutData(i, 0);
    be.PutData(i, 0);
  }
  be.PutData(2, 1);
  ae.PutData(3, 1);
  // AE without BE excludes nothing.
  TRecorder all;
  m.FragmentOut(&all.Canvas, &ae, nullptr, nullptr);
  EXPECT_NE(all.Device.FindText("O"), nullptr);
  // Both lists: the excluded bond is drawn once in not-XOR mode, the excluded atom not at all.
  TRecorder some;
  m.FragmentOut(&some.Canvas, &ae, &be, nullptr);
  EXPECT_EQ(some.Device.FindText("O"), nullptr);
  ASSERT_EQ(some.Device.Lines.size(), 2u);
  EXPECT_EQ(some.Device.Lines[1].Rop2, R2_NOTXORPEN);
  EXPECT_EQ(some.Canvas.Pen()->Mode(), pmCopy);
  // A highlight set marks bond 2 red; the reference colour comes back.
  TLongListar bl(1);
  bl.PutData(1, 2);  // bit 2
  TRecorder hi;
  m.FragmentOut(&hi.Canvas, nullptr, nullptr, &bl);
  EXPECT_EQ(hi.Device.Lines[0].Pen.lopnColor, static_cast<COLORREF>(clBlack));
  EXPECT_EQ(hi.Device.Lines[1].Pen.lopnColor, static_cast<COLORREF>(clRed));
  EXPECT_EQ(m.FReferenceColor[0], clBlack);
  // The draw box covers the atoms and the label text.
  EXPECT_LE(m.MinXDraw(), 10);
  EXPECT_GE(m.MaxXDraw(), 60);
  EXPECT_GT(m.MaxYDraw(), 30);
}

TEST(MoleculeDisplay, SaveWithoutCollectsBondsOfMovedAtoms) {
  TDrawMolecule m;
  Build(m, {{6, 30, 30}, {6, 60, 30}, {6, 10, 10}, {6, 10, 50}, {6, 80, 10}}, {{1, 2}, {1, 3}, {1, 4}, {2, 5}});
  TListar moved(2), list(10);
  moved.PutData(1, 1);
  moved.PutData(2, 2);
  uint16_t bn = 0;
  TRecorder r;
  m.SaveWithout(&r.Canvas, 2, bn, list, moved);
  ASSERT_EQ(bn, 4);
  EXPECT_EQ(list.GetData(1), 1);
  EXPECT_EQ(list.GetData(4), 4);
  EXPECT_TRUE(r.Device.Lines.empty()) << "every bond touches a moved atom";
}

TEST(MoleculeDisplay, FormulaInAWindow) {
  TDrawMolecule m;
  Build(m, {{6, 0, 0}, {6, 1, 0}, {8, 2, 0}}, {{1, 2}, {2, 3}});
  TObject window;
  TRecorder r;
  r.Device.SetOwnerWindow(&window);
  m.DisplayFormula(&r.Canvas);
  ASSERT_EQ(r.Device.Texts.size(), 5u);
  const char* parts[] = {"C", "2", "H", "6", "O"};
  for (int i = 0; i < 5; i++) EXPECT_EQ(r.Device.Texts[i].Text, parts[i]);
  EXPECT_GT(r.Device.Texts[1].Y, r.Device.Texts[0].Y);
  // Without a window nothing is written.
  TRecorder none;
  m.DisplayFormula(&none.Canvas);
  EXPECT_TRUE(none.Device.Texts.empty());
}

TEST(FormulaDrawing, CountsAreLoweredAndSmallRectanglesShrink) {
  TFormula f{};
  f.ND = 2;
  f.EList[0] = 6;
  f.ENumber[0] = 6;
  f.EList[1] = 1;
  f.ENumber[1] = 6;
  TRecorder r;
  r.Canvas.Font()->SetHeight(-300);
  DrawFormula(100, 200, f, &r.Canvas);
  ASSERT_EQ(r.Device.Texts.size(), 4u);
  const int d = static_cast<int>(std::nearbyint(r.Canvas.TextHeight("1") * 0.3));
  EXPECT_EQ(r.Device.Texts[1].Y, 200 + d);
  EXPECT_EQ(r.Device.Texts[1].X, 100 + static_cast<int>(std::lround(1.2 * r.Canvas.TextWidth("C"))) + 1);
  // A count of 1 advances by 1.2 times the symbol's width plus 1.
  f.ENumber[1] = 1;
  TRecorder one;
  one.Canvas.Font()->SetHeight(-300);
  DrawFormula(0, 0, f, &one.Canvas);
  EXPECT_EQ(one.Device.Texts.size(), 3u);

  // Fits into a narrow rectangle by shrinking; an undefined edge writes nothing.
  TRecorder cap;
  DrawFormulaCaption(&cap.Canvas, "", 0, 0, 0.2f, 1, 0, 0, f, -300);
  ASSERT_FALSE(cap.Device.Texts.empty());
  EXPECT_GT(cap.Device.Texts[0].FontHeight, -300);
  TRecorder undef;
  DrawFormulaCaption(&undef.Canvas, "Formula", UndefReal, 0, 1, 1, 0, 0, f, -300);
  EXPECT_TRUE(undef.Device.Texts.empty());
  // A long caption goes above the formula in small italic.
  TRecorder two;
  two.Canvas.Font()->SetStyle({});
  DrawFormulaCaption(&two.Canvas, "A rather long caption text", 0, 0, 1.5f, 1, 0, 0, f, -200);
  ASSERT_FALSE(two.Device.Texts.empty());
  EXPECT_EQ(two.Device.Texts[0].Text, "A rather long caption text");
  EXPECT_GT(two.Device.Texts[1].Y, two.Device.Texts[0].Y);
  EXPECT_TRUE(two.Canvas.Font()->Style().Empty()) << "style restored";
}
