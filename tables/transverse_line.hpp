// A transverse line of a span: one of the span's two bents (the supports,
// entries 21 and 22) or a T-line across the deck (entries 1 to 20), as its
// card gives it and as a line in plan. Entries are numbered from 1 as on the
// cards.
#pragma once

#include <array>
#include <string>

#include "cards/keywords.hpp"
#include "cards/word.hpp"
#include "plan/plan_form.hpp"
#include "problem/bent.hpp"
#include "tables/long_line.hpp"

namespace deckgeom {

inline constexpr int kMaxTLines = 20;       // T-lines in one span
inline constexpr int kBackBentEntry = 21;   // transverse line entry of the back bent
inline constexpr int kAheadBentEntry = 22;  // transverse line entry of the ahead bent

// The transverse line entry of a bent.
inline int bent_entry(Bent b) { return b == Bent::back ? kBackBentEntry : kAheadBentEntry; }

// The bent a letter of a bent or T card names: "B" the back bent, "A" the
// ahead bent.
inline constexpr std::array<KeywordRow<Bent>, 2> kBentLetters{{{kw::b, Bent::back}, {kw::a, Bent::ahead}}};

// The second word (CODE) of a T card: how the kind of T-line is given.
enum class TLineCode {
  normal,       // NORM: a PARL T-line at a normal distance from a bent
  distance,     // DIST: a point at a distance along a longitudinal line, ft
  proportion,   // PROP: a point at a proportion of a longitudinal line's length
  coordinates,  // COOR: a PTPT T-line through two points given by X and Y
};

inline constexpr std::array<KeywordRow<TLineCode>, 4> kTLineCodeWords{{
    {kw::norm, TLineCode::normal},
    {kw::dist, TLineCode::distance},
    {kw::prop, TLineCode::proportion},
    {kw::coor, TLineCode::coordinates},
}};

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
  Word tl_code;         // bent type or T-line kind, as punched
  Word tl_word2;        // bent number (2 characters) or the T card's second word, as punched
  int tl_rlg_rule = 0;  // 0: RLG lines placed radially from their reference line; > 0 as lines
  PlanForm form;        // the line in plan (none for CONS)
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

}  // namespace deckgeom
