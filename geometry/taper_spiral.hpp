// Taper spirals: longitudinal lines (typically a deck edge that flares) that
// wind about the centre of an alignment curve while their distance from that
// centre changes by |a| feet per radian of turning, r = a·τ. The arc length
// along the spiral, the crossing of a transverse line with it, and the point at
// a given arc length from the line's back-bent point. Feet and radians.
#pragma once

#include "geometry/crossing.hpp"
#include "geometry/span_point.hpp"

namespace deckgeom {

// An iteration has converged when its last correction is below this, ft
// (1.0e-5 held in single precision, widened).
inline constexpr double kSpiralTolerance_ft = static_cast<double>(1.0e-5f);

// A spiral iteration that has not converged after this many passes ends the
// problem with error 15 instead of running forever. Only a degenerate deck gets
// there: a distance beyond the resolution of the numbers, a taper so steep
// that the crossings swing from side to side of the answer, or a value that
// is not a number (which never compares below the tolerance).
inline constexpr int kMaxSpiralPasses = 1000;

// Arc length s(r) of the spiral with constant a (ft per radian, signed) from
// its pole to signed radius r, ft, taken with the sign of a:
// τ = r / a, s = a·(τ·√(1 + τ²) + ln(τ + √(1 + τ²)))·0.5.
double spiral_length(double a_ft_per_rad, double r_ft);

// The crossing of a transverse line with a taper spiral.
struct SpiralCrossing {
  SpanPoint point;              // point, station, offset, SKEW, RADIAL (from the centre) and DIST
  double last_radius_ft = 0.0;  // signed radius of the last circle of the iteration (not corrected
                                // by its last change): the spiral's radius at the point
};

// Crossing of the transverse line with taper spiral line n (about the centre of
// alignment segment spiral.seg): the spiral is replaced by
// the circle of its current radius, crossed, and the radius moved by the
// turning between successive crossings until the move is below the tolerance.
// DIST = spiral_length(a, last radius) − s0 of n. Errors: 15 (a circle
// is missed, a point is not located, or no convergence within
// kMaxSpiralPasses); 16 (n is not a spiral, or its constant is zero).
SpiralCrossing cross_spiral(const AlignmentModel& model, const Transverse& transverse, NumberedLine spiral);

// The point at arc length dist_ft along taper spiral n from its back-bent
// point (the anchor the bent solution moved there), found by stepping the
// turning angle until the arc length matches. Error 15 without convergence
// within kMaxSpiralPasses; 16 when n is not a spiral or its constant is zero.
PlanPoint spiral_point(const AlignmentModel& model, NumberedLine spiral, double dist_ft);

}  // namespace deckgeom
