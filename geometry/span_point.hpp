// The point that the span operations find and hand to their caller: where a
// transverse line (a bent or a T-line) meets a longitudinal line or the
// survey line, or a point at a distance along a longitudinal line, with its
// station, offset, crossing angle and distance from the back bent.
#pragma once

#include "alignment/alignment_model.hpp"
#include "alignment/point_location.hpp"
#include "plan/plan_point.hpp"
#include "tables/span_state.hpp"

namespace deckgeom {

struct SpanPoint {
  PlanPoint at;         // ft
  double sta = 0.0;     // station, ft (locate_point)
  double offset = 0.0;  // offset from the survey line, ft (locate_point)
  double radial = 0.0;  // radial direction, rad: after a crossing, the crossed line's own
  int seg = kMainSeg;   // alignment segment of the station
  AlignmentRange range = AlignmentRange::within_alignment;
  double skew = 0.0;  // crossing angle, rad (not reduced)
  double dist = 0.0;  // distance along the longitudinal line from its back-bent point, ft

  void take(const PointLocation& loc) {
    sta = loc.sta;
    offset = loc.offset;
    radial = loc.radial;
    seg = loc.seg;
    range = loc.range;
  }
};

}  // namespace deckgeom
