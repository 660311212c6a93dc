#include "span/span_phase.hpp"

#include "cards/keywords.hpp"
#include "geometry/bent_solution.hpp"
#include "span/bents.hpp"
#include "span/coordinate_rows.hpp"
#include "span/long_lines.hpp"
#include "span/span_header.hpp"
#include "span/span_rows.hpp"
#include "span/tlines.hpp"

namespace deckgeom {
namespace {

enum class AfterSpan { end_of_phase, new_lines, next_header };

// What follows a span or a coordinate request: "LAST" ends the problem,
// "YES" brings a new set of longitudinal lines, anything else the next span
// header with the same lines. From now on a SAME bent may refer back.
AfterSpan end_of_span(SpanState& span) {
  span.span_ordinal = 2;
  if (span.header.last_span) return AfterSpan::end_of_phase;
  if (span.header.new_lines_follow) return AfterSpan::new_lines;
  return AfterSpan::next_header;
}

}  // namespace

void solve_and_report_span(ProblemContext& problem, SpanContext& ctx) {
  solve_bents(ctx.model, ctx.span);
  read_tlines(problem, ctx);
  report_span_rows(problem, ctx);
}

void run_span_phase(ProblemContext& problem, SpanContext& ctx) {
  ctx.span.ahead_bent_built = false;
  start_span_phase(ctx);
  read_lines(problem, ctx);
  for (;;) {
    SpanHeader& header = ctx.span.header;
    read_span_header(problem, header);
    const SpanHeading heading = span_heading(problem.title, header);
    problem.outputs().span_begins(heading);
    if (heading.coordinate_request) {
      report_coordinate_rows(problem, ctx);
    } else {
      write_span_input_page(problem, header);
      read_bents(problem, ctx);
      solve_and_report_span(problem, ctx);
    }
    problem.outputs().span_done();
    switch (end_of_span(ctx.span)) {
      case AfterSpan::end_of_phase:
        return;
      case AfterSpan::new_lines:
        read_lines(problem, ctx);
        break;
      case AfterSpan::next_header:
        break;
    }
  }
}

}  // namespace deckgeom
