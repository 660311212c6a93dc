// The plan paths the drawings draw: the survey line between two stations as
// its straight and circular pieces, a point at a station and offset, and a
// longitudinal line between two of its computed points following its plan
// form in the span (straight, a circle of its own, or keeping to the survey
// line at a fixed or evenly changing offset). Feet, X east and Y north.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "alignment/alignment_model.hpp"
#include "plan/plan_point.hpp"
#include "problem/result_record.hpp"
#include "tables/span_tables.hpp"

namespace deckgeom {

// Whether a plan coordinate can be drawn next to a bridge: a number, and
// within 10^9 ft of the origin (farther is no place a drawing could show,
// and would spoil its scale).
bool drawable(double x_ft, double y_ft);
bool drawable(const ResultRecord& rec);

// The plan point at a station and offset, offsets as the report gives them:
// on a curve along the radial direction, on a tangent toward greater Y for a
// line held as Y = A·X + B, toward greater X for one held as X = A·Y + B.
// Throws ProblemError where the model has no segment.
PlanPoint offset_point(const AlignmentModel& model, double station_ft, double offset_ft);
// The same without an error: none where the station falls on an alignment
// segment with no plan form.
std::optional<PlanPoint> try_offset_point(const AlignmentModel& model, double station_ft, double offset_ft);

struct StationRange {
  double lo_ft = 0.0;
  double hi_ft = 0.0;
};

// The stations the survey line is drawn over for points between lo_ft and
// hi_ft: that range with a margin at each end (15 % of it, at least 20 ft),
// within the alignment's ends. None when nothing is left.
std::optional<StationRange> survey_range_around(const AlignmentModel& model, double lo_ft, double hi_ft);

// One piece of the survey line: a stretch of one segment, straight or
// circular. For a circle, the centre and radius, and whether the line runs
// counterclockwise about the centre with increasing station.
struct SurveyPiece {
  double from_sta_ft = 0.0;
  double to_sta_ft = 0.0;
  PlanPoint from;
  PlanPoint to;
  bool circular = false;
  PlanPoint center;
  double radius_ft = 0.0;
  bool counterclockwise = false;
};

// The survey line over `range`, one piece per segment it crosses, in
// station order. A segment the model lacks is left out.
std::vector<SurveyPiece> survey_pieces(const AlignmentModel& model, StationRange range);

// How many equal pieces a curved stretch is drawn in, from its length along
// the stretch and its radius of curvature (both ft; the radius infinite when
// the stretch is straight).
using PieceCount = std::function<int(double length_ft, double radius_ft)>;

// The plan points strictly inside the stretch of longitudinal line `line`
// (null when its plan form is not known) from its computed point p to the
// next, q, in order: none where the line is straight. Where the model cannot
// place the stretch, none: it is drawn straight.
std::vector<PlanPoint> points_between(const AlignmentModel& model, const LongLine* line, const ResultRecord& p,
                                      const ResultRecord& q, const PieceCount& pieces);

// A station as the drawings label it: a tick at whole feet ("12+00"), and a
// station to the hundredth of a foot ("21+75.00"); |station| within 10^9 ft.
std::string station_label(long long station_ft);
std::string station_label_cents(double station_ft);

// Sort key of a computed point along its longitudinal line: the distance
// from the back bent (a value that is no number sorts last).
double along_line_key(const ResultRecord& rec);

}  // namespace deckgeom
