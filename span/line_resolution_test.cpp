#include "span/line_resolution.hpp"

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

const double kR1 = 100.0 / DEG2RAD;  // radius of the one-degree curve, ft

// Each line's state as a code: -1 left to the bents, 0 fixed, k > 0 a taper
// spiral about the centre of segment k.
std::vector<int> states(const SpanState& span) {
  std::vector<int> s;
  for (int n = 1; n <= span.num_lines; ++n) {
    const LongLine& l = span.line(n);
    switch (l.line_state) {
      case LineState::follows_survey_line:
        s.push_back(-1);
        break;
      case LineState::fixed_form:
        s.push_back(0);
        break;
      case LineState::taper_spiral:
        s.push_back(l.spiral.seg);
        break;
    }
  }
  return s;
}

TEST(LineResolution, TwoSweepsResolveReferencesListedBeforeTheirLines) {
  struct Case {
    const char* name;
    AlignmentModel model;
    std::vector<Card> cards;
    std::vector<int> states;
  };
  const Case cases[] = {
      // Line 2 becomes fixed in the first sweep after line 1 was looked at.
      {"PAR 1 -> CRD 2 on one tangent",
       tangent_alone(120.0),
       {line_card(1, "PAR", " 2", "3."), line_card(2, "CRD", "", "12."), line_card(3, "END")},
       {0, 0}},
      {"PAR 1 -> 2 -> 3 -> CRD 4 on one tangent",
       tangent_alone(120.0),
       {line_card(1, "PAR", " 2", "1."), line_card(2, "PAR", " 3", "1."), line_card(3, "PAR", " 4", "1."),
        line_card(4, "CRD"), line_card(5, "END")},
       {-1, -1, 0, 0}},
      {"PAR listed after its reference: one sweep",
       tangent_alone(120.0),
       {line_card(1, "CRD"), line_card(2, "PAR", " 1", "1."), line_card(3, "PAR", " 2", "1."),
        line_card(4, "PAR", " 3", "1."), line_card(5, "END")},
       {0, 0, 0, 0}},
      // A COR line is fixed when read, so an RLG before it resolves at once.
      {"RLG 1 -> 2 -> COR 3 on a curve",
       curve_alone(),
       {line_card(1, "RLG", " 2", "1."), line_card(2, "RLG", " 3", "1."), line_card(3, "COR", "", "", "", "1.", "2."),
        line_card(4, "END")},
       {0, 0, 0}},
      {"RLG 1 -> 2 -> 3 -> COR 4 on a curve",
       curve_alone(),
       {line_card(1, "RLG", " 2", "1."), line_card(2, "RLG", " 3", "1."), line_card(3, "RLG", " 4", "1."),
        line_card(4, "COR", "", "", "", "1.", "2."), line_card(5, "END")},
       {-1, 0, 0, 0}},
      {"RLG of a line that waits for the bents",
       curve_alone(),
       {line_card(1, "CRD"), line_card(2, "RLG", " 1", "4."), line_card(3, "END")},
       {-1, -1}},
      // With end segments, lines given from the survey line or a straight
      // reference wait for the bents, even when the reference is fixed.
      {"PAR, PIA, PIB of a COR line beside a back tangent",
       curve_with_back(0.0),
       {line_card(1, "COR", "", "", "", "1.", "2."), line_card(2, "PAR", " 1", "1."), line_card(3, "PIA", " 1", "1."),
        line_card(4, "PIB", " 1", "1."), line_card(5, "RLG", " 1", "1."), line_card(6, "END")},
       {0, -1, -1, -1, 0}},
      {"PAR of a COR line on one curve",
       curve_alone(),
       {line_card(1, "COR", "", "", "", "1.", "2."), line_card(2, "PAR", " 1", "1."), line_card(3, "END")},
       {0, -1}},
  };
  for (const Case& c : cases) {
    const auto run = run_lines(c.model, c.cards);
    ASSERT_EQ(run.step.error_no, 0) << c.name;
    EXPECT_EQ(states(run.span), c.states) << c.name;
  }
}

