#include "span/line_preparation.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "plan/angle_constants.hpp"
#include "span/long_lines_test_support.hpp"

namespace deckgeom {
namespace {

using testing::Card;
using testing::curve_alone;
using testing::curve_with_back;
using testing::line_card;
using testing::run_lines;
using testing::tangent_alone;

constexpr double kAngleTol_rad = 1e-12;
constexpr double kLengthTol_ft = 1e-8;

// Radius of a one-degree curve, ft.
const double kR1 = 100.0 / DEG2RAD;

// One line, prepared (and resolved) on `model`.
LongLine one_line(const AlignmentModel& model, const Card& card) {
  const auto run = run_lines(model, {card, line_card(2, "END")});
  EXPECT_EQ(run.step.error_no, 0) << card.str();
  return run.span.line(1);
}

// Signed distance of a point from a straight plan form, in the units of its
// own equation (v − A·u − B with (u, v) = (X, Y) for kind 1, (Y, X) for kind 2).
double residual(const LongLine& l, double x, double y) {
  const PlanForm& f = l.form;
  return l.line_kind == PlanKind::line_y_of_x ? y - f.coef_a * x - f.coef_b : x - f.coef_a * y - f.coef_b;
}

TEST(LinePreparation, CoordinateLineDirectionIsAHalfTurnValue) {
  struct Case {
    const char* name;
    const char *x1, *y1, *x2, *y2;
    double dir_deg;
    PlanKind kind;
    double coef_a, coef_b;
  };
  const Case cases[] = {
      {"toward +X+Y", "0.", "0.", "10.", "10.", 45.0, PlanKind::line_y_of_x, 1.0, 0.0},
      {"toward -X-Y: same line, same direction", "0.", "0.", "-10.", "-10.", 45.0, PlanKind::line_y_of_x, 1.0, 0.0},
      {"vertical upward", "5.", "0.", "5.", "10.", 90.0, PlanKind::line_x_of_y, 0.0, 5.0},
      {"vertical downward", "5.", "10.", "5.", "0.", -90.0, PlanKind::line_x_of_y, 0.0, 5.0},
      {"shallow, second point behind", "0.", "2.", "-4.", "0.", std::atan(0.5) / DEG2RAD, PlanKind::line_y_of_x, 0.5,
       2.0},
      {"steep, falling", "1.", "1.", "2.", "-2.", std::atan(-3.0) / DEG2RAD, PlanKind::line_x_of_y, -1.0 / 3.0,
       4.0 / 3.0},
  };
  for (const Case& c : cases) {
    const LongLine l = one_line(tangent_alone(120.0), line_card(1, "COR", "", c.x1, c.y1, c.x2, c.y2));
    EXPECT_EQ(l.line_state, LineState::fixed_form) << c.name;
    EXPECT_EQ(l.line_kind, c.kind) << c.name;
    EXPECT_NEAR(l.form.dir_angle, c.dir_deg * DEG2RAD, kAngleTol_rad) << c.name;
    EXPECT_NEAR(l.form.coef_a, c.coef_a, 1e-12) << c.name;
    EXPECT_NEAR(l.form.coef_b, c.coef_b, 1e-12) << c.name;
    EXPECT_NEAR(l.form.slope_norm, std::sqrt(c.coef_a * c.coef_a + 1.0), 1e-12) << c.name;
    EXPECT_NEAR(l.form.dir_cos, std::cos(c.dir_deg * DEG2RAD), 1e-12) << c.name;
    EXPECT_NEAR(l.form.dir_sin, std::sin(c.dir_deg * DEG2RAD), 1e-12) << c.name;
    EXPECT_EQ(l.form.radius, 0.0) << c.name;
  }
}

TEST(LinePreparation, StationTaperLineTurnsFromTheDirectionOfTravel) {
  // On the one-degree curve the radial at 1600 is 89 degrees and travel is -1 degree.
  const double theta = 89.0 * DEG2RAD;
  struct Case {
    const char* name;
    const char* dr;
    const char* tr;
    double dr_ft;
    double dir_rad;
    PlanKind kind;
  };
  const Case cases[] = {
      {"TR 0: along the travel", "5.", "", 5.0, -1.0 * DEG2RAD, PlanKind::line_y_of_x},
      {"TR 10: turned left", "-5.", "10.", -5.0, -1.0 * DEG2RAD + std::atan(0.1), PlanKind::line_y_of_x},
      {"TR -250: turned right, steep", "0.", "-250.", 0.0, -1.0 * DEG2RAD - std::atan(2.5), PlanKind::line_x_of_y},
  };
  for (const Case& c : cases) {
    const LongLine l = one_line(curve_alone(), line_card(1, "STP", "", c.dr, "1600.", c.tr));
    EXPECT_EQ(l.line_state, LineState::fixed_form) << c.name;
    EXPECT_EQ(l.line_kind, c.kind) << c.name;
    EXPECT_NEAR(l.form.dir_angle, c.dir_rad, kAngleTol_rad) << c.name;
    const double slope = c.kind == PlanKind::line_y_of_x ? std::tan(c.dir_rad) : 1.0 / std::tan(c.dir_rad);
    EXPECT_NEAR(l.form.coef_a, slope, 1e-12) << c.name;
    // It passes through the point at offset DR from the station.
    const double q = kR1 + c.dr_ft;
    EXPECT_NEAR(residual(l, q * std::cos(theta), q * std::sin(theta)), 0.0, kLengthTol_ft) << c.name;
  }
  // On a tangent, TR 0 gives the parallel to the tangent: travel at 30 degrees.
  const AlignmentModel tangent = tangent_alone(120.0);
  const LongLine l = one_line(tangent, line_card(1, "STP", "", "12.", "1700."));
  const PlanForm& main = tangent.segment(kMainSeg).form;
  EXPECT_EQ(l.line_kind, main.kind);
  EXPECT_NEAR(l.form.dir_angle, 30.0 * DEG2RAD, kAngleTol_rad);
  EXPECT_NEAR(l.form.coef_a, main.coef_a, 1e-12);
  EXPECT_NEAR(l.form.coef_b, main.coef_b + 12.0 * main.slope_norm, kLengthTol_ft);
}

// Arc length of r = |a|·t from the pole to t = u, signed like a: hand formula
// with the inverse hyperbolic sine.
double spiral_arc(double a, double u) { return 0.5 * a * (u * std::sqrt(1.0 + u * u) + std::asinh(u)); }

TEST(LinePreparation, TaperSpiralAboutTheCurveOfItsStation) {
  struct Case {
    const char* name;
    AlignmentModel model;
    const char* sta;
    const char* tr;
    int seg;
    double rk_ft;
    double tr_pct;
    double theta_rad;
  };
  const double r_back = 100.0 / (2.0 * DEG2RAD);
  const Case cases[] = {
      {"main curve, radius growing", curve_alone(), "1600.", "2.", kMainSeg, kR1, 2.0, 89.0 * DEG2RAD},
      // A negative taper: a, r0 and s0 all negative.
      {"main curve, negative taper", curve_alone(), "1600.", "-2.", kMainSeg, kR1, -2.0, 89.0 * DEG2RAD},
      // 200 ft back from the P.C. on a two-degree back curve: 4 degrees more.
      {"back curve", curve_with_back(2.0), "800.", "3.", kBackSeg, r_back, 3.0, (95.0 + 4.0) * DEG2RAD},
  };
  for (const Case& c : cases) {
    const LongLine l = one_line(c.model, line_card(1, "CTP", "", "6.", c.sta, c.tr));
    const double a = c.rk_ft * c.tr_pct / 100.0;
    const double sign = c.tr_pct > 0.0 ? 1.0 : -1.0;
    EXPECT_EQ(l.line_state, LineState::taper_spiral) << c.name;
    EXPECT_EQ(l.spiral.seg, c.seg) << c.name;
    EXPECT_EQ(l.line_kind, PlanKind::circle) << c.name;
    EXPECT_NEAR(l.spiral.a_ft_per_rad, a, 1e-10) << c.name;
    EXPECT_NEAR(l.spiral.r0_ft, sign * (c.rk_ft + 6.0), 1e-9) << c.name;
    EXPECT_NEAR(l.spiral.theta0_rad, c.theta_rad, kAngleTol_rad) << c.name;
    const double s0 = spiral_arc(a, (c.rk_ft + 6.0) / std::fabs(a));
    EXPECT_NEAR(l.spiral.s0_ft, s0, 1e-9 * std::fabs(s0)) << c.name;
    EXPECT_EQ(l.spiral.s0_ft < 0.0, c.tr_pct < 0.0) << c.name;
  }
}

TEST(LinePreparation, CircleThroughTheOffsetPointAtAStation) {
  const double theta = 89.0 * DEG2RAD;
  struct Case {
    const char* name;
    const char *dr, *r;
    double centre_from_origin_ft;  // the centre lies on the radial at 1600
    double radius_ft;
  };
  const Case cases[] = {
      {"R equal to DR: centre on the survey line", "20.", "20.", kR1, 20.0},
      {"centre 30 ft inside the survey line", "20.", "50.", kR1 - 30.0, 50.0},
      {"offset inside, centre further in", "-10.", "100.", kR1 - 110.0, 100.0},
  };
  for (const Case& c : cases) {
    const LongLine l = one_line(curve_alone(), line_card(1, "COS", "", c.dr, "1600.", c.r));
    EXPECT_EQ(l.line_state, LineState::fixed_form) << c.name;
    EXPECT_EQ(l.line_kind, PlanKind::circle) << c.name;
    EXPECT_NEAR(l.form.coef_a, c.centre_from_origin_ft * std::cos(theta), kLengthTol_ft) << c.name;
    EXPECT_NEAR(l.form.coef_b, c.centre_from_origin_ft * std::sin(theta), kLengthTol_ft) << c.name;
    EXPECT_EQ(l.form.radius, c.radius_ft) << c.name;
    EXPECT_EQ(l.form.radius_sq, c.radius_ft * c.radius_ft) << c.name;
    EXPECT_NEAR(l.form.dir_angle, theta, kAngleTol_rad) << c.name;
  }
}

TEST(LinePreparation, SurveyLineLinesOnAnAlignmentOfOneSegment) {
  // One curve: an ARC is the concentric circle at once, a CRD waits for the bents.
  const auto curve =
      run_lines(curve_alone(), {line_card(1, "ARC", "", "-6."), line_card(2, "CRD", "", "-6."), line_card(3, "END")});
  ASSERT_EQ(curve.step.error_no, 0);
  const LongLine& arc = curve.span.line(1);
  EXPECT_EQ(arc.line_state, LineState::fixed_form);
  EXPECT_EQ(arc.line_kind, PlanKind::circle);
  EXPECT_EQ(arc.form.coef_a, 0.0);
  EXPECT_EQ(arc.form.coef_b, 0.0);
  EXPECT_NEAR(arc.form.radius, 5729.577951308231 - 6.0, 1e-9);
  EXPECT_NEAR(arc.form.radius_sq, (5729.577951308231 - 6.0) * (5729.577951308231 - 6.0), 1e-5);
  const LongLine& crd = curve.span.line(2);
  EXPECT_EQ(crd.line_state, LineState::follows_survey_line);
  EXPECT_EQ(crd.line_kind, PlanKind::line_y_of_x);
  EXPECT_EQ(crd.form.coef_b, 0.0);

  // One tangent, travelling at 30 degrees: CRD and ARC are the same parallel,
  // through the point 12 ft along the radial (120 degrees) from the reference point.
  const AlignmentModel tangent = tangent_alone(120.0);
  const PlanForm& main = tangent.segment(kMainSeg).form;
  const auto straight =
      run_lines(tangent, {line_card(1, "CRD", "", "12."), line_card(2, "ARC", "", "12."), line_card(3, "END")});
  ASSERT_EQ(straight.step.error_no, 0);
  const double px = (10000.0 + 12.0) * std::cos(120.0 * DEG2RAD);
  const double py = (10000.0 + 12.0) * std::sin(120.0 * DEG2RAD);
  for (int n = 1; n <= 2; ++n) {
    const LongLine& l = straight.span.line(n);
    EXPECT_EQ(l.line_state, LineState::fixed_form) << n;
    EXPECT_EQ(l.line_kind, PlanKind::line_y_of_x) << n;
    EXPECT_EQ(l.form.coef_a, main.coef_a) << n;
    EXPECT_EQ(l.form.coef_b, main.coef_b + 12.0 * main.slope_norm) << n;
    EXPECT_EQ(l.form.slope_norm, main.slope_norm) << n;
    EXPECT_EQ(l.form.dir_angle, main.dir_angle) << n;
    EXPECT_NEAR(l.form.dir_angle, 30.0 * DEG2RAD, kAngleTol_rad) << n;
    EXPECT_NEAR(residual(l, px, py), 0.0, 1e-8) << n;
  }

  // With a back segment both wait for the bents.
  const auto two =
      run_lines(curve_with_back(0.0), {line_card(1, "ARC", "", "-6."), line_card(2, "CRD"), line_card(3, "END")});
  ASSERT_EQ(two.step.error_no, 0);
  EXPECT_EQ(two.span.line(1).line_state, LineState::follows_survey_line);
  EXPECT_EQ(two.span.line(1).line_kind, PlanKind::circle);
  EXPECT_EQ(two.span.line(1).form.radius, 0.0);
  EXPECT_EQ(two.span.line(2).line_state, LineState::follows_survey_line);
}

}  // namespace
}  // namespace deckgeom
