/*
 * Draws a line after bringing its floating-point ends into the integer range a device accepts.
 */
#include "editor/drawscaledline.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/graphics.h"

namespace {

int32_t DeviceCoordinate(float v) {
  // NaN would pass through std::clamp unchanged, and std::lround has no defined result for it.
  if (std::isnan(v)) return 0;
  return static_cast<int32_t>(std::lround(std::clamp(v, -32000.0f, 32000.0f)));
}

}  // namespace

void DrawScaledLine(TCanvas* Canvas, float X1, float Y1, float X2, float Y2) {
  if (Canvas == nullptr || Canvas->Handle() == nullptr) return;
  Canvas->MoveTo(DeviceCoordinate(X1), DeviceCoordinate(Y1));
  Canvas->LineTo(DeviceCoordinate(X2), DeviceCoordinate(Y2));
}
