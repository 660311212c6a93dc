#include "alignment/point_location.hpp"

#include "cards/keywords.hpp"

#include <cmath>

#include "alignment/table_entry.hpp"
#include "problem/cause_text.hpp"
#include "problem/problem_error.hpp"
#include "plan/plan_line.hpp"

namespace deckgeom {

namespace {

// The station, offset and radial direction that segment t's own formula gives
// for the point (x, y). Only called for a present segment.
void segment_trial(const AlignSeg& seg, double x, double y, PointLocation& trial) {
  const PlanDirection from_centre = direction_of(seg.center_x, seg.center_y, x, y);
  const double psi_c = from_centre.full;
  if (seg.form.is_circle()) {
    const double rho = std::sqrt(from_centre.dx * from_centre.dx + from_centre.dy * from_centre.dy);
    trial.radial = psi_c;
    trial.sta = seg.anchor_sta + (seg.anchor_angle - psi_c) * seg.radius();
    trial.offset = rho - seg.radius();
    return;
  }
  // Tangent: project the anchor-to-point vector on the direction of travel;
  // a point whose direction from the pseudo-centre exceeds the anchor's
  // radial direction lies behind the anchor (smaller stations). The pseudo-
  // centre is far off, so for a point near the tangent the two directions
  // differ by a small angle; a reference angle punched as 270 or 400 degrees
  // sides a point the same as -90 or 40 degrees would.
  const PlanDirection from_anchor = direction_of(seg.anchor_x, seg.anchor_y, x, y);
  double e = std::sqrt(from_anchor.dx * from_anchor.dx + from_anchor.dy * from_anchor.dy);
  if (turn_between(psi_c, seg.anchor_angle) > 0.0) e = -e;
  trial.sta = seg.anchor_sta + std::fabs(std::cos(from_anchor.principal - seg.form.dir_angle)) * e;
  trial.radial = seg.anchor_angle;
  const double u = seg.form.kind == PlanKind::line_y_of_x ? x : y;
  const double v = seg.form.kind == PlanKind::line_y_of_x ? y : x;
  trial.offset = (v - seg.form.coef_a * u - seg.form.coef_b) / seg.form.slope_norm;
}

// Runs segment t's trial when the segment is present (an absent segment keeps
// the previous trial's values) and returns the segment that serves the
// trial's station, with the range flag.
StationSegment try_segment(const AlignmentModel& model, int t, double x, double y, PointLocation& trial) {
  const AlignSeg& seg = model.segment(t);
  if (seg.present) segment_trial(seg, x, y, trial);
  return segment_of(model, trial.sta);
}

PointLocation accepted(PointLocation trial, const StationSegment& where) {
  trial.seg = where.seg;
  trial.range = where.range;
  return trial;
}

}  // namespace

std::optional<PointLocation> try_locate_point(const AlignmentModel& model, double x_ft, double y_ft) {
  PointLocation trial;

  StationSegment where = try_segment(model, kMainSeg, x_ft, y_ft, trial);
  if (where.seg == kMainSeg) return accepted(trial, where);
  const int main_says = where.seg;

  where = try_segment(model, kBackSeg, x_ft, y_ft, trial);
  if (where.seg == kBackSeg) return accepted(trial, where);
  // The main formula puts the point on the back segment and the back formula
  // on the main segment: the point lies across the P.C. from both; take it.
  if (main_says + 1 == where.seg) return accepted(trial, where);

  where = try_segment(model, kAheadSeg, x_ft, y_ft, trial);
  if (where.seg == kAheadSeg) return accepted(trial, where);
  // Likewise across the P.T.
  if (main_says - 1 == where.seg) return accepted(trial, where);
  return std::nullopt;
}

PointLocation locate_point(const AlignmentModel& model, double x_ft, double y_ft) {
  if (const std::optional<PointLocation> at = try_locate_point(model, x_ft, y_ft)) return *at;
  throw ProblemError(ErrorNo::no_crossing, "the point (" + fixed(x_ft) + ", " + fixed(y_ft) +
                                               ") lies on none of the alignment segments: each puts its station "
                                               "on another one");
}

std::optional<SurveyPoint> try_eval_station(const AlignmentModel& model, double station_ft) {
  if (!model.segment(segment_of(model, station_ft).seg).present) return std::nullopt;
  return eval_station(model, station_ft);
}

}  // namespace deckgeom
