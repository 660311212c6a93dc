#include "span/bents.hpp"

#include <array>
#include <vector>

#include "cards/card_formats.hpp"
#include "alignment/location.hpp"
#include "cards/keywords.hpp"
#include "problem/cause_text.hpp"
#include "geometry/crossing.hpp"
#include "alignment/survey_line.hpp"

namespace deckgeom {
namespace {

// Bent card: letter, C (how RLG lines are placed on the bent), number, type,
// station, skew DDDMMSSs, second station or normal distance, remarks (14
// characters) and the 30 longitudinal line skip flags.
const CardFormat& bent_card = card_format(CardKind::bent);

// A BENT DATA row, everything as read; the hyphens at columns 35 and 38 fall
// on the blank first columns of the minutes and seconds fields.
const EditLayout bent_row(R"("0" 1X A1 I3 2X A2 2X A4 F13.4 I5 I3 F5.1 F13.4 2X 3A4 A2 2X 30I2 T35 "-" T38 "-")");

// A negative skew under one degree shows no sign in its degree field
// (columns 30-34): a minus sign is overprinted in front of its "0".
const EditLayout skew_sign_overprint(R"("+" T33 "-")");

// Positions of the values on a bent card in the order bent_card reads them
// (field indices, not card columns).
constexpr std::size_t kLetter = 0, kRlgRule = 1, kNumber = 2, kType = 3, kStation = 4, kSkew = 5, kStaNorm = 6,
                      kRemarks = 7, kSkips = 11;

// A bent line in plan with its crossing of the survey line.
struct BuiltBent {
  PlanForm line;      // with its direction angle and slope norm sqrt(A² + 1)
  double sta = 0.0;   // crossing station, ft
  double skew = 0.0;  // bent direction minus the radial direction there, rad
  // A bent moved parallel by a normal distance: its side of the reference
  // line is settled after it is stored.
  bool parallel = false;
  double ref_sta = 0.0;      // station of the reference line's crossing, ft
  double normal_dist = 0.0;  // signed, positive toward greater stations, ft
};

void write_bent_row(ProblemContext& problem, const CardValues& card, const SkewDms& skew) {
  std::vector<ReportValue> values;
  values.reserve(9 + 4 + kMaxLines);
  values.emplace_back(card.word(kLetter));
  values.emplace_back(std::int64_t{card.integer(kRlgRule)});
  values.emplace_back(card.word(kNumber));
  values.emplace_back(card.word(kType));
  values.emplace_back(card.real(kStation));
  values.emplace_back(skew.deg);
  values.emplace_back(skew.min);
  values.emplace_back(skew.sec);
  values.emplace_back(card.real(kStaNorm));
  for (std::size_t i = 0; i < 4; ++i) values.emplace_back(card.word(kRemarks + i));
  for (std::size_t i = 0; i < static_cast<std::size_t>(kMaxLines); ++i)
    values.emplace_back(std::int64_t{card.integer(kSkips + i)});
  problem.report.write(bent_row, values);
  if (card.integer(kSkew) < 0 && skew.deg == 0) problem.report.write(skew_sign_overprint);
}

// The type of a bent, from the TYPE word of its card.
enum class BentType {
  skew,            // SKEW: through the survey-line point at a station, at a skew to the radial
  second_station,  // PSTA: the direction of a skew line at one station, through a second station
  parallel,        // PARL: parallel to a skew line at a normal distance
  previous,        // PREV: parallel to this span's back bent (the ahead bent only)
  same,            // SAME: the previous span's ahead bent
};

constexpr std::array<KeywordRow<BentType>, 5> kBentTypeWords{{
    {kw::skew, BentType::skew},
    {kw::psta, BentType::second_station},
    {kw::parl, BentType::parallel},
    {kw::prev, BentType::previous},
    {kw::same, BentType::same},
}};

// The card of bent b, just read into its transverse line entry t: checked,
// printed and built into the bent line.
void take_bent(ProblemContext& problem, SpanContext& ctx, Bent b, int t, const CardValues& card) {
  SpanState& span = ctx.span;
  const AlignmentModel& model = ctx.model;
  const Word expected_letter = b == Bent::back ? kw::b : kw::a;

  TLine& entry = span.tline(t);
  for (std::size_t i = 0; i < entry.tl_remarks.size(); ++i) entry.tl_remarks[i] = card.word(kRemarks + i);
  for (std::size_t i = 0; i < entry.tl_skip.size(); ++i) entry.tl_skip[i] = card.integer(kSkips + i);
  if (card.word(kLetter) != expected_letter) {
    throw ProblemError(ErrorNo::bent,
                       "column 1 holds " + quoted(card.word(kLetter)) + ", not " + quoted(expected_letter));
  }

  const SkewDms skew_dms = split_skew_angle(card.integer(kSkew));
  write_bent_row(problem, card, skew_dms);

  const Keyword<BentType> type = parse_keyword(card.word(kType), kBentTypeWords);
  const double station_ft = card.real(kStation);
  const double sta_norm = card.real(kStaNorm);  // second station, or normal distance, ft
  const double card_skew_rad = skew_angle_rad(skew_dms);
  int rlg_rule = card.integer(kRlgRule);
  Word number = card.word(kNumber);

  BuiltBent bent;
  if (type.is(BentType::skew)) {
    bent.line = station_line(model, station_ft, SkewAngle{card_skew_rad}).line;
    bent.sta = station_ft;
    bent.skew = card_skew_rad;
  } else if (type.is(BentType::second_station)) {
    // The direction of the skew line at STATION, carried to the second station.
    const double az = station_line(model, station_ft, SkewAngle{card_skew_rad}).direction;
    const StationLine line = station_line(model, sta_norm, LineDirection{az});
    bent.line = line.line;
    bent.sta = sta_norm;
    bent.skew = az - line.point.radial;
  } else if (type.is(BentType::parallel)) {
    bent.line = station_line(model, station_ft, SkewAngle{card_skew_rad}).line;
    bent.line.coef_b = bent.line.coef_b + sta_norm * bent.line.slope_norm;
    bent.parallel = true;
    bent.ref_sta = station_ft;
    bent.normal_dist = sta_norm;
  } else if (type.is(BentType::previous)) {
    // Parallel to the back bent of this span, which is already stored.
    if (b != Bent::ahead) {
      throw ProblemError(ErrorNo::bent, "\"PREV\" may only stand on the ahead bent card (parallel to the back bent)")
          .at_column(bent_card.columns(kType).first);
    }
    bent.line = span.tline(kBackBentEntry).form;
    bent.line.slope_norm = span.bent(Bent::back).bent_slope_norm;
    if (sta_norm != 0.0) {
      bent.line.coef_b = bent.line.coef_b + sta_norm * bent.line.slope_norm;
      bent.parallel = true;
      bent.ref_sta = span.bent(Bent::back).bent_sta;
      bent.normal_dist = sta_norm;
    } else if (station_ft != 0.0) {
      const StationLine line = station_line(model, station_ft, LineDirection{bent.line.dir_angle});
      bent.line = line.line;
      bent.sta = station_ft;
      bent.skew = bent.line.dir_angle - line.point.radial;
    } else {
      throw ProblemError(ErrorNo::bent,
                         "the \"PREV\" bent gives neither a normal distance (STA./NORM.) nor a "
                         "station: both are zero")
          .at_column(bent_card.columns(kStation).first);
    }
  } else if (type.is(BentType::same)) {
    // The previous span's ahead bent, as it was stored. Nothing to take over
    // in the problem's first span; nor when no span of this problem has built
    // an ahead bent yet (only coordinate requests so far): entry 22 then holds
    // another problem's bent, or none.
    if (span.span_ordinal == 1) {
      throw ProblemError(ErrorNo::bent,
                         "\"SAME\" in the problem's first span: there is no ahead bent of a span "
                         "before to take over")
          .at_column(bent_card.columns(kType).first);
    }
    if (!span.ahead_bent_built) {
      throw ProblemError(ErrorNo::bent,
                         "\"SAME\", but no span of this problem has built an ahead bent to take "
                         "over (only coordinate requests came before)")
          .at_column(bent_card.columns(kType).first);
    }
    const TLine& previous = span.tline(kAheadBentEntry);
    const BentCrossing& crossing = span.bent(Bent::ahead);
    bent.line = previous.form;
    bent.line.slope_norm = crossing.bent_slope_norm;
    bent.sta = crossing.bent_sta;
    bent.skew = crossing.bent_skew;
    // The bent keeps the previous ahead bent's C column and number; the card's
    // own were only printed.
    rlg_rule = previous.tl_rlg_rule;
    number = previous.tl_word2;
    // A SAME back bent also shows the previous ahead bent's remarks. A SAME
    // ahead bent takes over entry 22 as it stands: its remarks are this card's,
    // stored above, and the back bent's remarks are left alone.
    if (t != kAheadBentEntry) entry.tl_remarks = previous.tl_remarks;
  } else {
    throw ProblemError(ErrorNo::bent, "the bent type " + quoted(type.word) +
                                          " is none of \"SKEW\", \"PSTA\", \"PARL\", \"PREV\", \"SAME\"")
        .at_column(bent_card.columns(kType).first);
  }

  entry.tl_rlg_rule = rlg_rule;
  entry.tl_word2 = number;
  entry.form = bent.line;
  entry.tl_code = type.word;
  BentCrossing& crossing = span.bent(b);
  crossing.bent_slope_norm = bent.line.slope_norm;
  if (bent.parallel) {
    // Settles the side of the reference line: mirrored across it, the bent
    // takes the mirrored intercept.
    const ParallelSide side = parallel_side_check(ctx.model, transverse_of(entry, t), bent.ref_sta, bent.normal_dist,
                                                  bent.line.coef_b, bent.line.slope_norm);
    if (side.mirrored_coef_b) entry.form.coef_b = *side.mirrored_coef_b;
    bent.sta = side.crossing.sta;
    bent.skew = side.crossing.skew;
  }
  crossing.bent_skew = bent.skew;
  crossing.bent_sta = bent.sta;
  if (b == Bent::ahead) span.ahead_bent_built = true;
}

void read_one_bent(ProblemContext& problem, SpanContext& ctx, Bent b) {
  const int t = bent_entry(b);
  problem.cards.expect(b == Bent::back ? "the back bent card (B)" : "the ahead bent card (A)");
  const CardValues card = *problem.cards.read(bent_card, EndOfCards::not_allowed);
  const long card_line = problem.cards.line_number();
  ctx.span.tline(t).tl_card_line = card_line;
  on_card(
      card_line, [t] { return transverse_card_name(t); }, [&] { take_bent(problem, ctx, b, t, card); });
}

}  // namespace

SkewDms split_skew_angle(std::int64_t v) {
  SkewDms angle;
  angle.deg = v / 100000;
  angle.min = v / 1000 - 100 * angle.deg;
  angle.sec = static_cast<double>(v - 1000 * (100 * angle.deg + angle.min)) / 10.0;
  return angle;
}

double skew_angle_rad(const SkewDms& angle) {
  return dms_to_rad(DmsAngle{static_cast<double>(angle.deg), static_cast<double>(angle.min), angle.sec});
}

void read_bents(ProblemContext& problem, SpanContext& ctx) {
  read_one_bent(problem, ctx, Bent::back);
  read_one_bent(problem, ctx, Bent::ahead);
}

}  // namespace deckgeom
