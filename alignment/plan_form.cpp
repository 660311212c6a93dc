/*
 * Builds a line from a point and a direction, solving it for the coordinate that varies less along
 * the line.
 */
#include "alignment/plan_form.hpp"

#include <cmath>

namespace deckgeom {

PlanForm tangent_form(double x0_ft, double y0_ft, double direction_rad) {
  PlanForm form;
  const double c = std::cos(direction_rad);
  const double s = std::sin(direction_rad);
  // The larger component becomes the divisor, at least about 0.707, so vertical lines cause no
  // division by zero.
  if (std::fabs(c) - std::fabs(s) >= 0.0) {
    form.kind = kPlanLineYofX;
    form.coef_a = s / c;
    form.coef_b = y0_ft - form.coef_a * x0_ft;
  } else {
    form.kind = kPlanLineXofY;
    form.coef_a = c / s;
    form.coef_b = x0_ft - form.coef_a * y0_ft;
  }
  form.dir_angle = direction_rad;
  form.dir_cos = c;
  form.dir_sin = s;
  form.slope_norm = std::sqrt(form.coef_a * form.coef_a + 1.0);
  return form;
}

}  // namespace deckgeom
