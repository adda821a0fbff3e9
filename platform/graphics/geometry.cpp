/*
 * Intersects and unites rectangles, answering whether the result has any area and storing an
 * all-zero one when it has none.
 */
#include "platform/graphics/geometry.h"

#include <algorithm>

bool IntersectRect(TRect& dst, const TRect& a, const TRect& b) {
  // Kept in a local, so dst may be a or b itself.
  TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
          std::min(a.Bottom, b.Bottom)};
  if (r.IsEmpty()) {
    dst = TRect{};
    return false;
  }
  dst = r;
  return true;
}

bool UnionRect(TRect& dst, const TRect& a, const TRect& b) {
  if (a.IsEmpty()) {
    dst = b.IsEmpty() ? TRect{} : b;
  } else if (b.IsEmpty()) {
    dst = a;
  } else {
    dst = TRect{std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
                std::max(a.Bottom, b.Bottom)};
  }
  return !dst.IsEmpty();
}
