/*
 * Turns a counted run of point cards into station, offset and elevation rows. Each card's X and Y
 * are located on the alignment, the station and offset found give the elevation, and one record
 * carries the results to the outputs and the printed page. The span header must be read
 * beforehand, since its count drives the loop.
 */
#include "span/coordinate_rows.hpp"

#include "cards/card_formats.hpp"
#include "cards/keywords.hpp"
#include "alignment/deck_elevation.hpp"
#include "alignment/point_location.hpp"
#include "problem/cause_text.hpp"
#include "problem/result_record.hpp"
#include "span/coordinate_output.hpp"
#include "span/span_header.hpp"

namespace deckgeom {
namespace {

// Point card: code, a free column, point number, label, X, Y, remarks.
const CardFormat& point_card = card_format(CardKind::coordinate_point);

// Field positions in a point card; position 1, the free column, is not read, and the remarks fill
// positions 6 to 10.
constexpr std::size_t kCode = 0, kPointNo = 2, kLabel = 3, kX = 4, kY = 5, kRemarks = 6;
constexpr std::size_t kRemarkWords = 5;

}  // namespace

void report_coordinate_rows(ProblemContext& problem, const SpanContext& ctx) {
  const SpanHeader& header = ctx.span.header;
  print_coordinate_page(problem.report, span_heading(problem.title, header));

  // Tested before a point card is read, so a count of 0 or -2 leaves the first one for the next
  // reader.
  if (header.num_tlines <= 0) {
    throw ProblemError(ErrorNo::span_request, "\"COOR\" asks for " + std::to_string(header.num_tlines) +
                                                  " points, but a coordinate request needs at least one point card")
        .at_column(card_format(CardKind::span_header).columns(3).first)
        .at_card("span header card", header.span_card_line);
  }

  for (int count = 1; count <= header.num_tlines; ++count) {
    problem.cards.expect("the point card " + std::to_string(count));
    const CardValues card = *problem.cards.read(point_card, EndOfCards::not_allowed);
    const auto card_name = [count] { return "point card " + std::to_string(count); };
    if (card.word(kCode) != kw::c) {
      throw ProblemError(ErrorNo::point_card, "column 1 holds " + quoted(card.word(kCode)) + ", not \"C\"")
          .at_card(card_name(), problem.cards.line_number());
    }
    const double x_ft = card.real(kX);
    const double y_ft = card.real(kY);

    PointLocation where;
    DeckElevation elevation;
    // The elevation depends on the station and offset just located, so these two calls cannot be
    // swapped.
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
    rec.elev_flag = section_mark(elevation);
    rec.offset_ft = where.offset;
    rec.x_ft = x_ft;
    rec.y_ft = y_ft;
    // Each word adds exactly four characters, blanks included, because the printer takes word i
    // from offset 4 * i.
    for (std::size_t i = 0; i < kRemarkWords; ++i) rec.remarks.append(card.word(kRemarks + i).chars.data(), 4);
    rec.type.assign(card.word(kLabel).chars.data(), 4);
    // Reached only after both calculations succeed, so a failing point leaves neither a record nor
    // a row.
    problem.outputs().row(rec);
    print_coordinate_row(problem.report, rec);
  }
}

}  // namespace deckgeom
