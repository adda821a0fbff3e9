/*
 * Draws through a canvas onto a device that only records, then compares the recorded end points
 * with the expected whole-number ones. A last test draws on a canvas that has no device.
 */
#include "editor/drawscaledline.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/graphics/graphics.h"
#include "platform/graphics/painterdevice.h"

namespace {

// Records the lines drawn on it.
class TLineDevice : public TInfoDevice {
 public:
  TLineDevice() : TInfoDevice(ScreenDeviceCaps()) {}
  // The start of a line is wherever the current position stands, so it must be kept before the
  // position moves on to the end point.
  void LineTo(int32_t x, int32_t y) override {
    Lines.push_back({S.CurrentPos, {x, y}});
    S.CurrentPos = TPoint{x, y};
  }
  std::vector<std::pair<TPoint, TPoint>> Lines;
};

struct LineCase {
  const char* Name;
  float X1, Y1, X2, Y2;
  TPoint From, To;
};

class ScaledLine : public testing::TestWithParam<LineCase> {};

TEST_P(ScaledLine, RoundsAndClampsEveryCoordinate) {
  const LineCase& c = GetParam();
  TLineDevice device;
  TCanvas canvas;
  canvas.SetHandle(&device);
  DrawScaledLine(&canvas, c.X1, c.Y1, c.X2, c.Y2);
  canvas.SetHandle(nullptr);
  // Stops here unless exactly one line was recorded, since the checks below index the first.
  ASSERT_EQ(device.Lines.size(), 1u);
  EXPECT_EQ(device.Lines[0].first, c.From);
  EXPECT_EQ(device.Lines[0].second, c.To);
}

// Halves round away from zero: 10.5 becomes 11 and -3.5 becomes -4. Coordinates beyond 32000
// either way are held at that limit, so 40000 becomes 32000.
INSTANTIATE_TEST_SUITE_P(
    DrawScaledLine, ScaledLine,
    testing::Values(LineCase{"Inside", 1.4f, 2.6f, 10.5f, -3.5f, {1, 3}, {11, -4}},
                    LineCase{"StartFarRight", 40000.0f, 5, 0, 5, {32000, 5}, {0, 5}},
                    LineCase{"StartFarLeft", -1e9f, 5, 0, 5, {-32000, 5}, {0, 5}},
                    LineCase{"EndsFarOut", 0, 0, 1e12f, -1e12f, {0, 0}, {32000, -32000}}),
    [](const testing::TestParamInfo<LineCase>& tc) { return std::string(tc.param.Name); });

TEST(DrawScaledLine, CanvasWithoutDeviceDrawsNothing) {
  TCanvas canvas;
  DrawScaledLine(&canvas, 0, 0, 10, 10);
  EXPECT_EQ(canvas.PenPos(), Point(0, 0));
}

}  // namespace
