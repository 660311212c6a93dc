// Crossings of a transverse line (a bent or a T-line) with the other lines of
// the plan: a longitudinal line held as a straight line or a circle, the curve
// that runs at a fixed offset from the survey line, and the survey line itself.
// Each crossing gives the point, its station and offset, and the angle at
// which the transverse line crosses. Feet and radians, from +X toward +Y.
#pragma once

#include <optional>

#include "plan/plan_form.hpp"
#include "plan/plan_point.hpp"
#include "geometry/span_point.hpp"
#include "tables/span_state.hpp"

namespace deckgeom {

// Which of a circle's two crossings with a transverse line: the first has the
// greater u (X for a transverse line held as Y = m·X + c, Y for one held as
// X = m·Y + c); locate_crossing tells when the second is used.
enum class CircleRoot { first, second };

// Where the straight transverse line (a bent or a T-line) meets the element,
// a straight line or a circle (centre coef_a, coef_b; radius_sq). Error 15
// when a circle is missed (negative discriminant) or a line of the same kind
// is exactly parallel; error 16 when the transverse line is no straight line.
PlanPoint intersect_form(const PlanForm& transverse, const PlanForm& element, CircleRoot root = CircleRoot::first);

// A circle is crossed twice by a transverse line. The first crossing is
// replaced by the second when no segment of the alignment places the first,
// or its station lies beyond the alignment's ends (then whatever the
// second's station is); and also, by the nearer rule, when the first lies
// within the alignment, the second too, and the second is more than 100 ft
// nearer to the survey line: the first is then the far crossing, across the
// circle's centre, that a segment's formula placed on the alignment
// thousands of feet off.
//
// `trial_seg` names the alignment segment whose curve at an offset is being
// tried (kAnySegment for a line of the span): the nearer rule then applies
// only where that segment places the first crossing itself. A first crossing
// that falls on another segment is left as it is, so that the trial is
// rejected and another segment can take a crossing of its own.
constexpr int kAnySegment = 0;

// The crossing of the transverse line with the element, located (STA,
// OFFSET, RADIAL, SEG, RANGE_FLAG). A line has one crossing; of a circle's two
// the first is taken unless the rule above takes the second. Error 15 when
// the crossing taken cannot be placed on the alignment.
SpanPoint locate_crossing(const AlignmentModel& model, const PlanForm& transverse, const PlanForm& element,
                          int trial_seg = kAnySegment);

// A transverse line as its crossings take it: its line in plan, and the
// entry it stands in (21 the back bent, 22 the ahead bent, 1..20 a T-line)
// with the line of its card in the card file, which name its card in error
// causes.
struct Transverse {
  PlanForm form;
  int entry = 0;
  long card_line = 0;
};

// Transverse line t of the span tables as its crossings take it.
inline Transverse transverse_of(const TLine& tl, int t) { return Transverse{tl.form, t, tl.tl_card_line}; }

// A longitudinal line with the number error causes quote it by.
struct NumberedLine {
  int number = 0;
  const LongLine& line;
};

// The crossing angle (SKEW) and the crossed line's radial direction (RADIAL)
// at `point`, a crossing of the transverse line with the element found by
// locate_crossing, measured against the survey line.
void survey_crossing_angle(const Transverse& transverse, SpanPoint& point);

// The same measured against the line crossed: `placed` is the line being put
// on the transverse line and `crossed` the line whose crossing was found (the
// same line except for an RLG line placed through its reference line).
void line_crossing_angle(const AlignmentModel& model, const Transverse& transverse, const LongLine& placed,
                         const LongLine& crossed, const PlanForm& element, SpanPoint& point);

// locate_crossing and line_crossing_angle in one: the crossing of the
// transverse line with the element, located, with SKEW and RADIAL. Errors
// name the transverse line's card and both lines.
SpanPoint cross_form(const AlignmentModel& model, const Transverse& transverse, const PlanForm& element,
                     NumberedLine placed, NumberedLine crossed, int trial_seg = kAnySegment);

// Crossing of the transverse line with longitudinal line `crossed` held in
// its plan form for the span (straight line or circle), the angle measured
// against the line crossed, placing `placed` (the crossed line itself, or an
// RLG line placed through it).
SpanPoint cross_line(const AlignmentModel& model, const Transverse& transverse, NumberedLine crossed,
                     NumberedLine placed);

// Crossing of the transverse line with the curve at line_offset_ft from the
// survey line, the angle measured against the line crossed: on a curved
// segment a concentric circle, on a tangent the parallel line. The main
// segment is tried first, then the back and the ahead segment; the first
// whose own segment serves the point's station is taken; a trial takes the
// nearer of its circle's crossings only when it places the first itself.
// When none accepts its crossing, the segments are tried again with the
// nearer rule for every first crossing. Error 15 when none does then either,
// or as soon as one trial misses.
SpanPoint cross_align_offset(const AlignmentModel& model, const Transverse& transverse, double line_offset_ft,
                             NumberedLine placed, NumberedLine crossed);

// Where the transverse line crosses the survey line (the curve at offset 0,
// tried segment by segment as above): STA of the crossing, SKEW = its
// direction minus the survey line's radial direction there.
SpanPoint cross_survey_line(const AlignmentModel& model, const Transverse& transverse);

// The side a parallel transverse line settles on: its crossing with the
// survey line and, when it was mirrored across its reference line, the
// intercept B it takes instead of the one it was built with.
struct ParallelSide {
  SpanPoint crossing;
  std::optional<double> mirrored_coef_b;
};

// For a transverse line built parallel to another at the signed normal
// distance e_ft (positive toward greater stations), whose intercept b
// (already moved by e·slope_norm, and already its form.coef_b) may have put
// it on the wrong side: crosses it with the survey line and, when the
// crossing lies on the other side of ref_sta_ft than e calls for, mirrors it
// across the reference line (B := b − 2·e·slope_norm) and crosses again.
// Returns the final crossing (STA, SKEW) and the mirrored B, which the caller
// stores. Error 16 when e is zero or the first crossing falls exactly on
// ref_sta_ft.
ParallelSide parallel_side_check(const AlignmentModel& model, const Transverse& transverse, double ref_sta_ft,
                                 double e_ft, double b, double slope_norm);

}  // namespace deckgeom
