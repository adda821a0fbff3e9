// Real structures drawn on screen canvases, bitmaps and metafiles, checked for their geometry.
// Set ZARN_DRAWING_PNG_DIR to a folder to get the pictures as PNG files for a look.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <cstdlib>

#include "drawing/drawmolecule.h"
#include "drawing/tests/recorder.h"
#include "molecule/grouplib.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/emfplayer.h"
#include "platform/graphics/metafile.h"

namespace {

// Does nothing when the variable is unset or empty, so the tests write no files by default.
void SavePng(const QImage& image, const std::string& name) {
  const char* dir = std::getenv("ZARN_DRAWING_PNG_DIR");
  if (dir == nullptr || *dir == 0) return;
  std::string file = std::string(dir) + "/" + name + ".png";
  for (char& c : file)
    if (c == ' ') c = '_';
  image.save(QString::fromStdString(file));
}

// Counts by grey value, so coloured labels can count too: pure red has qGray 87 and is dark,
// yellow has 215 and is not.
int DarkPixels(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); y++)
    for (int x = 0; x < image.width(); x++) n += qGray(image.pixel(x, y)) < 128;
  return n;
}

// Whether the segment a-b passes through the inside of box.
bool SegmentCrossesBox(QPointF a, QPointF b, const QRectF& box) {
  // Tests 201 evenly spaced points, both ends included, rather than solving for the intersection.
  // On a bond of 200 pixels they lie one pixel apart, so a shorter cut across a corner can go
  // unnoticed.
  for (int i = 0; i <= 200; i++) {
    const QPointF p = a + (b - a) * (i / 200.0);
    if (box.contains(p)) return true;
  }
  return false;
}

// Benzoic acid drawn with a COOH group on the ring, and polyethylene as a repeating unit.
std::unique_ptr<TDrawMolecule> GroupAndPolymer(bool polymer) {
  auto m = std::make_unique<TDrawMolecule>();
  if (!polymer) {
    Build(*m, {{6, 0, 0}, {6, 0.87f, 0.5f}, {6, 0.87f, 1.5f}, {6, 0, 2}, {6, -0.87f, 1.5f}, {6, -0.87f, 0.5f},
               {naGroup, 1.73f, 0}},
          {{1, 2, 2}, {2, 3}, {3, 4, 2}, {4, 5}, {5, 6, 2}, {6, 1}, {2, 7}});
    TSingleAtom g = m->FAtom->Data(7);
    // The lookup by name needs the group library file set in SetUpTestSuite, so this molecule must
    // be built inside the fixture. Data is edited as a local record and takes effect through
    // SetData.
    g.GroupID = static_cast<uint16_t>(GroupLibIndex("COOH"));
    m->FAtom->SetData(7, g);
    m->FAtom->SetNV(7, 1);
    m->DefineConn();
    return m;
  }
  Build(*m, {{6, 0, 0}, {6, 0.87f, 0.5f}}, {{1, 2}});
  TSingleBracket br{};
  TBracketArray::BracketZero(br);
  br.BTYPE = 16;
  // This character is the text "n" that the label test looks for.
  br.GroupNo = 'n';
  br.BOND1[0] = 1;
  br.BOND2[0] = 2;
  m->FBrackets->Append(&br, 1);
  return m;
}

class Structures : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Any library loaded earlier in the same process is dropped before the file name is set, so
    // the groups come from this file.
    FreeGroupLibrary();
    SetGroupLibraryFileName(ZARN_TARVIK_PATH);
  }
  static void TearDownTestSuite() { FreeGroupLibrary(); }

  std::vector<std::pair<std::string, std::unique_ptr<TDrawMolecule>>> All() {
    auto list = LoadStructures();
    list.emplace_back("benzoic acid group", GroupAndPolymer(false));
    list.emplace_back("polyethylene", GroupAndPolymer(true));
    return list;
  }
};

}  // namespace

TEST_F(Structures, ScreenGeometry) {
  auto list = All();
  // Two of the eight are added by All, so LoadStructures has to deliver six.
  ASSERT_EQ(list.size(), 8u);
  for (auto& [name, source] : list) {
    SCOPED_TRACE(name);
    TDrawMolecule m;
    m.MoleculeCopy(source.get());
    m.FIOPT1 = hs_Hetero;
    m.RectResize(30, 30, 370, 270, false);
    TRecorder r;
    m.DisplayMolecule(&r.Canvas);
    const float avg = m.AverageBondLength();
    for (uint32_t b = 1; b <= m.FBond->NBonds(); b++) {
      // The limits are relative to the average because RectResize sets the scale: with an average
      // of 40 pixels, bonds from 24 to 60 pass.
      EXPECT_GT(m.BondLength(static_cast<uint16_t>(b)), 0.6f * avg);
      EXPECT_LT(m.BondLength(static_cast<uint16_t>(b)), 1.5f * avg);
    }
    // Every label lies on its atom and no bond of another atom crosses it.
    m.SetFont(&r.Canvas);
    int labels = 0;
    for (const auto& t : r.Device.Texts) {
      const TSize sz = r.Canvas.TextExtent(t.Text);
      // The box is 2 pixels smaller than the text on each side, so a bond that only grazes the
      // edge of a label is accepted.
      const QRectF box(t.X + 2, t.Y + 2, sz.cx - 4, sz.cy - 4);
      for (uint32_t a = 1; a <= m.FAtom->NAtoms(); a++) {
        const QPointF p(m.FAtom->RX(a), m.FAtom->RY(a));
        // A text belongs to the atom whose position lies in its full rectangle. Texts that cover
        // no atom, and hydrogens written separately, are left out.
        if (!QRectF(t.X, t.Y, sz.cx, sz.cy).contains(p) || t.Text == "H") continue;
        labels++;
        for (uint32_t b = 1; b <= m.FBond->NBonds(); b++) {
          const uint16_t a1 = m.FBond->AT(b, 1), a2 = m.FBond->AT(b, 2);
          // The atom's own bonds run up to its label and would be reported as crossings.
          if (a1 == a || a2 == a) continue;
          EXPECT_FALSE(SegmentCrossesBox({m.FAtom->RX(a1), m.FAtom->RY(a1)}, {m.FAtom->RX(a2), m.FAtom->RY(a2)}, box))
              << t.Text << " crossed by bond " << b;
        }
      }
    }
    if (name == "caffeine") {
      // Caffeine has four nitrogens and two oxygens, all labelled under hs_Hetero. Without this
      // count the crossing check would also pass if no text were matched to an atom.
      EXPECT_GE(labels, 6);
    }
  }
}

