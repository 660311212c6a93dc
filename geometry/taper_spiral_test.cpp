#include "geometry/taper_spiral.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "plan/angle_constants.hpp"
#include "alignment/plan_alignment_test_support.hpp"
#include "geometry/span_test_support.hpp"

namespace deckgeom {
namespace {

using test_alignments::plan_alignment;
using test_span::error_of;
using test_span::SpanFixture;

const double kOneDegreeRadius = 100.0 / DEG2RAD;  // ft

// Arc length of r = a·τ from the pole, by the closed form with asinh.
double hand_length(double a, double r) {
  const double u = r / a;
  return a / 2.0 * (u * std::sqrt(1.0 + u * u) + std::asinh(u));
}

// The spiral about the origin whose signed radius is r0 at direction theta0
// and changes by |a| per radian turned toward smaller directions (greater
// stations): r(β) = r0 + |a|·(theta0 − β). Its arc length from theta0 to
// beta by Simpson's rule, positive toward greater stations.
double simpson_arc(double a, double r0, double theta0, double beta) {
  const int n = 2000;
  const double h = (theta0 - beta) / n;
  auto ds = [&](double t) {
    const double r = r0 + std::fabs(a) * (theta0 - t);
    return std::sqrt(r * r + a * a);
  };
  double sum = ds(theta0) + ds(beta);
  for (int i = 1; i < n; ++i) sum += (i % 2 == 1 ? 4.0 : 2.0) * ds(theta0 - i * h);
  return sum * h / 3.0;
}

// A single one-degree curve about the origin, stations 1000 to 2000, radial
// 90 degrees at 1500.
AlignmentModel single_curve() {
  return plan_alignment({.back_sta = 1000.0,
                         .pc_sta = 1000.0,
                         .ref_sta = 1500.0,
                         .pt_sta = 2000.0,
                         .ahead_sta = 2000.0,
                         .main_deg = 1.0,
                         .ref_angle_deg = 90.0});
}

// Taper spiral line n about the main segment's centre, anchored (and with its
// back-bent point) at radial theta0 with signed radius r0.
LongLine& spiral_line(SpanFixture& f, int n, double a, double r0, double theta0) {
  LongLine& l = f.span.line(n);
  l.line_type = "CTP";
  l.type = LineType::curve_taper;
  l.line_state = l.line_span_state = LineState::taper_spiral;
  l.line_kind = l.form.kind = PlanKind::circle;
  l.spiral = {.seg = kMainSeg, .a_ft_per_rad = a, .s0_ft = hand_length(a, r0), .r0_ft = r0, .theta0_rad = theta0};
  l.line_back.radial = theta0;
  return l;
}

TEST(TaperSpiral, SpiralLengthFromThePole) {
  struct Case {
    double a, r, s;
  };
  // τ = 1: (√2 + ln(1 + √2)) / 2 = (1.41421356237310 + 0.88137358701954) / 2,
  // times a; a negative a gives the length with its sign.
  const Case cases[] = {
      {1.0, 0.0, 0.0}, {1.0, 1.0, 1.14779357469632}, {2.0, 2.0, 2.29558714939264}, {-1.0, -1.0, -1.14779357469632}};
  for (const auto& c : cases) EXPECT_NEAR(spiral_length(c.a, c.r), c.s, 1e-12) << c.a << " " << c.r;
}

struct SpiralCase {
  std::string name;
  double taper_pct;  // TR: feet of radius per 100 ft of survey arc, signed
};

const SpiralCase kSpirals[] = {{"Widening", 5.0}, {"Narrowing", -5.0}};

TEST(TaperSpiral, CrossSpiralLandsOnTheTransverseLineAndTheSpiral) {
  // The spiral starts 10 ft outside the survey curve at its reference point;
  // a T-line through the survey point at station 1600 at a 20-degree skew.
  for (const auto& c : kSpirals) {
    SCOPED_TRACE(c.name);
    SpanFixture f(single_curve());
    const double a = kOneDegreeRadius * c.taper_pct / 100.0;
    const double r0 = (kOneDegreeRadius + 10.0) * (a / std::fabs(a));
    spiral_line(f, 1, a, r0, HALFPI);
    const double theta = (90.0 - 1.0) * DEG2RAD;
    const TLine& t = f.tline_through(5, kOneDegreeRadius * std::cos(theta), kOneDegreeRadius * std::sin(theta),
                                     theta + 20.0 * DEG2RAD);

    const SpiralCrossing sc = cross_spiral(f.model, f.transverse(5), f.numbered(1));
    const SpanPoint& p = sc.point;
    const double u = t.form.kind == PlanKind::line_y_of_x ? p.at.x : p.at.y;
    const double v = t.form.kind == PlanKind::line_y_of_x ? p.at.y : p.at.x;
    EXPECT_NEAR((v - t.form.coef_a * u - t.form.coef_b) / std::sqrt(t.form.coef_a * t.form.coef_a + 1.0), 0.0, 1e-4);
    const double beta = std::atan2(p.at.y, p.at.x);
    EXPECT_NEAR(std::hypot(p.at.x, p.at.y), std::fabs(r0 + std::fabs(a) * (HALFPI - beta)), 1e-4);
    EXPECT_NEAR(std::fabs(sc.last_radius_ft), std::hypot(p.at.x, p.at.y), 1e-9);
    EXPECT_NEAR(p.radial, beta, 1e-12);
    EXPECT_NEAR(p.skew, t.form.dir_angle - beta, 1e-12);
    EXPECT_GT(p.sta, 1590.0);
    EXPECT_NEAR(p.dist, simpson_arc(a, r0, HALFPI, beta), 1e-3);
  }
}

TEST(TaperSpiral, EveryPassTakesTheNearCrossing) {
  // Back tangent 1000-1400, main one-degree curve 1400-1600 (reference point
  // at 1500), ahead tangent 1600-2000; the spiral starts 10 ft outside the
  // survey curve at 1450 and its radius changes by TR/100 ft per foot of
  // survey arc, 0.5·TR ft by station 1500. A radial T-line at 1500 runs along
  // the X axis. With reference angle 180 each circle's first crossing lies
  // across the centre, where the ahead tangent's formula places it within
  // the alignment; the iteration must keep to the near side, settle on the
  // radial at 1500 and not swing off.
  for (const double ref_angle_deg : {180.0, 0.0}) {
    for (const auto& c : kSpirals) {
      SCOPED_TRACE(c.name + " " + std::to_string(ref_angle_deg));
      SpanFixture f(plan_alignment({.back_sta = 1000.0,
                                    .pc_sta = 1400.0,
                                    .ref_sta = 1500.0,
                                    .pt_sta = 1600.0,
                                    .ahead_sta = 2000.0,
                                    .main_deg = 1.0,
                                    .ref_angle_deg = ref_angle_deg}));
      const double theta = ref_angle_deg * DEG2RAD;
      const double theta0 = (ref_angle_deg + 0.5) * DEG2RAD;
      const double a = kOneDegreeRadius * c.taper_pct / 100.0;
      const double r0 = (kOneDegreeRadius + 10.0) * (a / std::fabs(a));
      spiral_line(f, 1, a, r0, theta0);
      f.tline_through(5, 0.0, 0.0, theta);

      const SpanPoint p = cross_spiral(f.model, f.transverse(5), f.numbered(1)).point;
      const double rho = kOneDegreeRadius + 10.0 + 0.5 * c.taper_pct;
      EXPECT_NEAR(p.at.x, std::cos(theta) * rho, 1e-6);
      EXPECT_NEAR(p.at.y, 0.0, 1e-6);
      EXPECT_NEAR(p.sta, 1500.0, 1e-6);
      EXPECT_NEAR(p.offset, 10.0 + 0.5 * c.taper_pct, 1e-6);
      EXPECT_NEAR(p.radial, theta, 1e-12);
      EXPECT_NEAR(p.skew, 0.0, 1e-12);
      EXPECT_NEAR(p.dist, simpson_arc(a, r0, theta0, theta), 1e-3);
    }
  }
}

TEST(TaperSpiral, SpiralPointInvertsTheArcLength) {
  for (const auto& c : kSpirals) {
    for (const double dist : {120.0, -30.0, 0.0}) {
      SCOPED_TRACE(c.name + " " + std::to_string(dist));
      SpanFixture f(single_curve());
      const double a = kOneDegreeRadius * c.taper_pct / 100.0;
      const double r0 = (kOneDegreeRadius + 10.0) * (a / std::fabs(a));
      const LongLine& l = spiral_line(f, 1, a, r0, HALFPI);
      const PlanPoint p = spiral_point(f.model, f.numbered(1), dist);
      const double beta = std::atan2(p.y, p.x);
      const double rho = std::hypot(p.x, p.y);
      EXPECT_NEAR(rho, std::fabs(r0 + std::fabs(a) * (HALFPI - beta)), 1e-4);
      EXPECT_NEAR(spiral_length(a, rho * (a / std::fabs(a))) - l.spiral.s0_ft, dist, 1e-4);
      EXPECT_NEAR(simpson_arc(a, r0, HALFPI, beta), dist, 1e-4);

      // Crossing the spiral there with a radial T-line gives the distance back.
      f.tline_through(5, p.x, p.y, beta);
      const SpiralCrossing sc = cross_spiral(f.model, f.transverse(5), f.numbered(1));
      EXPECT_NEAR(sc.point.at.x, p.x, 1e-4);
      EXPECT_NEAR(sc.point.at.y, p.y, 1e-4);
      EXPECT_NEAR(sc.point.dist, dist, 1e-4);
    }
  }
}

TEST(TaperSpiral, IterationsThatNeverSettleEndWithError15) {
  // A taper constant of 1e8 ft per radian about a curve whose T-line passes
  // 100 ft from the centre: each circle's crossing turns the radius by
  // millions of feet one way and then the other; the iteration closes in so
  // slowly that it would run for tens of thousands of passes.
  {
    SpanFixture f(plan_alignment({.back_sta = 1000.0,
                                  .pc_sta = 1000.0,
                                  .ref_sta = 1500.0,
                                  .pt_sta = 20000.0,
                                  .ahead_sta = 20000.0,
                                  .main_deg = 1.0,
                                  .ref_angle_deg = 0.0}));
    spiral_line(f, 1, 1.0e8, 100.0, 0.0);
    f.tline_through(5, 0.0, -100.0, 0.0);
    EXPECT_EQ(error_of([&] { cross_spiral(f.model, f.transverse(5), f.numbered(1)); }), 15);
    // An anchor direction that is not a number cannot loop either.
    f.span.line(1).spiral.theta0_rad = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(error_of([&] { cross_spiral(f.model, f.transverse(5), f.numbered(1)); }), 15);
  }
  // A distance of 1e13 ft: arc lengths that large are spaced 0.002 ft apart,
  // so the residual can never fall below the tolerance. An anchor at the pole
  // (radius 0) makes the first step infinite and the residual not a number.
  SpanFixture f(single_curve());
  const double a = kOneDegreeRadius * 0.05;
  spiral_line(f, 1, a, kOneDegreeRadius + 10.0, HALFPI);
  EXPECT_EQ(error_of([&] { spiral_point(f.model, f.numbered(1), 1.0e13); }), 15);
  spiral_line(f, 1, a, 0.0, HALFPI);
  EXPECT_EQ(error_of([&] { spiral_point(f.model, f.numbered(1), 50.0); }), 15);
}

TEST(TaperSpiral, NotASpiralIsInternalError) {
  SpanFixture f(single_curve());
  f.tline_through(5, 0.0, 0.0, HALFPI);
  spiral_line(f, 1, 0.0, kOneDegreeRadius, HALFPI);  // no taper
  EXPECT_EQ(error_of([&] { cross_spiral(f.model, f.transverse(5), f.numbered(1)); }), 16);
  EXPECT_EQ(error_of([&] { spiral_point(f.model, f.numbered(1), 10.0); }), 16);
  f.span.line(2).line_span_state = LineState::fixed_form;
  EXPECT_EQ(error_of([&] { cross_spiral(f.model, f.transverse(5), f.numbered(2)); }), 16);
  f.span.line(3).line_span_state = LineState::taper_spiral;
  f.span.line(3).spiral.seg = 4;  // no such segment
  f.span.line(3).spiral.a_ft_per_rad = 1.0;
  EXPECT_EQ(error_of([&] { spiral_point(f.model, f.numbered(3), 10.0); }), 16);
}

}  // namespace
}  // namespace deckgeom
