/*
 * Turns the run's events into the blocks of a plan drawing. Rows gather in the open span; when it
 * ends, the span moves into a job that draws its block, a second kind of job draws the problem's
 * survey line, and finish() inserts the blocks and ends the drawing. Jobs run at once or on the
 * job thread, and must run in the order handed over. The event methods own the gathered span, the
 * station range and the numbering; dxf_, blocks_, names_used_ and last_point_ belong to the jobs,
 * which therefore carry their own data.
 */
#include "outputs/dxf_output.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "plan/angle_constants.hpp"
#include "alignment/deck_elevation.hpp"
#include "alignment/point_location.hpp"
#include "alignment/survey_line.hpp"
#include "outputs/plan_path.hpp"
#include "outputs/printed_values.hpp"
#include "problem/problem_error.hpp"

namespace deckgeom {
namespace {

// Every longitudinal line type a line card can give; each has a layer.
constexpr const char* kLineTypes[] = {"CRD", "ARC", "RLG", "PAR", "PIA", "PIB", "COR", "STP", "CTP", "COS"};

// Text heights, ft.
constexpr double kPointTextHeight_ft = 0.5;
constexpr double kLineTextHeight_ft = 1.0;
constexpr double kStationTextHeight_ft = 1.5;
constexpr double kMarkTextHeight_ft = 3.0;
// Half lengths of the marks across the survey line, ft.
constexpr double kTickHalf_ft = 2.0;
constexpr double kPcPtHalf_ft = 5.0;
// Station ticks every this many feet (coarser when there would be too many).
constexpr double kTickStep_ft = 100.0;
constexpr double kMaxTicks = 200.0;
// Curved lines are drawn as chords that stray from the curve by at most
// this much, ft, and in at most this many chords between two points.
constexpr double kChordError_ft = 0.01;
constexpr double kMaxChords = 5000.0;

constexpr double kRadToDeg = 180.0 / PI;

// Makes text fit for a block name: letters become upper case and what is neither letter nor digit
// becomes "_", so "a-1" gives "A_1". Different texts can give the same part; block_name() then
// tells them apart by a count.
std::string file_part(const std::string& text) {
  std::string part;
  for (char c : text) {
    const bool keep = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    part += keep ? static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c) : '_';
  }
  return part;
}

// Answers only with names that dxf_layers() puts in the layer table; a type not in kLineTypes goes
// to the plain line layer.
std::string line_layer(const Word& line_type) {
  const std::string type = trim(line_type.str());
  for (const char* known : kLineTypes) {
    if (type == known) return std::string(dxf_layer::line_prefix) + known;
  }
  return "DG-LINE";
}

// Chords enough that none strays from a circle of radius r by more than the
// chord error.
int chord_count(double length_ft, double radius_ft) {
  // The negated test also catches a length that is NaN, which would pass "length_ft <= 0.0"
  // unnoticed.
  if (!(length_ft > 0.0) || !std::isfinite(length_ft)) return 1;
  if (!std::isfinite(radius_ft)) return 1;
  // A radius below the chord error, zero or negative included, counts as 0.01 ft, which keeps the
  // chord at 0.02 ft or more and the division below away from zero.
  const double r = std::max(radius_ft, kChordError_ft);
  // The longest chord of a circle whose middle lies the chord error off it.
  const double chord = 2.0 * std::sqrt(std::max(kChordError_ft * (2.0 * r - kChordError_ft), 0.0));
  // With a radius of 1000 ft the chord is about 8.94 ft, so 100 ft of line gives 11.18, rounded up
  // to 12 chords.
  const double n = std::ceil(length_ft / chord);
  if (!(n >= 1.0)) return 1;
  // The limit is applied before the cast, since a double too large for an int must not be
  // converted.
  return static_cast<int>(std::min(n, kMaxChords));
}

// The point as printed: X, Y and elevation carry the report's digits. None
// when X or Y is not printed; an elevation not printed is 0.
std::optional<XYZ> printed_xyz(const PrintedPoint& p) {
  const std::optional<double> x = printed_number(p.x_ft);
  const std::optional<double> y = printed_number(p.y_ft);
  if (!x || !y) return std::nullopt;
  return XYZ{PlanPoint{*x, *y}, printed_number(p.elevation_ft).value_or(0.0)};
}

// The label of a computed point: its line and transverse line ("L3 B1",
// "L3 T5"), or a coordinate point's number and label ("P3 CHK1").
std::string point_label(const ResultRecord& rec) {
  if (rec.kind == RowKind::coordinate_point) {
    const std::string label = trim(rec.type);
    return "P" + std::to_string(rec.point_no) + (label.empty() ? "" : " " + label);
  }
  const std::string on = rec.kind == RowKind::bent ? "B" + trim(std::string_view(rec.bent_no.chars.data(), 2))
                                                   : "T" + std::to_string(rec.tline_no);
  return "L" + std::to_string(rec.line_no) + " " + on;
}

// The finished elevation at a plan point of a drawn line between two
// computed points: the deck's own where the point lies on the roadway,
// else taken evenly between the two points' elevations.
double elevation_between(const AlignmentModel& model, PlanPoint at, double t, double z0, double z1) {
  // Either lookup can come back empty, and an elevation that is not finite counts as none. The
  // fallback uses t, the share of the way from z0 to z1: 10 and 14 at t = 0.25 give 11.
  if (const std::optional<PointLocation> located = try_locate_point(model, at.x, at.y)) {
    if (const std::optional<DeckElevation> deck = try_elevation_at(model, located->sta, located->offset)) {
      if (std::isfinite(deck->elev)) return deck->elev;
    }
  }
  return z0 + (z1 - z0) * t;  // off the roadway's cross-section or profile: taken evenly
}

}  // namespace

