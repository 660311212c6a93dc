#include "span/tlines.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "cards/card_formats.hpp"
#include "alignment/table_entry.hpp"
#include "cards/keywords.hpp"
#include "problem/cause_text.hpp"
#include "geometry/along_line.hpp"
#include "geometry/crossing.hpp"
#include "plan/plan_line.hpp"
#include "alignment/survey_line.hpp"
#include "span/span_lines.hpp"

namespace deckgeom {
namespace {

// T card: code, NO., LINE (kind), CODE (second word), first bent letter, the
// first value (station, normal distance, distance, proportion or X), first
// longitudinal line, the second value (angle DDDMMSSs with four implied
// decimals, distance, proportion or Y), second bent letter, second line, C
// (how RLG lines are placed on the T-line), remarks (14 characters) and the 30
// longitudinal line skip flags.
const CardFormat& tline_card = card_format(CardKind::tline);

// The card that follows a PTPT COOR card: point 2's X in columns 13-22 and Y
// in columns 25-32. Columns 1-12 and 23-24 are converted as on a T card and
// not used; the rest of the card is not read.
const CardFormat& ptpt_continuation_card = card_format(CardKind::ptpt_continuation);

// The T-LINE DATA headings: a skipped line, an empty line, the title (its
// first blank is the carriage control), an empty line, the column headings.
const EditLayout tline_section(R"("0" 2X / / 60X "T-LINE DATA" / /)"
                               R"( " NO. LINE CODE  B   S/N/D/P/X  RL   A/S/D/P/Y  B  RL  C     REMARKS)"
                               R"(                         LONGITUDINAL LINE SKIPS")");

// A T card as read, for the kinds without an angle.
const EditLayout tline_row(R"("0" I3 1X A4 "/" A4 2X A1 F12.4 I4 F12.4 2X A1 I4 I3 2X 3A4 A2 2X 30I2)");

// A SKEW or ANGL card: the angle in place of the second value, degrees
// (columns 34-37, signed), minutes (38-40) and seconds (41-45) without sign;
// the hyphens at 38 and 41 fall on the blank first columns of the minutes and
// seconds, so the angle reads 45-30-15.5.
const EditLayout tline_angle_row(
    R"("0" I3 1X A4 "/" A4 2X A1 F12.4 2I4 I3 F5.1 2X A1 I4 I3 2X 3A4 A2 2X 30I2 T38 "-" T41 "-")");

// A negative angle under one degree shows no sign in its degree field: a
// minus sign is overprinted in front of its "0".
const EditLayout angle_sign_overprint(R"("+" T36 "-")");

// Point 2 of a PTPT COOR T-line, under the X and Y of point 1.
const EditLayout ptpt_second_point_row(R"("0" 16X F12.4 4X F12.4)");

// Positions of the values on a T card in the order tline_card reads them
// (field indices, not card columns).
constexpr std::size_t kCode = 0, kNumber = 1, kLine = 2, kWord2 = 3, kBent1 = 4, kValue1 = 5, kLine1 = 6, kValue2 = 7,
                      kBent2 = 8, kLine2 = 9, kRlgRule = 10, kRemarks = 11, kSkips = 15;

// The kind of T-line, from the LINE word of its card.
enum class TLineKind {
  skew,      // SKEW: through the survey-line point at a station, at a skew to the radial
  angle,     // ANGL: through a point of a straight longitudinal line, at an angle to it
  parallel,  // PARL: parallel to a bent
  constant,  // CONS: no line, a point at the same distance or proportion on every line
  points,    // PTPT: through two points
};

constexpr std::array<KeywordRow<TLineKind>, 5> kTLineKindWords{{
    {kw::skew, TLineKind::skew},
    {kw::angl, TLineKind::angle},
    {kw::parl, TLineKind::parallel},
    {kw::cons, TLineKind::constant},
    {kw::ptpt, TLineKind::points},
}};

// The keywords of a T card, each read once: the kind, the second word and
// the two bent letters.
struct TLineWords {
  Keyword<TLineKind> kind;
  Keyword<TLineCode> code;
  Keyword<Bent> bent1;
  Keyword<Bent> bent2;
};

TLineWords words_of(const CardValues& card) {
  return {parse_keyword(card.word(kLine), kTLineKindWords), parse_keyword(card.word(kWord2), kTLineCodeWords),
          parse_keyword(card.word(kBent1), kBentLetters), parse_keyword(card.word(kBent2), kBentLetters)};
}

// Degrees beyond this cannot be held as a 32-bit integer, as every integer of
// a card is; the angle is then refused.
constexpr double kAngleDegreesLimit = 2147483648.0;

// A T-line being built: its line in plan or, for CONS, its value and what
// the value measures.
struct BuiltTLine {
  PlanForm line;
  ConsKind cons_kind = ConsKind::none;
  double cons_value = 0.0;   // ft, or a proportion
  bool line_stored = false;  // a PARL NORM line is stored as it is built
};

// The bent that a letter on a PARL T card names: back ("B") or ahead ("A").
Bent bent_of_letter(const Keyword<Bent>& letter) {
  if (letter.meaning) return *letter.meaning;
  throw ProblemError(ErrorNo::tline, "the PARL T-line is laid parallel to the bent " + quoted(letter.word) +
                                         ", but the bents are \"B\" and \"A\"")
      .at_column(tline_card.columns(kBent1).first);
}

// The printed row of a T card: every field as read, with the angle's parts
// in place of the second value for SKEW and ANGL (asterisks when the angle
// cannot be split).
void write_tline_row(ProblemContext& problem, const CardValues& card, bool angle_row,
                     const std::optional<SkewDms>& angle) {
  std::vector<ReportValue> values;
  values.reserve(14 + kMaxLines);
  values.emplace_back(std::int64_t{card.integer(kNumber)});
  values.emplace_back(card.word(kLine));
  values.emplace_back(card.word(kWord2));
  values.emplace_back(card.word(kBent1));
  values.emplace_back(card.real(kValue1));
  values.emplace_back(std::int64_t{card.integer(kLine1)});
  if (!angle_row) {
    values.emplace_back(card.real(kValue2));
  } else if (angle) {
    values.emplace_back(angle->deg);
    values.emplace_back(angle->min < 0 ? -angle->min : angle->min);
    values.emplace_back(std::fabs(angle->sec));
  } else {
    values.insert(values.end(), 3, Unprintable{});
  }
  values.emplace_back(card.word(kBent2));
  values.emplace_back(std::int64_t{card.integer(kLine2)});
  values.emplace_back(std::int64_t{card.integer(kRlgRule)});
  for (std::size_t i = 0; i < 4; ++i) values.emplace_back(card.word(kRemarks + i));
  for (std::size_t i = 0; i < static_cast<std::size_t>(kMaxLines); ++i)
    values.emplace_back(std::int64_t{card.integer(kSkips + i)});
  problem.report.write(angle_row ? tline_angle_row : tline_row, values);
}

// SKEW: the line through the survey-line point at the station, turned by the
// skew from the radial there (a zero skew gives the radial line).
void build_skew(SpanContext& ctx, double station_ft, double skew_rad, BuiltTLine& built) {
  built.line = station_line(ctx.model, station_ft, SkewAngle{skew_rad}).line;
}

// ANGL: the line through a point of a straight longitudinal line, at the
// card's angle to that line.
void build_angle(SpanContext& ctx, const CardValues& card, const TLineWords& words, double skew_rad,
                 BuiltTLine& built) {
  const int n = card.integer(kLine1);
  const SpanPoint p = point_at_distance(ctx.model, card_line(ctx.span, n), card.real(kValue1), words.code, words.bent1);
  const LongLine& line = ctx.span.line(n);
  if (line.form.is_circle()) {  // no direction to measure from
    throw ProblemError(ErrorNo::tline, "the ANGL T-line's angle is measured from line " + std::to_string(n) +
                                           ", which is not straight in this span");
  }
  const double az = line.form.dir_angle + skew_rad;
  if (skew_rad == 0.0) {  // it would run along the line it is measured from
    throw ProblemError(ErrorNo::tline, "the ANGL T-line's angle is zero: it would run along line " + std::to_string(n) +
                                           " instead of across it");
  }
  built.line = make_line(p.at.x, p.at.y, az);
}

// PARL NORM: the named bent moved parallel by the normal distance d (ahead of
// the bent for a positive d). The line is stored at once, since settling its
// side of the bent crosses it with the survey line.
void build_parallel_normal(SpanContext& ctx, int t, const CardValues& card, const TLineWords& words,
                           BuiltTLine& built) {
  const Bent b = bent_of_letter(words.bent1);
  const TLine& bent = ctx.span.tline(bent_entry(b));
  const BentCrossing& crossing = ctx.span.bent(b);
  const double d = card.real(kValue1);
  const double coef_b = bent.form.coef_b + d * crossing.bent_slope_norm;
  TLine& entry = ctx.span.tline(t);
  entry.form = bent.form;
  entry.form.coef_b = coef_b;
  const ParallelSide side =
      parallel_side_check(ctx.model, transverse_of(entry, t), crossing.bent_sta, d, coef_b, crossing.bent_slope_norm);
  if (side.mirrored_coef_b) entry.form.coef_b = *side.mirrored_coef_b;
  built.line_stored = true;
}

// PARL DIST or PROP: parallel to the named bent, through the point of a
// longitudinal line at a distance or proportion from that bent.
void build_parallel_through_point(SpanContext& ctx, const CardValues& card, const TLineWords& words,
                                  BuiltTLine& built) {
  const Bent b = bent_of_letter(words.bent1);
  const SpanPoint p = point_at_distance(ctx.model, card_line(ctx.span, card.integer(kLine1)), card.real(kValue1),
                                        words.code, words.bent1);
  const double az = ctx.span.tline(bent_entry(b)).form.dir_angle;
  built.line = make_line(p.at.x, p.at.y, az);
}

// CONS: no plan line; every longitudinal line gets its point at the distance
// or proportion from the named bent. A proportion from the ahead bent is kept
// as measured from the back bent (0 at the back bent, 1 at the ahead bent); a
// distance from the ahead bent is kept as entered.
void build_constant(const CardValues& card, const TLineWords& words, BuiltTLine& built) {
  const Keyword<Bent>& letter = words.bent1;
  const double value = card.real(kValue1);
  if (words.code.is(TLineCode::distance)) {
    built.cons_value = value;
    if (letter.is(Bent::back)) {
      built.cons_kind = ConsKind::distance_from_back;
    } else if (letter.is(Bent::ahead)) {
      built.cons_kind = ConsKind::distance_from_ahead;
    } else {
      throw ProblemError(ErrorNo::tline, "the CONS DIST distance is measured from the bent " + quoted(letter.word) +
                                             ", but the bents are \"B\" and \"A\"")
          .at_column(tline_card.columns(kBent1).first);
    }
  } else if (words.code.is(TLineCode::proportion)) {
    if (letter.is(Bent::back)) {
      built.cons_value = value;
    } else if (letter.is(Bent::ahead)) {
      built.cons_value = 1.0 + value;
    } else {
      throw ProblemError(ErrorNo::tline, "the CONS PROP proportion is measured from the bent " + quoted(letter.word) +
                                             ", but the bents are \"B\" and \"A\"")
          .at_column(tline_card.columns(kBent1).first);
    }
    built.cons_kind = ConsKind::proportion_from_back;
  } else {
    throw ProblemError(ErrorNo::tline,
                       "the CONS T-line's code " + quoted(words.code.word) + " is neither \"DIST\" nor \"PROP\"")
        .at_column(tline_card.columns(kWord2).first);
  }
}

// PTPT: the line through two points. Its direction is the principal value,
// -90 to +90 degrees, so either point may come first.
void build_through_points(double x1, double y1, double x2, double y2, BuiltTLine& built) {
  const double az = direction_of(x1, y1, x2, y2).principal;
  built.line = make_line(x1, y1, az);
}

// PTPT COOR: point 1 from this card, point 2 from the card that follows.
void build_points_by_coordinates(ProblemContext& problem, const CardValues& card, BuiltTLine& built) {
  const CardValues next = *problem.cards.read(ptpt_continuation_card, EndOfCards::not_allowed);
  const double x2 = next.real(kValue1);
  const double y2 = next.real(kValue2);
  problem.report.write(ptpt_second_point_row, {x2, y2});
  build_through_points(card.real(kValue1), card.real(kValue2), x2, y2, built);
}

// PTPT DIST or PROP: each point on its own longitudinal line, from its own
// bent, both by the same word.
void build_points_on_lines(SpanContext& ctx, const CardValues& card, const TLineWords& words, BuiltTLine& built) {
  const SpanPoint p1 = point_at_distance(ctx.model, card_line(ctx.span, card.integer(kLine1)), card.real(kValue1),
                                         words.code, words.bent1);
  const SpanPoint p2 = point_at_distance(ctx.model, card_line(ctx.span, card.integer(kLine2)), card.real(kValue2),
                                         words.code, words.bent2);
  build_through_points(p1.at.x, p1.at.y, p2.at.x, p2.at.y, built);
}

// T card t, just read: checked, printed and built into T-line t.
void take_tline(ProblemContext& problem, SpanContext& ctx, int t, const CardValues& card) {
  TLine& entry = ctx.span.tline(t);
  for (std::size_t i = 0; i < entry.tl_remarks.size(); ++i) entry.tl_remarks[i] = card.word(kRemarks + i);
  for (std::size_t i = 0; i < entry.tl_skip.size(); ++i) entry.tl_skip[i] = card.integer(kSkips + i);
  if (card.word(kCode) != kw::t) {
    throw ProblemError(ErrorNo::tline, "column 1 holds " + quoted(card.word(kCode)) + ", not \"T\"");
  }
  if (card.integer(kNumber) != t) {
    throw ProblemError(ErrorNo::tline, "the card is numbered " + std::to_string(card.integer(kNumber)) +
                                           ", but T-line " + std::to_string(t) + " comes next")
        .at_column(tline_card.columns(kNumber).first);
  }

  entry.tl_rlg_rule = card.integer(kRlgRule);
  BuiltTLine built;

  const TLineWords words = words_of(card);
  const Keyword<TLineKind>& kind = words.kind;
  double skew_rad = 0.0;  // the card's angle, SKEW and ANGL
  if (kind.is(TLineKind::skew) || kind.is(TLineKind::angle)) {
    const double v = card.real(kValue2);
    const std::optional<SkewDms> angle = split_tline_angle(v);
    write_tline_row(problem, card, true, angle);
    if (!angle) {
      throw ProblemError(ErrorNo::tline, "the angle " + fixed(v) +
                                             " is too large to read as degrees, minutes "
                                             "and seconds")
          .at_column(tline_card.columns(kValue2).first);
    }
    if (v < 0.0 && angle->deg == 0) problem.report.write(angle_sign_overprint);
    skew_rad = skew_angle_rad(*angle);
  } else {
    write_tline_row(problem, card, false, std::nullopt);
  }

  if (!kind.meaning) {
    throw ProblemError(ErrorNo::tline, "the LINE word " + quoted(kind.word) +
                                           " is none of \"SKEW\", \"ANGL\", \"PARL\", \"CONS\", \"PTPT\"")
        .at_column(tline_card.columns(kLine).first);
  }
  switch (*kind.meaning) {
    case TLineKind::skew:
      build_skew(ctx, card.real(kValue1), skew_rad, built);
      break;
    case TLineKind::angle:
      build_angle(ctx, card, words, skew_rad, built);
      break;
    case TLineKind::parallel:
      if (words.code.is(TLineCode::normal)) {
        build_parallel_normal(ctx, t, card, words, built);
      } else {
        build_parallel_through_point(ctx, card, words, built);
      }
      break;
    case TLineKind::constant:
      build_constant(card, words, built);
      break;
    case TLineKind::points:
      if (words.code.is(TLineCode::coordinates)) {
        build_points_by_coordinates(problem, card, built);
      } else {
        build_points_on_lines(ctx, card, words, built);
      }
      break;
  }

  TLine& stored = ctx.span.tline(t);
  if (!built.line_stored) stored.form = built.line;
  stored.tl_code = kind.word;
  stored.tl_word2 = words.code.word;
  stored.tl_cons_kind = built.cons_kind;
  stored.tl_cons_value = built.cons_value;
}

void read_one_tline(ProblemContext& problem, SpanContext& ctx, int t) {
  std::string span_id = ctx.span.header.span_id.str().substr(0, 2);
  // A card of another kind here is most often the next span's header or
  // the next problem's title: the header announced more T-lines than follow.
  const Word span_word = ctx.span.header.span_id;
  const int count = ctx.span.header.num_tlines;
  problem.cards.expect("the T-line card " + std::to_string(t) + " of span " + span_id,
                       [span_word, count](long line, const CardFormat& found, char code) {
                         return "span " + span_word.str().substr(0, 2) + " announces " + std::to_string(count) +
                                (count == 1 ? " T-line" : " T-lines") + "; line " + std::to_string(line) + " is " +
                                found.a_name() + " (" + code + ")";
                       });
  const CardValues card = *problem.cards.read(tline_card, EndOfCards::not_allowed);
  const long card_line = problem.cards.line_number();
  ctx.span.tline(t).tl_card_line = card_line;
  on_card(
      card_line, [t] { return transverse_card_name(t); }, [&] { take_tline(problem, ctx, t, card); });
}

}  // namespace

