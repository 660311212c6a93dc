#include "span/coordinate_output.hpp"

#include <cstdint>
#include <string_view>
#include <vector>

#include "text/print_forms.hpp"
#include "span/point_row_layout.hpp"
#include "span/record_words.hpp"

namespace deckgeom {
namespace {

// The page title with the span title and problem number, an empty line, and
// the column heading.
const EditLayout coordinate_page(
    R"("1" 15X "COORDINATE OUTPUT DATA" 3X 14A4 2X "PROB. NO." A5 / /)"
    R"( "  COOR      STATION    ELEVATION   DT TO ML       X           Y       PT.  REMARKS")");

// One point: number, station (hundreds + tens digit and feet), elevation and
// its flag, offset, X and Y as read, label and remarks.
constexpr std::string_view kPointRowNotation = R"("0 P" I3 I7 "+" I1 F6.4 F11.4 A1 F10.4 2F12.4 2X A4 2X 5A4)";
const EditLayout point_row(kPointRowNotation);

// A coordinate point's values print in the columns of a line's point row
// (the files beside the report take the widths from that row).
constexpr bool same_field(int coordinate_field, PointRowField line_field) {
  const EditField a = layout_field(kPointRowNotation, coordinate_field);
  const EditField b = point_row_field(line_field);
  return a.kind == b.kind && a.w == b.w && a.d == b.d;
}
static_assert(same_field(1, PointRowField::station_hundreds) && same_field(2, PointRowField::station_tens) &&
              same_field(3, PointRowField::station_rest) && same_field(4, PointRowField::elevation) &&
              same_field(6, PointRowField::offset) && same_field(7, PointRowField::x) &&
              same_field(8, PointRowField::y));

constexpr std::size_t kRemarkWords = 5;

}  // namespace

void print_coordinate_page(ReportWriter& report, const SpanHeading& heading) {
  std::vector<ReportValue> title;
  title.reserve(heading.span_title.size() + 1);
  for (const Word& w : heading.span_title) title.emplace_back(w);
  title.emplace_back(heading.problem_no);
  report.write(coordinate_page, title);
}

void print_coordinate_row(ReportWriter& report, const ResultRecord& rec) {
  const StationForm station = format_station(rec.station_ft);
  std::vector<ReportValue> row{
      std::int64_t{rec.point_no},   station.hundreds, station.tens, station.rest, rec.elevation_ft,
      Word::of_char(rec.elev_flag), rec.offset_ft,    rec.x_ft,     rec.y_ft,     word_at(rec.type, 0)};
  for (std::size_t i = 0; i < kRemarkWords; ++i) row.emplace_back(word_at(rec.remarks, 4 * i));
  report.write(point_row, row);
}

}  // namespace deckgeom
