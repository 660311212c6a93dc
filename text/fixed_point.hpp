// The fixed-point text of a report value: the exact binary value of a double
// rounded to a number of decimals (ties to even), as every Fw.d field prints
// it. A fast path in integer arithmetic serves the values a report holds;
// std::to_chars serves the rest. Both give the same characters.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace deckgeom {

// The room given for the text: 309 integer digits of the largest double, the
// point and the decimals of any layout.
inline constexpr std::size_t fixed_point_room = 400;

// Writes the digits of `magnitude` (finite, not negative) with `decimals`
// decimals (0 or more) to out, which has fixed_point_room characters; returns
// the end of the text, or nullptr when the text does not fit the room. No
// point is written when decimals is 0.
char* fixed_point_digits(char* out, double magnitude, int decimals);

namespace fixed_point_detail {

__extension__ typedef unsigned __int128 uint128;

inline constexpr std::uint64_t power_of_ten[] = {1,      10,      100,      1000,      10000,
                                                 100000, 1000000, 10000000, 100000000, 1000000000};
inline constexpr int fast_decimals = 9;
// The fast path keeps the scaled value below 10^18, inside 64 bits.
inline constexpr double fast_limit[] = {1e18, 1e17, 1e16, 1e15, 1e14, 1e13, 1e12, 1e11, 1e10, 1e9};

// magnitude * 10^decimals rounded to an integer, ties to even, exactly:
// the double is m * 2^e with an integer m below 2^53, so m * 10^decimals is
// an exact 128-bit integer whose shift by e is the scaled value.
inline std::uint64_t scaled_rounded(double magnitude, int decimals) {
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

}  // namespace fixed_point_detail

// The fast path alone: magnitude * 10^decimals rounded exactly to an integer
// (ties to even) in `scaled`, when decimals is 0 to 9 and the result stays
// below 10^18; false otherwise. Inline: every printed number passes here.
inline bool scaled_fixed_point(double magnitude, int decimals, std::uint64_t& scaled) {
  using namespace fixed_point_detail;
  if (decimals < 0 || decimals > fast_decimals || !(magnitude >= 0.0 && magnitude < fast_limit[decimals])) return false;
  scaled = scaled_rounded(magnitude, decimals);
  return true;
}

namespace fixed_point_detail {

// The digits of 0 to 99, two by two.
inline constexpr char digit_pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the last two digits of `value` ending at p; returns where they begin.
inline char* put_pair(char* p, std::uint64_t value) {
  p -= 2;
  std::memcpy(p, digit_pairs + 2 * value, 2);
  return p;
}

inline constexpr std::uint64_t powers_of_ten[] = {1ULL,
                                                  10ULL,
                                                  100ULL,
                                                  1000ULL,
                                                  10000ULL,
                                                  100000ULL,
                                                  1000000ULL,
                                                  10000000ULL,
                                                  100000000ULL,
                                                  1000000000ULL,
                                                  10000000000ULL,
                                                  100000000000ULL,
                                                  1000000000000ULL,
                                                  10000000000000ULL,
                                                  100000000000000ULL,
                                                  1000000000000000ULL,
                                                  10000000000000000ULL,
                                                  100000000000000000ULL,
                                                  1000000000000000000ULL,
                                                  10000000000000000000ULL};

}  // namespace fixed_point_detail

// The number of decimal digits of n (1 for 0). Its bit length times
// log10(2) is the digit count or one less.
inline std::size_t decimal_digits(std::uint64_t n) {
  if (n == 0) return 1;
  const int bits = std::bit_width(n);
  const auto guess = static_cast<std::size_t>((bits * 1233) >> 12);  // 1233 / 4096 is about log10(2)
  return guess + (n >= fixed_point_detail::powers_of_ten[guess] ? 1 : 0);
}

// Writes the decimal digits of n right to left, ending just before `end`;
// returns where they begin.
inline char* write_digits(char* end, std::uint64_t n) {
  using fixed_point_detail::put_pair;
  char* p = end;
  while (n >= 100) {
    const std::uint64_t q = n / 100;
    p = put_pair(p, n - q * 100);
    n = q;
  }
  if (n >= 10) return put_pair(p, n);
  *--p = static_cast<char>('0' + n);
  return p;
}

// Writes a scaled value (a value times 10^decimals, as scaled_fixed_point
// gives it) right to left, ending just before `end`: at least one digit
// before the point, the point, and `decimals` digits after it ("2." with
// none); returns where the text begins. Two digits a step.
inline char* write_scaled_digits(char* end, std::uint64_t scaled, std::size_t decimals) {
  using fixed_point_detail::put_pair;
  char* p = end;
  std::size_t k = decimals;
  for (; k >= 2; k -= 2) {
    const std::uint64_t q = scaled / 100;
    p = put_pair(p, scaled - q * 100);
    scaled = q;
  }
  if (k == 1) {
    *--p = static_cast<char>('0' + scaled % 10);
    scaled /= 10;
  }
  *--p = '.';
  return write_digits(p, scaled);
}

}  // namespace deckgeom
