#include "outputs/svg_drawing.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <map>
#include <optional>
#include <utility>

#include "cards/keywords.hpp"
#include "text/field_edit.hpp"
#include "problem/problem_error.hpp"
#include "alignment/point_location.hpp"
#include "alignment/survey_line.hpp"
#include "outputs/label_placement.hpp"
#include "outputs/line_remarks.hpp"
#include "outputs/printed_values.hpp"
#include "outputs/plan_path.hpp"
#include "outputs/svg_writer.hpp"

namespace deckgeom {
namespace {

// Page layout, pixels.
constexpr double kSideMargin_px = 60.0;      // left and right of the plan
constexpr double kTitleBand_px = 80.0;       // above the plan: title, incomplete mark, north arrow
constexpr double kScaleBand_px = 60.0;       // below the plan: the scale bar
constexpr double kMaxPlanHeight_px = 700.0;  // a plan taller than wide is fitted to this height
constexpr double kMinPlanHeight_px = 160.0;  // a long narrow plan still gets room for its labels
constexpr double kPlanWidth_px = kDrawingWidth_px - 2.0 * kSideMargin_px;
constexpr double kPlanPadding_px = 30.0;  // inside the plan area around the drawn extent, for labels

// The smallest plan extent drawn, ft: a single point or a very short line is
// not magnified beyond this.
constexpr double kMinExtent_ft = 10.0;
// Spacing of the evaluated stations, ft, and their largest number (a very
// long range is sampled more coarsely).
constexpr double kSurveyStep_ft = 2.0;
constexpr double kMaxSurveySamples = 2000.0;
// Station ticks: at most this many; labelled ones at least this far apart.
constexpr double kMaxTicks = 40.0;
constexpr double kLabelSpacing_px = 70.0;

// A curved line between two of its points is drawn through plan points this
// far apart, pixels, and at most this many per piece.
constexpr double kSampleSpacing_px = 3.0;
constexpr double kMaxPieceSamples = 500.0;

// The scale bar is the longest 1, 2 or 5 times a power of ten feet that fits.
constexpr double kMaxScaleBar_px = 180.0;

using FtXY = PlanPoint;

struct Px {
  double x = 0.0;
  double y = 0.0;
};

// Feet to pixels: north up, one scale for X and Y.
struct PlanFrame {
  double scale = 1.0;  // px per ft
  double x0_ft = 0.0;  // plan X at the left edge of the plan area
  double y0_ft = 0.0;  // plan Y at the top edge of the plan area
  double left_px = kSideMargin_px;
  double top_px = kTitleBand_px;

  Px to_px(double x_ft, double y_ft) const {
    return {left_px + (x_ft - x0_ft) * scale, top_px + (y0_ft - y_ft) * scale};
  }
  Px to_px(FtXY p) const { return to_px(p.x, p.y); }
};

struct Extent {
  double min_x = std::numeric_limits<double>::infinity();
  double max_x = -std::numeric_limits<double>::infinity();
  double min_y = std::numeric_limits<double>::infinity();
  double max_y = -std::numeric_limits<double>::infinity();

