/*
 * Reads the card that opens a span into a SpanHeader and prints the top of the span's input page
 * from it. The header is the only link between the two steps, so reading must come first: printing
 * takes its values, and the card line for its error, from there. A third function combines the
 * header with the problem's title data into the heading record. Reading prints nothing, so a bad
 * code or keyword stops before the page begins.
 */
#include "span/span_header.hpp"

#include <cstdint>
#include <vector>

#include "cards/card_formats.hpp"
#include "cards/keywords.hpp"
#include "problem/problem_error.hpp"
#include "tables/transverse_line.hpp"
#include "problem/cause_text.hpp"

namespace deckgeom {
namespace {

// Card "8": code, keyword, span identifier, T-line count, mode word, title
// (56 characters) and the repeat word.
const CardFormat& span_header_card = card_format(CardKind::span_header);

// The SPAN INPUT DATA page up to the BENT DATA headings. The header values'
// line takes its carriage control from the leading blank of the I4 field (a
// count read from three columns always leaves that blank).
const EditLayout span_input_page(R"("1" 31X "SPAN " A2 " INPUT DATA" /)"
                                 R"(/ I4 " T-LINES  " A4 3X 14A4 A3)"
                                 R"(/ "0" 61X "BENT DATA" /)"
                                 R"(/ "     C  NO. TYPE     STATION    SKEW ANGLE   STA./NORM.     REMARKS)"
                                 R"(                         LONGITUDINAL LINE SKIPS")");

}  // namespace

// Uses header.request, which is set only when read_span_header returns without throwing.
SpanHeading span_heading(const TitleState& title, const SpanHeader& header) {
  SpanHeading heading;
  heading.problem_no = title.problem_no;
  heading.coordinate_request = header.request == SpanRequest::coordinates;
  heading.span_id = header.span_id;
  heading.span_title = header.span_title;
  return heading;
}

// A wrong code throws with only span_card_line changed. An unknown keyword throws after the other
// fields are filled, and request then keeps its earlier value.
void read_span_header(ProblemContext& problem, SpanHeader& header) {
  problem.cards.expect("a span header card (8)");
  const CardValues card = *problem.cards.read(span_header_card, EndOfCards::not_allowed);
  // Kept in the header so that a later error about this card can still name its line.
  header.span_card_line = problem.cards.line_number();
  if (card.word(0) != kw::eight) {
    throw ProblemError(ErrorNo::span_header,
                       "span header card \"8\" expected, but column 1 holds " + quoted(card.word(0)));
  }
  header.span_key = card.word(1);
  header.span_id = card.word(2);
  header.num_tlines = card.integer(3);
  header.span_mode = card.word(4);
  // The fourteen title words are values 5 to 18, which puts the repeat word at 19.
  for (std::size_t i = 0; i < header.span_title.size(); ++i) header.span_title[i] = card.word(5 + i);
  header.span_repeat = card.word(19);
  // Both flags need an exact match; a different word simply leaves them false.
  header.last_span = header.span_mode == kw::last;
  header.new_lines_follow = header.span_repeat == kw::yes;
  const Keyword<SpanRequest> request = parse_keyword(header.span_key, kSpanRequestWords);
  if (!request.meaning) {
    throw ProblemError(ErrorNo::span_request,
                       "span header card: the keyword " + quoted(header.span_key) + " is neither \"SPAN\" nor \"COOR\"")
        .at_column(span_header_card.columns(1).first);
  }
  header.request = *request.meaning;
}

// Prints before it checks the T-line count, so the page shows the count that is refused. A count
// equal to kMaxTLines passes.
void write_span_input_page(ProblemContext& problem, const SpanHeader& header) {
  std::vector<ReportValue> values;
  // One value per field, in layout order: identifier, count, mode, 14 title words and the repeat
  // word, 3 + 14 + 1 = 18.
  values.reserve(18);
  values.emplace_back(header.span_id);
  values.emplace_back(std::int64_t{header.num_tlines});
  values.emplace_back(header.span_mode);
  for (const Word& w : header.span_title) values.emplace_back(w);
  values.emplace_back(header.span_repeat);
  problem.report.write(span_input_page, values);
  if (header.num_tlines > kMaxTLines) {
    throw ProblemError(ErrorNo::tline, std::to_string(header.num_tlines) + " T-lines, but a span holds at most " +
                                           std::to_string(kMaxTLines))
        .at_column(span_header_card.columns(3).first)
        .at_card("span header card", header.span_card_line);
  }
}

}  // namespace deckgeom
