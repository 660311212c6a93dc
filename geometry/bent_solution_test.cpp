#include "geometry/bent_solution.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "plan/angle_constants.hpp"
#include "geometry/along_line.hpp"
#include "geometry/crossing.hpp"
#include "plan/plan_line.hpp"
#include "geometry/taper_spiral.hpp"
#include "span/bents.hpp"
#include "span/long_lines_test_support.hpp"

namespace deckgeom {
namespace {

using testing::Card;
using testing::line_card;

// Hand geometry is compared to these.
constexpr double kFt = 1e-8;    // coordinates, stations, offsets and lengths, ft
constexpr double kRad = 1e-11;  // angles, rad
// A spiral's arc length is checked against the midpoint rule over the turning
// between the bents, whose own error is far below this, ft.
constexpr double kSpiralArcFt = 1e-6;

double deg(double d) { return d * DEG2RAD; }

// Radius of the one-degree curve of curve_alone() and curve_with_back(), ft.
const double kR = 100.0 / DEG2RAD;

struct XY {
  double x = 0.0, y = 0.0;
};
// The point at distance rho from the curve's centre (the origin) in direction angle_deg.
XY polar(double rho, double angle_deg) { return {rho * std::cos(deg(angle_deg)), rho * std::sin(deg(angle_deg))}; }

// Bent card of type SKEW: letter, STATION (columns 9-18), SKEW ANGLE DDDMMSSs
// (19-26), and the C column (2).
Card bent(const std::string& letter, const std::string& station, const std::string& skew = "",
          const std::string& c = "") {
  return Card(letter).at(2, c).at(5, "SKEW").at(9, station).at(19, skew);
}

struct Layout {
  AlignmentModel model;
  SpanState span;
};

// Enters the span phase on `model` and reads the line cards (with their END
// card) and the two bent cards that follow them.
Layout read_span(const AlignmentModel& model, const std::vector<Card>& cards) {
  Layout layout{model, {}};
  const std::string text = testing::deck(cards);
  const testing::StepResult run = testing::run_step(text, layout.model, [&](ProblemContext& p, AlignmentModel& m) {
    SpanContext ctx{m, layout.span};
    start_span_phase(ctx);
    read_lines(p, ctx);
    read_bents(p, ctx);
  });
  EXPECT_EQ(run.error_no, 0) << "the lines and bents of the test deck must be accepted";
  return layout;
}

// Reads the two bent cards of the next span with the same lines.
void read_next_bents(Layout& layout, const std::vector<Card>& cards) {
  const std::string text = testing::deck(cards);
  const testing::StepResult run = testing::run_step(text, layout.model, [&](ProblemContext& p, AlignmentModel& m) {
    SpanContext ctx{m, layout.span};
    read_bents(p, ctx);
  });
  EXPECT_EQ(run.error_no, 0) << "the bents of the test deck must be accepted";
}

// Runs the bent solution; the problem's error number, 0 when it went through.
int solve(Layout& layout) {
  try {
    solve_bents(layout.model, layout.span);
  } catch (const ProblemError& e) {
    return e.error_no();
  }
  return 0;
}

struct BentPoint {
  double x, y, sta, offset, skew_rad, radial_rad;
  int seg;
};

void expect_point(const LineBentPoint& got, const BentPoint& want) {
  EXPECT_NEAR(got.at.x, want.x, kFt);
  EXPECT_NEAR(got.at.y, want.y, kFt);
  EXPECT_NEAR(got.sta, want.sta, kFt);
  EXPECT_NEAR(got.offset, want.offset, kFt);
  EXPECT_NEAR(got.skew, want.skew_rad, kRad);
  EXPECT_NEAR(got.radial, want.radial_rad, kRad);
  EXPECT_EQ(got.seg, want.seg);
}

// A single tangent, stations increasing toward +X along Y = 10000 (station s
// at X = s − 1500), offsets positive toward +Y. The lines are fixed by the
// line cards themselves; a radial back bent at 1100 and an ahead bent at 1200
// skewed 30 degrees (direction 120 degrees).
TEST(BentSolution, StraightAlignmentLinesOnRadialAndSkewedBents) {
  Layout l = read_span(testing::tangent_alone(90.0),
                       {line_card(1, "CRD", "", "-6."), line_card(2, "ARC", "", "6."), line_card(3, "RLG", " 1", "2."),
                        line_card(4, "END"), bent("B", "1100."), bent("A", "1200.", "3000000")});
  ASSERT_EQ(solve(l), 0);

  // On the skewed bent a line at offset e lies (e / tan 120°) ahead of 1200.
  const double shift = 6.0 / std::tan(deg(60.0));
  const LongLine& crd = l.span.line(1);
  expect_point(crd.line_back, {-400.0, 9994.0, 1100.0, -6.0, deg(90.0), deg(90.0), 2});
  expect_point(crd.line_ahead, {-300.0 + shift, 9994.0, 1200.0 + shift, -6.0, deg(120.0), deg(90.0), 2});
  EXPECT_NEAR(crd.line_length, 100.0 + shift, kFt);
  EXPECT_EQ(crd.line_span_state, LineState::fixed_form);
  EXPECT_EQ(crd.form.kind, PlanKind::line_y_of_x);
  EXPECT_TRUE(crd.line_solved);

  const LongLine& arc = l.span.line(2);
  expect_point(arc.line_back, {-400.0, 10006.0, 1100.0, 6.0, deg(90.0), deg(90.0), 2});
  expect_point(arc.line_ahead, {-300.0 - shift, 10006.0, 1200.0 - shift, 6.0, deg(120.0), deg(90.0), 2});
  EXPECT_NEAR(arc.line_length, 100.0 - shift, kFt);

  // C column 0: the RLG line's points are line 1's moved 2 ft along line 1's
  // normal, at a crossing angle of 0, whatever the bent's skew.
  const LongLine& rlg = l.span.line(3);
  expect_point(rlg.line_back, {-400.0, 9996.0, 1100.0, -4.0, 0.0, deg(90.0), 2});
  expect_point(rlg.line_ahead, {-300.0 + shift, 9996.0, 1200.0 + shift, -4.0, 0.0, deg(90.0), 2});
  EXPECT_NEAR(rlg.line_length, 100.0 + shift, kFt);
  EXPECT_TRUE(rlg.line_solved);
}

// One curve of one degree about the origin (radial 91 degrees at 1400, 89
// at 1600), radial bents at 1400 and 1600.
TEST(BentSolution, SingleCurveChordAndConcentricCircle) {
  Layout l = read_span(testing::curve_alone(), {line_card(1, "CRD", "", "6."), line_card(2, "ARC", "", "-6."),
                                                line_card(3, "END"), bent("B", "1400."), bent("A", "1600.")});
  ASSERT_EQ(solve(l), 0);

  // The CRD becomes the chord between its points 6 ft outside the curve: a
  // line parallel to X (symmetric about the reference radial), its crossing
  // angles measured from the chord's direction.
  const LongLine& crd = l.span.line(1);
  const XY b = polar(kR + 6.0, 91.0), a = polar(kR + 6.0, 89.0);
  expect_point(crd.line_back, {b.x, b.y, 1400.0, 6.0, deg(91.0), HALFPI, 2});
  expect_point(crd.line_ahead, {a.x, a.y, 1600.0, 6.0, deg(89.0), HALFPI, 2});
  EXPECT_NEAR(crd.line_length, 2.0 * (kR + 6.0) * std::sin(deg(1.0)), kFt);
  EXPECT_EQ(crd.line_span_state, LineState::fixed_form);
  EXPECT_EQ(crd.form.kind, PlanKind::line_y_of_x);
  EXPECT_NEAR(crd.form.dir_angle, 0.0, kRad);
  EXPECT_NEAR(crd.form.coef_a, 0.0, kRad);
  EXPECT_NEAR(crd.form.coef_b, a.y, kFt);
  EXPECT_EQ(crd.line_state, LineState::follows_survey_line);  // the next span starts from the card's state again

  // The ARC is the circle of radius R − 6 about the centre: square crossings.
  const LongLine& arc = l.span.line(2);
  const XY bi = polar(kR - 6.0, 91.0), ai = polar(kR - 6.0, 89.0);
  expect_point(arc.line_back, {bi.x, bi.y, 1400.0, -6.0, 0.0, deg(91.0), 2});
  expect_point(arc.line_ahead, {ai.x, ai.y, 1600.0, -6.0, 0.0, deg(89.0), 2});
  EXPECT_NEAR(arc.line_length, deg(2.0) * (kR - 6.0), kFt);
  EXPECT_EQ(arc.line_span_state, LineState::fixed_form);
  EXPECT_EQ(arc.form.kind, PlanKind::circle);
}

// A back tangent from 500 to the P.C. at 1000 (radial 95 degrees, travel
// toward 5 degrees), then the one-degree curve: a CRD or ARC line at DR 6 on
// radial bents.
TEST(BentSolution, LinesFollowingTheSurveyLineThroughThePC) {
  const AlignmentModel model = testing::curve_with_back(0.0);
  // The survey line's point at station s on the back tangent, moved out by e.
  auto on_tangent = [](double s, double e) {
    const XY pc = polar(kR + e, 95.0);
    return XY{pc.x - (1000.0 - s) * std::cos(deg(5.0)), pc.y - (1000.0 - s) * std::sin(deg(5.0))};
  };

  {
    SCOPED_TRACE("CRD across the P.C.: the chord, skews from its direction");
    Layout l =
        read_span(model, {line_card(1, "CRD", "", "6."), line_card(2, "END"), bent("B", "900."), bent("A", "1100.")});
    ASSERT_EQ(solve(l), 0);
    const XY b = on_tangent(900.0, 6.0), a = polar(kR + 6.0, 94.0);
    const double psi = std::atan((a.y - b.y) / (a.x - b.x));
    const LongLine& crd = l.span.line(1);
    expect_point(crd.line_back, {b.x, b.y, 900.0, 6.0, deg(95.0) - psi, psi + HALFPI, 1});
    expect_point(crd.line_ahead, {a.x, a.y, 1100.0, 6.0, deg(94.0) - psi, psi + HALFPI, 2});
    EXPECT_NEAR(crd.line_length, std::hypot(a.x - b.x, a.y - b.y), kFt);
    EXPECT_EQ(crd.line_span_state, LineState::fixed_form);
    EXPECT_NEAR(crd.form.dir_angle, psi, kRad);
  }
  {
    SCOPED_TRACE("ARC across the P.C.: keeps following, length by station pieces");
    Layout l =
        read_span(model, {line_card(1, "ARC", "", "6."), line_card(2, "END"), bent("B", "900."), bent("A", "1100.")});
    ASSERT_EQ(solve(l), 0);
    const XY b = on_tangent(900.0, 6.0), a = polar(kR + 6.0, 94.0);
    const LongLine& arc = l.span.line(1);
    expect_point(arc.line_back, {b.x, b.y, 900.0, 6.0, deg(90.0), deg(95.0), 1});
    expect_point(arc.line_ahead, {a.x, a.y, 1100.0, 6.0, 0.0, deg(94.0), 2});
    EXPECT_NEAR(arc.line_length, 100.0 + 100.0 * (kR + 6.0) / kR, kFt);
    EXPECT_EQ(arc.line_span_state, LineState::follows_survey_line);
  }
  {
    SCOPED_TRACE("ARC with both points in the curve: the circle of this span");
    Layout l =
        read_span(model, {line_card(1, "ARC", "", "6."), line_card(2, "END"), bent("B", "1100."), bent("A", "1200.")});
    ASSERT_EQ(solve(l), 0);
    const LongLine& arc = l.span.line(1);
    EXPECT_EQ(arc.line_span_state, LineState::fixed_form);
    EXPECT_EQ(arc.form.kind, PlanKind::circle);
    EXPECT_NEAR(arc.form.coef_a, 0.0, kFt);
    EXPECT_NEAR(arc.form.coef_b, 0.0, kFt);
    EXPECT_NEAR(arc.form.radius, kR + 6.0, kFt);
    EXPECT_NEAR(arc.form.radius_sq, (kR + 6.0) * (kR + 6.0), 1e-6);
    EXPECT_NEAR(arc.line_length, deg(1.0) * (kR + 6.0), kFt);
  }
  {
    SCOPED_TRACE("ARC with both points on the back tangent: a chord along it");
    Layout l =
        read_span(model, {line_card(1, "ARC", "", "6."), line_card(2, "END"), bent("B", "700."), bent("A", "800.")});
    ASSERT_EQ(solve(l), 0);
    const XY b = on_tangent(700.0, 6.0), a = on_tangent(800.0, 6.0);
    const LongLine& arc = l.span.line(1);
    expect_point(arc.line_back, {b.x, b.y, 700.0, 6.0, deg(90.0), deg(95.0), 1});
    expect_point(arc.line_ahead, {a.x, a.y, 800.0, 6.0, deg(90.0), deg(95.0), 1});
    EXPECT_EQ(arc.line_span_state, LineState::fixed_form);
    EXPECT_EQ(arc.form.kind, PlanKind::line_y_of_x);
    EXPECT_NEAR(arc.form.dir_angle, deg(5.0), kRad);
    EXPECT_NEAR(arc.line_length, 100.0, kFt);
  }
}

// Line 1, an RLG at DR 3 from line 2, is listed before it; line 2 is a CRD at
// DR 6 on the one-degree curve, the chord parallel to X between its points at
// 91 and 89 degrees. Each bent's C column places line 1 radially from line
// 2's point (0) or crosses it as the line 9 ft off the survey line (1).
TEST(BentSolution, RlgLineBeforeItsReferenceUnderEachBentsRule) {
  const XY ref_b = polar(kR + 6.0, 91.0), ref_a = polar(kR + 6.0, 89.0);
  const XY radial_b{ref_b.x, ref_b.y + 3.0}, radial_a{ref_a.x, ref_a.y + 3.0};  // 3 ft along the chord's normal
  const XY own_b = polar(kR + 9.0, 91.0), own_a = polar(kR + 9.0, 89.0);
  struct Case {
    const char* name;
    const char* back_c;
    const char* ahead_c;
    XY back, ahead;
    bool back_kept, ahead_kept;  // crossing angle 0 kept from a radial placement
  };
  const Case cases[] = {
      {"radial on both bents", "0", "0", radial_b, radial_a, true, true},
      {"a line of its own on both bents", "1", "1", own_b, own_a, false, false},
      {"radial on the back bent only", "0", "1", radial_b, own_a, true, false},
      {"radial on the ahead bent only", "1", "0", own_b, radial_a, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Layout l = read_span(testing::curve_alone(),
                         {line_card(1, "RLG", " 2", "3."), line_card(2, "CRD", "", "6."), line_card(3, "END"),
                          bent("B", "1400.", "", c.back_c), bent("A", "1600.", "", c.ahead_c)});
    ASSERT_EQ(solve(l), 0);
    const LongLine& rlg = l.span.line(1);
    const LongLine& ref = l.span.line(2);
    EXPECT_NEAR(ref.line_back.at.x, ref_b.x, kFt);
    EXPECT_NEAR(ref.line_back.at.y, ref_b.y, kFt);
    EXPECT_TRUE(ref.line_solved);
    EXPECT_TRUE(rlg.line_solved);

    // Line 1 becomes the chord through its own two points, like its reference.
    EXPECT_NEAR(rlg.line_back.at.x, c.back.x, kFt);
    EXPECT_NEAR(rlg.line_back.at.y, c.back.y, kFt);
    EXPECT_NEAR(rlg.line_ahead.at.x, c.ahead.x, kFt);
    EXPECT_NEAR(rlg.line_ahead.at.y, c.ahead.y, kFt);
    const double psi = std::atan((c.ahead.y - c.back.y) / (c.ahead.x - c.back.x));
    EXPECT_EQ(rlg.line_span_state, LineState::fixed_form);
    EXPECT_NEAR(rlg.form.dir_angle, psi, kRad);
    EXPECT_NEAR(rlg.line_back.skew, c.back_kept ? 0.0 : deg(91.0) - psi, kRad);
    EXPECT_NEAR(rlg.line_ahead.skew, c.ahead_kept ? 0.0 : deg(89.0) - psi, kRad);
    EXPECT_NEAR(rlg.line_length, std::hypot(c.ahead.x - c.back.x, c.ahead.y - c.back.y), kFt);
  }
}

// Line 2 is an STP line at DR 12 from station 1300 of the one-degree curve
// with no taper: the straight line 12 ft outside the survey line there, along
// the direction of travel (2 degrees). Lines 1, 3 and 4, listed around it,
// are its parallels at the combined offset 15: through that offset's point on
// the back bent at 1400 (PIB), on the ahead bent at 1500 (PIA, on the Y
// axis), or 3 ft off it (PAR). Line 5 is an RLG line 3 ft off it, placed
// radially (C columns 0). Radial bents.
TEST(BentSolution, LinesGivenByAStraightReferenceLine) {
  Layout l = read_span(testing::curve_alone(),
                       {line_card(1, "PIB", " 2", "3."), line_card(2, "STP", "", "12.", "1300.", "0."),
                        line_card(3, "PIA", " 2", "3."), line_card(4, "PAR", " 2", "3."),
                        line_card(5, "RLG", " 2", "3."), line_card(6, "END"), bent("B", "1400."), bent("A", "1500.")});
  ASSERT_EQ(solve(l), 0);
  const double slope = std::tan(deg(2.0));
  const XY q = polar(kR + 12.0, 92.0);
  const double b2 = q.y - slope * q.x;

  // PIB: through the point 15 ft out on the back bent; it meets the ahead
  // bent (the Y axis) at its intercept.
  const XY p = polar(kR + 15.0, 91.0);
  const double b1 = p.y - slope * p.x;
  const LongLine& pib = l.span.line(1);
  EXPECT_EQ(pib.line_span_state, LineState::fixed_form);
  EXPECT_EQ(pib.form.kind, PlanKind::line_y_of_x);
  EXPECT_NEAR(pib.form.coef_a, slope, kRad);
  EXPECT_NEAR(pib.form.coef_b, b1, kFt);
  EXPECT_NEAR(pib.form.dir_angle, deg(2.0), kRad);
  expect_point(pib.line_back, {p.x, p.y, 1400.0, 15.0, deg(89.0), deg(92.0), 2});
  expect_point(pib.line_ahead, {0.0, b1, 1500.0, b1 - kR, deg(88.0), deg(92.0), 2});
  EXPECT_NEAR(pib.line_length, std::hypot(p.x, b1 - p.y), kFt);
  EXPECT_TRUE(pib.line_solved);

  // PIA: through (0, R + 15); PAR: line 2's intercept moved 3 ft normal to it.
  EXPECT_NEAR(l.span.line(3).form.coef_b, kR + 15.0, kFt);
  EXPECT_NEAR(l.span.line(4).form.coef_b, b2 + 3.0 / std::cos(deg(2.0)), kFt);
  EXPECT_EQ(l.span.line(4).line_span_state, LineState::fixed_form);

  // RLG: line 2's bent points (on the radial through the origin at 91
  // degrees, and on the Y axis) moved 3 ft along line 2's normal (92
  // degrees), which stays its radial direction on both bents.
  const double t = b2 / (std::sin(deg(91.0)) - slope * std::cos(deg(91.0)));
  const XY n3 = polar(3.0, 92.0);
  const XY rb{t * std::cos(deg(91.0)) + n3.x, t * std::sin(deg(91.0)) + n3.y}, ra{n3.x, b2 + n3.y};
  const LongLine& rlg = l.span.line(5);
  EXPECT_NEAR(rlg.line_back.at.x, rb.x, kFt);
  EXPECT_NEAR(rlg.line_back.at.y, rb.y, kFt);
  EXPECT_NEAR(rlg.line_back.radial, deg(92.0), kRad);
  EXPECT_NEAR(rlg.line_back.skew, 0.0, kRad);
  EXPECT_NEAR(rlg.line_ahead.at.x, ra.x, kFt);
  EXPECT_NEAR(rlg.line_ahead.at.y, ra.y, kFt);
  EXPECT_NEAR(rlg.line_ahead.radial, deg(92.0), kRad);
  EXPECT_NEAR(rlg.line_ahead.skew, 0.0, kRad);
  EXPECT_NEAR(rlg.line_length, std::hypot(ra.x - rb.x, ra.y - rb.y), kFt);
}

// A taper spiral (CTP) 6 ft outside the one-degree curve at its anchor
// station 1400, whose radius grows 1 ft per 100 ft of the survey line (|a| =
// R / 100 ft per radian, so 1 ft per degree), and an RLG line 2 ft outside
// it placed radially (C columns 0). Bents radial at 1450 and 1600.
// A COS line of radius R through the survey point at 1500 on the one-degree
// curve (centre (0, kR - R), radius |R|), and an RLG line 3 ft outside it on
// radial bents at 1490 and 1510: the circle of radius |R + 3| about the same
// centre, 57 ft for R = -60 (bending against the survey curve) and 63 ft for
// R = 60. Its bent points, its points along it and its radially placed
// T-line points all lie on that circle.
TEST(BentSolution, RadialRlgLineOfACircleLiesOnItsOwnCircle) {
  for (const double radius : {-60.0, 60.0}) {
    SCOPED_TRACE(radius);
    Layout l = read_span(testing::curve_alone(), {line_card(1, "COS", "", "0.", "1500.", radius < 0.0 ? "-60." : "60."),
                                                  line_card(2, "RLG", " 1", "3."), line_card(3, "END"),
                                                  bent("B", "1490."), bent("A", "1510.")});
    ASSERT_EQ(solve(l), 0);
    const double cy = kR - radius;
    const double own = std::fabs(radius + 3.0);
    const LongLine& cos_line = l.span.line(1);
    const LongLine& rlg = l.span.line(2);
    for (const Bent b : {Bent::back, Bent::ahead}) {
      // The radial bent through the origin at phi crosses the COS circle
      // where s·(cos phi, sin phi) lies |R| from the centre; of the two
      // crossings the one next to the survey curve.
      const double phi = deg(b == Bent::back ? 90.1 : 89.9);
      const double cu = cy * std::sin(phi);
      const double root = std::sqrt(cu * cu - cy * cy + radius * radius);
      const double s = std::fabs(cu - root - kR) < std::fabs(cu + root - kR) ? cu - root : cu + root;
      const XY q{s * std::cos(phi), s * std::sin(phi)};
      const LineBentPoint& on_cos = cos_line.on_bent(b);
      EXPECT_NEAR(on_cos.at.x, q.x, kFt);
      EXPECT_NEAR(on_cos.at.y, q.y, kFt);
      // The RLG point: on the line's own circle, on the same radial from the
      // centre as the COS point.
      const double ux = q.x / std::fabs(radius), uy = (q.y - cy) / std::fabs(radius);
      const LineBentPoint& on_rlg = rlg.on_bent(b);
      EXPECT_NEAR(on_rlg.at.x, own * ux, kFt);
      EXPECT_NEAR(on_rlg.at.y, cy + own * uy, kFt);
      EXPECT_EQ(on_rlg.skew, 0.0);
    }
    // Its length: the turn from the ahead point's radial to the back point's,
    // the small angle between the two, times the signed radius R + 3.
    const double ax = rlg.line_ahead.at.x, ay = rlg.line_ahead.at.y - cy;
    const double bx = rlg.line_back.at.x, by = rlg.line_back.at.y - cy;
    const double turn = std::atan2(ax * by - ay * bx, ax * bx + ay * by);
    EXPECT_NEAR(rlg.line_length, turn * (radius + 3.0), kFt);
    EXPECT_GT(rlg.line_length, 0.0);

    // The line passes through its own bent points: its whole length along
    // it from the back bent is its ahead-bent point.
    const LineAlong rlg_along{NumberedLine{2, rlg}, &cos_line};
    const SpanPoint end = point_along(l.model, rlg_along, rlg.line_length);
    EXPECT_NEAR(end.at.x, rlg.line_ahead.at.x, kFt);
    EXPECT_NEAR(end.at.y, rlg.line_ahead.at.y, kFt);

    // A radial T-line at 1500 (the Y axis): the COS line touches the survey
    // curve there, and the RLG line's point lies 3 ft outside it whichever
    // way the COS circle bends, at its distance along the line.
    l.span.tline(1).form = make_line(0.0, 0.0, HALFPI);
    const SpanPoint ref =
        cross_line(l.model, transverse_of(l.span.tline(1), 1), NumberedLine{1, cos_line}, NumberedLine{2, rlg});
    EXPECT_NEAR(ref.at.y, kR, kFt);
    const SpanPoint p = radial_offset_point(l.model, rlg_along, ref);
    EXPECT_NEAR(p.at.x, 0.0, kFt);
    EXPECT_NEAR(p.at.y, kR + 3.0, kFt);
    EXPECT_NEAR(p.sta, 1500.0, kFt);
    EXPECT_NEAR(p.offset, 3.0, kFt);
    const SpanPoint along = point_along(l.model, rlg_along, p.dist);
    EXPECT_NEAR(along.at.x, p.at.x, kFt);
    EXPECT_NEAR(along.at.y, p.at.y, kFt);
  }
}

TEST(BentSolution, TaperSpiralAnchorMovesToTheBackBent) {
  Layout l =
      read_span(testing::curve_alone(), {line_card(1, "CTP", "", "6.", "1400.", "1."), line_card(2, "RLG", " 1", "2."),
                                         line_card(3, "END"), bent("B", "1450."), bent("A", "1600.")});
  const double a = kR / 100.0;
  const double s_anchor = l.span.line(1).spiral.s0_ft;
  ASSERT_EQ(solve(l), 0);
  // Arc length of the spiral over `turn_deg` of turning about a mid radius.
  auto arc = [a](double turn_deg, double mid_radius) { return deg(turn_deg) * std::hypot(mid_radius, a); };

  const LongLine& ctp = l.span.line(1);
  const XY b = polar(kR + 6.5, 90.5), f = polar(kR + 8.0, 89.0);
  expect_point(ctp.line_back, {b.x, b.y, 1450.0, 6.5, 0.0, deg(90.5), 2});
  expect_point(ctp.line_ahead, {f.x, f.y, 1600.0, 8.0, 0.0, deg(89.0), 2});
  EXPECT_NEAR(ctp.spiral.r0_ft, kR + 6.5, kFt);
  EXPECT_NEAR(ctp.spiral.theta0_rad, deg(90.5), kRad);
  EXPECT_NEAR(ctp.spiral.s0_ft - s_anchor, arc(0.5, kR + 6.25), kSpiralArcFt);
  EXPECT_NEAR(ctp.line_length, arc(1.5, kR + 7.25), kSpiralArcFt);
  EXPECT_EQ(ctp.line_span_state, LineState::taper_spiral);
  EXPECT_EQ(ctp.spiral.seg, kMainSeg);

  const LongLine& rlg = l.span.line(2);
  const XY rb = polar(kR + 8.5, 90.5), rf = polar(kR + 10.0, 89.0);
  expect_point(rlg.line_back, {rb.x, rb.y, 1450.0, 8.5, 0.0, deg(90.5), 2});
  expect_point(rlg.line_ahead, {rf.x, rf.y, 1600.0, 10.0, 0.0, deg(89.0), 2});
  EXPECT_NEAR(rlg.spiral.r0_ft, kR + 8.5, kFt);
  EXPECT_NEAR(rlg.spiral.s0_ft, spiral_length(a, kR + 8.5), kFt);
  EXPECT_NEAR(rlg.line_length, arc(1.5, kR + 9.25), kSpiralArcFt);
}

// Two spans with the same lines on the one-degree curve: a CRD at DR 6 and a
// taper spiral 6 ft outside the curve at 1400 growing 1 ft per degree. The
// second span's chord is built afresh from the card's state, and the spiral
// is followed on from the first span's back bent.
TEST(BentSolution, NextSpanStartsFromTheLinesAsRead) {
  Layout l =
      read_span(testing::curve_alone(), {line_card(1, "CRD", "", "6."), line_card(2, "CTP", "", "6.", "1400.", "1."),
                                         line_card(3, "END"), bent("B", "1400."), bent("A", "1450.")});
  const double a = kR / 100.0;
  const double s_anchor = l.span.line(2).spiral.s0_ft;
  ASSERT_EQ(solve(l), 0);
  read_next_bents(l, {bent("B", "1500."), bent("A", "1600.")});
  ASSERT_EQ(solve(l), 0);

  const LongLine& crd = l.span.line(1);
  const XY b = polar(kR + 6.0, 90.0), f = polar(kR + 6.0, 89.0);
  EXPECT_NEAR(crd.line_back.at.x, b.x, kFt);
  EXPECT_NEAR(crd.line_back.at.y, b.y, kFt);
  EXPECT_NEAR(crd.line_ahead.at.x, f.x, kFt);
  EXPECT_NEAR(crd.line_ahead.at.y, f.y, kFt);
  EXPECT_NEAR(crd.form.dir_angle, -deg(0.5), kRad);

  const LongLine& ctp = l.span.line(2);
  EXPECT_NEAR(ctp.line_back.sta, 1500.0, kFt);
  EXPECT_NEAR(ctp.line_back.offset, 7.0, kFt);
  EXPECT_NEAR(ctp.spiral.r0_ft, kR + 7.0, kFt);
  EXPECT_NEAR(ctp.spiral.theta0_rad, deg(90.0), kRad);
  EXPECT_NEAR(ctp.spiral.s0_ft - s_anchor, deg(1.0) * std::hypot(kR + 6.5, a), kSpiralArcFt);
  EXPECT_NEAR(ctp.line_ahead.offset, 8.0, kFt);
  EXPECT_NEAR(ctp.line_length, deg(1.0) * std::hypot(kR + 7.5, a), kSpiralArcFt);
}

TEST(BentSolution, ErrorCases) {
  struct Case {
    const char* name;
    AlignmentModel model;
    std::vector<Card> lines;                 // with the END card
    std::function<void(SpanState&)> change;  // tables a card cannot give
    int error_no;
  };
  const auto curve = testing::curve_alone();
  const auto tangent = testing::tangent_alone(90.0);
  auto rules = [](int back, int ahead) {
    return [back, ahead](SpanState& s) {
      s.tline(kBackBentEntry).tl_rlg_rule = back;
      s.tline(kAheadBentEntry).tl_rlg_rule = ahead;
    };
  };
  const std::vector<Card> crd_and_rlg{line_card(1, "CRD", "", "6."), line_card(2, "RLG", " 1", "3."),
                                      line_card(3, "END")};
  const Case cases[] = {
      {"a reference line that refers to another line, though fixed by the cards",
       tangent,
       {line_card(1, "CRD"), line_card(2, "RLG", " 1", "2."), line_card(3, "RLG", " 2", "2."), line_card(4, "END")},
       nullptr,
       8},
      {"a parallel of a circular line",
       curve,
       {line_card(1, "COS", "", "", "1500.", "500."), line_card(2, "PAR", " 1", "3."), line_card(3, "END")},
       nullptr,
       8},
      {"an RLG line with a negative rule on the back bent", curve, crd_and_rlg, rules(-1, 0), 10},
      {"a negative rule on the ahead bent after a line crossing", curve, crd_and_rlg, rules(1, -1), 10},
      {"a negative rule on the ahead bent after a radial point", curve, crd_and_rlg, rules(0, -1), 16},
      {"a negative rule without an RLG line is never examined",
       curve,
       {line_card(1, "CRD"), line_card(2, "END")},
       rules(-1, -1),
       0},
      {"a bent that misses a circular line",
       curve,
       {line_card(1, "COS", "", "", "1500.", "10."), line_card(2, "END")},
       nullptr,
       15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Card> cards = c.lines;
    cards.push_back(bent("B", "1400."));
    cards.push_back(bent("A", "1600."));
    Layout l = read_span(c.model, cards);
    if (c.change) c.change(l.span);
    EXPECT_EQ(solve(l), c.error_no);
  }
}

}  // namespace
}  // namespace deckgeom
