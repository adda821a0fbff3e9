#include <gtest/gtest.h>

#include "drawing/drawmolecule.h"
#include "drawing/tests/recorder.h"
#include "platform/graphics/bitmap.h"

namespace {

// Lines of a recording whose ends are (a, b) in either direction.
bool HasLine(const TRecorderDevice& d, TPoint a, TPoint b) {
  for (const auto& l : d.Lines)
    if ((l.A == a && l.B == b) || (l.A == b && l.B == a)) return true;
  return false;
}

}  // namespace

TEST(BondDrawing, DoubleBondSecondLineFollowsNeighbourRule) {
  TDrawMolecule m;
  // Isolated double bond: both ends have one neighbour; second line below by FIOPT5 + 2.
  Build(m, {{6, 10, 50}, {6, 40, 52}}, {{1, 2, 2}});
  for (TOption5Flags ls : {ls_Small, ls_Normal, ls_Large}) {
    TRecorder r;
    m.FIOPT5 = ls;
    m.DrawBond(1, &r.Canvas);
    const int off = static_cast<int>(ls) + 2;
    ASSERT_EQ(r.Device.Lines.size(), 2u);
    EXPECT_TRUE(HasLine(r.Device, {10, 50}, {40, 52}));
    EXPECT_TRUE(HasLine(r.Device, {10, 50 + off}, {40, 52 + off}));
  }
  // With a neighbour above the reference atom the line goes up; a vertical bond shifts in x.
  Build(m, {{6, 10, 50}, {6, 40, 50}, {6, 0, 30}}, {{1, 2, 2}, {1, 3}});
  m.FIOPT5 = ls_Normal;
  TRecorder r;
  m.DrawBond(1, &r.Canvas);
  EXPECT_TRUE(HasLine(r.Device, {10, 47}, {40, 47}));
  Build(m, {{6, 10, 10}, {6, 10, 40}}, {{1, 2, 3}});
  TRecorder t;
  m.DrawBond(1, &t.Canvas);
  EXPECT_TRUE(HasLine(t.Device, {13, 10}, {13, 40}));
  EXPECT_TRUE(HasLine(t.Device, {7, 10}, {7, 40}));
}

TEST(BondDrawing, StraightLinesSnapAndStateIsRestored) {
  TDrawMolecule m;
  TRecorder r;
  EXPECT_EQ(DrawStraightLine(m, &r.Canvas, 10, 10, 11, 30), 1);
  EXPECT_EQ(DrawStraightLine(m, &r.Canvas, 10, 10, 30, 11), 2);
  EXPECT_EQ(DrawStraightLine(m, &r.Canvas, 10, 10, 11, 13), 0);
  EXPECT_TRUE(HasLine(r.Device, {10, 10}, {10, 30}));
  EXPECT_TRUE(HasLine(r.Device, {10, 10}, {30, 10}));
  TCanvas none;
  EXPECT_EQ(DrawStraightLine(m, &none, 0, 0, 5, 5), 0);

  // A coloured stereo bond leaves pen and brush of the canvas as they were.
  Build(m, {{6, 0, 0}, {6, 30, 0}}, {{1, 2, 2}});
  m.FBond->SetBStereo(1, 1);
  r.Canvas.Pen()->SetColor(clNavy);
  r.Canvas.Pen()->SetStyle(psDash);
  m.DrawBond(1, &r.Canvas);
  EXPECT_EQ(r.Device.Lines.back().Pen.lopnColor, static_cast<COLORREF>(clFuchsia));
  EXPECT_EQ(r.Canvas.Pen()->Color(), clNavy);
  EXPECT_EQ(r.Canvas.Pen()->Style(), psDash);
}

TEST(BondDrawing, StereoBondsOnScreen) {
  TDrawMolecule m;
  Build(m, {{6, 0, 0}, {6, 3, 0}}, {{1, 2, 10}});
  TRecorder shortHash;
  m.DrawBond(1, &shortHash.Canvas);
  EXPECT_TRUE(shortHash.Device.Lines.empty()) << "a hashed wedge under 4 pixels draws nothing";

  Build(m, {{6, 0, 0}, {6, 40, 0}}, {{1, 2, 9}});
  TRecorder wedge;
  m.DrawBond(1, &wedge.Canvas);
  ASSERT_EQ(wedge.Device.Polygons.size(), 1u);
  EXPECT_EQ(wedge.Device.Polygons[0], (std::vector<TPoint>{{0, 0}, {40, 3}, {40, -3}}));
  m.FIOPT2 = false;
  TRecorder plain;
  m.DrawBond(1, &plain.Canvas);
  EXPECT_TRUE(plain.Device.Polygons.empty());
  EXPECT_TRUE(HasLine(plain.Device, {0, 0}, {40, 0}));

  m.FIOPT2 = true;
  m.FBond->SetTB(1, 10);
  TRecorder hash;
  m.DrawBond(1, &hash.Canvas);
  ASSERT_EQ(hash.Device.Lines.size(), 11u);
  EXPECT_TRUE(HasLine(hash.Device, {40, -3}, {40, 3}));
  m.FBond->SetTB(1, 11);
  TRecorder wavy;
  m.DrawBond(1, &wavy.Canvas);
  EXPECT_EQ(wavy.Device.Lines.size(), 10u);
}

