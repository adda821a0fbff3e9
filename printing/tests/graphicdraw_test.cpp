// What the graphic print objects draw: the figure of each shape kind and the chosen sides of an
// outline as recorded into an enhanced metafile, a circle and a cut text line on a bitmap.
#include <gtest/gtest.h>

#include <cstring>

#include "core/undef.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/emfformat.h"
#include "platform/graphics/metafile.h"
#include "printing/outlineobject.h"
#include "printing/shapeobject.h"
#include "printing/spectrumobject.h"
#include "printing/textlabelobject.h"

namespace {

std::string I32(int32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
  return s;
}

// One metafile record as the recorder writes it: type, size, parameters.
std::string Record(uint32_t type, std::initializer_list<int32_t> values) {
  std::string s = I32(static_cast<int32_t>(type)) + I32(static_cast<int32_t>(8 + 4 * values.size()));
  for (int32_t v : values) s += I32(v);
  return s;
}

std::string Recorded(TGraphicObject& o) {
  TMetafile mf;
  {
    TMetafileCanvas canvas(&mf, nullptr);
    o.Draw(&canvas, nullptr);
  }
  return mf.Data();
}

struct TShapeCase {
  const char* Name;
  TShapeType Shape;
  int32_t PenWidth;
  std::string Figure;
};

// A 100 x 60 pixel rectangle (10 pixels per centimetre).
TEST(GraphicObjectDraw, EachShapeKindDrawsItsFigure) {
  const std::vector<TShapeCase> cases{
      {"rectangle", stRectangle, 0, Record(EMR_RECTANGLE, {0, 0, 100, 60})},
      {"square centred", stSquare, 0, Record(EMR_RECTANGLE, {20, 0, 80, 60})},
      {"rounded rectangle", stRoundRect, 0, Record(EMR_ROUNDRECT, {0, 0, 100, 60, 15, 15})},
      {"rounded square", stRoundSquare, 0, Record(EMR_ROUNDRECT, {20, 0, 80, 60, 15, 15})},
      {"ellipse", stEllipse, 0, Record(EMR_ELLIPSE, {0, 0, 100, 60})},
      {"circle", stCircle, 0, Record(EMR_ELLIPSE, {20, 0, 80, 60})},
      {"ellipse inside a wide pen", stEllipse, 3, Record(EMR_ELLIPSE, {1, 1, 99, 59})},
      {"circle inside a wide pen", stCircle, 3, Record(EMR_ELLIPSE, {21, 1, 79, 59})},
  };
  for (const auto& c : cases) {
    TPrimitiveGraphicObject o;
    o.SetData(20, 30, 0, 0, 10, 6, 10, 12, nullptr);
    o.SetShape(c.Shape);
    o.ShapePen()->SetWidth(c.PenWidth);
    EXPECT_NE(Recorded(o).find(c.Figure), std::string::npos) << c.Name;
  }
}

TEST(GraphicObjectDraw, CircleWithAThinPenIsTheCentredSquaresCircle) {
  TPrimitiveGraphicObject o;
  o.SetData(20, 30, 0, 0, 10, 6, 10, 12, nullptr);
  o.SetShape(stCircle);
  o.ShapePen()->SetWidth(0);
  o.ShapeBrush()->SetColor(clRed);
  TBitmap bitmap;
  bitmap.SetSize(100, 60);
  o.Draw(bitmap.Canvas(), nullptr);
  TCanvas* c = bitmap.Canvas();
  EXPECT_EQ(c->Pixels(50, 30), clRed);
  EXPECT_EQ(c->Pixels(50, 3), clRed);
  EXPECT_EQ(c->Pixels(23, 30), clRed);
  EXPECT_EQ(c->Pixels(76, 30), clRed);
  // Outside the circle, where an ellipse over the whole rectangle would have filled.
  EXPECT_EQ(c->Pixels(15, 30), clWhite);
  EXPECT_EQ(c->Pixels(85, 30), clWhite);
  EXPECT_EQ(c->Pixels(24, 4), clWhite);
}

// The lines of a metafile, each written as Line gives it: every move followed by the next draw.
std::string Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  return "(" + std::to_string(x1) + "," + std::to_string(y1) + ")-(" + std::to_string(x2) + "," +
         std::to_string(y2) + ") ";
}

int32_t At(const std::string& data, size_t at) {
  uint32_t v;
  std::memcpy(&v, data.data() + at, 4);
  return static_cast<int32_t>(v);
}

std::string Lines(const std::string& emf) {
  std::string lines;
  int32_t x = 0, y = 0;
  for (size_t at = 0; at + 8 <= emf.size();) {
    const auto type = static_cast<uint32_t>(At(emf, at));
    const auto size = static_cast<size_t>(At(emf, at + 4));
    if (size < 8) break;
    if (type == EMR_MOVETOEX) {
      x = At(emf, at + 8);
      y = At(emf, at + 12);
    } else if (type == EMR_LINETO) {
      lines += Line(x, y, At(emf, at + 8), At(emf, at + 12));
      x = At(emf, at + 8);
      y = At(emf, at + 12);
    }
    at += size;
  }
  return lines;
}

