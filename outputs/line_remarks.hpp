// A longitudinal line's remarks as its card holds them (columns 50-80: one
// word of three characters, then seven of four), blanks at the ends removed,
// as the drawings' legend and the page's point tables show them.
#pragma once

#include <string>

#include "outputs/printed_values.hpp"
#include "tables/span_tables.hpp"

namespace deckgeom {

inline std::string line_remarks_text(const LongLine& line) {
  std::string text(line.line_remarks[0].chars.data(), 3);
  for (std::size_t k = 1; k < line.line_remarks.size(); ++k) text += line.line_remarks[k].str();
  return trim(text);
}

}  // namespace deckgeom
