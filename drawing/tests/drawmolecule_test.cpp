/*
 * Checks the drawing molecule apart from its actual painting: default settings, fitting
 * coordinates into a rectangle, font scaling, valence checking and copying of options. Most tests
 * build a tiny molecule, call one operation and compare the coordinates it changed in place.
 * Because fitting and scaling overwrite the atom positions, a molecule is rebuilt before a case
 * that needs fresh coordinates.
 */
#include <gtest/gtest.h>

#include "drawing/drawmolecule.h"
#include "drawing/tests/recorder.h"

TEST(DrawMolecule, CreateSetsDefaults) {
  TDrawMolecule m;
  EXPECT_EQ(m.FontHeight(), -12);
  EXPECT_EQ(m.StructureLogFont().lfWeight, 400);
  EXPECT_EQ(std::u16string(m.StructureLogFont().lfFaceName), u"Arial");
  EXPECT_EQ(m.FReferenceColor[0], clBlack);
  EXPECT_EQ(m.FReferenceColor[5], clAqua);
  EXPECT_GE(m.FontBoxSize(), 4);
  EXPECT_LE(m.FontBoxSize(), 8);
  EXPECT_FLOAT_EQ(m.WMFTripleDistance(), 30);
  EXPECT_TRUE(m.AutoScaleStructure());
}

TEST(DrawMolecule, RectResizeCentresOneAtomAndKeepsEmptyMolecule) {
  TDrawMolecule m;
  // With no atoms there is nothing to fit, and the call just returns the default font height.
  EXPECT_FLOAT_EQ(m.RectResize(0, 0, 100, 50, false), -12);
  Build(m, {{6, 7, 9}}, {});
  m.SetFontScaling(true);
  // A single atom has no extent to scale, so it goes to the middle of the rectangle, (10 + 110) /
  // 2 = 60 and (20 + 60) / 2 = 40, and the font height stays at -12 even with font scaling on.
  EXPECT_FLOAT_EQ(m.RectResize(10, 20, 110, 60, false), -12);
  EXPECT_FLOAT_EQ(m.FAtom->RX(1), 60);
  EXPECT_FLOAT_EQ(m.FAtom->RY(1), 40);
  // Automatic scaling off: nothing moves.
  Build(m, {{6, 1, 1}, {6, 2, 2}}, {{1, 2}});
  m.SetAutoScaleStructure(false);
  EXPECT_FLOAT_EQ(m.RectResize(0, 0, 100, 100, false), -12);
  EXPECT_FLOAT_EQ(m.FAtom->RX(2), 2);
}

TEST(DrawMolecule, RectResizeFitsBoxAndStoresMapping) {
  TDrawMolecule m;
  // A horizontal line of atoms: the x ratio decides, centred vertically.
  Build(m, {{6, 0, 5}, {6, 1, 5}, {6, 2, 5}}, {{1, 2}, {2, 3}});
  // The structure is 2 wide and 0 high, so the factor is 200 / 2 = 100. FRText holds the inverse,
  // 0.01 structure units per pixel.
  m.RectResize(0, 0, 200, 100, false);
  EXPECT_FLOAT_EQ(m.FAtom->RX(1), 0);
  EXPECT_FLOAT_EQ(m.FAtom->RX(3), 200);
  EXPECT_FLOAT_EQ(m.FAtom->RY(2), 50);
  EXPECT_FLOAT_EQ(m.FRText, 0.01f);
  // Equal ratios choose the height branch: the structure fills the height.
  Build(m, {{6, 0, 0}, {6, 2, 1}}, {{1, 2}});
  // Both ratios are 10 here (20 / 2 and 10 / 1), so this pins down the tie.
  m.RectResize(0, 0, 20, 10, false);
  EXPECT_FLOAT_EQ(m.FAtom->RY(1), 0);
  EXPECT_FLOAT_EQ(m.FAtom->RY(2), 10);
  EXPECT_FLOAT_EQ(m.FCorrYText, 0);
  // XMin >= XMax is treated as one unit wide.
  Build(m, {{6, 0, 0}, {6, 0, 4}}, {{1, 2}});
  // The bond is vertical, so its height sets the scale, 40 / 4 = 10, and x is centred in the
  // one-unit strip from 49 to 50.
  m.RectResize(50, 0, 50, 40, false);
  EXPECT_FLOAT_EQ(m.FAtom->RX(1), 49.5f);
  EXPECT_FLOAT_EQ(m.FAtom->RY(2), 40);
}

TEST(DrawMolecule, FontScalingFollowsBondLengthWithinLimits) {
  struct Case {
    float bond;
    int height;
  } cases[] = {{24, -12}, {12, -6}, {48, -20}, {6, -4}};
  // The height is -12 * bond / 24, kept between 4 and 20 in size: 48 would give -24 and stops at
  // -20, 6 would give -3 and stops at -4.
  for (const Case& c : cases) {
    TDrawMolecule m;
    Build(m, {{6, 0, 0}, {6, c.bond, 0}}, {{1, 2}});
    m.SetFontScaling(true);
    // Sets the unchanged base font once more, now that the bond and the scaling flag are in place,
    // before the scaled height is read.
    m.SetStructureLogFont(m.StructureLogFont());
    EXPECT_EQ(m.ScaledLogFont().lfHeight, c.height) << c.bond;
    EXPECT_EQ(m.StructureLogFont().lfHeight, -12) << "reading gives the base height";
  }
}

