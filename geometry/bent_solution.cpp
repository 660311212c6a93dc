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

// The span's two bents as the line solution crosses them, with the rule of
// each bent's C column for RLG lines (0 radially from the reference line's
// point, greater than 0 crossed as a line of its own).
struct SpanBents {
  Transverse back;
  Transverse ahead;
  int back_rule = 0;
  int ahead_rule = 0;

  const Transverse& on(Bent b) const { return b == Bent::back ? back : ahead; }
};

// The line being solved: its record, which the solution writes, the number
// error causes quote it by, and its reference line (null for a line of its
// own).
struct Solving {
  int number;
  LongLine& line;
  const LongLine* ref;

  NumberedLine numbered() const { return NumberedLine{number, line}; }
  LineAlong along() const { return LineAlong{numbered(), ref}; }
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
    throw ProblemError(ErrorNo::internal_check,
                       "internal check failed: an RLG taper spiral placed radially has "
                       "the taper " +
                           fixed(a_ft_per_rad));
  }
}

// The chord: the straight line through the line's two bent points, for the
// whole span. Its direction is the principal one, which may point toward
// smaller stations; the points along it are placed by a rule that allows
// for that.
void chord_rule(const SpanBents& bents, LongLine& line, KeepSkew keep) {
  const PlanPoint& back = line.line_back.at;
  const PlanPoint& ahead = line.line_ahead.at;
  const double psi = direction_of(back.x, back.y, ahead.x, ahead.y).principal;
  line.form = make_line(back.x, back.y, psi);
  line.line_span_state = LineState::fixed_form;
  line.line_back.radial = psi + HALFPI;
  line.line_ahead.radial = psi + HALFPI;
  if (!keep.back) line.line_back.skew = bents.back.form.dir_angle - psi;
  if (!keep.ahead) line.line_ahead.skew = bents.ahead.form.dir_angle - psi;
}

