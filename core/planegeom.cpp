#include "core/planegeom.h"

#include <cmath>

float PointLineDistance(float px, float py, float x1, float y1, float x2, float y2) {
  if (std::fabs(x2 - x1) < 0.001f && std::fabs(y1 - y2) < 0.001f) return 32500.0f;
  const double a = double(y1) - y2;
  const double b = double(x2) - x1;
  const double c = double(x1) * y2 - double(x2) * y1;
  double d = (a * px + b * py + c) / std::sqrt(a * a + b * b);
  if (c >= 0) d = -d;
  return float(d);
}

void LineIntersection(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                      float& x, float& y) {
  const double dx1 = double(x2) - x1, dy1 = double(y2) - y1;
  const double dx2 = double(x4) - x3, dy2 = double(y4) - y3;
  const double det = dx1 * dy2 - dy1 * dx2;
  if (std::fabs(det) < 0.001) {
    x = 1000000.0f;
    y = 1000000.0f;
    return;
  }
  // Parameter of the intersection along the first line.
  const double t = ((double(x3) - x1) * dy2 - (double(y3) - y1) * dx2) / det;
  x = float(x1 + t * dx1);
  y = float(y1 + t * dy1);
}
