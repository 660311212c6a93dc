#include "outputs/plan_path.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include "plan/angle_constants.hpp"
#include "alignment/point_location.hpp"
#include "alignment/survey_line.hpp"
#include "problem/problem_error.hpp"

namespace deckgeom {
namespace {

constexpr double kMaxDrawable_ft = 1.0e9;

// The survey line is drawn this much beyond the points at either end: a
// fraction of their station range, at least the minimum, ft.
constexpr double kSurveyMarginFraction = 0.15;
constexpr double kSurveyMargin_ft = 20.0;

// The smallest radius of curvature a stretch is taken to have, ft: a line
// whose offset puts it at or across the centre of the survey curve is drawn
// as finely as one this tight.
constexpr double kMinRadius_ft = 1.0;

constexpr double kInfinity = std::numeric_limits<double>::infinity();

std::optional<PlanPoint> survey_xy(const AlignmentModel& model, double station_ft) {
  const std::optional<SurveyPoint> p = try_eval_station(model, station_ft);
  if (!p) return std::nullopt;
  return p->at;
}

// Points inside the stretch from a to b of a line that is a circle of its
// own (centre cx, cy): along the arc, the shorter way round.
std::vector<PlanPoint> arc_points(PlanPoint a, PlanPoint b, double cx, double cy, const PieceCount& pieces) {
  const double ra = std::hypot(a.x - cx, a.y - cy);
  const double rb = std::hypot(b.x - cx, b.y - cy);
  if (!(ra > 0.0 && rb > 0.0) || !std::isfinite(ra) || !std::isfinite(rb)) return {};
  const double angle_a = std::atan2(a.y - cy, a.x - cx);
  const double turn = std::remainder(std::atan2(b.y - cy, b.x - cx) - angle_a, 2.0 * PI);
  const int n = pieces(std::fabs(turn) * std::max(ra, rb), std::min(ra, rb));
  std::vector<PlanPoint> inside;
  for (int k = 1; k < n; ++k) {
    const double t = static_cast<double>(k) / n;
    const double angle = angle_a + turn * t;
    const double r = ra + (rb - ra) * t;
    inside.push_back({cx + r * std::cos(angle), cy + r * std::sin(angle)});
  }
  return inside;
}

// The radius of curvature of a line keeping to the survey line between two
// stations at offsets between o1 and o2: the survey curve's radius moved by
// the offset (positive offsets lie away from the centre), the tightest of
// the segments the stretch touches; infinite where they are all tangents.
double offset_line_radius(const AlignmentModel& model, double s1, double s2, double o1, double o2) {
  double radius = kInfinity;
  for (double s : {s1, 0.5 * (s1 + s2), s2}) {
    const AlignSeg& seg = model.segment(segment_of(model, s).seg);
    if (!seg.is_curve()) continue;
    const double r = std::fabs(seg.radius()) + std::min(o1, o2);
    radius = std::min(radius, std::max(r, kMinRadius_ft));
  }
  return radius;
}

// Points inside the stretch from p to q of a line that keeps to the survey
// line (at a fixed offset, or a taper whose offset changes evenly with the
// station): station and offset taken evenly between the two. None when a
// station of the stretch falls on an alignment segment with no plan form.
std::optional<std::vector<PlanPoint>> try_offset_points(const AlignmentModel& model, const ResultRecord& p,
                                                        const ResultRecord& q, const PieceCount& pieces) {
  const double chord = std::hypot(q.x_ft - p.x_ft, q.y_ft - p.y_ft);
  const double radius = offset_line_radius(model, p.station_ft, q.station_ft, p.offset_ft, q.offset_ft);
  const int n = pieces(std::max(chord, std::fabs(q.station_ft - p.station_ft)), radius);
  std::vector<PlanPoint> inside;
  for (int k = 1; k < n; ++k) {
    const double t = static_cast<double>(k) / n;
    const std::optional<PlanPoint> at = try_offset_point(model, p.station_ft + (q.station_ft - p.station_ft) * t,
                                                         p.offset_ft + (q.offset_ft - p.offset_ft) * t);
    if (!at) return std::nullopt;
    inside.push_back(*at);
  }
  return inside;
}

// The point at offset_ft from the survey line's point p.
PlanPoint offset_from(const AlignmentModel& model, const SurveyPoint& p, double offset_ft) {
  const AlignSeg& seg = model.segment(p.seg);
  if (seg.is_curve()) return {p.at.x + offset_ft * p.radial_cos, p.at.y + offset_ft * p.radial_sin};
  const double a = seg.form.coef_a;
  const double norm = seg.form.slope_norm;
  if (seg.form.kind == PlanKind::line_y_of_x) return {p.at.x - offset_ft * a / norm, p.at.y + offset_ft / norm};
  return {p.at.x + offset_ft / norm, p.at.y - offset_ft * a / norm};
}

}  // namespace

bool drawable(double x_ft, double y_ft) {
  return std::isfinite(x_ft) && std::isfinite(y_ft) && std::fabs(x_ft) <= kMaxDrawable_ft &&
         std::fabs(y_ft) <= kMaxDrawable_ft;
}

bool drawable(const ResultRecord& rec) { return drawable(rec.x_ft, rec.y_ft); }

PlanPoint offset_point(const AlignmentModel& model, double station_ft, double offset_ft) {
  return offset_from(model, eval_station(model, station_ft), offset_ft);
}

std::optional<PlanPoint> try_offset_point(const AlignmentModel& model, double station_ft, double offset_ft) {
  const std::optional<SurveyPoint> p = try_eval_station(model, station_ft);
  if (!p) return std::nullopt;
  return offset_from(model, *p, offset_ft);
}

std::optional<StationRange> survey_range_around(const AlignmentModel& model, double lo_ft, double hi_ft) {
  if (!(lo_ft <= hi_ft) || !std::isfinite(lo_ft) || !std::isfinite(hi_ft)) return std::nullopt;
  const double margin = std::max(kSurveyMargin_ft, kSurveyMarginFraction * (hi_ft - lo_ft));
  const double lo = std::max(lo_ft - margin, model.location.back_sta);
  const double hi = std::min(hi_ft + margin, model.location.ahead_sta);
  if (!(lo < hi)) return std::nullopt;
  return StationRange{lo, hi};
}

std::vector<SurveyPiece> survey_pieces(const AlignmentModel& model, StationRange range) {
  const HorizontalAlignment& h = model.horizontal;
  const StationRange segment_stations[3] = {
      {model.location.back_sta, h.pc_sta}, {h.pc_sta, h.pt_sta}, {h.pt_sta, model.location.ahead_sta}};
  std::vector<SurveyPiece> pieces;
  for (int k = kBackSeg; k <= kAheadSeg; ++k) {
    const AlignSeg& seg = model.segment(k);
    if (!seg.present) continue;
    const StationRange& own = segment_stations[k - 1];
    SurveyPiece piece;
    piece.from_sta_ft = std::max(range.lo_ft, own.lo_ft);
    piece.to_sta_ft = std::min(range.hi_ft, own.hi_ft);
    if (!(piece.from_sta_ft < piece.to_sta_ft)) continue;
    // Where the model cannot place the segment there is nothing to draw.
    const std::optional<PlanPoint> from = survey_xy(model, piece.from_sta_ft);
    const std::optional<PlanPoint> to = survey_xy(model, piece.to_sta_ft);
    if (!from || !to) continue;
    piece.from = *from;
    piece.to = *to;
    if (seg.is_curve()) {
      piece.circular = true;
      piece.center = {seg.form.coef_a, seg.form.coef_b};
      piece.radius_ft = std::fabs(seg.radius());
      // The way round: the middle of the piece lies ahead of its start
      // counterclockwise by less than half a turn when it runs that way.
      const std::optional<PlanPoint> mid = survey_xy(model, 0.5 * (piece.from_sta_ft + piece.to_sta_ft));
      if (!mid) continue;
      const double a0 = std::atan2(piece.from.y - piece.center.y, piece.from.x - piece.center.x);
      const double am = std::atan2(mid->y - piece.center.y, mid->x - piece.center.x);
      piece.counterclockwise = std::remainder(am - a0, 2.0 * PI) > 0.0;
    }
    if (!drawable(piece.from.x, piece.from.y) || !drawable(piece.to.x, piece.to.y)) continue;
    pieces.push_back(piece);
  }
  return pieces;
}

std::vector<PlanPoint> points_between(const AlignmentModel& model, const LongLine* line, const ResultRecord& p,
                                      const ResultRecord& q, const PieceCount& pieces) {
  if (line == nullptr) return {};
  std::vector<PlanPoint> inside;
  if (line->line_span_state == LineState::fixed_form && line->form.is_circle()) {
    inside = arc_points({p.x_ft, p.y_ft}, {q.x_ft, q.y_ft}, line->form.coef_a, line->form.coef_b, pieces);
  } else if (line->line_span_state != LineState::fixed_form) {
    std::optional<std::vector<PlanPoint>> along = try_offset_points(model, p, q, pieces);
    if (!along) return {};  // the model cannot place the stretch: drawn straight
    inside = std::move(*along);
  }
  const bool all_drawable =
      std::all_of(inside.begin(), inside.end(), [](const PlanPoint& s) { return drawable(s.x, s.y); });
  if (!all_drawable) return {};
  return inside;
}

std::string station_label(long long station_ft) {
  const long long a = station_ft < 0 ? -station_ft : station_ft;
  char buf[48];
  std::snprintf(buf, sizeof buf, "%s%lld+%02lld", station_ft < 0 ? "-" : "", a / 100, a % 100);
  return buf;
}

std::string station_label_cents(double station_ft) {
  const long long cents = std::llround(std::fabs(station_ft) * 100.0);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s%lld+%02lld.%02lld", station_ft < 0 && cents != 0 ? "-" : "", cents / 10000,
                cents % 10000 / 100, cents % 100);
  return buf;
}

double along_line_key(const ResultRecord& rec) {
  const double d = rec.dist_back_ft;
  return std::isnan(d) ? kInfinity : d;
}

}  // namespace deckgeom