TEST(LineResolution, ParallelsOnOneTangentAddTheirOffsets) {
  // Travel at 30 degrees, line Y = A·X + B; parallels move B by d·√(A² + 1).
  const AlignmentModel tangent = tangent_alone(120.0);
  const PlanForm& main = tangent.segment(kMainSeg).form;
  const auto run = run_lines(
      tangent, {line_card(1, "PAR", " 2", "3."), line_card(2, "CRD", "", "12."), line_card(3, "PIA", " 2", "-2."),
                line_card(4, "PIB", " 5", "1."), line_card(5, "PAR", " 1", "1."), line_card(6, "END")});
  ASSERT_EQ(run.step.error_no, 0);
  struct Expected {
    int n;
    double offset_ft;  // from the survey line
  };
  // PIA and PIB add their reference's DR whatever its state: line 5 is still
  // open when line 4 is examined in the first sweep.
  const Expected lines[] = {{1, 15.0}, {2, 12.0}, {3, 10.0}, {4, 2.0}, {5, 16.0}};
  for (const Expected& e : lines) {
    const LongLine& l = run.span.line(e.n);
    EXPECT_EQ(l.line_state, LineState::fixed_form) << e.n;
    EXPECT_EQ(l.line_kind, main.kind) << e.n;
    EXPECT_EQ(l.form.coef_a, main.coef_a) << e.n;
    EXPECT_NEAR(l.form.coef_b, main.coef_b + e.offset_ft * main.slope_norm, 1e-9) << e.n;
    EXPECT_EQ(l.form.slope_norm, main.slope_norm) << e.n;
    EXPECT_EQ(l.form.dir_angle, main.dir_angle) << e.n;
    EXPECT_EQ(l.form.dir_cos, main.dir_cos) << e.n;
    EXPECT_EQ(l.form.dir_sin, main.dir_sin) << e.n;
  }
}

TEST(LineResolution, RelativeLinesTakeTheShapeOfTheirReference) {
  const double theta = 89.0 * DEG2RAD;  // radial of the one-degree curve at 1600
  const auto run =
      run_lines(curve_alone(), {line_card(1, "RLG", " 2", "-4."), line_card(2, "COS", "", "20.", "1600.", "50."),
                                line_card(3, "RLG", " 4", "5."), line_card(4, "CTP", "", "6.", "1600.", "2."),
                                line_card(5, "RLG", " 6", "5."), line_card(6, "CTP", "", "6.", "1600.", "-2."),
                                line_card(7, "RLG", " 8", "2."), line_card(8, "COR", "", "0.", "2.", "-4.", "0."),
                                line_card(9, "END")});
  ASSERT_EQ(run.step.error_no, 0);

  // Concentric with the COS circle, 4 ft nearer its centre.
  const LongLine& circle = run.span.line(1);
  EXPECT_EQ(circle.line_state, LineState::fixed_form);
  EXPECT_EQ(circle.line_kind, PlanKind::circle);
  EXPECT_NEAR(circle.form.coef_a, (kR1 - 30.0) * std::cos(theta), 1e-8);
  EXPECT_NEAR(circle.form.coef_b, (kR1 - 30.0) * std::sin(theta), 1e-8);
  EXPECT_EQ(circle.form.radius, 46.0);
  EXPECT_EQ(circle.form.radius_sq, 46.0 * 46.0);

  // Taper spirals with the reference's taper and anchor radial, radius
  // greater by 5 ft away from the centre: r0 moves by d·sign(a).
  struct Spiral {
    int n;
    double a, r0;
  };
  const Spiral spirals[] = {{3, kR1 * 0.02, kR1 + 11.0}, {5, -kR1 * 0.02, -(kR1 + 11.0)}};
  for (const Spiral& s : spirals) {
    const LongLine& l = run.span.line(s.n);
    EXPECT_EQ(l.line_state, LineState::taper_spiral) << s.n;
    EXPECT_EQ(l.spiral.seg, kMainSeg) << s.n;
    EXPECT_EQ(l.line_kind, PlanKind::circle) << s.n;
    EXPECT_NEAR(l.spiral.a_ft_per_rad, s.a, 1e-10) << s.n;
    EXPECT_NEAR(l.spiral.r0_ft, s.r0, 1e-9) << s.n;
    EXPECT_NEAR(l.spiral.theta0_rad, theta, 1e-12) << s.n;
    const double u = s.r0 / s.a;
    const double s0 = 0.5 * s.a * (u * std::sqrt(1.0 + u * u) + std::asinh(u));
    EXPECT_NEAR(l.spiral.s0_ft, s0, 1e-9 * std::fabs(s0)) << s.n;
  }

  // Parallel to the COR line Y = 0.5·X + 2 through (0, 2), 2 ft toward greater Y.
  const LongLine& par = run.span.line(7);
  EXPECT_EQ(par.line_state, LineState::fixed_form);
  EXPECT_EQ(par.line_kind, PlanKind::line_y_of_x);
  EXPECT_NEAR(par.form.coef_a, 0.5, 1e-15);
  EXPECT_NEAR(par.form.coef_b, 2.0 + 2.0 * std::sqrt(1.25), 1e-12);
  EXPECT_NEAR(par.form.dir_angle, std::atan(0.5), 1e-15);
  EXPECT_EQ(par.form.radius, 0.0);
}

