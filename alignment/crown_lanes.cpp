#include "alignment/crown_lanes.hpp"

#include <array>
#include <cmath>
#include <string>

#include "cards/card_formats.hpp"
#include "cards/keywords.hpp"
#include "problem/cause_text.hpp"

namespace deckgeom {
namespace {

// Card "5": the crown code, then S.R.INS., S.R. 1, INS.PIV., S.R. 2, S.R. 3
// (F8.4) and S.R.OUTS., S.R. 4, OUTS.PIV., S.R. 5, S.R. 6 (F7.4).
const CardFormat& crown_card = card_format(CardKind::crown_lanes);

// Positions of the values on a crown card in the order crown_card reads them
// (field indices, not card columns), named as the card's rows name them.
constexpr std::size_t kCardCode = 0, kCode = 1, kSrIns = 2, kSr1 = 3, kInsPiv = 4, kSr2 = 5, kSr3 = 6, kSrOuts = 7,
                      kSr4 = 8, kOutsPiv = 9, kSr5 = 10, kSr6 = 11;
const EditLayout crown_echo(
    R"("0" / / 40X "CROWN AND LANE DEFINITIONS" / /)"
    R"( " CODE  S.R.INS.   S.R. 1   INS.PIV.   S.R. 2    S.R. 3   S.R.OUTS.  S.R. 4   OUTS.PIV.  S.R. 5    S.R. 6")"
    R"( / / 2X A3 10F10.4)");

// The crown codes of column 2-4; any other code defines lanes.
enum class CrownCode { level, parabolic };
constexpr std::array<KeywordRow<CrownCode>, 2> kCrownCodes{
    {{kw::lvl, CrownCode::level}, {kw::par, CrownCode::parabolic}}};

// Inches per foot.
constexpr double kInchesPerFoot = 12.0;

// The card names of lane edges 1 to 8 (the pivots stand between them).
constexpr std::array<const char*, 8> kEdgeNames{"S.R.INS.",  "S.R. 1", "S.R. 2", "S.R. 3",
                                                "S.R.OUTS.", "S.R. 4", "S.R. 5", "S.R. 6"};

// Lane edge e (1 to 8) as the crown card gives it: its name and offset.
std::string edge_text(const Crown& crown, int e) {
  return std::string(kEdgeNames.at(static_cast<std::size_t>(e - 1))) + " at " + fixed(entry(crown.lane_edge, e));
}

}  // namespace

void build_lane_group(Crown& crown, int e0, int j0, double pivot_ft) {
  for (int i = 0; i < 3; ++i) {
    const int e = e0 + i;
    const int j = j0 + i;
    const double first_edge = entry(crown.lane_edge, e);
    const double last_edge = entry(crown.lane_edge, e + 1);
    const double w = last_edge - first_edge;
    if (w < 0.0) {
      throw ProblemError(ErrorNo::crown_card, "crown card \"5\": lane " + std::to_string(j) +
                                                  " has a negative width: " + edge_text(crown, e + 1) +
                                                  " lies before " + edge_text(crown, e));
    }
    entry(crown.lane_width, j) = w;
    double& part = entry(crown.lane_pivot_part, j);
    if (pivot_ft - first_edge <= 0.0) {
      part = 0.0;  // the lane lies wholly beyond the pivot
    } else if (last_edge - pivot_ft <= 0.0) {
      part = w;  // the lane lies wholly before the pivot
    } else {
      part = pivot_ft - first_edge;  // the pivot falls within the lane
    }
  }
}

bool read_crown_and_lanes(ProblemContext& problem, AlignmentModel& model) {
  problem.cards.expect("the crown and lane card (5)");
  const CardValues card = *problem.cards.read(crown_card, EndOfCards::not_allowed);
  if (card.word(kCardCode) != kw::five) {
    throw ProblemError(ErrorNo::crown_card,
                       "crown card \"5\" expected, but column 1 holds " + quoted(card.word(kCardCode)));
  }

  Crown& cr = model.crown;
  cr.crown_code = card.word(kCode);
  auto& edge = cr.lane_edge;
  auto& pivot = cr.pivot;
  // Card order: INS. edges 1, 2, pivot 1, edges 3, 4; OUTS. edges 5, 6, pivot 2, edges 7, 8.
  entry(edge, 1) = card.real(kSrIns);
  entry(edge, 2) = card.real(kSr1);
  entry(pivot, 1) = card.real(kInsPiv);
  entry(edge, 3) = card.real(kSr2);
  entry(edge, 4) = card.real(kSr3);
  entry(edge, 5) = card.real(kSrOuts);
  entry(edge, 6) = card.real(kSr4);
  entry(pivot, 2) = card.real(kOutsPiv);
  entry(edge, 7) = card.real(kSr5);
  entry(edge, 8) = card.real(kSr6);
  problem.report.write(crown_echo, {cr.crown_code, card.real(kSrIns), card.real(kSr1), card.real(kInsPiv),
                                    card.real(kSr2), card.real(kSr3), card.real(kSrOuts), card.real(kSr4),
                                    card.real(kOutsPiv), card.real(kSr5), card.real(kSr6)});

  const Keyword<CrownCode> code = parse_keyword(cr.crown_code, kCrownCodes);
  if (code.is(CrownCode::level)) {
    cr.crown_kind = CrownKind::level;
    return false;
  }

  if (code.is(CrownCode::parabolic)) {
    // S.R. 1 is the half-width, S.R. 2 the distance from the crown at which the
    // drop S.R. 3 (inches) is reached; they become the half-width, the
    // parabola coefficient (ft/ft²) and the drop at the half-width (ft).
    cr.crown_kind = CrownKind::parabolic;
    entry(edge, 2) = std::fabs(entry(edge, 2));
    if (entry(edge, 3) == 0.0) {
      throw ProblemError(ErrorNo::crown_card,
                         "crown card \"5\": the parabolic crown has S.R. 2 zero, but S.R. 2 is the "
                         "distance from the crown at which the drop S.R. 3 is reached")
          .at_column(crown_card.columns(kSr2).first);
    }
    entry(edge, 3) = entry(edge, 4) / (entry(edge, 3) * entry(edge, 3) * kInchesPerFoot);
    entry(edge, 4) = entry(edge, 3) * entry(edge, 2) * entry(edge, 2);
    return false;
  }

  // Lanes.
  cr.crown_kind = CrownKind::lanes_table;
  cr.lane_groups = 1;
  entry(cr.pivot_rise, 1) = 0.0;
  entry(cr.pivot_rise, 2) = 0.0;
  if (entry(edge, 1) >= entry(edge, 4)) {
    throw ProblemError(ErrorNo::lanes_or_superelevation, "crown card \"5\": the inside lanes run from " +
                                                             edge_text(cr, 1) + " to " + edge_text(cr, 4) +
                                                             ", but the first must lie before the last")
        .at_column(crown_card.columns(kSrIns).first);
  }
  build_lane_group(cr, 1, 1, entry(pivot, 1));

  if (entry(edge, 5) > entry(edge, 8)) {
    throw ProblemError(ErrorNo::crown_card, "crown card \"5\": the outside lanes run from " + edge_text(cr, 5) +
                                                " back to " + edge_text(cr, 8) +
                                                ", but the first may not lie after the last")
        .at_column(crown_card.columns(kSrOuts).first);
  }
  if (entry(edge, 5) != entry(edge, 8)) {   // an outside group
    if (entry(edge, 4) > entry(edge, 5)) {  // the groups overlap
      throw ProblemError(ErrorNo::crown_card, "crown card \"5\": the outside lanes overlap the inside lanes: " +
                                                  edge_text(cr, 5) + " lies before " + edge_text(cr, 4))
          .at_column(crown_card.columns(kSrOuts).first);
    }
    cr.lane_groups = 2;
    build_lane_group(cr, 5, 4, entry(pivot, 2));
  }
  return true;
}

}  // namespace deckgeom
