#include "plan/plan_line.hpp"

#include <cmath>

#include "plan/angle_constants.hpp"

namespace deckgeom {

PlanDirection direction_of(double x0_ft, double y0_ft, double x1_ft, double y1_ft) {
  PlanDirection d;
  d.dx = x1_ft - x0_ft;
  d.dy = y1_ft - y0_ft;
  if (std::fabs(d.dx) < kParallelToYTolerance_ft) {
    d.principal = d.dy >= 0.0 ? HALFPI : -HALFPI;
    d.full = d.principal;
  } else {
    d.principal = std::atan(d.dy / d.dx);
    d.full = d.dx > 0.0 ? d.principal : d.principal + PI;
  }
  return d;
}

double turn_between(double a_rad, double b_rad) {
  // Three quarters of a turn: beyond it a difference is a wrap.
  constexpr double wrap_rad = 3.0 * PI / 2.0;
  const double turn = a_rad - b_rad;
  return std::fabs(turn) > wrap_rad ? std::remainder(turn, 2.0 * PI) : turn;
}

double short_turn_between(double a_rad, double b_rad) {
  const double turn = a_rad - b_rad;
  return std::fabs(turn) > PI ? std::remainder(turn, 2.0 * PI) : turn;
}

PlanForm make_line(double x0_ft, double y0_ft, double direction_rad) {
  // The same rule that holds an alignment tangent.
  return tangent_form(x0_ft, y0_ft, direction_rad);
}

}  // namespace deckgeom
