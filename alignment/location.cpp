#include "alignment/location.hpp"

#include "cards/card_formats.hpp"
#include "plan/angle_constants.hpp"
#include "cards/keywords.hpp"
#include "problem/cause_text.hpp"

namespace deckgeom {
namespace {

// Card "1": code, back, ahead and reference stations, reference angle
// (degrees, minutes, seconds), reference distance.
const CardFormat& location_card = card_format(CardKind::location);

// The echo; the two hyphens fall on the first columns of the minutes and
// seconds fields, so the angle reads 45-30-15.00.
const EditLayout location_echo(R"("0" / / 26X "LOCATION DATA" / /)"
                               R"( "   BACK STA.   AHEAD STA.    REF. STA.    REF. ANGLE   REF. DIST." / /)"
                               R"( F12.4 F13.4 F13.4 I5 I3 F6.2 F13.4 T44 "-" T47 "-")");

}  // namespace

double dms_to_rad(const DmsAngle& angle) { return DEG2RAD * (angle.deg + (angle.min + angle.sec / 60.0) / 60.0); }

void read_location(ProblemContext& problem, AlignmentModel& model) {
  problem.cards.expect("the location card (1)");
  const CardValues card = *problem.cards.read(location_card, EndOfCards::not_allowed);
  if (card.word(0) != kw::one) {
    throw ProblemError(ErrorNo::location_card,
                       "location card \"1\" expected, but column 1 holds " + quoted(card.word(0)));
  }

  Location& loc = model.location;
  loc.back_sta = card.real(1);
  loc.ahead_sta = card.real(2);
  loc.ref_sta = card.real(3);
  loc.ref_angle_dms = DmsAngle{card.real(4), card.real(5), card.real(6)};
  loc.ref_dist = card.real(7);

  // Degrees and minutes print as their integer parts (the I fields truncate).
  problem.report.write(location_echo, {loc.back_sta, loc.ahead_sta, loc.ref_sta, loc.ref_angle_dms.deg,
                                       loc.ref_angle_dms.min, loc.ref_angle_dms.sec, loc.ref_dist});
}

}  // namespace deckgeom
