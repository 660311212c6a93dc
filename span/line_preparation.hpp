// Preparing one longitudinal line (a beam, girder or edge line running along
// the bridge) in plan from its card, before any bent is known: a straight
// line, a circle, or a taper spiral about the centre of an alignment curve,
// or a mark that the line is solved per span from the bents (or from the line
// it refers to). Feet and radians, directions from +X toward +Y.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "alignment/alignment_model.hpp"
#include "cards/word.hpp"
#include "tables/long_line.hpp"

namespace deckgeom {

// The values of one line card ("7") as read.
struct LineCard {
  Word code;                          // column 1, "7"
  std::int32_t number = 0;            // NO.: the card's position in the set
  Word type;                          // TYPE, three characters and a blank: "CRD", ..., or "END"
  std::optional<LineType> line_type;  // what TYPE says; none for END or an unknown word
  std::int32_t ref = 0;               // REF.: reference line number
  double dr_x1 = 0.0;                 // DR / X1: offset DR, or X of the first point (COR), ft
  double sta_y1 = 0.0;                // STA./ Y1: station STA, or Y of the first point (COR), ft
  double tr_r_x2 = 0.0;               // TR / R / X2: taper TR (%), radius R, or X of the second point (COR)
  double y2 = 0.0;                    // Y2: Y of the second point (COR), ft
  std::int32_t skip = 0;              // SK.: > 0 leaves the line out of the span output report
  std::array<Word, 8> remarks{};      // columns 50-80: one word of 3 characters, seven of 4
};

// A line as its preparation leaves it: its state, its plan form (a circle of
// zeros unless the type sets it) and, for a taper spiral, the spiral. A line
// left following the survey line is solved per span, from the bents or from
// the line it refers to. A COS circle also keeps in form.dir_angle the radial
// direction of the survey line at its station.
struct PreparedLine {
  LineState state = LineState::follows_survey_line;
  PlanForm form;
  TaperSpiral spiral;
};

// Prepares line number `n` from its card. side_segs is 1 when the alignment
// is its main segment alone, 2 otherwise. Throws ProblemError 8 for a bad
// reference number, an unknown type or a taper spiral that cannot be placed,
// 16 for an inconsistent alignment model or side_segs.
PreparedLine prepare_line(const AlignmentModel& model, int side_segs, int n, const LineCard& card);

// Arc-length parameter s0, ft, of a taper spiral with taper constant
// a_ft_per_rad whose anchor lies at u = r0 / a radians of turning from its
// pole: the arc length of r = |a|·t from t = 0 to t = u, with the sign of a.
// Written in the operation order the stored values have always had:
// (a / 2)·(u·√(1 + u²) + ln(u + √(1 + u²))). Error 8 when the result is not
// a finite number (a taper so slight, or a spiral so far beyond its pole,
// that the arc length cannot be held).
double taper_anchor_length_ft(double a_ft_per_rad, double u_rad);

// True when side_segs says the alignment is its main segment alone, false
// when it has a back or ahead segment; error 16 for any other value.
bool main_segment_alone(int side_segs);

}  // namespace deckgeom