TEST(BondDrawing, StereoDescriptorMarks) {
  TDrawMolecule m;
  Build(m, {{6, 0, 0}, {6, 40, 0}}, {{1, 2, 2}});
  m.FIOPT3 = st_Symbol;
  const char* letters[] = {"E", "Z", "?"};
  for (int d = 1; d <= 3; d++) {
    m.FBond->SetBStereo(1, d);
    TRecorder r;
    m.DrawBond(1, &r.Canvas);
    EXPECT_NE(r.Device.FindText(letters[d - 1]), nullptr);
  }
  m.FBond->SetSpecial(1, 4);
  TRecorder r;
  m.DrawBond(1, &r.Canvas);
  EXPECT_NE(r.Device.FindText("Ch"), nullptr);
  EXPECT_EQ(r.Device.Ellipses.size(), 1u);
}

TEST(BondDrawing, XorDrawTwiceRestoresTheImage) {
  TDrawMolecule m;
  Build(m, {{6, 10, 10}, {6, 60, 40}, {6, 90, 10}}, {{1, 2}, {2, 3}});
  TBitmap bmp;
  bmp.SetSize(100, 60);
  bmp.Canvas()->Brush()->SetColor(clWhite);
  bmp.Canvas()->FillRect(TRect{0, 0, 100, 60});
  m.DisplayMolecule(bmp.Canvas());
  const QImage before = bmp.Image().copy();
  m.XORDraw(bmp.Canvas(), 2, nullptr);
  EXPECT_NE(bmp.Image(), before);
  m.XORDraw(bmp.Canvas(), 2, nullptr);
  EXPECT_EQ(bmp.Image(), before);
  EXPECT_EQ(bmp.Canvas()->Pen()->Mode(), pmCopy);
  EXPECT_EQ(bmp.Canvas()->Pen()->Width(), 1);
}

TEST(BondDrawing, MetafileLinesFollowRingsAndLimits) {
  TDrawMolecule m;
  // Benzene-like ring of radius 1000 around (5000, 5000): the inner line is the bond shrunk
  // towards the centre by 0.8.
  const float r = 1000;
  Build(m, {{6, 5000 + r, 5000}, {6, 5500, 5000 + 866}, {6, 4500, 5000 + 866}, {6, 5000 - r, 5000},
            {6, 4500, 5000 - 866}, {6, 5500, 5000 - 866}},
        {{1, 2, 2}, {2, 3}, {3, 4, 2}, {4, 5}, {5, 6, 2}, {6, 1}});
  TBitmap bmp;
  bmp.SetSize(10, 10);
  TRecorder rec;
  rec.Canvas.Pen()->SetColor(clBlack);
  // Drive the metafile rendering through MetafileSave without margins into a 4-inch square.
  m.fAddMargins = false;
  m.MetafileSave(&rec.Canvas, 0, 0, 4, 4, nullptr, -300, true, 0);
  EXPECT_FLOAT_EQ(m.FAtom->RX(1), 5000 + r) << "coordinates restored";
  EXPECT_FALSE(rec.Device.Lines.empty());
  // Every line has the physical pen width (0.005 inch = 13 units).
  for (const auto& l : rec.Device.Lines) EXPECT_EQ(l.Pen.lopnWidth.X, 13);
  // Nine lines: six ring bonds and three inner lines.
  EXPECT_EQ(rec.Device.Lines.size(), 9u);
}

TEST(BondDrawing, MetafileHashAndWavyBonds) {
  TDrawMolecule m;
  TRecorder r;
  Build(m, {{6, 0, 0}, {6, 300, 0}}, {{1, 2, 10}});
  m.MetafileSave(&r.Canvas, 0, 0, 1, 1, nullptr, -300, true, 0);
  // Fitted bonds are far longer than 127 units: the count follows the length; at least six.
  EXPECT_GE(r.Device.Lines.size(), 6u);
  // A wavy bond too short for three steps is still drawn.
  struct TProbe : TDrawMolecule {
    using TDrawMolecule::DrawBondWMF;
  } probe;
  Build(probe, {{6, 0, 0}, {6, 100, 0}}, {{1, 2, 11}});
  TCenter centers(1);
  TRecorder w;
  probe.DrawBondWMF(&w.Canvas, 1, &centers, 100);
  EXPECT_GE(w.Device.Lines.size(), 3u);
}
