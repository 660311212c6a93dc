// The heading of a span or of a coordinate request: the problem it belongs
// to and the span header's identifier and title. The report's page title
// prints it, and the outputs beside the report name their files and drawings
// by it; it is known before any row of the span is computed.
#pragma once

#include <array>

#include "cards/word.hpp"

namespace deckgeom {

struct SpanHeading {
  Word problem_no;                    // columns 5-8 of the title card
  bool coordinate_request = false;    // "COOR": plan points given by X and Y, not a span of the bridge
  Word span_id;                       // the span header's identifier, 2 characters ("01")
  std::array<Word, 14> span_title{};  // 56 characters
};

}  // namespace deckgeom
