#include "geometry/along_line.hpp"

#include <array>
#include <cmath>

#include "alignment/table_entry.hpp"
#include "problem/cause_text.hpp"
#include "problem/problem_error.hpp"
#include "plan/plan_line.hpp"
#include "alignment/point_location.hpp"

namespace deckgeom {

namespace {

double chord(double x0, double y0, double x1, double y1) {
  const double dx = x1 - x0;
  const double dy = y1 - y0;
  return std::sqrt(dx * dx + dy * dy);
}

// A line that is a circle of its own: a COS line, or an RLG line of one.
bool is_own_circle(const LineAlong& along) {
  const LongLine& line = along.line.line;
  if (line.type == LineType::own_circle) return true;
  return line.type == LineType::radial && along.reference().type == LineType::own_circle;
}

// The walk along a line that follows the survey line at its offset: from the
// back-bent point, segment by segment up to the ahead bent's segment, each
// tangent piece at its own direction and each curve piece on the concentric
// circle, the station advancing by the arc scaled to the survey line.
PlanPoint walk_survey_curve(const AlignmentModel& model, const LineAlong& along, double dist_ft) {
  const LongLine& line = along.line.line;
  double remaining = dist_ft;  // length still to go along the line, ft
  double station = line.line_back.sta;
  PlanPoint point = line.line_back.at;
  const double d = line.line_dr;
  for (int i = line.line_back.seg; i <= line.line_ahead.seg; ++i) {
    const AlignSeg& seg = model.segment(i);
    const double end_sta = seg.end_sta;
    if (!seg.present) {
      throw ProblemError(ErrorNo::internal_check,
                         "internal check failed: the walk along a line meets alignment "
                         "segment " +
                             std::to_string(i) + ", which has no plan form");
    }
    if (seg.is_tangent()) {
      double step = remaining;
      const double over = station + remaining - end_sta;
      if (over > 0.0) {
        remaining = over;
        step = end_sta - station;
        station = end_sta;
      }
      point.x = point.x + step * seg.form.dir_cos;
      point.y = point.y + step * seg.form.dir_sin;
      if (!(over > 0.0)) break;
    } else {  // curve
      if (line.line_ref < 0) {
        throw ProblemError(ErrorNo::internal_check,
                           "internal check failed: the walk along a line finds the "
                           "reference line number " +
                               std::to_string(line.line_ref));
      }
      double rho = seg.radius() + d;
      if (line.line_ref > 0) rho = rho + along.reference().line_dr;
      const double lambda = seg.radius() / rho;
      double advance = lambda * remaining;  // station advance, ft
      const double over = station + advance - end_sta;
      if (over > 0.0) {
        remaining = over / lambda;
        advance = end_sta - station;
        station = end_sta;
      }
      const double psi = direction_of(seg.center_x, seg.center_y, point.x, point.y).full;
      const double angle = psi - advance / seg.radius();
      point.x = seg.center_x + rho * std::cos(angle);
      point.y = seg.center_y + rho * std::sin(angle);
      if (!(over > 0.0)) break;
    }
  }
  return point;
}

// The point at dist_ft along the line by its span form, before the sign rule.
PlanPoint place_along(const AlignmentModel& model, const LineAlong& along, double dist_ft) {
  const LongLine& line = along.line.line;
  PlanPoint point;
  if (line.form.is_straight()) {
    point.x = line.line_back.at.x + dist_ft * line.form.dir_cos;
    point.y = line.line_back.at.y + dist_ft * line.form.dir_sin;
  } else if (line.line_span_state == LineState::taper_spiral) {
    point = spiral_point(model, along.line, dist_ft);
  } else if (line.line_span_state == LineState::fixed_form) {
    // A circle of its own: beta is the direction from its centre, turned by
    // the arc over the signed radius (a COS circle bending against the
    // survey curve has a negative radius and turns the other way). The point
    // lies at the radius's length from the centre in that direction, on the
    // same side as the back-bent point.
    const double beta = line.line_back.radial - dist_ft / line.form.radius;
    const double rho = std::fabs(line.form.radius);
    point.x = line.form.coef_a + rho * std::cos(beta);
    point.y = line.form.coef_b + rho * std::sin(beta);
  } else {
    point = walk_survey_curve(model, along, dist_ft);
  }
  // A degenerate line (a circle of no radius, say) gives no usable point.
  if (!std::isfinite(point.x) || !std::isfinite(point.y)) {
    throw ProblemError(ErrorNo::no_crossing, "the point at " + fixed(dist_ft) + " along line " +
                                                 std::to_string(along.line.number) + " is no finite point of the plan");
  }
  return point;
}

SpanPoint located(const AlignmentModel& model, PlanPoint xy) {
  SpanPoint point;
  point.at = xy;
  point.take(locate_point(model, point.at.x, point.at.y));
  return point;
}

}  // namespace

const LongLine& LineAlong::reference() const {
  if (ref == nullptr) throw entry_out_of_table(line.line.line_ref, kMaxLines);
  return *ref;
}

double dist_along_line(const AlignmentModel& model, const LineAlong& along, const SpanPoint& point,
                       double line_offset_ft) {
  const LongLine& line = along.line.line;
  const LineBentPoint& back = line.line_back;
  if (line.form.is_straight()) return chord(back.at.x, back.at.y, point.at.x, point.at.y);
  // A circle of its own: the turn between the two radial directions along
  // the short arc (never across the wrap of the direction range) times the
  // signed radius.
  if (is_own_circle(along)) return short_turn_between(back.radial, point.radial) * line.form.radius;

  // The line follows the survey line at line_offset_ft.
  if (point.seg == back.seg) {
    const AlignSeg& seg = model.segment(point.seg);
    if (seg.is_tangent()) return chord(back.at.x, back.at.y, point.at.x, point.at.y);
    if (!seg.present) {
      throw ProblemError(ErrorNo::internal_check, "internal check failed: the distance along line " +
                                                      std::to_string(along.line.number) +
                                                      " is measured on alignment segment " + std::to_string(point.seg) +
                                                      ", which has no plan form");
    }
    return (back.radial - point.radial) * (seg.radius() + line_offset_ft);
  }
  // Across the P.C. and P.T.: station pieces in the back, main and ahead
  // segments, each curve piece scaled from the survey line to the offset.
  const double pc = model.horizontal.pc_sta;
  const double pt = model.horizontal.pt_sta;
  const int segs = back.seg + point.seg;
  std::array<double, 3> piece{};
  if (segs > kBackSeg + kAheadSeg) {
    piece = {0.0, pt - back.sta, point.sta - pt};
  } else if (segs == kBackSeg + kAheadSeg) {
    piece = {pc - back.sta, pt - pc, point.sta - pt};
  } else {
    piece = {pc - back.sta, point.sta - pc, 0.0};
  }
  for (int i = kBackSeg; i <= kAheadSeg; ++i) {
    const AlignSeg& seg = model.segment(i);
    if (seg.is_curve()) {
      double& p = entry(piece, i);
      p = p * ((seg.radius() + line_offset_ft) / seg.radius());
    }
  }
  return piece[0] + piece[1] + piece[2];
}

SpanPoint point_along(const AlignmentModel& model, const LineAlong& line, double dist_ft) {
  SpanPoint point = located(model, place_along(model, line, dist_ft));
  // A positive distance goes toward greater stations: a line whose own
  // direction runs against the stations is walked the other way.
  const double delta = point.sta - line.line.line.line_back.sta;
  if ((delta > 0.0 && dist_ft < 0.0) || (delta < 0.0 && dist_ft > 0.0)) {
    point = located(model, place_along(model, line, -dist_ft));
  }
  point.dist = dist_ft;
  return point;
}

SpanPoint point_at_distance(const AlignmentModel& model, const LineAlong& line, double value,
                            const Keyword<TLineCode>& code, const Keyword<Bent>& letter) {
  const int n = line.line.number;
  const double length = line.line.line.line_length;
  double dist = value;
  if (!code.is(TLineCode::distance)) {
    dist = value * length;
    if (!code.is(TLineCode::proportion)) {
      throw ProblemError(ErrorNo::tline, "the point on line " + std::to_string(n) + " is given by the word " +
                                             quoted(code.word) + ", neither \"DIST\" nor \"PROP\"");
    }
  }
  if (!letter.is(Bent::back)) {
    dist = dist + length;
    if (!letter.is(Bent::ahead)) {
      throw ProblemError(ErrorNo::tline, "the point on line " + std::to_string(n) + " is measured from the bent " +
                                             quoted(letter.word) + ", but the bents are \"B\" and \"A\"");
    }
  }
  return point_along(model, line, dist);
}

double radial_step_ft(const LongLine& line, const LongLine& ref) {
  const bool circle_against =
      ref.line_span_state == LineState::fixed_form && ref.form.is_circle() && ref.form.radius < 0.0;
  return circle_against ? -line.line_dr : line.line_dr;
}

namespace {

// Where a radially placed line crosses: its radial step out from the
// reference line's crossing along that line's radial direction there. The
// callers then locate the point on the alignment and measure its distance
// along the line.
SpanPoint radial_move(const LineAlong& line, const SpanPoint& ref_crossing) {
  const double theta_r = ref_crossing.radial;
  const double step = radial_step_ft(line.line.line, line.reference());
  SpanPoint point;
  point.at.x = ref_crossing.at.x + step * std::cos(theta_r);
  point.at.y = ref_crossing.at.y + step * std::sin(theta_r);
  point.skew = 0.0;
  return point;
}

// The radial placement of a line that is not a spiral: its own radial
// direction there is the reference line's.
SpanPoint radial_offset_plain(const AlignmentModel& model, const LineAlong& along, const SpanPoint& ref_crossing) {
  const LongLine& line = along.line.line;
  const double line_offset = along.reference().line_dr + line.line_dr;
  SpanPoint point = radial_move(along, ref_crossing);
  point.take(locate_point(model, point.at.x, point.at.y));
  point.radial = ref_crossing.radial;
  point.dist = dist_along_line(model, along, point, line_offset);
  return point;
}

}  // namespace

SpanPoint radial_offset_point(const AlignmentModel& model, const LineAlong& line, const SpanPoint& ref_crossing) {
  if (line.line.line.line_span_state == LineState::taper_spiral) {
    throw ProblemError(ErrorNo::internal_check, "internal check failed: line " + std::to_string(line.line.number) +
                                                    " is a taper spiral, placed radially as a plain line");
  }
  return radial_offset_plain(model, line, ref_crossing);
}

SpanPoint radial_offset_point(const AlignmentModel& model, const LineAlong& along, const SpiralCrossing& ref_crossing) {
  const LongLine& line = along.line.line;
  const int n = along.line.number;
  if (line.line_span_state != LineState::taper_spiral) return radial_offset_plain(model, along, ref_crossing.point);
  // A spiral at line_dr(n) from a spiral: the same constant, the radius moved
  // by line_dr(n) away from the pole.
  const double a = along.reference().spiral.a_ft_per_rad;
  if (a == 0.0 || !std::isfinite(a)) {
    throw ProblemError(ErrorNo::internal_check, "internal check failed: the reference spiral of line " +
                                                    std::to_string(n) + " has the taper " + fixed(a));
  }
  const double radius = ref_crossing.last_radius_ft + line.line_dr * a / std::fabs(a);
  SpanPoint point = radial_move(along, ref_crossing.point);
  point.take(locate_point(model, point.at.x, point.at.y));
  point.dist = spiral_length(a, radius) - line.spiral.s0_ft;
  return point;
}

}  // namespace deckgeom
