#include "span/line_resolution.hpp"

#include <cmath>

#include "alignment/table_entry.hpp"
#include "cards/constants.hpp"
#include "problem/cause_text.hpp"
#include "problem/problem_error.hpp"
#include "span/line_preparation.hpp"

namespace deckgeom {
namespace {

constexpr int kSweeps = 2;

// A straight line in plan form that another line is made parallel to: a
// fixed longitudinal line, or the main tangent of the alignment.
struct StraightLine {
  int kind = kPlanLineYofX;
  double coef_a = 0.0;
  double coef_b = 0.0;
  double dir_angle = 0.0;
  double dir_cos = 0.0;
  double dir_sin = 0.0;
  double slope_norm = 0.0;
};

StraightLine straight_of(const LongLine& r) {
  return {r.line_kind, r.line_coef_a, r.line_coef_b, r.line_dir_angle, r.line_dir_cos, r.line_dir_sin,
          r.line_slope_norm};
}

StraightLine straight_of(const PlanForm& f) {
  return {f.kind, f.coef_a, f.coef_b, f.dir_angle, f.dir_cos, f.dir_sin, f.slope_norm};
}

// The line is now fixed, of the reference's kind and slope.
void take_kind(LongLine& n, int kind, double coef_a) {
  n.line_state = 0;
  n.line_kind = kind;
  n.line_coef_a = coef_a;
}

// The parallel to a straight line at distance d_ft: toward greater Y for a
// line held as Y = A·X + B, toward greater X for one held as X = A·Y + B,
// the same sign as the offset from an alignment tangent.
void make_parallel(LongLine& n, const StraightLine& r, double d_ft) {
  n.line_coef_b = r.coef_b + d_ft * r.slope_norm;
  n.line_slope_norm = r.slope_norm;
  n.line_dir_angle = r.dir_angle;
  n.line_dir_sin = r.dir_sin;
  n.line_dir_cos = r.dir_cos;
  take_kind(n, r.kind, r.coef_a);
}

// RLG: a line at a distance from its reference line, of the reference's own
// shape: parallel to a straight line, concentric with a circle, or the taper
// spiral with the same taper whose radius is greater by the distance.
void resolve_rlg(LongLine& n, const LongLine& r) {
  const double d = n.line_dr;
  if (r.line_state < 0) return;  // the reference is open itself
  if (r.line_state == 0) {
    if (r.line_kind >= kPlanLineYofX) {
      make_parallel(n, straight_of(r), d);
    } else if (r.line_kind == kPlanCircle) {
      n.line_radius = r.line_radius + d;
      n.line_radius_sq = n.line_radius * n.line_radius;
      n.line_coef_b = r.line_coef_b;
      take_kind(n, r.line_kind, r.line_coef_a);
    } else {
      throw ProblemError(ErrorNo::internal_check, "internal check failed: the RLG line's reference line has no "
                                                  "plan form (kind " + std::to_string(r.line_kind) + ")");
    }
    return;
  }
  const double a = r.line_coef_a;
  // A taper spiral always has a nonzero taper constant.
  if (a == 0.0) {
    throw ProblemError(ErrorNo::internal_check,
                       "internal check failed: the RLG line's reference line is a taper spiral with a zero taper");
  }
  n.line_state = r.line_state;
  n.line_radius_sq = r.line_radius_sq;
  n.line_coef_a = a;
  n.line_radius = r.line_radius + d * (a / std::fabs(a));
  const double u = n.line_radius / a;
  n.line_coef_b = taper_anchor_length_ft(a, u);
}

// Lines given from the survey line or from a straight reference, on an
// alignment that is one tangent alone: all are parallels, fixed at once.
void resolve_on_single_tangent(SpanContext& ctx, LongLine& n) {
  const StraightLine main = straight_of(ctx.model.segment(kMainSeg).form);
  const double d = n.line_dr;
  if (n.line_type == kw::crd || n.line_type == kw::arc) {
    make_parallel(n, main, d);
  } else if (n.line_type == kw::par) {
    const LongLine& r = ctx.span.line(n.line_ref);
    if (r.line_state > 0) {  // a parallel to a spiral has no meaning
      throw ProblemError(ErrorNo::long_line, "the PAR line refers to line " + std::to_string(n.line_ref) +
                                                 ", a taper spiral, which no line can run parallel to");
    }
    if (r.line_state < 0) return;
    // A circle (COS, or an RLG of one) has no direction to run parallel to:
    // the line is rejected here rather than turned into a point circle at
    // the reference's centre.
    if (r.line_kind == kPlanCircle) {
      throw ProblemError(ErrorNo::long_line, "the PAR line refers to line " + std::to_string(n.line_ref) +
                                                 ", a circle, which has no direction to run parallel to");
    }
    if (r.line_kind < 0) {
      throw ProblemError(ErrorNo::internal_check, "internal check failed: the PAR line's reference line " +
                                                      std::to_string(n.line_ref) + " has no plan form (kind " +
                                                      std::to_string(r.line_kind) + ")");
    }
    make_parallel(n, straight_of(r), d);
  } else if (n.line_type == kw::pia || n.line_type == kw::pib) {
    // Whatever the reference's state: the offsets add up along the main tangent.
    make_parallel(n, main, d + ctx.span.line(n.line_ref).line_dr);
  }
  // No other type is left open by its preparation.
}

void examine(SpanContext& ctx, int number) {
  LongLine& n = ctx.span.line(number);
  if (n.line_ref > ctx.span.num_lines) {
    throw ProblemError(ErrorNo::long_line, "the line refers to line " + std::to_string(n.line_ref) +
                                               ", but the set has " + std::to_string(ctx.span.num_lines) + " lines");
  }
  if (n.line_type == kw::rlg) {
    resolve_rlg(n, ctx.span.line(n.line_ref));
    return;
  }
  const int main_kind = ctx.model.segment(kMainSeg).seg_kind();
  if (main_kind < 0) {
    throw ProblemError(ErrorNo::internal_check,
                       "internal check failed: the main segment has no plan form when the line is resolved");
  }
  // With end segments, or on a curve, the line depends on where the bents fall.
  if (!main_segment_alone(ctx.span.side_segs) || main_kind == kPlanCircle) return;
  resolve_on_single_tangent(ctx, n);
}

}  // namespace

void resolve_line_references(SpanContext& ctx) {
  const int count = ctx.span.num_lines;
  if (count < 1 || count > kMaxLines) {
    throw ProblemError(ErrorNo::internal_check, "internal check failed: a set of " + std::to_string(count) +
                                                    " lines to resolve, outside 1 to " + std::to_string(kMaxLines));
  }
  for (int sweep = 1; sweep <= kSweeps; ++sweep) {
    for (int number = 1; number <= count; ++number) {
      if (ctx.span.line(number).line_state >= 0) continue;
      on_card(
          ctx.span.line(number).line_card_line, [number] { return "line card " + std::to_string(number); },
          [&] { examine(ctx, number); });
    }
  }
}

}  // namespace deckgeom
