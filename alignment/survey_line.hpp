// The survey line of the roadway at a station: which alignment segment (back
// curve or tangent, main segment, ahead segment) serves the station, the plan
// point and radial direction there, and the transverse line through that point
// at a skew to the radial or in a given direction (a bent or a T-line).
// Stations in feet, X-Y in feet, angles in radians from +X toward +Y.
#pragma once

#include "alignment/alignment_model.hpp"
#include "plan/plan_form.hpp"
#include "plan/plan_point.hpp"

namespace deckgeom {

// Where a station lies against the ends of the alignment.
enum class AlignmentRange {
  before_back_sta,  // below BACK_STA
  within_alignment,
  beyond_ahead_sta,  // above AHEAD_STA
};

// The segment that serves a station.
struct StationSegment {
  int seg = kMainSeg;  // 1 back, 2 main, 3 ahead
  AlignmentRange range = AlignmentRange::within_alignment;
};

// The survey-line point at a station.
struct SurveyPoint {
  int seg = kMainSeg;
  AlignmentRange range = AlignmentRange::within_alignment;
  PlanPoint at;             // ft
  double radial = 0.0;      // rad: from a curve's centre to the point; a tangent's anchor angle
  double radial_cos = 1.0;  // cos radial
  double radial_sin = 0.0;  // sin radial
};

// A transverse line through the survey-line point at a station.
struct StationLine {
  SurveyPoint point;
  double direction = 0.0;  // direction of the line, rad
  PlanForm line;           // from make_line
};

// Skew of a transverse line from the radial line at its station, rad.
struct SkewAngle {
  double rad = 0.0;
};
// Direction of a transverse line, rad.
struct LineDirection {
  double rad = 0.0;
};

// The segment serving station_ft: the back segment before the P.C., the ahead
// segment beyond the P.T., the main segment otherwise (P.C. and P.T.
// included). A station beyond either end of the alignment still gets the end
// segment's formula; range tells.
StationSegment segment_of(const AlignmentModel& model, double station_ft);

// The survey-line point and radial direction at station_ft. Error 16 when
// the serving segment is absent (an incomplete model).
SurveyPoint eval_station(const AlignmentModel& model, double station_ft);

// The line through the survey-line point at station_ft with direction
// radial + skew (a zero skew gives the radial line, square to the survey
// line), or with the given direction.
StationLine station_line(const AlignmentModel& model, double station_ft, SkewAngle skew);
StationLine station_line(const AlignmentModel& model, double station_ft, LineDirection direction);

}  // namespace deckgeom
