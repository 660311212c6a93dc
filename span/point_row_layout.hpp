// The layout of a longitudinal line's point row in the span output report
// (on a bent or on a T-line), and the fields its values are printed in: the
// files written beside the report give each value the digits of the report's
// column, and take that column's width and decimals from here.
#pragma once

#include <string_view>

#include "cards/edit_layout.hpp"

namespace deckgeom {

// A line's point on a bent ("B", the bent's number) or on a T-line ("T", its
// number): station, elevation and its flag, DT TO ML, DT TO BT, DT TO PP,
// angle, X, Y, and the transverse line's remarks and type (and, for a T-line,
// its second word).
inline constexpr std::string_view kBentPointRowNotation =
    R"("0 B " A2 I7 "+" I1 F6.4 F11.4 A1 3F10.4 I5 I2 I1 I2 F3.1 2F12.4 2X 3A4 A2 2X A4 T69 "-" T72 "-")";
inline constexpr std::string_view kTLinePointRowNotation =
    R"("0 T " I2 I7 "+" I1 F6.4 F11.4 A1 3F10.4 I5 I2 I1 I2 F3.1 2F12.4 2X 3A4 A2 2X A4 "/" A4 T69 "-" T72 "-")";

// The place of each value among a point row's fields (the same in both rows).
enum class PointRowField {
  transverse_line = 0,  // the bent's number word, or the T-line's number
  station_hundreds = 1,
  station_tens = 2,
  station_rest = 3,  // feet within the ten
  elevation = 4,
  elevation_flag = 5,
  offset = 6,     // DT TO ML
  dist_back = 7,  // DT TO BT
  dist_prev = 8,  // DT TO PP
  angle_degrees = 9,
  x = 14,
  y = 15,
};

// The field a value of a point row is printed in.
constexpr EditField point_row_field(PointRowField field) {
  return layout_field(kBentPointRowNotation, static_cast<int>(field));
}

}  // namespace deckgeom
