#include "span/long_lines.hpp"

#include <array>
#include <cstdint>
#include <string>

#include "cards/card_formats.hpp"
#include "alignment/table_entry.hpp"
#include "cards/keywords.hpp"
#include "problem/cause_text.hpp"
#include "span/line_preparation.hpp"
#include "span/line_resolution.hpp"

namespace deckgeom {
namespace {

// Card "7": NO., TYPE, REF., DR / X1, STA./ Y1, TR / R / X2, Y2, SK., and the
// remarks in columns 50-80 (one word of three characters, seven of four).
const CardFormat& line_card = card_format(CardKind::long_line);

// The card after a full set of lines: only its code, number and type are read.
const CardFormat& closing_card = card_format(CardKind::line_set_end);

const EditLayout lines_page(R"("1" 31X "LONGITUDINAL LINES" / /)"
                            R"( "  NO. TYPE  REF.    DR / X1     STA./ Y1   TR / R / X2       Y2      SK.  REMARKS")");

// One row per line card; the END card's row stops after its type.
const EditLayout line_row(R"("0" I3 3X A3 I5 4F13.4 I4 3X A3 7A4)");

LineCard line_card_of(const CardValues& v) {
  LineCard c;
  c.code = v.word(0);
  c.number = v.integer(1);
  c.type = v.word(2);
  c.line_type = parse_keyword(c.type, kLineTypeWords).meaning;
  c.ref = v.integer(3);
  c.dr_x1 = v.real(4);
  c.sta_y1 = v.real(5);
  c.tr_r_x2 = v.real(6);
  c.y2 = v.real(7);
  c.skip = v.integer(8);
  for (std::size_t i = 0; i < c.remarks.size(); ++i) c.remarks[i] = v.word(9 + i);
  return c;
}

void write_line_row(ReportWriter& report, const LineCard& c) {
  const std::array<ReportValue, 16> values{
      std::int64_t{c.number}, c.type,       std::int64_t{c.ref}, c.dr_x1,      c.sta_y1,     c.tr_r_x2,    c.y2,
      std::int64_t{c.skip},   c.remarks[0], c.remarks[1],        c.remarks[2], c.remarks[3], c.remarks[4], c.remarks[5],
      c.remarks[6],           c.remarks[7]};
  report.write(line_row, values);
}

void write_end_row(ReportWriter& report, std::int32_t number, const Word& type) {
  report.write(line_row, {std::int64_t{number}, type});
}

void store_line(LongLine& line, const LineCard& c, const PreparedLine& p) {
  line.line_ref = c.ref;
  line.line_dr = c.dr_x1;
  line.line_state = p.state;
  line.line_kind = p.form.kind;
  line.form = p.form;
  line.spiral = p.spiral;
}

// Line card n as named in error causes.
std::string line_card_name(int n) { return "line card " + std::to_string(n); }

}  // namespace

void start_span_phase(SpanContext& ctx) {
  ctx.span.span_ordinal = 1;
  const bool end_segments = ctx.model.segment(kBackSeg).present || ctx.model.segment(kAheadSeg).present;
  ctx.span.side_segs = end_segments ? 2 : 1;
}

void read_lines(ProblemContext& problem, SpanContext& ctx) {
  problem.report.write(lines_page);
  for (int n = 1; n <= kMaxLines; ++n) {
    // A card of another kind after the first line is most often the span
    // header that follows a set whose END card was left out.
    CardReader::MisplacedCause misplaced;
    if (n > 1) {
      misplaced = [](long line, const CardFormat&, char) {
        return "the END card of the longitudinal lines is missing before line " + std::to_string(line);
      };
    }
    problem.cards.expect("the longitudinal line card " + std::to_string(n), std::move(misplaced));
    const LineCard c = line_card_of(*problem.cards.read(line_card, EndOfCards::not_allowed));
    const long card_line = problem.cards.line_number();
    LongLine& line = ctx.span.line(n);
    line.line_remarks = c.remarks;
    line.line_card_line = card_line;
    if (c.code != kw::seven) {
      throw ProblemError(ErrorNo::long_line,
                         line_card_name(n) + " (\"7\") expected, but column 1 holds " + quoted(c.code));
    }
    if (c.number != n) {
      throw ProblemError(ErrorNo::long_line,
                         line_card_name(n) + " expected, but the card is numbered " + std::to_string(c.number))
          .at_column(line_card.columns(1).first);
    }
    if (c.type == kw::end) {
      ctx.span.num_lines = n - 1;
      write_end_row(problem.report, c.number, c.type);
      if (n == 1) {  // a set without lines
        throw ProblemError(ErrorNo::long_line, "line card 1: the set ends (\"END\") before its first line")
            .at_column(line_card.columns(2).first);
      }
      resolve_line_references(ctx);
      return;
    }
    line.line_skip = c.skip;
    line.line_type = c.type;
    if (c.line_type) line.type = *c.line_type;
    write_line_row(problem.report, c);
    const PreparedLine prepared = on_card(
        card_line, [n] { return line_card_name(n); },
        [&] { return prepare_line(ctx.model, ctx.span.side_segs, n, c); });
    store_line(line, c, prepared);
  }
  // A full set: the next card may only close it.
  const CardValues end = *problem.cards.read(closing_card, EndOfCards::not_allowed);
  if (end.word(2) != kw::end) {
    throw ProblemError(ErrorNo::long_line, "the card after line card " + std::to_string(kMaxLines) + " has the type " +
                                               quoted(end.word(2)) + ", not \"END\": a set holds at most " +
                                               std::to_string(kMaxLines) + " lines")
        .at_column(closing_card.columns(2).first);
  }
  ctx.span.num_lines = kMaxLines;
  write_end_row(problem.report, end.integer(1), end.word(2));
  resolve_line_references(ctx);
}

}  // namespace deckgeom
