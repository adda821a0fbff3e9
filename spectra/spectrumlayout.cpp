/*
 * Works out where spectra go when several share one plot, without drawing anything.
 * PerspectiveDepths gives each list entry a depth, which PerspectiveRect turns into a rectangle;
 * ColumnBand needs just the entry's index and the count.
 */
#include "spectra/spectrumlayout.h"

#include <algorithm>
#include <cmath>

#include "core/undef.h"
#include "platform/rtl/classes.h"
#include "spectra/spectrum.h"

namespace {

int32_t RoundPixels(double value) {
  return static_cast<int32_t>(std::nearbyint(value));
}

}  // namespace

std::vector<double> PerspectiveDepths(const TList& spectra) {
  const int32_t count = spectra.Count();
  std::vector<double> depth(static_cast<size_t>(count), 0.0);
  std::vector<const TSpectrum*> present;
  bool allZ = true;
  for (int32_t i = 0; i < count; ++i)
    if (const auto* s = static_cast<const TSpectrum*>(spectra.Items(i)); s != nullptr) {
      present.push_back(s);
      allZ = allZ && s->ZValue() != UndefReal;
    }
  if (present.empty()) return depth;
  // Without a full set of Z values the depth is i / (count - 1), so three entries get 0, 0.5 and
  // 1. A nil entry still uses up its place.
  double reference = 0, range = count - 1;
  if (allZ) {
    double lo = present.front()->ZValue(), hi = lo;
    for (const TSpectrum* s : present) {
      lo = std::min(lo, double(s->ZValue()));
      hi = std::max(hi, double(s->ZValue()));
    }
    range = hi - lo;
    // Z values 5, 1, 3 start above their last value, so the front is 5 and the depths are 0, 1 and
    // 0.5.
    reference = present.front()->ZValue() < present.back()->ZValue() ? lo : hi;
  }
  // A single entry or equal Z values would divide by zero; with 1 they get depth 0.
  if (range == 0) range = 1;
  for (int32_t i = 0; i < count; ++i)
    if (const auto* s = static_cast<const TSpectrum*>(spectra.Items(i)); s != nullptr)
      depth[static_cast<size_t>(i)] = std::fabs((allZ ? double(s->ZValue()) : i) - reference) / range;
  return depth;
}

TRect ColumnBand(const TRect& plot, int32_t i, int32_t count) {
  const double h = double(plot.Bottom - plot.Top) / count;
  // Neighbouring bands round the same multiple of h, so they meet without gap or overlap: a height
  // of 100 in three bands has edges 33, 67 and 100 above the bottom. count must not be 0.
  return TRect{plot.Left, plot.Bottom - RoundPixels((i + 1) * h), plot.Right,
               plot.Bottom - RoundPixels(i * h)};
}

TRect PerspectiveRect(const TRect& plot, double f) {
  const double w = plot.Right - plot.Left, h = plot.Bottom - plot.Top;
  TRect r;
  r.Left = plot.Left + RoundPixels(w * f / 3);
  r.Bottom = plot.Bottom - RoundPixels(f * h / 3);
  // Width and height do not depend on f, so the rectangles of one plot are equal in size. At f = 1
  // and a width of 300, the left edge is 100 and the right one 300, the plot's own edge.
  r.Right = r.Left + RoundPixels(2 * w / 3);
  r.Top = r.Bottom - RoundPixels(2 * h / 3);
  return r;
}
