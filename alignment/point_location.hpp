// Locating a plan point on the roadway: its station along the survey line, its
// offset from the survey line ("DT TO ML") and the radial direction there.
// Each alignment segment's own formula is tried (main, back, ahead) and the
// first whose station falls in that segment is taken. Feet and radians.
#pragma once

#include <optional>

#include "alignment/alignment_model.hpp"
#include "alignment/survey_line.hpp"

namespace deckgeom {

// Offset sign: on a curve, positive away from the centre (toward the radial
// direction). On a tangent, positive on the side of greater Y for a line held
// as Y = A·X + B and of greater X for a line held as X = A·Y + B, whatever the
// direction of travel.
struct PointLocation {
  double sta = 0.0;     // station, ft
  double offset = 0.0;  // signed offset from the survey line, ft
  double radial = 0.0;  // radial direction at the station, rad
  int seg = kMainSeg;   // segment serving sta (2 when the main and an end segment's formulas disagree)
  AlignmentRange range = AlignmentRange::within_alignment;
};

// Station, offset and radial direction of the point (x_ft, y_ft). Directions
// from a centre are used as direction_of returns them, in [-HALFPI,
// PI + HALFPI), never reduced by whole turns toward the anchor angle.
// Error 15 when no trial is accepted.
PointLocation locate_point(const AlignmentModel& model, double x_ft, double y_ft);
// The same, with no value instead of the error when no trial is accepted.
std::optional<PointLocation> try_locate_point(const AlignmentModel& model, double x_ft, double y_ft);

// The survey-line point at a station, as eval_station gives it; no value
// where the model cannot place the station (a segment serving it has no plan
// form), so that a drawing leaves that stretch out.
std::optional<SurveyPoint> try_eval_station(const AlignmentModel& model, double station_ft);

}  // namespace deckgeom
