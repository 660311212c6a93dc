#include "geometry/crossing.hpp"

#include <cmath>
#include <optional>

#include "alignment/table_entry.hpp"
#include "plan/angle_constants.hpp"
#include "problem/cause_text.hpp"
#include "problem/problem_error.hpp"
#include "plan/plan_line.hpp"
#include "alignment/point_location.hpp"

namespace deckgeom {

namespace {

// How the crossing angle is measured.
//   survey: against the survey line's radial direction (placing bents and
//           parallel T-lines); SKEW = transverse direction − RADIAL.
//   line:   against the longitudinal line crossed: from a straight line's
//           direction (a square crossing gives ±90°), from a circle's radial
//           direction (a square crossing gives 0).
enum class CrossingMode { survey, line };

// How much nearer to the survey line, in feet, a circle's second crossing
// must lie than its first for the second to be taken: the two crossings of a
// tight circle are both near the bridge, and the first is kept then.
constexpr double kNearerCrossingMargin_ft = 100.0;

// The point at (x, y) with its station, offset and segment.
SpanPoint located_at(const PlanPoint& xy, const PointLocation& at) {
  SpanPoint point;
  point.at.x = xy.x;
  point.at.y = xy.y;
  point.take(at);
  return point;
}

// The point (u, v) in a line's own axes back in plan X-Y: u is X for a line
// held as Y = m·X + c, Y for one held as X = m·Y + c.
PlanPoint from_axes(PlanKind kind, double u, double v) {
  return kind == PlanKind::line_y_of_x ? PlanPoint{u, v} : PlanPoint{v, u};
}

// The direction of the survey line at a located point, for a line that
// follows the survey line: a tangent's direction of travel; on a curve the
// direction square to the radial direction there.
double survey_direction_at(const AlignmentModel& model, const SpanPoint& point) {
  const AlignSeg& seg = model.segment(point.seg);
  if (seg.is_curve()) return point.radial - HALFPI;
  return seg.form.dir_angle;
}

// The card of transverse line t and what it was to cross, for error causes:
// "back bent card, crossing line 3".
std::string crossing_card(int t, CrossingMode mode, int placed_line, int crossed_line) {
  std::string text = transverse_card_name(t) + ", crossing ";
  if (mode == CrossingMode::survey) return text + "the survey line";
  text += "line " + std::to_string(crossed_line);
  if (crossed_line != placed_line) text += " for line " + std::to_string(placed_line);
  return text;
}

// A circle of the plan as error causes describe it.
std::string circle_text(const PlanForm& circle) {
  return "the circle of radius " + fixed(std::sqrt(circle.radius_sq)) + " about (" + fixed(circle.coef_a) + ", " +
         fixed(circle.coef_b) + ")";
}

}  // namespace

PlanPoint intersect_form(const PlanForm& transverse, const PlanForm& element, CircleRoot root) {
  const PlanKind o = transverse.kind;
  const double m = transverse.coef_a;
  const double c = transverse.coef_b;
  // Bents and T-lines in plan are straight lines.
  if (!transverse.is_straight()) {
    throw ProblemError(ErrorNo::internal_check, "internal check failed: the transverse line to cross is a circle");
  }

  PlanPoint point;
  if (element.is_circle()) {
    const double uc = o == PlanKind::line_y_of_x ? element.coef_a : element.coef_b;
    const double vc = o == PlanKind::line_y_of_x ? element.coef_b : element.coef_a;
    const double q = m * m + 1.0;
    const double w = vc - c;
    const double g = m * uc - w;
    const double disc = q * element.radius_sq - g * g;
    if (disc < 0.0) {  // t misses the circle
      throw ProblemError(ErrorNo::no_crossing, "the transverse line misses " + circle_text(element));
    }
    const double h = std::sqrt(disc);
    const double p = uc + m * w;
    const double u = root == CircleRoot::first ? (p + h) / q : (p - h) / q;
    const double v = c + m * u;
    point = from_axes(o, u, v);
  } else {
    const double a = element.coef_a;
    const double b = element.coef_b;
    if (o != element.kind) {
      // One line held as Y(X), the other as X(Y): slopes of magnitude at most
      // 1, one of them below 1, so 1 − m·A vanishes only through rounding of
      // a slope to exactly ±1; that case is taken as parallel.
      const double denom = 1.0 - m * a;
      if (denom == 0.0) {
        throw ProblemError(ErrorNo::no_crossing,
                           "the transverse line runs parallel to the line it is to cross, both "
                           "at 45 degrees to the plan axes");
      }
      if (o == PlanKind::line_y_of_x) {
        point.x = (b + c * a) / denom;
        point.y = c + m * point.x;
      } else {
        point.x = (c + b * m) / denom;
        point.y = b + a * point.x;
      }
    } else {
      if (m - a == 0.0) {  // parallel (or the same line)
        throw ProblemError(ErrorNo::no_crossing,
                           "the transverse line runs parallel to (or along) the line it is to "
                           "cross");
      }
      const double u = (b - c) / (m - a);
      const double v = c + m * u;
      point = from_axes(o, u, v);
    }
  }
  // Coefficients out of all proportion (or not numbers) give no usable point.
  if (!std::isfinite(point.x) || !std::isfinite(point.y)) {
    throw ProblemError(ErrorNo::no_crossing, "the transverse line meets the line it is to cross at no finite point");
  }
  return point;
}

SpanPoint locate_crossing(const AlignmentModel& model, const PlanForm& transverse, const PlanForm& element,
                          int trial_seg) {
  const PlanPoint first = intersect_form(transverse, element);
  if (!element.is_circle()) return located_at(first, locate_point(model, first.x, first.y));

  // A circle is crossed twice. The first crossing is dropped for the second
  // when its station lies beyond the alignment's ends, or when no segment of
  // the alignment places it at all.
  const std::optional<PointLocation> first_at = try_locate_point(model, first.x, first.y);
  if (!first_at || first_at->range != AlignmentRange::within_alignment) {
    const PlanPoint second = intersect_form(transverse, element, CircleRoot::second);
    return located_at(second, locate_point(model, second.x, second.y));
  }
  // A trial of one segment whose first crossing falls on another segment is
  // rejected as it stands: that crossing may be another segment's own.
  if (trial_seg != kAnySegment && first_at->seg != trial_seg) return located_at(first, *first_at);
  // The first crossing may still be the far one, across the circle's centre:
  // a back or ahead segment's formula can give it a station inside the
  // alignment and an offset of thousands of feet. The second crossing is
  // taken only when it too lies within the alignment and is clearly nearer
  // to the survey line, so that a first crossing near the survey line is
  // never replaced.
  const PlanPoint second = intersect_form(transverse, element, CircleRoot::second);
  const std::optional<PointLocation> second_at = try_locate_point(model, second.x, second.y);
  if (second_at && second_at->range == AlignmentRange::within_alignment &&
      std::fabs(second_at->offset) < std::fabs(first_at->offset) - kNearerCrossingMargin_ft) {
    return located_at(second, *second_at);
  }
  return located_at(first, *first_at);
}

void survey_crossing_angle(const Transverse& transverse, SpanPoint& point) {
  point.skew = transverse.form.dir_angle - point.radial;
}

void line_crossing_angle(const AlignmentModel& model, const Transverse& transverse, const LongLine& placed,
                         const LongLine& crossed, const PlanForm& element, SpanPoint& point) {
  const double alpha = transverse.form.dir_angle;
  if (element.is_circle()) {
    point.radial = direction_of(element.coef_a, element.coef_b, point.at.x, point.at.y).full;
    point.skew = alpha - point.radial;
    return;
  }
  // A straight line: measured from its direction. A placed line that follows
  // the survey line takes the survey line's direction at the point.
  const double delta = placed.line_span_state != LineState::follows_survey_line ? crossed.form.dir_angle
                                                                                : survey_direction_at(model, point);
  point.radial = delta + HALFPI;
  point.skew = alpha - delta;
}

namespace {

// The lines a crossing measures its angle against: both in line mode, none
// in survey mode.
struct CrossingLines {
  const NumberedLine* placed = nullptr;
  const NumberedLine* crossed = nullptr;

