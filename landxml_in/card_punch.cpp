/*
 * Formats numbers and angles as fixed-width card text, then passes that text back through
 * convert_real_field, so each result carries the value read and the rounding left over.
 * punch_number tries fewer and fewer decimals until the text fits; punch_angle rounds once, to
 * whole hundredths of a second, and splits that integer. A value that cannot be punched gives
 * nullopt.
 */
#include "landxml_in/card_punch.hpp"

#include <cmath>
#include <cstdio>

#include "cards/card_reader.hpp"

namespace deckgeom {
namespace {

// `text` must not be longer than `width`: the subtraction is unsigned and would wrap.
std::string right_justified(const std::string& text, int width) {
  return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

}  // namespace

std::optional<PunchedNumber> punch_number(double value, int width, int decimals) {
  if (!std::isfinite(value)) return std::nullopt;
  // Each pass formats the original value afresh, so no digit is rounded twice: 1045.23456 in 8
  // columns is too long as 1045.2346 and fits as 1045.235.
  for (int k = decimals; k >= 0; --k) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", k, value);
    std::string text = buf;
    // The point is always punched, so that the implied decimals never apply.
    if (k == 0) text += '.';
    while (k > 1 && text.back() == '0' && text[text.size() - 2] != '.') text.pop_back();
    // A small negative value can round to "-0.0"; without a nonzero digit the sign goes, which
    // also frees a column.
    if (text[0] == '-' && text.find_first_of("123456789") == std::string::npos) text.erase(0, 1);
    if (text.size() > static_cast<std::size_t>(width)) continue;
    const std::optional<double> read = convert_real_field(text, decimals);
    if (!read) return std::nullopt;
    return PunchedNumber{right_justified(text, width), *read, std::fabs(*read - value)};
  }
  return std::nullopt;
}

std::optional<PunchedAngle> punch_angle(double value_deg, int degree_width) {
  if (!std::isfinite(value_deg) || value_deg < 0.0) return std::nullopt;
  // Whole hundredths of a second, split into degrees, minutes and seconds.
  const double hundredths = std::round(value_deg * 360000.0);
  // Up to this bound a double holds whole numbers exactly and the cast stays in range.
  if (hundredths > 9.0e15) return std::nullopt;
  const long long total = static_cast<long long>(hundredths);
  const long long deg = total / 360000;
  // For 91-34-02.9 the total is 32964290: 204290 is left past the degrees, giving 34 minutes and
  // 290 hundredths.
  const long long min = total % 360000 / 6000;
  const long long sec = total % 6000;  // hundredths of a second
  long long limit = 1;
  for (int k = 0; k < degree_width; ++k) limit *= 10;
  if (deg >= limit) return std::nullopt;

  char buf[32];
  PunchedAngle a;
  std::snprintf(buf, sizeof buf, "%*lld", degree_width, deg);
  a.degrees = buf;
  std::snprintf(buf, sizeof buf, "%2lld", min);
  a.minutes = buf;
  // Seconds with their point when the text fits four columns ("0.0", "29.9",
  // "2.95"); else as hundredths without it ("2995" reads 29.95).
  if (sec % 10 == 0) {
    std::snprintf(buf, sizeof buf, "%lld.%lld", sec / 100, sec / 10 % 10);
  } else if (sec < 1000) {
    std::snprintf(buf, sizeof buf, "%lld.%02lld", sec / 100, sec % 100);
  } else {
    std::snprintf(buf, sizeof buf, "%lld", sec);
  }
  a.seconds = right_justified(buf, 4);
  const double d = *convert_real_field(a.degrees, 0);
  const double m = *convert_real_field(a.minutes, 0);
  const double s = *convert_real_field(a.seconds, 2);
  a.read_back_deg = d + (m + s / 60.0) / 60.0;
  a.rounding_sec = std::fabs(a.read_back_deg - value_deg) * 3600.0;
  std::snprintf(buf, sizeof buf, "%lld-%02lld-%05.2f", deg, min, s);
  a.dms = buf;
  return a;
}

}  // namespace deckgeom