  bool empty() const { return min_x > max_x; }
  void add(double x, double y) {
    min_x = std::min(min_x, x);
    max_x = std::max(max_x, x);
    min_y = std::min(min_y, y);
    max_y = std::max(max_y, y);
  }
};

// Fits the extent into the plan area, centred; gives the plan area's height.
PlanFrame fit_frame(const Extent& e, double& plan_height_px) {
  const double width_ft = std::max(e.max_x - e.min_x, kMinExtent_ft);
  const double height_ft = std::max(e.max_y - e.min_y, kMinExtent_ft);
  PlanFrame frame;
  frame.scale = std::min((kPlanWidth_px - 2.0 * kPlanPadding_px) / width_ft, kMaxPlanHeight_px / height_ft);
  plan_height_px = std::max(height_ft * frame.scale + 2.0 * kPlanPadding_px, kMinPlanHeight_px);
  frame.x0_ft = (e.min_x + e.max_x) / 2.0 - kPlanWidth_px / 2.0 / frame.scale;
  frame.y0_ft = (e.min_y + e.max_y) / 2.0 + plan_height_px / 2.0 / frame.scale;
  return frame;
}

// ---- The survey line ----------------------------------------------------

// The survey-line point at a station; none where the model lacks the
// segment or the point falls off the page.
std::optional<SurveyPoint> survey_point(const AlignmentModel& model, double station_ft) {
  const std::optional<SurveyPoint> p = try_eval_station(model, station_ft);
  if (!p || !drawable(p->at.x, p->at.y)) return std::nullopt;
  return p;
}

// The stations the survey line is drawn over: the points' stations with a
// margin, within the alignment's ends.
std::optional<StationRange> survey_range(const SpanDrawing& d) {
  double lo = std::numeric_limits<double>::infinity();
  double hi = -lo;
  for (const ResultRecord& p : d.points) {
    const double s = p.station_ft;
    if (!drawable(p) || !drawable(s, 0.0)) continue;
    lo = std::min(lo, s);
    hi = std::max(hi, s);
  }
  return survey_range_around(d.model, lo, hi);
}

bool has_back_segment(const AlignmentModel& m) { return m.segment(kBackSeg).present; }
bool has_ahead_segment(const AlignmentModel& m) { return m.segment(kAheadSeg).present; }

// The survey line as runs of plan points (a station the model cannot
// evaluate breaks the run), the P.C. and P.T. included as stations.
std::vector<std::vector<FtXY>> survey_runs(const AlignmentModel& model, StationRange range) {
  const double length = range.hi_ft - range.lo_ft;
  const double step = std::max(kSurveyStep_ft, length / kMaxSurveySamples);
  const int count = static_cast<int>(std::ceil(length / step));
  std::vector<double> stations;
  stations.reserve(static_cast<std::size_t>(count) + 3);
  for (int k = 0; k <= count; ++k) stations.push_back(range.lo_ft + length * k / count);
  const double pc = model.horizontal.pc_sta;
  const double pt = model.horizontal.pt_sta;
  if (has_back_segment(model) && pc > range.lo_ft && pc < range.hi_ft) stations.push_back(pc);
  if (has_ahead_segment(model) && pt > range.lo_ft && pt < range.hi_ft) stations.push_back(pt);
  std::sort(stations.begin(), stations.end());

  std::vector<std::vector<FtXY>> runs(1);
  for (double s : stations) {
    const std::optional<SurveyPoint> p = survey_point(model, s);
    if (p) {
      runs.back().push_back({p->at.x, p->at.y});
    } else if (!runs.back().empty()) {
      runs.emplace_back();
    }
  }
  if (runs.back().empty()) runs.pop_back();
  return runs;
}

// ---- Text ---------------------------------------------------------------

void label(std::string& out, Px at, const std::string& text, const char* css_class, const char* anchor = "middle") {
  SvgElement(out, "text")
      .attr("class", css_class)
      .attr("x", at.x)
      .attr("y", at.y)
      .attr("dy", "0.35em")
      .attr("text-anchor", anchor)
      .text(text);
}

void polyline(std::string& out, const PlanFrame& frame, const std::vector<FtXY>& path, const char* css_class,
              const char* data_name = nullptr, const std::string& data_value = "") {
  SvgElement e(out, "polyline");
  e.attr("class", css_class);
  if (data_name != nullptr) e.attr(data_name, data_value);
  // Pixel positions are digits, signs and points: written as they are.
  std::string& points = e.begin_attr("points");
  bool first = true;
  for (const FtXY& p : path) {
    const Px q = frame.to_px(p);
    if (!first) points += ' ';
    first = false;
    append_px_text(points, q.x);
    points += ',';
    append_px_text(points, q.y);
  }
  e.end_attr().close();
}

// ---- Longitudinal lines -------------------------------------------------

int piece_samples(double length_ft, double scale) {
  const double n = std::ceil(length_ft * scale / kSampleSpacing_px);
  if (!(n >= 1.0)) return 1;
  return static_cast<int>(std::min(n, kMaxPieceSamples));
}

// The drawn path of a longitudinal line through its points (in order along
// the line), by the line's plan form in the span: straight, a circle of its
// own, or keeping to the survey line. The computed points are vertices.
std::vector<FtXY> line_path(const SpanDrawing& d, int line_no, const std::vector<const ResultRecord*>& points,
                            double scale) {
  const LongLine* line = nullptr;
  if (d.lines_known && line_no >= 1 && line_no <= kMaxLines) line = &d.lines[static_cast<std::size_t>(line_no - 1)];
  const PieceCount pieces = [scale](double length_ft, double) { return piece_samples(length_ft, scale); };
  std::vector<FtXY> path;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const ResultRecord& q = *points[i];
    if (i > 0) {
      const std::vector<PlanPoint> inside = points_between(d.model, line, *points[i - 1], q, pieces);
      path.insert(path.end(), inside.begin(), inside.end());
    }
    path.push_back({q.x_ft, q.y_ft});
  }
  return path;
}

// ---- The page -----------------------------------------------------------

const char* const kStyle =
    ".survey{fill:none;stroke:#2b6cb0;stroke-width:1.5;stroke-dasharray:14 4 3 4}"
    ".tick{stroke:#2b6cb0;stroke-width:1}"
    ".pcpt{stroke:#1a202c;stroke-width:2}"
    ".long{fill:none;stroke:#1a202c;stroke-width:1.5}"
    ".bent{fill:none;stroke:#9b2c2c;stroke-width:3}"
    ".tline{fill:none;stroke:#2f855a;stroke-width:1}"
    ".point{fill:#dd6b20}"
    ".scale{stroke:#1a202c;stroke-width:2}"
    ".leader{stroke:#718096;stroke-width:0.75}"
    "text{font-family:DejaVu Sans,Helvetica,Arial,sans-serif;font-size:12px;fill:#1a202c;"
    "paint-order:stroke;stroke:#ffffff;stroke-width:3px;stroke-linejoin:round}"
    "text.station{fill:#2b6cb0;font-size:11px}"
    "text.bent-label{fill:#9b2c2c;font-weight:bold}"
    "text.tline-label{fill:#2f855a}"
    "text.legend{font-size:11px}"
    "text.legend-head{font-size:11px;font-weight:bold}"
    "text.title{font-size:16px;font-weight:bold}"
    "text.incomplete{fill:#c53030;font-size:16px;font-weight:bold}"
    "text.incomplete-cause{fill:#c53030;font-size:11px}";

// Font sizes of the text classes above, pixels, for placing labels.
constexpr double kLabelFont_px = 12.0;
constexpr double kStationFont_px = 11.0;
constexpr double kLegendFont_px = 11.0;
// Legend rows, pixels: the band's top margin, the spacing of rows, the gap
// between its two columns.
constexpr double kLegendTop_px = 18.0;
constexpr double kLegendRow_px = 15.0;
constexpr double kLegendColumnGap_px = 40.0;
// The cause of an error under the incomplete mark is cut to fit the page.
constexpr std::size_t kMaxCauseCharacters = 110;
// Room for the text of one report field of a tooltip.
constexpr std::size_t kFieldRoom = 16;
static_assert(kElevationFieldWidth <= static_cast<int>(kFieldRoom) &&
              kDistanceFieldWidth <= static_cast<int>(kFieldRoom));

std::string title_text(const SpanDrawing& d, const std::string& problem_no_text) {
  std::string title_words;
  for (const Word& w : d.heading.span_title) title_words += w.str();
  std::string text = "PROB. NO. " + problem_no_text + "  " + (d.heading.coordinate_request ? "COOR " : "SPAN ") +
                     std::string(d.heading.span_id.chars.data(), 2);
  const std::string title = trim(title_words);
  if (!title.empty()) text += "  " + title;
  return text;
}

PagePoint page(Px p) { return {p.x, p.y}; }

// A label waiting to be placed: the element it names, where it would rather
// sit, and whether it may be left out when there is no room (a station tick).
struct LabelRequest {
  Px anchor;
  double dx = 0.0, dy = 0.0;  // preferred direction from the anchor
  double gap_px = 0.0;
  std::string text;
  const char* css_class = "";
  double font_px = kLabelFont_px;
  bool bold = false;
  bool required = true;
};

// A polyline's segments as obstacles for the labels.
void add_path(LabelPlacer& placer, const PlanFrame& frame, const std::vector<FtXY>& path) {
  for (std::size_t i = 1; i < path.size(); ++i)
    placer.add_segment(page(frame.to_px(path[i - 1])), page(frame.to_px(path[i])));
}

void add_line(LabelPlacer& placer, Px a, Px b) { placer.add_segment(page(a), page(b)); }

// The direction from `before` to `end`; straight up when they coincide.
Px direction(Px end, Px before) {
  const double dx = end.x - before.x, dy = end.y - before.y;
  if (std::hypot(dx, dy) > 0.0) return {dx, dy};
  return {0.0, -1.0};
}

void write_ticks(std::string& out, LabelPlacer& placer, std::vector<LabelRequest>& labels, const SpanDrawing& d,
                 const PlanFrame& frame, StationRange range) {
  double step = 10.0;
  while ((range.hi_ft - range.lo_ft) / step > kMaxTicks) step *= 10.0;
  // Every tick labelled, or every 2nd, 5th, 10th, 20th, ... so that labels keep apart.
  long long label_every = 1;
  bool spaced = false;
  for (long long power = 1; !spaced && power <= 1000000000LL; power *= 10) {
    for (long long m : {1LL, 2LL, 5LL}) {
      label_every = m * power;
      spaced = static_cast<double>(label_every) * step * frame.scale >= kLabelSpacing_px;
      if (spaced) break;
    }
  }
  const long long first = static_cast<long long>(std::ceil(range.lo_ft / step));
  const long long last = static_cast<long long>(std::floor(range.hi_ft / step));
  for (long long i = first; i <= last; ++i) {
    const double station = static_cast<double>(i) * step;
    const std::optional<SurveyPoint> p = survey_point(d.model, station);
    if (!p) continue;
    const Px at = frame.to_px(p->at.x, p->at.y);
    const Px normal{p->radial_cos, -p->radial_sin};  // pixels run down the page
    const bool labelled = i % label_every == 0;
    const double half = labelled ? 8.0 : 5.0;
    const Px a{at.x - normal.x * half, at.y - normal.y * half};
    const Px b{at.x + normal.x * half, at.y + normal.y * half};
    SvgElement(out, "line")
        .attr("class", "tick")
        .attr("x1", a.x)
        .attr("y1", a.y)
        .attr("x2", b.x)
        .attr("y2", b.y)
        .close();
    add_line(placer, a, b);
    if (labelled) {
      labels.push_back(LabelRequest{at, normal.x, normal.y, 10.0, station_label(static_cast<long long>(station)),
                                    "station", kStationFont_px, false, false});
    }
  }
}

void write_pc_pt(std::string& out, LabelPlacer& placer, std::vector<LabelRequest>& labels, const SpanDrawing& d,
                 const PlanFrame& frame, StationRange range) {
  const auto mark = [&](double station, const char* name) {
    if (!(station >= range.lo_ft && station <= range.hi_ft)) return;
    const std::optional<SurveyPoint> p = survey_point(d.model, station);
    if (!p) return;
    const Px at = frame.to_px(p->at.x, p->at.y);
    const Px normal{p->radial_cos, -p->radial_sin};
    const Px a{at.x - normal.x * 14.0, at.y - normal.y * 14.0};
    const Px b{at.x + normal.x * 14.0, at.y + normal.y * 14.0};
    SvgElement(out, "line")
        .attr("class", "pcpt")
        .attr("data-station-ft", exact_text(station))
        .attr("x1", a.x)
        .attr("y1", a.y)
        .attr("x2", b.x)
        .attr("y2", b.y)
        .close();
    add_line(placer, a, b);
    labels.push_back(LabelRequest{a, -normal.x, -normal.y, 4.0, std::string(name) + " " + station_label_cents(station),
                                  "pcpt-label"});
  };
  if (has_back_segment(d.model)) mark(d.model.horizontal.pc_sta, "P.C.");
  if (has_ahead_segment(d.model)) mark(d.model.horizontal.pt_sta, "P.T.");
}

// The longest 1, 2 or 5 times a power of ten, ft, not above max_ft.
double scale_bar_length(double max_ft) {
  const double power = std::pow(10.0, std::floor(std::log10(max_ft)));
  for (double m : {5.0, 2.0, 1.0}) {
    if (m * power <= max_ft) return m * power;
  }
  return power;
}

void write_scale_bar(std::string& out, const PlanFrame& frame, double page_height_px) {
  const double length_ft = scale_bar_length(kMaxScaleBar_px / frame.scale);
  const double x0 = kSideMargin_px;
  const double x1 = x0 + length_ft * frame.scale;
  const double y = page_height_px - 34.0;
  SvgElement(out, "g").attr("id", "scale-bar").attr("data-length-ft", exact_text(length_ft)).open();
  SvgElement(out, "line").attr("class", "scale").attr("x1", x0).attr("y1", y).attr("x2", x1).attr("y2", y).close();
  for (double x : {x0, (x0 + x1) / 2.0, x1}) {
    SvgElement(out, "line")
        .attr("class", "scale")
        .attr("x1", x)
        .attr("y1", y - 5.0)
        .attr("x2", x)
        .attr("y2", y + 5.0)
        .close();
  }
  char text[64];
  std::snprintf(text, sizeof text, "%.0f ft", length_ft);
  label(out, {x0, y + 16.0}, "0", "scale-label");
  label(out, {x1, y + 16.0}, text, "scale-label");
  out += "</g>\n";
}

void write_north_arrow(std::string& out) {
  const double x = kDrawingWidth_px - 40.0;
  SvgElement(out, "g").attr("id", "north-arrow").open();
  SvgElement(out, "line").attr("class", "scale").attr("x1", x).attr("y1", 72.0).attr("x2", x).attr("y2", 34.0).close();
  std::string head = px_text(x - 6.0) + "," + px_text(44.0) + " " + px_text(x) + "," + px_text(30.0) + " " +
                     px_text(x + 6.0) + "," + px_text(44.0);
  SvgElement(out, "polygon").attr("points", head).attr("fill", "#1a202c").close();
  label(out, {x, 20.0}, "N", "north");
  out += "</g>\n";
}

// ---- The legend ---------------------------------------------------------

std::string joined(std::initializer_list<std::string> parts) {
  std::string text;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (!text.empty()) text += "  ";
    text += part;
  }
  return text;
}

