// The values of one computed point (a result record) as plain text for the
// point files and the XML beside the report: every number carries exactly the
// digits the report prints for it (same rounding, same four decimals), only
// without the report's column padding, so that a staked point read from a
// point file is the point checked on the report. A value the report can only
// show as asterisks (not a number, too long for its column) has no text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cards/word.hpp"
#include "problem/result_record.hpp"
#include "span/point_row_layout.hpp"

namespace deckgeom {

// Report columns the values are printed in, as the span output's point row
// lays them out: Fw.d fields of these widths, all with the same decimals.
inline constexpr int kElevationFieldWidth = point_row_field(PointRowField::elevation).w;  // ELEVATION
inline constexpr int kDistanceFieldWidth = point_row_field(PointRowField::offset).w;  // DT TO ML, DT TO BT, DT TO PP
inline constexpr int kCoordinateFieldWidth = point_row_field(PointRowField::x).w;     // X, Y
inline constexpr int kPrintedDecimals = point_row_field(PointRowField::elevation).d;
// One width for the three distances and one for the two coordinates, and one
// number of decimals for them all, as the point row prints them.
static_assert(point_row_field(PointRowField::dist_back).w == kDistanceFieldWidth &&
              point_row_field(PointRowField::dist_prev).w == kDistanceFieldWidth &&
              point_row_field(PointRowField::y).w == kCoordinateFieldWidth);
static_assert(point_row_field(PointRowField::offset).d == kPrintedDecimals &&
              point_row_field(PointRowField::dist_back).d == kPrintedDecimals &&
              point_row_field(PointRowField::dist_prev).d == kPrintedDecimals &&
              point_row_field(PointRowField::x).d == kPrintedDecimals &&
              point_row_field(PointRowField::y).d == kPrintedDecimals &&
              point_row_field(PointRowField::station_rest).d == kPrintedDecimals);
// Decimals of the crossing angle in decimal degrees: a printed tenth of a
// second is 0.0000278 degree, so six decimals keep every printed angle apart.
inline constexpr int kAngleDegreeDecimals = 6;

// The text of an Fw.d report field holding `value`, without its blanks; empty
// when the field prints asterisks. A value below one keeps its leading zero
// ("0.5000"), and a value that rounds to zero has no minus sign.
std::string printed_real(double value, int width, int decimals);

// The station as a plain number of feet with four decimals ("1210.0000" for
// the printed 12+10.0000); empty when the station prints asterisks.
std::string printed_station_ft(double station_ft);

// The station as the report prints it, without its leading blanks
// ("12+10.0000"); asterisks where the report prints them.
std::string station_as_printed(double station_ft);

// The crossing angle as printed (degrees, minutes, seconds to a tenth) in
// signed decimal degrees with six decimals ("-0.500000"); empty when it
// prints asterisks.
std::string printed_angle_deg(const AngleForm& angle);

// All printed values of a record; an empty string is a value that is not
// printed (asterisks, or a column a coordinate point does not have).
struct PrintedPoint {
  std::string station_ft;
  std::string elevation_ft;
  std::string outside_section;  // "*" for a point outside the cross-section, else empty
  std::string offset_ft;
  std::string dist_back_ft;
  std::string dist_prev_ft;
  std::string angle_deg;
  std::string x_ft;
  std::string y_ft;
};
PrintedPoint printed_point(const ResultRecord& rec);

// A printed value read back as a number: the double nearest to its digits,
// as strtod gives it; none for a value not printed (empty text).
std::optional<double> printed_number(const std::string& text);

// The transverse line of a row as the report names it: "B 1" (the bent's
// number word as printed), "T 5" for a T-line, "P 3" for a coordinate point.
std::string transverse_line_name(const ResultRecord& rec);

// A short description of the point for CAD and survey software, its role
// first so that description keys can sort points by it: BENT for a
// longitudinal line's point on a bent, TLINE for its point on a T-line, COOR
// for a coordinate point; then problem, span, longitudinal line and
// transverse line ("TLINE 0012 S01 L3 T5", "BENT 0012 S01 L1 B2"), or
// problem, point number and label ("COOR 0012 P3 CHK1"). A bent point the
// next span shares names both spans ("BENT 0012 S01/S02 L1 B2"). Blank words
// are left out.
std::string point_description(const ResultRecord& rec, const std::optional<Word>& shared_with_span = std::nullopt);

// Text without its trailing blanks; without blanks on either side (as a
// copy, or as a view into the text).
std::string trim_right(std::string_view text);
std::string trim(std::string_view text);
std::string_view trimmed_view(std::string_view text);

}  // namespace deckgeom
