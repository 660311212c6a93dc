/*
 * Checks that values become plain text with the report's digits and that this text reads back as
 * the nearest double. Tables of cases drive the number, station and angle tests, and each failure
 * shows which case it was. A loop over seeded random values widens the read-back test, and the
 * last test builds names and descriptions from sample records.
 */
#include "outputs/printed_values.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>
#include <string>

#include "outputs/result_record_test_support.hpp"

namespace deckgeom {
namespace {

using testing::angle_form;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The width decides whether there is any text: 123456.5 with four decimals needs 11 characters and
// gives nothing in 10, while -1234.5678 takes exactly 10. In 6 columns -0.5 fits only as "-.5000",
// and the zero is put back afterwards. The width of 80 exceeds the 64-character local buffer, so
// that case covers the allocated one.
TEST(PrintedReal, TheReportDigitsWithoutPadding) {
  struct Case {
    const char* name;
    double value;
    int width;
    const char* text;
  } cases[] = {
      {"elevation", 815.76333, 11, "815.7633"},
      {"negative", -13.5, 10, "-13.5000"},
      {"rounds to zero: no minus sign", -0.00004, 10, "0.0000"},
      {"rounds up", 9.99996, 10, "10.0000"},
      {"leading zero dropped by a narrow field comes back", -0.5, 6, "-0.5000"},
      {"and for a value above zero", 0.25, 5, "0.2500"},
      {"a field wider than any column", -2.5, 80, "-2.5000"},
      {"too long for its field: asterisks", 123456.5, 10, ""},
      {"fills its field exactly", -1234.5678, 10, "-1234.5678"},
      {"not a number", nan, 12, ""},
      {"infinite", std::numeric_limits<double>::infinity(), 12, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(printed_real(c.value, c.width, 4), c.text) << c.name;
}

// Short texts are read by one division: "-342.4900" is 3424900 / 10^4 with the sign put back. The
// last case has more than 16 digits and so covers the fallback to strtod.
TEST(PrintedNumber, ReadsBackAsStrtodReadsThePrintedDigits) {
  EXPECT_EQ(printed_number(""), std::nullopt);  // asterisks on the report
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"5019.4954", 5019.4954},
      {"-342.4900", -342.49},
      {"0.0001", 0.0001},
      {"1210.0000", 1210.0},
      {"-0.5000", -0.5},
      {"7", 7.0},
      {"12345678901234567890.5", 12345678901234567890.5},
  };
  for (const Case& c : cases) EXPECT_EQ(printed_number(c.text), c.value) << c.text;
  // Every value as the report prints it reads back as the nearest double:
  // the same double strtod gives, to the last bit.
  std::mt19937_64 random(11);
  // The exponent runs from -6 to 9, so the longest text has a sign, ten digits, a point and six
  // decimals: 18 characters, which fit the width of 20. At most 16 digits and a whole number below
  // 2^53 also keep every value on the division path, which the loop compares with strtod.
  std::uniform_real_distribution<double> magnitude(-6.0, 9.0);
  for (int k = 0; k < 20000; ++k) {
    const double v = std::pow(10.0, magnitude(random)) * (k % 2 == 0 ? 1.0 : -1.0);
    const std::string text = printed_real(v, 20, 1 + k % 6);
    ASSERT_FALSE(text.empty());
    const std::optional<double> read = printed_number(text);
    ASSERT_TRUE(read.has_value());
    // Compared as bits because == would take 0.0 and -0.0 for the same value.
    ASSERT_EQ(std::bit_cast<std::uint64_t>(*read), std::bit_cast<std::uint64_t>(std::strtod(text.c_str(), nullptr)))
        << text;
  }
}

// The sign has two sources. -150 carries it in its hundreds, -1, but -12.5 has zero hundreds, so
// the minus comes from the station value itself. -0.000000005 prints only zero digits and gets no
// minus. For 1e11 the hundreds are 1000000000, too long for their column, which leaves the whole
// text empty.
TEST(PrintedStation, PlainFeetOfThePrintedStation) {
  struct Case {
    const char* name;
    double station_ft;
    const char* text;
  } cases[] = {
      {"12+10.0000", 1210.0, "1210.0000"},
      {"rounded once, ten-thousandths", 1234.56789, "1234.5679"},
      {"carry into the hundreds (1+00.0000)", 99.99996, "100.0000"},
      {"below a hundred (0+05.5000)", 5.5, "5.5000"},
      {"tens, no hundreds (0+50.0000)", 50.0, "50.0000"},
      {"zero", 0.0, "0.0000"},
      {"negative hundreds (-1+50.0000)", -150.0, "-150.0000"},
      {"negative, no hundreds to carry the sign", -12.5, "-12.5000"},
      {"just below zero prints zero", -0.000000005, "0.0000"},
      {"hundreds too long for their column", 1e11, ""},
      {"not a number", nan, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(printed_station_ft(c.station_ft), c.text) << c.name;
}

// Seconds are given as a tens digit and a rest, so 5 and 6.7 stand for 56.7.
TEST(PrintedAngle, SignedDecimalDegreesOfThePrintedForm) {
  AngleForm asterisks = angle_form(0, 0, 0, 0.0, 1);
  // One unprintable part is enough to leave the whole angle without text.
  asterisks.degrees = Unprintable{};
  struct Case {
    const char* name;
    AngleForm angle;
    const char* text;
  } cases[] = {
      {"90-00-00.0", angle_form(90, 0, 0, 0.0, 1), "90.000000"},
      // 12 + 34/60 + 56.7/3600 = 12.5824166...
      {"12-34-56.7", angle_form(12, 34, 5, 6.7, 1), "12.582417"},
      {"-12-34-56.7", angle_form(-12, 34, 5, 6.7, -1), "-12.582417"},
      // The sign of an angle under one degree is only in `sign`.
      {"-0-30-00.0", angle_form(0, 30, 0, 0.0, -1), "-0.500000"},
      {"-0-00-00.0 is zero", angle_form(0, 0, 0, 0.0, -1), "0.000000"},
      {"asterisks", asterisks, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(printed_angle_deg(c.angle), c.text) << c.name;
  // Half a degree clockwise as the report forms it: "-0-30-00.0".
  EXPECT_EQ(printed_angle_deg(format_angle(-0.5 * DEG2RAD)), "-0.500000");
}

TEST(PointNames, TransverseLineAndDescription) {
  ResultRecord bent = testing::bent_record();
  EXPECT_EQ(transverse_line_name(bent), "B 2");
  EXPECT_EQ(point_description(bent), "BENT 0012 S01 L3 B2");
  // Only the two printed characters of the bent's number word count.
  bent.bent_no = "12XY";
  EXPECT_EQ(transverse_line_name(bent), "B 12");
  EXPECT_EQ(point_description(bent), "BENT 0012 S01 L3 B12");
  // The second span joins the first as "/S02" in the same word; the line and bent words stay as
  // they were.
  EXPECT_EQ(point_description(bent, Word("02")), "BENT 0012 S01/S02 L3 B12");

  const ResultRecord tline = testing::tline_record();
  EXPECT_EQ(transverse_line_name(tline), "T 5");
  EXPECT_EQ(point_description(tline), "TLINE 0012 S01 L3 T5");

  ResultRecord point = testing::coordinate_record();
  EXPECT_EQ(transverse_line_name(point), "P 3");
  // The first P3 is the point number, the second the record's own label.
  EXPECT_EQ(point_description(point), "COOR 0012 P3 P3");
  point.type = "    ";  // no label
  // Leading blanks are trimmed from the problem number, and the blank label adds neither a word
  // nor a trailing blank.
  point.problem_no = "  12";
  EXPECT_EQ(point_description(point), "COOR 12 P3");
}

}  // namespace
}  // namespace deckgeom
