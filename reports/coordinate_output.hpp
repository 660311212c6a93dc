// The coordinate output of a problem: for plan points given by their X and Y
// (point cards "C" after a "COOR" span header), the station, the offset from
// the survey line ("DT TO ML") and the finished deck elevation, one row per
// point on the COORDINATE OUTPUT DATA page. Feet throughout.
#pragma once

#include "problem/problem_context.hpp"
#include "geometry/span_point.hpp"

namespace deckgeom {

// Prints the page title and heading, then reads the header's count of point
// cards and prints a row for each. The span header (title, count) is taken
// from ctx.span.header, the problem number from the title cards. Error 12
// (after the heading) for a count of zero or less; error 14 for a card that
// is no point card; errors 15, 17 and 13 of locating a point and of its
// elevation. Rows of the points before a failing one stay printed.
void write_coordinate_output(ProblemContext& problem, SpanContext& ctx);

}  // namespace deckgeom
