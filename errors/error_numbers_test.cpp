#include "errors/error_numbers.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace deckgeom {
namespace {

// The numbers the report's error line and the process exit status show.
TEST(ErrorNumbers, EachErrorHasItsNumber) {
  const struct {
    ErrorNo error;
    int number;
  } cases[] = {
      {ErrorNo::title_card, 1},
      {ErrorNo::location_card, 2},
      {ErrorNo::curve_card, 3},
      {ErrorNo::profile_card, 4},
      {ErrorNo::grade_card, 5},
      {ErrorNo::crown_card, 6},
      {ErrorNo::lanes_or_superelevation, 7},
      {ErrorNo::long_line, 8},
      {ErrorNo::span_header, 9},
      {ErrorNo::bent, 10},
      {ErrorNo::tline, 11},
      {ErrorNo::span_request, 12},
      {ErrorNo::station_off_profile, 13},
      {ErrorNo::point_card, 14},
      {ErrorNo::no_crossing, 15},
      {ErrorNo::internal_check, 16},
      {ErrorNo::station_off_alignment, 17},
  };
  for (const auto& c : cases) EXPECT_EQ(error_number(c.error), c.number);

  const struct {
    ExitStatus status;
    int code;
  } statuses[] = {{ExitStatus::normal, 0},          {ExitStatus::usage, 2},       {ExitStatus::end_of_file, 24},
                  {ExitStatus::file_not_found, 29}, {ExitStatus::conversion, 64}, {ExitStatus::io_error, 74}};
  for (const auto& s : statuses) EXPECT_EQ(exit_code(s.status), s.code);
}

// Every error of the table says something of its own; a number outside it
// only says that the problem was rejected.
TEST(ErrorNumbers, EachErrorHasAMeaningOfItsOwn) {
  const std::string outside(error_meaning(static_cast<ErrorNo>(18)));
  EXPECT_EQ(outside, "the problem was rejected");
  std::set<std::string> meanings;
  for (int number = 1; number <= 17; ++number) {
    const std::string meaning(error_meaning(static_cast<ErrorNo>(number)));
    EXPECT_NE(meaning, outside) << number;
    meanings.insert(meaning);
  }
  EXPECT_EQ(meanings.size(), 17u);
  EXPECT_EQ(error_meaning(static_cast<ErrorNo>(0)), outside);
}

}  // namespace
}  // namespace deckgeom