struct TSides {
  bool Left, Right, Top, Bottom;
};

TEST(GraphicObjectDraw, OutlineDrawsExactlyTheChosenSides) {
  // Edges 1 to 9 cm at 10 pixels per centimetre with a 1-pixel pen: x and y from 10 to 88.
  const std::string left = Line(10, 10, 10, 88);
  const std::string right = Line(88, 10, 88, 88);
  const std::string top = Line(10, 10, 88, 10);
  const std::string bottom = Line(10, 88, 88, 88);
  const std::vector<TSides> cases{{true, true, true, true},    {true, false, false, false},
                                  {false, true, false, false}, {false, false, true, false},
                                  {false, false, false, true}, {true, false, false, true},
                                  {false, false, false, false}};
  for (const auto& s : cases) {
    TOutlineGraphicObject o;
    o.SetData(20, 30, 1, 1, 9, 9, 10, 12, nullptr);
    o.SetBorderPenWidth(0.1f);
    o.SetShowLeft(s.Left);
    o.SetShowRight(s.Right);
    o.SetShowTop(s.Top);
    o.SetShowBottom(s.Bottom);
    const std::string emf = Lines(Recorded(o));
    const std::string name =
        std::to_string(s.Left) + std::to_string(s.Right) + std::to_string(s.Top) + std::to_string(s.Bottom);
    EXPECT_EQ(emf.find(left) != std::string::npos, s.Left) << "left, sides " << name;
    EXPECT_EQ(emf.find(right) != std::string::npos, s.Right) << "right, sides " << name;
    EXPECT_EQ(emf.find(top) != std::string::npos, s.Top) << "top, sides " << name;
    EXPECT_EQ(emf.find(bottom) != std::string::npos, s.Bottom) << "bottom, sides " << name;
  }
}

bool Dark(TCanvas* c, int32_t x, int32_t y) {
  TColor p = c->Pixels(x, y);
  return (p & 0xFF) < 128 && ((p >> 8) & 0xFF) < 128 && ((p >> 16) & 0xFF) < 128;
}

bool DarkIn(TCanvas* c, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  for (int32_t y = y1; y < y2; ++y)
    for (int32_t x = x1; x < x2; ++x)
      if (Dark(c, x, y)) return true;
  return false;
}

TEST(GraphicObjectDraw, TextLinesAreCutToTheFrameWidthButNotToItsHeight) {
  // The frame is 60 x 20 pixels at (20, 20); five lines of a large font run below it.
  TTextLabelGraphicObject o;
  o.SetData(20, 30, 1, 1, 4, 2, 20, 12, nullptr);
  o.Font()->SetHeight(-24);
  o.Font()->SetColor(clBlack);
  for (const char* line : {"WWWWWWWWWWWWWWWWWWWW", "A", "B", "C", "D"}) o.Text()->Add(line);
  TBitmap bitmap;
  bitmap.SetSize(300, 200);
  o.Draw(bitmap.Canvas(), nullptr);
  TCanvas* c = bitmap.Canvas();
  EXPECT_FALSE(DarkIn(c, 82, 0, 300, 200)) << "nothing right of the frame";
  EXPECT_TRUE(DarkIn(c, 60, 20, 82, 34)) << "the long line is cut character by character";
  EXPECT_TRUE(DarkIn(c, 20, 60, 82, 200)) << "lines below the frame are written";
  // The canvas keeps the base part's font: the object's height scaled to the canvas.
  EXPECT_EQ(c->Font()->Height(), -13);
}

int32_t DarkCount(TCanvas* c, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  int32_t n = 0;
  for (int32_t y = y1; y < y2; ++y)
    for (int32_t x = x1; x < x2; ++x) n += Dark(c, x, y) ? 1 : 0;
  return n;
}

// A new spectrum object's intensity range is empty: its scales are drawn, its curve is not.
TEST(GraphicObjectDraw, SpectrumWithAnEmptyIntensityRangeDrawsOnlyItsScales) {
  auto data = std::make_unique<TSplineSpectrum>(UndefReal);
  TFloatListar x(50), y(50);
  for (uint32_t i = 1; i <= 50; ++i) {
    x.PutData(i, static_cast<float>(i));
    y.PutData(i, i % 10 == 0 ? 10.0f : 0.0f);
  }
  data->ChangeGraphics(&x, &y, nullptr, nullptr, nullptr, 0);
  auto draw = [&](float maxPerCent) {
    TSPGraphicObject o;
    o.SetData(20, 30, 0, 0, 20, 10, 20, 12, data.get());
    o.SetMaxIntensityPerCent(maxPerCent);
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(400, 200);
    o.Draw(bitmap->Canvas(), nullptr);
    return bitmap;
  };
  auto empty = draw(0);
  auto full = draw(100);
  // The X scale sits at the bottom in both; the curve fills the plot only with a range.
  EXPECT_GT(DarkCount(empty->Canvas(), 0, 150, 400, 200), 0);
  EXPECT_EQ(DarkCount(empty->Canvas(), 0, 0, 400, 120), 0);
  EXPECT_GT(DarkCount(full->Canvas(), 0, 0, 400, 120), 0);
}

}  // namespace
