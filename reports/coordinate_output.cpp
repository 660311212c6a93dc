/*
 * Turns a deck of point cards into one result record and one printed line per point. The page
 * heading goes out first; after that each card is read, checked, located in plan, given an
 * elevation, recorded and printed before the next card is read. Nothing is gathered up for the
 * end, so a failing card stops the run with the earlier points already delivered. The printed line
 * takes its figures from the record, which keeps the two outputs in agreement.
 */
#include "reports/coordinate_output.hpp"

#include <vector>

#include "cards/constants.hpp"
#include "cards/print_forms.hpp"
#include "problem/cause_text.hpp"
#include "geometry/deck_elevation.hpp"
#include "geometry/point_location.hpp"
#include "problem/result_record.hpp"

namespace deckgeom {
namespace {

// The page title with the span title and problem number, an empty line, and
// the column heading.
const EditLayout coordinate_page(
    R"("1" 15X "COORDINATE OUTPUT DATA" 3X 14A4 2X "PROB. NO." A5 / /)"
    R"( "  COOR      STATION    ELEVATION   DT TO ML       X           Y       PT.  REMARKS")");

// Point card: code, a free column, point number, label, X, Y, remarks.
const EditLayout point_card(R"(2A1 I2 A4 2F10.4 5A4)");

// One point: number, station (hundreds + tens digit and feet), elevation and
// its flag, offset, X and Y as read, label and remarks.
const EditLayout point_row(R"("0 P" I3 I7 "+" I1 F6.4 F11.4 A1 F10.4 2F12.4 2X A4 2X 5A4)");

// Indices into the values point_card reads, not card columns. Index 1 is the free column, which is
// read but not used; the remarks fill 6 to 10.
constexpr std::size_t kCode = 0, kPointNo = 2, kLabel = 3, kX = 4, kY = 5, kRemarks = 6;
constexpr std::size_t kRemarkWords = 5;

}  // namespace

void write_coordinate_output(ProblemContext& problem, SpanContext& ctx) {
  const SpanHeader& header = ctx.span.header;
  std::vector<ReportValue> title;
  title.reserve(header.span_title.size() + 1);
  for (const Word& w : header.span_title) title.emplace_back(w);
  title.emplace_back(problem.title.problem_no);
  problem.report.write(coordinate_page, title);

  // For a coordinate request, num_tlines holds the number of point cards that follow.
  if (header.num_tlines <= 0) {
    throw ProblemError(ErrorNo::span_request, "\"COOR\" asks for " + std::to_string(header.num_tlines) +
                                                  " points, but a coordinate request needs at least one point card")
        .at_card("span header card", header.span_card_line);
  }

  for (int count = 1; count <= header.num_tlines; ++count) {
    const CardValues card = *problem.cards.read(point_card, EndOfCards::not_allowed);
    // Errors name the card by its place in the request, which may differ from the point number
    // punched on it.
    const auto card_name = [count] { return "point card " + std::to_string(count); };
    if (card.word(kCode) != kw::c) {
      throw ProblemError(ErrorNo::point_card, "column 1 holds " + quoted(card.word(kCode)) + ", not \"C\"")
          .at_card(card_name(), problem.cards.line_number());
    }
    const double x_ft = card.real(kX);
    const double y_ft = card.real(kY);

    // Declared outside the lambda because the record below needs both results. The elevation is
    // looked up at the station and offset just found, so the point must be located first.
    PointLocation where;
    DeckElevation elevation;
    on_card(problem.cards.line_number(), card_name, [&] {
      where = locate_point(ctx.model, x_ft, y_ft);
      elevation = elevation_at(ctx.model, where.sta, where.offset);
    });

    ResultRecord rec;
    rec.problem_no = problem.title.problem_no;
    rec.span_id = header.span_id;
    rec.kind = RowKind::coordinate_point;
    rec.point_no = card.integer(kPointNo);
    rec.station_ft = where.sta;
    rec.elevation_ft = elevation.elev;
    rec.elev_flag = elevation.elev_flag;
    rec.offset_ft = where.offset;
    rec.x_ft = x_ft;
    rec.y_ft = y_ft;
    // Exactly four characters per word are copied, blanks included, so the remarks are 20
    // characters long.
    for (std::size_t i = 0; i < kRemarkWords; ++i) rec.remarks.append(card.word(kRemarks + i).chars.data(), 4);
    rec.type.assign(card.word(kLabel).chars.data(), 4);
    problem.outputs().row(rec);

    const StationForm station = format_station(rec.station_ft);
    // The values must stand in the order of point_row's fields: these ten, then the five remark
    // words. The station takes three of them, so 12345.5 ft prints as 123+45.5000.
    std::vector<ReportValue> row{std::int64_t{rec.point_no},
                                 station.hundreds,
                                 station.tens,
                                 station.rest,
                                 rec.elevation_ft,
                                 Word::of_char(rec.elev_flag),
                                 rec.offset_ft,
                                 rec.x_ft,
                                 rec.y_ft,
                                 card.word(kLabel)};
    for (std::size_t i = 0; i < kRemarkWords; ++i) row.emplace_back(card.word(kRemarks + i));
    problem.report.write(point_row, row);
  }
}

}  // namespace deckgeom
