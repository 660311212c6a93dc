#include "span/line_preparation.hpp"

#include <cmath>

#include "cards/card_formats.hpp"
#include "alignment/table_entry.hpp"
#include "plan/angle_constants.hpp"
#include "problem/cause_text.hpp"
#include "problem/problem_error.hpp"
#include "plan/plan_line.hpp"
#include "alignment/survey_line.hpp"
#include "tables/long_line.hpp"

namespace deckgeom {
namespace {

// Fields of the line card at which its errors point.
constexpr std::size_t kTypeField = 2, kRefField = 3, kStationField = 5, kTaperField = 6;
int line_column(std::size_t field) { return card_format(CardKind::long_line).columns(field).first; }

// A line that refers to another must name a line of the set other than itself.
void check_reference(int n, const Word& type, int ref) {
  if (ref < 1) {
    throw ProblemError(ErrorNo::long_line, "the " + quoted(type) + " line gives the reference line number " +
                                               std::to_string(ref) + ", but lines are numbered from 1")
        .at_column(line_column(kRefField));
  }
  if (ref > kMaxLines) {
    throw ProblemError(ErrorNo::long_line, "the " + quoted(type) + " line refers to line " + std::to_string(ref) +
                                               ", but a set holds at most " + std::to_string(kMaxLines) + " lines")
        .at_column(line_column(kRefField));
  }
  if (ref == n) {
    throw ProblemError(ErrorNo::long_line,
                       "the " + quoted(type) + " line refers to itself (line " + std::to_string(n) + ")")
        .at_column(line_column(kRefField));
  }
}

// ARC: on an alignment that is one curve alone the line is the concentric
// circle at once; otherwise it follows the survey line and is solved per span.
PreparedLine prepare_arc(const AlignmentModel& model, int side_segs, double dr_ft) {
  PreparedLine line;
  if (!main_segment_alone(side_segs)) return line;
  const AlignSeg& main = model.segment(kMainSeg);
  if (!main.present) {
    throw ProblemError(ErrorNo::internal_check, "internal check failed: the ARC line finds no main segment");
  }
  if (main.is_curve()) {
    // The main segment's centre is the origin of the plan frame.
    line.state = LineState::fixed_form;
    line.form = circle_form(0.0, 0.0, main.radius() + dr_ft);
  }
  return line;
}

// COR: the straight line through two given points. Its direction is kept as
// the principal value, -90 to +90 degrees, whichever point comes first.
PreparedLine prepare_cor(const LineCard& card) {
  const double x1 = card.dr_x1, y1 = card.sta_y1, x2 = card.tr_r_x2, y2 = card.y2;
  const double phi = direction_of(x1, y1, x2, y2).principal;
  PreparedLine line;
  line.state = LineState::fixed_form;
  line.form = make_line(x1, y1, phi);
  return line;
}

// STP: the straight line through the point at offset DR from STA, turned
// from the direction of travel there by the angle whose tangent is TR percent
// (counter-clockwise for a positive TR).
PreparedLine prepare_stp(const SurveyPoint& p, const LineCard& card) {
  const double dr = card.dr_x1;
  const double qx = p.at.x + dr * p.radial_cos;
  const double qy = p.at.y + dr * p.radial_sin;
  const double phi = p.radial - HALFPI + std::atan(card.tr_r_x2 / 100.0);
  PreparedLine line;
  line.state = LineState::fixed_form;
  line.form = make_line(qx, qy, phi);
  return line;
}

// CTP: a taper spiral about the centre of the curve that holds STA, whose
// distance from the centre changes by TR feet per 100 ft of arc of that
// curve and is R + DR at the radial of STA, its anchor.
PreparedLine prepare_ctp(const AlignmentModel& model, const SurveyPoint& p, const LineCard& card) {
  const AlignSeg& seg = model.segment(p.seg);
  if (!seg.is_curve()) {
    throw ProblemError(ErrorNo::long_line, "the CTP line's station " + fixed(card.sta_y1) +
                                               " lies on a tangent, but a taper spiral is laid about a curve's centre")
        .at_column(line_column(kStationField));
  }
  const double rk = seg.radius();
  const double a = rk * card.tr_r_x2 / 100.0;
  // A zero taper is no spiral; an infinite one (an overflowing TR) none either.
  if (a == 0.0) {
    throw ProblemError(ErrorNo::long_line, "the CTP line's taper TR is " + fixed(card.tr_r_x2) + ": no spiral")
        .at_column(line_column(kTaperField));
  }
  if (!std::isfinite(a)) {
    throw ProblemError(ErrorNo::long_line, "the CTP line's taper TR " + fixed(card.tr_r_x2) +
                                               " on the curve of radius " + fixed(rk) + " gives no finite taper")
        .at_column(line_column(kTaperField));
  }
  const double r0 = (rk + card.dr_x1) * (a / std::fabs(a));
  const double u = r0 / a;
  PreparedLine line;
  line.state = LineState::taper_spiral;
  line.spiral.seg = p.seg;
  line.spiral.a_ft_per_rad = a;
  line.spiral.s0_ft = taper_anchor_length_ft(a, u);
  line.spiral.r0_ft = r0;
  line.spiral.theta0_rad = p.radial;
  return line;
}

// COS: the circle of radius R through the point at offset DR from STA,
// tangent there to the direction of travel, its centre on the side opposite
// the radial direction (R = DR puts the centre on the survey line).
PreparedLine prepare_cos(const SurveyPoint& p, const LineCard& card) {
  const double r = card.tr_r_x2;
  const double toward_centre = card.dr_x1 - r;
  PreparedLine line;
  line.state = LineState::fixed_form;
  line.form = circle_form(p.at.x + toward_centre * p.radial_cos, p.at.y + toward_centre * p.radial_sin, r);
  line.form.dir_angle = p.radial;
  return line;
}

}  // namespace

bool main_segment_alone(int side_segs) {
  if (side_segs == 1) return true;
  if (side_segs == 2) return false;
  throw ProblemError(ErrorNo::internal_check, "internal check failed: " + std::to_string(side_segs) +
                                                  " as the count of alignment segments, neither 1 nor 2");
}

double taper_anchor_length_ft(double a_ft_per_rad, double u_rad) {
  const double root = std::sqrt(1.0 + u_rad * u_rad);
  const double s0 = (a_ft_per_rad / 2.0) * (u_rad * root + std::log(u_rad + root));
  if (!std::isfinite(s0)) {
    throw ProblemError(ErrorNo::long_line, "the taper spiral of taper " + fixed(a_ft_per_rad) +
                                               " ft per radian has no finite length from its pole to the radius " +
                                               fixed(a_ft_per_rad * u_rad));
  }
  return s0;
}

PreparedLine prepare_line(const AlignmentModel& model, int side_segs, int n, const LineCard& card) {
  const Word type = card.type;
  PreparedLine line;  // solved per span, a circle of zeros
  if (card.line_type) {
    switch (*card.line_type) {
      case LineType::chord:
        line.form.kind = PlanKind::line_y_of_x;
        return line;
      case LineType::arc:
        return prepare_arc(model, side_segs, card.dr_x1);
      case LineType::radial:
        check_reference(n, type, card.ref);
        line.form.kind = PlanKind::circle;
        return line;
      case LineType::parallel:
      case LineType::parallel_through_ahead:
      case LineType::parallel_through_back:
        check_reference(n, type, card.ref);
        line.form.kind = PlanKind::line_y_of_x;
        return line;
      case LineType::two_points:
        return prepare_cor(card);
      case LineType::station_taper:
      case LineType::curve_taper:
      case LineType::own_circle:
        break;
    }
  }

  // Every other type is placed from the survey line at its station; the
  // station is evaluated before the type itself is known to be good.
  const SurveyPoint p = eval_station(model, card.sta_y1);
  if (card.line_type == LineType::station_taper) return prepare_stp(p, card);
  if (card.line_type == LineType::curve_taper) return prepare_ctp(model, p, card);
  if (card.line_type == LineType::own_circle) return prepare_cos(p, card);
  throw ProblemError(ErrorNo::long_line,
                     "the type " + quoted(type) + " is none of CRD, ARC, RLG, PAR, PIA, PIB, COR, STP, CTP, COS")
      .at_column(line_column(kTypeField));
}

}  // namespace deckgeom
