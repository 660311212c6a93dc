// The alignment model of a problem: the roadway's survey line in plan (up to
// three segments), its profile grade line, the crown and lane cross-section and
// the superelevation of the lanes, as reduced from the six alignment cards.
// Stations and lengths in feet, angles in radians, slopes in feet per foot.
//
// Every table is numbered from 1 in the domain (segment 2 is the main segment,
// lane 4 the first outside lane); array element [n - 1] holds entry n. Use
// entry() of table_entry.hpp for a computed entry number: it guards the range.
// The model lives from one problem to the next and each problem overwrites
// what it reads; fields a problem does not set keep their earlier values.
#pragma once

#include <array>

#include "plan/plan_form.hpp"
#include "alignment/table_entry.hpp"
#include "cards/word.hpp"

namespace deckgeom {

// An angle as punched on a card: degrees, minutes and seconds, each with its
// own sign (no sign rule for the whole angle).
struct DmsAngle {
  double deg = 0.0;
  double min = 0.0;
  double sec = 0.0;
};

// The location card: extent of the alignment, reference point, plan frame.
struct Location {
  double back_sta = 0.0;   // first station of the alignment, ft
  double ahead_sta = 0.0;  // last station of the alignment, ft
  double ref_sta = 0.0;    // station of the reference point (anchor of the main segment), ft
  DmsAngle ref_angle_dms;  // reference angle as entered
  double ref_angle = 0.0;  // reference angle, rad: direction from the main centre to the reference point
  double ref_dist = 0.0;   // reference distance, ft; 10000.0 substituted when <= 0 and the main segment is a tangent
};

// Segment numbers of the alignment (1-based, as used with entry()).
inline constexpr int kBackSeg = 1;   // BACK_STA to the P.C.
inline constexpr int kMainSeg = 2;   // P.C. to P.T., holds the reference point
inline constexpr int kAheadSeg = 3;  // P.T. to AHEAD_STA

// One segment of the survey line: a circular curve or a tangent.
//   present    false: the alignment has no such segment (SEG_KIND −1)
//   form.kind  circle for a curve, line_y_of_x or line_x_of_y for a tangent
//   radius     = form.radius (curve radius, form.radius_sq not kept; tangent: anchor to pseudo-centre)
//   coef_a/b   = form.coef_a/b (curve: centre X/Y; tangent: line coefficients)
//   dir_angle, dir_cos, dir_sin, slope_norm = form.* (tangents only: direction of travel)
// An absent segment keeps whatever its fields held before.
struct AlignSeg {
  bool present = false;
  PlanForm form;
  double end_sta = 0.0;       // last station: P.C. (1), P.T. (2), AHEAD_STA (3), ft
  double anchor_sta = 0.0;    // station of the anchor point: P.C. (1), REF_STA (2), P.T. (3), ft
  double anchor_angle = 0.0;  // radial direction at the anchor point, rad
  double anchor_x = 0.0;      // anchor point X, ft
  double anchor_y = 0.0;      // anchor point Y, ft
  double center_x = 0.0;      // curve centre X, or a tangent's pseudo-centre, ft
  double center_y = 0.0;      // curve centre Y, or a tangent's pseudo-centre, ft
  double degree = 0.0;        // degree of curve, rad per 100 ft of arc (0 for a tangent)