// A line that has followed the survey line onto both bents, `ahead` being its
// point on the ahead bent (just stored): a CRD becomes the chord; any other
// type becomes the chord when both points lie on one tangent, the circle
// concentric with the curve when both lie on one curve, and otherwise keeps
// following the survey line for the whole span. Then its length.
// `rule_type` is the line's own type, or for an RLG line of an unresolved
// reference line the reference line's type.
void finish_following(const AlignmentModel& model, const SpanBents& bents, const Solving& s, const SpanPoint& ahead,
                      double line_offset_ft, LineType rule_type, KeepSkew keep) {
  LongLine& line = s.line;
  if (rule_type == LineType::chord) {
    chord_rule(bents, line, keep);
  } else if (line.line_back.seg == line.line_ahead.seg) {
    const AlignSeg& seg = model.segment(line.line_ahead.seg);
    if (!seg.present) {
      throw ProblemError(ErrorNo::internal_check, "internal check failed: both bent points of line " +
                                                      std::to_string(s.number) + " lie on alignment segment " +
                                                      std::to_string(line.line_ahead.seg) + ", which has no plan form");
    }
    if (seg.is_tangent()) {
      chord_rule(bents, line, keep);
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
  line.line_length = dist_along_line(model, s.along(), ahead, line_offset_ft);
}

// A line following the survey line at line_offset_ft, located on both bents.
void solve_following(const AlignmentModel& model, const SpanBents& bents, const Solving& s, double line_offset_ft,
                     LineType rule_type) {
  const SpanPoint back = cross_align_offset(model, bents.back, line_offset_ft, s.numbered(), s.numbered());
  store_bent_point(s.line, Bent::back, back);
  const SpanPoint ahead = cross_align_offset(model, bents.ahead, line_offset_ft, s.numbered(), s.numbered());
  store_bent_point(s.line, Bent::ahead, ahead);
  finish_following(model, bents, s, ahead, line_offset_ft, rule_type, KeepSkew{});
}

// A taper spiral on the back bent; its anchor (arc-length parameter, radius
// and radial direction) moves there for the rest of the span.
void spiral_back(const AlignmentModel& model, const SpanBents& bents, const Solving& s) {
  const SpiralCrossing back = cross_spiral(model, bents.back, s.numbered());
  LongLine& line = s.line;
  store_bent_point(line, Bent::back, back.point);
  line.spiral.s0_ft = spiral_length(line.spiral.a_ft_per_rad, back.last_radius_ft);
  line.spiral.r0_ft = back.last_radius_ft;
  line.spiral.theta0_rad = back.point.radial;
}

// A taper spiral on the ahead bent, with its arc length from the back bent.
void spiral_ahead(const AlignmentModel& model, const SpanBents& bents, const Solving& s) {
  const SpiralCrossing ahead = cross_spiral(model, bents.ahead, s.numbered());
  LongLine& line = s.line;
  store_bent_point(line, Bent::ahead, ahead.point);
  line.line_length = ahead.point.dist;
}

// A line of fixed plan form on bent b.
SpanPoint fixed_on_bent(const AlignmentModel& model, const SpanBents& bents, const Solving& s, Bent b) {
  const SpanPoint point = cross_line(model, bents.on(b), s.numbered(), s.numbered());
  store_bent_point(s.line, b, point);
  return point;
}

void solve_spiral(const AlignmentModel& model, const SpanBents& bents, const Solving& s) {
  spiral_back(model, bents, s);
  spiral_ahead(model, bents, s);
}

void solve_fixed(const AlignmentModel& model, const SpanBents& bents, const Solving& s, double line_offset_ft) {
  fixed_on_bent(model, bents, s, Bent::back);
  const SpanPoint ahead = fixed_on_bent(model, bents, s, Bent::ahead);
  s.line.line_length = dist_along_line(model, s.along(), ahead, line_offset_ft);
}

// The line by its own span state on both bents (an RLG line under C rules
// greater than 0 on both bents is crossed as a line in its own right).
void solve_by_own_state(const AlignmentModel& model, const SpanBents& bents, const Solving& s, double line_offset_ft,
                        LineType rule_type) {
  switch (s.line.line_span_state) {
    case LineState::taper_spiral:
      solve_spiral(model, bents, s);
      break;
    case LineState::fixed_form:
      solve_fixed(model, bents, s, line_offset_ft);
      break;
    case LineState::follows_survey_line:
      solve_following(model, bents, s, line_offset_ft, rule_type);
      break;
  }
}

// An RLG line: its point on bent b is its reference line's point there moved
// by the radial step (its line_dr, toward the centre of a circle bending
// against the survey curve) along the reference line's radial direction, at a
// crossing angle of 0. Returns the point located, with the radial direction
// locate_point gave it.
SpanPoint radial_point(const AlignmentModel& model, const Solving& s, const LongLine& ref, Bent b) {
  const LineBentPoint& ref_at = ref.on_bent(b);
  const double d = radial_step_ft(s.line, ref);
  const double theta = ref_at.radial;
  SpanPoint point;
  point.at.x = ref_at.at.x + d * std::cos(theta);
  point.at.y = ref_at.at.y + d * std::sin(theta);
  point.skew = 0.0;
  point.take(locate_point(model, point.at.x, point.at.y));
  store_bent_point(s.line, b, point);
  return point;
}

// An RLG line on the back bent, radially from its reference line. A taper
// spiral takes its anchor there: its radius is the reference line's moved by
// its own line_dr away from the pole.
void radial_back(const AlignmentModel& model, const Solving& s, const LongLine& ref, KeepSkew& keep) {
  keep.back = true;
  const SpanPoint point = radial_point(model, s, ref, Bent::back);
  LongLine& line = s.line;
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

// An RLG line on the ahead bent, radially from its reference line, and its
// length.
void radial_ahead(const AlignmentModel& model, const SpanBents& bents, const Solving& s, const LongLine& ref,
                  double line_offset_ft, KeepSkew& keep) {
  keep.ahead = true;
  SpanPoint point = radial_point(model, s, ref, Bent::ahead);
  LongLine& line = s.line;
  const double theta = ref.line_ahead.radial;
  if (line.line_span_state == LineState::taper_spiral) {
    // The spiral's radius on the ahead bent: the reference line's radius at
    // the back bent, grown by |a| per radian turned from the back bent, moved
    // by the line's own line_dr.
    const double a = line.spiral.a_ft_per_rad;
    require_spiral_constant(a);
    const double d = line.line_dr;
    const double rho_a = ref.spiral.r0_ft + a * (d + a * (ref.line_back.radial - ref.line_ahead.radial)) / std::fabs(a);
    line.line_length = spiral_length(a, rho_a) - line.spiral.s0_ft;
    return;
  }
  line.line_ahead.radial = theta;
  point.radial = theta;
  if (line.line_span_state == LineState::fixed_form) {
    line.line_length = dist_along_line(model, s.along(), point, line_offset_ft);
  } else {
    finish_following(model, bents, s, point, line_offset_ft, ref.type, keep);
  }
}

// An RLG line on the back bent as a line in its own right.
void own_back(const AlignmentModel& model, const SpanBents& bents, const Solving& s, double line_offset_ft) {
  switch (s.line.line_span_state) {
    case LineState::taper_spiral:
      spiral_back(model, bents, s);
      break;
    case LineState::fixed_form:
      fixed_on_bent(model, bents, s, Bent::back);
      break;
    case LineState::follows_survey_line: {
      const SpanPoint back = cross_align_offset(model, bents.back, line_offset_ft, s.numbered(), s.numbered());
      store_bent_point(s.line, Bent::back, back);
      break;
    }
  }
}

// An RLG line on the ahead bent as a line in its own right, and its length.
void own_ahead(const AlignmentModel& model, const SpanBents& bents, const Solving& s, double line_offset_ft,
               LineType rule_type, KeepSkew keep) {
  switch (s.line.line_span_state) {
    case LineState::taper_spiral:
      spiral_ahead(model, bents, s);
      break;
    case LineState::fixed_form: {
      const SpanPoint ahead = fixed_on_bent(model, bents, s, Bent::ahead);
      s.line.line_length = dist_along_line(model, s.along(), ahead, line_offset_ft);
      break;
    }
    case LineState::follows_survey_line: {
      const SpanPoint ahead = cross_align_offset(model, bents.ahead, line_offset_ft, s.numbered(), s.numbered());
      store_bent_point(s.line, Bent::ahead, ahead);
      finish_following(model, bents, s, ahead, line_offset_ft, rule_type, keep);
      break;
    }
  }
}

// The error of a bent card whose C column is negative: it says nothing of how
// the RLG line n is placed on the bent.
ProblemError rlg_rule_error(const Transverse& bent, int rule, int n) {
  return ProblemError(ErrorNo::bent, "the C column holds " + std::to_string(rule) + ", but the RLG line " +
                                         std::to_string(n) +
                                         " is placed on the bent by a C of 0 (radially) or more (as a line)")
      .at_card(transverse_card_name(bent.entry), bent.card_line);
}

// An RLG line with its reference line solved: each bent's C column says
// whether it is placed radially from the reference line's point there (0) or
// crossed as a line of its own (greater than 0).
void solve_rlg(const AlignmentModel& model, const SpanBents& bents, const Solving& s, const LongLine& ref,
               double line_offset_ft, KeepSkew& keep) {
  const int n = s.number;
  const int back_rule = bents.back_rule;
  const int ahead_rule = bents.ahead_rule;
  // An RLG line whose reference line still follows the survey line follows
  // it too, under the reference line's type.
  const LineType rule_type = ref.type;
  if (back_rule < 0) throw rlg_rule_error(bents.back, back_rule, n);
  if (back_rule == 0) {
    radial_back(model, s, ref, keep);
    if (ahead_rule < 0) {
      throw ProblemError(ErrorNo::internal_check, "internal check failed: the C column " + std::to_string(ahead_rule) +
                                                      ", found after the RLG line " + std::to_string(n) +
                                                      " was placed radially on the back bent")
          .at_card("ahead bent card", bents.ahead.card_line);
    }
    if (ahead_rule == 0) {
      radial_ahead(model, bents, s, ref, line_offset_ft, keep);
    } else {
      own_ahead(model, bents, s, line_offset_ft, rule_type, keep);
    }
    return;
  }
  if (ahead_rule > 0) {
    solve_by_own_state(model, bents, s, line_offset_ft, rule_type);
    return;
  }
  if (ahead_rule < 0) throw rlg_rule_error(bents.ahead, ahead_rule, n);
  own_back(model, bents, s, line_offset_ft);
  radial_ahead(model, bents, s, ref, line_offset_ft, keep);
}

// A PAR, PIA or PIB line made the parallel of its straight reference line:
// at its line_dr from it (PAR), or through the point at the combined offset
// on the ahead (PIA) or back (PIB) bent.
void make_parallel(const AlignmentModel& model, const SpanBents& bents, const Solving& s, const LongLine& ref,
                   double line_offset_ft) {
  LongLine& line = s.line;
  if (line.type == LineType::parallel) {
    line.form = parallel_form(ref.form, line.line_dr);
  } else {
    const Transverse& bent = line.type == LineType::parallel_through_ahead ? bents.ahead : bents.back;
    const SpanPoint p = cross_align_offset(model, bent, line_offset_ft, s.numbered(), s.numbered());
    line.form = parallel_through(ref.form, p.at.x, p.at.y);
  }
  line.line_span_state = LineState::fixed_form;
}

// The lines of the span tables, looked up by number: each line is solved
// with its reference line, which is solved first when it is not yet solved
// in this span, and the results are written into its record.

// Line n of the span tables as the solution takes it.
Solving solving(SpanState& span, int n) {
  LongLine& line = span.line(n);
  const int r = line.line_ref;
  return Solving{n, line, r >= 1 && r <= kMaxLines ? &span.line(r) : nullptr};
}

void solve_line(const AlignmentModel& model, const SpanBents& bents, SpanState& span, int n);

// The path of a line given relative to a reference line (RLG, PAR, PIA,
// PIB). References are one level deep: the reference line may not refer to
// another line, so solving it first never nests further.
Step reference_path(const AlignmentModel& model, const SpanBents& bents, SpanState& span, int n, double& line_offset_ft,
                    KeepSkew& keep) {
  LongLine& line = span.line(n);
  const int r = line.line_ref;
  if (r < 1 || r > span.num_lines) {
    throw ProblemError(ErrorNo::long_line, "the " + quoted(line.line_type) + " line's reference line " +
                                               std::to_string(r) + " is no line of the set, 1 to " +
                                               std::to_string(span.num_lines) + ", when the bents are solved");
  }
  const LongLine& ref = span.line(r);
  if (ref.line_ref != 0) {
    throw ProblemError(ErrorNo::long_line, "the " + quoted(line.line_type) + " line refers to line " +
                                               std::to_string(r) + ", which itself refers to line " +
                                               std::to_string(ref.line_ref) +
                                               ": a reference line may not refer to another line");
  }
  if (!ref.line_solved) {
    solve_line(model, bents, span, r);
    return Step::restart;
  }
  line_offset_ft = line.line_dr + ref.line_dr;
  const Solving s{n, line, &ref};
  if (line.type == LineType::radial) {
    solve_rlg(model, bents, s, ref, line_offset_ft, keep);
    return Step::done;
  }
  if (!ref.form.is_straight()) {
    throw ProblemError(ErrorNo::long_line, "the " + quoted(line.line_type) + " line is laid parallel to line " +
                                               std::to_string(r) + ", which is not straight in this span");
  }
  make_parallel(model, bents, s, ref, line_offset_ft);
  return Step::restart;
}

// One pass of the line's solution from its beginning.
Step solve_pass(const AlignmentModel& model, const SpanBents& bents, SpanState& span, int n, double& line_offset_ft) {
  KeepSkew keep;
  const Solving s = solving(span, n);
  const LongLine& line = s.line;
  if (line.type == LineType::radial) return reference_path(model, bents, span, n, line_offset_ft, keep);
  const LineState state = line.line_span_state;
  if (state == LineState::taper_spiral) {
    solve_spiral(model, bents, s);
  } else if (state == LineState::fixed_form) {
    solve_fixed(model, bents, s, line_offset_ft);
  } else if (line.type == LineType::chord || line.type == LineType::arc) {
    solve_following(model, bents, s, line_offset_ft, line.type);
  } else if (is_parallel(line.type)) {
    return reference_path(model, bents, span, n, line_offset_ft, keep);
  } else {  // no line of this type depends on the bents
    throw ProblemError(ErrorNo::internal_check, "internal check failed: the " + quoted(line.line_type) + " line " +
                                                    std::to_string(n) + " follows the survey line, left to the bents");
  }
  return Step::done;
}

// Solves line n alone (its reference line first when that is not yet solved
// in this span).
void solve_line(const AlignmentModel& model, const SpanBents& bents, SpanState& span, int n) {
  on_card(
      span.line(n).line_card_line, [n] { return "line card " + std::to_string(n); },
      [&] {
        double line_offset_ft = span.line(n).line_dr;
        while (solve_pass(model, bents, span, n, line_offset_ft) == Step::restart) {
        }
      });
  span.line(n).line_solved = true;
}

}  // namespace

void solve_bents(const AlignmentModel& model, SpanState& span) {
  const TLine& back = span.tline(kBackBentEntry);
  const TLine& ahead = span.tline(kAheadBentEntry);
  const SpanBents bents{transverse_of(back, kBackBentEntry), transverse_of(ahead, kAheadBentEntry), back.tl_rlg_rule,
                        ahead.tl_rlg_rule};
  const int num_lines = span.num_lines;
  for (int n = 1; n <= num_lines; ++n) {
    LongLine& line = span.line(n);
    line.line_span_state = line.line_state;
    line.form.kind = line.line_kind;
    line.line_solved = false;
  }
  for (int n = 1; n <= num_lines; ++n) {
    if (span.line(n).line_solved) continue;  // solved earlier as another line's reference
    solve_line(model, bents, span, n);
  }
}

}  // namespace deckgeom
