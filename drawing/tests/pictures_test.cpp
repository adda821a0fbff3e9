/*
 * Draws small molecules through the metafile and bitmap entry points and checks the size, position
 * and content of the result. The MetafileSave tests pass a rectangle in inches, record the drawing
 * on a TRecorder and compare coordinates at 2540 units to the inch, often through the horizontal
 * extent of a straight chain's lines. The bitmap tests read pixels and sizes instead. Both groups
 * also check that drawing leaves the molecule's coordinates unchanged.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "drawing/drawmolecule.h"
#include "drawing/tests/recorder.h"
#include "platform/graphics/bitmap.h"
#include "platform/rtl/stringlist.h"

namespace {

// A straight chain of n + 1 carbons, n bonds, one unit apart.
void Chain(TDrawMolecule& m, int n) {
  m.FAtom->ReDim(0);
  m.FBond->ReDim(0);
  for (int i = 0; i <= n; i++) {
    TSingleAtom a{};
    TAtomArray::AtomZero(a);
    a.NA = 6;
    a.NV = 4;
    a.RX = static_cast<float>(i);
    a.RY = 0;
    m.FAtom->Append(&a, 1);
  }
  for (int i = 1; i <= n; i++) {
    TSingleBond b{};
    TBondArray::BondZero(b);
    // Atoms are numbered from 1, so bond i joins the atoms at x = i - 1 and x = i.
    b.AT[0] = static_cast<uint16_t>(i);
    b.AT[1] = static_cast<uint16_t>(i + 1);
    b.TB = 1;
    m.FBond->Append(&b, 1);
  }
  // Connectivity is derived from the finished atom and bond arrays, so this call comes after both
  // loops.
  m.DefineConn();
  m.FIOPT1 = hs_Off;
}

std::pair<int, int> XExtent(const TRecorderDevice& d) {
  // With no lines recorded these start values remain and lo exceeds hi, so the extent checks fail
  // instead of passing on an empty drawing.
  int lo = 1 << 30, hi = -(1 << 30);
  for (const auto& l : d.Lines) {
    lo = std::min({lo, l.A.X, l.B.X});
    hi = std::max({hi, l.A.X, l.B.X});
  }
  return {lo, hi};
}

}  // namespace

TEST(MetafileSave, MarginsDependOnTheBondCount) {
  // Four inches are 10160 units. Two bonds leave a quarter of that free on each side (2540), ten
  // bonds leave 15 % (1524).
  struct Case {
    int bonds;
    int left, right;
  } cases[] = {{2, 2540, 7620}, {10, 1524, 8636}};
  for (const Case& c : cases) {
    TDrawMolecule m;
    Chain(m, c.bonds);
    TRecorder r;
    m.MetafileSave(&r.Canvas, 0, 0, 4, 1, nullptr, -300, true, 0);
    const auto [lo, hi] = XExtent(r.Device);
    EXPECT_NEAR(lo, c.left, 1) << c.bonds;
    EXPECT_NEAR(hi, c.right, 1) << c.bonds;
  }
}

TEST(MetafileSave, BondLengthLimitAndClampedRectangle) {
  TDrawMolecule m;
  Chain(m, 2);
  TRecorder r;
  m.MetafileSave(&r.Canvas, 0, 0, 4, 1, nullptr, -300, true, 48);
  const auto [lo, hi] = XExtent(r.Device);
  // 48 / 96 inch is 1270 units a bond; without the limit the same chain spans 5080, as in the test
  // above.
  EXPECT_NEAR(hi - lo, 2 * 1270, 2) << "48 screen pixels limit bonds to half an inch";
  // X2 beyond 64000 units draws as if it were 25.19685 inches; the background is filled.
  TRecorder wide;
  m.MetafileSave(&wide.Canvas, 0, 0, 30, 1, nullptr, -300, false, 0);
  ASSERT_FALSE(wide.Device.Rectangles.empty());
  EXPECT_EQ(wide.Device.Rectangles[0].Right, 64000 - 1);
  // Transparent: no background; an empty rectangle draws nothing.
  TRecorder clear;
  m.MetafileSave(&clear.Canvas, 0, 0, 4, 1, nullptr, -300, true, 0);
  for (const TRect& box : clear.Device.Rectangles) EXPECT_LT(box.Right - box.Left, 2540) << "only label boxes";
  TRecorder none;
  m.MetafileSave(&none.Canvas, 2, 0, 1, 1, nullptr, -300, false, 0);
  EXPECT_TRUE(none.Device.Lines.empty());
}

TEST(MetafileSave, LeavesMoleculeAndOptionsAsTheyWere) {
  TDrawMolecule m;
  Chain(m, 3);
  m.FAtom->SetNA(4, 8);
  m.SetFontScaling(true);
  LOGFONT lf = m.StructureLogFont();
  lf.lfHeight = -14;
  m.SetStructureLogFont(lf);
  const LOGFONT scaled = m.ScaledLogFont();
  const float x3 = m.FAtom->RX(3), y3 = m.FAtom->RY(3);
  TRecorder r;
  TStringList props;
  // The list has one entry for each of the four atoms; the blanks put the last text at the place
  // of atom 4, the oxygen.
  props.Add("a");
  props.Add("");
  props.Add("");
  props.Add("OH-site");
  m.MetafileSave(&r.Canvas, 0, 0, 3, 2, &props, -300, false, 0);
  EXPECT_NE(r.Device.FindText("OH-site"), nullptr);
  EXPECT_NE(r.Device.FindText("a"), nullptr) << "a hidden carbon still shows its property";
  EXPECT_FLOAT_EQ(m.FAtom->RX(3), x3);
  EXPECT_FLOAT_EQ(m.FAtom->RY(3), y3);
  EXPECT_EQ(m.FontHeight(), -14);
  EXPECT_EQ(m.ScaledLogFont(), scaled);
  EXPECT_EQ(m.FPixPerInch, 96);
  EXPECT_FALSE(m.fCharSeparate);
  EXPECT_FLOAT_EQ(m.FCenterRatio, 20);
}

TEST(PreviewBitmaps, CreateBitmapChoosesFragments) {
  TDrawMolecule salt;
  // A six-atom chain and a two-atom counter ion.
  Build(salt, {{6, 0, 0}, {6, 1, 0.5f}, {6, 2, 0}, {6, 3, 0.5f}, {6, 4, 0}, {8, 5, 0.5f}, {11, 8, 0}, {17, 9, 0}},
        {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {7, 8}});
  auto bmp = salt.CreateBitmap(100, 60, sb_Minimal);
  ASSERT_TRUE(bmp);
  EXPECT_EQ(bmp->Width(), 100);
  EXPECT_EQ(bmp->Image().pixelColor(50, 30), QColor(0, 0, 0)) << "the counter ion's bond across the middle";
  EXPECT_EQ(bmp->Image().pixelColor(1, 1), QColor(192, 192, 192));
  TDrawMolecule atoms;
  Build(atoms, {{11, 0, 0}, {17, 5, 0}}, {});
  // Neither atom has a bond, so nothing is drawn, yet a bitmap comes back filled with the
  // background colour.
  auto empty = atoms.CreateBitmap(40, 30, sb_Maximal);
  ASSERT_TRUE(empty);
  for (int y = 0; y < 30; y++)
    for (int x = 0; x < 40; x++) ASSERT_EQ(empty->Image().pixelColor(x, y), QColor(192, 192, 192));
}

TEST(PreviewBitmaps, RenderStructureBitmapCropsToTheLabel) {
  TDrawMolecule m;
  Build(m, {{17, 0, 0}}, {});
  TBitmap bmp;
  // The result tells whether there was something to draw: true for a lone chlorine, false below
  // for a molecule without atoms.
  EXPECT_TRUE(RenderStructureBitmap(m, bmp, 1));
  EXPECT_GT(bmp.Width(), 20);
  EXPECT_LT(bmp.Width(), 1430);
  EXPECT_LT(bmp.Height(), 1030);
  TDrawMolecule empty;
  EXPECT_FALSE(RenderStructureBitmap(empty, bmp, 1));
  // DrawStructureInBitmap draws a copy: the molecule keeps its coordinates.
  Build(m, {{6, 0, 0}, {8, 1, 0}}, {{1, 2}});
  TBitmap target;
  target.SetSize(200, 100);
  EXPECT_TRUE(DrawStructureInBitmap(m, target));
  EXPECT_FLOAT_EQ(m.FAtom->RX(2), 1);
}