// The number beside each name is the layer's color number. The line layers are built from
// kLineTypes, the list line_layer() searches, so a type added there gets its layer here too.
std::vector<DxfLayer> dxf_layers() {
  std::vector<DxfLayer> layers{{dxf_layer::survey, 5}};
  for (const char* type : kLineTypes) layers.push_back({std::string(dxf_layer::line_prefix) + type, 7});
  layers.push_back({"DG-LINE", 7});
  layers.push_back({dxf_layer::bent, 1});
  layers.push_back({dxf_layer::tline, 3});
  layers.push_back({dxf_layer::point, 30});
  layers.push_back({dxf_layer::coord_point, 6});
  layers.push_back({dxf_layer::label, 8});
  layers.push_back({dxf_layer::incomplete, 1});
  return layers;
}

DxfOutput::DxfOutput(ByteSink& sink, WriteMode mode, std::unique_ptr<Spool> spool)
    : dxf_(sink, dxf_layers(), std::move(spool)) {
  // Written in line, jobs_ stays null, which run() and finish() take to mean that there is no
  // thread.
  if (mode == WriteMode::behind) jobs_ = std::make_unique<JobThread>();
}

void DxfOutput::run(std::function<void()> job) {
  if (jobs_)
    jobs_->submit(std::move(job));
  else
    job();
}

// The span is moved into a shared object because std::function needs a job that can be copied;
// copies of the job then share one span. The mark is captured by value, as the caller's string may
// be gone when the job runs.
void DxfOutput::hand_span(const std::string& incomplete_mark) {
  auto span = std::make_shared<DxfSpan>(spans_.take());
  run([this, span, incomplete_mark] { write_span(*span, incomplete_mark); });
}

// Clearing the flag starts the next problem's station range afresh and lets finish() call this
// again after problem_done() without drawing the line twice. The alignment goes along in the
// survey, since spans_ may hold another by the time the job runs.
void DxfOutput::hand_survey(const std::string& problem_no) {
  if (!problem_has_points_) return;
  problem_has_points_ = false;
  auto survey = std::make_shared<DxfSurvey>(DxfSurvey{problem_no, spans_.model(), problem_lo_sta_, problem_hi_sta_});
  run([this, survey] { write_survey(*survey); });
}

// The first use of a name has no suffix and later ones count from 2: "P0012-S01", then
// "P0012-S01-2". Two blocks of one name would leave an insert ambiguous.
std::string DxfOutput::block_name(const std::string& problem_no, const std::string& kind) {
  std::string name = "P" + file_part(problem_no) + "-" + kind;
  const int used = names_used_[name]++;
  if (used > 0) name += "-" + std::to_string(used + 1);
  return name;
}

void DxfOutput::span_begins(const SpanHeading& heading) {
  spans_.begin(heading).printed_at.reserve(spans_.last_row_count());
}