int error_of(const AlignmentModel& model, const std::vector<Card>& cards) {
  return run_lines(model, cards).step.error_no;
}

TEST(LineResolution, ReferencesThatCannotBeResolved) {
  // A PAR line needs a direction to run parallel to: a circle has none.
  EXPECT_EQ(error_of(tangent_alone(120.0), {line_card(1, "COS", "", "20.", "1600.", "50."),
                                            line_card(2, "PAR", " 1", "3."), line_card(3, "END")}),
            8);
  EXPECT_EQ(error_of(tangent_alone(120.0), {line_card(1, "PAR", " 2", "3."), line_card(2, "RLG", " 3", "1."),
                                            line_card(3, "COS", "", "20.", "1600.", "50."), line_card(4, "END")}),
            8);
  // The same PAR line beside end segments is left for the bents.
  EXPECT_EQ(error_of(curve_with_back(0.0), {line_card(1, "COS", "", "20.", "1600.", "50."),
                                            line_card(2, "PAR", " 1", "3."), line_card(3, "END")}),
            0);

  // A PAR line of a taper spiral on one tangent (a table no card set can
  // build there, since a spiral needs a curve).
  AlignmentModel tangent = tangent_alone(120.0);
  SpanState span;
  span.side_segs = 1;
  span.num_lines = 2;
  const auto set_line = [&](int n, const char* type, int ref, LineState state, PlanKind kind, double taper) {
    LongLine& l = span.line(n);
    l.line_type = type;
    l.type = *parse_keyword(Word(type), kLineTypeWords).meaning;
    l.line_ref = ref;
    l.line_dr = 3.0;
    l.line_state = state;
    l.line_kind = l.form.kind = kind;
    l.spiral = {.seg = kMainSeg, .a_ft_per_rad = taper};
  };
  set_line(1, "PAR", 2, LineState::follows_survey_line, PlanKind::line_y_of_x, 0.0);
  set_line(2, "RLG", 1, LineState::taper_spiral, PlanKind::circle, 100.0);
  SpanContext ctx{tangent, span};
  const auto error_no = [&] {
    try {
      resolve_line_references(ctx);
    } catch (const ProblemError& e) {
      return e.error_no();
    }
    return 0;
  };
  EXPECT_EQ(error_no(), 8);
  span.num_lines = 31;
  EXPECT_EQ(error_no(), 16);
}

}  // namespace
}  // namespace deckgeom
