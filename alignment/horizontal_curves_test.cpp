/*
 * Runs punched cards through the curve reduction and compares the error number, the report bytes
 * and the segment table with values worked out by hand. Most cases go through location_and_curves,
 * because the reduction starts from the stations, reference angle and reference distance that the
 * location step leaves in the model. Each case starts from a fresh AlignmentModel, so nothing
 * carries over between table rows. The join test uses point_on to recompute positions on
 * neighbouring segments and to check that they meet.
 */
#include "alignment/horizontal_curves.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "alignment/alignment_test_support.hpp"
#include "alignment/location.hpp"
#include "plan/angle_constants.hpp"

namespace deckgeom {
namespace {

using testing::blanks;
using testing::Card;
using testing::deck;
using testing::report_bytes;
using testing::run_step;

// The order is fixed: the curve step needs the values read_location has stored, and card 1 comes
// before card 2 in the deck. A wrong location card throws, which leaves the curve card unread.
void location_and_curves(ProblemContext& p, AlignmentModel& m) {
  read_location(p, m);
  read_horizontal_curves(p, m);
}

// Location card: stations, reference angle in whole degrees, reference distance.
Card location(const std::string& back, const std::string& ahead, const std::string& ref, const std::string& deg,
              const std::string& dist = "") {
  // Minutes (column 35) and seconds (column 37) stay blank and count as zero. The degrees have
  // only columns 32 to 34, so "-60" or "215" fills the field and a longer text would run into the
  // minutes.
  return Card("1").at(2, back).at(12, ahead).at(22, ref).at(32, deg).at(41, dist);
}

// Curve card with whole degrees of curve.
Card curves(const std::string& c1, const std::string& pc, const std::string& c2, const std::string& pt,
            const std::string& c3) {
  // The degree fields are two columns wide, so "-1" fills one; the minutes follow at columns 4 and
  // 22 for the back and main curves. Cases that need minutes punch the card directly instead.
  return Card("2").at(2, c1).at(10, pc).at(20, c2).at(28, pt).at(38, c3);
}

// The reference point lies midway, 500 ft from either end. The angle of 90 degrees puts it on the
// +Y axis with travel toward +X, and the distance is left blank.
const Card kLoc = location("1000.", "2000.", "1500.", "90");

TEST(HorizontalCurveCard, Echo) {
  AlignmentModel model;
  // Filling in the location by hand lets the curve step run alone. Reference station 1500 lies
  // between the punched P.C. 1200.5 and P.T. 1800.25, and the ends 1000 and 2000 leave length for
  // both end segments, so no check fires.
  model.location = Location{1000.0, 2000.0, 1500.0, {90.0, 0.0, 0.0}, 0.0, 0.0};
  const auto r = run_step(deck({Card("2")
                                    .at(2, " 1")
                                    .at(4, "30")
                                    .at(10, "1200.5")
                                    .at(20, " 2")
                                    .at(22, "15")
                                    .at(24, "30.5")
                                    .at(28, "1800.25"),
                                Card("3")}),
                          model, read_horizontal_curves);
  EXPECT_EQ(r.error_no, 0);
  EXPECT_EQ(r.next, "3   ");
  // I3 I3 F6.2, then (F13.4 I4 I3 F6.2) twice; hyphens in columns 4, 7, 30, 33, 56, 59.
  const std::string values =
      "  1"
      "-30"
      "- 0.00"
      "    1200.5000"
      "   2"
      "-15"
      "-30.50"
      "    1800.2500"
      "   0"
      "- 0"
      "- 0.00";
  // Each hyphen takes the first column of a minutes or seconds field: 30 in I3 is " 30" and prints
  // as "-30". The third curve is not punched and prints as zeros.
  EXPECT_EQ(r.bytes, report_bytes({"0", "", blanks(22) + "HORIZONTAL CURVE DATA", "",
                                   " CURVE NO. 1    P.C. STA.  CURVE NO. 2    P.T. STA.  CURVE NO. 3", "", values}));
}

TEST(HorizontalCurveCard, ChecksInOrder) {
  struct Case {
    const char* name;
    Card loc;
    Card card;
    int error_no;
  };
  // The limits of the main segment are inclusive: a reference at 1500 passes with P.C. 1500 and
  // fails with 1500.01. Blank stations take the ends of the alignment, so a reference at 2500 is
  // still outside 1000 to 2000. The sign rule applies to the reduced angle, which is why blank
  // degrees with -1 minute (-1/60 degree) fail. An end segment needs length: with the back station
  // at 1000, a back degree is refused for a P.C. at 1000 or 900.
  const Case cases[] = {
      {"wrong code", kLoc, Card("3").at(10, "1200."), 3},
      {"P.C. after P.T.", kLoc, curves("", "1600.", "1", "1400.", ""), 3},
      {"reference before P.C.", kLoc, curves("", "1500.01", "1", "1800.", ""), 2},
      {"reference beyond P.T.", kLoc, curves("", "1200.", "1", "1499.99", ""), 2},
      {"reference outside the whole alignment", location("1000.", "2000.", "2500.", "0"), curves("", "", "", "", ""),
       2},
      {"reference equal to P.C.", kLoc, curves("", "1500.", "1", "1800.", ""), 0},
      {"reference equal to P.T.", kLoc, curves("", "1200.", "1", "1500.", ""), 0},
      {"negative main degree", kLoc, curves("", "1200.", "-1", "1800.", ""), 3},
      {"negative main degree from its minutes", kLoc, Card("2").at(10, "1200.").at(22, "-1").at(28, "1800."), 3},
      {"back degree with BACK_STA at the P.C.", kLoc, curves("1", "1000.", "1", "1800.", ""), 3},
      {"back degree with BACK_STA beyond the P.C.", kLoc, curves("1", "900.", "1", "1800.", ""), 3},
      {"back degree with equal P.C. and P.T.", kLoc, curves("1", "1500.", "1", "1500.", ""), 3},
      {"negative back curve", kLoc, curves("-1", "1200.", "2", "1800.", ""), 3},
      {"negative back curve on a main tangent", kLoc, curves("-1", "1200.", "", "1800.", ""), 3},
      {"back curve cancelling the main curve", kLoc, curves("-1", "1200.", "1", "1800.", ""), 3},
      {"ahead degree with AHEAD_STA at the P.T.", kLoc, curves("", "1200.", "1", "2000.", "1"), 3},
      {"ahead degree with equal P.C. and P.T.", kLoc, curves("", "1500.", "1", "1500.", "1"), 3},
      {"negative ahead curve", kLoc, curves("", "1200.", "2", "1800.", "-1"), 3},
      {"negative ahead curve on a main tangent", kLoc, curves("", "1200.", "", "1800.", "-1"), 3},
      {"two tangents each way", kLoc, curves("", "1200.", "", "1800.", ""), 0},
      {"compound curve", kLoc, curves("2", "1200.", "1", "1800.", "3"), 0},
  };
  for (const Case& c : cases) {
    AlignmentModel model;
    const auto r = run_step(deck({c.loc, c.card, Card("3")}), model, location_and_curves);
    EXPECT_EQ(r.error_no, c.error_no) << c.name;
    // Only a wrong code leaves the card without its echo.
    const bool echoed = r.bytes.find("HORIZONTAL CURVE DATA") != std::string::npos;
    // The card code is checked before the echo and the values after it, so a card refused for its
    // values still appears in the report.
    EXPECT_EQ(echoed, std::string(c.name) != "wrong code") << c.name;
    // A curve card refused for its values has been consumed, and reading goes on at the card after
    // it.
    EXPECT_EQ(r.next, "3   ") << c.name;
  }
}

TEST(HorizontalCurveCard, BlankCardGivesOneTangentOverTheWholeAlignment) {
  struct Case {
    const char* name;
    const char* ref_dist;
    double radius;
    double ref_dist_after;
  };
  // A main tangent has no radius of its own, so the reference distance serves as the distance to
  // its pseudo-centre. Zero or less is replaced by 10000 ft, while a positive value such as 500 is
  // kept.
  const Case cases[] = {{"blank distance", "", 10000.0, 10000.0},
                        {"negative distance", "-5.", 10000.0, 10000.0},
                        {"given distance", "500.", 500.0, 500.0}};
  for (const Case& c : cases) {
    AlignmentModel model;
    const auto r =
        run_step(deck({location("1000.", "2000.", "1500.", "90", c.ref_dist), Card("2")}), model, location_and_curves);
    ASSERT_EQ(r.error_no, 0) << c.name;
    const HorizontalAlignment& h = model.horizontal;
    EXPECT_EQ(h.pc_sta, 1000.0) << c.name;
    EXPECT_EQ(h.pt_sta, 2000.0) << c.name;
    EXPECT_EQ(model.segment(kMainSeg).end_sta, 2000.0) << c.name;
    EXPECT_EQ(model.segment(kMainSeg).anchor_sta, 1500.0) << c.name;
    EXPECT_EQ(model.segment(kMainSeg).radius(), c.radius) << c.name;
    // The replacement is written back to the location, so code that reads ref_dist after this step
    // gets 10000 and not the punched value.
    EXPECT_EQ(model.location.ref_dist, c.ref_dist_after) << c.name;
    // With P.C. at the back station and P.T. at the ahead station, both end segments would have
    // zero length and are marked absent.
    EXPECT_FALSE(model.segment(kBackSeg).present) << c.name;
    EXPECT_FALSE(model.segment(kAheadSeg).present) << c.name;
    EXPECT_EQ(model.segment(kMainSeg).degree, 0.0) << c.name;
  }
}

TEST(HorizontalCurveCard, ReferenceDistanceIgnoredOnAMainCurve) {
  AlignmentModel model;
  const auto r = run_step(deck({location("1000.", "2000.", "1500.", "90", "-5."), curves("", "", "1", "", "")}), model,
                          location_and_curves);
  ASSERT_EQ(r.error_no, 0);
  // Unlike on a tangent, -5 is neither replaced nor used here: the degree of curve alone fixes the
  // radius, 100 / (1 degree in radians) = 5729.58 ft.
  EXPECT_EQ(model.location.ref_dist, -5.0);
  EXPECT_DOUBLE_EQ(model.segment(kMainSeg).radius(), 5729.577951308231);
  EXPECT_TRUE(model.segment(kMainSeg).is_curve());
}

TEST(HorizontalCurveCard, DegreeOfCurveToRadius) {
  struct Case {
    const char* name;
    Card card;
    double radius;
  };
  // The radius is 100 ft of arc divided by the angle it subtends, so it varies inversely with the
  // degree: half a degree doubles 5729.58 to 11459.16 and two degrees halve it to 2864.79.
  const Case cases[] = {
      {"one degree", curves("", "", "1", "", ""), 5729.577951308231},
      {"thirty minutes", Card("2").at(22, "30"), 2.0 * 5729.577951308231},
      {"two degrees", curves("", "", "2", "", ""), 5729.577951308231 / 2.0},
  };
  for (const Case& c : cases) {
    AlignmentModel model;
    ASSERT_EQ(run_step(deck({kLoc, c.card}), model, location_and_curves).error_no, 0) << c.name;
    EXPECT_DOUBLE_EQ(model.segment(kMainSeg).radius(), c.radius) << c.name;
  }
  EXPECT_DOUBLE_EQ(curve_radius_ft(DEG2RAD), 5729.577951308231);
}

TEST(HorizontalCurveCard, MainTangentKindFollowsTheDirectionOfTravel) {
  // Reference point R (cos a, sin a) with R = 10000; travel is a − 90 degrees.
  struct Case {
    const char* deg;
    PlanKind kind;
    double coef_b;
  };
  const Case cases[] = {
      {"0", PlanKind::line_x_of_y, 10000.0},     // travel toward −Y: X = 10000
      {"90", PlanKind::line_y_of_x, 10000.0},    // travel toward +X: Y = 10000
      {"180", PlanKind::line_x_of_y, -10000.0},  // travel toward +Y: X = −10000
      {"270", PlanKind::line_y_of_x, -10000.0},  // travel toward −X: Y = −10000
  };
  for (const Case& c : cases) {
    AlignmentModel model;
    ASSERT_EQ(
        run_step(deck({location("1000.", "2000.", "1500.", c.deg), Card("2")}), model, location_and_curves).error_no, 0)
        << c.deg;
    const AlignSeg& main = model.segment(kMainSeg);
    const double a = std::stod(c.deg) * DEG2RAD;
    EXPECT_TRUE(main.is_tangent()) << c.deg;
    EXPECT_EQ(main.form.kind, c.kind) << c.deg;
    // In floating point the cosine of a right angle is about 6e-17 and not zero. The slope
    // inherits that residue, and the intercept can pick it up multiplied by a coordinate of up to
    // 10000, hence the tolerances.
    EXPECT_NEAR(main.form.coef_a, 0.0, 1e-12) << c.deg;
    EXPECT_NEAR(main.form.coef_b, c.coef_b, 1e-9) << c.deg;
    EXPECT_NEAR(main.form.slope_norm, 1.0, 1e-15) << c.deg;
    // These comparisons are exact because the expected values repeat the same expressions.
    // Rearranging the arithmetic in the reduction, even to an equivalent form, could change the
    // last bit and fail them.
    EXPECT_EQ(main.form.dir_angle, a - HALFPI) << c.deg;
    EXPECT_EQ(main.form.dir_cos, std::cos(a - HALFPI)) << c.deg;
    EXPECT_EQ(main.form.dir_sin, std::sin(a - HALFPI)) << c.deg;
    EXPECT_EQ(main.anchor_angle, a) << c.deg;
    EXPECT_EQ(main.anchor_x, 10000.0 * std::cos(a)) << c.deg;
    EXPECT_EQ(main.anchor_y, 10000.0 * std::sin(a)) << c.deg;
    EXPECT_EQ(main.center_x, 0.0) << c.deg;
    EXPECT_EQ(main.center_y, 0.0) << c.deg;
  }
}

TEST(HorizontalCurveCard, CurvesOffAMainTangent) {
  // Main tangent through (1000, 0) travelling toward −Y; back curve 1 degree
  // from the P.C. at 1400 (100 ft back, so at Y = +100), ahead curve 2 degrees
  // from the P.T. at 1600 (Y = −100); both centres on the pseudo-centre's side.
  AlignmentModel model;
  ASSERT_EQ(run_step(deck({location("1000.", "2000.", "1500.", "0", "1000."), curves("1", "1400.", "", "1600.", "2")}),
                     model, location_and_curves)
                .error_no,
            0);
  const double r1 = 5729.577951308231;
  const AlignSeg& back = model.segment(kBackSeg);
  EXPECT_TRUE(back.is_curve());
  // A back segment is anchored at its far end, the P.C., so its end and anchor stations coincide.
  // The ahead segment is anchored at its start, the P.T. at 1600, and ends at the ahead station
  // 2000.
  EXPECT_EQ(back.end_sta, 1400.0);
  EXPECT_EQ(back.anchor_sta, 1400.0);
  EXPECT_EQ(back.anchor_angle, 0.0);
  // Reference angle 0 has cosine 1 and sine 0 exactly, so stepping 100 ft along the tangent gives
  // whole coordinates that can be compared without a tolerance.
  EXPECT_EQ(back.anchor_x, 1000.0);
  EXPECT_EQ(back.anchor_y, 100.0);
  EXPECT_DOUBLE_EQ(back.radius(), r1);
  // The centre lies one radius from the junction against the radial direction: 1000 - 5729.58 =
  // -4729.58 here, and 1000 - 2864.79 = -1864.79 for the ahead curve.
  EXPECT_DOUBLE_EQ(back.center_x, 1000.0 - r1);
  EXPECT_EQ(back.center_y, 100.0);
  // A circle's centre is held twice, in the segment and in its plan form, and the two copies must
  // stay equal.
  EXPECT_EQ(back.form.coef_a, back.center_x);
  EXPECT_EQ(back.form.coef_b, back.center_y);

  const AlignSeg& ahead = model.segment(kAheadSeg);
  EXPECT_TRUE(ahead.is_curve());
  EXPECT_EQ(ahead.end_sta, 2000.0);
  EXPECT_EQ(ahead.anchor_sta, 1600.0);
  EXPECT_EQ(ahead.anchor_x, 1000.0);
  EXPECT_EQ(ahead.anchor_y, -100.0);
  EXPECT_DOUBLE_EQ(ahead.radius(), r1 / 2.0);
  EXPECT_DOUBLE_EQ(ahead.center_x, 1000.0 - r1 / 2.0);
  EXPECT_EQ(ahead.center_y, -100.0);

  EXPECT_TRUE(model.segment(kMainSeg).is_tangent());
  EXPECT_EQ(model.segment(kMainSeg).form.kind, PlanKind::line_x_of_y);
  EXPECT_EQ(model.segment(kMainSeg).radius(), 1000.0);
  EXPECT_EQ(model.horizontal.pc_sta, 1400.0);
  EXPECT_EQ(model.horizontal.pt_sta, 1600.0);
}

TEST(HorizontalCurveCard, TangentsOffAMainCurve) {
  // Main curve of one degree, reference point straight up (+Y) at 1500. The
  // P.C. at 1400 lies one degree of arc back (radial 91 degrees); the back
  // tangent runs on in the direction of travel there (1 degree) and takes the
  // main centre as its pseudo-centre.
  AlignmentModel model;
  ASSERT_EQ(run_step(deck({kLoc, curves("", "1400.", "1", "1800.", "")}), model, location_and_curves).error_no, 0);
  const double r = 5729.577951308231;
  const double theta = 91.0 * DEG2RAD;
  const AlignSeg& back = model.segment(kBackSeg);
  EXPECT_TRUE(back.is_tangent());
  EXPECT_EQ(back.form.kind, PlanKind::line_y_of_x);
  EXPECT_NEAR(back.anchor_angle, theta, 1e-15);
  EXPECT_NEAR(back.anchor_x, r * std::cos(theta), 1e-9);
  EXPECT_NEAR(back.anchor_y, r * std::sin(theta), 1e-9);
  EXPECT_EQ(back.center_x, 0.0);
  EXPECT_EQ(back.center_y, 0.0);
  // The tangent shares the main curve's centre and starts on its circle, so its pseudo-centre
  // distance equals the main radius.
  EXPECT_DOUBLE_EQ(back.radius(), r);
  // Travel runs 90 degrees less than the radial, 91 - 90 = 1 degree, so the slope is about 0.0175
  // and the line is held as Y of X. Putting the anchor point into the equation then checks the
  // intercept.
  EXPECT_NEAR(back.form.coef_a, std::tan(1.0 * DEG2RAD), 1e-15);
  EXPECT_NEAR(back.anchor_y - back.form.coef_a * back.anchor_x - back.form.coef_b, 0.0, 1e-9);
  // The ahead tangent leaves the P.T. at 1800, 3 degrees of arc on (radial 87).
  const AlignSeg& ahead = model.segment(kAheadSeg);
  EXPECT_TRUE(ahead.is_tangent());
  EXPECT_EQ(ahead.form.kind, PlanKind::line_y_of_x);
  EXPECT_NEAR(ahead.anchor_angle, 87.0 * DEG2RAD, 1e-15);
  EXPECT_NEAR(ahead.form.coef_a, std::tan(-3.0 * DEG2RAD), 1e-15);
}

// The point and radial direction of segment k at station s.
struct SegPoint {
  double x, y, radial;
};
// On a curve the radial angle falls as the station grows, because travel is clockwise: with one
// degree of curve anchored at 1500 on radial 90, station 1400 gives 91. On a tangent the radial is
// constant and the point moves along (sin t, -cos t), so for t = 0 a gain of 100 ft lowers Y by
// 100.
SegPoint point_on(const AlignSeg& seg, double s) {
  if (seg.is_curve()) {
    const double t = seg.anchor_angle + seg.degree * (seg.anchor_sta - s) / 100.0;
    return {seg.center_x + seg.radius() * std::cos(t), seg.center_y + seg.radius() * std::sin(t), t};
  }
  const double t = seg.anchor_angle;
  return {seg.anchor_x + (s - seg.anchor_sta) * std::sin(t), seg.anchor_y - (s - seg.anchor_sta) * std::cos(t), t};
}

TEST(HorizontalCurveCard, SegmentsJoinOnACommonTangent) {
  struct Case {
    const char* name;
    Card loc;
    Card card;
  };
  // The rows mix curves and tangents in the main and end positions, with reference angles in
  // different quadrants. The last one punches minutes: 1 degree 15 for the back curve and 30
  // minutes for the main one.
  const Case cases[] = {
      {"three curves", location("1000.", "3000.", "1700.", "37"), curves("2", "1300.", "1", "2100.", "3")},
      {"curve with tangents", location("1000.", "3000.", "2000.", "215"), curves("", "1300.", "4", "2100.", "")},
      {"tangent with curves", location("1000.", "3000.", "2000.", "-60", "750."),
       curves("3", "1300.", "", "2100.", "5")},
      {"half-degree main with back curve", location("500.", "3000.", "1000.", "300"),
       Card("2").at(2, " 1").at(4, "15").at(10, "900.").at(22, "30").at(28, "2000.").at(38, " 1")},
  };
  for (const Case& c : cases) {
    AlignmentModel model;
    ASSERT_EQ(run_step(deck({c.loc, c.card}), model, location_and_curves).error_no, 0) << c.name;
    const AlignSeg& main = model.segment(kMainSeg);
    EXPECT_EQ(main.center_x, 0.0) << c.name;
    EXPECT_EQ(main.center_y, 0.0) << c.name;
    // At the reference station the sweep is zero, so this shows that the main segment's centre,
    // radius and angle lead back to its stored anchor point.
    const SegPoint ref = point_on(main, model.location.ref_sta);
    EXPECT_NEAR(ref.x, main.anchor_x, 1e-9) << c.name;
    EXPECT_NEAR(ref.y, main.anchor_y, 1e-9) << c.name;
    for (int k = 1; k <= 3; ++k) {
      const AlignSeg& seg = model.segment(k);
      if (!seg.present) continue;
      // The centre (or pseudo-centre) lies a radius behind the anchor point.
      EXPECT_NEAR(seg.center_x, seg.anchor_x - seg.radius() * std::cos(seg.anchor_angle), 1e-8) << c.name << k;
      EXPECT_NEAR(seg.center_y, seg.anchor_y - seg.radius() * std::sin(seg.anchor_angle), 1e-8) << c.name << k;
      if (!seg.is_curve()) {
        // u is the coordinate the line is solved from and v the one it yields, so one residual v -
        // A·u - B serves both line kinds.
        const double u = seg.form.kind == PlanKind::line_y_of_x ? seg.anchor_x : seg.anchor_y;
        const double v = seg.form.kind == PlanKind::line_y_of_x ? seg.anchor_y : seg.anchor_x;
        EXPECT_LE(std::fabs(seg.form.coef_a), 1.0) << c.name << k;
        EXPECT_NEAR(v - seg.form.coef_a * u - seg.form.coef_b, 0.0, 1e-8) << c.name << k;
        EXPECT_EQ(seg.form.dir_angle, seg.anchor_angle - HALFPI) << c.name << k;
      }
    }
    // Same point and radial direction where the segments meet.
    const double pc = model.horizontal.pc_sta;
    const double pt = model.horizontal.pt_sta;
    // Equal radials mean equal directions of travel, so a matching point and radial make the
    // tangent common even where the radius jumps. The angle tolerance is far tighter because
    // positions multiply rounding errors by radii of hundreds or thousands of feet.
    for (const auto& [k, sta] : {std::pair{kBackSeg, pc}, std::pair{kAheadSeg, pt}}) {
      if (!model.segment(k).present) continue;
      const SegPoint a = point_on(main, sta);
      const SegPoint b = point_on(model.segment(k), sta);
      EXPECT_NEAR(a.x, b.x, 1e-8) << c.name << k;
      EXPECT_NEAR(a.y, b.y, 1e-8) << c.name << k;
      EXPECT_NEAR(a.radial, b.radial, 1e-14) << c.name << k;
    }
  }
}

}  // namespace
}  // namespace deckgeom