  CrossingMode mode() const { return placed ? CrossingMode::line : CrossingMode::survey; }
  int placed_number() const { return placed ? placed->number : 0; }
  int crossed_number() const { return crossed ? crossed->number : 0; }
};

std::string crossing_card(const Transverse& transverse, const CrossingLines& lines) {
  return crossing_card(transverse.entry, lines.mode(), lines.placed_number(), lines.crossed_number());
}

SpanPoint cross_element(const AlignmentModel& model, const Transverse& transverse, const PlanForm& element,
                        const CrossingLines& lines, int trial_seg) {
  return on_card(
      transverse.card_line, [&] { return crossing_card(transverse, lines); },
      [&] {
        SpanPoint point = locate_crossing(model, transverse.form, element, trial_seg);
        if (lines.mode() == CrossingMode::survey) {
          survey_crossing_angle(transverse, point);
        } else {
          line_crossing_angle(model, transverse, lines.placed->line, lines.crossed->line, element, point);
        }
        return point;
      });
}

SpanPoint cross_offset_curve(const AlignmentModel& model, const Transverse& transverse, double line_offset_ft,
                             const CrossingLines& lines) {
  const double d = line_offset_ft;
  // The main segment first: most bents and T-lines lie on it. A skewed
  // transverse line can cross a curve at an offset twice near the bridge, on
  // two segments; the first segment whose own crossing it is wins. A trial
  // whose first crossing falls on another segment keeps it (and is
  // rejected); one that places its first crossing itself still takes the
  // nearer crossing when the first is the far one, across the centre. Only
  // when no segment accepts its crossing are the segments tried again with
  // the nearer crossing wherever the first is the far one.
  for (const bool own_first_only : {true, false}) {
    for (const int g : {kMainSeg, kBackSeg, kAheadSeg}) {
      const AlignSeg& seg = model.segment(g);
      if (!seg.present) continue;
      const PlanForm element =
          seg.is_curve() ? circle_form(seg.center_x, seg.center_y, seg.radius() + d) : parallel_form(seg.form, d);
      const SpanPoint point = cross_element(model, transverse, element, lines, own_first_only ? g : kAnySegment);
      if (point.seg == g) return point;
    }
  }
  const std::string curve = d == 0.0 ? "the survey line" : "the curve at offset " + fixed(d) + " from the survey line";
  throw ProblemError(
      ErrorNo::no_crossing,
      "the transverse line meets " + curve + " on none of the alignment segments (each crossing falls on another one)")
      .at_card(crossing_card(transverse, lines), transverse.card_line);
}

}  // namespace

SpanPoint cross_form(const AlignmentModel& model, const Transverse& transverse, const PlanForm& element,
                     NumberedLine placed, NumberedLine crossed, int trial_seg) {
  return cross_element(model, transverse, element, {&placed, &crossed}, trial_seg);
}

SpanPoint cross_line(const AlignmentModel& model, const Transverse& transverse, NumberedLine crossed,
                     NumberedLine placed) {
  return cross_form(model, transverse, crossed.line.form, placed, crossed);
}

SpanPoint cross_align_offset(const AlignmentModel& model, const Transverse& transverse, double line_offset_ft,
                             NumberedLine placed, NumberedLine crossed) {
  return cross_offset_curve(model, transverse, line_offset_ft, {&placed, &crossed});
}

SpanPoint cross_survey_line(const AlignmentModel& model, const Transverse& transverse) {
  return cross_offset_curve(model, transverse, 0.0, {});
}

ParallelSide parallel_side_check(const AlignmentModel& model, const Transverse& transverse, double ref_sta_ft,
                                 double e_ft, double b, double slope_norm) {
  const SpanPoint first = cross_survey_line(model, transverse);
  const double delta = first.sta - ref_sta_ft;
  if ((delta > 0.0 && e_ft > 0.0) || (delta < 0.0 && e_ft < 0.0)) return {first, std::nullopt};
  if ((delta > 0.0 && e_ft < 0.0) || (delta < 0.0 && e_ft > 0.0)) {
    // On the wrong side of the reference line: mirror it across.
    Transverse mirrored = transverse;
    mirrored.form.coef_b = b - 2.0 * e_ft * slope_norm;
    return {cross_survey_line(model, mirrored), mirrored.form.coef_b};
  }
  // No distance, or a crossing right at the reference station (or a value
  // that is not a number): the side cannot be told.
  if (e_ft == 0.0) {
    throw ProblemError(ErrorNo::internal_check, "the normal distance is zero: the side of the line at station " +
                                                    fixed(ref_sta_ft) +
                                                    " that the parallel line lies on cannot be told");
  }
  throw ProblemError(ErrorNo::internal_check, "the parallel line at the normal distance " + fixed(e_ft) +
                                                  " crosses the survey line at station " + fixed(first.sta) +
                                                  ", not off the station " + fixed(ref_sta_ft) +
                                                  " of the line it runs parallel to: its side cannot be told");
}

}  // namespace deckgeom