void DxfOutput::row(const RowEvent& event) {
  // A number the point files gave before is a point drawn before.
  const long number = numbering_.row(event.record(), event.printed(), nullptr);
  // Compared before the maximum is updated, or each row would count as drawn. After points 1, 2
  // and 3, a row numbered 3 again was drawn before; 4 is new. The numbering also sees rows that
  // spans_ does not take, and so stays in step.
  const bool drawn_before = number <= last_number_;
  last_number_ = std::max(last_number_, number);
  DxfSpan* span = spans_.add(event);
  if (span == nullptr) return;
  const ResultRecord& rec = event.record();
  // One entry is added to each list per row taken, because write_span() reads points, printed_at
  // and drawn_before by the same index.
  span->printed_at.push_back(printed_xyz(event.printed()));
  span->drawn_before.push_back(drawn_before);
  if (drawable(rec) && std::isfinite(rec.station_ft) && drawable(rec.station_ft, 0.0)) {
    // The problem's first usable station sets both ends of the range, as the fields still hold the
    // values of the problem before.
    problem_lo_sta_ = problem_has_points_ ? std::min(problem_lo_sta_, rec.station_ft) : rec.station_ft;
    problem_hi_sta_ = problem_has_points_ ? std::max(problem_hi_sta_, rec.station_ft) : rec.station_ft;
    problem_has_points_ = true;
  }
}

void DxfOutput::span_done(const SpanDone&) {
  if (!spans_.is_open()) return;
  hand_span("");
}

// A span still open here never reached span_done(), so it is marked, for example "INCOMPLETE -
// ERROR 7". It is handed over before the survey line because write_survey() clears last_point_,
// which the mark may need.
void DxfOutput::problem_done(const ProblemDone& event) {
  const ProblemFailure* failure = event.failure;
  if (spans_.is_open()) {
    std::string mark = "INCOMPLETE";
    if (failure != nullptr) mark += " - ERROR " + std::to_string(failure->error_no);
    hand_span(mark);
  }
  hand_survey(event.problem_no.str());
}

void DxfOutput::finish() {
  const std::optional<RunStopped>& stop = stop_;
  if (finished_) return;
  // Set before any work, so that a second call returns at once even when the first one threw.
  finished_ = true;
  // Stands in when points are left but no span is open to name the problem; the block is then
  // "P____-SURVEY".
  std::string problem_no = "____";
  if (spans_.is_open()) {
    problem_no = spans_.open_span().heading.problem_no.str();
    std::string mark = "INCOMPLETE";
    if (stop) mark += " - ERROR " + std::to_string(stop->error_no);
    hand_span(mark);
  }
  hand_survey(problem_no);
  // A job like the others, so that it comes after the last block is written and blocks_ is
  // complete.
  run([this] {
    dxf_.begin_entities();
    for (const std::string& name : blocks_) dxf_.insert("0", name);
    dxf_.end();
  });
  if (jobs_) jobs_->drain();
}