TEST(DrawMolecule, CheckSyntaxMarksOverValentAtoms) {
  TDrawMolecule m;
  // C with five single bonds is coloured; O+ with three bonds and B- with four pass.
  Build(m, {{6, 0, 0}, {6, 1, 0}, {6, -1, 0}, {6, 0, 1}, {6, 0, -1}, {6, 1, 1}}, {{1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}});
  EXPECT_FALSE(m.CheckSyntax());
  EXPECT_EQ(m.FAtom->ABColor(1), static_cast<uint32_t>(clRed));
  EXPECT_EQ(m.FAtom->ABColor(2), clDefaultColor);
  Build(m, {{8, 0, 0, 1}, {6, 1, 0}, {6, -1, 0}, {6, 0, 1}}, {{1, 2}, {1, 3}, {1, 4}});
  EXPECT_TRUE(m.CheckSyntax());
  Build(m, {{5, 0, 0, -1}, {6, 1, 0}, {6, -1, 0}, {6, 0, 1}, {6, 0, -1}}, {{1, 2}, {1, 3}, {1, 4}, {1, 5}});
  EXPECT_TRUE(m.CheckSyntax());
  // N+ with four bonds passes; neutral N with four bonds fails without colour.
  Build(m, {{7, 0, 0, 1}, {6, 1, 0}, {6, -1, 0}, {6, 0, 1}, {6, 0, -1}}, {{1, 2}, {1, 3}, {1, 4}, {1, 5}});
  EXPECT_TRUE(m.CheckSyntax());
  // The same four bonds exceed the valence of nitrogen once the charge is gone.
  m.FAtom->SetNC(1, 0);
  EXPECT_FALSE(m.CheckSyntax());
  EXPECT_EQ(m.FAtom->ABColor(1), clDefaultColor);
  // Aromatic ring carbons with a substituent reach exactly 4.
  Build(m, {{6, 0, 0}, {6, 1, 0}, {6, 2, 0}, {6, 2, 1}, {6, 1, 1}, {6, 0, 1}, {6, -1, 0}},
        {{1, 2, 4}, {2, 3, 4}, {3, 4, 4}, {4, 5, 4}, {5, 6, 4}, {6, 1, 4}, {1, 7}});
  // Two aromatic bonds at 1.5 each and the single bond add up to 4, which is still allowed for
  // carbon.
  EXPECT_TRUE(m.CheckSyntax());
}

TEST(DrawMolecule, CopyAllOptions) {
  TDrawMolecule a, b;
  // A null source is accepted and leaves the defaults alone.
  b.CopyAllOptions(nullptr);
  EXPECT_EQ(b.FIOPT1, hs_On);
  a.FIOPT1 = hs_Off;
  a.FIOPT4 = true;
  a.FReferenceColor[2] = clBlue;
  a.FSAngle = 7;
  a.fAddMargins = false;
  LOGFONT lf = a.StructureLogFont();
  lf.lfHeight = -20;
  a.SetStructureLogFont(lf);
  b.CopyAllOptions(&a);
  EXPECT_EQ(b.FIOPT1, hs_Off);
  EXPECT_TRUE(b.FIOPT4);
  EXPECT_EQ(b.FReferenceColor[2], clBlue);
  EXPECT_FLOAT_EQ(b.FSAngle, 7);
  EXPECT_EQ(b.FontHeight(), -20);
  EXPECT_TRUE(b.fAddMargins) << "margins are not copied";
}

TEST(DrawMolecule, ScaleBondLengthPlacesWithMargins) {
  TDrawMolecule m;
  Build(m, {{6, 0, 0}, {6, 2, 0}}, {{1, 2}});
  double w = 0, h = 0;
  // The size arguments are both input and output. The bond grows from 2 to 20, and 14 is added on
  // the left and on the right, hence 48.
  m.scaleBondLength(20, w, h);
  EXPECT_DOUBLE_EQ(w, 20 + 28);
  EXPECT_DOUBLE_EQ(h, 16);
  EXPECT_FLOAT_EQ(m.FAtom->RX(1), 14);
  EXPECT_FLOAT_EQ(m.FAtom->RY(1), 6);
  // A larger incoming size is kept and the picture centred in it.
  w = 100;
  h = 40;
  // The surplus is split evenly: (100 - 48) / 2 = 26 in x and (40 - 16) / 2 = 12 in y.
  m.scaleBondLength(20, w, h);
  EXPECT_DOUBLE_EQ(w, 100);
  EXPECT_FLOAT_EQ(m.FAtom->RX(1), 14 + 26);
  EXPECT_FLOAT_EQ(m.FAtom->RY(1), 6 + 12);
}
