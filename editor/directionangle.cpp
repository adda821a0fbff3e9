/*
 * Computes a direction's angle from its half-angle tangent and rounds angles to the editor's
 * steps.
 */
#include "editor/directionangle.h"

#include <cmath>

double DirectionAngle(double X, double Y) {
  double t;
  if (X <= -0.999)
    t = Y > 0 ? 1e9 : -1e9;
  else
    t = Y / (X + 1);
  // Y / (X + 1) is the tangent of half the angle, so the factor is 360 instead of 180: (0, 1)
  // gives atan(1), hence 90.
  return std::atan(t) * 360 / M_PI;
}

double SnapTo30(double Angle) {
  return 30 * std::nearbyint(Angle / 30);
}

double SnapTurnTotal(double Degrees) {
  if (!(Degrees > 5)) return Degrees;
  const double steps = Degrees / 15, fraction = std::abs(steps - std::trunc(steps));
  // 31 degrees is 2.07 steps and becomes 30; 33 is 2.2 steps and stays 33.
  return fraction < 0.1 || fraction > 0.9 ? 15 * std::nearbyint(steps) : Degrees;
}
