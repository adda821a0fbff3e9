/*
 * Checks the bond lines that TDrawMolecule draws for metafiles, and a dotted line made of pixels,
 * by drawing onto a TRecorder and inspecting what it captured. The double bond tests build a
 * molecule, let CalculateRingCenters fill a TCenter and hand that to DrawBondWMF, so the centres
 * must be computed before the bond is drawn. The other tests call the line routines directly and
 * count shapes or read pixel colours.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "drawing/drawmolecule.h"
#include "drawing/tests/recorder.h"
#include "molecule/auxarrays.h"

namespace {

struct TProbe : TDrawMolecule {
  using TDrawMolecule::DashedLineWMF;
  using TDrawMolecule::DottedLineWMF;
  using TDrawMolecule::DrawBondWMF;
};

// Recorded ends are compared with float targets, so each coordinate may be off by one unit, and
// the two ends may come in either order.
bool HasLineNear(const TRecorderDevice& d, float x1, float y1, float x2, float y2) {
  auto near = [](TPoint p, float x, float y) { return std::abs(p.X - x) <= 1 && std::abs(p.Y - y) <= 1; };
  for (const auto& l : d.Lines)
    if ((near(l.A, x1, y1) && near(l.B, x2, y2)) || (near(l.A, x2, y2) && near(l.B, x1, y1))) return true;
  return false;
}

}  // namespace

TEST(MetafileBonds, RingInnerLineIsTheBondShrunkTowardsTheCentre) {
  TProbe m;
  const float c = 1000, r = 300;
  Build(m, {{6, c + r, c}, {6, c + r / 2, c + 259.8f}, {6, c - r / 2, c + 259.8f}, {6, c - r, c},
            {6, c - r / 2, c - 259.8f}, {6, c + r / 2, c - 259.8f}},
        {{1, 2, 2}, {2, 3}, {3, 4, 2}, {4, 5}, {5, 6, 2}, {6, 1}});
  TCenter centers(WorkListSize);
  m.CalculateRingCenters(centers);
  TRecorder rec;
  m.DrawBondWMF(&rec.Canvas, 1, &centers, r);
  ASSERT_EQ(rec.Device.Lines.size(), 2u);
  EXPECT_TRUE(HasLineNear(rec.Device, c + r, c, c + r / 2, c + 259.8f));
  // The ends move to 0.8 of their distance from (1000, 1000): (1300, 1000) becomes (1240, 1000),
  // and (1150, 1259.8) becomes (1120, 1207.8).
  EXPECT_TRUE(HasLineNear(rec.Device, c + 0.8f * r, c, c + 0.8f * r / 2, c + 0.8f * 259.8f));
}

TEST(MetafileBonds, AcyclicDoubleBondLinesAreHeldWithinTheDistanceLimits) {
  TProbe m;
  Build(m, {{6, 0, 1000}, {6, 1000, 1000}}, {{1, 2, 2}});
  TCenter centers(WorkListSize);
  m.CalculateRingCenters(centers);
  TRecorder rec;
  // 20 % of a 1000-unit bond would be 100 units a side; the limit is 1/32 inch (79.4 units).
  m.DrawBondWMF(&rec.Canvas, 1, &centers, 1000);
  ASSERT_EQ(rec.Device.Lines.size(), 2u);
  EXPECT_TRUE(HasLineNear(rec.Device, 0, 1000 - 79.4f, 1000, 1000 - 79.4f));
  EXPECT_TRUE(HasLineNear(rec.Device, 0, 1000 + 79.4f, 1000, 1000 + 79.4f));
}

TEST(MetafileBonds, DottedAndDashedLines) {
  TProbe m;
  // Pen 0.005 inch: dots of radius 13.7 units every 54.8 units; dashes of 3p every 8p, p = 7.35.
  TRecorder dots;
  m.DottedLineWMF(&dots.Canvas, 0, 0, 1000, 0);
  // 1000 / 54.8 gives 18 whole steps; below, 8p = 58.8 gives 17 dashes, with two ellipses to a
  // dash.
  EXPECT_EQ(dots.Device.Ellipses.size(), 18u);
  TRecorder dashes;
  m.DashedLineWMF(&dashes.Canvas, 0, 0, 1000, 0);
  EXPECT_EQ(dashes.Device.Polygons.size(), 17u);
  EXPECT_EQ(dashes.Device.Ellipses.size(), 34u);
  TRecorder none;
  m.DashedLineWMF(&none.Canvas, 5, 5, 5, 5);
  EXPECT_TRUE(none.Device.Polygons.empty());
}

TEST(MetafileBonds, PixelDottedLinePattern) {
  TDrawMolecule m;
  TRecorder r;
  // Pen and brush get different colours so that a pixel shows which of the two it was drawn with.
  r.Canvas.Pen()->SetColor(clBlack);
  r.Canvas.Brush()->SetColor(clWhite);
  DrawPixelDottedLine(m, &r.Canvas, 0, 0, 9, 0);
  ASSERT_EQ(r.Device.Pixels.size(), 8u);
  EXPECT_EQ(r.Device.Pixels[0].second, static_cast<COLORREF>(clBlack));
  EXPECT_EQ(r.Device.Pixels[1].second, static_cast<COLORREF>(clWhite));
  EXPECT_EQ(r.Device.Pixels[3].second, static_cast<COLORREF>(clBlack));
}
