#include "cards/fixed_point.hpp"

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace deckgeom {
namespace {

__extension__ typedef unsigned __int128 uint128;

constexpr std::uint64_t power_of_ten[] = {1,         10,         100,         1000,         10000,
                                          100000,    1000000,    10000000,    100000000,    1000000000};
constexpr int fast_decimals = 9;
// The fast path keeps the scaled value below 10^18, inside 64 bits.
constexpr double fast_limit[] = {1e18, 1e17, 1e16, 1e15, 1e14, 1e13, 1e12, 1e11, 1e10, 1e9};

// magnitude * 10^decimals rounded to an integer, ties to even, exactly:
// the double is m * 2^e with an integer m below 2^53, so m * 10^decimals is
// an exact 128-bit integer whose shift by e is the scaled value.
std::uint64_t scaled_rounded(double magnitude, int decimals) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(magnitude);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  const int biased = static_cast<int>(bits >> 52) & 0x7ff;
  const std::uint64_t m = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
  const int shift = biased == 0 ? 1074 : 1075 - biased;  // magnitude = m / 2^shift
  const uint128 n = static_cast<uint128>(m) * power_of_ten[decimals];
  if (shift <= 0) return static_cast<std::uint64_t>(n << -shift);
  // n is below 2^83: beyond that shift the value is under one half.
  if (shift > 100) return 0;
  uint128 q = n >> shift;
  const uint128 rest = n - (q << shift);
  const uint128 half = static_cast<uint128>(1) << (shift - 1);
  if (rest > half || (rest == half && (q & 1) != 0)) ++q;
  return static_cast<std::uint64_t>(q);
}

}  // namespace

bool scaled_fixed_point(double magnitude, int decimals, std::uint64_t& scaled) {
  if (decimals < 0 || decimals > fast_decimals || !(magnitude >= 0.0 && magnitude < fast_limit[decimals])) return false;
  scaled = scaled_rounded(magnitude, decimals);
  return true;
}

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
  std::memset(out, '0', d - n);
  out += d - n;
  std::memcpy(out, digits, n);
  return out + n;
}

}  // namespace deckgeom
