#include "core/planegeom.h"

#include <gtest/gtest.h>

TEST(PlaneGeometryTest, PointLineDistanceIsNegativeOnTheOriginSide) {
  struct Case {
    float px, py, x1, y1, x2, y2, expected;
  };
  const Case cases[] = {
      {0, 0, 0, 2, 4, 2, -2},     // origin below the line y = 2
      {1, 5, 0, 2, 4, 2, 3},      // far side
      {1, 5, 4, 2, 0, 2, 3},      // the direction of the line does not matter
      {0, 0, -1, 1, 1, -1, 0},    // line through the origin
      {3, 4, 0, 0, 0, 0, 32500},  // coinciding points
      {3, 4, 1, 1, 1.0005f, 1.0005f, 32500},
      {0, 0, 3, 0, 0, 3, -2.1213203f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(PointLineDistance(c.px, c.py, c.x1, c.y1, c.x2, c.y2), c.expected, 1e-5)
        << c.px << "," << c.py;
}

TEST(PlaneGeometryTest, LineIntersection) {
  float x, y;
  LineIntersection(0, 0, 2, 2, 0, 2, 2, 0, x, y);
  EXPECT_FLOAT_EQ(x, 1);
  EXPECT_FLOAT_EQ(y, 1);
  LineIntersection(0, 0, 1, 0, 5, -3, 5, 7, x, y);  // the point lies outside both segments
  EXPECT_FLOAT_EQ(x, 5);
  EXPECT_FLOAT_EQ(y, 0);
  LineIntersection(0, 0, 1, 1, 0, 1, 1, 2, x, y);
  EXPECT_EQ(x, 1000000);
  EXPECT_EQ(y, 1000000);
}
