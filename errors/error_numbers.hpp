// The error numbers of a run in one table. A problem error ends one problem:
// its number is printed in the report's error line and the run goes on with
// the next problem. An exit status ends the whole run: the process exits with
// it, and a fatal diagnostic on standard error carries it as its number.
#pragma once

#include <string_view>

namespace deckgeom {

// What ends a problem, by the number its error line prints.
enum class ErrorNo : int {
  // A title card without "*" in column 1, or a first title card without the
  // program code "B02" in columns 2-4.
  title_card = 1,
  // Another card where the location card "1" belongs, or a reference station
  // outside the main horizontal segment.
  location_card = 2,
  // Another card where the horizontal curve card "2" belongs, a P.C. station
  // after the P.T. station, a negative degree of curve, or a degree given for
  // a back or ahead curve that has no segment.
  curve_card = 3,
  // Another card where the vertical curve card "3" (the PVI stations) belongs.
  profile_card = 4,
  // Another card where the grade card "4" belongs, or a negative vertical
  // curve length.
  grade_card = 5,
  // Another card where the crown card "5" belongs, a parabolic crown whose
  // half-width "S.R. 2" is zero, a negative lane width, or an outside lane
  // group out of order or over the inside group.
  crown_card = 6,
  // Inside lanes whose first edge ("S.R.INS.") does not lie before their last
  // ("S.R. 3"), or a superelevation card that is out of place, of an unknown
  // word or out of station order, or no "FINI" by the tenth card.
  lanes_or_superelevation = 7,
  // A longitudinal line card out of place or unusable, a reference line that
  // itself refers to a line or is not straight in the span, or a line whose
  // skip flag is negative.
  long_line = 8,
  // The card read as span header is no card "8", or it asks for fewer than
  // no T-lines.
  span_header = 9,
  // A bent card of a wrong letter or an unknown type, PREV or SAME out of
  // place, or a radial line with a negative rule on a bent.
  bent = 10,
  // More T-lines than the table holds, a T card out of place or unusable, or
  // a point on a line asked for with a bad line number, word or bent letter.
  tline = 11,
  // A span header that asks for neither a span ("SPAN") nor points ("COOR"),
  // or for no points.
  span_request = 12,
  // A station outside the profile, or outside the superelevation table in use.
  station_off_profile = 13,
  // A coordinate point card without "C" in column 1.
  point_card = 14,
  // Two lines that do not meet (or whose crossing on a taper spiral does not
  // settle), or a point that no alignment segment accepts.
  no_crossing = 15,
  // An internal consistency check failed: a count, index, kind or flag
  // outside its range.
  internal_check = 16,
  // A station before the back station or beyond the ahead station.
  station_off_alignment = 17,
};

// The number the error line prints.
constexpr int error_number(ErrorNo error) { return static_cast<int>(error); }

// What the error says in plain words when the check that failed gave no
// cause of its own; a number outside the table says the problem was rejected.
std::string_view error_meaning(ErrorNo error);

// What ends the whole run, by the process exit status.
enum class ExitStatus : int {
  normal = 0,           // the deck read to its end, or the user ended the file dialogue
  findings = 1,         // --check found something; with --strict, a problem ended with an error line
  usage = 2,            // a bad command line, or the card and report files the same
  end_of_file = 24,     // the card file ended where a card is required
  file_not_found = 29,  // the card file missing or not readable
  conversion = 64,      // a numeric card field that does not convert
  io_error = 74,        // the report, the card file or an output could not be read or written
};

// The status the process exits with.
constexpr int exit_code(ExitStatus status) { return static_cast<int>(status); }

}  // namespace deckgeom