TEST_F(Structures, LabelsOfGroupsChargesAndBrackets) {
  // The temporary list from All lives until the loop ends, so the references into it stay valid.
  for (auto& [name, m] : All()) {
    TDrawMolecule d;
    d.MoleculeCopy(m.get());
    d.FIOPT1 = hs_Hetero;
    d.RectResize(30, 30, 370, 270, false);
    TRecorder r;
    d.DisplayMolecule(&r.Canvas);
    if (name == "benzoic acid group") {
      EXPECT_NE(r.Device.FindText("COOH"), nullptr);
    }
    if (name == "sodium acetate") {
      EXPECT_NE(r.Device.FindText("Na"), nullptr);
      EXPECT_NE(r.Device.FindText("+"), nullptr);
      EXPECT_NE(r.Device.FindText("-"), nullptr);
    }
    if (name == "polyethylene") {
      EXPECT_NE(r.Device.FindText("n"), nullptr);
      EXPECT_NE(r.Device.FindText("*"), nullptr);
    }
  }
  // The group attached from the right is written in its other form, ending at the atom.
  auto g = GroupAndPolymer(false);
  // Negating x moves the group from 1.73 to -1.73, left of the ring, so its bond now arrives from
  // the right. RectResize must follow, to bring the negative coordinates back into the drawing
  // area.
  for (uint32_t i = 1; i <= g->FAtom->NAtoms(); i++) g->FAtom->SetRX(i, -g->FAtom->RX(i));
  g->RectResize(30, 30, 370, 270, false);
  TRecorder r;
  g->DisplayMolecule(&r.Canvas);
  EXPECT_NE(r.Device.FindText("HOOC"), nullptr);
}

TEST_F(Structures, BitmapsAndMetafiles) {
  for (auto& [name, source] : All()) {
    SCOPED_TRACE(name);
    TDrawMolecule m;
    m.MoleculeCopy(source.get());
    m.FIOPT1 = hs_Hetero;
    TBitmap bmp;
    bmp.SetSize(400, 300);
    m.RectResize(30, 30, 370, 270, false);
    m.DisplayMolecule(bmp.Canvas());
    EXPECT_GT(DarkPixels(bmp.Image()), 50);
    SavePng(bmp.Image(), name + " screen");

    // A 4 x 3 inch metafile in units of 0.01 mm, played back onto a bitmap.
    TDrawMolecule w;
    // Starts again from the source, because m has already been scaled to the screen rectangle.
    w.MoleculeCopy(source.get());
    w.FIOPT1 = hs_Hetero;
    TMetafile mf;
    mf.SetMMWidth(4 * 2540);
    mf.SetMMHeight(3 * 2540);
    {
      // The canvas lives in its own block so that it is destroyed, and the recording finished,
      // before mf.Data() is read.
      TMetafileCanvas canvas(&mf, nullptr);
      HDC dc = canvas.Handle();
      // The mapping mode has to come first, as GDI ignores window and viewport extents in the
      // fixed-scale modes. Here 2540 units, one inch, map to 96 pixels, so the 10160 by 7620
      // window covers 384 by 288.
      SetMapMode(dc, MM_ANISOTROPIC);
      SetWindowExtEx(dc, 4 * 2540, 3 * 2540);
      SetViewportExtEx(dc, 4 * 96, 3 * 96);
      w.MetafileSave(&canvas, 0, 0, 4, 3, nullptr, -300, false, 0);
    }
    TEmfHeader header;
    ASSERT_TRUE(ReadEmfHeader(mf.Data(), header));
    // Even an empty metafile has a header and an end record, so the count must be well above 2 to
    // show that drawing calls were recorded.
    EXPECT_GT(header.Records, 10u);
    TBitmap played;
    // 800 by 600 keeps the 4 to 3 ratio of the metafile, so the playback is not distorted.
    played.SetSize(800, 600);
    played.Canvas()->StretchDraw(TRect{0, 0, 800, 600}, &mf);
    EXPECT_GT(DarkPixels(played.Image()), 100);
    SavePng(played.Image(), name + " metafile");

    TBitmap rendered;
    // Takes the source itself, which m and w left unchanged by working on copies. No size is set
    // on the bitmap beforehand.
    RenderStructureBitmap(*source, rendered, 1);
    EXPECT_GT(DarkPixels(rendered.Image()), 100);
    SavePng(rendered.Image(), name + " rendered");
  }
}
