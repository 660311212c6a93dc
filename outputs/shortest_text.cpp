#include "outputs/shortest_text.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace deckgeom {
namespace {

// The quick path: values of at most four decimals and 15 significant digits.
// A decimal of at most 15 significant digits is the only one of so few
// digits that reads back as its nearest double, so its digits are the
// shortest that do.
constexpr int kDecimals = 4;
constexpr double kScale = 1e4;
constexpr double kLimit = 1e11;  // magnitudes below this have at most 15 digits at four decimals
constexpr std::uint64_t kPowers[] = {1, 10, 100, 1000, 10000};

int digit_count(std::uint64_t n) {
  int count = 1;
  for (std::uint64_t p = 10; p <= n && count < 20; p *= 10) ++count;
  return count;
}

}  // namespace

char* shortest_text(char* out, double value) {
  const double magnitude = std::fabs(value);
  if (magnitude > 0.0 && magnitude < kLimit) {
    // The value is the nearest double to scaled / 10^4 when dividing back
    // gives it: both are exact doubles and a division rounds once. The
    // product is rounded, but only a value it leads back to is taken.
    const double product = magnitude * kScale;
    const double rounded = std::nearbyint(product);
    if (rounded / kScale == magnitude) {
      const auto scaled = static_cast<std::uint64_t>(rounded);
      int trailing = 0;
      std::uint64_t significant_part = scaled;
      while (trailing < 18 && significant_part % 10 == 0) {
        significant_part /= 10;
        ++trailing;
      }
      const int significant = digit_count(significant_part);
      const int decimals = trailing < kDecimals ? kDecimals - trailing : 0;
      const std::uint64_t whole = scaled / kPowers[kDecimals];
      // to_chars takes the shorter of the fixed and scientific forms, fixed
      // on a tie: d[.ddd]e±XX, the exponent in two digits at least.
      const int fixed_length = digit_count(whole) + (decimals > 0 ? 1 + decimals : 0);
      const int exponent = digit_count(scaled) - 1 - kDecimals;
      const int exponent_digits = exponent >= 100 || exponent <= -100 ? 3 : 2;
      const int scientific_length = significant + (significant > 1 ? 1 : 0) + 2 + exponent_digits;
      if (fixed_length <= scientific_length) {
        char* p = out;
        if (value < 0.0) *p++ = '-';
        p = std::to_chars(p, p + 24, whole).ptr;
        if (decimals > 0) {
          *p++ = '.';
          std::uint64_t rest = (scaled % kPowers[kDecimals]) / kPowers[kDecimals - decimals];
          char* const end = p + decimals;
          for (char* q = end; q != p;) {
            *--q = static_cast<char>('0' + rest % 10);
            rest /= 10;
          }
          p = end;
        }
        return p;
      }
    }
  }
  return std::to_chars(out, out + kShortestTextRoom, value).ptr;
}

}  // namespace deckgeom
