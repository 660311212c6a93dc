#include "reports/span_output.hpp"

#include <cmath>
#include <cstdint>
#include <vector>

#include "alignment/table_entry.hpp"
#include "cards/constants.hpp"
#include "cards/print_forms.hpp"
#include "cards/report_row.hpp"
#include "problem/cause_text.hpp"
#include "geometry/along_line.hpp"
#include "geometry/crossing.hpp"
#include "geometry/deck_elevation.hpp"
#include "geometry/taper_spiral.hpp"
#include "problem/result_record.hpp"

namespace deckgeom {
namespace {

// The page title with the span's identifier and title and the problem
// number, then the BENT DATA heading and its column headings.
const EditLayout span_page(
    R"("1" 18X "SPAN " A2 " OUTPUT DATA" 3X 14A4 16X "PROB. NO." A5 / /)"
    R"( 24X "BENT DATA" / /)"
    R"( " BT. NO.    STATION     SKEW ANGLE     REMARKS      TYPE")");

// One bent: letter, number, station, skew angle (hyphens over the blank first
// columns of the minutes and seconds), remarks and type.
const EditLayout bent_row(R"("0 " A1 2X A2 I6 "+" I1 F6.4 I5 I2 I1 I2 F3.1 2X 3A4 A2 2X A4 T27 "-" T30 "-")");
// A minus sign in front of the "0" degrees of a skew between -1 and 0 degrees.
const EditLayout bent_sign_overprint(R"("+" T25 "-")");

// Heading of a line's block: number, type and remarks, then the column headings.
const EditLayout line_heading(
    R"("0" 2X / / 37X "LONG. LINE" I3 2X A3 2X A3 7A4 / /)"
    R"( " T-LINE     STATION    ELEVATION   DT TO ML  DT TO BT  DT TO PP     ANGLE          X           Y)"
    R"(         REMARKS      TYPE LINE")");

// A line's point on a bent ("B", the bent's number) or on a T-line ("T", its
// number): station, elevation and its flag, DT TO ML, DT TO BT, DT TO PP,
// angle, X, Y, and the transverse line's remarks and type (and, for a T-line,
// its second word).
const EditLayout bent_point_row(
    R"("0 B " A2 I7 "+" I1 F6.4 F11.4 A1 3F10.4 I5 I2 I1 I2 F3.1 2F12.4 2X 3A4 A2 2X A4 T69 "-" T72 "-")");
const EditLayout tline_point_row(
    R"("0 T " I2 I7 "+" I1 F6.4 F11.4 A1 3F10.4 I5 I2 I1 I2 F3.1 2F12.4 2X 3A4 A2 2X A4 "/" A4 T69 "-" T72 "-")");
// A minus sign in front of the "0" degrees of an angle between -1 and 0 degrees.
const EditLayout point_sign_overprint(R"("+" T67 "-")");

void push_station(ReportRow& row, double station_ft) {
  const StationForm s = format_station(station_ft);
  row.push_back(s.hundreds);
  row.push_back(s.tens);
  row.push_back(s.rest);
}

void push_angle(ReportRow& row, const AngleForm& a) {
  row.push_back(a.degrees);
  row.push_back(a.minute_tens);
  row.push_back(a.minute_units);
  row.push_back(a.second_tens);
  row.push_back(a.second_rest);
}

void push_remarks(ReportRow& row, const TLine& tl) {
  for (const Word& w : tl.tl_remarks) row.emplace_back(w);
}

// A skip flag of transverse line t for line n: greater than zero leaves the
// line's point out; a negative flag is no valid card value (error 16).
bool skipped_on(const TLine& tl, int n) {
  const int flag = entry(tl.tl_skip, n);
  if (flag < 0) {
    throw ProblemError(kInternalConsistencyError, "internal check failed: the skip flag " + std::to_string(flag) +
                                                      " for line " + std::to_string(n));
  }
  return flag > 0;
}

void write_span_page(ProblemContext& problem, const SpanHeader& header) {
  std::vector<ReportValue> values{header.span_id};
  for (const Word& w : header.span_title) values.emplace_back(w);
  values.emplace_back(problem.title.problem_no);
  problem.report.write(span_page, values);
}

void write_bent_row(ProblemContext& problem, SpanContext& ctx, Bent b, int t, Word letter) {
  const BentCrossing& bent = ctx.span.bent(b);
  const TLine& tl = ctx.span.tline(t);
  const AngleForm angle = format_angle(bent.bent_skew);
  ReportRow row;
  row.emplace_back(letter);
  row.emplace_back(tl.tl_word2);
  push_station(row, bent.bent_sta);
  push_angle(row, angle);
  push_remarks(row, tl);
  row.emplace_back(tl.tl_code);
  problem.report.write(bent_row, row.values());
  if (angle.needs_sign_overprint()) problem.report.write(bent_sign_overprint);
}

void write_line_heading(ProblemContext& problem, int n, const LongLine& line) {
  std::vector<ReportValue> values{std::int64_t{n}, line.line_type};
  for (const Word& w : line.line_remarks) values.emplace_back(w);
  problem.report.write(line_heading, values);
}

// DT TO PP of line n's point on transverse line t: the distance to the point
// last kept for t, when line n - 1 was not left out of t; the point is then
// kept for the next line.
double dist_to_prev(SpanState& span, int n, int t, const SpanPoint& point) {
  double dist_pp = 0.0;
  if (n > 1 && !skipped_on(span.tline(t), n - 1)) {
    const PrevPoint& prev = span.prev_point(t);
    const double dx = point.x - prev.prev_x;
    const double dy = point.y - prev.prev_y;
    dist_pp = std::sqrt(dx * dx + dy * dy);
  }
  span.prev_point(t) = PrevPoint{point.x, point.y};
  return dist_pp;
}

// The elevation, the station and angle forms and the row of line n's point
// on transverse line t (a bent for entries 21 and 22), with its overprint.
void write_point_row(ProblemContext& problem, SpanContext& ctx, int n, int t, const SpanPoint& point,
                     double dist_pp) {
  const DeckElevation elevation = elevation_at(ctx.model, point.sta, point.offset);
  const TLine& tl = ctx.span.tline(t);
  const bool on_bent = t == kBackBentEntry || t == kAheadBentEntry;

  ResultRecord rec;
  rec.problem_no = problem.title.problem_no;
  rec.span_id = ctx.span.header.span_id;
  rec.kind = on_bent ? RowKind::bent : RowKind::tline;
  if (on_bent) rec.bent_no = tl.tl_word2;
  else rec.tline_no = t;
  rec.line_no = n;
  rec.line_type = ctx.span.line(n).line_type;
  rec.station_ft = point.sta;
  rec.elevation_ft = elevation.elev;
  rec.elev_flag = elevation.elev_flag;
  rec.offset_ft = point.offset;
  rec.dist_back_ft = point.dist;
  rec.dist_prev_ft = dist_pp;
  rec.angle = format_angle(point.skew);
  rec.x_ft = point.x;
  rec.y_ft = point.y;
  // Remarks print as three words and the first two characters of the fourth.
  for (std::size_t k = 0; k < tl.tl_remarks.size(); ++k) {
    rec.remarks.append(tl.tl_remarks[k].chars.data(), k + 1 < tl.tl_remarks.size() ? 4 : 2);
  }
  rec.type.assign(tl.tl_code.chars.data(), 4);
  if (!on_bent) {
    rec.type += '/';
    rec.type.append(tl.tl_word2.chars.data(), 4);
  }
  problem.outputs().row(rec);

  ReportRow row;
  if (on_bent) {
    row.emplace_back(rec.bent_no);
  } else {
    row.emplace_back(std::int64_t{rec.tline_no});
  }
  push_station(row, rec.station_ft);
  row.emplace_back(rec.elevation_ft);
  row.emplace_back(Word::of_char(rec.elev_flag));
  row.emplace_back(rec.offset_ft);
  row.emplace_back(rec.dist_back_ft);
  row.emplace_back(rec.dist_prev_ft);
  push_angle(row, rec.angle);
  row.emplace_back(rec.x_ft);
  row.emplace_back(rec.y_ft);
  push_remarks(row, tl);
  row.emplace_back(tl.tl_code);
  if (!on_bent) row.emplace_back(tl.tl_word2);
  problem.report.write(on_bent ? bent_point_row : tline_point_row, row.values());
  if (rec.angle.needs_sign_overprint()) problem.report.write(point_sign_overprint);
}

// A point of line n measured to the previous line's point on t and printed.
void write_measured_row(ProblemContext& problem, SpanContext& ctx, int n, int t, const SpanPoint& point) {
  const double dist_pp = dist_to_prev(ctx.span, n, t, point);
  write_point_row(problem, ctx, n, t, point, dist_pp);
}

// Line n's point on one of the bents, as the bent solution stored it.
SpanPoint bent_point(const LineBentPoint& at, double dist_ft) {
  SpanPoint point;
  point.x = at.x;
  point.y = at.y;
  point.sta = at.sta;
  point.offset = at.offset;
  point.radial = at.radial;
  point.seg = at.seg;
  point.skew = at.skew;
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
  SpanPoint point = point_along(ctx, n, dist);
  point.skew = 0.0;
  return point;
}

// RLG line n on a T-line that places RLG lines radially: the reference
// line's crossing with t, moved out along the reference line's radial
// direction there by the RLG line's DR.
SpanPoint radial_point(SpanContext& ctx, int n, int t) {
  const int r = ctx.span.line(n).line_ref;
  const LongLine& ref = ctx.span.line(r);
  if (ref.line_span_state == LineState::taper_spiral) return radial_offset_point(ctx, n, cross_spiral(ctx, t, r));
  if (ref.line_span_state == LineState::follows_survey_line) {
    return radial_offset_point(ctx, n, cross_align_offset(ctx, t, ref.line_dr, CrossingMode::line, n, r));
  }
  return radial_offset_point(ctx, n, cross_line(ctx, t, r, n));
}

// Line n's own crossing with T-line t, by its plan form in this span, with
// the distance along it from its back-bent point.
SpanPoint crossing_point(SpanContext& ctx, int n, int t) {
  const LongLine& line = ctx.span.line(n);
  if (line.line_span_state == LineState::taper_spiral) return cross_spiral(ctx, t, n).point;
  double line_offset = line.line_dr;  // offset of the curve the line follows, ft
  if (line.line_type == kw::rlg) line_offset = line_offset + ctx.span.line(line.line_ref).line_dr;
  SpanPoint point = line.line_span_state == LineState::fixed_form
                        ? cross_line(ctx, t, n)
                        : cross_align_offset(ctx, t, line_offset, CrossingMode::line, n);
  point.dist = dist_along_line(ctx, n, point, line_offset);
  return point;
}

// Line n's point on T-line t and its row.
void write_tline_point(ProblemContext& problem, SpanContext& ctx, int n, int t) {
  const TLine& tl = ctx.span.tline(t);
  if (tl.is_constant()) {
    // A CONS T-line is no line across the deck: its points are not measured
    // to each other and leave the kept points alone.
    write_point_row(problem, ctx, n, t, distance_point(ctx, n, tl), 0.0);
    return;
  }
  const LongLine& line = ctx.span.line(n);
  if (line.line_type == kw::rlg) {
    if (tl.tl_rlg_rule < 0) {
      throw ProblemError(kInternalConsistencyError, "internal check failed: the C column " +
                                                        std::to_string(tl.tl_rlg_rule) + " for the RLG line " +
                                                        std::to_string(n));
    }
    if (tl.tl_rlg_rule == 0) {
      write_measured_row(problem, ctx, n, t, radial_point(ctx, n, t));
      return;
    }
  }
  write_measured_row(problem, ctx, n, t, crossing_point(ctx, n, t));
}

// Runs `write` for the row of line n on transverse line t: an error there
// is told from the bent or T card of t.
template <typename Write>
void on_row(SpanContext& ctx, int n, int t, Write write) {
  on_card(
      ctx.span.tline(t).tl_card_line,
      [n, t] { return transverse_card_name(t) + ", point of line " + std::to_string(n); }, write);
}

void write_line_block(ProblemContext& problem, SpanContext& ctx, int n) {
  const LongLine& line = ctx.span.line(n);
  write_line_heading(problem, n, line);

  on_row(ctx, n, kBackBentEntry, [&] {
    if (!skipped_on(ctx.span.tline(kBackBentEntry), n)) {
      write_measured_row(problem, ctx, n, kBackBentEntry, bent_point(line.line_back, 0.0));
    }
  });

  const int num_tlines = ctx.span.header.num_tlines;
  if (num_tlines < 0 || num_tlines > kMaxTLines) {
    throw ProblemError(kInternalConsistencyError, "internal check failed: " + std::to_string(num_tlines) +
                                                      " T-lines in the span output, outside 0 to " +
                                                      std::to_string(kMaxTLines));
  }
  for (int t = 1; t <= num_tlines; ++t) {
    on_row(ctx, n, t, [&] {
      if (!skipped_on(ctx.span.tline(t), n)) write_tline_point(problem, ctx, n, t);
    });
  }

  on_row(ctx, n, kAheadBentEntry, [&] {
    if (!skipped_on(ctx.span.tline(kAheadBentEntry), n)) {
      write_measured_row(problem, ctx, n, kAheadBentEntry, bent_point(line.line_ahead, line.line_length));
    }
  });
}

}  // namespace

void span_output(ProblemContext& problem, SpanContext& ctx) {
  write_span_page(problem, ctx.span.header);
  write_bent_row(problem, ctx, Bent::back, kBackBentEntry, kw::b);
  write_bent_row(problem, ctx, Bent::ahead, kAheadBentEntry, kw::a);

  const int num_lines = ctx.span.num_lines;
  if (num_lines < 0 || num_lines > kMaxLines) {
    throw ProblemError(kInternalConsistencyError, "internal check failed: " + std::to_string(num_lines) +
                                                      " lines in the span output, outside 0 to " +
                                                      std::to_string(kMaxLines));
  }
  for (int n = 1; n <= num_lines; ++n) {
    const int line_skip = ctx.span.line(n).line_skip;
    if (line_skip > 0) continue;
    if (line_skip < 0) {
      throw ProblemError(kNegativeLineSkipError, "the skip flag SK. is " + std::to_string(line_skip) +
                                                     ", but only 0 (reported) and more (left out) have a meaning")
          .at_card("line card " + std::to_string(n), ctx.span.line(n).line_card_line);
    }
    write_line_block(problem, ctx, n);
  }
}

}  // namespace deckgeom
