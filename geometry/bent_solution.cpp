#include "geometry/bent_solution.hpp"

#include <cmath>

#include "alignment/table_entry.hpp"
#include "plan/angle_constants.hpp"
#include "cards/keywords.hpp"
#include "problem/cause_text.hpp"
#include "problem/problem_error.hpp"
#include "geometry/along_line.hpp"
#include "geometry/crossing.hpp"
#include "plan/plan_line.hpp"
#include "alignment/point_location.hpp"
#include "geometry/taper_spiral.hpp"

namespace deckgeom {

namespace {

// A line placed radially from its reference line on a bent keeps the crossing
// angle 0 it was given there, even when it later becomes a chord.
struct KeepSkew {
  bool back = false;
  bool ahead = false;
};

// Whether a solution step finished the line or calls for it to be started
// again from the beginning (its reference line was just solved, or it has
// just been given a fixed plan form).
enum class Step { done, restart };

// The point found on bent b, with the values found with it.
void store_bent_point(LongLine& line, Bent b, const SpanPoint& point) {
  LineBentPoint& stored = line.on_bent(b);
  stored.at = point.at;
  stored.skew = point.skew;
  stored.sta = point.sta;
  stored.offset = point.offset;
  stored.seg = point.seg;
  stored.radial = point.radial;
}

// A taper spiral's constant divides by its magnitude; a constant of zero (or
// not a number) describes no spiral.
void require_spiral_constant(double a_ft_per_rad) {
  if (a_ft_per_rad == 0.0 || !std::isfinite(a_ft_per_rad)) {
    throw ProblemError(ErrorNo::internal_check, "internal check failed: an RLG taper spiral placed radially has "
                                                "the taper " + fixed(a_ft_per_rad));
  }
}

// The chord: the straight line through the line's two bent points, for the
// whole span. Its direction is the principal one, which may point toward
// smaller stations; the points along it are placed by a rule that allows
// for that.
void chord_rule(SpanContext& ctx, LongLine& line, KeepSkew keep) {
  const PlanPoint& back = line.line_back.at;
  const PlanPoint& ahead = line.line_ahead.at;
  const double psi = direction_of(back.x, back.y, ahead.x, ahead.y).principal;
  line.form = make_line(back.x, back.y, psi);
  line.line_span_state = LineState::fixed_form;
  line.line_back.radial = psi + HALFPI;
  line.line_ahead.radial = psi + HALFPI;
  if (!keep.back) line.line_back.skew = ctx.span.tline(kBackBentEntry).form.dir_angle - psi;
  if (!keep.ahead) line.line_ahead.skew = ctx.span.tline(kAheadBentEntry).form.dir_angle - psi;
}

// A line that has followed the survey line onto both bents, `ahead` being its
// point on the ahead bent (just stored): a CRD becomes the chord; any other
// type becomes the chord when both points lie on one tangent, the circle
// concentric with the curve when both lie on one curve, and otherwise keeps
// following the survey line for the whole span. Then its length.
// `rule_type` is the line's own type, or for an RLG line of an unresolved
// reference line the reference line's type.
void finish_following(SpanContext& ctx, int n, const SpanPoint& ahead, double line_offset_ft, LineType rule_type,
                      KeepSkew keep) {
  LongLine& line = ctx.span.line(n);
  if (rule_type == LineType::chord) {
    chord_rule(ctx, line, keep);
  } else if (line.line_back.seg == line.line_ahead.seg) {
    const AlignSeg& seg = ctx.model.segment(line.line_ahead.seg);
    if (!seg.present) {
      throw ProblemError(ErrorNo::internal_check, "internal check failed: both bent points of line " +
                                                        std::to_string(n) + " lie on alignment segment " +
                                                        std::to_string(line.line_ahead.seg) +
                                                        ", which has no plan form");
    }
    if (seg.is_tangent()) {
      chord_rule(ctx, line, keep);
    } else {
      // The circle of this span, concentric with the curve. Only the circle's
      // fields are written: the direction fields keep what an earlier span's
      // chord left there.
      const double radius = seg.radius() + line_offset_ft;
      line.form.kind = PlanKind::circle;
      line.form.coef_a = seg.center_x;
      line.form.coef_b = seg.center_y;
      line.form.radius = radius;
      line.form.radius_sq = radius * radius;
      line.line_span_state = LineState::fixed_form;
    }
  }
  line.line_length = dist_along_line(ctx, n, ahead, line_offset_ft);
}

// A line following the survey line at line_offset_ft, located on both bents.
void solve_following(SpanContext& ctx, int n, double line_offset_ft, LineType rule_type) {
  LongLine& line = ctx.span.line(n);
  const SpanPoint back = cross_align_offset(ctx, kBackBentEntry, line_offset_ft, CrossingMode::line, n);
  store_bent_point(line, Bent::back, back);
  const SpanPoint ahead = cross_align_offset(ctx, kAheadBentEntry, line_offset_ft, CrossingMode::line, n);
  store_bent_point(line, Bent::ahead, ahead);
  finish_following(ctx, n, ahead, line_offset_ft, rule_type, KeepSkew{});
}

// Taper spiral n on the back bent; its anchor (arc-length parameter, radius
// and radial direction) moves there for the rest of the span.
void spiral_back(SpanContext& ctx, int n) {
  const SpiralCrossing back = cross_spiral(ctx, kBackBentEntry, n);
  LongLine& line = ctx.span.line(n);
  store_bent_point(line, Bent::back, back.point);
  line.spiral.s0_ft = spiral_length(line.spiral.a_ft_per_rad, back.last_radius_ft);
  line.spiral.r0_ft = back.last_radius_ft;
  line.spiral.theta0_rad = back.point.radial;
}

// Taper spiral n on the ahead bent, with its arc length from the back bent.
void spiral_ahead(SpanContext& ctx, int n) {
  const SpiralCrossing ahead = cross_spiral(ctx, kAheadBentEntry, n);
  LongLine& line = ctx.span.line(n);
  store_bent_point(line, Bent::ahead, ahead.point);
  line.line_length = ahead.point.dist;
}

// A line of fixed plan form on bent b.
SpanPoint fixed_on_bent(SpanContext& ctx, int n, Bent b) {
  const SpanPoint point = cross_line(ctx, bent_entry(b), n);
  store_bent_point(ctx.span.line(n), b, point);
  return point;
}

void solve_spiral(SpanContext& ctx, int n) {
  spiral_back(ctx, n);
  spiral_ahead(ctx, n);
}

void solve_fixed(SpanContext& ctx, int n, double line_offset_ft) {
  fixed_on_bent(ctx, n, Bent::back);
  const SpanPoint ahead = fixed_on_bent(ctx, n, Bent::ahead);
  ctx.span.line(n).line_length = dist_along_line(ctx, n, ahead, line_offset_ft);
}

// Line n by its own span state on both bents (an RLG line under C rules
// greater than 0 on both bents is crossed as a line in its own right).
void solve_by_own_state(SpanContext& ctx, int n, double line_offset_ft, LineType rule_type) {
  switch (ctx.span.line(n).line_span_state) {
    case LineState::taper_spiral:
      solve_spiral(ctx, n);
      break;
    case LineState::fixed_form:
      solve_fixed(ctx, n, line_offset_ft);
      break;
    case LineState::follows_survey_line:
      solve_following(ctx, n, line_offset_ft, rule_type);
      break;
  }
}

// RLG line n, reference r: its point on bent b is r's point there moved by
// the radial step (line_dr(n), toward the centre of a circle bending against
// the survey curve) along r's radial direction, at a crossing angle of 0. Returns the
// point located, with the radial direction locate_point gave it.
SpanPoint radial_point(SpanContext& ctx, int n, int r, Bent b) {
  const LongLine& ref = ctx.span.line(r);
  const LineBentPoint& ref_at = ref.on_bent(b);
  const double d = radial_step_ft(ctx.span, n);
  const double theta = ref_at.radial;
  SpanPoint point;
  point.at.x = ref_at.at.x + d * std::cos(theta);
  point.at.y = ref_at.at.y + d * std::sin(theta);
  point.skew = 0.0;
  point.take(locate_point(ctx.model, point.at.x, point.at.y));
  store_bent_point(ctx.span.line(n), b, point);
  return point;
}

// RLG line n on the back bent, radially from r. A taper spiral n takes its
// anchor there: its radius is r's moved by line_dr(n) away from the pole.
void radial_back(SpanContext& ctx, int n, int r, KeepSkew& keep) {
  keep.back = true;
  const SpanPoint point = radial_point(ctx, n, r, Bent::back);
  LongLine& line = ctx.span.line(n);
  const LongLine& ref = ctx.span.line(r);
  line.line_back.radial = ref.line_back.radial;
  if (line.line_span_state == LineState::taper_spiral) {
    const double a = line.spiral.a_ft_per_rad;
    require_spiral_constant(a);
    const double rho_b = ref.spiral.r0_ft + line.line_dr * a / std::fabs(a);
    line.spiral.s0_ft = spiral_length(a, rho_b);
    line.spiral.r0_ft = rho_b;
    line.spiral.theta0_rad = point.radial;
  }
}

// RLG line n on the ahead bent, radially from r, and its length.
void radial_ahead(SpanContext& ctx, int n, int r, double line_offset_ft, KeepSkew& keep) {
  keep.ahead = true;
  SpanPoint point = radial_point(ctx, n, r, Bent::ahead);
  LongLine& line = ctx.span.line(n);
  const LongLine& ref = ctx.span.line(r);
  const double theta = ref.line_ahead.radial;
  if (line.line_span_state == LineState::taper_spiral) {
    // The spiral's radius on the ahead bent: r's radius at the back bent,
    // grown by |a| per radian turned from the back bent, moved by line_dr(n).
    const double a = line.spiral.a_ft_per_rad;
    require_spiral_constant(a);
    const double d = line.line_dr;
    const double rho_a =
        ref.spiral.r0_ft + a * (d + a * (ref.line_back.radial - ref.line_ahead.radial)) / std::fabs(a);
    line.line_length = spiral_length(a, rho_a) - line.spiral.s0_ft;
    return;
  }
  line.line_ahead.radial = theta;
  point.radial = theta;
  if (line.line_span_state == LineState::fixed_form) {
    line.line_length = dist_along_line(ctx, n, point, line_offset_ft);
  } else {
    finish_following(ctx, n, point, line_offset_ft, ref.type, keep);
  }
}

// RLG line n on the back bent as a line in its own right.
void own_back(SpanContext& ctx, int n, double line_offset_ft) {
  switch (ctx.span.line(n).line_span_state) {
    case LineState::taper_spiral:
      spiral_back(ctx, n);
      break;
    case LineState::fixed_form:
      fixed_on_bent(ctx, n, Bent::back);
      break;
    case LineState::follows_survey_line: {
      const SpanPoint back = cross_align_offset(ctx, kBackBentEntry, line_offset_ft, CrossingMode::line, n);
      store_bent_point(ctx.span.line(n), Bent::back, back);
      break;
    }
  }
}

// RLG line n on the ahead bent as a line in its own right, and its length.
void own_ahead(SpanContext& ctx, int n, double line_offset_ft, LineType rule_type, KeepSkew keep) {
  switch (ctx.span.line(n).line_span_state) {
    case LineState::taper_spiral:
      spiral_ahead(ctx, n);
      break;
    case LineState::fixed_form: {
      const SpanPoint ahead = fixed_on_bent(ctx, n, Bent::ahead);
      ctx.span.line(n).line_length = dist_along_line(ctx, n, ahead, line_offset_ft);
      break;
    }
    case LineState::follows_survey_line: {
      const SpanPoint ahead = cross_align_offset(ctx, kAheadBentEntry, line_offset_ft, CrossingMode::line, n);
      store_bent_point(ctx.span.line(n), Bent::ahead, ahead);
      finish_following(ctx, n, ahead, line_offset_ft, rule_type, keep);
      break;
    }
  }
}

// The error of a bent card whose C column is negative: it says nothing of how
// the RLG line n is placed on the bent.
ProblemError rlg_rule_error(const SpanContext& ctx, int t, int rule, int n) {
  return ProblemError(ErrorNo::bent, "the C column holds " + std::to_string(rule) +
                                         ", but the RLG line " + std::to_string(n) +
                                         " is placed on the bent by a C of 0 (radially) or more (as a line)")
      .at_card(transverse_card_name(t), ctx.span.tline(t).tl_card_line);
}

// RLG line n with its reference line r solved: each bent's C column says
// whether n is placed radially from r's point there (0) or crossed as a
// line of its own (greater than 0).
void solve_rlg(SpanContext& ctx, int n, int r, double line_offset_ft, KeepSkew& keep) {
  const int back_rule = ctx.span.tline(kBackBentEntry).tl_rlg_rule;
  const int ahead_rule = ctx.span.tline(kAheadBentEntry).tl_rlg_rule;
  // An RLG line whose reference line still follows the survey line follows
  // it too, under the reference line's type.
  const LineType rule_type = ctx.span.line(r).type;
  if (back_rule < 0) throw rlg_rule_error(ctx, kBackBentEntry, back_rule, n);
  if (back_rule == 0) {
    radial_back(ctx, n, r, keep);
    if (ahead_rule < 0) {
      throw ProblemError(ErrorNo::internal_check, "internal check failed: the C column " +
                                                      std::to_string(ahead_rule) + ", found after the RLG line " +
                                                      std::to_string(n) + " was placed radially on the back bent")
          .at_card("ahead bent card", ctx.span.tline(kAheadBentEntry).tl_card_line);
    }
    if (ahead_rule == 0) {
      radial_ahead(ctx, n, r, line_offset_ft, keep);
    } else {
      own_ahead(ctx, n, line_offset_ft, rule_type, keep);
    }
    return;
  }
  if (ahead_rule > 0) {
    solve_by_own_state(ctx, n, line_offset_ft, rule_type);
    return;
  }
  if (ahead_rule < 0) throw rlg_rule_error(ctx, kAheadBentEntry, ahead_rule, n);
  own_back(ctx, n, line_offset_ft);
  radial_ahead(ctx, n, r, line_offset_ft, keep);
}

// PAR, PIA or PIB line n made the parallel of the straight line r: at
// line_dr(n) from it (PAR), or through the point at the combined offset on
// the ahead (PIA) or back (PIB) bent.
void make_parallel(SpanContext& ctx, int n, int r, double line_offset_ft) {
  LongLine& line = ctx.span.line(n);
  const LongLine& ref = ctx.span.line(r);
  if (line.type == LineType::parallel) {
    line.form = parallel_form(ref.form, line.line_dr);
  } else {
    const int t = line.type == LineType::parallel_through_ahead ? kAheadBentEntry : kBackBentEntry;
    const SpanPoint p = cross_align_offset(ctx, t, line_offset_ft, CrossingMode::line, n);
    line.form = parallel_through(ref.form, p.at.x, p.at.y);
  }
  line.line_span_state = LineState::fixed_form;
}

// The path of a line given relative to a reference line (RLG, PAR, PIA,
// PIB). References are one level deep: the reference line may not refer to
// another line, so solving it first never nests further.
Step reference_path(SpanContext& ctx, int n, double& line_offset_ft, KeepSkew& keep) {
  LongLine& line = ctx.span.line(n);
  const int r = line.line_ref;
  if (r < 1 || r > ctx.span.num_lines) {
    throw ProblemError(ErrorNo::long_line, "the " + quoted(line.line_type) + " line's reference line " +
                                               std::to_string(r) + " is no line of the set, 1 to " +
                                               std::to_string(ctx.span.num_lines) + ", when the bents are solved");
  }
  const LongLine& ref = ctx.span.line(r);
  if (ref.line_ref != 0) {
    throw ProblemError(ErrorNo::long_line, "the " + quoted(line.line_type) + " line refers to line " +
                                               std::to_string(r) + ", which itself refers to line " +
                                               std::to_string(ref.line_ref) +
                                               ": a reference line may not refer to another line");
  }
  if (!ref.line_solved) {
    solve_line(ctx, r);
    return Step::restart;
  }
  line_offset_ft = line.line_dr + ref.line_dr;
  if (line.type == LineType::radial) {
    solve_rlg(ctx, n, r, line_offset_ft, keep);
    return Step::done;
  }
  if (!ref.form.is_straight()) {
    throw ProblemError(ErrorNo::long_line, "the " + quoted(line.line_type) + " line is laid parallel to line " +
                                                std::to_string(r) + ", which is not straight in this span");
  }
  make_parallel(ctx, n, r, line_offset_ft);
  return Step::restart;
}

// One pass of the line's solution from its beginning.
Step solve_pass(SpanContext& ctx, int n, double& line_offset_ft) {
  KeepSkew keep;
  const LongLine& line = ctx.span.line(n);
  if (line.type == LineType::radial) return reference_path(ctx, n, line_offset_ft, keep);
  const LineState state = line.line_span_state;
  if (state == LineState::taper_spiral) {
    solve_spiral(ctx, n);
  } else if (state == LineState::fixed_form) {
    solve_fixed(ctx, n, line_offset_ft);
  } else if (line.type == LineType::chord || line.type == LineType::arc) {
    solve_following(ctx, n, line_offset_ft, line.type);
  } else if (is_parallel(line.type)) {
    return reference_path(ctx, n, line_offset_ft, keep);
  } else {  // no line of this type depends on the bents
    throw ProblemError(ErrorNo::internal_check, "internal check failed: the " + quoted(line.line_type) +
                                                      " line " + std::to_string(n) +
                                                      " follows the survey line, left to the bents");
  }
  return Step::done;
}

}  // namespace

void solve_line(SpanContext& ctx, int n) {
  on_card(
      ctx.span.line(n).line_card_line, [n] { return "line card " + std::to_string(n); },
      [&] {
        double line_offset_ft = ctx.span.line(n).line_dr;
        while (solve_pass(ctx, n, line_offset_ft) == Step::restart) {
        }
      });
  ctx.span.line(n).line_solved = true;
}

void solve_bents(SpanContext& ctx) {
  const int num_lines = ctx.span.num_lines;
  for (int n = 1; n <= num_lines; ++n) {
    LongLine& line = ctx.span.line(n);
    line.line_span_state = line.line_state;
    line.form.kind = line.line_kind;
    line.line_solved = false;
  }
  for (int n = 1; n <= num_lines; ++n) {
    if (ctx.span.line(n).line_solved) continue;  // solved earlier as another line's reference
    solve_line(ctx, n);
  }
}

}  // namespace deckgeom
