// Why a road designer's LandXML gives no alignment cards: the one message
// the conversion stops with, naming the element and its stations. The cards
// are never approximated: what the card model cannot hold is refused.
#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>

namespace deckgeom {

class LandxmlRefusal : public std::runtime_error {
 public:
  explicit LandxmlRefusal(const std::string& message) : std::runtime_error(message) {}
};

// A station, length or coordinate in feet as the messages write it, to the
// ten-thousandth the cards hold ("2175.0000").
inline std::string feet_text(double ft) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.4f", ft);
  return buf;
}

}  // namespace deckgeom
