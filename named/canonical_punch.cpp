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
  // A blank column is kept before the number where one can be, so that the
  // fields of a card stand apart as a designer reads them.
  const std::size_t needed = fraction.size();
  const std::size_t wanted = std::max(needed, static_cast<std::size_t>(std::max(decimals, 0)));
  auto with_point = [&](std::size_t room, bool drop_zero) -> std::optional<std::string> {
    if (drop_zero && whole != "0") return std::nullopt;
    for (std::size_t places = wanted + 1; places-- > needed;) {
      const std::string text = sign + (drop_zero ? "" : whole) + "." + fraction + std::string(places - needed, '0');
      if (text.size() <= room && reads_back(text, decimals, value)) return text;
    }
    return std::nullopt;
  };
  // Without a point: the digits with the field's implied decimals.
  auto implied = [&](std::size_t room) -> std::optional<std::string> {
    if (decimals < 0 || needed > static_cast<std::size_t>(decimals)) return std::nullopt;
    std::string digits = whole + fraction + std::string(static_cast<std::size_t>(decimals) - needed, '0');
    const std::size_t lead = digits.find_first_not_of('0');
    digits = lead == std::string::npos ? "0" : digits.substr(lead);
    const std::string text = sign + digits;
    if (text.size() <= room && reads_back(text, decimals, value)) return text;
    return std::nullopt;
  };
  // First with a blank column before the number; a whole number in a field
  // without decimals needs no point.
  if (w > 1) {
    if (const auto text = with_point(w - 1, false)) return RealPunch{right_justified(*text, width), PunchForm::point};
    if (decimals == 0) {
      if (const auto text = implied(w - 1)) return RealPunch{right_justified(*text, width), PunchForm::implied};
    }
    if (const auto text = with_point(w - 1, true)) return RealPunch{right_justified(*text, width), PunchForm::point};
  }
  for (const bool drop_zero : {false, true}) {
    if (const auto text = with_point(w, drop_zero)) return RealPunch{right_justified(*text, width), PunchForm::point};
  }
  if (const auto text = implied(w)) return RealPunch{right_justified(*text, width), PunchForm::implied};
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
  const std::string power = "E" + std::string(exponent_negative ? "-" : "") + exponent;
  for (const std::string& m : {mantissa, mantissa.back() == '.' ? mantissa.substr(0, mantissa.size() - 1) : mantissa}) {
    const std::string text = sign + m + power;
    if (text.size() <= w && reads_back(text, decimals, value))
      return RealPunch{right_justified(text, width), PunchForm::exponent};
  }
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
