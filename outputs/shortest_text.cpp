#include "outputs/shortest_text.hpp"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "text/fixed_point.hpp"

namespace deckgeom {
namespace {

// The quick path: values of at most four decimals and 15 significant digits.
// A decimal of at most 15 significant digits is the only one of so few
// digits that reads back as its nearest double, so its digits are the
// shortest that do.
constexpr std::size_t kDecimals = 4;
constexpr double kScale = 1e4;
constexpr double kLimit = 1e11;  // magnitudes below this have at most 15 digits at four decimals

}  // namespace

char* shortest_text(char* out, double value) {
  const double magnitude = std::fabs(value);
  if (magnitude > 0.0 && magnitude < kLimit) {
    // The value is the nearest double to scaled / 10^4 when dividing back
    // gives it: both are exact doubles and a division rounds once. The
    // product is rounded, but only a value it leads back to is taken.
    const double rounded = std::nearbyint(magnitude * kScale);
    if (rounded / kScale == magnitude) {
      const auto scaled = static_cast<std::uint64_t>(rounded);
      // The fixed form: the digits with four decimals, less the decimals'
      // trailing zeros (and the point, when none is left).
      char text[32];
      char* const end = text + sizeof text;
      const char* const first = write_scaled_digits(end, scaled, kDecimals);
      const char* last = end;
      while (last[-1] == '0') --last;
      if (last[-1] == '.') --last;
      // The scientific form: d[.ddd]e±XX, the exponent in two digits at least.
      std::uint64_t rest = scaled;
      std::size_t trailing = 0;
      while (rest % 10 == 0) {
        rest /= 10;
        ++trailing;
      }
      const std::size_t digits = decimal_digits(scaled);
      const std::size_t significant = digits - trailing;
      const int exponent = static_cast<int>(digits) - 1 - static_cast<int>(kDecimals);
      const std::size_t exponent_digits = exponent >= 100 || exponent <= -100 ? 3 : 2;
      const std::size_t scientific_length = significant + (significant > 1 ? 1 : 0) + 2 + exponent_digits;
      // to_chars takes the shorter form, fixed on a tie.
      const auto fixed_length = static_cast<std::size_t>(last - first);
      if (fixed_length <= scientific_length) {
        char* p = out;
        if (value < 0.0) *p++ = '-';
        std::memcpy(p, first, fixed_length);
        return p + fixed_length;
      }
    }
  }
  return std::to_chars(out, out + kShortestTextRoom, value).ptr;
}

}  // namespace deckgeom
