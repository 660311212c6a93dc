// The plan form of a plan element, the shape that intersections work with:
// a circle (centre and radius) or a straight line held as Y = A·X + B or
// X = A·Y + B, whichever keeps the slope magnitude within 1. Alignment
// segments, longitudinal lines and transverse lines all use it. Feet, radians.
#pragma once

namespace deckgeom {

// Kinds of plan element (the values are used in kind arithmetic and printed
// nowhere, so they stay plain integers).
inline constexpr int kPlanNone = -1;     // no element (an absent alignment segment)
inline constexpr int kPlanCircle = 0;    // circle: coef_a, coef_b = centre X, Y; radius
inline constexpr int kPlanLineYofX = 1;  // line Y = coef_a·X + coef_b (|cos| >= |sin| of its direction)
inline constexpr int kPlanLineXofY = 2;  // line X = coef_a·Y + coef_b (|cos| < |sin|)

struct PlanForm {
  int kind = kPlanNone;     // one of the kinds above
  double coef_a = 0.0;      // line: slope (magnitude <= 1); circle: centre X, ft
  double coef_b = 0.0;      // line: intercept, ft; circle: centre Y, ft
  double radius = 0.0;      // circle: radius, ft. Alignment tangent: distance from
                            // the anchor point to its pseudo-centre, ft
  double dir_angle = 0.0;   // line: direction, rad from +X toward +Y
  double dir_cos = 0.0;     // line: cos dir_angle
  double dir_sin = 0.0;     // line: sin dir_angle
  double slope_norm = 0.0;  // line: sqrt(coef_a² + 1), turns (v − A·u − B) into a distance
};

// The straight line through (x0_ft, y0_ft) with direction direction_rad: kind
// 1 when |cos| >= |sin| (ties included), else kind 2. Fills kind, coef_a,
// coef_b, dir_angle, dir_cos, dir_sin and slope_norm; radius stays 0.
PlanForm tangent_form(double x0_ft, double y0_ft, double direction_rad);

}  // namespace deckgeom
