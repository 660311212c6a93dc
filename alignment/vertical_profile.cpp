#include "alignment/vertical_profile.hpp"

#include "cards/card_formats.hpp"
#include "cards/keywords.hpp"
#include "problem/cause_text.hpp"

namespace deckgeom {
namespace {

// Card "3": PVI Z, PVI 1 and PVI 2 stations.
const CardFormat& pvi_card = card_format(CardKind::profile_stations);
const EditLayout pvi_echo(R"("0" / / 16X "VERTICAL CURVE DATA" / /)"
                          R"( 2X "PVI Z STA.   PVI 1 STA.   PVI 2 STA." / /)"
                          R"( F12.4 F13.4 F13.4)");

// Card "4": elevation at PVI Z, grade Z-1, LVC 1, grade 1-2, LVC 2, grade 2-3.
const CardFormat& grade_card = card_format(CardKind::profile_grades);
const EditLayout grade_echo(R"("0" " EL. PVI Z   % GR. Z-1    LVC 1    % GR. 1-2    LVC 2    % GR. 2-3" / /)"
                            R"( F10.4 F12.6 F10.3 F12.6 F10.3 F12.6)");

// Reduces one PVI with its vertical curve: piece a is the grade line before
// the curve, b the curve (holding the PVI station on entry), c the grade line
// after it (holding its grade), j the vertical curve's number.
void build_vertical_curve(Profile& p, int a, int b, int c, int j) {
  const double g1 = entry(p.profile_grade, a);
  entry(p.profile_grade, b) = g1;
  const double h = entry(p.vc_length, j) * 0.5;  // half the curve length
  entry(p.profile_curv, c) = 0.0;
  const double pvi_sta = entry(p.profile_sta, b);
  // PVI elevation, carried along the incoming grade.
  const double e = entry(p.profile_elev, a) + g1 * (pvi_sta - entry(p.profile_sta, a));
  const double g2 = entry(p.profile_grade, c);
  entry(p.profile_elev, c) = e + g2 * h;  // end of the curve
  entry(p.profile_elev, b) = e - g1 * h;  // start of the curve
  entry(p.profile_sta, c) = pvi_sta + h;
  entry(p.profile_sta, b) = pvi_sta - h;
  entry(p.profile_curv, b) = (g2 - g1) * 0.25 / h;
  p.profile_pieces += 2;
}

}  // namespace

void read_vertical_profile(ProblemContext& problem, AlignmentModel& model) {
  Profile& p = model.profile;

  problem.cards.expect("the vertical curve card (3)");
  const CardValues pvi = *problem.cards.read(pvi_card, EndOfCards::not_allowed);
  if (pvi.word(0) != kw::three) {
    throw ProblemError(ErrorNo::profile_card,
                       "vertical curve card \"3\" expected, but column 1 holds " + quoted(pvi.word(0)));
  }
  entry(p.profile_sta, 1) = pvi.real(1);  // PVI Z
  entry(p.profile_sta, 2) = pvi.real(2);  // PVI 1
  entry(p.profile_sta, 4) = pvi.real(3);  // PVI 2
  problem.report.write(pvi_echo, {pvi.real(1), pvi.real(2), pvi.real(3)});

  problem.cards.expect("the grade card (4)");
  const CardValues grades = *problem.cards.read(grade_card, EndOfCards::not_allowed);
  if (grades.word(0) != kw::four) {
    throw ProblemError(ErrorNo::grade_card, "grade card \"4\" expected, but column 1 holds " + quoted(grades.word(0)));
  }
  entry(p.profile_elev, 1) = grades.real(1);
  entry(p.profile_grade, 1) = grades.real(2);
  entry(p.vc_length, 1) = grades.real(3);
  entry(p.profile_grade, 3) = grades.real(4);
  entry(p.vc_length, 2) = grades.real(5);
  entry(p.profile_grade, 5) = grades.real(6);
  problem.report.write(
      grade_echo, {grades.real(1), grades.real(2), grades.real(3), grades.real(4), grades.real(5), grades.real(6)});

  // Grades from percent to feet per foot.
  entry(p.profile_curv, 1) = 0.0;
  entry(p.profile_grade, 1) /= 100.0;
  entry(p.profile_grade, 3) /= 100.0;
  entry(p.profile_grade, 5) /= 100.0;
  p.profile_pieces = 1;

  const double ahead_sta = model.location.ahead_sta;
  const double lvc1 = entry(p.vc_length, 1);
  if (lvc1 < 0.0) {
    throw ProblemError(ErrorNo::grade_card, "grade card \"4\": the length LVC 1 of the first vertical curve is " +
                                                fixed(lvc1, 3) + ", below zero")
        .at_column(grade_card.columns(3).first);
  }
  if (lvc1 == 0.0) {  // a single grade line from PVI Z
    entry(p.profile_sta, 2) = ahead_sta;
    return;
  }
  build_vertical_curve(p, 1, 2, 3, 1);

  const double lvc2 = entry(p.vc_length, 2);
  if (lvc2 < 0.0) {
    throw ProblemError(ErrorNo::grade_card, "grade card \"4\": the length LVC 2 of the second vertical curve is " +
                                                fixed(lvc2, 3) + ", below zero")
        .at_column(grade_card.columns(5).first);
  }
  if (lvc2 == 0.0) {  // grade 1-2 runs on to the end
    entry(p.profile_sta, 4) = ahead_sta;
    return;
  }
  build_vertical_curve(p, 3, 4, 5, 2);
  entry(p.profile_sta, 6) = ahead_sta;
}

}  // namespace deckgeom