// Two columns of legend rows, each opened by a bold heading.
struct Legend {
  std::vector<std::string> left, right;
  std::string left_head, right_head;
  std::size_t rows() const { return std::max(left.size(), right.size()); }
  double height_px() const {
    return rows() == 0 ? 0.0 : kLegendTop_px + kLegendRow_px * (static_cast<double>(rows()) + 1.0);
  }
};

// The legend of a span: each longitudinal line drawn with its number, type
// and remarks; each bent and T-line with its kind and remarks. Of a
// coordinate request: each point with its label and remarks.
Legend make_legend(const SpanDrawing& d) {
  Legend legend;
  std::map<int, const ResultRecord*> lines;
  std::map<std::pair<int, int>, const ResultRecord*> transverse;
  for (const ResultRecord& p : d.points) {
    if (p.kind == RowKind::coordinate_point) {
      legend.left.push_back(joined({"P" + std::to_string(p.point_no), trim(p.type), trim(p.remarks)}));
      continue;
    }
    lines.emplace(p.line_no, &p);
    transverse.emplace(
        p.kind == RowKind::bent ? std::pair{0, p.bent_side == Bent::ahead ? 1 : 0} : std::pair{1, p.tline_no}, &p);
  }
  if (!legend.left.empty()) {
    legend.left_head = "POINTS";
    return legend;
  }
  for (const auto& [line_no, p] : lines) {
    std::string type = trim(p->line_type.str());
    std::string remarks;
    if (d.lines_known && line_no >= 1 && line_no <= kMaxLines) {
      const LongLine& line = d.lines[static_cast<std::size_t>(line_no - 1)];
      type = trim(line.line_type.str());
      remarks = line_remarks_text(line);
    }
    legend.left.push_back(joined({std::to_string(line_no), type, remarks}));
  }
  for (const auto& [key, p] : transverse) {
    const std::string name = key.first == 0 ? "B" + trim(p->bent_no.str()) : "T" + std::to_string(key.second);
    legend.right.push_back(joined({name, trim(p->type), trim(p->remarks)}));
  }
  if (!legend.left.empty()) legend.left_head = "LONGITUDINAL LINES";
  if (!legend.right.empty()) legend.right_head = "BENTS AND T-LINES";
  return legend;
}