void DxfOutput::write_span(const DxfSpan& span, const std::string& incomplete_mark) {
  // The points as printed, those with a plan position.
  std::vector<std::pair<const ResultRecord*, XYZ>> points;
  // Runs in step with points, not with span.points: rows without a plan position are left out of
  // both.
  std::vector<bool> drawn_before;  // of each of them
  for (std::size_t k = 0; k < span.points.size(); ++k) {
    const ResultRecord& rec = span.points[k];
    if (!drawable(rec)) continue;
    if (const std::optional<XYZ>& at = span.printed_at[k]) {
      points.emplace_back(&rec, *at);
      drawn_before.push_back(span.drawn_before[k]);
    }
  }
  // A span without points still gets a block when it has a mark to show and an earlier point to
  // put it at.
  if (points.empty() && (incomplete_mark.empty() || !last_point_)) {
    return;  // nothing computed, nothing to mark
  }
  const std::string problem_no = span.heading.problem_no.str();
  const std::string span_id(span.heading.span_id.chars.data(), 2);
  // The letter keeps span 01 and coordinate request 01 of one problem apart: "S01" and "C01".
  const std::string name = block_name(problem_no, (span.heading.coordinate_request ? "C" : "S") + file_part(span_id));
  blocks_.push_back(name);
  dxf_.begin_block(name);

  // Longitudinal lines through their points in order along the line, bents
  // and T-lines through theirs in line order.
  std::map<int, std::vector<std::pair<const ResultRecord*, XYZ>>> by_line;
  std::map<std::pair<int, int>, std::vector<std::pair<const ResultRecord*, XYZ>>> by_transverse;
  for (const auto& entry : points) {
    const ResultRecord& rec = *entry.first;
    if (rec.kind == RowKind::coordinate_point) continue;
    by_line[rec.line_no].push_back(entry);
    const std::pair<int, int> key =
        rec.kind == RowKind::bent ? std::pair{0, rec.bent_side == Bent::ahead ? 1 : 0} : std::pair{1, rec.tline_no};
    by_transverse[key].push_back(entry);
  }

  for (auto& [line_no, on_line] : by_line) {
    std::stable_sort(on_line.begin(), on_line.end(),
                     [](const auto& a, const auto& b) { return along_line_key(*a.first) < along_line_key(*b.first); });
    // A single point makes no line; it is still drawn as a point below.
    if (on_line.size() < 2) continue;
    const LongLine* line = nullptr;
    // Line numbers count from 1 and the array from 0. Without a known plan form, line stays null
    // and is passed on so.
    if (span.lines_known && line_no >= 1 && line_no <= kMaxLines) {
      line = &span.lines[static_cast<std::size_t>(line_no - 1)];
    }
    std::vector<XYZ> vertices;
    for (std::size_t i = 0; i < on_line.size(); ++i) {
      const XYZ& q = on_line[i].second;
      if (i > 0) {
        const XYZ& p = on_line[i - 1].second;
        // Gives only the points strictly between the two rows' points, as the ends are added here;
        // chord_count decides how finely a curve is divided.
        const std::vector<PlanPoint> inside =
            points_between(span.model, line, *on_line[i - 1].first, *on_line[i].first, chord_count);
        for (std::size_t k = 0; k < inside.size(); ++k) {
          // Shares go by count, not by measured distance: three points inside get 0.25, 0.5 and
          // 0.75.
          const double t = static_cast<double>(k + 1) / static_cast<double>(inside.size() + 1);
          vertices.push_back({inside[k], elevation_between(span.model, inside[k], t, p.z, q.z)});
        }
      }
      vertices.push_back(q);
    }
    dxf_.polyline_3d(line_layer(on_line.front().first->line_type), vertices);
  }

  for (auto& [key, across] : by_transverse) {
    std::stable_sort(across.begin(), across.end(),
                     [](const auto& a, const auto& b) { return a.first->line_no < b.first->line_no; });
    const bool bent = key.first == 0;
    // A single point across gives no segment, but the label below is still written, at the point
    // with the highest line number.
    for (std::size_t i = 1; i < across.size(); ++i) {
      dxf_.line(bent ? dxf_layer::bent : dxf_layer::tline, across[i - 1].second, across[i].second);
    }
    const ResultRecord& last = *across.back().first;
    const std::string name = bent ? "B" + trim(std::string_view(last.bent_no.chars.data(), 2))
                                  : "S" + trim(span_id) + " T" + std::to_string(key.second);
    const XYZ& end = across.back().second;
    dxf_.text(dxf_layer::label, {{end.at.x + kLineTextHeight_ft, end.at.y + kLineTextHeight_ft}, end.z},
              kLineTextHeight_ft, name);
  }

  for (std::size_t k = 0; k < points.size(); ++k) {
    // Skips only the point and its label; the lines and the bent through it were drawn above.
    if (drawn_before[k]) continue;
    const auto& [rec, at] = points[k];
    const bool coordinate = rec->kind == RowKind::coordinate_point;
    dxf_.point(coordinate ? dxf_layer::coord_point : dxf_layer::point, at);
    dxf_.text(dxf_layer::label, {{at.at.x + 0.5 * kPointTextHeight_ft, at.at.y + 0.5 * kPointTextHeight_ft}, at.z},
              kPointTextHeight_ft, point_label(*rec));
  }

  if (!incomplete_mark.empty()) {
    // With no points of its own the span uses last_point_, which the early return above has made
    // sure is set. The text stands 6 ft above the point.
    const XYZ at = points.empty() ? *last_point_ : points.front().second;
    std::string mark = incomplete_mark + " - PROB. NO. " + trim(problem_no) + " ";
    mark += span.heading.coordinate_request ? "COOR " : "SPAN ";
    mark += span_id;
    dxf_.text(dxf_layer::incomplete, {{at.at.x, at.at.y + 2.0 * kMarkTextHeight_ft}, at.z}, kMarkTextHeight_ft, mark);
  }
  dxf_.end_block();
  if (!points.empty()) last_point_ = points.back().second;
}

