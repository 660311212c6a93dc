// The two bents of a span: the transverse supports at its back end (card "B")
// and its ahead end (card "A"). In plan each bent is a straight line crossing
// the survey line at a station and a skew angle; it is given by a station and
// skew, through a second station, parallel to a line at a normal distance,
// parallel to the back bent, or as the previous span's ahead bent. Feet and
// radians; bent rows are printed in the BENT DATA section of the span page.
#pragma once

#include <cstdint>

#include "problem/problem_context.hpp"
#include "geometry/span_point.hpp"
#include "span/span_context.hpp"

namespace deckgeom {

// A skew angle punched as one integer DDDMMSSs (90-00-00.0 is 9000000,
// 5-30-15.5 is 530155). A negative integer gives three non-positive parts.
struct SkewDms {
  std::int64_t deg = 0;
  std::int64_t min = 0;
  double sec = 0.0;
};
SkewDms split_skew_angle(std::int64_t dddmmsss);
// The angle in radians, each part added with its own sign.
double skew_angle_rad(const SkewDms& angle);

// Reads the back bent card and then the ahead bent card, prints their rows
// and builds both bents: TLINE entries 21 and 22 (line, type, C column,
// number, remarks, skip flags) and the bents' stations, skews and slope norms.
// Error 10 for a card out of place or of unknown type; the errors of the
// crossing operations (15, 16) for a bent that does not meet the survey line
// as asked.
void read_bents(ProblemContext& problem, SpanContext& ctx);

}  // namespace deckgeom