double text_width(const std::string& text, double font_px, bool bold) {
  const PageBox b = text_box({0.0, 0.0}, text, font_px, bold);
  return b.right - b.left;
}

void write_legend(std::string& out, const Legend& legend, double top_px) {
  if (legend.rows() == 0) return;
  SvgElement(out, "g").attr("id", "legend").open();
  const auto column = [&](double x, const std::string& head, const std::vector<std::string>& rows) {
    double y = top_px + kLegendTop_px;
    SvgElement(out, "text").attr("class", "legend-head").attr("x", x).attr("y", y).attr("dy", "0.35em").text(head);
    for (const std::string& row : rows) {
      y += kLegendRow_px;
      SvgElement(out, "text")
          .attr("class", "legend")
          .attr("xml:space", "preserve")
          .attr("x", x)
          .attr("y", y)
          .attr("dy", "0.35em")
          .text(row);
    }
  };
  double width = text_width(legend.left_head, kLegendFont_px, true);
  for (const std::string& row : legend.left) width = std::max(width, text_width(row, kLegendFont_px, false));
  column(kSideMargin_px, legend.left_head, legend.left);
  if (!legend.right.empty()) column(kSideMargin_px + width + kLegendColumnGap_px, legend.right_head, legend.right);
  out += "</g>\n";
}

