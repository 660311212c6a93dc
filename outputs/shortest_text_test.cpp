// The fewest digits of a number, as std::to_chars writes them: the quick path
// for printed values must give the very same characters.
#include "outputs/shortest_text.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>

namespace deckgeom {
namespace {

std::string shortest(double v) {
  char buf[kShortestTextRoom];
  return std::string(buf, shortest_text(buf, v));
}

std::string reference(double v) {
  char buf[64];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

TEST(ShortestText, AsToCharsWritesIt) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {5019.4954, "5019.4954"},
      {-342.49, "-342.49"},
      {1221.0, "1221"},
      {0.0, "0"},
      {-0.5, "-0.5"},
      {0.0001, "1e-04"},
      {0.001, "0.001"},
      {1200000.0, "1200000"},
      {12000000.0, "1.2e+07"},
      {-0.0, "-0"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1e300, "1e+300"},
      {99999999999.9999, "99999999999.9999"},
  };
  for (const Case& c : cases) EXPECT_EQ(shortest(c.value), c.text) << c.text;
}

TEST(ShortestText, EveryPrintedValueAndAnyOtherNumber) {
  std::mt19937_64 random(5);
  std::uniform_int_distribution<long long> scaled(-200000000000LL, 200000000000LL);
  std::uniform_int_distribution<int> decimals(0, 4), power(-8, 16);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  for (int k = 0; k < 200000; ++k) {
    // A value as printed with up to four decimals, read back, and moved a
    // little as a label beside a point is; and an arbitrary double (a
    // vertex between two points).
    const double printed = static_cast<double>(scaled(random)) / std::pow(10.0, decimals(random));
    const double any = unit(random) * std::pow(10.0, power(random));
    for (const double v : {printed, printed + 0.25, any}) ASSERT_EQ(shortest(v), reference(v)) << reference(v);
  }
}

}  // namespace
}  // namespace deckgeom
