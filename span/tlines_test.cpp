#include "span/tlines.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "alignment/alignment_test_support.hpp"
#include "plan/angle_constants.hpp"
#include "cards/keywords.hpp"
#include "geometry/bent_solution.hpp"
#include "alignment/plan_alignment_test_support.hpp"
#include "span/bents.hpp"
#include "span/long_lines.hpp"
#include "span/long_lines_test_support.hpp"

namespace deckgeom {
namespace {

using testing::sized;

using testing::blanks;
using testing::Card;
using testing::deck;
using testing::report_bytes;
using testing::run_step;
using testing::StepResult;

// Hand geometry is compared to this, ft or rad.
constexpr double kTol = 1e-9;

double deg(double d) { return d * DEG2RAD; }
const double kRoot3 = std::sqrt(3.0);

// The span every test works on. The survey line is the tangent Y = 10000,
// travelled toward +X, station s at X = s − 1500, radial direction +90
// degrees. The back bent is the radial line at 1200 (X = −300); the ahead bent
// crosses at 1300 with a skew of 30 degrees (direction 120 degrees through
// (−200, 10000)). Girder lines, filled in as the bent solution leaves them:
//   1: Y = 10010 toward +X, from X = −300 to −200 − 10/√3;
//   2: Y = 9990 toward +X, from X = −300 to −200 + 10/√3;
//   3: a circle of radius 500 about (−250, 9510), its back point on radial 90° + 0.1 rad.
const double kLength1 = 100.0 - 10.0 / kRoot3;
const double kLength2 = 100.0 + 10.0 / kRoot3;

LineBentPoint bent_point(double x, double y, double radial) {
  LineBentPoint p;
  p.at.x = x;
  p.at.y = y;
  p.sta = 1500.0 + x;
  p.offset = y - 10000.0;
  p.radial = radial;
  p.seg = kMainSeg;
  return p;
}

LongLine straight_girder(double y, double ahead_x) {
  LongLine line;
  line.line_type = kw::cor;
  line.type = LineType::two_points;
  line.line_state = LineState::fixed_form;
  line.line_kind = PlanKind::line_y_of_x;
  line.form = PlanForm{.kind = PlanKind::line_y_of_x,
                       .coef_a = 0.0,
                       .coef_b = y,
                       .dir_angle = 0.0,
                       .dir_cos = 1.0,
                       .dir_sin = 0.0,
                       .slope_norm = 1.0};
  line.line_span_state = LineState::fixed_form;
  line.line_solved = true;
  line.line_length = ahead_x + 300.0;
  line.line_back = bent_point(-300.0, y, HALFPI);
  line.line_ahead = bent_point(ahead_x, y, HALFPI);
  return line;
}

LongLine circular_girder() {
  LongLine line;
  line.line_type = kw::cos;
  line.type = LineType::own_circle;
  line.line_state = LineState::fixed_form;
  line.line_kind = PlanKind::circle;
  line.form = PlanForm{.coef_a = -250.0, .coef_b = 9510.0, .radius = 500.0, .radius_sq = 250000.0};
  line.line_span_state = LineState::fixed_form;
  line.line_solved = true;
  line.line_length = 100.0;
  const double theta = HALFPI + 0.1;
  line.line_back = bent_point(-250.0 + 500.0 * std::cos(theta), 9510.0 + 500.0 * std::sin(theta), theta);
  return line;
}

AlignmentModel survey() { return test_alignments::single_tangent(90.0); }

// Bent card: letter, TYPE (columns 5-8), STATION (9-18), SKEW ANGLE (19-26),
// STA./NORM. (27-36).
Card bent(const std::string& letter, const std::string& type, const std::string& station,
          const std::string& skew = "") {
  return Card(letter).at(5, type).at(9, station).at(19, skew);
}

SpanState span_with_bents(AlignmentModel model, const Card& back, const Card& ahead) {
  SpanState span;
  const StepResult run = run_step(testing::deck({back, ahead}), model, [&](ProblemContext& p, AlignmentModel& m) {
    SpanContext ctx{m, span};
    read_bents(p, ctx);
  });
  if (run.error_no != 0) throw std::logic_error("bents of the test span rejected");
  return span;
}

SpanState straight_span() {
  SpanState span = span_with_bents(survey(), bent("B", "SKEW", "1200."), bent("A", "SKEW", "1300.", "3000000"));
  span.num_lines = 3;
  span.line(1) = straight_girder(10010.0, -200.0 - 10.0 / kRoot3);
  span.line(2) = straight_girder(9990.0, -200.0 + 10.0 / kRoot3);
  span.line(3) = circular_girder();
  return span;
}

// T card: NO. (columns 2-3), LINE (4-7), CODE (8-11), B (12), S/N/D/P/X
// (13-22), RL (23-24), A/S/D/P/Y (25-32), B (33), RL (34-35).
Card tcard(int no, const std::string& line, const std::string& code = "", const std::string& b1 = "",
           const std::string& v1 = "", const std::string& rl1 = "", const std::string& v2 = "",
           const std::string& b2 = "", const std::string& rl2 = "") {
  const std::string number = (no < 10 ? " " : "") + std::to_string(no);
  return Card("T").at(2, number).at(4, line).at(8, code).at(12, b1).at(13, v1).at(23, rl1).at(25, v2).at(33, b2).at(
      34, rl2);
}

// Reads `count` T-lines from `cards` into `span`.
StepResult read(SpanState& span, int count, const std::vector<Card>& cards, AlignmentModel model = survey()) {
  span.header.num_tlines = count;
  return run_step(deck(cards), model, [&](ProblemContext& p, AlignmentModel& m) {
    SpanContext ctx{m, span};
    read_tlines(p, ctx);
  });
}

// "0" I3 1X A4 "/" A4 2X A1 F12.4 I4 F12.4 2X A1 I4 I3 2X 3A4 A2 2X 30I2; in
// an angle row the second value's 12 columns (34-45) hold the angle.
std::string tline_row(const std::string& no, const std::string& line, const std::string& code, const std::string& b1,
                      const std::string& v1, const std::string& rl1, const std::string& v2, const std::string& b2,
                      const std::string& rl2, const std::string& c, const std::string& remarks,
                      const std::string& flags) {
  return "0" + sized(no, 3) + " " + sized(line, 4) + "/" + sized(code, 4) + "  " + sized(b1, 1) + sized(v1, 12) +
         sized(rl1, 4) + sized(v2, 12) + "  " + sized(b2, 1) + sized(rl2, 4) + sized(c, 3) + "  " + sized(remarks, 14) +
         "  " + sized(flags, 60);
}

// Thirty I2 flags of zero, with flag n set to 1 for each n given.
std::string skips(std::initializer_list<int> set = {}) {
  std::string text;
  for (int n = 1; n <= 30; ++n) {
    bool on = false;
    for (int s : set) on = on || s == n;
    text += on ? " 1" : " 0";
  }
  return text;
}

const std::string kHeadings =
    " NO. LINE CODE  B   S/N/D/P/X  RL   A/S/D/P/Y  B  RL  C     REMARKS                         "
    "LONGITUDINAL LINE SKIPS";
const std::string kZero4 = "   0";
const std::string kZero12 = "      0.0000";

std::string section_bytes() { return report_bytes({"0", "", blanks(60) + "T-LINE DATA", "", kHeadings}); }

TEST(TLineRows, EchoEveryFieldAsRead) {
  SpanState span = straight_span();
  const auto run = read(span, 4,
                        {tcard(1, "SKEW", "", "", "1250.", "", "04530155").at(36, "1").at(37, "MID SPAN").at(53, "1"),
                         tcard(2, "SKEW", "ANY", "", "1260.", "", "-0003000"),
                         tcard(3, "CONS", "PROP", "A", "-.25").at(37, "QUARTER POINTS").at(80, "1"),
                         tcard(4, "PTPT", "COOR", "", "100.", "", "200."), Card("T").at(13, "100.").at(25, "300.")});
  ASSERT_EQ(run.error_no, 0);
  EXPECT_EQ(run.next, "<end>");
  EXPECT_EQ(run.bytes, report_bytes({"0", "", blanks(60) + "T-LINE DATA", "", kHeadings,
                                     tline_row("  1", "SKEW", "    ", " ", "   1250.0000", kZero4, "  45-30-15.5", " ",
                                               kZero4, "  1", "MID SPAN      ", skips({3})),
                                     tline_row("  2", "SKEW", "ANY ", " ", "   1260.0000", kZero4, "   0- 3- 0.0", " ",
                                               kZero4, "  0", blanks(14), skips()),
                                     "+" + blanks(34) + "-",
                                     tline_row("  3", "CONS", "PROP", "A", "     -0.2500", kZero4, kZero12, " ", kZero4,
                                               "  0", "QUARTER POINTS", skips({30})),
                                     tline_row("  4", "PTPT", "COOR", " ", "    100.0000", kZero4, "    200.0000", " ",
                                               kZero4, "  0", blanks(14), skips()),
                                     "0" + blanks(16) + "    100.0000" + blanks(4) + "    300.0000"}));
  const TLine& first = span.tline(1);
  EXPECT_EQ(first.tl_code, kw::skew);
  EXPECT_EQ(first.tl_word2, kw::blank);
  EXPECT_EQ(first.tl_rlg_rule, 1);
  EXPECT_EQ(first.tl_remarks[0], Word("MID "));
  EXPECT_EQ(first.tl_remarks[1], Word("SPAN"));
  EXPECT_EQ(first.tl_skip[2], 1);
  EXPECT_EQ(first.tl_skip[3], 0);
  EXPECT_EQ(span.tline(3).tl_remarks[3], Word("TS  "));
  EXPECT_EQ(span.tline(3).tl_skip[29], 1);
  EXPECT_EQ(span.tline(4).tl_word2, kw::coor);
  // The bents are left as they were.
  EXPECT_EQ(span.tline(kBackBentEntry).tl_code, kw::skew);
  EXPECT_NEAR(span.tline(kBackBentEntry).form.coef_b, -300.0, 1e-6);
}

// DDDMMSSs read with four implied decimals, or punched with its point.
TEST(TLineAngle, SplitsTheFieldIntoDegreesMinutesSeconds) {
  struct Case {
    double v;
    std::int64_t deg, min;
    double sec;
  } const cases[] = {{453.0155, 45, 30, 15.5}, {450.3, 45, 3, 0.0},          {900.0, 90, 0, 0.0},
                     {-0.3, 0, -3, 0.0},       {-453.0155, -45, -30, -15.5}, {0.0, 0, 0, 0.0},
                     {0.03125, 0, 0, 31.3},    {-0.03125, 0, 0, -31.3},      {9999.9999, 999, 99, 99.9},
                     {12.3456789, 1, 23, 45.7}};
  for (const Case& c : cases) {
    const std::optional<SkewDms> a = split_tline_angle(c.v);
    ASSERT_TRUE(a.has_value()) << c.v;
    EXPECT_EQ(a->deg, c.deg) << c.v;
    EXPECT_EQ(a->min, c.min) << c.v;
    EXPECT_DOUBLE_EQ(a->sec, c.sec) << c.v;
  }
  // Degrees beyond a 32-bit integer, or no number at all: no angle.
  for (const double v : {21474836480.0, -21474836480.0, 1.0e300, std::nan("")}) {
    EXPECT_FALSE(split_tline_angle(v).has_value()) << v;
  }
  EXPECT_TRUE(split_tline_angle(21474836470.0).has_value());
}

struct ExpectedLine {
  PlanKind kind;
  double coef_a, coef_b, dir_deg;
};

void expect_line(const TLine& t, const ExpectedLine& e, const std::string& name) {
  EXPECT_EQ(t.form.kind, e.kind) << name;
  EXPECT_NEAR(t.form.coef_a, e.coef_a, kTol) << name;
  EXPECT_NEAR(t.form.coef_b, e.coef_b, 1e-8) << name;
  EXPECT_NEAR(t.form.dir_angle, deg(e.dir_deg), kTol) << name;
  EXPECT_EQ(t.tl_cons_kind, ConsKind::none) << name;
}

// Each straight kind builds the plan line worked out by hand on the span
// above. A line of kind 2 is X = A·Y + B.
TEST(TLines, StraightKindsBuildTheirPlanLines) {
  const double mid1 = -300.0 + kLength1 / 2.0;  // X of line 1's midpoint
  const double x75 = -300.0 + 0.75 * kLength1;  // a quarter of line 1 back from the ahead bent
  struct Case {
    const char* name;
    std::vector<Card> cards;
    ExpectedLine line;
  } const cases[] = {
      {"SKEW 0 is the radial line at its station",
       {tcard(1, "SKEW", "", "", "1250.")},
       {PlanKind::line_x_of_y, 0.0, -250.0, 90.0}},
      {"SKEW 30 turns it from the radial",
       {tcard(1, "SKEW", "", "", "1250.", "", "03000000")},
       {PlanKind::line_x_of_y, -1.0 / kRoot3, -250.0 + 10000.0 / kRoot3, 120.0}},
      {"ANGL 90 at the midpoint of a girder line",
       {tcard(1, "ANGL", "PROP", "B", ".5", "1", "09000000")},
       {PlanKind::line_x_of_y, 0.0, mid1, 90.0}},
      {"ANGL 30 at 10 ft from the ahead bent",
       {tcard(1, "ANGL", "DIST", "A", "-10.", "2", "03000000")},
       {PlanKind::line_y_of_x, 1.0 / kRoot3, 9990.0 - (-300.0 + kLength2 - 10.0) / kRoot3, 30.0}},
      {"PARL NORM 10 from the back bent lies 10 ft ahead of it",
       {tcard(1, "PARL", "NORM", "B", "10.")},
       {PlanKind::line_x_of_y, 0.0, -290.0, 90.0}},
      {"PARL NORM -10 from the back bent lies behind it",
       {tcard(1, "PARL", "NORM", "B", "-10.")},
       {PlanKind::line_x_of_y, 0.0, -310.0, 90.0}},
      {"PARL DIST from the back bent",
       {tcard(1, "PARL", "DIST", "B", "10.", "1")},
       {PlanKind::line_x_of_y, 0.0, -290.0, 90.0}},
      {"PARL PROP from the ahead bent is parallel to it",
       {tcard(1, "PARL", "PROP", "A", "-.25", "1")},
       {PlanKind::line_x_of_y, -1.0 / kRoot3, x75 + 10010.0 / kRoot3, 120.0}},
      {"PTPT COOR upward",
       {tcard(1, "PTPT", "COOR", "", "100.", "", "200."), Card("T").at(13, "100.").at(25, "300.")},
       {PlanKind::line_x_of_y, 0.0, 100.0, 90.0}},
      // The second point's card carries no code of its own.
      {"PTPT COOR downward",
       {tcard(1, "PTPT", "COOR", "", "100.", "", "300."), Card(" ").at(13, "100.").at(25, "200.")},
       {PlanKind::line_x_of_y, 0.0, 100.0, -90.0}},
      {"PTPT COOR slanting",
       {tcard(1, "PTPT", "COOR", "", "-10.", "", "5."), Card("T").at(13, "10.").at(25, "15.")},
       {PlanKind::line_y_of_x, 0.5, 10.0, std::atan(0.5) / DEG2RAD}},
      {"PTPT DIST across two girder lines",
       {tcard(1, "PTPT", "DIST", "B", "10.", "1", "50.", "B", "2")},
       {PlanKind::line_y_of_x, -0.5, 10010.0 - 0.5 * 290.0, std::atan(-0.5) / DEG2RAD}},
      {"PTPT PROP with coincident points stands at +90 degrees",
       {tcard(1, "PTPT", "PROP", "A", "-.5", "1", ".5", "B", "1")},
       {PlanKind::line_x_of_y, 0.0, mid1, 90.0}},
  };
  for (const Case& c : cases) {
    SpanState span = straight_span();
    const auto run = read(span, 1, c.cards);
    ASSERT_EQ(run.error_no, 0) << c.name;
    EXPECT_EQ(run.next, "<end>") << c.name;
    expect_line(span.tline(1), c.line, c.name);
    EXPECT_EQ(span.tline(1).tl_code, Word(c.cards[0].str().substr(3, 4))) << c.name;
  }
}

// On the one-degree curve about the origin (radial 90.5 degrees at 1450),
// with the lines prepared from their cards and solved on radial bents at 1450
// and 1550: an ARC line is a circle in this span, so no angle can be measured
// from it; a COR line along Y = 5739.578 is straight, and the T-line square
// to it 10 ft from the back bent is X = −5739.578·tan 0.5° + 10.
TEST(TLines, AngleIsMeasuredFromAStraightLineOnly) {
  const double y0 = 5739.578;
  struct Case {
    const char* name;
    const char* line;
    int error_no;
  } const cases[] = {{"ARC line", "1", 11}, {"COR line", "2", 0}};
  for (const Case& c : cases) {
    SpanState span;
    span.header.num_tlines = 1;
    AlignmentModel model = testing::curve_alone();
    const StepResult run =
        run_step(testing::deck({testing::line_card(1, "ARC", "", "10."),
                                testing::line_card(2, "COR", "", "-500.", "5739.578", "500.", "5739.578"),
                                testing::line_card(3, "END"), bent("B", "SKEW", "1450."), bent("A", "SKEW", "1550."),
                                tcard(1, "ANGL", "DIST", "B", "10.", c.line, "09000000")}),
                 model, [&](ProblemContext& p, AlignmentModel& m) {
                   SpanContext ctx{m, span};
                   start_span_phase(ctx);
                   read_lines(p, ctx);
                   read_bents(p, ctx);
                   solve_bents(ctx.model, ctx.span);
                   read_tlines(p, ctx);
                 });
    EXPECT_EQ(run.error_no, c.error_no) << c.name;
    EXPECT_EQ(run.next, "<end>") << c.name;
    if (c.error_no == 0) {
      expect_line(span.tline(1), {PlanKind::line_x_of_y, 0.0, -y0 * std::tan(deg(0.5)) + 10.0, 90.0}, c.name);
    }
  }
}

// A positive normal distance puts a PARL T-line ahead of its bent also where
// the stations run toward −Y: on the tangent with radial 0 degrees (Y = 1500
// − s) the back bent at 1200 is Y = 300 and the T-line 10 ft ahead of it is
// Y = 290; the ahead bent at 1300 is Y = 200 and 10 ft behind it is Y = 210.
TEST(TLines, ParallelNormalFollowsTheStationsWhicheverWayTheyRun) {
  SpanState span =
      span_with_bents(test_alignments::single_tangent(0.0), bent("B", "SKEW", "1200."), bent("A", "SKEW", "1300."));
  const auto ahead = read(span, 1, {tcard(1, "PARL", "NORM", "B", "10.")}, test_alignments::single_tangent(0.0));
  ASSERT_EQ(ahead.error_no, 0);
  EXPECT_NEAR(span.tline(1).form.coef_b, 290.0, 1e-8);
  const auto behind = read(span, 1, {tcard(1, "PARL", "NORM", "A", "-10.")}, test_alignments::single_tangent(0.0));
  ASSERT_EQ(behind.error_no, 0);
  EXPECT_NEAR(span.tline(1).form.coef_b, 210.0, 1e-8);
}

TEST(TLines, ConstantKindsKeepTheirValueFromTheBackBent) {
  struct Case {
    const char* name;
    Card card;
    double value;
    ConsKind cons_kind;
  } const cases[] = {
      {"proportion from the back bent", tcard(1, "CONS", "PROP", "B", ".5"), 0.5, ConsKind::proportion_from_back},
      {"proportion from the ahead bent turned around", tcard(1, "CONS", "PROP", "A", "-.25"), 0.75,
       ConsKind::proportion_from_back},
      {"distance from the back bent", tcard(1, "CONS", "DIST", "B", "12."), 12.0, ConsKind::distance_from_back},
      {"distance from the ahead bent as entered", tcard(1, "CONS", "DIST", "A", "-10."), -10.0,
       ConsKind::distance_from_ahead},
  };
  for (const Case& c : cases) {
    SpanState span = straight_span();
    span.tline(1).form.coef_b = 99.0;  // left from an earlier span
    span.tline(1).form.dir_angle = 1.0;
    const auto run = read(span, 1, {c.card});
    ASSERT_EQ(run.error_no, 0) << c.name;
    const TLine& t = span.tline(1);
    EXPECT_EQ(t.tl_code, kw::cons) << c.name;
    EXPECT_TRUE(t.is_constant()) << c.name;
    EXPECT_DOUBLE_EQ(t.tl_cons_value, c.value) << c.name;
    EXPECT_EQ(t.form.coef_b, 0.0) << c.name;
    EXPECT_EQ(t.form.dir_angle, 0.0) << c.name;
    EXPECT_EQ(t.tl_cons_kind, c.cons_kind) << c.name;
  }
}

// Every T card error, and whether the card's row was printed before it.
TEST(TLines, CardErrors) {
  struct Case {
    const char* name;
    std::vector<Card> cards;
    int error_no;
    bool row_printed;
  } const cases[] = {
      {"card numbered 2 in first position", {tcard(2, "SKEW", "", "", "1250.")}, 11, false},
      {"code other than T", {Card("X").at(2, " 1").at(4, "SKEW").at(13, "1250.")}, 11, false},
      {"unknown kind", {tcard(1, "SKEX", "", "", "1250.")}, 11, true},
      {"CONS with code NORM", {tcard(1, "CONS", "NORM", "B", "10.")}, 11, true},
      {"CONS DIST with no bent letter", {tcard(1, "CONS", "DIST", "", "10.")}, 11, true},
      {"CONS PROP with bent letter C", {tcard(1, "CONS", "PROP", "C", ".5")}, 11, true},
      {"PARL NORM with bent letter X", {tcard(1, "PARL", "NORM", "X", "10.")}, 11, true},
      {"PARL DIST with bent letter X", {tcard(1, "PARL", "DIST", "X", "10.", "1")}, 11, true},
      {"PARL NORM without a distance", {tcard(1, "PARL", "NORM", "B")}, 16, true},
      {"ANGL on a circular girder line", {tcard(1, "ANGL", "DIST", "B", "10.", "3", "09000000")}, 11, true},
      {"ANGL with a blank angle", {tcard(1, "ANGL", "DIST", "B", "10.", "1")}, 11, true},
      {"ANGL with code NORM", {tcard(1, "ANGL", "NORM", "B", "10.", "1", "09000000")}, 11, true},
      {"ANGL on line 0", {tcard(1, "ANGL", "DIST", "B", "10.", "", "09000000")}, 11, true},
      {"ANGL on line 4 of 3", {tcard(1, "ANGL", "DIST", "B", "10.", "4", "09000000")}, 11, true},
      {"PTPT with code XXXX", {tcard(1, "PTPT", "XXXX", "B", "10.", "1", "10.", "B", "2")}, 11, true},
      {"PTPT with second bent letter X", {tcard(1, "PTPT", "DIST", "B", "10.", "1", "10.", "X", "2")}, 11, true},
      {"SKEW angle beyond any degree count", {tcard(1, "SKEW", "", "", "1250.", "", "1.0E300")}, 11, true},
  };
  const std::string section = section_bytes();
  for (const Case& c : cases) {
    SpanState span = straight_span();
    const auto run = read(span, 1, c.cards);
    EXPECT_EQ(run.error_no, c.error_no) << c.name;
    ASSERT_EQ(run.bytes.substr(0, section.size()), section) << c.name;
    EXPECT_EQ(run.bytes.size() > section.size(), c.row_printed) << c.name;
  }
}

// An angle that cannot be split prints asterisks in its three fields.
TEST(TLineRows, UnconvertibleAngleShowsAsterisks) {
  SpanState span = straight_span();
  const auto run = read(span, 1, {tcard(1, "SKEW", "", "", "1250.", "", "-3.E10")});
  EXPECT_EQ(run.error_no, 11);
  EXPECT_EQ(run.bytes, report_bytes({"0", "", blanks(60) + "T-LINE DATA", "", kHeadings,
                                     tline_row("  1", "SKEW", "    ", " ", "   1250.0000", kZero4, "****-**-****", " ",
                                               kZero4, "  0", blanks(14), skips())}));
}

TEST(TLines, CountOfTLines) {
  struct Case {
    const char* name;
    int count;
    int error_no;
  } const cases[] = {{"none", 0, 0}, {"negative", -1, 9}, {"beyond the table", 21, 16}};
  for (const Case& c : cases) {
    SpanState span = straight_span();
    const auto run = read(span, c.count, {tcard(1, "SKEW", "", "", "1250.")});
    EXPECT_EQ(run.error_no, c.error_no) << c.name;
    EXPECT_EQ(run.bytes, "") << c.name;
    EXPECT_EQ(run.next, "T 1S") << c.name;  // the card is left for what follows
  }
}

}  // namespace
}  // namespace deckgeom