std::optional<SkewDms> split_tline_angle(double v) {
  const double degrees = v / 10.0;
  if (!(std::fabs(degrees) < kAngleDegreesLimit)) return std::nullopt;  // a NaN fails too
  SkewDms angle;
  angle.deg = static_cast<std::int64_t>(degrees);  // toward zero
  // v − 10·degrees lies within about ten of zero, so the rest is a few
  // hundred thousand at most.
  const double rest_real = (v - 10.0 * static_cast<double>(angle.deg)) * 10000.0;
  const auto rest = static_cast<std::int64_t>(std::round(rest_real));  // halves away from zero
  angle.min = rest / 1000;
  angle.sec = static_cast<double>(rest - 1000 * angle.min) / 10.0;
  return angle;
}

void read_tlines(ProblemContext& problem, SpanContext& ctx) {
  const int count = ctx.span.header.num_tlines;
  const long header_line = ctx.span.header.span_card_line;
  if (count < 0) {
    throw ProblemError(ErrorNo::span_header, "the number of T-lines is " + std::to_string(count) + ", below zero")
        .at_column(card_format(CardKind::span_header).columns(3).first)
        .at_card("span header card", header_line);
  }
  if (count == 0) return;
  // The span header refuses more than the table holds; entries beyond it are
  // the bents, which a T-line must never overwrite.
  if (count > kMaxTLines) {
    throw ProblemError(ErrorNo::internal_check, "internal check failed: " + std::to_string(count) +
                                                    " T-lines reached the T-line cards, more than the " +
                                                    std::to_string(kMaxTLines) + " a span holds")
        .at_card("span header card", header_line);
  }
  problem.report.write(tline_section);
  for (int t = 1; t <= count; ++t) read_one_tline(problem, ctx, t);
}

}  // namespace deckgeom
