#include "alignment/point_location.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "plan/angle_constants.hpp"
#include "problem/problem_error.hpp"
#include "alignment/survey_line.hpp"
#include "alignment/plan_alignment_test_support.hpp"

namespace deckgeom {
namespace {

using test_alignments::plan_alignment;
using test_alignments::PlanLayout;
using test_alignments::single_tangent;

int error_of(const AlignmentModel& model, double x, double y) {
  try {
    locate_point(model, x, y);
  } catch (const ProblemError& e) {
    return e.error_no();
  }
  return 0;
}

struct OffsetSignCase {
  std::string name;
  double ref_angle_deg;
  double x, y;    // 30 ft ahead of the reference point, 5 ft off the line
  double mx, my;  // the same point mirrored across the line
};

TEST(LocatePoint, TangentOffsetSignFollowsTheLineForm) {
  // The offset is positive toward greater Y on a line held as Y = A·X + B and
  // toward greater X on one held as X = A·Y + B, whichever way travel goes:
  // with travel toward -Y the point 5 ft toward +X lies left of travel, with
  // travel toward +Y it lies right of travel; both have offset +5.
  const OffsetSignCase cases[] = {
      {"TravelTowardMinusY", 0.0, 10005.0, -30.0, 9995.0, -30.0},
      {"TravelTowardPlusX", 90.0, 30.0, 10005.0, 30.0, 9995.0},
      {"TravelTowardPlusY", 180.0, -9995.0, 30.0, -10005.0, 30.0},
      {"TravelTowardMinusX", 270.0, -30.0, -9995.0, -30.0, -10005.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const AlignmentModel model = single_tangent(c.ref_angle_deg);
    const PointLocation at = locate_point(model, c.x, c.y);
    EXPECT_NEAR(at.sta, 1530.0, 1e-9);
    EXPECT_NEAR(at.offset, 5.0, 1e-9);
    EXPECT_EQ(at.radial, c.ref_angle_deg * DEG2RAD);
    EXPECT_EQ(at.seg, kMainSeg);
    EXPECT_EQ(at.range, AlignmentRange::within_alignment);
    const PointLocation mirrored = locate_point(model, c.mx, c.my);
    EXPECT_NEAR(mirrored.sta, 1530.0, 1e-9);
    EXPECT_NEAR(mirrored.offset, -5.0, 1e-9);
  }
}

TEST(LocatePoint, CurveOffsetGrowsAwayFromTheCentre) {
  // One degree of curve, reference angle 120 degrees at station 1500: a point
  // 12 ft beyond the arc at 119.5 degrees from the centre lies half a degree,
  // 50 ft of arc, ahead of the reference point.
  const AlignmentModel model = plan_alignment({.back_sta = 1000.0,
                                               .pc_sta = 1000.0,
                                               .ref_sta = 1500.0,
                                               .pt_sta = 2000.0,
                                               .ahead_sta = 2000.0,
                                               .main_deg = 1.0,
                                               .ref_angle_deg = 120.0});
  const double radius = 100.0 / DEG2RAD;
  const double psi = 119.5 * DEG2RAD;
  const PointLocation outside = locate_point(model, (radius + 12.0) * std::cos(psi), (radius + 12.0) * std::sin(psi));
  EXPECT_NEAR(outside.sta, 1550.0, 1e-9);
  EXPECT_NEAR(outside.offset, 12.0, 1e-9);
  EXPECT_NEAR(outside.radial, psi, 1e-14);
  EXPECT_EQ(outside.seg, kMainSeg);
  const PointLocation inside = locate_point(model, (radius - 12.0) * std::cos(psi), (radius - 12.0) * std::sin(psi));
  EXPECT_NEAR(inside.sta, 1550.0, 1e-9);
  EXPECT_NEAR(inside.offset, -12.0, 1e-9);
}

TEST(LocatePoint, TangentSidesPointsWhateverTurnItsReferenceAngleIsPunchedIn) {
  // Travel toward -X (reference angle 270, or -90, or 630 degrees): the
  // reference point at station 1500 is (0, -10000); a point 30 ft behind it
  // is (30, -10000) at station 1470, one 30 ft ahead (-30, -10000) at 1530.
  for (double ref_angle_deg : {270.0, -90.0, 630.0}) {
    SCOPED_TRACE(ref_angle_deg);
    const AlignmentModel model = single_tangent(ref_angle_deg);
    EXPECT_NEAR(locate_point(model, 30.0, -10000.0).sta, 1470.0, 1e-6);
    EXPECT_NEAR(locate_point(model, -30.0, -10000.0).sta, 1530.0, 1e-6);
  }
}

TEST(LocatePoint, APointAcrossThePseudoCentreIsSidedByItsPlainDirection) {
  // Travel toward +Y (reference angle 180): the reference point at station
  // 1500 is (-10000, 0), the pseudo-centre the origin. The point
  // (10000, -50) lies across the pseudo-centre, at the direction -0.29
  // degrees from it: 180.29 degrees below the anchor's radial direction,
  // less than three quarters of a turn, so it is no wrap and the point is
  // taken as ahead of the anchor: its projection on the direction of travel,
  // 50 ft, is added.
  const AlignmentModel model = single_tangent(180.0);
  const PointLocation at = locate_point(model, 10000.0, -50.0);
  EXPECT_NEAR(at.sta, 1550.0, 1e-6);
  EXPECT_NEAR(at.offset, 20000.0, 1e-6);
  EXPECT_EQ(at.range, AlignmentRange::within_alignment);
}

TEST(LocatePoint, DirectionsAreNotReducedByWholeTurns) {
  // Reference angle 350 degrees: a point of the arc 10 degrees clockwise of
  // the +X axis has the direction -10 degrees from the centre, so its station
  // comes out a whole circumference (2·pi·R) beyond the true one.
  const AlignmentModel model = plan_alignment({.back_sta = 1000.0,
                                               .pc_sta = 1000.0,
                                               .ref_sta = 1500.0,
                                               .pt_sta = 2000.0,
                                               .ahead_sta = 2000.0,
                                               .main_deg = 1.0,
                                               .ref_angle_deg = 350.0});
  const double radius = 100.0 / DEG2RAD;
  const PointLocation at = locate_point(model, radius * std::cos(-10.0 * DEG2RAD), radius * std::sin(-10.0 * DEG2RAD));
  EXPECT_NEAR(at.sta, 1500.0 + 2.0 * 3.141592653589793 * radius, 1e-6);
  EXPECT_EQ(at.seg, kMainSeg);
  EXPECT_EQ(at.range, AlignmentRange::beyond_ahead_sta);
}

TEST(LocatePoint, BackSolutionAcrossThePcIsTakenAsMain) {
  // Main 5-degree curve with reference angle -80 at 1300 and a 2-degree back
  // curve from the P.C. at 1200 (radial -75 there). A point of the main arc at
  // -95 degrees from the main centre has the direction 265 degrees as
  // direction_of gives it, so the main formula puts it far behind the P.C.;
  // the back curve's formula puts it beyond the P.C. The back formula's
  // values are taken, with segment 2.
  const AlignmentModel model = plan_alignment({.back_sta = 1000.0,
                                               .pc_sta = 1200.0,
                                               .ref_sta = 1300.0,
                                               .pt_sta = 2000.0,
                                               .ahead_sta = 2500.0,
                                               .back_deg = 2.0,
                                               .main_deg = 5.0,
                                               .ref_angle_deg = -80.0});
  const double r2 = 100.0 / (5.0 * DEG2RAD);
  const double r1 = 100.0 / (2.0 * DEG2RAD);
  const double x = r2 * std::cos(-95.0 * DEG2RAD), y = r2 * std::sin(-95.0 * DEG2RAD);
  // The back centre lies on the radial at the P.C., r2 - r1 from the origin.
  const double cx = (r2 - r1) * std::cos(-75.0 * DEG2RAD), cy = (r2 - r1) * std::sin(-75.0 * DEG2RAD);
  const double psi1 = std::atan2(y - cy, x - cx);
  const PointLocation at = locate_point(model, x, y);
  EXPECT_EQ(at.seg, kMainSeg);
  EXPECT_NEAR(at.sta, 1200.0 + (-75.0 * DEG2RAD - psi1) * r1, 1e-6);
  EXPECT_GT(at.sta, 1200.0);
  EXPECT_NEAR(at.offset, std::hypot(x - cx, y - cy) - r1, 1e-6);
  EXPECT_NEAR(at.radial, psi1, 1e-12);
}

TEST(LocatePoint, NoAgreeingSegmentIsError15) {
  // Main 1-degree curve (radial 90 at 1300, 91 at the P.C. 1200, 89 at the
  // P.T. 1400), back tangent, sharp 10-degree ahead curve. A point 100 ft
  // below the ahead centre and a little to the left of it lies just right of
  // the main radial through that centre: the main formula places it beyond
  // the P.T., the back tangent's within the main segment, and the ahead
  // curve's (direction 269.5 degrees from its centre) far behind the P.C.
  const AlignmentModel model = plan_alignment({.back_sta = 300.0,
                                               .pc_sta = 1200.0,
                                               .ref_sta = 1300.0,
                                               .pt_sta = 1400.0,
                                               .ahead_sta = 2300.0,
                                               .main_deg = 1.0,
                                               .ahead_deg = 10.0,
                                               .ref_angle_deg = 90.0});
  const AlignSeg& ahead = model.segment(kAheadSeg);
  const double x = ahead.center_x + 100.0 * std::cos(-90.5 * DEG2RAD);
  const double y = ahead.center_y + 100.0 * std::sin(-90.5 * DEG2RAD);
  EXPECT_EQ(error_of(model, x, y), 15);
}

// Unit normal toward positive offsets on segment k where its radial
// direction is (rc, rs): the radial on a curve; on a tangent the side of
// greater Y (line form kind 1) or greater X (kind 2), whatever the direction
// of travel.
void offset_normal(const AlignmentModel& model, int k, double rc, double rs, double& nx, double& ny) {
  const AlignSeg& seg = model.segment(k);
  nx = rc;
  ny = rs;
  if (seg.is_tangent() && seg.form.kind == PlanKind::line_y_of_x) {
    nx = -seg.form.coef_a / seg.form.slope_norm;
    ny = 1.0 / seg.form.slope_norm;
  } else if (seg.is_tangent()) {
    nx = 1.0 / seg.form.slope_norm;
    ny = -seg.form.coef_a / seg.form.slope_norm;
  }
}

// Whether the segments meeting at a junction station count offsets toward
// opposite sides (a tangent whose line form's positive side is the curve's
// centre side).
bool junction_flips_offset(const AlignmentModel& model, double station) {
  const bool at_pc = station == model.horizontal.pc_sta, at_pt = station == model.horizontal.pt_sta;
  if (!at_pc && !at_pt) return false;
  const SurveyPoint p = eval_station(model, station);
  double mx = 0.0, my = 0.0, ex = 0.0, ey = 0.0;
  offset_normal(model, kMainSeg, p.radial_cos, p.radial_sin, mx, my);
  offset_normal(model, at_pc ? kBackSeg : kAheadSeg, p.radial_cos, p.radial_sin, ex, ey);
  return mx * ex + my * ey < 0.0;
}

TEST(LocatePoint, InvertsTheSurveyLine) {
  // Back segment 1000-1200, main 1200-1500 (reference point 1300), ahead
  // 1500-1800, under several reference angles; stations on each segment and
  // on both junctions, offsets on both sides.
  struct Shape {
    std::string name;
    double back_deg, main_deg, ahead_deg;
  };
  const Shape shapes[] = {
      {"TangentCurveTangent", 0.0, 5.0, 0.0},
      {"CurveCurveCurve", 3.0, 5.0, 8.0},
      {"CurveTangentCurve", 4.0, 0.0, 6.0},
  };
  const double ref_angles[] = {0.0, 120.0, 200.0};
  const double stations[] = {1000.5, 1050.0, 1199.5, 1200.0, 1250.0, 1300.0, 1420.0, 1500.0, 1500.5, 1650.0, 1799.5};
  const double offsets[] = {-40.0, -12.5, 0.0, 7.25, 40.0};
  for (const auto& shape : shapes) {
    for (double ref_angle : ref_angles) {
      const AlignmentModel model = plan_alignment({.back_sta = 1000.0,
                                                   .pc_sta = 1200.0,
                                                   .ref_sta = 1300.0,
                                                   .pt_sta = 1500.0,
                                                   .ahead_sta = 1800.0,
                                                   .back_deg = shape.back_deg,
                                                   .main_deg = shape.main_deg,
                                                   .ahead_deg = shape.ahead_deg,
                                                   .ref_angle_deg = ref_angle});
      for (double station : stations) {
        for (double offset : offsets) {
          SCOPED_TRACE(shape.name + " ref " + std::to_string(ref_angle) + " sta " + std::to_string(station) + " off " +
                       std::to_string(offset));
          const SurveyPoint p = eval_station(model, station);
          double nx = 0.0, ny = 0.0;
          offset_normal(model, p.seg, p.radial_cos, p.radial_sin, nx, ny);
          const PointLocation at = locate_point(model, p.at.x + offset * nx, p.at.y + offset * ny);
          EXPECT_NEAR(at.sta, station, 1e-6);
          // A point on a junction may be located by the other segment's
          // formula, and that segment may count offsets toward the other side.
          if (junction_flips_offset(model, station)) {
            EXPECT_NEAR(std::fabs(at.offset), std::fabs(offset), 1e-6);
          } else {
            EXPECT_NEAR(at.offset, offset, 1e-6);
          }
          EXPECT_NEAR(at.radial, eval_station(model, station).radial, 1e-9);
          EXPECT_EQ(at.seg, segment_of(model, at.sta).seg);
          EXPECT_EQ(at.range, AlignmentRange::within_alignment);
        }
      }
    }
  }
}

}  // namespace
}  // namespace deckgeom
