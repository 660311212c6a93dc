// The span tables of a problem: the longitudinal lines (beam, girder and edge
// lines running along the bridge), the transverse lines (the span's two bents
// and its T-lines across the deck), the span header and the bents' stations
// on the survey line. Lengths in feet, angles in radians. Entries are
// numbered from 1 as on the cards; entry() guards every computed number.
#pragma once

#include <array>
#include <string>

#include "plan/plan_form.hpp"
#include "alignment/table_entry.hpp"
#include "cards/word.hpp"
#include "problem/bent.hpp"

namespace deckgeom {

inline constexpr int kMaxLines = 30;        // longitudinal lines in one set
inline constexpr int kMaxTLines = 20;       // T-lines in one span
inline constexpr int kBackBentEntry = 21;   // transverse line entry of the back bent
inline constexpr int kAheadBentEntry = 22;  // transverse line entry of the ahead bent

// The transverse line entry of a bent.
inline int bent_entry(Bent b) { return b == Bent::back ? kBackBentEntry : kAheadBentEntry; }

// Where a longitudinal line meets one of the span's bents.
struct LineBentPoint {
  double x = 0.0, y = 0.0;   // ft
  double sta = 0.0;          // station of the point, ft
  double offset = 0.0;       // offset from the survey line, ft
  double skew = 0.0;         // crossing angle, rad
  double radial = 0.0;       // the line's own radial direction there, rad
  int seg = 0;               // alignment segment of the station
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
  Word line_type;                    // "CRD", "ARC", "RLG", "PAR", "PIA", "PIB", "COR", "STP", "CTP", "COS"
  int line_ref = 0;                  // reference line number
  double line_dr = 0.0;              // DR / X1 as read
  int line_skip = 0;                 // > 0: left out of the span output report
  LineState line_state = LineState::follows_survey_line;  // as prepared and resolved
  PlanKind line_kind = PlanKind::circle;  // plan form kind as prepared (circle for a taper spiral)
  PlanForm form;                          // plan form in use
  TaperSpiral spiral;                     // a taper spiral's constant and anchor
  std::array<Word, 8> line_remarks{};  // columns 50-80: one word of 3 characters, seven of 4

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

// What the value of a CONS T-line measures. A CONS T-line is no line in
// plan: it marks on every longitudinal line the point at its value along the
// line.
enum class ConsKind {
  none,                  // not a CONS T-line: a bent or a T-line in plan
  distance_from_back,    // feet from the back bent
  distance_from_ahead,   // feet from the ahead bent (negative inside the span)
  proportion_from_back,  // proportion of the line's length from the back bent (a proportion
                         // from the ahead bent is stored as 1 + p)
};

// A transverse line: a bent (entries 21, 22) or a T-line (1..20). A bent and
// every T-line but CONS is a straight line in plan, held in `form` (kind, A,
// B, direction angle with its cosine and sine, slope norm). A CONS T-line has
// no plan form: tl_cons_kind and tl_cons_value say where it marks the lines.
struct TLine {
  Word tl_code;            // bent type or T-line kind
  Word tl_word2;           // bent number (2 characters) or the T card's second word
  int tl_rlg_rule = 0;     // 0: RLG lines placed radially from their reference line; > 0 as lines
  PlanForm form;           // the line in plan (none for CONS)
  ConsKind tl_cons_kind = ConsKind::none;
  double tl_cons_value = 0.0;  // CONS: the distance, ft, or the proportion
  std::array<Word, 4> tl_remarks{};
  std::array<int, kMaxLines> tl_skip{};  // flag n > 0 leaves line n out of this line's rows
  long tl_card_line = 0;                 // line number of its bent or T card in the card file

  bool is_constant() const { return tl_cons_kind != ConsKind::none; }
};

// The card of transverse line t as a designer names it in an error cause:
// "back bent card" (entry 21), "ahead bent card" (22), "T-line card t".
inline std::string transverse_card_name(int t) {
  if (t == kBackBentEntry) return "back bent card";
  if (t == kAheadBentEntry) return "ahead bent card";
  return "T-line card " + std::to_string(t);
}

// A span header card ("8").
struct SpanHeader {
  Word span_key;                      // "SPAN" or "COOR"
  Word span_id;                       // 2 characters
  int num_tlines = 0;                 // T-line cards (COOR: coordinate cards)
  Word span_mode;                     // "LAST" ends the problem after this span
  std::array<Word, 14> span_title{};  // 56 characters
  Word span_repeat;                   // "YES": a new set of lines follows
  long span_card_line = 0;            // line number of the header card in the card file
};

// A bent's crossing with the survey line.
struct BentCrossing {
  double bent_sta = 0.0;         // ft
  double bent_skew = 0.0;        // bent direction minus the radial direction there, rad
  double bent_slope_norm = 0.0;  // sqrt(A² + 1) of the bent line
};

// The last point that the span output report measured on a transverse line,
// from which the next line's point on it is measured ("DT TO PP").
struct PrevPoint {
  double prev_x = 0.0;  // ft
  double prev_y = 0.0;  // ft
};

// Everything the span phase keeps for one problem.
struct SpanState {
  std::array<LongLine, kMaxLines> lines{};
  int num_lines = 0;
  int side_segs = 0;     // 1: the alignment is its main segment alone; 2: it has a back or ahead segment
  int span_ordinal = 1;  // 1 during the problem's first span or coordinate request, then 2
  bool ahead_bent_built = false;  // entry 22 holds an ahead bent of this problem (a SAME bent takes it over)
  SpanHeader header;
  std::array<TLine, kAheadBentEntry> tlines{};
  std::array<BentCrossing, 2> bents{};  // back, ahead
  // Per transverse line (1..22), the point last measured on it by the span
  // output report. Never cleared: it carries over lines, spans and problems,
  // so a line whose predecessor was left out is measured to an earlier point.
  std::array<PrevPoint, kAheadBentEntry> prev_points{};

  LongLine& line(int n) { return entry(lines, n); }
  const LongLine& line(int n) const { return entry(lines, n); }
  TLine& tline(int t) { return entry(tlines, t); }
  const TLine& tline(int t) const { return entry(tlines, t); }
  BentCrossing& bent(Bent b) { return bents[b == Bent::back ? 0 : 1]; }
  const BentCrossing& bent(Bent b) const { return bents[b == Bent::back ? 0 : 1]; }
  PrevPoint& prev_point(int t) { return entry(prev_points, t); }
};

}  // namespace deckgeom
