#include "problem/cause_text.hpp"

#include <cmath>
#include <cstdio>

namespace deckgeom {
namespace {

// Beyond this magnitude a value is shown in exponent form: fixed decimals of
// a value out of all proportion would fill the line with digits.
constexpr double kFixedFormLimit = 1.0e15;

std::string formatted(const char* format, double value) {
  char buffer[64];
  const int n = std::snprintf(buffer, sizeof buffer, format, value);
  if (n < 0) return "?";
  return std::string(buffer,
                     static_cast<std::size_t>(n) < sizeof buffer ? static_cast<std::size_t>(n) : sizeof buffer - 1);
}

}  // namespace

std::string fixed(double value, int decimals) {
  if (std::isnan(value)) return "not a number";
  if (std::isinf(value)) return value > 0.0 ? "infinite" : "minus infinite";
  if (std::fabs(value) >= kFixedFormLimit) return formatted("%.6e", value);
  const int places = decimals < 0 ? 0 : (decimals > 9 ? 9 : decimals);
  char format[8] = "%.0f";
  format[2] = static_cast<char>('0' + places);
  std::string text = formatted(format, value);
  // A value that rounds to zero shows no sign.
  if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  return text;
}

std::string quoted(const Word& word) {
  std::string text = printable(word.str());
  while (!text.empty() && text.back() == ' ') text.pop_back();
  if (text.empty()) text = " ";
  return "\"" + text + "\"";
}

std::string dms_text(double degrees, double minutes, double seconds) {
  if (!std::isfinite(degrees) || !std::isfinite(minutes) || !std::isfinite(seconds) ||
      std::fabs(degrees) >= kFixedFormLimit || std::fabs(minutes) >= kFixedFormLimit ||
      std::fabs(seconds) >= kFixedFormLimit) {
    return fixed(degrees) + "-" + fixed(minutes) + "-" + fixed(seconds);
  }
  // Whole degrees and minutes are cut toward zero, as the echo's integer
  // fields show them.
  return formatted("%.0f", std::trunc(degrees) + 0.0) + "-" + formatted("%02.0f", std::trunc(minutes) + 0.0) + "-" +
         formatted("%05.2f", seconds + 0.0);
}

}  // namespace deckgeom
