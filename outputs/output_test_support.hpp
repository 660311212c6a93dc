// Events of a run made by hand for the tests of one output: a row with its
// printed values, in a span of no lines; a span's end; a problem's end.
#pragma once

#include "outputs/output.hpp"

namespace deckgeom::testing {

// Lines and T-lines of a span that has none.
inline SpanLines no_lines() {
  static const SpanState empty;
  return SpanLines{empty.lines, empty.tlines};
}

inline void feed_row(Output& output, const ResultRecord& rec) {
  PrintedPoint room;
  output.row(RowEvent(rec, no_lines(), room));
}

inline void feed_span_done(Output& output) { output.span_done(SpanDone{no_lines()}); }

inline void feed_problem_done(Output& output, const Word& problem_no, const ProblemFailure* failure = nullptr) {
  output.problem_done(ProblemDone{problem_no, failure});
}

}  // namespace deckgeom::testing
