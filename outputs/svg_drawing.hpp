// The plan drawing of one span (its longitudinal lines between the two bents,
// the bents, the T-lines and every computed point) or of one coordinate
// request (the located points), with the survey line under it: north up, X to
// the right and Y up, one scale for both, feet turned into pixels of a page of
// fixed width.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "outputs/span_collector.hpp"

namespace deckgeom {

// What a drawing is made of, gathered while its span is computed.
struct SpanDrawing : CollectedSpan {
  bool incomplete = false;  // the problem or the run ended before the span's end
  int error_no = 0;         // the problem's (or the run's) error number; 0 when none is known
  std::string error_cause;  // the error in plain words; empty when none was given
};

// Page layout of every drawing, pixels.
inline constexpr double kDrawingWidth_px = 1000.0;

// The SVG text of the drawing; problem_no_text is the problem number as shown
// in its title.
std::string draw_span_svg(const SpanDrawing& drawing, const std::string& problem_no_text);
// The same, written into `out` (emptied first), whose room is kept from one
// drawing to the next.
void draw_span_svg(std::string& out, const SpanDrawing& drawing, const std::string& problem_no_text);

}  // namespace deckgeom
