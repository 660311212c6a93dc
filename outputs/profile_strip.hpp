// The profile strip of a span: the finished elevation of every computed point
// against its station, each longitudinal line drawn through its points in
// order along the line, so that a kink or a wrong grade shows at a glance.
// An SVG drawn from the result records alone; the vertical scale is
// exaggerated to fill the strip and says by how much.
#pragma once

#include <string>
#include <vector>

#include "problem/result_record.hpp"

namespace deckgeom {

// Strip size, pixels.
inline constexpr double kProfileWidth_px = 1000.0;
inline constexpr double kProfileHeight_px = 240.0;

// The SVG element of the strip (no XML declaration, for a page to hold
// inline), or empty when no point of a longitudinal line has a station and
// an elevation to draw. Each point's circle carries data-line and data-on as
// the plan drawing's do, so a page can mark the same point in both.
// The style sheet of every strip, for the page that holds them (classes
// prefixed "pf-").
const char* profile_strip_style();

std::string draw_profile_svg(const std::vector<ResultRecord>& points);

}  // namespace deckgeom
