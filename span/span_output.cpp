#include "span/span_output.hpp"

#include <cstdint>
#include <vector>

#include "text/print_forms.hpp"
#include "text/report_row.hpp"
#include "span/point_row_layout.hpp"
#include "span/record_words.hpp"

namespace deckgeom {
namespace {

// The page title with the span's identifier and title and the problem
// number, then the BENT DATA heading and its column headings.
const EditLayout span_page(R"("1" 18X "SPAN " A2 " OUTPUT DATA" 3X 14A4 16X "PROB. NO." A5 / /)"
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
const EditLayout bent_point_row(kBentPointRowNotation);
const EditLayout tline_point_row(kTLinePointRowNotation);
// A minus sign in front of the "0" degrees of an angle between -1 and 0 degrees.
const EditLayout point_sign_overprint(R"("+" T67 "-")");

// The remarks of a point row: three words and the first two characters of
// the fourth, as the record holds them.
constexpr std::size_t kRemarkWords = 4;
// A T-line row's type in the record: its code word, "/", its second word.
constexpr std::size_t kSecondWordAt = 5;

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

}  // namespace

void print_span_page(ReportWriter& report, const SpanHeading& heading) {
  std::vector<ReportValue> values{heading.span_id};
  for (const Word& w : heading.span_title) values.emplace_back(w);
  values.emplace_back(heading.problem_no);
  report.write(span_page, values);
}

void print_bent_row(ReportWriter& report, const BentRow& bent) {
  const AngleForm angle = format_angle(bent.skew_rad);
  ReportRow row;
  row.emplace_back(bent.letter);
  row.emplace_back(bent.bent_no);
  push_station(row, bent.station_ft);
  push_angle(row, angle);
  for (const Word& w : bent.remarks) row.emplace_back(w);
  row.emplace_back(bent.type);
  report.write(bent_row, row.values());
  if (angle.needs_sign_overprint()) report.write(bent_sign_overprint);
}

void print_line_heading(ReportWriter& report, const LineHeading& line) {
  std::vector<ReportValue> values{std::int64_t{line.line_no}, line.line_type};
  for (const Word& w : line.remarks) values.emplace_back(w);
  report.write(line_heading, values);
}

void print_point_row(ReportWriter& report, const ResultRecord& rec) {
  const bool on_bent = rec.kind == RowKind::bent;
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
  for (std::size_t k = 0; k < kRemarkWords; ++k) row.emplace_back(word_at(rec.remarks, 4 * k));
  row.emplace_back(word_at(rec.type, 0));
  if (!on_bent) row.emplace_back(word_at(rec.type, kSecondWordAt));
  report.write(on_bent ? bent_point_row : tline_point_row, row.values());
  if (rec.angle.needs_sign_overprint()) report.write(point_sign_overprint);
}

}  // namespace deckgeom
