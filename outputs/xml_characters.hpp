// Card text on its way into an XML file (the LandXML points, the SVG
// drawings): a card may hold any byte, and only whole, valid UTF-8
// characters that XML allows may pass.
#pragma once

#include <cstddef>
#include <string_view>

namespace deckgeom {

// Length of the valid UTF-8 character at the start of s (1 to 4), or 0 when
// its bytes are no character an XML document may hold (an overlong form, a
// surrogate, U+FFFE, U+FFFF, beyond U+10FFFF, or a cut sequence). Control
// characters below 0x20 count as characters here; each caller decides on them.
std::size_t xml_character_length(std::string_view s);

}  // namespace deckgeom