void DxfOutput::write_survey(const DxfSurvey& survey) {
  // Done before the early returns, so that a later problem's mark does not land on this problem's
  // last point even when no survey line is drawn.
  last_point_.reset();
  const AlignmentModel& model = survey.model;
  const std::optional<StationRange> range = survey_range_around(model, survey.lo_sta, survey.hi_sta);
  if (!range) return;
  const std::vector<SurveyPiece> pieces = survey_pieces(model, *range);
  if (pieces.empty()) return;

  // Named and listed only once there are pieces to draw, so finish() inserts no empty survey
  // block.
  const std::string name = block_name(survey.problem_no, "SURVEY");
  blocks_.push_back(name);
  dxf_.begin_block(name);
  for (const SurveyPiece& piece : pieces) {
    if (!piece.circular) {
      dxf_.line(dxf_layer::survey, {piece.from, 0.0}, {piece.to, 0.0});
      continue;
    }
    const double a_from = std::atan2(piece.from.y - piece.center.y, piece.from.x - piece.center.x);
    const double a_to = std::atan2(piece.to.y - piece.center.y, piece.to.x - piece.center.x);
    // A DXF arc runs counterclockwise from start to end, so a clockwise piece has its ends
    // exchanged: one going from 90 to 0 degrees is written as 0 to 90.
    const double start = piece.counterclockwise ? a_from : a_to;
    const double end = piece.counterclockwise ? a_to : a_from;
    dxf_.arc(dxf_layer::survey, {piece.center, 0.0}, piece.radius_ft, start * kRadToDeg, end * kRadToDeg);
  }

  // A mark across the survey line at a station, with its label beyond it.
  const auto mark = [&](double station, double half, const std::string& label, double height) {
    // The mark reaches half to either side along the radial direction, and the label starts 0.5 ft
    // beyond its positive end: 5.5 ft out for a P.C. mark. A station that cannot be evaluated or
    // drawn gets neither.
    const std::optional<SurveyPoint> at = try_eval_station(model, station);
    if (!at || !drawable(at->at.x, at->at.y)) return;
    const SurveyPoint& p = *at;
    dxf_.line(dxf_layer::survey, {{p.at.x - half * p.radial_cos, p.at.y - half * p.radial_sin}, 0.0},
              {{p.at.x + half * p.radial_cos, p.at.y + half * p.radial_sin}, 0.0});
    dxf_.text(dxf_layer::label, {{p.at.x + (half + 0.5) * p.radial_cos, p.at.y + (half + 0.5) * p.radial_sin}, 0.0},
              height, label);
  };
  // A range of 50,000 ft would take 500 ticks at 100 ft, so the step becomes 1000 ft and gives
  // about 50.
  double step = kTickStep_ft;
  while ((range->hi_ft - range->lo_ft) / step > kMaxTicks) step *= 10.0;
  // Starts at the first multiple of the step inside the range: from 1234.57 with a step of 100, at
  // 1300. Ticks are thus whole feet, and llround() only removes the fraction type.
  for (double tick = std::ceil(range->lo_ft / step) * step; tick <= range->hi_ft; tick += step) {
    mark(tick, kTickHalf_ft, station_label(std::llround(tick)), kStationTextHeight_ft);
  }
  const HorizontalAlignment& h = model.horizontal;
  // Marks a curve's end only when the tangent beside it exists and the station lies in the drawn
  // range, ends included.
  const auto curve_end = [&](int seg, double station, const char* what) {
    if (!model.segment(seg).present || station < range->lo_ft || station > range->hi_ft) return;
    mark(station, kPcPtHalf_ft, std::string(what) + " " + station_label_cents(station), kStationTextHeight_ft);
  };
  curve_end(kBackSeg, h.pc_sta, "P.C.");
  curve_end(kAheadSeg, h.pt_sta, "P.T.");
  dxf_.end_block();
}

}  // namespace deckgeom
