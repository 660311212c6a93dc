// Test fixture for the span operations: a hand-built alignment with an empty
// span table, and helpers that put transverse lines and longitudinal lines
// into it the way the bent, T-line and line cards would.
#pragma once

#include <functional>

#include "alignment/alignment_model.hpp"
#include "problem/problem_error.hpp"
#include "plan/plan_line.hpp"
#include "geometry/along_line.hpp"
#include "geometry/crossing.hpp"
#include "geometry/span_point.hpp"
#include "tables/span_state.hpp"

namespace deckgeom::test_span {

struct SpanFixture {
  AlignmentModel model;
  SpanState span;

  explicit SpanFixture(const AlignmentModel& m) : model(m) { span.num_lines = kMaxLines; }
  SpanFixture(const SpanFixture&) = delete;
  SpanFixture& operator=(const SpanFixture&) = delete;

  // Transverse line t, longitudinal line n with its number, and line n with
  // its reference line, as the geometry operations take them.
  Transverse transverse(int t) const { return transverse_of(span.tline(t), t); }
  NumberedLine numbered(int n) const { return NumberedLine{n, span.line(n)}; }
  LineAlong along(int n) const {
    const int r = span.line(n).line_ref;
    return LineAlong{numbered(n), r >= 1 && r <= kMaxLines ? &span.line(r) : nullptr};
  }

  // Transverse line t through (x, y) with direction dir_rad.
  TLine& tline_through(int t, double x, double y, double dir_rad) {
    TLine& tl = span.tline(t);
    tl.form = make_line(x, y, dir_rad);
    return tl;
  }

  // Longitudinal line n, straight through (x, y) with direction dir_rad,
  // fixed for the span.
  LongLine& straight_line(int n, double x, double y, double dir_rad) {
    LongLine& l = span.line(n);
    l.line_state = l.line_span_state = LineState::fixed_form;
    l.form = make_line(x, y, dir_rad);
    l.line_kind = l.form.kind;
    return l;
  }

  // Longitudinal line n, a circle of its own about (xc, yc).
  LongLine& circle_line(int n, double xc, double yc, double radius) {
    LongLine& l = span.line(n);
    l.line_type = "COS";
    l.type = LineType::own_circle;
    l.line_state = l.line_span_state = LineState::fixed_form;
    l.form = circle_form(xc, yc, radius);
    l.line_kind = l.form.kind;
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
