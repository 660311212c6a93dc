// Card text on its way into an XML file (the LandXML points, the SVG
// drawings): a card may hold any byte, and only whole, valid UTF-8
// characters that XML allows may pass.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace deckgeom {

// Length of the valid UTF-8 character at the start of s (1 to 4), or 0 when
// its bytes are no character an XML document may hold (an overlong form, a
// surrogate, U+FFFE, U+FFFF, beyond U+10FFFF, or a cut sequence). Control
// characters below 0x20 count as characters here; each caller decides on them.
std::size_t xml_character_length(std::string_view s);

// How card text goes into an XML file. The two ways differ in their bytes
// and each file keeps its own, so both are named here:
//   escaped:     written straight into the file's text (the SVG drawings, the
//                page): &, <, >, " and ' are escaped, and a control character
//                (below 0x20, or DEL) becomes "?".
//   for_escaper: handed to an XML library that escapes markup itself (the
//                LandXML file): markup characters stay as they are, a control
//                character below 0x20 becomes a blank, and DEL stays.
// Either way a byte that is no part of a whole, valid UTF-8 character becomes
// "?", so that remarks punched with any bytes still give a well-formed
// document.
enum class XmlText { escaped, for_escaper };

// Card text made safe for XML in the given way, appended to `out`.
void append_xml_text(std::string& out, std::string_view text, XmlText mode);

// Card text for an XML attribute that the XML library escapes (for_escaper).
std::string xml_safe_text(std::string_view text);

}  // namespace deckgeom
