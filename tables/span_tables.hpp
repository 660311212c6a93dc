// The span tables of a problem: the longitudinal lines (beam, girder and edge
// lines running along the bridge), the transverse lines (the span's two bents
// and its T-lines across the deck), the span header and the bents' stations
// on the survey line. Lengths in feet, angles in radians. Entries are
// numbered from 1 as on the cards; entry() guards every computed number.
#pragma once

#include <array>
#include <string>

#include "alignment/table_entry.hpp"
#include "cards/word.hpp"

namespace deckgeom {

inline constexpr int kMaxLines = 30;        // longitudinal lines in one set
inline constexpr int kMaxTLines = 20;       // T-lines in one span
inline constexpr int kBackBentEntry = 21;   // transverse line entry of the back bent
inline constexpr int kAheadBentEntry = 22;  // transverse line entry of the ahead bent

// Where a longitudinal line meets one of the span's bents.
struct LineBentPoint {
  double x = 0.0, y = 0.0;   // ft
  double sta = 0.0;          // station of the point, ft
  double offset = 0.0;       // offset from the survey line, ft
  double skew = 0.0;         // crossing angle, rad
  double radial = 0.0;       // the line's own radial direction there, rad
  int seg = 0;               // alignment segment of the station
};

// One longitudinal line. line_state: -1 solved per span from the bents, 0
// fixed plan form, k > 0 a taper spiral about the centre of alignment segment k.
// Plan form: line_kind 0 circle (centre line_coef_a, line_coef_b; radius),
// 1 Y = A·X + B, 2 X = A·Y + B. For a taper spiral line_coef_a is the taper
// constant a (ft of radius per radian, signed), line_coef_b the arc-length
// parameter s0, line_radius the signed anchor radius and line_radius_sq the
// anchor's radial direction.
struct LongLine {
  Word line_type;                    // "CRD", "ARC", "RLG", "PAR", "PIA", "PIB", "COR", "STP", "CTP", "COS"
  int line_ref = 0;                  // reference line number
  double line_dr = 0.0;              // DR / X1 as read
  int line_skip = 0;                 // > 0: left out of the span output report
  int line_state = -1;
  int line_kind = 0;
  double line_coef_a = 0.0;
  double line_coef_b = 0.0;
  double line_dir_angle = 0.0;
  double line_dir_cos = 0.0;
  double line_dir_sin = 0.0;
  double line_slope_norm = 0.0;
  double line_radius = 0.0;
  double line_radius_sq = 0.0;
  std::array<Word, 8> line_remarks{};  // columns 50-80: one word of 3 characters, seven of 4

  // Per span, from the bent solution.
  int line_span_state = -1;  // -1 follows the survey line at an offset, 0 fixed form, k > 0 spiral
  int line_span_kind = 0;    // plan form kind in use for the span
  int line_solved = -1;      // -1 until the bent solution has finished the line, then 0
  double line_length = 0.0;  // from its back-bent point to its ahead-bent point, ft
  LineBentPoint line_back;   // its point on the back bent
  LineBentPoint line_ahead;  // its point on the ahead bent

  long line_card_line = 0;  // line number of the line's card in the card file
};

// A transverse line: a bent (entries 21, 22) or a T-line (1..20).
struct TLine {
  Word tl_code;            // bent type or T-line kind
  Word tl_word2;           // bent number (2 characters) or the T card's second word
  int tl_rlg_rule = 0;     // 0: RLG lines placed radially from their reference line; > 0 as lines
  int tl_kind = 0;         // plan form kind 1 or 2; CONS T-lines: -1 proportion, 0 distance
  double tl_coef_a = 0.0;  // plan form A; CONS: the distance or proportion
  double tl_coef_b = 0.0;
  double tl_dir_angle = 0.0;
  int tl_cons_kind = 0;    // CONS: 1 from the back bent, 2 from the ahead bent, 3 proportion; else 0
  std::array<Word, 4> tl_remarks{};
  std::array<int, kMaxLines> tl_skip{};  // flag n > 0 leaves line n out of this line's rows
  long tl_card_line = 0;                 // line number of its bent or T card in the card file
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
  std::array<BentCrossing, 2> bents{};  // back (1), ahead (2)
  // Per transverse line (1..22), the point last measured on it by the span
  // output report. Never cleared: it carries over lines, spans and problems,
  // so a line whose predecessor was left out is measured to an earlier point.
  std::array<PrevPoint, kAheadBentEntry> prev_points{};

  LongLine& line(int n) { return entry(lines, n); }
  const LongLine& line(int n) const { return entry(lines, n); }
  TLine& tline(int t) { return entry(tlines, t); }
  const TLine& tline(int t) const { return entry(tlines, t); }
  BentCrossing& bent(int b) { return entry(bents, b); }
  PrevPoint& prev_point(int t) { return entry(prev_points, t); }
};

}  // namespace deckgeom
