/*
 * Builds lines and circles from raw geometry, and parallels from a line already built. Both
 * parallel functions copy the shared direction fields through direction_of_line and then set only
 * the intercept, so they expect a straight line whose slope_norm is already filled.
 */
#include "plan/plan_form.hpp"

#include <cmath>

namespace deckgeom {
namespace {

// A straight line's kind, slope and direction, without its intercept: what
// every parallel to it shares.
PlanForm direction_of_line(const PlanForm& line) {
  PlanForm form;
  form.kind = line.kind;
  form.coef_a = line.coef_a;
  form.dir_angle = line.dir_angle;
  form.dir_cos = line.dir_cos;
  form.dir_sin = line.dir_sin;
  form.slope_norm = line.slope_norm;
  return form;
}

}  // namespace

PlanForm tangent_form(double x0_ft, double y0_ft, double direction_rad) {
  PlanForm form;
  const double c = std::cos(direction_rad);
  const double s = std::sin(direction_rad);
  // The larger of cosine and sine becomes the divisor, never below about 0.707 in magnitude, so no
  // direction divides by zero. At 120 degrees |c| = 0.5 < |s| = 0.866, giving X = A·Y + B with A =
  // -0.577.
  if (std::fabs(c) - std::fabs(s) >= 0.0) {
    form.kind = PlanKind::line_y_of_x;
    form.coef_a = s / c;
    form.coef_b = y0_ft - form.coef_a * x0_ft;
  } else {
    form.kind = PlanKind::line_x_of_y;
    form.coef_a = c / s;
    form.coef_b = x0_ft - form.coef_a * y0_ft;
  }
  form.dir_angle = direction_rad;
  form.dir_cos = c;
  form.dir_sin = s;
  form.slope_norm = std::sqrt(form.coef_a * form.coef_a + 1.0);
  return form;
}

PlanForm circle_form(double centre_x_ft, double centre_y_ft, double radius_ft) {
  PlanForm form;
  form.kind = PlanKind::circle;
  form.coef_a = centre_x_ft;
  form.coef_b = centre_y_ft;
  form.radius = radius_ft;
  form.radius_sq = radius_ft * radius_ft;
  return form;
}

PlanForm parallel_form(const PlanForm& line, double d_ft) {
  PlanForm form = direction_of_line(line);
  // B is measured along an axis, not square to the line: with A = 0.75, slope_norm is 1.25 and a
  // distance of 2 moves B by 2.5.
  form.coef_b = line.coef_b + d_ft * line.slope_norm;
  return form;
}

PlanForm parallel_through(const PlanForm& line, double x_ft, double y_ft) {
  PlanForm form = direction_of_line(line);
  const bool y_of_x = line.kind == PlanKind::line_y_of_x;
  const double u = y_of_x ? x_ft : y_ft;
  const double v = y_of_x ? y_ft : x_ft;
  form.coef_b = v - line.coef_a * u;
  return form;
}

}  // namespace deckgeom
