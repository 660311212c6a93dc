/*
 * Checks the direction between two points and the line held from a point and a direction, each
 * through a table of cases. The direction cases cover the four quadrants, the vertical tolerance
 * and coincident points; the line cases cover both ways of holding a line. Angles and slopes are
 * compared within small tolerances, while values that are merely stored or subtracted must match
 * exactly.
 */
#include "plan/plan_line.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "plan/angle_constants.hpp"

namespace deckgeom {
namespace {

// Written out rather than taken as PI / 4, because PI here is not the double nearest pi.
constexpr double kQuarterTurn = 0.78539816339744831;  // pi/4

struct DirectionCase {
  std::string name;
  double x0, y0, x1, y1;
  double full, principal;
};

TEST(PlanDirection, FullAndPrincipalDirections) {
  const DirectionCase cases[] = {
      // Within the tolerance of a vertical line: straight down.
      {"NearlyVerticalDown", 10.0, 20.0, 10.0 + 5.0e-7, 17.0, -HALFPI, -HALFPI},
      {"Westward", 0.0, 0.0, -2.0, 0.0, PI, 0.0},
      {"Coincident", 4.0, 4.0, 4.0, 4.0, HALFPI, HALFPI},
      {"FirstQuadrant", 1.0, 1.0, 2.0, 2.0, kQuarterTurn, kQuarterTurn},
      {"SecondQuadrant", 0.0, 0.0, -1.0, 1.0, PI - kQuarterTurn, -kQuarterTurn},
      {"ThirdQuadrant", 0.0, 0.0, -1.0, -1.0, PI + kQuarterTurn, kQuarterTurn},
      {"FourthQuadrant", 0.0, 0.0, 1.0, -1.0, -kQuarterTurn, -kQuarterTurn},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PlanDirection d = direction_of(c.x0, c.y0, c.x1, c.y1);
    EXPECT_NEAR(d.full, c.full, 1e-15);
    EXPECT_NEAR(d.principal, c.principal, 1e-15);
    // The same subtraction of the same doubles, so equality can be exact.
    EXPECT_EQ(d.dx, c.x1 - c.x0);
    EXPECT_EQ(d.dy, c.y1 - c.y0);
  }
}

TEST(PlanDirection, VerticalToleranceIsSinglePrecision) {
  // The tolerance is 1.0e-6 taken in single precision (9.99999997e-7): an
  // offset of 9.99999999e-7 in X lies just outside it and takes the arc
  // tangent, which a double 1.0e-6 would have treated as vertical.
  EXPECT_EQ(direction_of(0.0, 0.0, 9.9999999e-7, 1.0).principal, HALFPI);
  const PlanDirection right = direction_of(0.0, 0.0, 9.99999999e-7, 1.0);
  EXPECT_NE(right.principal, HALFPI);
  // For a tiny offset e, atan(1/e) is pi/2 - e to far within 1e-12. That bound also absorbs the
  // small excess of PI and HALFPI.
  EXPECT_NEAR(right.principal, 1.5707963267948966 - 9.99999999e-7, 1e-12);
  // With dx negative the arc tangent gives -pi/2 + e, and adding PI for the full direction gives
  // pi/2 + e.
  const PlanDirection left = direction_of(0.0, 0.0, -9.99999999e-7, 1.0);
  EXPECT_NEAR(left.full, 1.5707963267948966 + 9.99999999e-7, 1e-12);
  EXPECT_NEAR(left.principal, -1.5707963267948966 + 9.99999999e-7, 1e-12);
}

struct LineCase {
  std::string name;
  double x0, y0, direction_rad;
  PlanKind kind;
  double coef_a, coef_b;
};

TEST(PlanLine, MakeLineKeepsTheSlopeWithinOne) {
  const double tan30 = 0.57735026918962573;
  const LineCase cases[] = {
      {"AlongX", 3.0, 4.0, 0.0, PlanKind::line_y_of_x, 0.0, 4.0},
      // cos(HALFPI)/sin(HALFPI) is a tiny ratio, not zero.
      {"AlongY", 3.0, 4.0, HALFPI, PlanKind::line_x_of_y, 0.0, 3.0},
      {"Thirty", 3.0, 4.0, 30.0 * DEG2RAD, PlanKind::line_y_of_x, tan30, 4.0 - tan30 * 3.0},
      {"HundredTwenty", 3.0, 4.0, 120.0 * DEG2RAD, PlanKind::line_x_of_y, -tan30, 3.0 + tan30 * 4.0},
      {"TwoHundredTen", 3.0, 4.0, 210.0 * DEG2RAD, PlanKind::line_y_of_x, tan30, 4.0 - tan30 * 3.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PlanForm line = make_line(c.x0, c.y0, c.direction_rad);
    EXPECT_EQ(line.kind, c.kind);
    EXPECT_NEAR(line.coef_a, c.coef_a, 1e-14);
    EXPECT_NEAR(line.coef_b, c.coef_b, 1e-14);
    EXPECT_NEAR(line.slope_norm, std::sqrt(c.coef_a * c.coef_a + 1.0), 1e-14);
    // Directions of 30 and 210 degrees give the same slope and intercept here, so only these three
    // fields tell which way the line runs.
    EXPECT_EQ(line.dir_cos, std::cos(c.direction_rad));
    EXPECT_EQ(line.dir_sin, std::sin(c.direction_rad));
    EXPECT_EQ(line.dir_angle, c.direction_rad);
  }
  // A sine of exactly zero makes the slope zero, so the intercept is the point's Y without
  // rounding.
  EXPECT_EQ(make_line(3.0, 4.0, 0.0).coef_b, 4.0);
  EXPECT_NE(make_line(3.0, 4.0, HALFPI).coef_a, 0.0);
}

}  // namespace
}  // namespace deckgeom
