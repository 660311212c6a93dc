// The rows of a coordinate request: plan points given by their X and Y on
// point cards ("C" after a "COOR" span header), each located on the
// alignment (station, offset from the survey line) and given its finished
// deck elevation. Each point's record goes to the outputs beside the report
// and to the report's printer as soon as it is computed. Feet throughout.
#pragma once

#include "geometry/span_point.hpp"
#include "span/span_context.hpp"
#include "problem/problem_context.hpp"
#include "problem/problem_error.hpp"

namespace deckgeom {

// Prints the page title and heading, then reads the header's count of point
// cards and reports a row for each. The span header (title, count) is taken
// from ctx.span.header, the problem number from the title cards. Error 12
// (after the heading) for a count of zero or less; error 14 for a card that
// is no point card; errors 15, 17 and 13 of locating a point and of its
// elevation. Rows of the points before a failing one stay printed.
void report_coordinate_rows(ProblemContext& problem, const SpanContext& ctx);

}  // namespace deckgeom
