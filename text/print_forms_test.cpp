/*
 * Checks the split values through the text a layout gives them as well as field by field. The two
 * `printed` overloads pass the parts of a form to build_lines in the order of the layout's fields,
 * and the tests compare that line with hand-worked text. The angle's sign and its overprint answer
 * are checked on the form itself.
 */
#include "text/print_forms.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "plan/angle_constants.hpp"
#include "text/layout_lines.hpp"

namespace deckgeom {
namespace {

// std::get throws std::bad_variant_access when the field holds another alternative, so a wrong
// type fails the test.
std::int64_t as_int(const ReportValue& v) { return std::get<std::int64_t>(v); }
double as_real(const ReportValue& v) { return std::get<double>(v); }

// The station form as a report row prints it with `I7`.
std::string printed(const StationForm& s) {
  auto lines = build_lines(EditLayout(R"(I7 "+" I1 F6.4)"), std::vector<ReportValue>{s.hundreds, s.tens, s.rest});
  return lines[0].text;
}

TEST(FormatStation, SplitsAndRoundsOnce) {
  struct Case {
    double station;
    const char* text;
  } cases[] = {
      {0.0, "      0+00.0000"},          {12345.6789, "    123+45.6789"}, {99.99996, "      1+00.0000"},
      {-0.000000005, "      0+00.0000"}, {-12.5, "      0+12.5000"},      {-1234.5, "    -12+34.5000"},
      {1e11, "*******+00.0000"},
  };
  // -1234.5 becomes -12345000 ten-thousandths: hundreds -12, tens digit 3 without its sign, rest
  // 4.5. 1e11 has ten digits of hundreds, too many for I7, so only that field turns to asterisks.
  for (const Case& c : cases) EXPECT_EQ(printed(format_station(c.station)), c.text) << c.station;
  StationForm s = format_station(12345.6789);
  EXPECT_EQ(as_int(s.hundreds), 123);
  EXPECT_EQ(as_int(s.tens), 4);
  EXPECT_NEAR(as_real(s.rest), 5.6789, 1e-12);
  // Beyond 64 bits, or not a number: every field prints asterisks.
  EXPECT_EQ(printed(format_station(1e300)), "*******+*******");
  EXPECT_EQ(printed(format_station(std::nan(""))), "*******+*******");
}

std::string printed(const AngleForm& a) {
  auto lines =
      build_lines(EditLayout(R"(I5 I2 I1 I2 F3.1 T6 "-" T9 "-")"),
                  std::vector<ReportValue>{a.degrees, a.minute_tens, a.minute_units, a.second_tens, a.second_rest});
  return lines[0].text;
}

TEST(FormatAngle, DegreesMinutesSeconds) {
  struct Case {
    double radians;
    const char* text;
    int sign;
  } cases[] = {
      {0.5 * DEG2RAD, "    0-30-00.0", 1},
      {-0.5 * DEG2RAD, "    0-30-00.0", -1},
      {(12 + 34 / 60.0 + 56.7 / 3600.0) * DEG2RAD, "   12-34-56.7", 1},
      {(89 + 59 / 60.0 + 59.96 / 3600.0) * DEG2RAD, "   90-00-00.0", 1},
      {91 * DEG2RAD, "  -89-00-00.0", -1},
      {-45 * DEG2RAD, "  -45-00-00.0", -1},
      {-0.000000005, "    0-00-00.0", 1},
  };
  // 91 degrees is above a quarter turn, so half a turn is taken off: -89. 59.96 seconds plus the
  // rounding 0.05 passes 60 and carries up into 90 degrees.
  for (const Case& c : cases) {
    AngleForm a = format_angle(c.radians);
    EXPECT_EQ(printed(a), c.text) << c.radians;
    EXPECT_EQ(a.sign, c.sign) << c.radians;
  }
  EXPECT_TRUE(format_angle(-0.5 * DEG2RAD).needs_sign_overprint());
  EXPECT_FALSE(format_angle(0.5 * DEG2RAD).needs_sign_overprint());
  EXPECT_FALSE(format_angle(-45 * DEG2RAD).needs_sign_overprint());
  // Only one half-turn reduction: far outside the range stays outside, never undefined.
  EXPECT_EQ(printed(format_angle(1e300)), "*****-**-****");
}

}  // namespace
}  // namespace deckgeom
