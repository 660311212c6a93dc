// The span header card ("8"). Its keyword chooses between a span of the
// bridge (bents, T-lines and the span output report) and a coordinate request
// (station, offset and elevation of given plan points); its count gives the
// number of cards that follow; its mode and repeat words say what comes after
// the span: the end of the problem, a new set of longitudinal lines, or the
// next span header.
#pragma once

#include "problem/problem_context.hpp"
#include "problem/span_heading.hpp"
#include "tables/span_header.hpp"

namespace deckgeom {

// Reads the next card as a span header into `header`. Error 9 when its code
// is not "8", error 12 when its keyword is neither "SPAN" nor "COOR"
// (compared whole, so "span" in lower case is no keyword). Nothing is printed.
void read_span_header(ProblemContext& problem, SpanHeader& header);

// The heading of the span (or coordinate request) whose header was read:
// the problem number of the title cards, the header's keyword, identifier
// and title.
SpanHeading span_heading(const TitleState& title, const SpanHeader& header);

// For a "SPAN" header: prints the SPAN INPUT DATA page with the header's
// values and the BENT DATA headings. Error 11 after them when the header
// asks for more than 20 T-lines.
void write_span_input_page(ProblemContext& problem, const SpanHeader& header);

}  // namespace deckgeom
