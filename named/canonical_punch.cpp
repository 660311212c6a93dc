#include "named/canonical_punch.hpp"

#include <bit>
#include <charconv>
#include <cmath>

#include "cards/card_reader.hpp"

namespace deckgeom {
namespace {

// Whether `text` in an F field of d decimals reads back as exactly `value`.
bool reads_back(std::string_view text, int decimals, double value) {
  const std::optional<double> v = convert_real_field(text, decimals);
  return v && std::bit_cast<std::uint64_t>(*v) == std::bit_cast<std::uint64_t>(value);
}

std::string right_justified(const std::string& text, int width) {
  return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

std::string chars(double value, std::chars_format format) {
  char buffer[400];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format);
  return std::string(buffer, result.ptr);
}

}  // namespace

std::optional<RealPunch> punch_real(double value, int width, int decimals) {
  if (!std::isfinite(value)) return std::nullopt;
  const std::size_t w = static_cast<std::size_t>(width);
  const bool negative = std::signbit(value);
  // The shortest fixed text that reads back exactly: sign, whole digits, and
  // the fraction digits it needs.
  std::string fixed = chars(std::fabs(value), std::chars_format::fixed);
  const std::size_t point = fixed.find('.');
  std::string whole = point == std::string::npos ? fixed : fixed.substr(0, point);
  std::string fraction = point == std::string::npos ? "" : fixed.substr(point + 1);
  const std::string sign = negative ? "-" : "";
  // With its point: the field's decimals where they fit, as few as the value
  // needs where they do not; a lone leading zero goes when that makes room.
  const std::size_t needed = fraction.size();
  const std::size_t wanted = std::max(needed, static_cast<std::size_t>(std::max(decimals, 0)));
  for (std::size_t places = wanted + 1; places-- > needed;) {
    std::string padded = fraction + std::string(places - needed, '0');
    for (const bool drop_zero : {false, true}) {
      if (drop_zero && whole != "0") continue;
      const std::string text = sign + (drop_zero ? "" : whole) + "." + padded;
      if (text.size() <= w && reads_back(text, decimals, value)) return RealPunch{right_justified(text, width), PunchForm::point};
    }
  }
  // Without a point: the digits with the field's implied decimals.
  if (decimals >= 0 && needed <= static_cast<std::size_t>(decimals)) {
    std::string digits = whole + fraction + std::string(static_cast<std::size_t>(decimals) - needed, '0');
    const std::size_t lead = digits.find_first_not_of('0');
    digits = lead == std::string::npos ? "0" : digits.substr(lead);
    const std::string text = sign + digits;
    if (text.size() <= w && reads_back(text, decimals, value)) return RealPunch{right_justified(text, width), PunchForm::implied};
  }
  // The last resort: an exponent form, "1.5E-9".
  std::string scientific = chars(std::fabs(value), std::chars_format::scientific);
  const std::size_t e = scientific.find('e');
  std::string mantissa = scientific.substr(0, e);
  if (mantissa.find('.') == std::string::npos) mantissa += ".";
  std::string exponent = scientific.substr(e + 1);
  const bool exponent_negative = exponent[0] == '-';
  exponent = exponent.substr(1);
  const std::size_t exp_lead = exponent.find_first_not_of('0');
  exponent = exp_lead == std::string::npos ? "0" : exponent.substr(exp_lead);
  const std::string text = sign + mantissa + "E" + (exponent_negative ? "-" : "") + exponent;
  if (text.size() <= w && reads_back(text, decimals, value)) return RealPunch{right_justified(text, width), PunchForm::exponent};
  return std::nullopt;
}

std::optional<std::string> punch_integer(std::int64_t value, int width) {
  const std::string text = std::to_string(value);
  if (text.size() > static_cast<std::size_t>(width)) return std::nullopt;
  const std::optional<std::int32_t> back = convert_integer_field(text);
  if (!back || *back != value) return std::nullopt;
  return right_justified(text, width);
}

std::string shortest_real_text(double value) {
  const double magnitude = std::fabs(value);
  const bool plain = magnitude == 0.0 || (magnitude >= 1e-5 && magnitude < 1e16);
  std::string text = chars(value, plain ? std::chars_format::fixed : std::chars_format::general);
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

}  // namespace deckgeom
