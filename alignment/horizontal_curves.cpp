#include "alignment/horizontal_curves.hpp"

#include <cmath>

#include "cards/card_formats.hpp"
#include "alignment/location.hpp"
#include "plan/angle_constants.hpp"
#include "cards/keywords.hpp"
#include "problem/cause_text.hpp"

namespace deckgeom {
namespace {

// Card "2": for curves no. 1 to 3 degrees, minutes and seconds, with the P.C.
// station after curve 1 and the P.T. station after curve 2.
const CardFormat& curve_card = card_format(CardKind::horizontal_curves);

// The echo; the hyphens fall on the first columns of each minutes and seconds
// field, so each curve reads as degrees-minutes-seconds.
const EditLayout curve_echo(R"("0" / / 22X "HORIZONTAL CURVE DATA" / /)"
                            R"( " CURVE NO. 1    P.C. STA.  CURVE NO. 2    P.T. STA.  CURVE NO. 3" / /)"
                            R"( I3 I3 F6.2 2(F13.4 I4 I3 F6.2) T4 "-" T7 "-" T30 "-" T33 "-" T56 "-" T59 "-")");

// Reference distance used for a tangent main segment when none is given:
// the distance from the reference point to the pseudo-centre, ft.
constexpr double kDefaultRefDistFt = 10000.0;

// Curve no. k (1 to 3) as punched, for error causes.
std::string curve_text(const HorizontalAlignment& h, int k) {
  const DmsAngle& c = h.curve_dms[static_cast<std::size_t>(k - 1)];
  return "curve no. " + std::to_string(k) + " (" + dms_text(c.deg, c.min, c.sec) + ")";
}

const std::string kCurveCard = "horizontal curve card \"2\": ";

// The first column of curve k's degrees (k from 1), at which an error of
// that curve points.
int degree_column(int k) { return curve_card.columns(1 + 4 * static_cast<std::size_t>(k - 1)).first; }

// Derives the plan form of a segment whose radius, anchor point, anchor
// angle and centre are in place: a circle about its centre, or the tangent
// line through its anchor point in its direction of travel.
void store_segment(AlignSeg& seg, bool curve) {
  seg.present = true;
  if (curve) {
    seg.form.kind = PlanKind::circle;
    seg.form.coef_a = seg.center_x;
    seg.form.coef_b = seg.center_y;
    return;
  }
  PlanForm line = tangent_form(seg.anchor_x, seg.anchor_y, seg.anchor_angle - HALFPI);
  line.radius = seg.form.radius;
  seg.form = line;
}

// Builds the back (k = 1) or ahead (k = 3) segment from the main segment, at
// the junction station already held as its anchor station: same point and
// same radial direction there, centre on the main centre's side.
void build_segment(AlignmentModel& model, int k) {
  AlignSeg& seg = model.segment(k);
  const AlignSeg& main = model.segment(kMainSeg);

  const double ds = seg.anchor_sta - model.location.ref_sta;  // negative for the back segment
  const double theta = main.anchor_angle - main.degree * ds / 100.0;
  seg.anchor_angle = theta;
  const double c = std::cos(theta);
  const double s = std::sin(theta);

  if (main.is_tangent()) {
    seg.anchor_x = main.anchor_x + s * ds;
    seg.anchor_y = main.anchor_y - c * ds;
  } else {
    seg.anchor_x = c * main.radius();
    seg.anchor_y = s * main.radius();
  }

  double radius = 0.0;
  double cx = 0.0;
  double cy = 0.0;
  if (seg.degree > 0.0) {
    radius = curve_radius_ft(seg.degree);
    cx = c * (main.radius() - radius);
    cy = s * (main.radius() - radius);
  } else if (seg.degree == 0.0) {
    radius = main.radius();
  } else {
    throw ProblemError(ErrorNo::curve_card,
                       kCurveCard + curve_text(model.horizontal, k) + " has a negative degree of curve")
        .at_column(degree_column(k));
  }
  // A curve off a main tangent: carry the centre along the tangent to the junction.
  if (main.degree == 0.0) {
    cx += s * ds;
    cy -= c * ds;
  }
  seg.form.radius = radius;
  seg.center_x = cx;
  seg.center_y = cy;
  store_segment(seg, seg.degree > 0.0);
}

}  // namespace

double curve_radius_ft(double degree_rad_per_100ft) { return 100.0 / degree_rad_per_100ft; }

void read_horizontal_curves(ProblemContext& problem, AlignmentModel& model) {
  problem.cards.expect("the horizontal curve card (2)");
  const CardValues card = *problem.cards.read(curve_card, EndOfCards::not_allowed);
  if (card.word(0) != kw::two) {
    throw ProblemError(ErrorNo::curve_card,
                       "horizontal curve card \"2\" expected, but column 1 holds " + quoted(card.word(0)));
  }

  Location& loc = model.location;
  HorizontalAlignment& h = model.horizontal;
  h.curve_dms[0] = DmsAngle{card.real(1), card.real(2), card.real(3)};
  h.pc_sta = card.real(4);
  h.curve_dms[1] = DmsAngle{card.real(5), card.real(6), card.real(7)};
  h.pt_sta = card.real(8);
  h.curve_dms[2] = DmsAngle{card.real(9), card.real(10), card.real(11)};

  const DmsAngle& c1 = h.curve_dms[0];
  const DmsAngle& c2 = h.curve_dms[1];
  const DmsAngle& c3 = h.curve_dms[2];
  problem.report.write(curve_echo,
                       {c1.deg, c1.min, c1.sec, h.pc_sta, c2.deg, c2.min, c2.sec, h.pt_sta, c3.deg, c3.min, c3.sec});

  AlignSeg& back = model.segment(kBackSeg);
  AlignSeg& main = model.segment(kMainSeg);
  AlignSeg& ahead = model.segment(kAheadSeg);

  if (h.pc_sta > h.pt_sta) {
    throw ProblemError(ErrorNo::curve_card, kCurveCard + "the P.C. station " + fixed(h.pc_sta) +
                                                " lies after the P.T. station " + fixed(h.pt_sta))
        .at_column(curve_card.columns(4).first);
  }
  if (h.pc_sta == h.pt_sta) {  // no curve stations given: the main segment covers the whole alignment
    h.pc_sta = loc.back_sta;
    h.pt_sta = loc.ahead_sta;
  }
  main.end_sta = h.pt_sta;
  if (loc.ref_sta < h.pc_sta || loc.ref_sta > h.pt_sta) {
    throw ProblemError(ErrorNo::location_card,
                       kCurveCard + "the reference station " + fixed(loc.ref_sta) +
                           " of the location card lies outside the main segment, from the P.C. station " +
                           fixed(h.pc_sta) + " to the P.T. station " + fixed(h.pt_sta));
  }

  back.degree = dms_to_rad(c1);
  main.degree = dms_to_rad(c2);
  ahead.degree = dms_to_rad(c3);
  loc.ref_angle = dms_to_rad(loc.ref_angle_dms);
  main.anchor_angle = loc.ref_angle;
  main.anchor_sta = loc.ref_sta;

  // Main segment: centred on the origin of the plan frame, reference point on it.
  if (main.degree > 0.0) {
    main.form.radius = curve_radius_ft(main.degree);
  } else if (main.degree == 0.0) {
    if (loc.ref_dist <= 0.0) loc.ref_dist = kDefaultRefDistFt;
    main.form.radius = loc.ref_dist;
  } else {
    throw ProblemError(ErrorNo::curve_card, kCurveCard + curve_text(h, 2) + " has a negative degree of curve")
        .at_column(degree_column(2));
  }
  main.center_x = 0.0;
  main.center_y = 0.0;
  main.anchor_x = main.radius() * std::cos(loc.ref_angle);
  main.anchor_y = main.radius() * std::sin(loc.ref_angle);
  store_segment(main, main.degree > 0.0);

  // Back segment: absent when the main segment reaches back to BACK_STA or when
  // two tangents would meet (the main tangent then runs back to BACK_STA).
  const auto back_absent = [&](const std::string& why) {
    back.present = false;
    h.pc_sta = loc.back_sta;
    if (back.degree != 0.0) {
      throw ProblemError(ErrorNo::curve_card, kCurveCard + curve_text(h, 1) + why).at_column(degree_column(1));
    }
  };
  if (loc.back_sta >= h.pc_sta) {
    back_absent(" is given, but the alignment has no back segment: the P.C. station " + fixed(h.pc_sta) +
                " does not lie after the back station " + fixed(loc.back_sta));
  } else if (back.degree + main.degree > 0.0) {
    back.end_sta = h.pc_sta;
    back.anchor_sta = h.pc_sta;
    build_segment(model, kBackSeg);
  } else if (back.degree + main.degree == 0.0) {
    back_absent(" has a negative degree of curve that cancels " + curve_text(h, 2) + ": no back segment is left");
  } else {
    throw ProblemError(ErrorNo::curve_card, kCurveCard + curve_text(h, 1) +
                                                " has a negative degree of curve that outweighs " + curve_text(h, 2))
        .at_column(degree_column(1));
  }

  // Ahead segment, the mirror of the back segment.
  const auto ahead_absent = [&](const std::string& why) {
    ahead.present = false;
    h.pt_sta = loc.ahead_sta;
    main.end_sta = h.pt_sta;
    if (ahead.degree != 0.0) {
      throw ProblemError(ErrorNo::curve_card, kCurveCard + curve_text(h, 3) + why).at_column(degree_column(3));
    }
  };
  if (h.pt_sta >= loc.ahead_sta) {
    ahead_absent(" is given, but the alignment has no ahead segment: the P.T. station " + fixed(h.pt_sta) +
                 " does not lie before the ahead station " + fixed(loc.ahead_sta));
  } else if (main.degree + ahead.degree > 0.0) {
    ahead.end_sta = loc.ahead_sta;
    ahead.anchor_sta = h.pt_sta;
    build_segment(model, kAheadSeg);
  } else if (main.degree + ahead.degree == 0.0) {
    ahead_absent(" has a negative degree of curve that cancels " + curve_text(h, 2) + ": no ahead segment is left");
  } else {
    throw ProblemError(ErrorNo::curve_card, kCurveCard + curve_text(h, 3) +
                                                " has a negative degree of curve that outweighs " + curve_text(h, 2))
        .at_column(degree_column(3));
  }
}

}  // namespace deckgeom
