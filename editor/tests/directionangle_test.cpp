/*
 * Checks the angle functions against two tables of named cases. The first table measures a
 * direction with DirectionAngle and feeds that result to SnapTo30; the second passes turn totals
 * straight to SnapTurnTotal.
 */
#include "editor/directionangle.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// X and Y form the direction; Angle is its measured value in degrees and Snapped the value after
// SnapTo30.
struct AngleCase {
  const char* Name;
  double X, Y;
  double Angle, Snapped;
};

class DirectionAngles : public testing::TestWithParam<AngleCase> {};

TEST_P(DirectionAngles, MeasureAndSnapToThirtyDegrees) {
  const AngleCase& c = GetParam();
  EXPECT_NEAR(DirectionAngle(c.X, c.Y), c.Angle, 1e-6);
  EXPECT_EQ(SnapTo30(DirectionAngle(c.X, c.Y)), c.Snapped);
}

// Equal X and Y of a unit vector, for the 45 degree case.
const double s = std::sqrt(0.5);

INSTANTIATE_TEST_SUITE_P(
    Editor, DirectionAngles,
    testing::Values(AngleCase{"Right", 1, 0, 0, 0}, AngleCase{"DownOnScreen", 0, 1, 90, 90},
                    AngleCase{"Up", 0, -1, -90, -90},
                    AngleCase{"DownRightHalfWaySnapsToTheEvenSixty", s, s, 45, 60},
                    AngleCase{"LeftAndSlightlyDown", -1, 1e-4, 180, 180},
                    AngleCase{"StraightLeftCountsAsMinus180", -1, 0, -180, -180},
                    AngleCase{"HundredAndFiveSnapsToTheEvenHundredAndTwenty", std::cos(105 * M_PI / 180),
                              std::sin(105 * M_PI / 180), 105, 120},
                    AngleCase{"TwentyDegreesSnapsToThirty", std::cos(20 * M_PI / 180),
                              std::sin(20 * M_PI / 180), 20, 30}),
    [](const testing::TestParamInfo<AngleCase>& tc) { return std::string(tc.param.Name); });

struct TurnCase {
  const char* Name;
  double Total, Applied;
};

class TurnTotals : public testing::TestWithParam<TurnCase> {};

TEST_P(TurnTotals, SnapToFifteenDegreesOnlyAboveFive) {
  EXPECT_DOUBLE_EQ(SnapTurnTotal(GetParam().Total), GetParam().Applied);
}

// 29 and 31 lie one degree from 30 and snap to it, while 54 is six degrees from 60 and stays.
// Negative totals stay as they are, even -29.
INSTANTIATE_TEST_SUITE_P(
    Editor, TurnTotals,
    testing::Values(TurnCase{"TwentyNineBecomesThirty", 29, 30}, TurnCase{"SevenStays", 7, 7},
                    TurnCase{"MinusTwentyNineStays", -29, -29}, TurnCase{"MinusThirtyOneStays", -31, -31},
                    TurnCase{"ThirtyOneBecomesThirty", 31, 30}, TurnCase{"FiftyFourStays", 54, 54},
                    TurnCase{"FiveStays", 5, 5}, TurnCase{"FivePointOneStays", 5.1, 5.1},
                    TurnCase{"HundredSeventyNineBecomesHundredEighty", 179, 180}),
    [](const testing::TestParamInfo<TurnCase>& tc) { return std::string(tc.param.Name); });

}  // namespace
