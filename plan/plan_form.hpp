// The plan form of a plan element, the shape that intersections work with:
// a circle (centre and radius) or a straight line held as Y = A·X + B or
// X = A·Y + B, whichever keeps the slope magnitude within 1. Alignment
// segments, longitudinal lines and transverse lines all hold one. Feet, radians.
#pragma once

namespace deckgeom {

// How a plan element is held.
enum class PlanKind {
  circle,       // centre (coef_a, coef_b), radius and radius_sq
  line_y_of_x,  // Y = coef_a·X + coef_b (|cos| >= |sin| of its direction)
  line_x_of_y,  // X = coef_a·Y + coef_b (|cos| < |sin|)
};

// A plan element: the kind says which of the fields below hold it.
struct PlanForm {
  PlanKind kind = PlanKind::circle;
  double coef_a = 0.0;      // line: slope A (magnitude <= 1); circle: centre X, ft
  double coef_b = 0.0;      // line: intercept B, ft; circle: centre Y, ft
  double dir_angle = 0.0;   // line: direction, rad from +X toward +Y
  double dir_cos = 0.0;     // line: cos dir_angle
  double dir_sin = 0.0;     // line: sin dir_angle
  double slope_norm = 0.0;  // line: sqrt(coef_a² + 1), turns (v − A·u − B) into a distance
  double radius = 0.0;      // circle: radius, ft (a circle given by a line card may be signed).
                            // Alignment tangent: distance from its anchor point to its pseudo-centre, ft
  double radius_sq = 0.0;   // circle: radius², ft²

  bool is_circle() const { return kind == PlanKind::circle; }
  bool is_straight() const { return kind != PlanKind::circle; }
};

// The straight line through (x0_ft, y0_ft) with direction direction_rad: kind
// line_y_of_x when |cos| >= |sin| (ties included), else line_x_of_y. Fills
// kind, coef_a, coef_b, dir_angle, dir_cos, dir_sin and slope_norm; radius
// and radius_sq stay 0.
PlanForm tangent_form(double x0_ft, double y0_ft, double direction_rad);

// The circle about (centre_x_ft, centre_y_ft) of radius radius_ft, with
// radius_sq = radius_ft·radius_ft; the line fields stay 0.
PlanForm circle_form(double centre_x_ft, double centre_y_ft, double radius_ft);

// The straight line parallel to `line` at the signed distance d_ft: B moves by
// d·slope_norm, toward greater Y for a line held as Y = A·X + B, toward
// greater X for one held as X = A·Y + B (the sign of an offset from an
// alignment tangent). Kind, A, direction and slope norm are line's; radius and
// radius_sq stay 0.
PlanForm parallel_form(const PlanForm& line, double d_ft);

// The straight line parallel to `line` through (x_ft, y_ft): B = v − A·u,
// (u, v) being (x, y) for a line held as Y = A·X + B and (y, x) for one held
// as X = A·Y + B. Kind, A, direction and slope norm are line's; radius and
// radius_sq stay 0.
PlanForm parallel_through(const PlanForm& line, double x_ft, double y_ft);

}  // namespace deckgeom
