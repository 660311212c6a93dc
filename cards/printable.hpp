// Card text made harmless where it is echoed: a deck may carry any byte in a
// title, a remark or a keyword field (a form feed, a carriage return, an
// escape, a NUL), and echoed raw such a byte starts a printer page, overprints
// a line or drives the terminal the report is viewed on. Every control byte
// (0x00-0x1F and DEL, 0x7F) is shown as "?"; every other byte, printable
// ASCII and the bytes 0x80-0xFF of text in another encoding, is left as it is.
#pragma once

#include <string>
#include <string_view>

namespace deckgeom {

// One byte as it is echoed: "?" for a control byte, else the byte itself.
constexpr char printable_byte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7f ? '?' : c;
}

// Text fit for one line of a report, a CSV field or a terminal: every
// control byte (a line end, a tab, a NUL punched into a card) shows as "?".
std::string printable(std::string_view text);

}  // namespace deckgeom
