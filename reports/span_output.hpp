// The span output report that closes every span: the SPAN OUTPUT DATA page
// with the span's two bents, then for every longitudinal line not left out a
// block with its point on the back bent, on each T-line and on the ahead bent.
// Each point row gives station, finished elevation, offset from the survey
// line, distance along the line from the back bent, distance to the previous
// line's point on the same transverse line, crossing angle and plan X-Y.
#pragma once

#include "problem/problem_context.hpp"
#include "problem/problem_error.hpp"
#include "geometry/span_point.hpp"

namespace deckgeom {

// Prints the span page and the blocks of the lines, computing each T-line
// point (a crossing of the T-line with the line, or a point at a distance
// along it for a CONS T-line) from the bent solution's per-span values.
// Writes only the points kept for "DT TO PP" (ctx.span.prev_points) and what
// elevation_at writes into the lane data. Throws ProblemError 8 for a
// negative line skip flag, 16 for a negative T-line skip flag or C column or
// a T-line count out of range, 15 and 16 from the crossings and distances,
// 17 and 13 from the elevations; the rows written before stay in the report.
void span_output(ProblemContext& problem, SpanContext& ctx);

}  // namespace deckgeom