// ---- Points -------------------------------------------------------------

// The tooltip of a point: what it is, and its station, offset and elevation
// as the report prints them; written into `text` (emptied first, its room
// kept from point to point).
void point_tooltip(std::string& text, const ResultRecord& p) {
  text.clear();
  if (p.kind == RowKind::coordinate_point) {
    const std::string label = trim(p.type);
    text += 'P';
    text += std::to_string(p.point_no);
    if (!label.empty()) {
      text += ' ';
      text += label;
    }
  } else {
    text += "line ";
    text += std::to_string(p.line_no);
    text += " on ";
    if (p.kind == RowKind::bent) {
      text += 'B';
      text += trim(p.bent_no.str());
    } else {
      text += 'T';
      text += std::to_string(p.tline_no);
    }
  }
  // A report field's text without its blanks ("-" for a blank field).
  const auto field = [&text](double value, int width) {
    char buf[kFieldRoom];
    edit_real_into(buf, value, width, kPrintedDecimals);
    const std::string_view f = trimmed_view(std::string_view(buf, static_cast<std::size_t>(width)));
    if (f.empty())
      text += '-';
    else
      text += f;
  };
  text += ": STA. ";
  text += station_as_printed(p.station_ft);
  text += ", OFFSET ";
  field(p.offset_ft, kDistanceFieldWidth);
  text += ", ELEV. ";
  field(p.elevation_ft, kElevationFieldWidth);
  if (p.elev_flag != ' ') text += " (outside the cross-section)";
}

}  // namespace

