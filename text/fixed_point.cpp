/*
 * Gets the digits from the scaled integer of scaled_fixed_point and copies them around the point,
 * left to right; a value that function refuses goes to std::to_chars, and only there can the room
 * run out.
 */
#include "text/fixed_point.hpp"

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace deckgeom {

char* fixed_point_digits(char* out, double magnitude, int decimals) {
  std::uint64_t scaled = 0;
  if (!scaled_fixed_point(magnitude, decimals, scaled)) {
    auto [end, ec] = std::to_chars(out, out + fixed_point_room, magnitude, std::chars_format::fixed, decimals);
    return ec == std::errc() ? end : nullptr;
  }
  char digits[24];
  char* end = std::to_chars(digits, digits + sizeof digits, scaled).ptr;
  const std::size_t n = static_cast<std::size_t>(end - digits);
  const std::size_t d = static_cast<std::size_t>(decimals);
  if (d == 0) {
    std::memcpy(out, digits, n);
    return out + n;
  }
  if (n > d) {
    std::memcpy(out, digits, n - d);
    out += n - d;
    *out++ = '.';
    std::memcpy(out, digits + (n - d), d);
    return out + d;
  }
  // Below one: a zero, the point, leading zeros of the decimals.
  *out++ = '0';
  *out++ = '.';
  // Scaled 5 with 4 decimals has n = 1, so three zeros go before it: 0.0005. With n equal to d
  // none is added.
  std::memset(out, '0', d - n);
  out += d - n;
  std::memcpy(out, digits, n);
  return out + n;
}

}  // namespace deckgeom
