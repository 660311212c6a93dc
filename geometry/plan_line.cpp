/*
 * Finds the direction from one plan point to another, and builds a line's form from a point and a
 * direction.
 */
#include "geometry/plan_line.hpp"

#include <cmath>

#include "cards/constants.hpp"

namespace deckgeom {

PlanDirection direction_of(double x0_ft, double y0_ft, double x1_ft, double y1_ft) {
  PlanDirection d;
  d.dx = x1_ft - x0_ft;
  d.dy = y1_ft - y0_ft;
  if (std::fabs(d.dx) < kParallelToYTolerance_ft) {
    // Coincident points also land here and get +HALFPI.
    d.principal = d.dy >= 0.0 ? HALFPI : -HALFPI;
    d.full = d.principal;
  } else {
    d.principal = std::atan(d.dy / d.dx);
    // atan cannot tell travel toward -X: for dx = -100, dy = 100 principal is -45 degrees, full
    // 135.
    d.full = d.dx > 0.0 ? d.principal : d.principal + PI;
  }
  return d;
}

PlanForm make_line(double x0_ft, double y0_ft, double direction_rad) {
  // The same rule that holds an alignment tangent.
  return tangent_form(x0_ft, y0_ft, direction_rad);
}

}  // namespace deckgeom
