// Distances and points along a longitudinal line, measured from the line's
// point on the span's back bent ("DT TO BT"): along a straight line, a circle
// of its own, a taper spiral, or a curve that follows the survey line at an
// offset through its P.C. and P.T. Also the point given on a card by a
// distance or a proportion from a bent, and an RLG line placed radially from
// its reference line. Feet and radians.
#pragma once

#include "cards/keywords.hpp"
#include "cards/word.hpp"
#include "alignment/alignment_model.hpp"
#include "geometry/crossing.hpp"
#include "geometry/span_point.hpp"
#include "geometry/taper_spiral.hpp"
#include "tables/long_line.hpp"

namespace deckgeom {

// A longitudinal line as the measures along it take it: the line with the
// number error causes quote it by, and its reference line, the line an RLG,
// PAR, PIA or PIB line is placed from (null when line_ref names no entry of
// the line table, as for a line of its own).
struct LineAlong {
  NumberedLine line;
  const LongLine* ref = nullptr;

  // The reference line; error 16 when line_ref names no entry of the table.
  const LongLine& reference() const;
};

// Distance along the line from its back-bent point to `point` (its x, y, sta,
// radial and seg are used), line_offset_ft being the offset from the survey
// line of the curve the line follows (used when it follows the survey line).
// A straight line gives the chord, never negative; a circle of its own (COS,
// or an RLG of a COS) the arc from the radial directions; a curve following
// the survey line the station pieces between the bent point and the point,
// curve pieces scaled to the offset. Error 16 when a piece of the survey
// line that the line follows lies on an absent alignment segment.
double dist_along_line(const AlignmentModel& model, const LineAlong& line, const SpanPoint& point,
                       double line_offset_ft);

// The point at distance dist_ft along the line from its back-bent point,
// located on the survey line, with point.dist = dist_ft. A positive distance
// always goes toward greater stations: when the line's own direction runs
// against the stations the point is placed again at −dist_ft. On a curve
// following the survey line the walk stops at the end of the ahead bent's
// segment. Errors 15 (not located), 16 (absent segment or negative reference
// in the walk).
SpanPoint point_along(const AlignmentModel& model, const LineAlong& line, double dist_ft);

// A point on the line as a card gives it: code DIST (value in feet) or PROP
// (value times the line's length between the bents), measured from the bent
// named by letter "B" (back) or "A" (ahead, where value·length is added to the
// line's length). Error 11 for another code or another letter; the words are
// quoted as punched. (The card's line number is checked where the line is
// looked up.)
SpanPoint point_at_distance(const AlignmentModel& model, const LineAlong& line, double value,
                            const Keyword<TLineCode>& code, const Keyword<Bent>& letter);

// How far an RLG line lies from its reference line along the reference
// line's radial direction, in feet: the RLG line's line_dr away from the
// reference line's centre, except where r is a
// circle of its own bending against the survey curve (a negative radius R):
// the RLG line is then the circle of radius |R + DR| about the same centre,
// which lies DR toward the centre from r.
double radial_step_ft(const LongLine& line, const LongLine& ref);

// An RLG line placed on a transverse line radially from its reference line:
// `ref_crossing` is the reference line's crossing with the transverse line
// (cross_line, cross_align_offset or cross_spiral), whose RADIAL is the
// reference line's own radial direction there. The point moves by
// radial_step_ft along that radial; SKEW = 0; DIST along the line with the
// offset of both lines' line_dr added. Use the SpiralCrossing form when the
// line is a taper spiral (error 16 otherwise): its DIST comes from the
// arc-length function at the reference line's last radius moved by the
// line's line_dr.
SpanPoint radial_offset_point(const AlignmentModel& model, const LineAlong& line, const SpanPoint& ref_crossing);
SpanPoint radial_offset_point(const AlignmentModel& model, const LineAlong& line, const SpiralCrossing& ref_crossing);

}  // namespace deckgeom
