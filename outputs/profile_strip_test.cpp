#include "outputs/profile_strip.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace deckgeom {
namespace {

// Line n's points on three T-lines at stations 100, 140 and 180 ft, the
// elevations rising from `elevation` by 1 ft and 2 ft.
void add_line(std::vector<ResultRecord>& points, int n, double elevation) {
  for (int t = 1; t <= 3; ++t) {
    ResultRecord rec;
    rec.kind = RowKind::tline;
    rec.tline_no = t;
    rec.line_no = n;
    rec.station_ft = 60.0 + 40.0 * t;
    rec.elevation_ft = elevation + (t - 1);
    rec.dist_back_ft = 40.0 * t;
    points.push_back(rec);
  }
}

std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(ProfileStrip, LinesThatCoincideAreDashedAndShareTheirLabel) {
  struct Case {
    const char* name;
    std::vector<double> elevations;   // of lines 1, 2, ... at their first point
    std::size_t dashed;               // polylines drawn over another's path
    std::vector<std::string> labels;  // the line labels' texts
  } cases[] = {
      {"every line apart", {100.0, 100.5, 101.0}, 0, {">1</text>", ">2</text>", ">3</text>"}},
      // A crowned deck level across: the edges 1 and 4 and the girders 2
      // and 3 at one elevation each.
      {"two pairs at one elevation each",
       {100.0, 100.5, 100.5, 100.0},
       2,
       {"\"#c05621\">1</tspan>, <tspan fill=\"#b83280\">4</tspan></text>",
        "\"#2f855a\">2</tspan>, <tspan fill=\"#6b46c1\">3</tspan></text>"}},
      {"three lines at one elevation",
       {100.0, 100.0, 100.0},
       2,
       {"\"#c05621\">1</tspan>, <tspan fill=\"#2f855a\">2</tspan>, <tspan fill=\"#6b46c1\">3</tspan></text>"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<ResultRecord> points;
    for (std::size_t k = 0; k < c.elevations.size(); ++k) add_line(points, static_cast<int>(k) + 1, c.elevations[k]);
    const std::string svg = draw_profile_svg(points);
    EXPECT_EQ(count_of(svg, "<polyline class=\"pf-line\""), c.elevations.size()) << "every line is drawn";
    EXPECT_EQ(count_of(svg, "stroke-dasharray"), c.dashed);
    std::size_t line_labels = 0;
    for (const std::string& label : c.labels) {
      EXPECT_EQ(count_of(svg, label), 1u) << label << "\n" << svg;
      ++line_labels;
    }
    // One label at each line end that no other line's end meets.
    EXPECT_EQ(count_of(svg, "<text class=\"pf-label\" x=\"") - count_of(svg, "text-anchor"), line_labels) << svg;
  }
}

}  // namespace
}  // namespace deckgeom
