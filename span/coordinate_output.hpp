// The coordinate output of a problem, as printed: for plan points given by
// their X and Y (point cards "C" after a "COOR" span header), the station,
// the offset from the survey line ("DT TO ML") and the finished deck
// elevation, one row per point on the COORDINATE OUTPUT DATA page. Feet
// throughout. The span phase locates the points; these only print them.
#pragma once

#include "text/report_writer.hpp"
#include "problem/result_record.hpp"
#include "problem/span_heading.hpp"

namespace deckgeom {

// The page title (span title, problem number), an empty line and the column
// heading.
void print_coordinate_page(ReportWriter& report, const SpanHeading& heading);

// A point's row: number, station, elevation and its flag, offset, X and Y as
// read, and the point card's label and remarks as the record holds them.
void print_coordinate_row(ReportWriter& report, const ResultRecord& rec);

}  // namespace deckgeom