  bool is_curve() const { return present && form.is_circle(); }
  bool is_tangent() const { return present && form.is_straight(); }
  double radius() const { return form.radius; }
};

// The horizontal curve card and the segment table it reduces to.
struct HorizontalAlignment {
  std::array<DmsAngle, 3> curve_dms;  // curves no. 1 (back), 2 (main), 3 (ahead) as entered
  double pc_sta = 0.0;                // first station of the main segment, ft
  double pt_sta = 0.0;                // last station of the main segment (= seg[1].end_sta), ft
  std::array<AlignSeg, 3> seg;        // ALIGN_SEG: [0] back, [1] main, [2] ahead
};

// The profile grade line: grade lines joined by symmetric parabolic vertical
// curves. Within piece i, at d = s − profile_sta(i), the elevation is
// profile_elev(i) + (profile_grade(i) + profile_curv(i)·d)·d.
struct Profile {
  int profile_pieces = 0;                 // 1, 3 or 5 pieces in use
  std::array<double, 6> profile_sta{};    // station where piece i begins; entry pieces + 1 = AHEAD_STA, ft
  std::array<double, 5> profile_elev{};   // elevation at profile_sta(i), ft
  std::array<double, 5> profile_grade{};  // grade at profile_sta(i), ft/ft
  std::array<double, 5> profile_curv{};   // parabola coefficient of piece i, ft/ft² (0 on grade lines)
  std::array<double, 2> vc_length{};      // LVC 1, LVC 2 as read, ft
};

// Cross-section kinds, numbered as the internal checks name them.
enum class CrownKind {
  none = 0,            // no crown card read yet
  lanes_table = 1,     // lanes whose slopes come from a superelevation table
  lanes_constant = 2,  // lanes with constant superelevation
  parabolic = 3,       // parabola symmetric about a crown offset
  level = 4,           // every offset at the profile grade elevation
};

// The crown and lane card. Lanes 1-3 (inside group) run between lane edges
// 1-2, 2-3, 3-4; lanes 4-6 (outside group) between edges 5-6, 6-7, 7-8.
// For a parabolic crown, after reduction: lane_edge(2) = half-width, ft;
// lane_edge(3) = parabola coefficient, ft/ft²; lane_edge(4) = drop at the
// half-width, ft; pivot(1) = crown offset, ft.
struct Crown {
  Word crown_code;                          // the card's three-character code, as punched
  CrownKind crown_kind = CrownKind::none;   // the kind the code and the superelevation cards give
  std::array<double, 8> lane_edge{};        // offsets of the eight lane edges, ft
  std::array<double, 2> pivot{};            // inside (1) and outside (2) pivot offsets, ft
  int lane_groups = 0;                      // 1 inside group only, 2 inside and outside
  std::array<double, 6> lane_width{};       // ft
  std::array<double, 6> lane_pivot_part{};  // part of lane j between its group's first edge and pivot, ft
  std::array<double, 2> pivot_rise{};       // per group, rise from first edge to pivot (constant superelevation), ft
};

// The superelevation cards: one constant set of lane slopes, or a table of
// rows by station between which each lane's slope varies linearly.
struct Superelevation {
  std::array<double, 10> se_sta{};                   // station of row r, ft
  std::array<std::array<double, 6>, 10> se_slope{};  // se_slope[r-1][j-1]: slope of lane j at row r, ft/ft
  std::array<std::array<double, 6>, 9> se_rate{};  // se_rate[r-1][j-1]: change of lane j's slope per ft, rows r to r+1
  int se_intervals = 0;                            // rows − 1 of a table (1 to 9)
  std::array<double, 6> lane_slope{};              // constant superelevation: cross slope of lane j, ft/ft
  std::array<double, 6> lane_rise{};               // constant superelevation: lane_width(j)·lane_slope(j), ft

  // Lane j (1..6), row r (1..10 for slopes, 1..9 for rates); error 16 out of range.
  double& slope_at(int j, int r) { return entry(entry(se_slope, r), j); }
  double slope_at(int j, int r) const { return entry(entry(se_slope, r), j); }
  double& rate_at(int j, int r) { return entry(entry(se_rate, r), j); }
  double rate_at(int j, int r) const { return entry(entry(se_rate, r), j); }
};

// The whole alignment model, written by the alignment phase and only read by
// the span phase.
struct AlignmentModel {
  Location location;
  HorizontalAlignment horizontal;
  Profile profile;
  Crown crown;
  Superelevation superelevation;

  AlignSeg& segment(int k) { return entry(horizontal.seg, k); }
  const AlignSeg& segment(int k) const { return entry(horizontal.seg, k); }
};

}  // namespace deckgeom
