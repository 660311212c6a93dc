// The T-lines of a span: up to 20 transverse lines across the deck between
// its two bents, at which the span output report gives every longitudinal
// line's point. A T-line is a straight line in plan (at a station and skew,
// at an angle to a girder line, parallel to a bent, through two points), or a
// constant T-line that marks the point at a distance or proportion along
// every longitudinal line from one bent. Feet and radians; the cards are
// echoed in the T-LINE DATA section of the span page.
#pragma once

#include <optional>

#include "problem/problem_context.hpp"
#include "geometry/span_point.hpp"
#include "span/span_context.hpp"
#include "span/bents.hpp"

namespace deckgeom {

// The angle field of a T card: the eight digits DDDMMSSs read as a real with
// four implied decimals (45-30-15.5 punched 04530155 reads 453.0155, and may
// also be punched 453.0155). Degrees are the value over ten, truncated; the
// rest is rounded to whole tenths of a second, halves away from zero, so a
// value read in binary does not lose a tenth. A negative value gives three
// non-positive parts. Nothing when the degrees do not fit a 32-bit integer
// (or the value is not a number): no angle can be made of it.
std::optional<SkewDms> split_tline_angle(double dddmmsss_1e4);

// Reads the span's T cards (ctx.span.header.num_tlines of them) after the
// bent solution, prints the T-LINE DATA section and builds TLINE entries 1 to
// num_tlines. Nothing is read or printed for a count of 0. Error 9 for a
// negative count; error 11 for a card out of place (before its row), an
// unknown kind, code word or bent letter, an angle that is zero where a
// crossing angle is needed or that cannot be converted, a line that is not
// straight where an angle is measured from it, or a point that cannot be
// placed on a line; error 16 for a count beyond the table or a parallel
// T-line whose side cannot be told; and the errors of the crossing and
// along-line operations (15, 16).
void read_tlines(ProblemContext& problem, SpanContext& ctx);

}  // namespace deckgeom
