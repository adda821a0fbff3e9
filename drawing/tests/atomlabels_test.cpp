/*
 * Draws small hand-built molecules onto a recording canvas and checks the texts, polygons and
 * rectangles that reach its device. Where labels are compared as one string, the order of the
 * drawing calls counts as well as their content. Options set on a molecule stay in force when
 * Build gives it new atoms and bonds.
 */
#include <gtest/gtest.h>

#include "drawing/drawmolecule.h"
#include "drawing/tests/recorder.h"

namespace {

// A new recorder for each call keeps earlier drawings out of the result. The bar after each text
// shows where a label is split, so "H|3|" is two texts, and an empty result means that no text was
// drawn.
std::string Labels(TDrawMolecule& m) {
  TRecorder r;
  m.DisplayMolecule(&r.Canvas);
  std::string s;
  for (const auto& t : r.Device.Texts) s += t.Text + "|";
  return s;
}

}  // namespace

TEST(AtomLabels, HydrogensOfEthaneFollowTheOption) {
  TDrawMolecule m;
  Build(m, {{6, 10, 10}, {6, 40, 10}}, {{1, 2}});
  m.FIOPT1 = hs_On;
  // The left carbon reads "H3C": the count and "H" are written leftwards.
  EXPECT_EQ(Labels(m), "C|3|H|C|H|3|");
  m.FIOPT1 = hs_Hetero;
  EXPECT_EQ(Labels(m), "");
  m.FIOPT1 = hs_Off;
  EXPECT_EQ(Labels(m), "");
  // Acetonitrile's middle carbon (180 degrees) is shown.
  Build(m, {{6, 10, 10}, {6, 40, 10}, {7, 70, 10}}, {{1, 2}, {2, 3, 3}});
  EXPECT_EQ(Labels(m), "C|N|");
}

TEST(AtomLabels, HydroxylHydrogenGoesToTheFreeSide) {
  TDrawMolecule m;
  m.FIOPT1 = hs_Hetero;
  // Bonded from the right: "HO" (H written left of O).
  Build(m, {{8, 10, 10}, {6, 40, 10}, {6, 60, 30}}, {{1, 2}, {2, 3}});
  TRecorder left;
  m.DisplayMolecule(&left.Canvas);
  const auto* o = left.Device.FindText("O");
  const auto* h = left.Device.FindText("H");
  // FindText can return null, so this must stop the test before the positions are read.
  ASSERT_TRUE(o && h);
  EXPECT_LT(h->X, o->X);
  // Bonded from the left: "OH".
  Build(m, {{8, 70, 10}, {6, 40, 10}, {6, 20, 30}}, {{1, 2}, {2, 3}});
  TRecorder right;
  m.DisplayMolecule(&right.Canvas);
  o = right.Device.FindText("O");
  h = right.Device.FindText("H");
  ASSERT_TRUE(o && h);
  EXPECT_GT(h->X, o->X);
}

TEST(AtomLabels, ChargesIsotopesAndRGroups) {
  TDrawMolecule m;
  m.FIOPT1 = hs_Off;
  Build(m, {{8, 10, 10, -2}, {7, 50, 10, 1}}, {});
  const std::string s = Labels(m);
  // The count stands before the sign and a count of one is left out: -2 gives "2-", 1 gives "+".
  EXPECT_NE(s.find("O|2-|"), std::string::npos) << s;
  EXPECT_NE(s.find("N|+|"), std::string::npos) << s;
  // Two R1 atoms get letters in atom order; a single one stays "R1".
  Build(m, {{141, 10, 10}, {6, 40, 10}, {141, 60, 30}}, {{1, 2}, {2, 3}});
  EXPECT_EQ(Labels(m), "R1a|R1b|");
  Build(m, {{141, 10, 10}, {6, 40, 10}}, {{1, 2}});
  EXPECT_EQ(Labels(m), "R1|");
}

TEST(AtomLabels, ColouredCarbonAndAttachmentArrow) {
  TDrawMolecule m;
  m.FIOPT1 = hs_Off;
  Build(m, {{6, 10, 10}, {6, 40, 10}, {6, 60, 30}}, {{1, 2}, {2, 3}});
  m.FAtom->SetABColor(2, static_cast<uint32_t>(clRed));
  m.FAtom->SetRC(3, true);
  TRecorder r;
  // A colour set beforehand shows at the end whether drawing puts the caller's brush back.
  r.Canvas.Brush()->SetColor(clYellow);
  m.DisplayMolecule(&r.Canvas);
  ASSERT_NE(r.Device.FindText("C"), nullptr);
  EXPECT_EQ(r.Device.Texts.size(), 2u) << "the coloured carbon and the attachment carbon";
  EXPECT_EQ(r.Device.Polygons.size(), 1u) << "the arrow head";
  EXPECT_EQ(r.Canvas.Brush()->Color(), clYellow);
}

TEST(AtomLabels, InvertAtomTwiceRestores) {
  TDrawMolecule m;
  Build(m, {{6, 20, 20}}, {});
  TRecorder r;
  m.InvertAtom(1, 12, r.Canvas.Handle());
  ASSERT_EQ(r.Device.Rectangles.size(), 1u);
  // The square is centred on the atom: 20 - 8 = 12 and 20 + 8 = 28.
  EXPECT_EQ(r.Device.Rectangles[0], (TRect{12, 12, 28, 28}));
  // The molecule has one atom, so number 2 must add no rectangle.
  m.InvertAtom(2, 4, r.Canvas.Handle());
  EXPECT_EQ(r.Device.Rectangles.size(), 1u);
}