namespace {

// The plan's extent: every drawable point and the survey line near them.
Extent plan_extent(const SpanDrawing& d, const std::vector<std::vector<FtXY>>& survey) {
  Extent extent;
  for (const ResultRecord& p : d.points) {
    if (drawable(p)) extent.add(p.x_ft, p.y_ft);
  }
  for (const auto& run : survey) {
    for (const FtXY& p : run) extent.add(p.x, p.y);
  }
  return extent;
}

// The page's start: the svg element with the plan's scale and origin, its
// title and style, the title band with the incomplete mark, the north arrow.
void write_page_head(std::string& out, const SpanDrawing& d, const std::string& title, const Extent& extent,
                     const PlanFrame& frame, double page_height_px) {
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  {
    SvgElement svg(out, "svg");
    svg.attr("xmlns", "http://www.w3.org/2000/svg")
        .attr("width", exact_text(kDrawingWidth_px))
        .attr("height", exact_text(page_height_px))
        .attr("viewBox", "0 0 " + exact_text(kDrawingWidth_px) + " " + exact_text(page_height_px));
    if (!extent.empty()) {
      // px = left + (X − x0)·scale, py = top + (y0 − Y)·scale
      svg.attr("data-scale-px-per-ft", exact_text(frame.scale))
          .attr("data-x0-ft", exact_text(frame.x0_ft))
          .attr("data-y0-ft", exact_text(frame.y0_ft))
          .attr("data-left-px", exact_text(frame.left_px))
          .attr("data-top-px", exact_text(frame.top_px));
    }
    svg.attr("data-incomplete", d.incomplete ? "yes" : "no").open();
  }
  SvgElement(out, "title").text(title);
  SvgElement(out, "style").text(kStyle);
  SvgElement(out, "rect").attr("width", "100%").attr("height", "100%").attr("fill", "#ffffff").close();
  // The title keeps its double blanks between problem, span and span title.
  SvgElement(out, "text")
      .attr("class", "title")
      .attr("xml:space", "preserve")
      .attr("x", 20.0)
      .attr("y", 30.0)
      .text(title);
  if (d.incomplete) {
    std::string mark = "INCOMPLETE";
    if (d.error_no != 0) mark += " - ERROR " + std::to_string(d.error_no);
    SvgElement(out, "text").attr("class", "incomplete").attr("x", 20.0).attr("y", 56.0).text(mark);
    if (!d.error_cause.empty()) {
      std::string cause = d.error_cause;
      if (cause.size() > kMaxCauseCharacters) cause = cause.substr(0, kMaxCauseCharacters - 3) + "...";
      SvgElement(out, "text").attr("class", "incomplete-cause").attr("x", 20.0).attr("y", 73.0).text(cause);
    }
  } else if (d.points.empty()) {
    SvgElement(out, "text").attr("x", 20.0).attr("y", 56.0).text("NO POINTS COMPUTED");
  }
  write_north_arrow(out);
}

// The labels of the plan waiting to be placed, by what they name.
struct PlanLabels {
  std::vector<LabelRequest> bent, line, tline, point, survey, station;
};

// The survey line with its P.C. and P.T. and station ticks.
void write_survey_line(std::string& out, LabelPlacer& placer, PlanLabels& labels, const SpanDrawing& d,
                       const PlanFrame& frame, const std::vector<std::vector<FtXY>>& survey,
                       const std::optional<StationRange>& range) {
  SvgElement(out, "g").attr("id", "survey-line").open();
  for (const auto& run : survey) {
    polyline(out, frame, run, "survey");
    add_path(placer, frame, run);
  }
  if (range) {
    write_ticks(out, placer, labels.station, d, frame, *range);
    write_pc_pt(out, placer, labels.survey, d, frame, *range);
  }
  out += "</g>\n";
}

// The points of longitudinal lines, by line and by transverse line (bents
// first: back, ahead; then T-lines by number).
struct LinePoints {
  std::map<int, std::vector<const ResultRecord*>> by_line;
  std::map<std::pair<int, int>, std::vector<const ResultRecord*>> by_transverse;
};

LinePoints line_points(const SpanDrawing& d) {
  LinePoints lines;
  for (const ResultRecord& p : d.points) {
    if (!drawable(p) || p.kind == RowKind::coordinate_point) continue;
    lines.by_line[p.line_no].push_back(&p);
    const std::pair<int, int> key =
        p.kind == RowKind::bent ? std::pair{0, p.bent_side == Bent::ahead ? 1 : 0} : std::pair{1, p.tline_no};
    lines.by_transverse[key].push_back(&p);
  }
  return lines;
}

// Transverse lines, each through its points in line order.
void write_transverse_lines(std::string& out, LabelPlacer& placer, PlanLabels& labels, const PlanFrame& frame,
                            LinePoints& lines) {
  SvgElement(out, "g").attr("id", "transverse-lines").open();
  for (auto& [key, points] : lines.by_transverse) {
    std::stable_sort(points.begin(), points.end(),
                     [](const ResultRecord* a, const ResultRecord* b) { return a->line_no < b->line_no; });
    std::vector<FtXY> path;
    for (const ResultRecord* p : points) path.push_back({p->x_ft, p->y_ft});
    const bool bent = key.first == 0;
    const std::string name = bent ? "B" + trim(points.front()->bent_no.str()) : "T" + std::to_string(key.second);
    polyline(out, frame, path, bent ? "bent" : "tline", bent ? "data-bent" : "data-tline", name);
    add_path(placer, frame, path);
    const Px end = frame.to_px(path.back());
    const Px before = path.size() > 1 ? frame.to_px(path[path.size() - 2]) : end;
    const Px dir = direction(end, before);
    (bent ? labels.bent : labels.tline)
        .push_back(
            LabelRequest{end, dir.x, dir.y, 6.0, name, bent ? "bent-label" : "tline-label", kLabelFont_px, bent});
  }
  out += "</g>\n";
}

// Longitudinal lines, each in order along the line.
void write_long_lines(std::string& out, LabelPlacer& placer, PlanLabels& labels, const SpanDrawing& d,
                      const PlanFrame& frame, LinePoints& lines) {
  SvgElement(out, "g").attr("id", "long-lines").open();
  for (auto& [line_no, points] : lines.by_line) {
    std::stable_sort(points.begin(), points.end(), [](const ResultRecord* a, const ResultRecord* b) {
      return along_line_key(*a) < along_line_key(*b);
    });
    const std::vector<FtXY> path = line_path(d, line_no, points, frame.scale);
    polyline(out, frame, path, "long", "data-line", std::to_string(line_no));
    add_path(placer, frame, path);
    const Px end = frame.to_px(path.back());
    const Px before = path.size() > 1 ? frame.to_px(path[path.size() - 2]) : end;
    const Px dir = direction(end, before);
    labels.line.push_back(LabelRequest{end, dir.x, dir.y, 6.0, std::to_string(line_no), "line-label"});
  }
  out += "</g>\n";
}

// Every computed point, on top, with its plan coordinates as printed and,
// as its tooltip, its station, offset and elevation as printed.
void write_points(std::string& out, LabelPlacer& placer, PlanLabels& labels, const SpanDrawing& d,
                  const PlanFrame& frame) {
  std::string tooltip;
  SvgElement(out, "g").attr("id", "points").open();
  for (const ResultRecord& p : d.points) {
    if (!drawable(p)) continue;
    const Px at = frame.to_px(p.x_ft, p.y_ft);
    const bool coordinate = p.kind == RowKind::coordinate_point;
    const double r = coordinate ? 4.0 : 3.0;
    SvgElement circle(out, "circle");
    circle.attr("class", "point").attr("cx", at.x).attr("cy", at.y).attr("r", r);
    circle.attr("data-x", printed_real(p.x_ft, kCoordinateFieldWidth, kPrintedDecimals))
        .attr("data-y", printed_real(p.y_ft, kCoordinateFieldWidth, kPrintedDecimals));
    if (coordinate) {
      circle.attr("data-point", std::to_string(p.point_no));
    } else {
      circle.attr("data-line", std::to_string(p.line_no));
      circle.attr("data-on", p.kind == RowKind::bent ? "B" + trim(p.bent_no.str()) : "T" + std::to_string(p.tline_no));
    }
    circle.open();
    point_tooltip(tooltip, p);
    SvgElement(out, "title").text(tooltip);
    circle.end_tag();
    placer.add_box({at.x - r - 1.0, at.y - r - 1.0, at.x + r + 1.0, at.y + r + 1.0});
    if (coordinate) {
      std::string name = trim(p.type);
      if (name.empty()) name = "P" + std::to_string(p.point_no);
      labels.point.push_back(LabelRequest{at, 1.0, -1.0, 5.0, name, "point-label"});
    }
  }
  out += "</g>\n";
}

// The labels, the most needed first: a station tick's label is left out
// where there is no room.
void write_labels(std::string& out, LabelPlacer& placer, const PlanLabels& labels) {
  SvgElement(out, "g").attr("id", "labels").open();
  for (const std::vector<LabelRequest>* group :
       {&labels.bent, &labels.line, &labels.tline, &labels.point, &labels.survey, &labels.station}) {
    for (const LabelRequest& l : *group) {
      const PageBox size = text_box({0.0, 0.0}, l.text, l.font_px, l.bold);
      const std::optional<LabelPlacement> at = placer.place(page(l.anchor), l.dx, l.dy, l.gap_px,
                                                            size.right - size.left, size.bottom - size.top, l.required);
      if (!at) continue;
      if (at->leader) {
        SvgElement(out, "line")
            .attr("class", "leader")
            .attr("x1", l.anchor.x)
            .attr("y1", l.anchor.y)
            .attr("x2", at->leader_end.x)
            .attr("y2", at->leader_end.y)
            .close();
      }
      label(out, {at->centre.x, at->centre.y}, l.text, l.css_class);
    }
  }
  out += "</g>\n";
}

}  // namespace

