#include "outputs/svg_writer.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "text/fixed_point.hpp"
#include "outputs/xml_characters.hpp"

namespace deckgeom {

std::string xml_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  append_xml_text(out, text, XmlText::escaped);
  return out;
}

void append_px_text(std::string& out, double value_px) {
  // A thousandth of a pixel, rounded from the exact binary value as a
  // report field rounds (and as to_chars would); no minus sign on a value
  // that rounds to zero.
  if (!std::isfinite(value_px)) {
    // The drawing keeps every position within its page, but a value that is
    // not a number still gives readable text ("nan", "inf").
    std::array<char, 8> text;
    out.append(text.data(), std::to_chars(text.data(), text.data() + text.size(), value_px).ptr);
    return;
  }
  std::uint64_t scaled = 0;
  if (scaled_fixed_point(std::fabs(value_px), 3, scaled)) {
    // The usual case: thousandths as a whole number, written right to left.
    const bool negative = value_px < 0.0 && scaled != 0;
    std::array<char, 32> text;
    char* const end = text.data() + text.size();
    char* p = write_scaled_digits(end, scaled, 3);
    if (negative) *--p = '-';
    out.append(p, static_cast<std::size_t>(end - p));
    return;
  }
  // Far beyond any page: the digits of the exact value, which always fit the room.
  std::array<char, fixed_point_room> digits;
  const char* end = fixed_point_digits(digits.data(), std::fabs(value_px), 3);
  const std::string_view text(digits.data(), static_cast<std::size_t>(end - digits.data()));
  if (value_px < 0.0 && text.find_first_not_of("0.") != std::string_view::npos) out += '-';
  out.append(text);
}

std::string px_text(double value_px) {
  std::string text;
  append_px_text(text, value_px);
  return text;
}

std::string exact_text(double value) {
  std::array<char, 64> buf;  // written by to_chars, not read beyond its end
  const auto result = std::to_chars(buf.data(), buf.data() + buf.size(), value);
  if (result.ec != std::errc()) return "0";
  return std::string(buf.data(), result.ptr);
}

SvgElement::SvgElement(std::string& out, std::string_view name) : out_(out), name_(name) {
  out_ += '<';
  out_ += name_;
}

SvgElement& SvgElement::attr(std::string_view name, std::string_view value) {
  append_xml_text(begin_attr(name), value, XmlText::escaped);
  return end_attr();
}

SvgElement& SvgElement::attr(std::string_view name, double value_px) {
  // Digits, a sign and a point: nothing to escape.
  append_px_text(begin_attr(name), value_px);
  return end_attr();
}

std::string& SvgElement::begin_attr(std::string_view name) {
  out_ += ' ';
  out_ += name;
  out_ += "=\"";
  return out_;
}

SvgElement& SvgElement::end_attr() {
  out_ += '"';
  return *this;
}

void SvgElement::close() { out_ += "/>\n"; }

void SvgElement::text(std::string_view content) {
  out_ += '>';
  append_xml_text(out_, content, XmlText::escaped);
  end_tag();
}

void SvgElement::open() { out_ += ">\n"; }

void SvgElement::end_tag() {
  out_ += "</";
  out_ += name_;
  out_ += ">\n";
}

}  // namespace deckgeom
