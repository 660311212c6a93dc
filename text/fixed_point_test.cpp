// The fixed-point text against std::to_chars, the exact reference: the fast
// integer path must give the same characters for every value it takes,
// exact ties (rounded to even) and the edges of its range included.
#include "text/fixed_point.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace deckgeom {
namespace {

std::string reference(double v, int decimals) {
  char buf[fixed_point_room];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  EXPECT_EQ(ec, std::errc());
  return std::string(buf, end);
}

std::string fast(double v, int decimals) {
  char buf[fixed_point_room];
  char* end = fixed_point_digits(buf, v, decimals);
  return end == nullptr ? "<no room>" : std::string(buf, end);
}

TEST(FixedPointDigits, HandWorkedValues) {
  struct Case {
    double v;
    int decimals;
    const char* text;
  };
  const Case cases[] = {
      {0.0, 4, "0.0000"},
      {0.0, 0, "0"},
      {815.23, 4, "815.2300"},
      {9986.5, 4, "9986.5000"},
      {0.00004, 4, "0.0000"},
      {0.00006, 4, "0.0001"},
      {2.5, 0, "2"},  // an exact tie goes to the even neighbour
      {3.5, 0, "4"},
      {0.03125, 4, "0.0312"},           // 1/32: an exact tie at the fifth decimal
      {0.09375, 4, "0.0938"},           // 3/32
      {1.005, 2, "1.00"},               // 1.005 is stored as 1.00499999999999989...
      {99999.99995, 4, "99999.9999"},   // stored as 99999.9999499999976...
      {12.34575, 4, "12.3458"},         // stored as 12.3457500000000006...
      {99999.99996, 4, "100000.0000"},  // the carry runs through every digit
      {123456789.0, 9, "123456789.000000000"},
  };
  for (const Case& c : cases) EXPECT_EQ(fast(c.v, c.decimals), c.text) << c.v << " d=" << c.decimals;
}

TEST(FixedPointDigits, SameAsExactReferenceEverywhere) {
  std::mt19937_64 random(20261214);
  std::uniform_int_distribution<int> decimals_of(0, 12);
  int checked = 0;
  // Magnitudes from subnormal to far beyond the fast path's limit.
  for (double scale : {1e-310, 1e-12, 1e-5, 1e-3, 1.0, 1e2, 1e4, 1e6, 1e9, 1e13, 1e14, 1e17, 1e18, 1e19, 1e300}) {
    std::uniform_real_distribution<double> value_of(0.0, scale);
    for (int k = 0; k < 20000; ++k) {
      const double v = value_of(random);
      const int d = decimals_of(random);
      ASSERT_EQ(fast(v, d), reference(v, d)) << v << " d=" << d;
      ++checked;
    }
  }
  // Exact ties at every decimal count: odd multiples of 2^-k.
  for (int k = 1; k <= 30; ++k) {
    for (std::int64_t odd = 1; odd < 4000; odd += 2) {
      const double v = std::ldexp(static_cast<double>(odd), -k);
      for (int d = 0; d <= 10; ++d) ASSERT_EQ(fast(v, d), reference(v, d)) << v << " d=" << d;
    }
  }
  // Both sides of every limit of the fast path, and the largest doubles.
  for (int d = 0; d <= 10; ++d) {
    const double limit = std::pow(10.0, 18 - d);
    for (double v :
         {std::nextafter(limit, 0.0), limit, std::nextafter(limit, 1e300), std::numeric_limits<double>::max(),
          std::numeric_limits<double>::denorm_min(), std::ldexp(1.0, 53), std::ldexp(1.0, 53) + 2.0}) {
      ASSERT_EQ(fast(v, d), reference(v, d)) << v << " d=" << d;
    }
  }
  EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace deckgeom