std::string draw_span_svg(const SpanDrawing& d, const std::string& problem_no_text) {
  std::string out;
  out.reserve(64 * 1024);
  draw_span_svg(out, d, problem_no_text);
  return out;
}

void draw_span_svg(std::string& out, const SpanDrawing& d, const std::string& problem_no_text) {
  out.clear();
  const std::optional<StationRange> range = survey_range(d);
  std::vector<std::vector<FtXY>> survey;
  if (range) survey = survey_runs(d.model, *range);
  const Extent extent = plan_extent(d, survey);

  double plan_height_px = kMinPlanHeight_px;
  PlanFrame frame;
  if (!extent.empty()) frame = fit_frame(extent, plan_height_px);
  const Legend legend = make_legend(d);
  const double legend_top_px = kTitleBand_px + plan_height_px;
  const double page_height_px = std::ceil(legend_top_px + legend.height_px() + kScaleBand_px);

  write_page_head(out, d, title_text(d, problem_no_text), extent, frame, page_height_px);
  if (!extent.empty()) {
    // Labels stay inside the plan area, clear of every line, mark and point
    // drawn there and of each other.
    LabelPlacer placer({0.0, kTitleBand_px, kDrawingWidth_px, kTitleBand_px + plan_height_px});
    PlanLabels labels;
    write_survey_line(out, placer, labels, d, frame, survey, range);
    LinePoints lines = line_points(d);
    write_transverse_lines(out, placer, labels, frame, lines);
    write_long_lines(out, placer, labels, d, frame, lines);
    write_points(out, placer, labels, d, frame);
    write_labels(out, placer, labels);
    write_legend(out, legend, legend_top_px);
    write_scale_bar(out, frame, page_height_px);
  }
  out += "</svg>\n";
}

}  // namespace deckgeom
