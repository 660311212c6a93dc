/*
 * Turns a station into a plan point and then into a transverse line. station_line calls
 * eval_station, which asks segment_of for the serving segment and evaluates it from its anchor
 * station; line_at then puts the line through the point. The model is read, not changed, and must
 * have its location and segments filled beforehand.
 */
#include "alignment/survey_line.hpp"

#include <cmath>

#include "alignment/table_entry.hpp"
#include "problem/cause_text.hpp"
#include "problem/problem_error.hpp"
#include "plan/plan_line.hpp"

namespace deckgeom {

StationSegment segment_of(const AlignmentModel& model, double station_ft) {
  const HorizontalAlignment& h = model.horizontal;
  StationSegment result;
  result.seg = kMainSeg;
  // Testing presence here lets a station past a junction fall back to the main segment when that
  // end has none.
  if (model.segment(kBackSeg).present && station_ft < h.pc_sta) {
    result.seg = kBackSeg;
  } else if (station_ft > h.pt_sta && model.segment(kAheadSeg).present) {
    result.seg = kAheadSeg;
  }
  if (station_ft < model.location.back_sta) {
    result.range = AlignmentRange::before_back_sta;
  } else if (station_ft > model.location.ahead_sta) {
    result.range = AlignmentRange::beyond_ahead_sta;
  } else {
    result.range = AlignmentRange::within_alignment;
  }
  return result;
}

SurveyPoint eval_station(const AlignmentModel& model, double station_ft) {
  const StationSegment where = segment_of(model, station_ft);
  const AlignSeg& seg = model.segment(where.seg);
  const double d = seg.anchor_sta - station_ft;  // ft from the station back to the anchor

  SurveyPoint p;
  p.seg = where.seg;
  p.range = where.range;
  // segment_of returns an end segment only when it is present, so this can fire only for the main
  // segment.
  if (!seg.present) {
    // An absent segment serving a station: the model is incomplete.
    throw ProblemError(ErrorNo::internal_check, "internal check failed: the station " + fixed(station_ft) +
                                                    " falls on alignment segment " + std::to_string(where.seg) +
                                                    ", which has no plan form");
  }
  if (seg.is_tangent()) {
    const double theta = seg.anchor_angle;
    p.radial = theta;
    p.radial_cos = std::cos(theta);
    p.radial_sin = std::sin(theta);
    // Travel is the radial less 90 degrees, (sin, -cos), and d is negative ahead of the anchor:
    // with radial 0, 30 ft ahead gives d = -30 and moves the point 30 ft toward -Y.
    p.at.x = seg.anchor_x - d * p.radial_sin;
    p.at.y = seg.anchor_y + d * p.radial_cos;
  } else {
    // Takes degree in radians per 100 ft. At 1 degree of curve, 100 ft ahead of a 90 degree anchor
    // gives 89 degrees.
    const double theta = seg.anchor_angle + seg.degree * d / 100.0;
    p.radial = theta;
    p.radial_cos = std::cos(theta);
    p.radial_sin = std::sin(theta);
    p.at.x = seg.center_x + seg.radius() * p.radial_cos;
    p.at.y = seg.center_y + seg.radius() * p.radial_sin;
  }
  return p;
}

namespace {

StationLine line_at(const SurveyPoint& point, double direction_rad) {
  StationLine result;
  result.point = point;
  result.direction = direction_rad;
  result.line = make_line(point.at.x, point.at.y, direction_rad);
  return result;
}

}  // namespace

StationLine station_line(const AlignmentModel& model, double station_ft, SkewAngle skew) {
  const SurveyPoint point = eval_station(model, station_ft);
  return line_at(point, point.radial + skew.rad);
}

StationLine station_line(const AlignmentModel& model, double station_ft, LineDirection direction) {
  return line_at(eval_station(model, station_ft), direction.rad);
}

}  // namespace deckgeom
