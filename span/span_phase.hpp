// The span phase of a problem: after the alignment cards, the longitudinal
// lines, then span after span (header, bents, and the span's solution and
// report) or coordinate request (header and point cards), until a header
// marked "LAST" has been served. A span marked "YES" is followed by a new set
// of longitudinal lines.
#pragma once

#include "problem/problem_context.hpp"
#include "problem/problem_error.hpp"
#include "geometry/span_point.hpp"
#include "span/span_context.hpp"

namespace deckgeom {

// Runs the span phase of one problem on the alignment and span tables of ctx.
// Throws ProblemError with the number of the first failing check (8 to 17).
void run_span_phase(ProblemContext& problem, SpanContext& ctx);

// The span's work once both bents are built: the bent solution of every
// longitudinal line, the T-line cards and the span output report.
void solve_and_report_span(ProblemContext& problem, SpanContext& ctx);

}  // namespace deckgeom
