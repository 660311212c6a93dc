#include "geometry/crossing.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "plan/angle_constants.hpp"
#include "alignment/point_location.hpp"
#include "alignment/plan_alignment_test_support.hpp"
#include "geometry/span_test_support.hpp"

namespace deckgeom {
namespace {

using test_alignments::plan_alignment;
using test_alignments::single_tangent;
using test_span::error_of;
using test_span::SpanFixture;

const double kOneDegreeRadius = 100.0 / DEG2RAD;  // radius of a one-degree curve, ft

// A single one-degree curve about the origin, stations 1000 to 2000, the
// reference point at 1500 in the direction ref_angle_deg from the centre.
AlignmentModel single_curve(double ref_angle_deg) {
  return plan_alignment({.back_sta = 1000.0,
                         .pc_sta = 1000.0,
                         .ref_sta = 1500.0,
                         .pt_sta = 2000.0,
                         .ahead_sta = 2000.0,
                         .main_deg = 1.0,
                         .ref_angle_deg = ref_angle_deg});
}

PlanForm bare_line(PlanKind kind, double m, double c) { return PlanForm{.kind = kind, .coef_a = m, .coef_b = c}; }

// A circle given by its radius squared.
PlanForm circle_sq(double centre_x, double centre_y, double radius_sq) {
  return PlanForm{.coef_a = centre_x, .coef_b = centre_y, .radius_sq = radius_sq};
}

TEST(Crossing, TransverseLineThroughACircleCentreTakesTheGreaterRoot) {
  // A vertical T-line (held as X = m·Y + c) through the centre of a circle 10
  // ft outside the survey curve: of its two crossings the one of greater Y is
  // taken, at the reference point's radial, station 1500; square to the
  // circle, so the angle is 0.
  SpanFixture f(single_curve(90.0));
  f.circle_line(1, 0.0, 0.0, kOneDegreeRadius + 10.0);
  f.tline_through(1, 0.0, 0.0, HALFPI);
  const SpanPoint p = cross_line(f.model, f.transverse(1), f.numbered(1), f.numbered(1));
  EXPECT_NEAR(p.at.x, 0.0, 1e-9);
  EXPECT_NEAR(p.at.y, kOneDegreeRadius + 10.0, 1e-9);
  EXPECT_NEAR(p.sta, 1500.0, 1e-9);
  EXPECT_NEAR(p.offset, 10.0, 1e-9);
  EXPECT_EQ(p.seg, kMainSeg);
  EXPECT_EQ(p.radial, HALFPI);
  EXPECT_EQ(p.skew, 0.0);
}

TEST(Crossing, SecondRootWhenTheFirstLiesBeyondTheAlignment) {
  // The survey curve lies on the -X side of its centre (reference angle 180).
  // A T-line along the X axis meets the circle at +X first (greater X): half
  // a turn from the reference point, far beyond AHEAD_STA; the second root at
  // -X is taken instead.
  SpanFixture f(single_curve(180.0));
  f.circle_line(1, 0.0, 0.0, kOneDegreeRadius + 10.0);
  const TLine& t = f.tline_through(1, 0.0, 0.0, PI);
  const PlanForm circle = circle_sq(0.0, 0.0, (kOneDegreeRadius + 10.0) * (kOneDegreeRadius + 10.0));
  EXPECT_NEAR(intersect_form(t.form, circle).x, kOneDegreeRadius + 10.0, 1e-9);
  EXPECT_NEAR(intersect_form(t.form, circle, CircleRoot::second).x, -(kOneDegreeRadius + 10.0), 1e-9);

  const SpanPoint p = cross_line(f.model, f.transverse(1), f.numbered(1), f.numbered(1));
  EXPECT_NEAR(p.at.x, -(kOneDegreeRadius + 10.0), 1e-9);
  EXPECT_NEAR(p.at.y, 0.0, 1e-9);
  EXPECT_NEAR(p.sta, 1500.0, 1e-9);
  EXPECT_NEAR(p.offset, 10.0, 1e-9);
  EXPECT_EQ(p.range, AlignmentRange::within_alignment);
  EXPECT_NEAR(p.radial, PI, 1e-12);
  EXPECT_NEAR(p.skew, 0.0, 1e-12);
}

// Back tangent 1000-1400, main one-degree curve about the origin 1400-1600
// with the reference point at 1500, ahead tangent 1600-2000. With reference
// angle 180 the survey curve lies on the -X side of its centre and a radial
// T-line at 1500 runs along the X axis: of its two crossings with a circle
// about (or on) that axis the first one (greater X) is the far one, across
// the centre, and the ahead tangent's formula places it at about station
// 1700, within the alignment, thousands of feet off. With reference angle 0
// the same layout is mirrored and the first crossing is the near one.
AlignmentModel curve_between_tangents(double ref_angle_deg) {
  return plan_alignment({.back_sta = 1000.0,
                         .pc_sta = 1400.0,
                         .ref_sta = 1500.0,
                         .pt_sta = 1600.0,
                         .ahead_sta = 2000.0,
                         .main_deg = 1.0,
                         .ref_angle_deg = ref_angle_deg});
}

// What the T-line crosses.
enum class Crossed { survey_line, offset_curve, arc_line, cos_circle };

struct NearCrossingCase {
  std::string name;
  double ref_angle_deg;
  Crossed crossed;
  double cos_radius;  // COS circle: signed radius, tangent to the survey curve's offset 10 at 1500
  bool far_first;     // the first crossing is the far one and lies within the alignment
  double x;           // expected crossing on the X axis
  double offset, radial_deg, skew_deg;
};

TEST(Crossing, TheNearCrossingOfACircleIsTaken) {
  const double r = kOneDegreeRadius;
  const NearCrossingCase cases[] = {
      // The survey line and the curve 10 ft outside it: concentric circles.
      {"SurveyLineFarFirst", 180.0, Crossed::survey_line, 0.0, true, -r, 0.0, 180.0, 0.0},
      {"SurveyLineNearFirst", 0.0, Crossed::survey_line, 0.0, false, r, 0.0, 0.0, 0.0},
      {"OffsetCurveFarFirst", 180.0, Crossed::offset_curve, 0.0, true, -(r + 10.0), 10.0, 180.0, 0.0},
      {"OffsetCurveNearFirst", 0.0, Crossed::offset_curve, 0.0, false, r + 10.0, 10.0, 0.0, 0.0},
      {"ArcLineFarFirst", 180.0, Crossed::arc_line, 0.0, true, -(r + 10.0), 10.0, 180.0, 0.0},
      {"ArcLineNearFirst", 0.0, Crossed::arc_line, 0.0, false, r + 10.0, 10.0, 0.0, 0.0},
      // A COS circle of radius 3000 bends with the survey curve; its far
      // crossing lies 6000 ft across from the near one on the X axis.
      {"CosBendingWithFarFirst", 180.0, Crossed::cos_circle, 3000.0, true, -(r + 10.0), 10.0, 180.0, 0.0},
      {"CosBendingWithNearFirst", 0.0, Crossed::cos_circle, 3000.0, false, r + 10.0, 10.0, 0.0, 0.0},
      // Bending against it (negative radius): the centre lies outside, and
      // the far crossing on the same radial is placed by the main curve
      // itself at station 1500, 6010 ft off.
      {"CosBendingAgainstFarFirst", 0.0, Crossed::cos_circle, -3000.0, true, r + 10.0, 10.0, 180.0, -180.0},
      {"CosBendingAgainstNearFirst", 180.0, Crossed::cos_circle, -3000.0, false, -(r + 10.0), 10.0, 0.0, 180.0},
      // A tight circle of radius 30: both crossings lie near the bridge
      // (offsets -50 and +10), less than 100 ft apart in offset: the first
      // is kept.
      {"TightCircleKeepsTheFirst", 180.0, Crossed::cos_circle, 30.0, false, -(r - 50.0), -50.0, 0.0, 180.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SpanFixture f(curve_between_tangents(c.ref_angle_deg));
    const double theta = c.ref_angle_deg * DEG2RAD;  // radial at 1500: the T-line's direction
    const TLine& t = f.tline_through(kBackBentEntry, 0.0, 0.0, theta);
    const double sx = std::cos(theta) > 0.0 ? 1.0 : -1.0;  // side of the survey curve on the X axis
    PlanForm circle = circle_sq(0.0, 0.0, (r + 10.0) * (r + 10.0));
    SpanPoint p;
    switch (c.crossed) {
      case Crossed::survey_line:
        circle = circle_sq(0.0, 0.0, r * r);
        p = cross_survey_line(f.model, f.transverse(kBackBentEntry));
        break;
      case Crossed::offset_curve:
        f.span.line(1).line_span_state = LineState::follows_survey_line;  // follows the survey line
        p = cross_align_offset(f.model, f.transverse(kBackBentEntry), 10.0, f.numbered(1), f.numbered(1));
        break;
      case Crossed::arc_line:
        f.circle_line(1, 0.0, 0.0, r + 10.0);
        p = cross_line(f.model, f.transverse(kBackBentEntry), f.numbered(1), f.numbered(1));
        break;
      case Crossed::cos_circle: {
        // Centre on the X axis, c.cos_radius back toward the survey curve's
        // centre from the point 10 ft outside it.
        const double cx = sx * (r + 10.0 - c.cos_radius);
        f.circle_line(1, cx, 0.0, c.cos_radius);
        circle = circle_sq(cx, 0.0, c.cos_radius * c.cos_radius);
        p = cross_line(f.model, f.transverse(kBackBentEntry), f.numbered(1), f.numbered(1));
        break;
      }
    }
    if (c.far_first) {
      // Why the case matters: the first crossing is placed within the
      // alignment, far off the survey line.
      const PlanPoint first = intersect_form(t.form, circle);
      const std::optional<PointLocation> at = try_locate_point(f.model, first.x, first.y);
      ASSERT_TRUE(at.has_value());
      EXPECT_EQ(at->range, AlignmentRange::within_alignment);
      EXPECT_GT(std::fabs(at->offset), 5000.0);
    }
    EXPECT_NEAR(p.at.x, c.x, 1e-8);
    EXPECT_NEAR(p.at.y, 0.0, 1e-8);
    EXPECT_NEAR(p.sta, 1500.0, 1e-8);
    EXPECT_NEAR(p.offset, c.offset, 1e-8);
    EXPECT_EQ(p.seg, kMainSeg);
    EXPECT_EQ(p.range, AlignmentRange::within_alignment);
    EXPECT_NEAR(p.radial, c.radial_deg * DEG2RAD, 1e-12);
    EXPECT_NEAR(p.skew, c.skew_deg * DEG2RAD, 1e-12);
  }
}

TEST(Crossing, AFirstCrossingNoSegmentPlacesGivesWayToTheSecond) {
  // Back tangent 1000-1100, main four-degree curve 1100-1300 (radial 180
  // degrees at 1200), ahead one-degree curve 1300-1400. A bent at station
  // 1120 skewed -35 degrees crosses the arc 39 ft outside the survey curve
  // far across the centre first: the main formula puts that point beyond the
  // P.T., the back tangent's on the main curve and the flatter ahead curve's
  // behind the P.C., so no trial places it. The near crossing is taken.
  const AlignmentModel model = plan_alignment({.back_sta = 1000.0,
                                               .pc_sta = 1100.0,
                                               .ref_sta = 1200.0,
                                               .pt_sta = 1300.0,
                                               .ahead_sta = 1400.0,
                                               .main_deg = 4.0,
                                               .ahead_deg = 1.0,
                                               .ref_angle_deg = 180.0});
  const double r = 100.0 / (4.0 * DEG2RAD);
  const double d = 39.0;
  const double theta = (180.0 + 0.8) * DEG2RAD;  // 80 ft before the reference point
  const double sigma = -35.0 * DEG2RAD;
  SpanFixture f(model);
  f.circle_line(1, 0.0, 0.0, r + d);
  const TLine& t = f.tline_through(kAheadBentEntry, r * std::cos(theta), r * std::sin(theta), theta + sigma);

  // From the survey point P = r·(cos θ, sin θ) along w = (cos(θ+σ), sin(θ+σ)):
  // |P + s·w| = r + d gives s = -r·cos σ ± sqrt(r²·cos²σ + 2·r·d + d²); the
  // near crossing takes +.
  const double rc = r * std::cos(sigma);
  const double s_near = -rc + std::sqrt(rc * rc + 2.0 * r * d + d * d);
  const double s_far = -rc - std::sqrt(rc * rc + 2.0 * r * d + d * d);
  const double nx = r * std::cos(theta) + s_near * std::cos(theta + sigma);
  const double ny = r * std::sin(theta) + s_near * std::sin(theta + sigma);
  const double psi = std::atan(ny / nx) + PI;  // nx < 0
  const PlanPoint first = intersect_form(t.form, circle_sq(0.0, 0.0, (r + d) * (r + d)));
  EXPECT_NEAR(first.x, r * std::cos(theta) + s_far * std::cos(theta + sigma), 1e-8);
  EXPECT_FALSE(try_locate_point(model, first.x, first.y).has_value());

  const SpanPoint p = cross_line(f.model, f.transverse(kAheadBentEntry), f.numbered(1), f.numbered(1));
  EXPECT_NEAR(p.at.x, nx, 1e-8);
  EXPECT_NEAR(p.at.y, ny, 1e-8);
  EXPECT_NEAR(p.sta, 1200.0 + (PI - psi) * r, 1e-8);
  EXPECT_NEAR(p.offset, d, 1e-8);
  EXPECT_EQ(p.seg, kMainSeg);
  EXPECT_NEAR(p.radial, psi, 1e-12);
  EXPECT_NEAR(p.skew, theta + sigma - psi, 1e-12);
}

TEST(Crossing, ACurveCrossedOnTwoSegmentsKeepsTheSegmentThatAcceptsItsOwnCrossing) {
  // Main two-degree curve 1000-1600 about the origin (radial 90 degrees at
  // 1500, 88 at the P.T.), sharp twenty-degree ahead curve 1600-2000. A
  // T-line through the survey points at 1400 (on the main curve) and 1700
  // (on the ahead curve) crosses the main circle at 1400 and again beyond the
  // P.T., where the main circle runs 187 ft outside the ahead curve; that
  // crossing has the greater X and is the main trial's first one. It belongs
  // to the ahead segment, so the main trial is rejected and the ahead trial
  // takes its own crossing at 1700. The second crossing of the main circle,
  // 1400, is more than 100 ft nearer to the survey line but is not taken: the
  // ahead segment accepts a crossing of its own.
  const AlignmentModel model = plan_alignment({.back_sta = 1000.0,
                                               .pc_sta = 1000.0,
                                               .ref_sta = 1500.0,
                                               .pt_sta = 1600.0,
                                               .ahead_sta = 2000.0,
                                               .main_deg = 2.0,
                                               .ahead_deg = 20.0,
                                               .ref_angle_deg = 90.0});
  const double r = 100.0 / (2.0 * DEG2RAD);
  const double r3 = 100.0 / (20.0 * DEG2RAD);
  const double pt = 88.0 * DEG2RAD;
  const double c3x = (r - r3) * std::cos(pt), c3y = (r - r3) * std::sin(pt);  // ahead centre
  const double at_1700 = 68.0 * DEG2RAD;                                      // 20 degrees past the P.T.
  const double ax = c3x + r3 * std::cos(at_1700), ay = c3y + r3 * std::sin(at_1700);
  const double bx = r * std::cos(92.0 * DEG2RAD), by = r * std::sin(92.0 * DEG2RAD);
  SpanFixture f(model);
  const TLine& t = f.tline_through(kBackBentEntry, bx, by, std::atan2(ay - by, ax - bx));

  const PlanForm main_circle = circle_sq(0.0, 0.0, r * r);
  const PlanPoint first = intersect_form(t.form, main_circle);
  const std::optional<PointLocation> first_at = try_locate_point(model, first.x, first.y);
  ASSERT_TRUE(first_at.has_value());
  EXPECT_EQ(first_at->seg, kAheadSeg);
  EXPECT_GT(first_at->offset, 150.0);
  const PlanPoint second = intersect_form(t.form, main_circle, CircleRoot::second);
  EXPECT_NEAR(second.x, bx, 1e-8);
  EXPECT_NEAR(second.y, by, 1e-8);

  const SpanPoint p = cross_survey_line(f.model, f.transverse(kBackBentEntry));
  EXPECT_NEAR(p.at.x, ax, 1e-8);
  EXPECT_NEAR(p.at.y, ay, 1e-8);
  EXPECT_NEAR(p.sta, 1700.0, 1e-8);
  EXPECT_NEAR(p.offset, 0.0, 1e-8);
  EXPECT_EQ(p.seg, kAheadSeg);
}

TEST(Crossing, AFarCrossingItsOwnSegmentAcceptsGivesWayToTheNearOne) {
  // Main four-degree curve 1000-1300 about the origin (radial 180 degrees at
  // 1200, 176 at the P.T.), flatter one-degree ahead curve 1300-1400 whose
  // centre C3 lies beyond the origin, 4297 ft from the P.T. A T-line through
  // the point N 10 ft outside the survey curve at station 1150 (radial 182
  // degrees) and the point F of the same offset circle across its centre
  // that lies in direction 177.5 degrees from C3. F is the main trial's
  // first crossing (greater X); the main formula puts it beyond the P.T.,
  // the ahead formula at station 1150 with an offset of some -2870 ft, and
  // since the main solution fell in the ahead segment and the ahead one in
  // the main segment, F is placed on the main segment: the main trial
  // accepts it. The crossing the line is laid out by is N, more than 100 ft
  // nearer to the survey line, on the same segment.
  const AlignmentModel model = plan_alignment({.back_sta = 1000.0,
                                               .pc_sta = 1000.0,
                                               .ref_sta = 1200.0,
                                               .pt_sta = 1300.0,
                                               .ahead_sta = 1400.0,
                                               .main_deg = 4.0,
                                               .ahead_deg = 1.0,
                                               .ref_angle_deg = 180.0});
  const double r = 100.0 / (4.0 * DEG2RAD);
  const double r3 = 100.0 / (1.0 * DEG2RAD);
  const double d = 10.0;
  const double pt = 176.0 * DEG2RAD;
  const double c3x = (r - r3) * std::cos(pt), c3y = (r - r3) * std::sin(pt);
  // F = C3 + rho·w with |F| = r + d, w the direction 177.5 degrees; the root
  // of the smaller rho lies on the +X side of the origin.
  const double wx = std::cos(177.5 * DEG2RAD), wy = std::sin(177.5 * DEG2RAD);
  const double cw = c3x * wx + c3y * wy;
  const double rho = -cw - std::sqrt(cw * cw - (c3x * c3x + c3y * c3y) + (r + d) * (r + d));
  const double fx = c3x + rho * wx, fy = c3y + rho * wy;
  const double theta_n = 182.0 * DEG2RAD;
  const double nx = (r + d) * std::cos(theta_n), ny = (r + d) * std::sin(theta_n);
  SpanFixture f(model);
  const TLine& t = f.tline_through(kAheadBentEntry, nx, ny, std::atan2(fy - ny, fx - nx));
  f.span.line(1).line_span_state = LineState::follows_survey_line;

  // Why the case matters: the far crossing is the first, and it is placed on
  // the main segment, within the alignment, thousands of feet off.
  const PlanPoint first = intersect_form(t.form, circle_sq(0.0, 0.0, (r + d) * (r + d)));
  EXPECT_NEAR(first.x, fx, 1e-7);
  EXPECT_NEAR(first.y, fy, 1e-7);
  const std::optional<PointLocation> first_at = try_locate_point(model, first.x, first.y);
  ASSERT_TRUE(first_at.has_value());
  EXPECT_EQ(first_at->seg, kMainSeg);
  EXPECT_EQ(first_at->range, AlignmentRange::within_alignment);
  EXPECT_NEAR(first_at->sta, 1150.0, 1e-7);
  EXPECT_NEAR(first_at->offset, rho - r3, 1e-7);
  EXPECT_LT(first_at->offset, -2000.0);

  const SpanPoint p = cross_align_offset(f.model, f.transverse(kAheadBentEntry), d, f.numbered(1), f.numbered(1));
  EXPECT_NEAR(p.at.x, nx, 1e-8);
  EXPECT_NEAR(p.at.y, ny, 1e-8);
  EXPECT_NEAR(p.sta, 1150.0, 1e-8);
  EXPECT_NEAR(p.offset, d, 1e-8);
  EXPECT_EQ(p.seg, kMainSeg);
  EXPECT_NEAR(p.radial, theta_n, 1e-12);
}

TEST(Crossing, TangentLineTouchesAndANearMissIsError15) {
  // Y = 10 against the circle of radius 10 about the origin: discriminant
  // exactly 0, the single touching point (0, 10).
  const PlanForm t = bare_line(PlanKind::line_y_of_x, 0.0, 10.0);
  const PlanPoint touch = intersect_form(t, circle_sq(0.0, 0.0, 100.0));
  EXPECT_EQ(touch.x, 0.0);
  EXPECT_EQ(touch.y, 10.0);
  EXPECT_EQ(error_of([&] { intersect_form(t, circle_sq(0.0, 0.0, 100.0 - 1.0e-9)); }), 15);
}

struct LinePairCase {
  std::string name;
  PlanKind t_kind;
  double m, c;
  PlanKind e_kind;
  double a, b;
  double x, y;  // crossing; NAN when the lines are parallel (error 15)
};

TEST(Crossing, StraightLinePairs) {
  const LinePairCase cases[] = {
      // Y = X/2 + 1 and X = Y/4 + 2 meet at (18/7, 16/7), whichever is the T-line.
      {"YofXWithXofY", PlanKind::line_y_of_x, 0.5, 1.0, PlanKind::line_x_of_y, 0.25, 2.0, 18.0 / 7.0, 16.0 / 7.0},
      {"XofYWithYofX", PlanKind::line_x_of_y, 0.25, 2.0, PlanKind::line_y_of_x, 0.5, 1.0, 18.0 / 7.0, 16.0 / 7.0},
      {"SameKindYofX", PlanKind::line_y_of_x, 0.5, 1.0, PlanKind::line_y_of_x, -0.5, 3.0, 2.0, 2.0},
      {"SameKindXofY", PlanKind::line_x_of_y, 0.5, 1.0, PlanKind::line_x_of_y, -0.5, 3.0, 2.0, 2.0},
      {"ParallelYofX", PlanKind::line_y_of_x, 0.5, 1.0, PlanKind::line_y_of_x, 0.5, 3.0, NAN, NAN},
      {"CoincidentYofX", PlanKind::line_y_of_x, 0.5, 1.0, PlanKind::line_y_of_x, 0.5, 1.0, NAN, NAN},
      {"ParallelXofY", PlanKind::line_x_of_y, -0.25, 1.0, PlanKind::line_x_of_y, -0.25, -4.0, NAN, NAN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PlanForm t = bare_line(c.t_kind, c.m, c.c);
    const PlanForm e = bare_line(c.e_kind, c.a, c.b);
    if (std::isnan(c.x)) {
      EXPECT_EQ(error_of([&] { intersect_form(t, e); }), 15);
      continue;
    }
    const PlanPoint p = intersect_form(t, e);
    EXPECT_NEAR(p.x, c.x, 1e-14);
    EXPECT_NEAR(p.y, c.y, 1e-14);
  }
}

TEST(Crossing, NoStraightTransverseLineIsInternalError) {
  // A circle is no transverse line; nor is a T-line given by distances along
  // the lines (CONS), which has no plan form.
  EXPECT_EQ(error_of([] { intersect_form(circle_form(0.0, 0.0, 1.0), bare_line(PlanKind::line_y_of_x, 0.0, 1.0)); }),
            16);
  SpanFixture f(single_tangent(90.0));
  f.straight_line(1, 0.0, 10010.0, 0.0);
  TLine& cons = f.span.tline(1);
  cons.tl_cons_kind = ConsKind::distance_from_back;
  cons.tl_cons_value = 10.0;
  EXPECT_EQ(error_of([&] { cross_line(f.model, f.transverse(1), f.numbered(1), f.numbered(1)); }), 16);
}

TEST(Crossing, SquareToAStraightLineIsPlusOrMinus90Degrees) {
  // Travel toward +X (reference angle 90, stations grow with X from 1500 at
  // X = 0); a straight line 10 ft to the left at Y = 10010 running toward +X.
  // A T-line square to it at X = 20 crosses at station 1520 with an angle of
  // +90 or -90 degrees by its own direction.
  for (const double dir : {HALFPI, -HALFPI}) {
    SCOPED_TRACE(dir);
    SpanFixture f(single_tangent(90.0));
    f.straight_line(1, 0.0, 10010.0, 0.0);
    f.tline_through(1, 20.0, 0.0, dir);
    const SpanPoint p = cross_line(f.model, f.transverse(1), f.numbered(1), f.numbered(1));
    EXPECT_NEAR(p.at.x, 20.0, 1e-9);
    EXPECT_NEAR(p.at.y, 10010.0, 1e-9);
    EXPECT_NEAR(p.sta, 1520.0, 1e-9);
    EXPECT_NEAR(p.offset, 10.0, 1e-9);
    EXPECT_EQ(p.skew, dir);
    EXPECT_EQ(p.radial, HALFPI);

    // The same line followed as the survey line at offset 10: the angle is
    // measured from the tangent's direction of travel.
    f.span.line(2).line_span_state = LineState::follows_survey_line;
    const SpanPoint q = cross_align_offset(f.model, f.transverse(1), 10.0, f.numbered(2), f.numbered(2));
    EXPECT_NEAR(q.at.y, 10010.0, 1e-9);
    EXPECT_NEAR(q.sta, 1520.0, 1e-9);
    EXPECT_NEAR(q.skew, dir, 1e-12);
    EXPECT_NEAR(q.radial, HALFPI, 1e-12);
  }
}

TEST(Crossing, LineFollowingTheSurveyCurveTakesItsDirectionAtThePoint) {
  // An RLG-like line that follows the survey line, placed through a straight
  // reference line over a curve: the angle is measured from the survey
  // curve's direction at the point (square to its radial), not from a
  // direction the curve segment does not have.
  SpanFixture f(single_curve(90.0));
  f.model.segment(kMainSeg).form.dir_angle = 1.0;  // meaningless for a curve
  f.straight_line(2, 0.0, kOneDegreeRadius + 10.0, 0.0);
  f.span.line(3).line_span_state = LineState::follows_survey_line;
  f.tline_through(1, 100.0, 0.0, HALFPI);
  const SpanPoint p = cross_line(f.model, f.transverse(1), f.numbered(2), f.numbered(3));
  const double psi = std::atan2(kOneDegreeRadius + 10.0, 100.0);
  EXPECT_NEAR(p.radial, psi, 1e-12);
  EXPECT_NEAR(p.skew, HALFPI - (psi - HALFPI), 1e-12);
}

struct SurveyCrossingCase {
  std::string name;
  double station;
  int seg;
};

TEST(Crossing, SurveyLineCrossingOnEachSegment) {
  // Back tangent 1000-1200, main one-degree curve 1200-1800 about the origin
  // (radial 90 degrees at 1500), ahead tangent 1800-2000. Radial T-lines
  // through survey points laid out by hand: the radial is 93 degrees along
  // the back tangent and 87 along the ahead tangent. A bent on a tangent is
  // found after the main segment's trial has been rejected.
  const AlignmentModel model = plan_alignment({.back_sta = 1000.0,
                                               .pc_sta = 1200.0,
                                               .ref_sta = 1500.0,
                                               .pt_sta = 1800.0,
                                               .ahead_sta = 2000.0,
                                               .main_deg = 1.0,
                                               .ref_angle_deg = 90.0});
  const double r = kOneDegreeRadius;
  const SurveyCrossingCase cases[] = {
      {"BackTangent", 1100.0, kBackSeg}, {"MainCurve", 1650.0, kMainSeg}, {"AheadTangent", 1950.0, kAheadSeg}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    double theta_deg = 90.0 + (1500.0 - c.station) / 100.0;
    double x = r * std::cos(theta_deg * DEG2RAD);
    double y = r * std::sin(theta_deg * DEG2RAD);
    if (c.station < 1200.0) {
      theta_deg = 93.0;
      x = r * std::cos(93.0 * DEG2RAD) - (1200.0 - c.station) * std::cos(3.0 * DEG2RAD);
      y = r * std::sin(93.0 * DEG2RAD) - (1200.0 - c.station) * std::sin(3.0 * DEG2RAD);
    } else if (c.station > 1800.0) {
      theta_deg = 87.0;
      x = r * std::cos(87.0 * DEG2RAD) + (c.station - 1800.0) * std::cos(-3.0 * DEG2RAD);
      y = r * std::sin(87.0 * DEG2RAD) + (c.station - 1800.0) * std::sin(-3.0 * DEG2RAD);
    }
    SpanFixture f(model);
    f.tline_through(kBackBentEntry, x, y, theta_deg * DEG2RAD);
    const SpanPoint p = cross_survey_line(f.model, f.transverse(kBackBentEntry));
    EXPECT_NEAR(p.sta, c.station, 1e-8);
    EXPECT_NEAR(p.offset, 0.0, 1e-8);
    EXPECT_EQ(p.seg, c.seg);
    EXPECT_NEAR(p.skew, 0.0, 1e-12);
  }
}

TEST(Crossing, OffsetCurveMissedIsError15) {
  // A T-line parallel to the single tangent never crosses it.
  SpanFixture f(single_tangent(90.0));
  f.tline_through(1, 0.0, 0.0, 0.0);
  EXPECT_EQ(error_of([&] { cross_survey_line(f.model, f.transverse(1)); }), 15);
}

struct SideCase {
  std::string name;
  double ref_angle_deg;  // 180: stations grow toward +Y; 0: toward -Y
  double e;              // normal distance, ft
  bool mirrored;
  double station;
};

TEST(Crossing, ParallelSideCheckPutsTheLineOnTheSideItsDistanceCallsFor) {
  // The reference line is radial at station 1500 and runs along X (held as
  // Y = m·X + c), so moving its intercept by e moves it toward +Y. Where +Y
  // is toward smaller stations, the moved line lands behind the reference
  // line and is mirrored to the other side.
  const SideCase cases[] = {
      {"AheadStaysAhead", 180.0, 20.0, false, 1520.0},
      {"AheadLandingBehindIsMirrored", 0.0, 20.0, true, 1520.0},
      {"BehindStaysBehind", 180.0, -20.0, false, 1480.0},
      {"BehindLandingAheadIsMirrored", 0.0, -20.0, true, 1480.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SpanFixture f(single_tangent(c.ref_angle_deg));
    const AlignSeg& main = f.model.segment(kMainSeg);
    TLine& t = f.tline_through(3, main.anchor_x, main.anchor_y, 0.0);
    const double norm = std::sqrt(t.form.coef_a * t.form.coef_a + 1.0);
    const double b = t.form.coef_b + c.e * norm;
    t.form.coef_b = b;
    // The mirrored intercept comes back, the T-line is left as it is.
    const ParallelSide side = parallel_side_check(f.model, transverse_of(t, 3), 1500.0, c.e, b, norm);
    EXPECT_NEAR(side.crossing.sta, c.station, 1e-9);
    EXPECT_EQ(side.mirrored_coef_b.has_value(), c.mirrored);
    if (c.mirrored) {
      EXPECT_EQ(*side.mirrored_coef_b, b - 2.0 * c.e * norm);
    }
    EXPECT_EQ(t.form.coef_b, b);
  }
}

TEST(Crossing, ParallelSideCheckWithoutDistanceIsInternalError) {
  SpanFixture f(single_tangent(90.0));
  f.tline_through(3, 20.0, 0.0, HALFPI);
  EXPECT_EQ(error_of([&] { parallel_side_check(f.model, f.transverse(3), 1500.0, 0.0, 20.0, 1.0); }), 16);
}

}  // namespace
}  // namespace deckgeom
