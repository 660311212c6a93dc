// Straight lines and directions in the plan: the line through a point at a
// given direction, held in its plan form so that bents, T-lines and girder
// lines can be intersected, and the direction from one plan point to another.
// Feet and radians; directions are measured from +X toward +Y.
#pragma once

#include "plan/plan_form.hpp"

namespace deckgeom {

// Below this |dx|, ft, two points are taken as lying on a line parallel to
// the Y axis (1.0e-6 held in single precision, widened).
inline constexpr double kParallelToYTolerance_ft = static_cast<double>(1.0e-6f);

// The direction from a base point to a point.
struct PlanDirection {
  double full = 0.0;       // from the base point to the point, rad, in [-HALFPI, PI + HALFPI)
  double principal = 0.0;  // of the line through the two points, rad, in [-HALFPI, HALFPI]
  double dx = 0.0;         // X1 - X0, ft
  double dy = 0.0;         // Y1 - Y0, ft
};

// Direction from (x0_ft, y0_ft) to (x1_ft, y1_ft). Coincident points, and
// points whose X differ by less than the tolerance above, give +-HALFPI by
// the sign of dy (HALFPI when dy = 0).
PlanDirection direction_of(double x0_ft, double y0_ft, double x1_ft, double y1_ft);

// The turn a_rad - b_rad from one direction to another, where a_rad comes
// from direction_of. Directions are never reduced by whole turns, but a
// difference of more than three quarters of a turn can only come from the
// direction range wrapping round (a reference angle punched as 270 or 400
// degrees): that one is taken within half a turn. Any smaller difference
// stands as it is.
double turn_between(double a_rad, double b_rad);

// The turn a_rad - b_rad along the short arc, within half a turn either way:
// the turn of a circle of its own between its back-bent point and another of
// its points. No span turns a line by more than half a circle, so a larger
// difference of the two radial directions can only be the wrap of the
// direction range, straddled by an arc of 90 to 180 degrees as well as by a
// short one.
double short_turn_between(double a_rad, double b_rad);

// The straight line through (x0_ft, y0_ft) with direction direction_rad:
// line_y_of_x (Y = A·X + B) when |cos| >= |sin|, ties included, else
// line_x_of_y (X = A·Y + B). Gives kind, coef_a, coef_b, slope_norm, and the direction
// with its cosine and sine (dir_angle, dir_cos, dir_sin).
PlanForm make_line(double x0_ft, double y0_ft, double direction_rad);

}  // namespace deckgeom
