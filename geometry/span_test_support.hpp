// Test fixture for the span operations: a hand-built alignment with an empty
// span table, and helpers that put transverse lines and longitudinal lines
// into it the way the bent, T-line and line cards would.
#pragma once

#include <functional>

#include "alignment/alignment_model.hpp"
#include "problem/problem_error.hpp"
#include "geometry/plan_line.hpp"
#include "geometry/span_point.hpp"
#include "tables/span_tables.hpp"

namespace deckgeom::test_span {

struct SpanFixture {
  AlignmentModel model;
  SpanState span;
  SpanContext ctx{model, span};

  explicit SpanFixture(const AlignmentModel& m) : model(m) { span.num_lines = kMaxLines; }
  SpanFixture(const SpanFixture&) = delete;
  SpanFixture& operator=(const SpanFixture&) = delete;

  // Transverse line t through (x, y) with direction dir_rad.
  TLine& tline_through(int t, double x, double y, double dir_rad) {
    const PlanForm f = make_line(x, y, dir_rad);
    TLine& tl = span.tline(t);
    tl.tl_kind = f.kind;
    tl.tl_coef_a = f.coef_a;
    tl.tl_coef_b = f.coef_b;
    tl.tl_dir_angle = dir_rad;
    return tl;
  }

  // Longitudinal line n, straight through (x, y) with direction dir_rad,
  // fixed for the span.
  LongLine& straight_line(int n, double x, double y, double dir_rad) {
    const PlanForm f = make_line(x, y, dir_rad);
    LongLine& l = span.line(n);
    l.line_state = l.line_span_state = 0;
    l.line_kind = l.line_span_kind = f.kind;
    l.line_coef_a = f.coef_a;
    l.line_coef_b = f.coef_b;
    l.line_dir_angle = dir_rad;
    l.line_dir_cos = f.dir_cos;
    l.line_dir_sin = f.dir_sin;
    l.line_slope_norm = f.slope_norm;
    return l;
  }

  // Longitudinal line n, a circle of its own about (xc, yc).
  LongLine& circle_line(int n, double xc, double yc, double radius) {
    LongLine& l = span.line(n);
    l.line_type = "COS";
    l.line_state = l.line_span_state = 0;
    l.line_kind = l.line_span_kind = 0;
    l.line_coef_a = xc;
    l.line_coef_b = yc;
    l.line_radius = radius;
    l.line_radius_sq = radius * radius;
    return l;
  }
};

// The error number a span operation ends the problem with; 0 when it does not.
inline int error_of(const std::function<void()>& op) {
  try {
    op();
  } catch (const ProblemError& e) {
    return e.error_no();
  }
  return 0;
}

}  // namespace deckgeom::test_span
