/*
 * Builds the echoed text byte by byte, so its length is unchanged.
 */
#include "cards/printable.hpp"

namespace deckgeom {

std::string printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) out.push_back(printable_byte(c));
  return out;
}

}  // namespace deckgeom
