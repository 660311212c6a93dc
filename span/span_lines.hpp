// The lines of the span tables by number, as the geometry takes them: a
// transverse line (bent or T-line) with its entry and card, a longitudinal
// line with the number error causes quote it by and its reference line, and
// a line number punched on a T-line card, checked against the set.
#pragma once

#include <string>

#include "geometry/along_line.hpp"
#include "geometry/crossing.hpp"
#include "problem/problem_error.hpp"
#include "tables/span_state.hpp"

namespace deckgeom {

// Transverse line t (21 the back bent, 22 the ahead bent, 1..20 a T-line).
inline Transverse transverse_at(const SpanState& span, int t) { return transverse_of(span.tline(t), t); }

// Longitudinal line n with its number.
inline NumberedLine numbered_line(const SpanState& span, int n) { return NumberedLine{n, span.line(n)}; }

// Longitudinal line n with its number and its reference line, when line_ref
// names an entry of the line table.
inline LineAlong line_along(const SpanState& span, int n) {
  const LongLine& line = span.line(n);
  const int r = line.line_ref;
  return LineAlong{NumberedLine{n, line}, r >= 1 && r <= kMaxLines ? &span.line(r) : nullptr};
}

// Line n as a T-line card names it for a point on it; error 11 when n is no
// line of the set.
inline LineAlong card_line(const SpanState& span, int n) {
  if (n < 1 || n > span.num_lines) {
    throw ProblemError(ErrorNo::tline, "the point is to lie on line " + std::to_string(n) +
                                           ", but the set has lines 1 to " + std::to_string(span.num_lines));
  }
  return line_along(span, n);
}

}  // namespace deckgeom
