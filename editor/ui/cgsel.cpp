/*
 * Compares a colour, resolved to RGB, with every grid colour and returns the closest position.
 */
#include "editor/ui/cgsel.h"

#include <cstdlib>

int32_t NearestColorGridIndex(TColor Color) {
  const COLORREF rgb = ColorToRGB(Color);
  auto channel = [](COLORREF c, int shift) { return static_cast<int32_t>((c >> shift) & 0xFF); };
  // The starting distance exceeds the largest possible one, 3 * 255 = 765, so the first candidate
  // is always taken.
  int32_t best = 0, bestDistance = 1 << 30;
  for (int32_t i = 0; i < TColorGrid::ColorCount; i++) {
    const COLORREF candidate = ColorToRGB(ColorGridColor(i));
    int32_t distance = 0;
    for (int shift : {0, 8, 16}) distance += std::abs(channel(rgb, shift) - channel(candidate, shift));
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  return best;
}
