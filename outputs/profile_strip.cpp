#include "outputs/profile_strip.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>

#include "outputs/plan_path.hpp"
#include "outputs/printed_values.hpp"
#include "outputs/svg_writer.hpp"

namespace deckgeom {
namespace {

// Plot area inside the strip, pixels.
constexpr double kLeft_px = 80.0;    // elevation labels
constexpr double kRight_px = 50.0;   // line numbers at the lines' ends
constexpr double kTop_px = 30.0;     // the strip's title
constexpr double kBottom_px = 40.0;  // station labels
constexpr double kPlotWidth_px = kProfileWidth_px - kLeft_px - kRight_px;
constexpr double kPlotHeight_px = kProfileHeight_px - kTop_px - kBottom_px;
// The smallest ranges shown, ft: a level deck or a single station is not
// magnified beyond these.
constexpr double kMinStationRange_ft = 10.0;
constexpr double kMinElevationRange_ft = 0.5;
// Stations and elevations beyond this, ft, are no deck a strip could show.
constexpr double kMaxDrawable_ft = 1.0e9;
// Gridlines: at most this many each way.
constexpr double kMaxGridLines = 12.0;

// Colours of the lines, taken in turn by line number.
constexpr const char* kLineColours[] = {"#2b6cb0", "#c05621", "#2f855a", "#6b46c1", "#b83280",
                                        "#2c7a7b", "#975a16", "#1a202c", "#e53e3e", "#4a5568"};

}  // namespace

const char* profile_strip_style() {
  return ".pf-grid{stroke:#e2e8f0;stroke-width:1}"
         ".pf-axis{fill:none;stroke:#4a5568;stroke-width:1}"
         ".pf-line{fill:none;stroke-width:1.5}"
         "text.pf-label{font-size:11px}";
}

namespace {

bool drawable_profile(const ResultRecord& p) {
  return p.kind != RowKind::coordinate_point && std::isfinite(p.station_ft) && std::isfinite(p.elevation_ft) &&
         std::fabs(p.station_ft) <= kMaxDrawable_ft && std::fabs(p.elevation_ft) <= kMaxDrawable_ft;
}

// The gridline spacing: 1, 2 or 5 times a power of ten giving at most
// kMaxGridLines lines over `range`.
double grid_step(double range) {
  double step = std::pow(10.0, std::floor(std::log10(range / kMaxGridLines)));
  for (double m : {1.0, 2.0, 5.0, 10.0}) {
    if (range / (m * step) <= kMaxGridLines) return m * step;
  }
  return 10.0 * step;
}

std::string number_text(double value, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  std::string text = buf;
  if (text.find_first_not_of("-0.") == std::string::npos && text[0] == '-') text.erase(0, 1);
  return text;
}

// Decimals that tell gridlines `step` apart.
int decimals_for(double step) { return step >= 1.0 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9)); }

std::string on_name(const ResultRecord& p) {
  return p.kind == RowKind::bent ? "B" + trim(p.bent_no.str()) : "T" + std::to_string(p.tline_no);
}

}  // namespace

