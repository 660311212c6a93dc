#include "geometry/along_line.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "plan/angle_constants.hpp"
#include "geometry/crossing.hpp"
#include "plan/plan_line.hpp"
#include "alignment/point_location.hpp"
#include "alignment/plan_alignment_test_support.hpp"
#include "geometry/span_test_support.hpp"

namespace deckgeom {
namespace {

using test_alignments::plan_alignment;
using test_alignments::single_tangent;
using test_span::error_of;
using test_span::SpanFixture;

const double kOneDegreeRadius = 100.0 / DEG2RAD;  // ft

// Stations grow with X on this tangent: station 1500 + X, offset Y − 10000.
AlignmentModel tangent_toward_plus_x() { return single_tangent(90.0); }

// A one-degree curve about the origin, radial 90 degrees at station 1500.
AlignmentModel single_curve() {
  return plan_alignment({.back_sta = 1000.0,
                         .pc_sta = 1000.0,
                         .ref_sta = 1500.0,
                         .pt_sta = 2000.0,
                         .ahead_sta = 2000.0,
                         .main_deg = 1.0,
                         .ref_angle_deg = 90.0});
}

// Back tangent 1000-1200 (radial 93 degrees), one-degree main curve
// 1200-1800, ahead tangent 1800-2000 (radial 87 degrees).
AlignmentModel tangent_curve_tangent() {
  return plan_alignment({.back_sta = 1000.0,
                         .pc_sta = 1200.0,
                         .ref_sta = 1500.0,
                         .pt_sta = 1800.0,
                         .ahead_sta = 2000.0,
                         .main_deg = 1.0,
                         .ref_angle_deg = 90.0});
}

// A straight line 10 ft left of the tangent, its back-bent point at station
// 1400 and its ahead-bent point at 1600.
LongLine& straight_girder(SpanFixture& f, int n, double dir_rad) {
  LongLine& l = f.straight_line(n, -100.0, 10010.0, dir_rad);
  l.line_back = {
      .at = {-100.0, 10010.0}, .sta = 1400.0, .offset = 10.0, .skew = 0.0, .radial = HALFPI, .seg = kMainSeg};
  l.line_length = 200.0;
  return l;
}

struct StraightCase {
  std::string name;
  double dir_rad;  // the line's stored direction
  double dist;     // requested distance
  double x;        // expected point
};

TEST(AlongLine, StraightLineGoesTowardGreaterStations) {
  // A chord's stored direction may point toward smaller stations; a positive
  // distance still goes ahead, and the requested distance is what is reported.
  const StraightCase cases[] = {
      {"WithTheStations", 0.0, 130.0, 30.0},
      {"AgainstTheStations", PI, 10.0, -90.0},
      {"BackAgainstTheStations", PI, -10.0, -110.0},
      {"BackWithTheStations", 0.0, -10.0, -110.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SpanFixture f(tangent_toward_plus_x());
    straight_girder(f, 1, c.dir_rad);
    const SpanPoint p = point_along(f.model, f.along(1), c.dist);
    EXPECT_NEAR(p.at.x, c.x, 1e-9);
    EXPECT_NEAR(p.at.y, 10010.0, 1e-9);
    EXPECT_NEAR(p.sta, 1500.0 + c.x, 1e-9);
    EXPECT_NEAR(p.offset, 10.0, 1e-9);
    EXPECT_EQ(p.dist, c.dist);
    // Measured back along the line: the chord, never negative.
    EXPECT_NEAR(dist_along_line(f.model, f.along(1), p, 10.0), std::fabs(c.dist), 1e-9);
  }
}

TEST(AlongLine, PointAtDistanceFromEitherBent) {
  struct Case {
    std::string name;
    double value;
    Word word, letter;
    double dist;
  };
  const Case cases[] = {
      {"MidpointByProportion", 0.5, "PROP", "B", 100.0},
      {"TenFeetBackFromTheAheadBent", -10.0, "DIST", "A", 190.0},
      {"QuarterBackFromTheAheadBent", -0.25, "PROP", "A", 150.0},
      {"FromTheBackBent", 35.0, "DIST", "B", 35.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SpanFixture f(tangent_toward_plus_x());
    straight_girder(f, 2, 0.0);
    const SpanPoint p = point_at_distance(f.model, f.along(2), c.value, parse_keyword(c.word, kTLineCodeWords),
                                          parse_keyword(c.letter, kBentLetters));
    EXPECT_NEAR(p.at.x, -100.0 + c.dist, 1e-9);
    EXPECT_NEAR(p.sta, 1400.0 + c.dist, 1e-9);
    EXPECT_EQ(p.dist, c.dist);
  }
}

TEST(AlongLine, PointAtDistanceRejectsBadWordsWithError11) {
  struct Case {
    std::string name;
    Word word, letter;
  };
  const Case cases[] = {
      {"UnknownWord", "DIS", "B"},
      {"BlankWord", "", "A"},
      {"UnknownLetter", "PROP", "C"},
      {"BlankLetter", "DIST", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SpanFixture f(tangent_toward_plus_x());
    f.span.num_lines = 3;
    straight_girder(f, 2, 0.0);
    EXPECT_EQ(error_of([&] {
                point_at_distance(f.model, f.along(2), 10.0, parse_keyword(c.word, kTLineCodeWords),
                                  parse_keyword(c.letter, kBentLetters));
              }),
              11);
  }
}

TEST(AlongLine, CircleOfItsOwn) {
  // A COS circle 10 ft outside the survey curve, its back-bent point at the
  // radial of 90.5 degrees (station 1450); 100 ft along it the radial has
  // turned by 100 / (R + 10).
  SpanFixture f(single_curve());
  const double rc = kOneDegreeRadius + 10.0;
  LongLine& l = f.circle_line(1, 0.0, 0.0, rc);
  const double theta_b = 90.5 * DEG2RAD;
  l.line_back = {.at = {rc * std::cos(theta_b), rc * std::sin(theta_b)},
                 .sta = 1450.0,
                 .offset = 10.0,
                 .skew = 0.0,
                 .radial = theta_b,
                 .seg = kMainSeg};
  const SpanPoint p = point_along(f.model, f.along(1), 100.0);
  const double beta = theta_b - 100.0 / rc;
  EXPECT_NEAR(p.at.x, rc * std::cos(beta), 1e-9);
  EXPECT_NEAR(p.at.y, rc * std::sin(beta), 1e-9);
  EXPECT_NEAR(p.sta, 1500.0 + (HALFPI - beta) * kOneDegreeRadius, 1e-8);
  EXPECT_NEAR(p.offset, 10.0, 1e-9);
  EXPECT_NEAR(dist_along_line(f.model, f.along(1), p, 10.0), 100.0, 1e-9);
}

TEST(AlongLine, CircleBendingAgainstTheSurveyCurve) {
  // A COS circle of radius -3000 (centre on the far side of the line from
  // the survey curve's centre) touching the curve's offset 10 at station
  // 1500: centre (0, R + 10 + 3000). Its points near the bridge lie straight
  // below the centre, where the direction range wraps: the back-bent point
  // 0.4 degrees short of -90 has the radial direction 269.6 degrees. 40 ft
  // along, toward greater stations (greater X), the direction from the
  // centre has turned by 40 / 3000 rad the other way, to -89.2361 degrees.
  // The point lies on the near side, 3000 ft from the centre, and the
  // distance back to it is 40 ft, not a whole circumference.
  SpanFixture f(single_curve());
  const double cy = kOneDegreeRadius + 10.0 + 3000.0;
  LongLine& l = f.circle_line(1, 0.0, cy, -3000.0);
  const double theta_b = 269.6 * DEG2RAD;
  l.line_back = {.at = {3000.0 * std::cos(theta_b), cy + 3000.0 * std::sin(theta_b)},
                 .sta = 0.0,
                 .offset = 0.0,
                 .skew = 0.0,
                 .radial = theta_b,
                 .seg = kMainSeg};
  l.line_back.sta = locate_point(f.model, l.line_back.at.x, l.line_back.at.y).sta;
  const SpanPoint p = point_along(f.model, f.along(1), 40.0);
  const double beta = theta_b + 40.0 / 3000.0;
  EXPECT_NEAR(p.at.x, 3000.0 * std::cos(beta), 1e-9);
  EXPECT_NEAR(p.at.y, cy + 3000.0 * std::sin(beta), 1e-9);
  EXPECT_GT(p.sta, l.line_back.sta);
  EXPECT_NEAR(p.offset, 10.0, 0.5);

  SpanPoint crossing = p;
  crossing.radial = direction_of(0.0, cy, p.at.x, p.at.y).full;
  EXPECT_NEAR(crossing.radial, beta - 2.0 * PI, 1e-12);
  EXPECT_NEAR(dist_along_line(f.model, f.along(1), crossing, 10.0), 40.0, 1e-9);
}

struct ArcCase {
  std::string name;
  double radius;         // signed radius of the circle of its own, ft
  double back_dir_deg;   // direction from the centre to the back-bent point
  double point_dir_deg;  // and to the point, as direction_of gives them
  double turn_deg;       // the short arc's turn, back minus point
};

TEST(AlongLine, DistanceAlongACircleOfItsOwnIsTheShortArc) {
  // Directions from the centre lie in [-90, 270) degrees, so points below
  // the centre on either side of straight down are most of a turn apart in
  // direction while the arc between them is short. No span turns a line by
  // more than half a circle: the arc is always the short one.
  const ArcCase cases[] = {
      {"ShortArcAwayFromTheWrap", 100.0, 100.0, 10.0, 90.0},
      {"ShortArcAcrossTheWrap", 100.0, 265.0, -80.0, -15.0},
      // Arcs of 90 to 180 degrees across the wrap: 106.26 and 105 degrees.
      {"WideArcAcrossTheWrap", 100.0, -36.8698976458440, 216.869897645844, 106.260204708312},
      {"WideArcAcrossTheWrapBendingAgainst", -60.0, 225.0, -30.0, -105.0},
      {"NearlyHalfATurn", 50.0, 260.0, 90.5, 169.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SpanFixture f(tangent_toward_plus_x());
    const double cx = 0.0, cy = 10000.0 + 2.0 * std::fabs(c.radius);
    const double rho = std::fabs(c.radius);
    LongLine& l = f.circle_line(1, cx, cy, c.radius);
    const double tb = c.back_dir_deg * DEG2RAD, tp = c.point_dir_deg * DEG2RAD;
    l.line_back = {.at = {cx + rho * std::cos(tb), cy + rho * std::sin(tb)},
                   .sta = 0.0,
                   .offset = 0.0,
                   .skew = 0.0,
                   .radial = tb,
                   .seg = kMainSeg};
    SpanPoint p;
    p.at.x = cx + rho * std::cos(tp);
    p.at.y = cy + rho * std::sin(tp);
    p.radial = direction_of(cx, cy, p.at.x, p.at.y).full;
    p.seg = kMainSeg;
    ASSERT_NEAR(p.radial, tp, 1e-12);
    EXPECT_NEAR(dist_along_line(f.model, f.along(1), p, 0.0), c.turn_deg * DEG2RAD * c.radius, 1e-9);
  }
}

TEST(AlongLine, CosLineBetweenRadialBentsAcrossTheWrap) {
  // Travel toward -X on the tangent Y = -10000 (reference angle -90: station
  // 1500 - X). A COS line of radius 100 through the survey point at 1500:
  // centre (0, -9900). Radial bents at 1420 and 1580 (X = 80 and -80) cross
  // it 60 ft below the centre (the nearer of the two crossings), at
  // directions -36.87 and 216.87 degrees from the centre: the line is the arc of 106.26 degrees beneath the
  // centre, 185.4590 ft long, and its midpoint is the survey point.
  SpanFixture f(single_tangent(-90.0));
  const double cy = -9900.0;
  LongLine& l = f.circle_line(1, 0.0, cy, 100.0);
  f.tline_through(kBackBentEntry, 80.0, -10000.0, -HALFPI);
  f.tline_through(kAheadBentEntry, -80.0, -10000.0, -HALFPI);
  const SpanPoint back = cross_line(f.model, f.transverse(kBackBentEntry), f.numbered(1), f.numbered(1));
  const SpanPoint ahead = cross_line(f.model, f.transverse(kAheadBentEntry), f.numbered(1), f.numbered(1));
  EXPECT_NEAR(back.at.x, 80.0, 1e-9);
  EXPECT_NEAR(back.at.y, cy - 60.0, 1e-9);
  EXPECT_NEAR(back.sta, 1420.0, 1e-9);
  EXPECT_NEAR(ahead.at.x, -80.0, 1e-9);
  EXPECT_NEAR(ahead.at.y, cy - 60.0, 1e-9);
  EXPECT_NEAR(ahead.sta, 1580.0, 1e-9);
  l.line_back = {.at = {back.at.x, back.at.y},
                 .sta = back.sta,
                 .offset = back.offset,
                 .skew = back.skew,
                 .radial = back.radial,
                 .seg = back.seg};
  const double arc = 2.0 * std::atan2(80.0, 60.0) * 100.0;
  EXPECT_NEAR(arc, 185.4590, 5e-5);
  l.line_length = dist_along_line(f.model, f.along(1), ahead, 0.0);
  EXPECT_NEAR(l.line_length, arc, 1e-9);
  // A CONS point at half the line's length.
  const SpanPoint mid = point_at_distance(f.model, f.along(1), 0.5, parse_keyword(Word("PROP"), kTLineCodeWords),
                                          parse_keyword(Word("B"), kBentLetters));
  EXPECT_NEAR(mid.at.x, 0.0, 1e-9);
  EXPECT_NEAR(mid.at.y, -10000.0, 1e-9);
  EXPECT_NEAR(mid.sta, 1500.0, 1e-9);
}

struct WalkCase {
  std::string name;
  double dist;
  double station;  // expected station of the point
};

TEST(AlongLine, LineFollowingTheSurveyLineAcrossThePcAndPt) {
  // An ARC line at offset 6 (or an RLG line at 4 from a line at 6) that
  // keeps following the survey line from its back-bent point at station 1100
  // on the back tangent to the ahead tangent. Along the curve the line is
  // longer than the survey line by (R + 10) / R.
  const double r = kOneDegreeRadius;
  for (const double own_dr : {6.0, 4.0}) {
    const double offset = own_dr == 6.0 ? 6.0 : 10.0;
    const double k = (r + offset) / r;
    const WalkCase cases[] = {
        {"OnTheBackTangent", 50.0, 1150.0},
        {"AcrossThePc", 250.0, 1200.0 + 150.0 / k},
        {"AcrossThePcAndPt", 750.0, 1800.0 + (750.0 - 100.0 - 600.0 * k)},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name + " offset " + std::to_string(offset));
      SpanFixture f(tangent_curve_tangent());
      LongLine& ref = f.span.line(1);
      ref.line_dr = 6.0;
      LongLine& l = f.span.line(2);
      l.line_type = own_dr == 6.0 ? "ARC" : "RLG";
      l.type = own_dr == 6.0 ? LineType::arc : LineType::radial;
      l.line_ref = own_dr == 6.0 ? 0 : 1;
      l.line_dr = own_dr;
      l.line_span_state = LineState::follows_survey_line;
      l.form.kind = PlanKind::circle;
      const double theta = 93.0 * DEG2RAD;
      const double travel = 3.0 * DEG2RAD;
      l.line_back = {.at = {r * std::cos(theta) - 100.0 * std::cos(travel) + offset * std::cos(theta),
                            r * std::sin(theta) - 100.0 * std::sin(travel) + offset * std::sin(theta)},
                     .sta = 1100.0,
                     .offset = offset,
                     .skew = 0.0,
                     .radial = theta,
                     .seg = kBackSeg};
      l.line_ahead.seg = kAheadSeg;

      const SpanPoint p = point_along(f.model, f.along(2), c.dist);
      EXPECT_NEAR(p.sta, c.station, 1e-8);
      EXPECT_NEAR(p.offset, offset, 1e-8);
      EXPECT_NEAR(dist_along_line(f.model, f.along(2), p, offset), c.dist, 1e-8);

      // With the ahead bent in the main curve, the walk stops at the P.T.
      l.line_ahead.seg = kMainSeg;
      const SpanPoint stop = point_along(f.model, f.along(2), 1000.0);
      EXPECT_NEAR(stop.sta, 1800.0, 1e-8);
      EXPECT_NEAR(stop.offset, offset, 1e-8);
    }
  }
}

TEST(AlongLine, WalkWithoutASegmentOrReferenceIsInternalError) {
  SpanFixture f(tangent_curve_tangent());
  LongLine& l = f.span.line(1);
  // A walk from a point whose segment was never set.
  l.form.kind = PlanKind::circle;
  l.line_span_state = LineState::follows_survey_line;
  l.line_back.seg = 0;
  l.line_ahead.seg = kAheadSeg;
  EXPECT_EQ(error_of([&] { point_along(f.model, f.along(1), 10.0); }), 16);
  // A negative reference number on a curve piece.
  l.line_back.seg = kMainSeg;
  l.line_ref = -1;
  EXPECT_EQ(error_of([&] { point_along(f.model, f.along(1), 10.0); }), 16);
}

TEST(AlongLine, RadialOffsetFromAStraightReferenceLine) {
  // RLG line 2 at DR 2 from straight line 1 (10 ft left of the tangent): on
  // a T-line square at X = 20 its point is 2 ft out along line 1's normal,
  // at an angle of 0, 120 ft from its own back-bent point at X = -100.
  SpanFixture f(tangent_toward_plus_x());
  straight_girder(f, 1, 0.0).line_dr = 10.0;
  LongLine& rlg = f.straight_line(2, -100.0, 10012.0, 0.0);
  rlg.line_type = "RLG";
  rlg.type = LineType::radial;
  rlg.line_ref = 1;
  rlg.line_dr = 2.0;
  rlg.line_back = {
      .at = {-100.0, 10012.0}, .sta = 1400.0, .offset = 12.0, .skew = 0.0, .radial = HALFPI, .seg = kMainSeg};
  f.tline_through(4, 20.0, 0.0, HALFPI);
  const SpanPoint ref = cross_line(f.model, f.transverse(4), f.numbered(1), f.numbered(2));
  const SpanPoint p = radial_offset_point(f.model, f.along(2), ref);
  EXPECT_NEAR(p.at.x, 20.0, 1e-9);
  EXPECT_NEAR(p.at.y, 10012.0, 1e-9);
  EXPECT_NEAR(p.sta, 1520.0, 1e-9);
  EXPECT_NEAR(p.offset, 12.0, 1e-9);
  EXPECT_EQ(p.skew, 0.0);
  EXPECT_EQ(p.radial, HALFPI);
  EXPECT_NEAR(p.dist, 120.0, 1e-9);
}

TEST(AlongLine, RadialOffsetFromATaperSpiral) {
  // Spiral line 1 starts 10 ft outside the one-degree curve at its reference
  // point and widens by 5 ft per 100 ft of survey arc; RLG line 2 is the
  // spiral 4 ft further out. On the radial T-line at 89 degrees line 2's
  // point is 4 ft beyond line 1's, and its distance is its own arc length
  // from the reference point's radial.
  SpanFixture f(single_curve());
  const double a = kOneDegreeRadius * 0.05;
  auto length = [&](double rr) {
    const double u = rr / a;
    return a / 2.0 * (u * std::sqrt(1.0 + u * u) + std::asinh(u));
  };
  for (const int n : {1, 2}) {
    LongLine& l = f.span.line(n);
    const double r0 = kOneDegreeRadius + (n == 1 ? 10.0 : 14.0);
    l.line_type = n == 1 ? "CTP" : "RLG";
    l.type = n == 1 ? LineType::curve_taper : LineType::radial;
    l.line_ref = n == 1 ? 0 : 1;
    l.line_dr = n == 1 ? 10.0 : 4.0;
    l.line_span_state = LineState::taper_spiral;
    l.spiral = {.seg = kMainSeg, .a_ft_per_rad = a, .s0_ft = length(r0), .r0_ft = r0, .theta0_rad = HALFPI};
    l.line_back.radial = HALFPI;
  }
  const double beta = 89.0 * DEG2RAD;
  f.tline_through(5, 0.0, 0.0, beta);
  const SpiralCrossing ref = cross_spiral(f.model, f.transverse(5), f.numbered(1));
  const SpanPoint p = radial_offset_point(f.model, f.along(2), ref);
  const double rho = kOneDegreeRadius + 14.0 + a * (HALFPI - beta);
  EXPECT_NEAR(p.at.x, rho * std::cos(beta), 1e-6);
  EXPECT_NEAR(p.at.y, rho * std::sin(beta), 1e-6);
  EXPECT_EQ(p.skew, 0.0);
  EXPECT_NEAR(p.dist, length(rho) - length(kOneDegreeRadius + 14.0), 1e-6);
  // The form without the spiral's radius cannot place a spiral.
  EXPECT_EQ(error_of([&] { radial_offset_point(f.model, f.along(2), ref.point); }), 16);
}

}  // namespace
}  // namespace deckgeom

namespace deckgeom {
namespace {

// An RLG line whose reference number names no line of the table leaves no
// reference line to measure from: an internal check of the tables.
TEST(AlongLine, ReferenceNumberNamingNoLineIsInternalError) {
  for (const int line_ref : {0, kMaxLines + 1}) {
    SCOPED_TRACE(line_ref);
    test_span::SpanFixture f(test_alignments::single_tangent(90.0));
    LongLine& rlg = f.circle_line(1, 0.0, 0.0, 100.0);
    rlg.type = LineType::radial;
    rlg.line_ref = line_ref;
    const LineAlong along = f.along(1);
    EXPECT_EQ(along.ref, nullptr);
    EXPECT_EQ(test_span::error_of([&] { dist_along_line(f.model, along, SpanPoint{}, 0.0); }), 16);
    EXPECT_EQ(test_span::error_of([&] { radial_offset_point(f.model, along, SpanPoint{}); }), 16);
  }
}

}  // namespace
}  // namespace deckgeom
