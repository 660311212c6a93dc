// The rows of the span output report that closes every span, computed: each
// longitudinal line's point on the back bent, on each T-line (a crossing of
// the T-line with the line, or a point at a distance along it for a CONS
// T-line) and on the ahead bent, with its finished elevation and its
// distance to the previous line's point on the same transverse line. Each
// row becomes a result record as soon as it is computed and goes to the
// outputs beside the report and to the report's printer before the next one
// is computed, so that the rows before a failing one stay in the report.
#pragma once

#include "geometry/span_point.hpp"
#include "span/span_context.hpp"
#include "problem/problem_context.hpp"
#include "problem/problem_error.hpp"

namespace deckgeom {

// Computes and prints the span page, the bents' rows and the blocks of the
// lines from the bent solution's per-span values. Writes only the points
// kept for "DT TO PP" (ctx.span.prev_points). Throws ProblemError 8 for a
// negative line skip flag, 16 for a negative T-line skip flag or C column or
// a T-line count out of range, 15 and 16 from the crossings and distances,
// 17 and 13 from the elevations; the rows printed before stay in the report.
void report_span_rows(ProblemContext& problem, SpanContext& ctx);

}  // namespace deckgeom
