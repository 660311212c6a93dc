#include "alignment/superelevation.hpp"

#include <array>

#include "cards/card_formats.hpp"
#include "cards/keywords.hpp"
#include "problem/cause_text.hpp"

namespace deckgeom {
namespace {

const EditLayout superelevation_heading(
    R"("0" / / 27X "SUPERELEVATION DATA" / /)"
    R"( " DESC.   AT STATION   S.E. 1   S.E. 2   S.E. 3   S.E. 4   S.E. 5   S.E. 6")");

// Card "6": description word, one free character, station, six lane slopes.
const CardFormat& superelevation_card = card_format(CardKind::superelevation);
const EditLayout superelevation_echo(R"("0" A5 A1 F13.4 6F9.4)");

// Positions of the values on a superelevation card in the order
// superelevation_card reads them (field indices, not card columns); the six
// slopes S.E. 1 to 6 follow the station.
constexpr std::size_t kCardCode = 0, kDesc = 1, kFree = 2, kStation = 3, kSlopes = 4;

// What the DESC. word makes of a superelevation card.
enum class RowWord {
  constant,     // CONS: the one card of constant lane slopes
  table_start,  // STAR: the first row of a table of slopes by station
  table_row,    // blank: a middle row of the table
  table_end,    // FINI: the last row of the table
};
constexpr std::array<KeywordRow<RowWord>, 4> kRowWords{{{kw::cons, RowWord::constant},
                                                        {kw::star_word, RowWord::table_start},
                                                        {kw::blank, RowWord::table_row},
                                                        {kw::fini, RowWord::table_end}}};

constexpr int kMaxRows = 10;
constexpr int kLanes = 6;

// Inches per foot.
constexpr double kInchesPerFoot = 12.0;

// Constant superelevation: the row's slopes hold everywhere, and each group's
// pivot rise (first edge to pivot) is worked out once.
void set_constant_slopes(Crown& crown, Superelevation& se, int first_lane, int group) {
  for (int j = first_lane; j < first_lane + 3; ++j) {
    const double slope = se.slope_at(j, 1);
    entry(se.lane_slope, j) = slope;
    entry(se.lane_rise, j) = entry(crown.lane_width, j) * slope;
    entry(crown.pivot_rise, group) += entry(crown.lane_pivot_part, j) * slope;
  }
}

}  // namespace

void read_superelevation(ProblemContext& problem, AlignmentModel& model) {
  Crown& crown = model.crown;
  Superelevation& se = model.superelevation;
  problem.report.write(superelevation_heading);

  for (int r = 1; r <= kMaxRows; ++r) {
    problem.cards.expect("a superelevation card (6)");
    const CardValues card = *problem.cards.read(superelevation_card, EndOfCards::not_allowed);
    const std::string card_name = "superelevation card " + std::to_string(r) + ": ";
    const int desc_column = superelevation_card.columns(kDesc).first;
    if (card.word(kCardCode) != kw::six) {
      throw ProblemError(ErrorNo::lanes_or_superelevation, "superelevation card " + std::to_string(r) +
                                                               " (\"6\") expected, but column 1 holds " +
                                                               quoted(card.word(kCardCode)));
    }
    const Keyword<RowWord> desc = parse_keyword(card.word(kDesc), kRowWords);
    entry(se.se_sta, r) = card.real(kStation);
    const auto slope_field = [](int j) { return kSlopes + static_cast<std::size_t>(j - 1); };
    for (int j = 1; j <= kLanes; ++j) se.slope_at(j, r) = card.real(slope_field(j));
    problem.report.write(
        superelevation_echo,
        {desc.word, card.word(kFree), card.real(kStation), card.real(slope_field(1)), card.real(slope_field(2)),
         card.real(slope_field(3)), card.real(slope_field(4)), card.real(slope_field(5)), card.real(slope_field(6))});

    for (int j = 1; j <= kLanes; ++j) se.slope_at(j, r) /= kInchesPerFoot;

    if (desc.is(RowWord::constant)) {
      crown.crown_kind = CrownKind::lanes_constant;
      if (r != 1) {
        throw ProblemError(ErrorNo::lanes_or_superelevation,
                           card_name + "\"CONS\" may only stand on the first superelevation card")
            .at_column(desc_column);
      }
      set_constant_slopes(crown, se, 1, 1);
      if (crown.lane_groups == 2) set_constant_slopes(crown, se, 4, 2);
      return;
    }
    if (desc.is(RowWord::table_start)) {
      if (r != 1) {
        throw ProblemError(ErrorNo::lanes_or_superelevation,
                           card_name + "\"STAR\" may only stand on the first superelevation card")
            .at_column(desc_column);
      }
      continue;
    }
    if (r == 1) {  // a table starts with "STAR"
      throw ProblemError(ErrorNo::lanes_or_superelevation,
                         card_name + "the table opens with " + quoted(desc.word) + ", not \"CONS\" or \"STAR\"")
          .at_column(desc_column);
    }

    const double ds = entry(se.se_sta, r) - entry(se.se_sta, r - 1);
    if (ds <= 0.0) {  // stations must strictly increase
      throw ProblemError(ErrorNo::lanes_or_superelevation, card_name + "the station " + fixed(entry(se.se_sta, r)) +
                                                               " does not lie after the station " +
                                                               fixed(entry(se.se_sta, r - 1)) + " of the card before")
          .at_column(superelevation_card.columns(kStation).first);
    }
    for (int j = 1; j <= kLanes; ++j) se.rate_at(j, r - 1) = (se.slope_at(j, r) - se.slope_at(j, r - 1)) / ds;

    if (r < kMaxRows && desc.is(RowWord::table_row)) continue;
    if (desc.is(RowWord::table_end)) {
      se.se_intervals = r - 1;
      return;
    }
    if (desc.is(RowWord::table_row)) {
      throw ProblemError(ErrorNo::lanes_or_superelevation,
                         card_name + "no \"FINI\" by the tenth card: a table holds at most ten superelevation cards")
          .at_column(desc_column);
    }
    throw ProblemError(ErrorNo::lanes_or_superelevation, card_name + "the word " + quoted(desc.word) +
                                                             " is none of \"CONS\", \"STAR\", \"FINI\" or a blank")
        .at_column(desc_column);
  }
  // Not reached: the tenth row always ends the loop.
  throw ProblemError(ErrorNo::internal_check, "internal check failed: the superelevation table ran past its ten cards");
}

}  // namespace deckgeom
