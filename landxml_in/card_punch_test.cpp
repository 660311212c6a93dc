/*
 * Checks the exact columns that punch_number and punch_angle produce, and the values reported with
 * them, through two tables of named cases. Each table feeds one parameterised test, in which a
 * null expected text means that the punch must return nothing. The third field of each generator
 * turns the case name into the test name, so names must be unique within a table and hold only
 * letters, digits or underscores.
 */
#include "landxml_in/card_punch.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace deckgeom {
namespace {

struct NumberCase {
  const char* name;
  double value;
  int width, decimals;
  const char* text;  // nullptr: does not fit
  // Not compared when `text` is null.
  double read_back;
};

class PunchNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(PunchNumber, PunchesThePointAndAtMostTheFieldsDecimals) {
  const NumberCase& c = GetParam();
  const std::optional<PunchedNumber> p = punch_number(c.value, c.width, c.decimals);
  if (c.text == nullptr) {
    EXPECT_FALSE(p.has_value());
    return;
  }
  // Stops here on an empty optional, since the lines below dereference it.
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->text, c.text);
  // Exact equality holds because the expected literal has the same decimal digits as the punched
  // text.
  EXPECT_EQ(p->read_back, c.read_back);
  EXPECT_DOUBLE_EQ(p->rounding, std::fabs(c.read_back - c.value));
}

// WidthLeavesThree drops a decimal to fit 8 columns, while WideStation fits 10 once its trailing
// zeros are gone. TooWide needs 14 columns even with no decimals, only the point.
INSTANTIATE_TEST_SUITE_P(Fields, PunchNumber,
                         ::testing::Values(NumberCase{"WholeStation", 2175.0, 10, 4, "    2175.0", 2175.0},
                                           NumberCase{"FourDecimals", 25069.48, 10, 4, "  25069.48", 25069.48},
                                           NumberCase{"RoundedToFour", 1234.56789, 10, 4, " 1234.5679", 1234.5679},
                                           NumberCase{"WidthLeavesThree", 1045.23456, 8, 4, "1045.235", 1045.235},
                                           NumberCase{"NegativeGrade", -0.616, 9, 6, "   -0.616", -0.616},
                                           NumberCase{"NoNegativeZero", -0.00001, 10, 4, "       0.0", 0.0},
                                           NumberCase{"WideStation", 123456.78, 10, 4, " 123456.78", 123456.78},
                                           NumberCase{"TooWide", 1.0e12, 10, 4, nullptr, 0.0}),
                         [](const ::testing::TestParamInfo<NumberCase>& info) { return std::string(info.param.name); });

struct AngleCase {
  const char* name;
  double degrees;
  int width;
  const char* text;  // nullptr: does not fit
  // Not compared when `text` is null.
  const char* dms;
};

class PunchAngle : public ::testing::TestWithParam<AngleCase> {};

TEST_P(PunchAngle, WholeDegreesAndMinutesSecondsToTheHundredth) {
  const AngleCase& c = GetParam();
  const std::optional<PunchedAngle> a = punch_angle(c.degrees, c.width);
  if (c.text == nullptr) {
    EXPECT_FALSE(a.has_value());
    return;
  }
  ASSERT_TRUE(a.has_value());
  // The three fields are joined without separators, so a blank inside the text is the padding of a
  // minutes or seconds field.
  EXPECT_EQ(a->text(), c.text);
  EXPECT_EQ(a->dms, c.dms);
}

// The seconds cases cover the three forms: tenths with the point, hundredths below ten with it,
// and hundredths from ten up without it. RoundsUpToTheMinute has 5999.9 hundredths, which round to
// 6000 before the split and so carry into the minutes instead of showing 60 seconds.
INSTANTIATE_TEST_SUITE_P(
    Fields, PunchAngle,
    ::testing::Values(AngleCase{"FourDegrees", 4.0, 2, " 4 0 0.0", "4-00-00.00"},
                      // 91-34-02.9: 91 + 34/60 + 2.9/3600 degrees.
                      AngleCase{"TenthsKeepThePoint", 91.0 + 34.0 / 60.0 + 2.9 / 3600.0, 3, " 9134 2.9", "91-34-02.90"},
                      AngleCase{"HundredthsBelowTen", 2.95 / 3600.0, 2, " 0 02.95", "0-00-02.95"},
                      AngleCase{"HundredthsImplied", 29.95 / 3600.0, 2, " 0 02995", "0-00-29.95"},
                      AngleCase{"RoundsUpToTheMinute", 59.999 / 3600.0, 2, " 0 1 0.0", "0-01-00.00"},
                      AngleCase{"TooManyDegrees", 100.0, 2, nullptr, ""}, AngleCase{"Negative", -1.0, 3, nullptr, ""}),
    [](const ::testing::TestParamInfo<AngleCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace deckgeom
