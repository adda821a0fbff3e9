// The graph of a function field: its sampled Y range, the variable put into the equation, and the
// curve drawn column by column with gaps and hidden lines.
#include "records/functionspectrum.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>

#include "core/undef.h"
#include "core/virtarray.h"
#include "platform/graphics/bitmap.h"

namespace {

TEST(FunctionSpectrum, SineOverAPeriodSpansMinusOneToOne) {
  TFunctionSpectrum graph(UndefReal);
  int changes = 0;
  graph.SetOnChange([&](TObject*) { ++changes; });
  ASSERT_TRUE(graph.ChangeGraphics("SIN(X)", "x", 0, 6.283f, nullptr));
  EXPECT_EQ(graph.XName(), "X");
  EXPECT_EQ(changes, 1);
  float xs, yb, xe, yt;
  graph.GetBoundaries(xs, yb, xe, yt);
  EXPECT_FLOAT_EQ(xs, 0);
  EXPECT_FLOAT_EQ(xe, 6.283f);
  EXPECT_NEAR(yb, -1, 2e-3);
  EXPECT_NEAR(yt, 1, 2e-3);
  EXPECT_NEAR(graph.GetYValue(1.5707963f), 1, 1e-6);
  EXPECT_EQ(graph.GetYValue(-0.1f), UndefReal) << "left of the range";
  EXPECT_EQ(graph.GetYValue(6.3f), UndefReal) << "right of the range";
  float px = 1, py = 1;
  EXPECT_FALSE(graph.FindNearestPeak(px, py));
  EXPECT_FALSE(graph.IsEmpty());
  auto clone = graph.Clone();
  EXPECT_EQ(clone->GraphicType(), stFunction);
  EXPECT_NEAR(clone->GetYValue(1.5707963f), 1, 1e-6);
}

struct TVariableCase {
  const char* name;
  const char* equation;
  const char* variable;
  float x;
  float expected;  // UndefReal: the evaluation fails
};

class FunctionVariable : public testing::TestWithParam<TVariableCase> {};

TEST_P(FunctionVariable, OnlyAFreeStandingNameIsReplaced) {
  const TVariableCase& c = GetParam();
  TFunctionSpectrum graph(0);
  // The range may start where the function is undefined: the settings stay, the answer is False.
  graph.ChangeGraphics(c.equation, c.variable, 0, 10, nullptr);
  const float y = graph.GetYValue(c.x);
  if (c.expected == UndefReal)
    EXPECT_EQ(y, UndefReal);
  else
    EXPECT_NEAR(y, c.expected, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(FunctionSpectrum, FunctionVariable,
                         testing::Values(TVariableCase{"GluedToADigitIsNotReplaced", "EXP(X)+X2", "x", 1,
                                                       UndefReal},
                                         TVariableCase{"LastCharacter", "2*X", "X", 3, 6},
                                         TVariableCase{"FollowedByADigit", "2*X1", "X", 3, UndefReal},
                                         TVariableCase{"EveryOccurrence", "X*X+X", "X", 2, 6},
                                         TVariableCase{"LongerName", "T2*2+T2", "T2", 1.5, 4.5},
                                         TVariableCase{"EmptyNameIsNotSearched", "1+2", "", 4, 3}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(FunctionSpectrum, UnusableSettingsKeepTheOldOnes) {
  TFunctionSpectrum graph(0);
  ASSERT_TRUE(graph.ChangeGraphics("2*X", "X", 0, 1, nullptr));
  EXPECT_FALSE(graph.ChangeGraphics("3*X", "X", 5, 5, nullptr));
  EXPECT_FALSE(graph.ChangeGraphics("", "X", 0, 2, nullptr));
  EXPECT_FALSE(graph.ChangeGraphics("3*X", "X", UndefReal, 2, nullptr));
  EXPECT_EQ(graph.EquationName(), "2*X");
  float xs, yb, xe, yt;
  graph.GetBoundaries(xs, yb, xe, yt);
  EXPECT_FLOAT_EQ(xe, 1);
  EXPECT_FLOAT_EQ(yt, 2);
}

// The rows of the bitmap's column x that are not white.
std::vector<int> InkRows(const QImage& image, int x) {
  std::vector<int> rows;
  for (int y = 0; y < image.height(); ++y)
    if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) rows.push_back(y);
  return rows;
}

TEST(FunctionSpectrum, CurveRunsThroughItsRowsAndHidesBehindTheHorizon) {
  TBitmap bitmap;
  bitmap.SetSize(101, 101);
  TCanvas* canvas = bitmap.Canvas();
  canvas->Brush()->SetColor(clWhite);
  canvas->FillRect(TRect{0, 0, 101, 101});
  const TRect rect{0, 0, 101, 101};

  TFunctionSpectrum upper(0), lower(0);
  upper.SetColor(clRed);
  lower.SetColor(clBlue);
  // A raised plateau over the middle hides the lower ramp where it is above it on screen.
  ASSERT_TRUE(upper.ChangeGraphics("80", "X", 20, 80, nullptr));
  ASSERT_TRUE(lower.ChangeGraphics("X", "X", 0, 100, nullptr));

  // Hidden-line drawing: the upper graph first, then the lower one behind it.
  TLongListar clip(102);
  for (uint32_t i = 1; i <= 102; ++i) clip.PutData(i, 100000);
  upper.DrawSpectrum(canvas, rect, rect, &clip, 0, 100, 100, 0);
  lower.DrawSpectrum(canvas, rect, rect, &clip, 0, 100, 100, 0);
  const QImage image = bitmap.Image();
  const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
  image.save(QString::fromStdString(
      (std::filesystem::path(dir ? dir : std::filesystem::temp_directory_path().string()) /
       "function_graph.png")
          .string()));
  // 101 rows show 100 units: y = 80 lies at row round(20 × 1.01) = 20, the ramp at round((100 − x) × 1.01).
  EXPECT_EQ(InkRows(image, 50), (std::vector<int>{20})) << "the ramp (row 50) is behind the plateau";
  EXPECT_EQ(InkRows(image, 10), (std::vector<int>{91})) << "left of the plateau the ramp shows";
  EXPECT_EQ(InkRows(image, 95), (std::vector<int>{5})) << "right of it the ramp rises above and shows";
}

TEST(FunctionSpectrum, UndefinedValuesLeaveAGap) {
  TBitmap bitmap;
  bitmap.SetSize(101, 101);
  TCanvas* canvas = bitmap.Canvas();
  canvas->Brush()->SetColor(clWhite);
  canvas->FillRect(TRect{0, 0, 101, 101});
  const TRect rect{0, 0, 101, 101};
  TFunctionSpectrum graph(0);
  graph.SetColor(clBlack);
  // LN is undefined at and below zero: nothing left of X = 40.
  ASSERT_FALSE(graph.ChangeGraphics("50+0*LN(X-40)", "X", 0, 100, nullptr));
  graph.DrawSpectrum(canvas, rect, rect, nullptr, 0, 100, 100, 0);
  const QImage image = bitmap.Image();
  EXPECT_TRUE(InkRows(image, 20).empty());
  EXPECT_EQ(InkRows(image, 70), (std::vector<int>{50}));
  graph.DrawSpectrum(canvas, TRect{0, 0, 2, 101}, rect, nullptr, 0, 100, 100, 0);  // too narrow: nothing
}

}  // namespace
