// The span header card ("8") of a span or of a coordinate request: what is
// asked for, how many T-line (or coordinate) cards follow, the span's title,
// and what comes after it.
#pragma once

#include <array>

#include "cards/keywords.hpp"
#include "cards/word.hpp"

namespace deckgeom {

// What a span header card asks for, from its keyword.
enum class SpanRequest {
  span,         // SPAN: a span between two bents, with its T-lines
  coordinates,  // COOR: the stations and elevations of coordinate points
};

// The words of the keyword field.
inline constexpr std::array<KeywordRow<SpanRequest>, 2> kSpanRequestWords{{
    {kw::span, SpanRequest::span},
    {kw::coor, SpanRequest::coordinates},
}};

// A span header card ("8"). The words are kept as punched for the report.
struct SpanHeader {
  Word span_key;                            // "SPAN" or "COOR"
  SpanRequest request = SpanRequest::span;  // what span_key says
  Word span_id;                             // 2 characters
  int num_tlines = 0;                       // T-line cards (COOR: coordinate cards)
  Word span_mode;                           // "LAST" ends the problem after this span
  bool last_span = false;                   // span_mode is "LAST"
  std::array<Word, 14> span_title{};        // 56 characters
  Word span_repeat;                         // "YES": a new set of lines follows
  bool new_lines_follow = false;            // span_repeat is "YES"
  long span_card_line = 0;                  // line number of the header card in the card file
};

}  // namespace deckgeom
