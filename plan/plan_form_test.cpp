#include "plan/plan_form.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace deckgeom {
namespace {

TEST(PlanForm, CircleKeepsItsSignedRadiusAndItsSquare) {
  const PlanForm c = circle_form(3.0, 4.0, -5.0);
  EXPECT_TRUE(c.is_circle());
  EXPECT_EQ(c.coef_a, 3.0);
  EXPECT_EQ(c.coef_b, 4.0);
  EXPECT_EQ(c.radius, -5.0);
  EXPECT_EQ(c.radius_sq, 25.0);
  EXPECT_EQ(c.slope_norm, 0.0);
}

// Parallels to Y = X/2 + 1 (slope norm √1.25, direction atan(1/2)) and to
// X = Y/4 + 2 (slope norm √(17/16)): the intercept moves, nothing else.
struct ParallelCase {
  std::string name;
  PlanKind kind;
  double a, b;
  double d;       // parallel_form: distance, ft
  double x, y;    // parallel_through: the point
  double b_at_d;  // intercept of the parallel at distance d
  double b_thru;  // intercept of the parallel through (x, y)
};

TEST(PlanForm, ParallelsMoveOnlyTheIntercept) {
  const ParallelCase cases[] = {
      // d = 2 moves Y = X/2 + 1 up by 2·√1.25; through (2, 5): 5 = 1 + B.
      {"YofX", PlanKind::line_y_of_x, 0.5, 1.0, 2.0, 2.0, 5.0, 1.0 + 2.0 * std::sqrt(1.25), 4.0},
      // d = -4 moves X = Y/4 + 2 toward smaller X by 4·√(17/16) = √17;
      // through (10, 4): 10 = 1 + B.
      {"XofY", PlanKind::line_x_of_y, 0.25, 2.0, -4.0, 10.0, 4.0, 2.0 - std::sqrt(17.0), 9.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlanForm line{.kind = c.kind, .coef_a = c.a, .coef_b = c.b, .radius = 7.0, .radius_sq = 49.0};
    line.dir_angle = 0.3;
    line.dir_cos = std::cos(0.3);
    line.dir_sin = std::sin(0.3);
    line.slope_norm = std::sqrt(c.a * c.a + 1.0);
    for (const PlanForm& p : {parallel_form(line, c.d), parallel_through(line, c.x, c.y)}) {
      EXPECT_EQ(p.kind, c.kind);
      EXPECT_EQ(p.coef_a, c.a);
      EXPECT_EQ(p.dir_angle, line.dir_angle);
      EXPECT_EQ(p.dir_cos, line.dir_cos);
      EXPECT_EQ(p.dir_sin, line.dir_sin);
      EXPECT_EQ(p.slope_norm, line.slope_norm);
      EXPECT_EQ(p.radius, 0.0);
      EXPECT_EQ(p.radius_sq, 0.0);
    }
    EXPECT_NEAR(parallel_form(line, c.d).coef_b, c.b_at_d, 1e-14);
    EXPECT_NEAR(parallel_through(line, c.x, c.y).coef_b, c.b_thru, 1e-14);
  }
}

}  // namespace
}  // namespace deckgeom
