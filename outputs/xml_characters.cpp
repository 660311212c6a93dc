#include "outputs/xml_characters.hpp"

#include <array>

namespace deckgeom {

std::size_t xml_character_length(std::string_view s) {
  auto byte = [&s](std::size_t i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0u; };
  auto cont = [&byte](std::size_t i, unsigned lo = 0x80, unsigned hi = 0xBF) { return byte(i) >= lo && byte(i) <= hi; };
  const unsigned b0 = byte(0);
  if (b0 < 0x80) return 1;
  if (b0 >= 0xC2 && b0 <= 0xDF) return cont(1) ? 2 : 0;
  if (b0 == 0xE0) return cont(1, 0xA0) && cont(2) ? 3 : 0;
  if (b0 == 0xED) return cont(1, 0x80, 0x9F) && cont(2) ? 3 : 0;                        // no surrogates
  if (b0 == 0xEF && byte(1) == 0xBF && (byte(2) == 0xBE || byte(2) == 0xBF)) return 0;  // U+FFFE, U+FFFF
  if (b0 >= 0xE1 && b0 <= 0xEF) return cont(1) && cont(2) ? 3 : 0;
  if (b0 == 0xF0) return cont(1, 0x90) && cont(2) && cont(3) ? 4 : 0;
  if (b0 >= 0xF1 && b0 <= 0xF3) return cont(1) && cont(2) && cont(3) ? 4 : 0;
  if (b0 == 0xF4) return cont(1, 0x80, 0x8F) && cont(2) && cont(3) ? 4 : 0;
  return 0;
}

namespace {

// Printable ASCII that goes over as it stands, as a table by byte: all of it
// for a library that escapes markup itself, all but the markup characters
// when the text is written into the file as it is.
constexpr std::array<bool, 256> plain_bytes(bool escaped) {
  std::array<bool, 256> plain{};
  for (int c = 0x20; c < 0x7F; ++c) plain[static_cast<std::size_t>(c)] = true;
  if (escaped) {
    for (const char c : {'&', '<', '>', '"', '\''}) plain[static_cast<unsigned char>(c)] = false;
  }
  return plain;
}
constexpr std::array<bool, 256> kPlainEscaped = plain_bytes(true);
constexpr std::array<bool, 256> kPlainForEscaper = plain_bytes(false);

}  // namespace

void append_xml_text(std::string& out, std::string_view text, XmlText mode) {
  const bool escaped = mode == XmlText::escaped;
  const std::array<bool, 256>& plain_byte = escaped ? kPlainEscaped : kPlainForEscaper;
  for (std::size_t i = 0; i < text.size();) {
    // A run of bytes that need nothing goes over in one piece.
    std::size_t plain = i;
    while (plain < text.size() && plain_byte[static_cast<unsigned char>(text[plain])]) ++plain;
    if (plain > i) {
      out.append(text.data() + i, plain - i);
      i = plain;
      if (i == text.size()) break;
    }
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      const std::size_t length = xml_character_length(text.substr(i));
      if (length == 0) {
        out += '?';
        ++i;
      } else {
        out.append(text.substr(i, length));
        i += length;
      }
      continue;
    }
    if (!escaped) {
      // A control character below 0x20 or DEL: the first becomes a blank.
      out += c < 0x20 ? ' ' : static_cast<char>(c);
      ++i;
      continue;
    }
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        out += '?';  // a control character
    }
    ++i;
  }
}

std::string xml_safe_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  append_xml_text(out, text, XmlText::for_escaper);
  return out;
}

}  // namespace deckgeom