std::string draw_profile_svg(const std::vector<ResultRecord>& points) {
  std::map<int, std::vector<const ResultRecord*>> by_line;
  constexpr double inf = std::numeric_limits<double>::infinity();
  double lo_sta = inf, hi_sta = -inf, lo_el = inf, hi_el = -inf;
  for (const ResultRecord& p : points) {
    if (!drawable_profile(p)) continue;
    by_line[p.line_no].push_back(&p);
    lo_sta = std::min(lo_sta, p.station_ft);
    hi_sta = std::max(hi_sta, p.station_ft);
    lo_el = std::min(lo_el, p.elevation_ft);
    hi_el = std::max(hi_el, p.elevation_ft);
  }
  if (by_line.empty()) return {};
  // Ranges with a margin, centred where they had to be widened.
  const auto widen = [](double& lo, double& hi, double min_range, double margin_fraction) {
    const double range = std::max(hi - lo, min_range);
    const double mid = (lo + hi) / 2.0;
    lo = mid - range * (0.5 + margin_fraction);
    hi = mid + range * (0.5 + margin_fraction);
  };
  widen(lo_sta, hi_sta, kMinStationRange_ft, 0.02);
  widen(lo_el, hi_el, kMinElevationRange_ft, 0.08);
  const double sx = kPlotWidth_px / (hi_sta - lo_sta);  // px per ft of station
  const double sy = kPlotHeight_px / (hi_el - lo_el);   // px per ft of elevation
  const auto x_px = [&](double sta) { return kLeft_px + (sta - lo_sta) * sx; };
  const auto y_px = [&](double el) { return kTop_px + (hi_el - el) * sy; };

  std::string out;
  SvgElement(out, "svg")
      .attr("xmlns", "http://www.w3.org/2000/svg")
      .attr("class", "profile-strip")
      .attr("width", exact_text(kProfileWidth_px))
      .attr("height", exact_text(kProfileHeight_px))
      .attr("viewBox", "0 0 " + exact_text(kProfileWidth_px) + " " + exact_text(kProfileHeight_px))
      .open();
  SvgElement(out, "title").text("Finished elevation along each longitudinal line against station");
  SvgElement(out, "rect").attr("width", "100%").attr("height", "100%").attr("fill", "#ffffff").close();

  // Gridlines with their station and elevation labels.
  const double sta_step = grid_step(hi_sta - lo_sta);
  for (long long k = std::llround(std::ceil(lo_sta / sta_step)); static_cast<double>(k) * sta_step <= hi_sta; ++k) {
    const double s = static_cast<double>(k) * sta_step;
    SvgElement(out, "line")
        .attr("class", "pf-grid")
        .attr("x1", x_px(s))
        .attr("y1", kTop_px)
        .attr("x2", x_px(s))
        .attr("y2", kTop_px + kPlotHeight_px)
        .close();
    SvgElement(out, "text")
        .attr("class", "pf-label")
        .attr("x", x_px(s))
        .attr("y", kProfileHeight_px - 22.0)
        .attr("text-anchor", "middle")
        .text(number_text(s, decimals_for(sta_step)));
  }
  const double el_step = grid_step(hi_el - lo_el);
  for (long long k = std::llround(std::ceil(lo_el / el_step)); static_cast<double>(k) * el_step <= hi_el; ++k) {
    const double e = static_cast<double>(k) * el_step;
    SvgElement(out, "line")
        .attr("class", "pf-grid")
        .attr("x1", kLeft_px)
        .attr("y1", y_px(e))
        .attr("x2", kLeft_px + kPlotWidth_px)
        .attr("y2", y_px(e))
        .close();
    SvgElement(out, "text")
        .attr("class", "pf-label")
        .attr("x", kLeft_px - 6.0)
        .attr("y", y_px(e))
        .attr("dy", "0.35em")
        .attr("text-anchor", "end")
        .text(number_text(e, decimals_for(el_step)));
  }
  SvgElement(out, "rect")
      .attr("class", "pf-axis")
      .attr("x", kLeft_px)
      .attr("y", kTop_px)
      .attr("width", kPlotWidth_px)
      .attr("height", kPlotHeight_px)
      .close();
  SvgElement(out, "text")
      .attr("class", "pf-label")
      .attr("x", kLeft_px + kPlotWidth_px / 2.0)
      .attr("y", kProfileHeight_px - 6.0)
      .attr("text-anchor", "middle")
      .text("station, ft");
  const double exaggeration = sy / sx;
  SvgElement(out, "text")
      .attr("x", kLeft_px)
      .attr("y", 18.0)
      .text("FINISHED ELEVATION ALONG EACH LINE, FT  (VERTICAL SCALE " + number_text(exaggeration, 1) +
            " x HORIZONTAL)");

  // Each line's path and where its number goes. Lines that coincide in the
  // strip (the two edges of a crowned deck, level across) would hide each
  // other: a line drawn over another's very path is dashed so that both
  // colours show, and lines whose ends meet share one label ("1, 4"), each
  // number in its line's colour.
  struct DrawnLine {
    const char* colour = nullptr;
    std::string path;
    std::string label_at;  // the label's position, as written
    bool over_another = false;
    std::vector<int> label_lines;  // the lines the label names; empty when another line's label names it
  };
  std::map<int, DrawnLine> drawn;
  std::map<std::string, int> label_owner;  // label position -> the line whose label is written there
  std::vector<std::string> paths_drawn;
  for (auto& [line_no, line_points] : by_line) {
    std::stable_sort(line_points.begin(), line_points.end(), [](const ResultRecord* a, const ResultRecord* b) {
      return along_line_key(*a) < along_line_key(*b);
    });
    DrawnLine& d = drawn[line_no];
    d.colour = kLineColours[static_cast<std::size_t>(line_no < 0 ? -line_no : line_no) %
                            (sizeof kLineColours / sizeof kLineColours[0])];
    for (const ResultRecord* p : line_points) {
      if (!d.path.empty()) d.path += ' ';
      d.path += px_text(x_px(p->station_ft)) + "," + px_text(y_px(p->elevation_ft));
    }
    d.over_another = std::find(paths_drawn.begin(), paths_drawn.end(), d.path) != paths_drawn.end();
    paths_drawn.push_back(d.path);
    const ResultRecord& last = *line_points.back();
    d.label_at = px_text(x_px(last.station_ft) + 8.0) + "," + px_text(y_px(last.elevation_ft));
    const auto [owner, first] = label_owner.emplace(d.label_at, line_no);
    drawn[owner->second].label_lines.push_back(line_no);
  }

  for (auto& [line_no, line_points] : by_line) {
    const DrawnLine& d = drawn[line_no];
    const char* colour = d.colour;
    SvgElement polyline(out, "polyline");
    polyline.attr("class", "pf-line").attr("stroke", colour);
    if (d.over_another) polyline.attr("stroke-dasharray", "6 6");
    polyline.attr("data-line", std::to_string(line_no)).attr("points", d.path).close();
    for (const ResultRecord* p : line_points) {
      SvgElement(out, "circle")
          .attr("cx", x_px(p->station_ft))
          .attr("cy", y_px(p->elevation_ft))
          .attr("r", 2.5)
          .attr("fill", colour)
          .attr("data-line", std::to_string(line_no))
          .attr("data-on", on_name(*p))
          .close();
    }
    if (d.label_lines.empty()) continue;  // named by another line's label
    const ResultRecord& last = *line_points.back();
    SvgElement label(out, "text");
    label.attr("class", "pf-label")
        .attr("x", x_px(last.station_ft) + 8.0)
        .attr("y", y_px(last.elevation_ft))
        .attr("dy", "0.35em")
        .attr("fill", colour);
    if (d.label_lines.size() == 1) {
      label.text(std::to_string(line_no));
      continue;
    }
    // The numbers on one line of text: "1, 4".
    out += '>';
    for (std::size_t k = 0; k < d.label_lines.size(); ++k) {
      if (k > 0) out += ", ";
      out += "<tspan fill=\"";
      out += drawn[d.label_lines[k]].colour;
      out += "\">" + std::to_string(d.label_lines[k]) + "</tspan>";
    }
    label.end_tag();
  }
  out += "</svg>\n";
  return out;
}

}  // namespace deckgeom
