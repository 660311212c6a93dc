#include "geometry/taper_spiral.hpp"

#include <cmath>

#include "alignment/table_entry.hpp"
#include "problem/cause_text.hpp"
#include "problem/problem_error.hpp"

namespace deckgeom {

namespace {

// Arc length from the pole to turning parameter tau = r / a.
double length_at(double a, double tau) {
  const double root = std::sqrt(1.0 + tau * tau);
  return a * (tau * root + std::log(tau + root)) * 0.5;
}

// The centre segment and constant of taper spiral line n; error 16 when the
// line is not a spiral in this span or its constant cannot give a direction.
struct SpiralOf {
  const LongLine& line;
  const AlignSeg& seg;
  double a;
};

SpiralOf spiral_of(const AlignmentModel& model, NumberedLine spiral) {
  const int n = spiral.number;
  const LongLine& line = spiral.line;
  if (line.line_span_state != LineState::taper_spiral) {
    throw ProblemError(ErrorNo::internal_check,
                       "internal check failed: line " + std::to_string(n) + " is no taper spiral in this span");
  }
  const AlignSeg& seg = model.segment(line.spiral.seg);
  const double a = line.spiral.a_ft_per_rad;
  if (a == 0.0 || !std::isfinite(a)) {
    throw ProblemError(ErrorNo::internal_check, "internal check failed: the taper spiral of line " + std::to_string(n) +
                                                    " has the taper " + fixed(a));
  }
  return SpiralOf{line, seg, a};
}

// An iteration's correction is small enough; a correction that is not a
// number never is, so the pass bound ends such an iteration.
bool converged(double correction) { return std::fabs(correction) < kSpiralTolerance_ft; }

}  // namespace

double spiral_length(double a_ft_per_rad, double r_ft) { return length_at(a_ft_per_rad, r_ft / a_ft_per_rad); }

SpiralCrossing cross_spiral(const AlignmentModel& model, const Transverse& transverse, NumberedLine spiral) {
  const SpiralOf sp = spiral_of(model, spiral);
  const double a = sp.a;
  double r = sp.line.spiral.r0_ft;             // signed radius of the circle in use
  double theta_p = sp.line.spiral.theta0_rad;  // radial direction of the previous crossing
  double dr = 0.0;
  const double sign_a = a / std::fabs(a);

  // Cross the circle of the current radius; the spiral's radius changes by
  // |a| per radian turned, so move the radius by the turning since the last
  // crossing until it stops moving.
  SpanPoint point;
  for (int pass = 1;; ++pass) {
    r = r + dr;
    point = cross_form(model, transverse, circle_form(sp.seg.center_x, sp.seg.center_y, r), spiral, spiral);
    dr = (theta_p - point.radial) * a * sign_a;
    theta_p = point.radial;
    if (converged(dr)) break;
    if (pass >= kMaxSpiralPasses) {
      throw ProblemError(ErrorNo::no_crossing, "the crossing with the taper spiral does not settle within " +
                                                   std::to_string(kMaxSpiralPasses) + " passes")
          .at_card(transverse_card_name(transverse.entry) + ", crossing line " + std::to_string(spiral.number),
                   transverse.card_line);
    }
  }
  point.dist = spiral_length(a, r) - sp.line.spiral.s0_ft;
  return SpiralCrossing{point, r};
}

PlanPoint spiral_point(const AlignmentModel& model, NumberedLine spiral, double dist_ft) {
  const int n = spiral.number;
  const SpiralOf sp = spiral_of(model, spiral);
  const double a = sp.a;
  const double target = sp.line.spiral.s0_ft + dist_ft;  // arc-length parameter of the point
  double residual = dist_ft;
  double rho = sp.line.spiral.r0_ft;
  double tau = rho / a;
  double phi = 0.0;  // turning from the back-bent point, rad

  // Turn by the arc still missing over the current radius, until the arc
  // length matches.
  for (int pass = 1;; ++pass) {
    const double dphi = residual / rho;
    phi = phi + dphi;
    tau = tau + dphi;
    residual = target - length_at(a, tau);
    rho = a * tau;
    if (converged(residual)) break;
    if (pass >= kMaxSpiralPasses) {
      throw ProblemError(ErrorNo::no_crossing, "the point at " + fixed(dist_ft) + " along the taper spiral of line " +
                                                   std::to_string(n) + " does not settle within " +
                                                   std::to_string(kMaxSpiralPasses) + " passes");
    }
  }
  const double beta = sp.line.line_back.radial - phi * a / std::fabs(a);
  rho = std::fabs(rho);
  return PlanPoint{sp.seg.center_x + rho * std::cos(beta), sp.seg.center_y + rho * std::sin(beta)};
}

}  // namespace deckgeom
