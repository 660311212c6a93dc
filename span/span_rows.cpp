#include "span/span_rows.hpp"

#include <cmath>
#include <cstdint>
#include <optional>

#include "alignment/table_entry.hpp"
#include "cards/keywords.hpp"
#include "geometry/along_line.hpp"
#include "geometry/crossing.hpp"
#include "alignment/deck_elevation.hpp"
#include "geometry/taper_spiral.hpp"
#include "problem/result_record.hpp"
#include "span/span_output.hpp"
#include "span/span_header.hpp"
#include "span/span_lines.hpp"

namespace deckgeom {
namespace {

// A skip flag of transverse line t for line n: greater than zero leaves the
// line's point out; a negative flag is no valid card value (error 16).
bool skipped_on(const TLine& tl, int n) {
  const int flag = entry(tl.tl_skip, n);
  if (flag < 0) {
    throw ProblemError(ErrorNo::internal_check, "internal check failed: the skip flag " + std::to_string(flag) +
                                                    " for line " + std::to_string(n));
  }
  return flag > 0;
}

// Bent b of the span on transverse line entry t, as the
// BENT DATA rows show it.
BentRow bent_row_of(const SpanState& span, Bent b, int t, Word letter) {
  const BentCrossing& bent = span.bent(b);
  const TLine& tl = span.tline(t);
  BentRow row;
  row.letter = letter;
  row.bent_no = tl.tl_word2;
  row.station_ft = bent.bent_sta;
  row.skew_rad = bent.bent_skew;
  row.remarks = tl.tl_remarks;
  row.type = tl.tl_code;
  return row;
}

LineHeading line_heading_of(int n, const LongLine& line) {
  LineHeading heading;
  heading.line_no = n;
  heading.line_type = line.line_type;
  heading.remarks = line.line_remarks;
  return heading;
}

// DT TO PP of line n's point on transverse line t: the distance to the point
// last kept for t, when line n - 1 was not left out of t (none otherwise);
// the point is then kept for the next line.
std::optional<double> dist_to_prev(SpanState& span, int n, int t, const SpanPoint& point) {
  std::optional<double> dist_pp;
  if (n > 1 && !skipped_on(span.tline(t), n - 1)) {
    const PrevPoint& prev = span.prev_point(t);
    const double dx = point.at.x - prev.at.x;
    const double dy = point.at.y - prev.at.y;
    dist_pp = std::sqrt(dx * dx + dy * dy);
  }
  span.prev_point(t) = PrevPoint{point.at};
  return dist_pp;
}

// The record of line n's point on transverse line t (a bent for entries 21
// and 22), with its elevation; DT TO PP prints as zero where it was not
// measured.
ResultRecord point_record(const ProblemContext& problem, const SpanContext& ctx, int n, int t, const SpanPoint& point,
                          std::optional<double> dist_pp) {
  const DeckElevation elevation = elevation_at(ctx.model, point.sta, point.offset);
  const TLine& tl = ctx.span.tline(t);
  const bool on_bent = t == kBackBentEntry || t == kAheadBentEntry;

  ResultRecord rec;
  rec.problem_no = problem.title.problem_no;
  rec.span_id = ctx.span.header.span_id;
  rec.kind = on_bent ? RowKind::bent : RowKind::tline;
  if (on_bent) {
    rec.bent_no = tl.tl_word2;
    rec.bent_side = t == kAheadBentEntry ? Bent::ahead : Bent::back;
  } else {
    rec.tline_no = t;
  }
  rec.line_no = n;
  rec.line_type = ctx.span.line(n).line_type;
  rec.station_ft = point.sta;
  rec.elevation_ft = elevation.elev;
  rec.elev_flag = section_mark(elevation);
  rec.offset_ft = point.offset;
  rec.dist_back_ft = point.dist;
  rec.dist_prev_ft = dist_pp.value_or(0.0);
  rec.dist_prev_measured = dist_pp.has_value();
  rec.angle = format_angle(point.skew);
  rec.angle_measured = on_bent || !tl.is_constant();
  rec.x_ft = point.at.x;
  rec.y_ft = point.at.y;
  // Remarks print as three words and the first two characters of the fourth.
  for (std::size_t k = 0; k < tl.tl_remarks.size(); ++k) {
    rec.remarks.append(tl.tl_remarks[k].chars.data(), k + 1 < tl.tl_remarks.size() ? 4 : 2);
  }
  rec.type.assign(tl.tl_code.chars.data(), 4);
  if (!on_bent) {
    rec.type += '/';
    rec.type.append(tl.tl_word2.chars.data(), 4);
  }
  return rec;
}

// Line n's point on transverse line t, told to the outputs and printed.
void report_point(ProblemContext& problem, SpanContext& ctx, int n, int t, const SpanPoint& point,
                  std::optional<double> dist_pp) {
  const ResultRecord rec = point_record(problem, ctx, n, t, point, dist_pp);
  problem.outputs().row(rec);
  print_point_row(problem.report, rec);
}

// A point of line n measured to the previous line's point on t and reported.
void report_measured_point(ProblemContext& problem, SpanContext& ctx, int n, int t, const SpanPoint& point) {
  const std::optional<double> dist_pp = dist_to_prev(ctx.span, n, t, point);
  report_point(problem, ctx, n, t, point, dist_pp);
}

// Line n's point on one of the bents, as the bent solution stored it.
SpanPoint bent_point(const LineBentPoint& stored, double dist_ft) {
  SpanPoint point;
  point.at = stored.at;
  point.sta = stored.sta;
  point.offset = stored.offset;
  point.radial = stored.radial;
  point.seg = stored.seg;
  point.skew = stored.skew;
  point.dist = dist_ft;
  return point;
}

// Line n's point on a CONS T-line: at a distance from the back bent, from the
// ahead bent, or at a proportion of the line's length, walked along the line.
SpanPoint distance_point(SpanContext& ctx, int n, const TLine& tl) {
  const double v = tl.tl_cons_value;
  const double length = ctx.span.line(n).line_length;
  double dist = 0.0;
  if (tl.tl_cons_kind == ConsKind::distance_from_back) {
    dist = v;
  } else if (tl.tl_cons_kind == ConsKind::distance_from_ahead) {
    dist = v + length;
  } else {
    dist = v * length;
  }
  SpanPoint point = point_along(ctx.model, line_along(ctx.span, n), dist);
  point.skew = 0.0;
  return point;
}

// RLG line n on a T-line that places RLG lines radially: the reference
// line's crossing with t, moved out along the reference line's radial
// direction there by the RLG line's DR.
SpanPoint radial_point(SpanContext& ctx, int n, int t) {
  const int r = ctx.span.line(n).line_ref;
  const LongLine& ref = ctx.span.line(r);
  const Transverse transverse = transverse_at(ctx.span, t);
  const LineAlong placed = line_along(ctx.span, n);
  const NumberedLine crossed{r, ref};
  if (ref.line_span_state == LineState::taper_spiral) {
    return radial_offset_point(ctx.model, placed, cross_spiral(ctx.model, transverse, crossed));
  }
  if (ref.line_span_state == LineState::follows_survey_line) {
    return radial_offset_point(ctx.model, placed,
                               cross_align_offset(ctx.model, transverse, ref.line_dr, placed.line, crossed));
  }
  return radial_offset_point(ctx.model, placed, cross_line(ctx.model, transverse, crossed, placed.line));
}

// Line n's own crossing with T-line t, by its plan form in this span, with
// the distance along it from its back-bent point.
SpanPoint crossing_point(SpanContext& ctx, int n, int t) {
  const LongLine& line = ctx.span.line(n);
  const Transverse transverse = transverse_at(ctx.span, t);
  const NumberedLine own{n, line};
  if (line.line_span_state == LineState::taper_spiral) return cross_spiral(ctx.model, transverse, own).point;
  double line_offset = line.line_dr;  // offset of the curve the line follows, ft
  if (line.type == LineType::radial) line_offset = line_offset + ctx.span.line(line.line_ref).line_dr;
  SpanPoint point = line.line_span_state == LineState::fixed_form
                        ? cross_line(ctx.model, transverse, own, own)
                        : cross_align_offset(ctx.model, transverse, line_offset, own, own);
  point.dist = dist_along_line(ctx.model, line_along(ctx.span, n), point, line_offset);
  return point;
}

// Line n's point on T-line t and its row.
void report_tline_point(ProblemContext& problem, SpanContext& ctx, int n, int t) {
  const TLine& tl = ctx.span.tline(t);
  if (tl.is_constant()) {
    // A CONS T-line is no line across the deck: its points are not measured
    // to each other and leave the kept points alone.
    report_point(problem, ctx, n, t, distance_point(ctx, n, tl), std::nullopt);
    return;
  }
  const LongLine& line = ctx.span.line(n);
  if (line.type == LineType::radial) {
    if (tl.tl_rlg_rule < 0) {
      throw ProblemError(ErrorNo::internal_check, "internal check failed: the C column " +
                                                      std::to_string(tl.tl_rlg_rule) + " for the RLG line " +
                                                      std::to_string(n));
    }
    if (tl.tl_rlg_rule == 0) {
      report_measured_point(problem, ctx, n, t, radial_point(ctx, n, t));
      return;
    }
  }
  report_measured_point(problem, ctx, n, t, crossing_point(ctx, n, t));
}

// Runs `report` for the row of line n on transverse line t: an error there
// is told from the bent or T card of t.
template <typename Report>
void on_row(SpanContext& ctx, int n, int t, Report report) {
  on_card(
      ctx.span.tline(t).tl_card_line,
      [n, t] { return transverse_card_name(t) + ", point of line " + std::to_string(n); }, report);
}

void report_line_block(ProblemContext& problem, SpanContext& ctx, int n) {
  const LongLine& line = ctx.span.line(n);
  print_line_heading(problem.report, line_heading_of(n, line));

  on_row(ctx, n, kBackBentEntry, [&] {
    if (!skipped_on(ctx.span.tline(kBackBentEntry), n)) {
      report_measured_point(problem, ctx, n, kBackBentEntry, bent_point(line.line_back, 0.0));
    }
  });

  const int num_tlines = ctx.span.header.num_tlines;
  if (num_tlines < 0 || num_tlines > kMaxTLines) {
    throw ProblemError(ErrorNo::internal_check, "internal check failed: " + std::to_string(num_tlines) +
                                                    " T-lines in the span output, outside 0 to " +
                                                    std::to_string(kMaxTLines));
  }
  for (int t = 1; t <= num_tlines; ++t) {
    on_row(ctx, n, t, [&] {
      if (!skipped_on(ctx.span.tline(t), n)) report_tline_point(problem, ctx, n, t);
    });
  }

  on_row(ctx, n, kAheadBentEntry, [&] {
    if (!skipped_on(ctx.span.tline(kAheadBentEntry), n)) {
      report_measured_point(problem, ctx, n, kAheadBentEntry, bent_point(line.line_ahead, line.line_length));
    }
  });
}

}  // namespace

void report_span_rows(ProblemContext& problem, SpanContext& ctx) {
  print_span_page(problem.report, span_heading(problem.title, ctx.span.header));
  print_bent_row(problem.report, bent_row_of(ctx.span, Bent::back, kBackBentEntry, kw::b));
  print_bent_row(problem.report, bent_row_of(ctx.span, Bent::ahead, kAheadBentEntry, kw::a));

  const int num_lines = ctx.span.num_lines;
  if (num_lines < 0 || num_lines > kMaxLines) {
    throw ProblemError(ErrorNo::internal_check, "internal check failed: " + std::to_string(num_lines) +
                                                    " lines in the span output, outside 0 to " +
                                                    std::to_string(kMaxLines));
  }
  for (int n = 1; n <= num_lines; ++n) {
    const int line_skip = ctx.span.line(n).line_skip;
    if (line_skip > 0) continue;
    if (line_skip < 0) {
      throw ProblemError(ErrorNo::long_line, "the skip flag SK. is " + std::to_string(line_skip) +
                                                 ", but only 0 (reported) and more (left out) have a meaning")
          .at_card("line card " + std::to_string(n), ctx.span.line(n).line_card_line);
    }
    report_line_block(problem, ctx, n);
  }
}

}  // namespace deckgeom
