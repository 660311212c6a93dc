/*
 * Formats the run's date and time for the page headers, and picks the moment they show.
 */
#include "driver/run_stamp.hpp"

#include <cstdio>
#include <optional>

namespace deckgeom {

RunStamp make_run_stamp(const std::tm& t) {
  static const char* const months[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                         "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  auto two = [](int v) {
    // Keeps two digits: 2026 gives 26, and a negative remainder such as -5 becomes 95, so both
    // characters stay digits.
    v %= 100;
    if (v < 0) v += 100;
    char b[3] = {static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10), 0};
    return std::string(b);
  };
  // A month outside 0 to 11 falls back to JAN.
  const int month = t.tm_mon >= 0 && t.tm_mon < 12 ? t.tm_mon : 0;
  RunStamp stamp;
  stamp.date = two(t.tm_mday) + "-" + months[month] + "-" + two(t.tm_year + 1900);
  stamp.time = two(t.tm_hour) + ":" + two(t.tm_min) + ":" + two(t.tm_sec);
  return stamp;
}

std::tm run_moment(Clock& clock) {
  if (const std::optional<std::tm> fixed = clock.source_date()) return *fixed;
  return clock.local_now();
}

}  // namespace deckgeom
