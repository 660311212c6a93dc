// Alignment models worked out by hand for the geometry tests: the plan of a
// survey line of up to three segments laid out from its stations, degrees of
// curve and reference angle, built directly from the geometry (a curve's
// centre lies on the radial through its junction, a tangent's pseudo-centre
// is the main segment's centre) rather than through the card reduction.
#pragma once

#include <cmath>

#include "alignment/alignment_model.hpp"
#include "plan/plan_form.hpp"
#include "plan/angle_constants.hpp"

namespace deckgeom::test_alignments {

struct PlanLayout {
  double back_sta = 0.0, pc_sta = 0.0, ref_sta = 0.0, pt_sta = 0.0, ahead_sta = 0.0;  // ft
  double back_deg = 0.0, main_deg = 0.0, ahead_deg = 0.0;  // degree of curve, degrees per 100 ft; 0 a tangent
  double ref_angle_deg = 0.0;                              // radial direction at the reference point
  double ref_dist = 10000.0;                               // pseudo-centre distance of a main tangent, ft
};

inline AlignmentModel plan_alignment(const PlanLayout& p) {
  AlignmentModel m;
  m.location.back_sta = p.back_sta;
  m.location.ahead_sta = p.ahead_sta;
  m.location.ref_sta = p.ref_sta;
  m.location.ref_angle = p.ref_angle_deg * DEG2RAD;
  m.location.ref_dist = p.ref_dist;
  m.horizontal.pc_sta = p.pc_sta;
  m.horizontal.pt_sta = p.pt_sta;

  const double theta_r = m.location.ref_angle;
  const double d2 = p.main_deg * DEG2RAD;
  const double r2 = d2 > 0.0 ? 100.0 / d2 : p.ref_dist;
  AlignSeg& main = m.segment(kMainSeg);
  main.end_sta = p.pt_sta;
  main.anchor_sta = p.ref_sta;
  main.anchor_angle = theta_r;
  main.anchor_x = r2 * std::cos(theta_r);
  main.anchor_y = r2 * std::sin(theta_r);
  main.degree = d2;
  if (d2 > 0.0) {
    main.form.kind = PlanKind::circle;
  } else {
    main.form = tangent_form(main.anchor_x, main.anchor_y, theta_r - HALFPI);
  }
  main.form.radius = r2;
  main.present = true;

  // An end segment joins the main segment at station js with a common tangent.
  auto end_segment = [&](int k, double js, double end_sta, double deg) {
    AlignSeg& seg = m.segment(k);
    const double theta = theta_r - d2 * (js - p.ref_sta) / 100.0;
    const double c = std::cos(theta), s = std::sin(theta);
    double jx = r2 * c, jy = r2 * s;
    if (d2 == 0.0) {  // along the main tangent
      jx = main.anchor_x + (js - p.ref_sta) * std::sin(theta_r);
      jy = main.anchor_y - (js - p.ref_sta) * std::cos(theta_r);
    }
    seg.end_sta = end_sta;
    seg.anchor_sta = js;
    seg.anchor_angle = theta;
    seg.anchor_x = jx;
    seg.anchor_y = jy;
    seg.degree = deg * DEG2RAD;
    const double rk = seg.degree > 0.0 ? 100.0 / seg.degree : r2;
    seg.center_x = jx - rk * c;
    seg.center_y = jy - rk * s;
    if (seg.degree > 0.0) {
      seg.form.kind = PlanKind::circle;
      seg.form.coef_a = seg.center_x;
      seg.form.coef_b = seg.center_y;
    } else {
      seg.form = tangent_form(jx, jy, theta - HALFPI);
    }
    seg.form.radius = rk;
    seg.present = true;
  };
  if (p.back_sta < p.pc_sta) {
    end_segment(kBackSeg, p.pc_sta, p.pc_sta, p.back_deg);
  } else {
    m.segment(kBackSeg).present = false;
  }
  if (p.pt_sta < p.ahead_sta) {
    end_segment(kAheadSeg, p.pt_sta, p.ahead_sta, p.ahead_deg);
  } else {
    m.segment(kAheadSeg).present = false;
  }
  return m;
}

// A single tangent through the whole alignment, stations 1000 to 2000 with
// the reference point at 1500, pseudo-centre 10000 ft away.
inline AlignmentModel single_tangent(double ref_angle_deg) {
  return plan_alignment({.back_sta = 1000.0,
                         .pc_sta = 1000.0,
                         .ref_sta = 1500.0,
                         .pt_sta = 2000.0,
                         .ahead_sta = 2000.0,
                         .ref_angle_deg = ref_angle_deg});
}

}  // namespace deckgeom::test_alignments
