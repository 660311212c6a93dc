#include "span/bents.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "alignment/alignment_test_support.hpp"
#include "plan/angle_constants.hpp"
#include "cards/keywords.hpp"
#include "plan/plan_line.hpp"
#include "alignment/plan_alignment_test_support.hpp"

namespace deckgeom {
namespace {

using testing::sized;

using testing::blanks;
using testing::Card;
using testing::deck;
using testing::report_bytes;
using testing::run_step;

// Hand geometry is compared to this, ft or rad.
constexpr double kTol = 1e-9;

// Stations 1000 to 2000, reference point 1500; a tangent whose radial points
// toward ref_angle_deg, or a 20-degree curve about the origin (radial 90
// degrees at 1500, 70 degrees at 1600).
AlignmentModel tangent(double ref_angle_deg) { return test_alignments::single_tangent(ref_angle_deg); }
AlignmentModel curve() {
  return test_alignments::plan_alignment({.back_sta = 1000.0,
                                          .pc_sta = 1000.0,
                                          .ref_sta = 1500.0,
                                          .pt_sta = 2000.0,
                                          .ahead_sta = 2000.0,
                                          .main_deg = 20.0,
                                          .ref_angle_deg = 90.0});
}

double deg(double d) { return d * DEG2RAD; }

// Bent card: letter, TYPE (columns 5-8), STATION (9-18), SKEW ANGLE DDDMMSSs
// (19-26), STA./NORM. (27-36).
Card bent(const std::string& letter, const std::string& type, const std::string& station, const std::string& skew = "",
          const std::string& sta_norm = "") {
  return Card(letter).at(5, type).at(9, station).at(19, skew).at(27, sta_norm);
}

// Reads the two bents of a span into `span` (kept from earlier spans).
testing::StepResult read(AlignmentModel model, SpanState& span, const std::vector<Card>& cards) {
  return run_step(deck(cards), model, [&](ProblemContext& p, AlignmentModel& m) {
    SpanContext ctx{m, span};
    read_bents(p, ctx);
  });
}

// "0" 1X A1 I3 2X A2 2X A4 F13.4 I5 I3 F5.1 F13.4 2X 3A4 A2 2X 30I2, the skew
// angle given as its 13 columns (30-42) with the hyphens at 35 and 38.
std::string bent_row(const std::string& letter, const std::string& c, const std::string& no, const std::string& type,
                     const std::string& station, const std::string& skew, const std::string& sta_norm,
                     const std::string& remarks, const std::string& flags) {
  return "0 " + sized(letter, 1) + sized(c, 3) + "  " + sized(no, 2) + "  " + sized(type, 4) + sized(station, 13) +
         sized(skew, 13) + sized(sta_norm, 13) + "  " + sized(remarks, 14) + "  " + sized(flags, 60);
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

const std::string kZero13 = "       0.0000";

TEST(BentRows, EchoEveryFieldAsRead) {
  SpanState span;
  const auto run =
      read(tangent(90.0), span,
           {bent("B", "SKEW", "1200.", "4530155").at(2, "1").at(3, "B1").at(37, "BACK ABUTMENT").at(52, "1"),
            bent("A", "SKEW", "1300.", "-4530155").at(3, "A2").at(27, "12.5").at(80, "1")});
  EXPECT_EQ(run.error_no, 0);
  EXPECT_EQ(run.bytes, report_bytes({bent_row("B", "  1", "B1", "SKEW", "    1200.0000", "   45-30-15.5", kZero13,
                                              "BACK ABUTMENT ", skips({2})),
                                     bent_row("A", "  0", "A2", "SKEW", "    1300.0000", "  -45-30-15.5",
                                              "      12.5000", blanks(14), skips({30}))}));
  EXPECT_EQ(span.tline(kBackBentEntry).tl_remarks[0], Word("BACK"));
  EXPECT_EQ(span.tline(kBackBentEntry).tl_remarks[3], Word("T   "));
  EXPECT_EQ(span.tline(kBackBentEntry).tl_skip[1], 1);
  EXPECT_EQ(span.tline(kBackBentEntry).tl_rlg_rule, 1);
  EXPECT_EQ(span.tline(kBackBentEntry).tl_word2, Word("B1"));
  EXPECT_EQ(span.tline(kAheadBentEntry).tl_skip[29], 1);
}

// A negative skew under one degree: the degree field shows 0 and a minus sign
// is overprinted in column 33, in front of it.
TEST(BentRows, SmallNegativeSkewGetsAnOverprintedSign) {
  SpanState span;
  const auto run =
      read(tangent(90.0), span, {bent("B", "SKEW", "1200.", "-300"), bent("A", "SKEW", "1300.", "505030")});
  EXPECT_EQ(run.error_no, 0);
  EXPECT_EQ(run.bytes,
            report_bytes(
                {bent_row("B", "  0", "  ", "SKEW", "    1200.0000", "    0- 0-30.0", kZero13, blanks(14), skips()),
                 "+" + blanks(31) + "-",
                 bent_row("A", "  0", "  ", "SKEW", "    1300.0000", "    5- 5- 3.0", kZero13, blanks(14), skips())}));
  EXPECT_NEAR(span.bent(Bent::back).bent_skew, -deg(30.0 / 3600.0), kTol);
  EXPECT_NEAR(span.bent(Bent::ahead).bent_skew, deg(5.0 + 5.0 / 60.0 + 3.0 / 3600.0), kTol);
}

TEST(SkewAngle, SplitsDddmmsss) {
  struct Case {
    std::int64_t v;
    std::int64_t deg, min;
    double sec;
  } const cases[] = {{9000000, 90, 0, 0.0}, {530155, 5, 30, 15.5}, {-4530155, -45, -30, -15.5},
                     {-300, 0, 0, -30.0},   {0, 0, 0, 0.0},        {99999999, 999, 99, 99.9}};
  for (const Case& c : cases) {
    const SkewDms s = split_skew_angle(c.v);
    EXPECT_EQ(s.deg, c.deg) << c.v;
    EXPECT_EQ(s.min, c.min) << c.v;
    EXPECT_DOUBLE_EQ(s.sec, c.sec) << c.v;
  }
}

TEST(Bents, SkewBentIsTheSkewLineAtItsStation) {
  SpanState span;
  const auto run = read(tangent(90.0), span, {bent("B", "SKEW", "1200."), bent("A", "SKEW", "1300.", "3000000")});
  ASSERT_EQ(run.error_no, 0);
  // Travel toward +X along Y = 10000, station 1500 at X = 0: the radial bent
  // at 1200 is the line X = -300.
  const TLine& back = span.tline(kBackBentEntry);
  EXPECT_EQ(back.tl_code, kw::skew);
  EXPECT_EQ(back.form.kind, PlanKind::line_x_of_y);
  EXPECT_NEAR(back.form.coef_b, -300.0, 1e-6);
  EXPECT_NEAR(back.form.dir_angle, deg(90.0), kTol);
  EXPECT_NEAR(span.bent(Bent::back).bent_sta, 1200.0, kTol);
  EXPECT_NEAR(span.bent(Bent::back).bent_skew, 0.0, kTol);
  EXPECT_NEAR(span.bent(Bent::back).bent_slope_norm, 1.0, kTol);
  // 30 degrees off the radial: direction 120 degrees, slope |cos/sin| = 1/sqrt(3).
  EXPECT_NEAR(span.tline(kAheadBentEntry).form.dir_angle, deg(120.0), kTol);
  EXPECT_NEAR(span.bent(Bent::ahead).bent_sta, 1300.0, kTol);
  EXPECT_NEAR(span.bent(Bent::ahead).bent_skew, deg(30.0), kTol);
  EXPECT_NEAR(span.bent(Bent::ahead).bent_slope_norm, std::sqrt(1.0 + 1.0 / 3.0), kTol);
}

// A parallel bent at normal distance d from the skew line at 1200 crosses the
// survey line d / cos(skew) further on, ahead for +d and behind for -d,
// whichever way the tangent runs in the plan (travel toward +X, -X, -Y, +Y
// and +45 degrees). The radial of -90 degrees is written so, not as 270: a
// point is located by its direction from the pseudo-centre, never reduced by
// whole turns, so 270 would misplace the stations before the reference point.
TEST(Bents, ParallelBentLandsOnTheSideItsDistanceCallsFor) {
  for (const double ref_angle : {90.0, -90.0, 0.0, 180.0, 135.0}) {
    for (const double d : {20.0, -20.0}) {
      for (const auto& [skew_card, skew_deg] :
           {std::pair{"", 0.0}, std::pair{"3000000", 30.0}, std::pair{"-4500000", -45.0}}) {
        SpanState span;
        const auto run =
            read(tangent(ref_angle), span,
                 {bent("B", "PARL", "1200.", skew_card, d > 0 ? "20." : "-20."), bent("A", "SKEW", "1800.")});
        const std::string name =
            "ref " + std::to_string(ref_angle) + " d " + std::to_string(d) + " skew " + std::to_string(skew_deg);
        ASSERT_EQ(run.error_no, 0) << name;
        EXPECT_NEAR(span.bent(Bent::back).bent_sta, 1200.0 + d / std::cos(deg(skew_deg)), 1e-8) << name;
        EXPECT_NEAR(span.bent(Bent::back).bent_skew, deg(skew_deg), kTol) << name;
        EXPECT_EQ(span.tline(kBackBentEntry).tl_code, kw::parl) << name;
      }
    }
  }
}

TEST(Bents, ParallelBentWithoutDistanceIsAnInternalError) {
  SpanState span;
  const auto run = read(tangent(90.0), span, {bent("B", "PARL", "1200."), bent("A", "SKEW", "1800.")});
  EXPECT_EQ(run.error_no, 16);
}

// On the 20-degree curve the skew line at 1500 (radial 90 degrees) with skew
// 10 degrees runs at 100 degrees; carried to 1600, where the radial is 70
// degrees, it crosses at a skew of 30 degrees.
TEST(Bents, StationBentKeepsTheDirectionOfTheSkewLine) {
  SpanState span;
  const auto run = read(curve(), span, {bent("B", "PSTA", "1500.", "1000000", "1600."), bent("A", "SKEW", "1800.")});
  ASSERT_EQ(run.error_no, 0);
  EXPECT_NEAR(span.tline(kBackBentEntry).form.dir_angle, deg(100.0), kTol);
  EXPECT_NEAR(span.bent(Bent::back).bent_sta, 1600.0, kTol);
  EXPECT_NEAR(span.bent(Bent::back).bent_skew, deg(30.0), kTol);
  // The line passes through the survey point at 1600: R (cos 70, sin 70).
  const double r = 100.0 / deg(20.0);
  const TLine& t = span.tline(kBackBentEntry);
  ASSERT_EQ(t.form.kind, PlanKind::line_x_of_y);
  EXPECT_NEAR(t.form.coef_a * r * std::sin(deg(70.0)) + t.form.coef_b, r * std::cos(deg(70.0)), 1e-8);
}

TEST(Bents, PreviousBentIsParallelToTheBackBent) {
  struct Case {
    const char* name;
    AlignmentModel model;
    Card back;
    Card ahead;
    double sta, skew_deg;
  };
  const double cos30 = std::cos(deg(30.0));
  const Case cases[] = {
      {"normal distance ahead", tangent(90.0), bent("B", "SKEW", "1200.", "3000000"),
       bent("A", "PREV", "", "4500000", "50."), 1200.0 + 50.0 / cos30, 30.0},
      {"normal distance behind", tangent(-90.0), bent("B", "SKEW", "1200.", "3000000"),
       bent("A", "PREV", "", "", "-50."), 1200.0 - 50.0 / cos30, 30.0},
      {"station", tangent(90.0), bent("B", "SKEW", "1200.", "3000000"), bent("A", "PREV", "1234.5", "4500000"), 1234.5,
       30.0},
      // Radial at 1500 (90 degrees); at 1600 the radial has turned to 70.
      {"station on a curve", curve(), bent("B", "SKEW", "1500."), bent("A", "PREV", "1600."), 1600.0, 20.0},
  };
  for (const Case& c : cases) {
    SpanState span;
    const auto run = read(c.model, span, {c.back, c.ahead});
    ASSERT_EQ(run.error_no, 0) << c.name;
    EXPECT_NEAR(span.bent(Bent::ahead).bent_sta, c.sta, 1e-8) << c.name;
    EXPECT_NEAR(span.bent(Bent::ahead).bent_skew, deg(c.skew_deg), kTol) << c.name;
    EXPECT_NEAR(span.tline(kAheadBentEntry).form.dir_angle, span.tline(kBackBentEntry).form.dir_angle, kTol) << c.name;
    EXPECT_EQ(span.tline(kAheadBentEntry).form.kind, span.tline(kBackBentEntry).form.kind) << c.name;
    EXPECT_NEAR(span.tline(kAheadBentEntry).form.coef_a, span.tline(kBackBentEntry).form.coef_a, kTol) << c.name;
  }
}

// Bent card errors, and the rows printed before them.
TEST(Bents, CardErrors) {
  const std::string skew_row_b =
      bent_row("B", "  0", "  ", "SKEW", "    1200.0000", "    0- 0- 0.0", kZero13, blanks(14), skips());
  struct Case {
    const char* name;
    std::vector<Card> cards;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"two B cards: the second fails before its row",
       {bent("B", "SKEW", "1200."), bent("B", "SKEW", "1300.")},
       {skew_row_b}},
      {"A card first", {bent("A", "SKEW", "1200.")}, {}},
      {"unknown type, after its row",
       {bent("B", "SKEX", "1200.")},
       {bent_row("B", "  0", "  ", "SKEX", "    1200.0000", "    0- 0- 0.0", kZero13, blanks(14), skips())}},
      {"PREV on the back bent",
       {bent("B", "PREV", "1200.")},
       {bent_row("B", "  0", "  ", "PREV", "    1200.0000", "    0- 0- 0.0", kZero13, blanks(14), skips())}},
      {"PREV with neither station nor distance",
       {bent("B", "SKEW", "1200."), bent("A", "PREV", "", "3000000")},
       {skew_row_b, bent_row("A", "  0", "  ", "PREV", kZero13, "   30- 0- 0.0", kZero13, blanks(14), skips())}},
      {"SAME in the problem's first span",
       {bent("B", "SAME", "")},
       {bent_row("B", "  0", "  ", "SAME", kZero13, "    0- 0- 0.0", kZero13, blanks(14), skips())}},
  };
  for (const Case& c : cases) {
    SpanState span;
    const auto run = read(tangent(90.0), span, c.cards);
    EXPECT_EQ(run.error_no, 10) << c.name;
    StringSink sink;
    ReportWriter report(sink);
    for (const std::string& r : c.rows) report.write_line(r);
    EXPECT_EQ(run.bytes, sink.bytes()) << c.name;
  }
}

// Second span: a SAME back bent is the first span's ahead bent. Its row shows
// the card's own C, number and remarks; the bent keeps those of the ahead bent
// it takes over, and the card's own skip flags.
TEST(Bents, SameBentTakesOverThePreviousAheadBent) {
  SpanState span;
  const AlignmentModel model = tangent(90.0);
  ASSERT_EQ(read(model, span,
                 {bent("B", "SKEW", "1100."),
                  bent("A", "SKEW", "1300.", "3000000").at(2, "2").at(3, "A1").at(37, "PIER ONE").at(60, "1")})
                .error_no,
            0);
  const TLine first_ahead = span.tline(kAheadBentEntry);
  span.span_ordinal = 2;  // the first span is done

  const auto run = read(
      model, span,
      {bent("B", "SAME", "9999.", "4500000").at(3, "S9").at(37, "MY OWN").at(51, "1"), bent("A", "SKEW", "1500.")});
  ASSERT_EQ(run.error_no, 0);
  EXPECT_EQ(
      testing::report_bytes(
          {bent_row("B", "  0", "S9", "SAME", "    9999.0000", "   45- 0- 0.0", kZero13, "MY OWN        ", skips({1})),
           bent_row("A", "  0", "  ", "SKEW", "    1500.0000", "    0- 0- 0.0", kZero13, blanks(14), skips())}),
      run.bytes);
  const TLine& back = span.tline(kBackBentEntry);
  EXPECT_EQ(back.tl_code, kw::same);
  EXPECT_EQ(back.tl_rlg_rule, 2);
  EXPECT_EQ(back.tl_word2, Word("A1"));
  EXPECT_EQ(back.tl_remarks, first_ahead.tl_remarks);
  EXPECT_EQ(back.tl_remarks[0], Word("PIER"));
  EXPECT_EQ(back.tl_skip[0], 1);
  EXPECT_EQ(back.tl_skip[8], 0);
  EXPECT_EQ(back.form.kind, first_ahead.form.kind);
  EXPECT_EQ(back.form.coef_a, first_ahead.form.coef_a);
  EXPECT_EQ(back.form.coef_b, first_ahead.form.coef_b);
  EXPECT_EQ(back.form.dir_angle, first_ahead.form.dir_angle);
  EXPECT_NEAR(span.bent(Bent::back).bent_sta, 1300.0, kTol);
  EXPECT_NEAR(span.bent(Bent::back).bent_skew, deg(30.0), kTol);
  EXPECT_NEAR(span.bent(Bent::back).bent_slope_norm, std::sqrt(1.0 + 1.0 / 3.0), kTol);
  EXPECT_NEAR(span.bent(Bent::ahead).bent_sta, 1500.0, kTol);
}

// A SAME ahead bent keeps the previous span's ahead bent in place (its line,
// crossing, C and number); its remarks and skips are the card's, and the back
// bent of the span is left as its own card made it.
TEST(Bents, SameAheadBentKeepsThePreviousAheadBent) {
  SpanState span;
  const AlignmentModel model = tangent(90.0);
  ASSERT_EQ(read(model, span, {bent("B", "SKEW", "1100."), bent("A", "SKEW", "1300.", "3000000").at(3, "A1")}).error_no,
            0);
  const TLine first_ahead = span.tline(kAheadBentEntry);
  span.span_ordinal = 2;
  const auto run =
      read(model, span, {bent("B", "SKEW", "1250.").at(37, "BACK OWN"), bent("A", "SAME", "").at(37, "AHEAD OWN")});
  ASSERT_EQ(run.error_no, 0);
  const TLine& ahead = span.tline(kAheadBentEntry);
  EXPECT_EQ(ahead.tl_word2, Word("A1"));
  EXPECT_EQ(ahead.form.coef_b, first_ahead.form.coef_b);
  EXPECT_EQ(ahead.form.dir_angle, first_ahead.form.dir_angle);
  EXPECT_EQ(ahead.tl_remarks[0], Word("AHEA"));
  EXPECT_EQ(span.tline(kBackBentEntry).tl_remarks[0], Word("BACK"));
  EXPECT_NEAR(span.bent(Bent::ahead).bent_sta, 1300.0, kTol);
  EXPECT_NEAR(span.bent(Bent::back).bent_sta, 1250.0, kTol);
}

// After a coordinate request alone the problem has no ahead bent to take over.
TEST(Bents, SameAfterOnlyACoordinateRequestIsRejected) {
  SpanState span;
  span.tline(kAheadBentEntry).form = make_line(0.0, 0.0, HALFPI);  // left over from an earlier problem
  span.span_ordinal = 2;
  span.ahead_bent_built = false;
  const auto run = read(tangent(90.0), span, {bent("B", "SAME", ""), bent("A", "SKEW", "1500.")});
  EXPECT_EQ(run.error_no, 10);
}

}  // namespace
}  // namespace deckgeom
