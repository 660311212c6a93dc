// Punching numbers into the fixed-column fields of a card so that the
// program reads them back as close to a given value as the field allows: a
// number in `Fw.d` with its point and at most d decimals (fewer when the
// width needs them), and an angle as whole degrees, whole minutes and seconds
// to the hundredth. Each punch tells the value the card reader will take and
// how far it lies from the value asked for.
#pragma once

#include <optional>
#include <string>

namespace deckgeom {

struct PunchedNumber {
  std::string text;        // exactly `width` columns, right-justified
  double read_back = 0.0;  // what the card reader takes from the text
  double rounding = 0.0;   // |read_back − value|
};

// `value` in a field of `width` columns read with `decimals` implied
// decimals, the point punched and trailing zeros dropped (one decimal kept).
// None when the number does not fit the field even without decimals, or is
// not finite.
std::optional<PunchedNumber> punch_number(double value, int width, int decimals);

struct PunchedAngle {
  std::string degrees;         // `degree_width` columns, F?.0
  std::string minutes;         // 2 columns, F2.0
  std::string seconds;         // 4 columns, F4.2: with the point where it fits, else hundredths
  double read_back_deg = 0.0;  // degrees + (minutes + seconds / 60) / 60 as read
  double rounding_sec = 0.0;   // |read_back − value|, seconds of arc
  std::string dms;             // as the report echoes it: "4-00-00.00"
  std::string text() const { return degrees + minutes + seconds; }
};

// A non-negative angle of `value_deg` decimal degrees, rounded to the
// hundredth of a second. None when it is negative, not finite, or its whole
// degrees do not fit `degree_width` columns.
std::optional<PunchedAngle> punch_angle(double value_deg, int degree_width);

}  // namespace deckgeom
