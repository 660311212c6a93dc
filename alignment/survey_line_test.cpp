/*
 * Checks the choice of segment, the point and radial formulas, and the transverse lines against
 * layouts simple enough to work out by hand. Most tests build a model directly with plan_alignment
 * or single_tangent and evaluate stations on it. The last test instead runs punched cards through
 * the location and curve readers and compares the result with the hand-built model, so it ties the
 * readers to the geometry tested before it. The two layouts at the top serve both kinds of test
 * and must keep the numbers typed on those cards.
 */
#include "alignment/survey_line.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "alignment/alignment_test_support.hpp"
#include "alignment/horizontal_curves.hpp"
#include "alignment/location.hpp"
#include "plan/angle_constants.hpp"
#include "problem/problem_context.hpp"
#include "problem/problem_error.hpp"
#include "alignment/plan_alignment_test_support.hpp"

namespace deckgeom {
namespace {

using test_alignments::plan_alignment;
using test_alignments::PlanLayout;
using test_alignments::single_tangent;

// Back tangent 1000-1200, main 5-degree curve 1200-1500 through the reference
// point at 1300, ahead tangent 1500-1800.
const PlanLayout kTangentCurveTangent{.back_sta = 1000.0,
                                      .pc_sta = 1200.0,
                                      .ref_sta = 1300.0,
                                      .pt_sta = 1500.0,
                                      .ahead_sta = 1800.0,
                                      .main_deg = 5.0,
                                      .ref_angle_deg = 120.0};

// The same stations with a 3-degree back curve and an 8-degree ahead curve.
const PlanLayout kCurveCurveCurve{.back_sta = 1000.0,
                                  .pc_sta = 1200.0,
                                  .ref_sta = 1300.0,
                                  .pt_sta = 1500.0,
                                  .ahead_sta = 1800.0,
                                  .back_deg = 3.0,
                                  .main_deg = 5.0,
                                  .ahead_deg = 8.0,
                                  .ref_angle_deg = 120.0};

// One station with the segment and the range expected for it. The two are separate answers: a
// station past AHEAD_STA is still served by the ahead segment.
struct SegmentCase {
  std::string name;
  double station;
  int seg;
  AlignmentRange range;
};

// The stations 0.01 ft before the P.C. and beyond the P.T. pin the strict comparisons in
// segment_of: changing one to include equality would move the junction station itself to an end
// segment and fail AtPc or AtPt.
TEST(SurveyLine, SegmentOfByStation) {
  const AlignmentModel model = plan_alignment(kTangentCurveTangent);
  const SegmentCase cases[] = {
      {"BelowBackSta", 990.0, kBackSeg, AlignmentRange::before_back_sta},
      {"AtBackSta", 1000.0, kBackSeg, AlignmentRange::within_alignment},
      {"JustBeforePc", 1199.99, kBackSeg, AlignmentRange::within_alignment},
      {"AtPc", 1200.0, kMainSeg, AlignmentRange::within_alignment},
      {"AtPt", 1500.0, kMainSeg, AlignmentRange::within_alignment},
      {"JustBeyondPt", 1500.01, kAheadSeg, AlignmentRange::within_alignment},
      {"AtAheadSta", 1800.0, kAheadSeg, AlignmentRange::within_alignment},
      {"BeyondAheadSta", 1810.0, kAheadSeg, AlignmentRange::beyond_ahead_sta},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const StationSegment where = segment_of(model, c.station);
    EXPECT_EQ(where.seg, c.seg);
    EXPECT_EQ(where.range, c.range);
  }
  // Without end segments the main segment's formula serves every station.
  const AlignmentModel tangent = single_tangent(0.0);
  // The range is judged from BACK_STA and AHEAD_STA alone, so it still flags the station although
  // the segment falls back to main.
  EXPECT_EQ(segment_of(tangent, 990.0).seg, kMainSeg);
  EXPECT_EQ(segment_of(tangent, 990.0).range, AlignmentRange::before_back_sta);
  EXPECT_EQ(segment_of(tangent, 2010.0).seg, kMainSeg);
  EXPECT_EQ(segment_of(tangent, 2010.0).range, AlignmentRange::beyond_ahead_sta);
}

// The kind follows the direction of travel: a tangent parallel to Y has no Y for a given X, so it
// must be held as X of Y.
struct TangentCase {
  std::string name;
  double ref_angle_deg;
  PlanKind kind;
  double x, y;  // survey point 30 ft ahead of the reference point
};

TEST(SurveyLine, SingleTangentPointsAndKinds) {
  // Pseudo-centre 10000 ft from the reference point; travel is the reference
  // angle less 90 degrees.
  const TangentCase cases[] = {
      {"TravelTowardMinusY", 0.0, PlanKind::line_x_of_y, 10000.0, -30.0},
      {"TravelTowardPlusX", 90.0, PlanKind::line_y_of_x, 30.0, 10000.0},
      {"TravelTowardPlusY", 180.0, PlanKind::line_x_of_y, -10000.0, 30.0},
      {"TravelTowardMinusX", 270.0, PlanKind::line_y_of_x, -30.0, -10000.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const AlignmentModel model = single_tangent(c.ref_angle_deg);
    EXPECT_TRUE(model.segment(kMainSeg).is_tangent());
    EXPECT_EQ(model.segment(kMainSeg).form.kind, c.kind);
    // The reference point is at station 1500, so 1530 gives d = -30 in eval_station. For a 90
    // degree radial that moves X by 30 and leaves Y at 10000.
    const SurveyPoint p = eval_station(model, 1530.0);
    EXPECT_NEAR(p.at.x, c.x, 1e-9);
    EXPECT_NEAR(p.at.y, c.y, 1e-9);
    // Exact comparison works because a tangent hands on its anchor angle without arithmetic.
    EXPECT_EQ(p.radial, c.ref_angle_deg * DEG2RAD);
    EXPECT_EQ(p.seg, kMainSeg);
    EXPECT_EQ(p.range, AlignmentRange::within_alignment);
  }
}

// The expected points are measured from a curve centre at the origin, where the reference point
// lies straight up the Y axis at the 90 degree radial.
TEST(SurveyLine, CurvePointsFollowTheArc) {
  // 1 degree of curve: 100 ft of arc turn the radial by one degree, clockwise.
  const AlignmentModel model = plan_alignment({.back_sta = 1000.0,
                                               .pc_sta = 1000.0,
                                               .ref_sta = 1500.0,
                                               .pt_sta = 2000.0,
                                               .ahead_sta = 2000.0,
                                               .main_deg = 1.0,
                                               .ref_angle_deg = 90.0});
  // 100 ft of arc divided by one degree in radians, 100 / 0.0174533.
  const double radius = 5729.577951308231;
  const SurveyPoint ahead = eval_station(model, 1600.0);
  EXPECT_NEAR(ahead.radial, 89.0 * DEG2RAD, 1e-15);
  // The radial is 89 degrees, and cos 89 = sin 1, so X is the radius times the sine of one degree;
  // Y follows in the same way from the cosine.
  EXPECT_NEAR(ahead.at.x, radius * std::sin(DEG2RAD), 1e-9);
  EXPECT_NEAR(ahead.at.y, radius * std::cos(DEG2RAD), 1e-9);
  EXPECT_EQ(ahead.radial_cos, std::cos(ahead.radial));
  EXPECT_EQ(ahead.radial_sin, std::sin(ahead.radial));
  // 10 ft below BACK_STA: still evaluated on the formula, flagged.
  const SurveyPoint below = eval_station(model, 990.0);
  // Station 990 is 510 ft before the reference point, which adds 5.1 degrees to 90. A tangent
  // starting at the P.C. would have stopped at 95.
  EXPECT_NEAR(below.radial, 95.1 * DEG2RAD, 1e-14);
  EXPECT_EQ(below.range, AlignmentRange::before_back_sta);
}

TEST(SurveyLine, EndSegmentsJoinTheMainSegment) {
  // Point and radial direction run on without a step across the P.C. and the
  // P.T.; on the tangents the radial stays that of the junction.
  const AlignmentModel model = plan_alignment(kTangentCurveTangent);
  // The junction station belongs to the main segment, so the test has to step to either side of it
  // to reach both formulas.
  for (double junction : {1200.0, 1500.0}) {
    SCOPED_TRACE(junction);
    const SurveyPoint before = eval_station(model, junction - 1.0e-7);
    const SurveyPoint after = eval_station(model, junction + 1.0e-7);
    EXPECT_NE(before.seg, after.seg);
    // The two stations are 2e-7 ft apart, so a continuous line stays well inside 1e-6. On the
    // curve side the radial turns about 9e-11 rad over 1e-7 ft, far below its 1e-9 limit.
    EXPECT_NEAR(before.at.x, after.at.x, 1e-6);
    EXPECT_NEAR(before.at.y, after.at.y, 1e-6);
    EXPECT_NEAR(before.radial, after.radial, 1e-9);
  }
  // Back tangent: 100 ft before the P.C. the point is 100 ft back along the
  // tangent at the P.C. (radial 125 degrees, travel 35 degrees).
  const SurveyPoint pc = eval_station(model, 1200.0);
  const SurveyPoint back = eval_station(model, 1100.0);
  // The P.C. lies 100 ft before the reference point, so 5 degrees of curve turn its radial from
  // 120 to 125, and the back tangent keeps that angle.
  EXPECT_NEAR(back.radial, 125.0 * DEG2RAD, 1e-14);
  EXPECT_NEAR(back.at.x, pc.at.x - 100.0 * std::cos(35.0 * DEG2RAD), 1e-9);
  EXPECT_NEAR(back.at.y, pc.at.y - 100.0 * std::sin(35.0 * DEG2RAD), 1e-9);
}

TEST(SurveyLine, AbsentServingSegmentIsInternalError) {
  AlignmentModel model = single_tangent(0.0);
  // segment_of falls back to the main segment without looking at its presence, which lets
  // eval_station reach its own check.
  model.segment(kMainSeg).present = false;
  try {
    eval_station(model, 1500.0);
    FAIL() << "no error";
  } catch (const ProblemError& e) {
    EXPECT_EQ(e.error_no(), 16);
  }
}

// The two overloads differ by wrapper type, so a bare angle cannot be passed as the wrong one.
// Slopes and intercepts can be worked out directly because the reference point lies on the X axis.
TEST(SurveyLine, StationLineBySkewOrDirection) {
  const AlignmentModel model = single_tangent(0.0);  // reference point (10000, 0), travel -Y
  // No skew: the radial line, Y = 0.
  const StationLine radial = station_line(model, 1500.0, SkewAngle{0.0});
  EXPECT_EQ(radial.direction, 0.0);
  EXPECT_EQ(radial.line.kind, PlanKind::line_y_of_x);
  EXPECT_NEAR(radial.line.coef_a, 0.0, 1e-15);
  EXPECT_NEAR(radial.line.coef_b, 0.0, 1e-9);
  // A 30 degree skew, 20 ft ahead: through (10000, -20) at 30 degrees.
  const StationLine skewed = station_line(model, 1520.0, SkewAngle{30.0 * DEG2RAD});
  EXPECT_EQ(skewed.direction, 30.0 * DEG2RAD);
  EXPECT_NEAR(skewed.point.at.y, -20.0, 1e-9);
  EXPECT_EQ(skewed.line.kind, PlanKind::line_y_of_x);
  EXPECT_NEAR(skewed.line.coef_a, std::tan(30.0 * DEG2RAD), 1e-15);
  // The intercept at X = 0: going back 10000 ft from the point along a slope of 0.57735 drops
  // 5773.5 ft, giving about -5793.5.
  EXPECT_NEAR(skewed.line.coef_b, -20.0 - std::tan(30.0 * DEG2RAD) * 10000.0, 1e-9);
  // Given direction along the survey line: X = 10000.
  const StationLine along = station_line(model, 1520.0, LineDirection{-HALFPI});
  EXPECT_EQ(along.direction, -HALFPI);
  EXPECT_EQ(along.line.kind, PlanKind::line_x_of_y);
  EXPECT_NEAR(along.line.coef_b, 10000.0, 1e-9);
  EXPECT_EQ(along.point.seg, kMainSeg);
}

TEST(SurveyLine, DeckAlignmentMatchesHandLayout) {
  // The location and curve cards of a curve-curve-curve and a
  // tangent-curve-tangent alignment reduce to the segments worked out above.
  struct Case {
    // Degrees of curve are kept as card text, since they are punched into fields of card 2; layout
    // holds the same alignment as numbers for the hand-built model.
    std::string name;
    std::string back_deg, ahead_deg;
    PlanLayout layout;
  };
  const Case cases[] = {
      {"CurveCurveCurve", " 3", " 8", kCurveCurveCurve},
      {"TangentCurveTangent", "", "", kTangentCurveTangent},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AlignmentModel read;
    const auto r = testing::run_step(
        testing::deck(
            {testing::Card("1").at(2, "1000.").at(12, "1800.").at(22, "1300.").at(32, "120"),
             testing::Card("2").at(2, c.back_deg).at(10, "1200.").at(20, " 5").at(28, "1500.").at(38, c.ahead_deg),
             testing::Card("3")}),
        read, [](ProblemContext& p, AlignmentModel& m) {
          // The order follows the deck: card 1 holds the location and has to be taken before the
          // curve reader meets card 2.
          read_location(p, m);
          read_horizontal_curves(p, m);
        });
    // A failed read ends the test here, before a partly filled model is compared field by field.
    ASSERT_EQ(r.error_no, 0);
    const AlignmentModel hand = plan_alignment(c.layout);
    for (int k = kBackSeg; k <= kAheadSeg; ++k) {
      SCOPED_TRACE(k);
      const AlignSeg& a = read.segment(k);
      const AlignSeg& b = hand.segment(k);
      EXPECT_EQ(a.present, b.present);
      EXPECT_EQ(a.form.kind, b.form.kind);
      // The anchor station has to match exactly, while angles, coordinates and coefficients get a
      // small tolerance for rounding along the two routes.
      EXPECT_EQ(a.anchor_sta, b.anchor_sta);
      EXPECT_NEAR(a.anchor_angle, b.anchor_angle, 1e-14);
      EXPECT_NEAR(a.anchor_x, b.anchor_x, 1e-9);
      EXPECT_NEAR(a.anchor_y, b.anchor_y, 1e-9);
      EXPECT_NEAR(a.center_x, b.center_x, 1e-9);
      EXPECT_NEAR(a.center_y, b.center_y, 1e-9);
      EXPECT_NEAR(a.radius(), b.radius(), 1e-9);
      EXPECT_NEAR(a.form.coef_a, b.form.coef_a, 1e-9);
      EXPECT_NEAR(a.form.coef_b, b.form.coef_b, 1e-9);
    }
    // The stations reach every segment: 1000 and 1150 lie on the back segment, 1300 and 1450 on
    // the main curve, 1700 on the ahead segment.
    for (double station : {1000.0, 1150.0, 1300.0, 1450.0, 1700.0}) {
      const SurveyPoint a = eval_station(read, station);
      const SurveyPoint b = eval_station(hand, station);
      EXPECT_NEAR(a.at.x, b.at.x, 1e-9);
      EXPECT_NEAR(a.at.y, b.at.y, 1e-9);
    }
  }
}

}  // namespace
}  // namespace deckgeom
