#include "span/line_resolution.hpp"

#include <cmath>

#include "cards/card_formats.hpp"
#include "alignment/table_entry.hpp"
#include "cards/keywords.hpp"
#include "problem/cause_text.hpp"
#include "problem/problem_error.hpp"
#include "span/line_preparation.hpp"

namespace deckgeom {
namespace {

constexpr int kSweeps = 2;

// The REF. columns of the line card, at which an error of a line's
// reference points.
int ref_column() { return card_format(CardKind::long_line).columns(3).first; }

// The line is now fixed in the plan form `form`, which gives its kind from
// here on.
void take_form(LongLine& n, const PlanForm& form) {
  n.line_state = LineState::fixed_form;
  n.line_kind = form.kind;
  n.form = form;
}

// RLG: a line at a distance from its reference line, of the reference's own
// shape: parallel to a straight line, concentric with a circle, or the taper
// spiral with the same taper whose radius is greater by the distance.
void resolve_rlg(LongLine& n, const LongLine& r) {
  const double d = n.line_dr;
  if (r.line_state == LineState::follows_survey_line) return;  // the reference is open itself
  if (r.line_state == LineState::fixed_form) {
    if (r.form.is_straight()) {
      take_form(n, parallel_form(r.form, d));
    } else {
      take_form(n, circle_form(r.form.coef_a, r.form.coef_b, r.form.radius + d));
    }
    return;
  }
  const double a = r.spiral.a_ft_per_rad;
  // A taper spiral always has a nonzero taper constant.
  if (a == 0.0) {
    throw ProblemError(ErrorNo::internal_check,
                       "internal check failed: the RLG line's reference line is a taper spiral with a zero taper");
  }
  n.line_state = LineState::taper_spiral;
  n.spiral.seg = r.spiral.seg;
  n.spiral.theta0_rad = r.spiral.theta0_rad;
  n.spiral.a_ft_per_rad = a;
  n.spiral.r0_ft = r.spiral.r0_ft + d * (a / std::fabs(a));
  const double u = n.spiral.r0_ft / a;
  n.spiral.s0_ft = taper_anchor_length_ft(a, u);
}

// Lines given from the survey line or from a straight reference, on an
// alignment that is one tangent alone: all are parallels, fixed at once.
void resolve_on_single_tangent(SpanContext& ctx, LongLine& n) {
  const PlanForm& main = ctx.model.segment(kMainSeg).form;
  const double d = n.line_dr;
  if (n.type == LineType::chord || n.type == LineType::arc) {
    take_form(n, parallel_form(main, d));
  } else if (n.type == LineType::parallel) {
    const LongLine& r = ctx.span.line(n.line_ref);
    if (r.line_state == LineState::taper_spiral) {  // a parallel to a spiral has no meaning
      throw ProblemError(ErrorNo::long_line, "the PAR line refers to line " + std::to_string(n.line_ref) +
                                                 ", a taper spiral, which no line can run parallel to")
          .at_column(ref_column());
    }
    if (r.line_state == LineState::follows_survey_line) return;
    // A circle (COS, or an RLG of one) has no direction to run parallel to:
    // the line is rejected here rather than turned into a point circle at
    // the reference's centre.
    if (r.form.is_circle()) {
      throw ProblemError(ErrorNo::long_line, "the PAR line refers to line " + std::to_string(n.line_ref) +
                                                 ", a circle, which has no direction to run parallel to")
          .at_column(ref_column());
    }
    take_form(n, parallel_form(r.form, d));
  } else if (n.type == LineType::parallel_through_ahead || n.type == LineType::parallel_through_back) {
    // Whatever the reference's state: the offsets add up along the main tangent.
    take_form(n, parallel_form(main, d + ctx.span.line(n.line_ref).line_dr));
  }
  // No other type is left open by its preparation.
}

void examine(SpanContext& ctx, int number) {
  LongLine& n = ctx.span.line(number);
  if (n.line_ref > ctx.span.num_lines) {
    throw ProblemError(ErrorNo::long_line, "the line refers to line " + std::to_string(n.line_ref) +
                                               ", but the set has " + std::to_string(ctx.span.num_lines) + " lines")
        .at_column(ref_column());
  }
  if (n.type == LineType::radial) {
    resolve_rlg(n, ctx.span.line(n.line_ref));
    return;
  }
  const AlignSeg& main = ctx.model.segment(kMainSeg);
  if (!main.present) {
    throw ProblemError(ErrorNo::internal_check,
                       "internal check failed: the main segment has no plan form when the line is resolved");
  }
  // With end segments, or on a curve, the line depends on where the bents fall.
  if (!main_segment_alone(ctx.span.side_segs) || main.is_curve()) return;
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
      if (ctx.span.line(number).line_state != LineState::follows_survey_line) continue;
      on_card(
          ctx.span.line(number).line_card_line, [number] { return "line card " + std::to_string(number); },
          [&] { examine(ctx, number); });
    }
  }
}

}  // namespace deckgeom
