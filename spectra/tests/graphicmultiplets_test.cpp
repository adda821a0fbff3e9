// Multiplet labels over a plot: labels from descriptions and chains, bracketed remarks, labels that
// would cross the edge, the lines to the peaks, picking a label, highlighting the selected ones and
// the inverting pen.
#include "spectra/graphicmultiplets.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/graphics/bitmap.h"
#include "spectra/tests/recorder.h"

namespace {

void Combine(TMultipletList& list, std::initializer_list<int32_t> ids) {
  TInt32List idList;
  for (int32_t id : ids) idList.Add(id);
  list.CombineMultiplets(idList);
}

// At 400 MHz: peaks 1 to 6 around 2.0 ppm, a singlet at 7.0 (7), the triplets 8 and 9 and the
// doublet of triplets 10 at 2.0.
void DoubletOfTriplets(TMultipletList& list) {
  list.SetNMRFrequency(400);
  for (float p : {1.95f, 1.96f, 1.97f, 2.03f, 2.04f, 2.05f, 7.0f}) list.AddPeak(p, 100, nullptr);
  Combine(list, {1, 2, 3});
  Combine(list, {4, 5, 6});
  Combine(list, {8, 9});
}

constexpr int32_t Doublet = 10, Singlet = 7;

struct TStripCase {
  const char* Name;
  const char* Text;
  const char* Stripped;
};

void PrintTo(const TStripCase& c, std::ostream* os) {
  *os << c.Name;
}

class StripBrackets : public testing::TestWithParam<TStripCase> {};

TEST_P(StripBrackets, Case) {
  AnsiString s = GetParam().Text;
  TGraphicMultipletList::StripBracketedText(s);
  EXPECT_EQ(s, GetParam().Stripped);
}

const TStripCase StripCases[] = {
    {"RemarkRemoved", "dd (2H)", "dd "},
    {"InnermostFirst", "t{d[q]}x", "tx"},
    {"ClosingWithoutOpeningIsStarred", "d(t)]", "*d]*"},
    {"OpeningWithoutClosingStays", "d(t", "d[t"},
    {"NothingToStrip", "m", "m"},
};

INSTANTIATE_TEST_SUITE_P(Labels, StripBrackets, testing::ValuesIn(StripCases),
                         [](const auto& test) { return std::string(test.param.Name); });

TEST(GraphicMultiplets, PositionsMapWithTheLeftValueOnTheLeftEdge) {
  const TRect r{10, 0, 110, 50};
  EXPECT_EQ(TGraphicMultipletList::PositionToPixel(r, 10, 0, 10), 10);
  EXPECT_EQ(TGraphicMultipletList::PositionToPixel(r, 10, 0, 0), 110);
  EXPECT_EQ(TGraphicMultipletList::PositionToPixel(r, 10, 0, 7.5f), 35);
  EXPECT_EQ(TGraphicMultipletList::PositionToPixel(r, 0, 10, 7.5f), 85);
}

TEST(GraphicMultiplets, LabelsAndLinesToThePeaks) {
  TGraphicMultipletList list;
  DoubletOfTriplets(list);
  list.SetNewDescription(Singlet, "s (CHCl3)");
  const TRect r{0, 0, 1000, 300};
  TRecorder rec;
  list.DrawMultiplets(&rec.Canvas, r, 10, 0);  // 10 ppm at the left: 100 pixels a ppm
  ASSERT_EQ(rec.Device.Texts.size(), 2u);
  EXPECT_EQ(rec.Device.Texts[0].Text, "s ");  // list order: the singlet was added first
  EXPECT_EQ(rec.Device.Texts[1].Text, "DT");
  const auto& rects = list.MultipletRects();
  ASSERT_EQ(rects.size(), 2u);
  const int32_t textHeight = rec.Canvas.TextHeight("A");
  const int32_t w = rec.Canvas.TextWidth("DT");
  EXPECT_EQ(rects[1].ID, Doublet);
  EXPECT_EQ(rects[1].Text, "DT");
  EXPECT_EQ(rects[1].Left, 800 - w / 2);
  EXPECT_EQ(rects[1].Right, 800 + w / 2);
  EXPECT_EQ(rects[1].Top, 2);
  EXPECT_EQ(rects[1].Bottom, 2 + textHeight);
  // Six peaks, each a slanted line from the label and a vertical one down to the bottom.
  std::vector<int32_t> bottoms;
  for (const auto& s : rec.Device.Segments)
    if (s.B.Y == 300) bottoms.push_back(s.B.X);
  EXPECT_EQ(bottoms, (std::vector<int32_t>{300, 805, 804, 803, 797, 796, 795}));
  for (const auto& s : rec.Device.Segments)
    if (s.B.Y != 300) {
      EXPECT_EQ(s.A.Y, 4 + textHeight);
      EXPECT_EQ(s.B.Y, 22 + textHeight);
    }
  EXPECT_EQ(rec.Device.Segments.front().Color, RGB(255, 255, 0));
  EXPECT_EQ(rec.Canvas.Pen()->Mode(), pmCopy);
  EXPECT_EQ(rec.Canvas.Pen()->Color(), clBlack);
}

TEST(GraphicMultiplets, LabelCrossingTheEdgeIsLeftOut) {
  TGraphicMultipletList list;
  DoubletOfTriplets(list);
  TRecorder rec;
  list.DrawMultiplets(&rec.Canvas, TRect{0, 0, 1000, 300}, 7.02f, -3);  // the singlet's label at x 2
  ASSERT_EQ(rec.Device.Texts.size(), 1u);
  EXPECT_EQ(rec.Device.Texts[0].Text, "DT");
  ASSERT_EQ(list.MultipletRects().size(), 1u);
  for (const auto& s : rec.Device.Segments) EXPECT_GT(s.B.X, 400);
}

TEST(GraphicMultiplets, PickingALabelAndHighlightingTheSelection) {
  TGraphicMultipletList list;
  DoubletOfTriplets(list);
  const TRect r{0, 0, 1000, 300};
  TRecorder rec;
  list.DrawMultiplets(&rec.Canvas, r, 10, 0);
  // The doublet's label is centred at pixel 800 (2.0 ppm); the singlet's at 300.
  EXPECT_EQ(list.ChangeSelection(r, 10, 0, 1.95f, 5), Doublet);
  EXPECT_EQ(list.ChangeSelection(r, 10, 0, 1.94f, 5), 0);
  EXPECT_EQ(list.ChangeSelection(r, 10, 0, 6.9f, 10), Singlet);

  TInt32List ids;
  ids.Add(Doublet);
  list.SetSelectedIDs(&ids);
  TInt32List back;
  list.GetSelectedIDs(back);
  EXPECT_EQ(back.Count(), 1);
  TRecorder selected;
  list.DrawSelected(&selected.Canvas);
  ASSERT_EQ(selected.Device.Texts.size(), 1u);
  EXPECT_EQ(selected.Device.Texts[0].Text, "DT");
  EXPECT_EQ(selected.Canvas.Font()->Color(), clBlue);
  EXPECT_EQ(selected.Canvas.Brush()->Color(), clYellow);
  list.ClearSelected(&selected.Canvas);
  EXPECT_EQ(selected.Canvas.Font()->Color(), clBlack);
  EXPECT_EQ(selected.Canvas.Brush()->Color(), clWhite);
  list.ClearList();
  list.GetSelectedIDs(back);
  EXPECT_EQ(back.Count(), 0);
}

// On a bitmap: the selected label in blue on yellow, the lines yellow on white, and drawing the
// same lines twice gives the background back.
TEST(GraphicMultiplets, InvertingPenOnABitmap) {
  TGraphicMultipletList list;
  DoubletOfTriplets(list);
  TInt32List ids;
  ids.Add(Doublet);
  list.SetSelectedIDs(&ids);
  TBitmap bitmap;
  bitmap.SetSize(1000, 300);
  TCanvas* canvas = bitmap.Canvas();
  canvas->Brush()->SetColor(clWhite);
  canvas->FillRect(TRect{0, 0, 1000, 300});
  const TRect r{0, 0, 1000, 300};
  list.DrawMultiplets(canvas, r, 10, 0);
  EXPECT_EQ(canvas->Pixels(300, 200), clYellow);  // the singlet's line
  const TMultipletRect& label = list.MultipletRects()[1];
  int yellow = 0, blue = 0;
  for (int x = label.Left; x < label.Right; ++x)
    for (int y = label.Top; y < label.Bottom; ++y) {
      const TColor c = canvas->Pixels(x, y);
      yellow += c == clYellow;
      // Smoothed text has few pixels of its exact colour.
      blue += GetBValue(c) > 150 && GetRValue(c) < 100 && GetGValue(c) < 100;
    }
  EXPECT_GT(yellow, 20);
  EXPECT_GT(blue, 5);
  list.DrawMultiplets(canvas, r, 10, 0);
  EXPECT_EQ(canvas->Pixels(300, 200), clWhite);
}

}  // namespace
