// A longitudinal line of a span: a beam, girder or edge line running along
// the bridge, as its line card ("7") gives it and as each span's bent
// solution finishes it: its type, its plan form (a straight line, a circle or
// a taper spiral) and its points on the span's two bents. Lengths in feet,
// angles in radians. Lines are numbered from 1 as on the cards.
#pragma once

#include <array>

#include "cards/keywords.hpp"
#include "cards/word.hpp"
#include "plan/plan_form.hpp"
#include "plan/plan_point.hpp"
#include "problem/bent.hpp"

namespace deckgeom {

inline constexpr int kMaxLines = 30;  // longitudinal lines in one set

// The type of a line, from the TYPE field of its card: how the line is
// placed in plan.
enum class LineType {
  chord,                   // CRD: the chord between its points on the bents
  arc,                     // ARC: the circle concentric with the alignment curve
  radial,                  // RLG: at its offset radially from its reference line
  parallel,                // PAR: the parallel of its reference line at its offset
  parallel_through_ahead,  // PIA: the parallel through its point on the ahead bent
  parallel_through_back,   // PIB: the parallel through its point on the back bent
  two_points,              // COR: the straight line through two points
  station_taper,           // STP: the straight line from a station at a taper
  curve_taper,             // CTP: a taper spiral about an alignment curve's centre
  own_circle,              // COS: a circle of its own from a station
};

// The words of the TYPE field.
inline constexpr std::array<KeywordRow<LineType>, 10> kLineTypeWords{{
    {kw::crd, LineType::chord},
    {kw::arc, LineType::arc},
    {kw::rlg, LineType::radial},
    {kw::par, LineType::parallel},
    {kw::pia, LineType::parallel_through_ahead},
    {kw::pib, LineType::parallel_through_back},
    {kw::cor, LineType::two_points},
    {kw::stp, LineType::station_taper},
    {kw::ctp, LineType::curve_taper},
    {kw::cos, LineType::own_circle},
}};

// A type given relative to a reference line: RLG, PAR, PIA, PIB.
inline bool refers_to_a_line(LineType type) {
  return type == LineType::radial || type == LineType::parallel || type == LineType::parallel_through_ahead ||
         type == LineType::parallel_through_back;
}

// A parallel of the reference line: PAR, PIA, PIB.
inline bool is_parallel(LineType type) {
  return type == LineType::parallel || type == LineType::parallel_through_ahead ||
         type == LineType::parallel_through_back;
}

// Where a longitudinal line meets one of the span's bents.
struct LineBentPoint {
  PlanPoint at;         // ft
  double sta = 0.0;     // station of the point, ft
  double offset = 0.0;  // offset from the survey line, ft
  double skew = 0.0;    // crossing angle, rad
  double radial = 0.0;  // the line's own radial direction there, rad
  int seg = 0;          // alignment segment of the station
};

// A taper spiral: a longitudinal line (typically a flaring deck edge) that
// winds about the centre of an alignment curve while its distance from the
// centre changes by |a| feet per radian of turning, r = a·τ. Arc lengths
// along it are measured from its anchor: the point the line card gives, moved
// to the back bent by every span's bent solution.
struct TaperSpiral {
  int seg = 0;                // alignment segment (a curve) whose centre it winds about
  double a_ft_per_rad = 0.0;  // taper constant a, ft of radius per radian, signed
  double s0_ft = 0.0;         // arc-length parameter of the anchor, from the pole, ft
  double r0_ft = 0.0;         // signed radius at the anchor, ft
  double theta0_rad = 0.0;    // radial direction of the anchor from the centre, rad
};

// How a longitudinal line lies in plan: as prepared from its card
// (line_state) and in the current span (line_span_state).
enum class LineState {
  follows_survey_line,  // at an offset from the survey line. As prepared: not fixed before the
                        // bents are known; each span's bent solution places it (as a chord, a
                        // circle, a parallel) or leaves it following the survey line
  fixed_form,           // `form` holds it: a straight line or a circle of its own
  taper_spiral,         // `spiral` holds it
};

// One longitudinal line. `form` is its plan form (a straight line or a
// circle); form.kind is the kind in use: the kind as prepared (line_kind)
// until the bents are solved, then the span's, which every span's bent
// solution starts afresh from line_kind. A taper spiral keeps its constant
// and anchor in `spiral` and leaves `form` alone.
struct LongLine {
  Word line_type;                                         // TYPE as punched, for the report: "CRD", "ARC", ...
  LineType type = LineType::chord;                        // what line_type says
  int line_ref = 0;                                       // reference line number
  double line_dr = 0.0;                                   // DR / X1 as read
  int line_skip = 0;                                      // > 0: left out of the span output report
  LineState line_state = LineState::follows_survey_line;  // as prepared and resolved
  PlanKind line_kind = PlanKind::circle;                  // plan form kind as prepared (circle for a taper spiral)
  PlanForm form;                                          // plan form in use
  TaperSpiral spiral;                                     // a taper spiral's constant and anchor
  std::array<Word, 8> line_remarks{};                     // columns 50-80: one word of 3 characters, seven of 4

  // Per span, from the bent solution.
  LineState line_span_state = LineState::follows_survey_line;
  bool line_solved = false;  // the bent solution has finished the line in this span
  double line_length = 0.0;  // from its back-bent point to its ahead-bent point, ft
  LineBentPoint line_back;   // its point on the back bent
  LineBentPoint line_ahead;  // its point on the ahead bent

  long line_card_line = 0;  // line number of the line's card in the card file

  LineBentPoint& on_bent(Bent b) { return b == Bent::back ? line_back : line_ahead; }
  const LineBentPoint& on_bent(Bent b) const { return b == Bent::back ? line_back : line_ahead; }
};

}  // namespace deckgeom
