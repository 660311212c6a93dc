// The span output report that closes every span, as printed: the SPAN OUTPUT
// DATA page with the span's two bents, then for every longitudinal line not
// left out a block with its point on the back bent, on each T-line and on the
// ahead bent. Each point row gives station, finished elevation, offset from
// the survey line, distance along the line from the back bent, distance to
// the previous line's point on the same transverse line, crossing angle and
// plan X-Y. The span phase computes the rows; these only print them.
#pragma once

#include <array>

#include "text/report_writer.hpp"
#include "cards/word.hpp"
#include "problem/result_record.hpp"
#include "problem/span_heading.hpp"

namespace deckgeom {

// One of the span's two bents where it crosses the survey line.
struct BentRow {
  Word letter;                    // "B" for the back bent, "A" for the ahead bent
  Word bent_no;                   // the bent's number as punched, 2 characters
  double station_ft = 0.0;        // station of its crossing with the survey line
  double skew_rad = 0.0;          // bent direction minus the radial direction there
  std::array<Word, 4> remarks{};  // printed as three words and two characters
  Word type;                      // the bent's type word
};

// The heading of a longitudinal line's block.
struct LineHeading {
  int line_no = 0;
  Word line_type;                 // CRD, ARC, ...
  std::array<Word, 8> remarks{};  // one word of 3 characters, seven of 4
};

// The page title (span identifier and title, problem number), the BENT DATA
// heading and its column headings.
void print_span_page(ReportWriter& report, const SpanHeading& heading);

// A bent's row under BENT DATA, with a minus sign overprinted in front of
// the "0" degrees of a skew between -1 and 0 degrees.
void print_bent_row(ReportWriter& report, const BentRow& bent);

// The "LONG. LINE" heading of a line's block and its column headings.
void print_line_heading(ReportWriter& report, const LineHeading& line);

// A line's point on a bent ("B" and the bent's number) or on a T-line ("T"
// and its number), with the transverse line's remarks and type as the record
// holds them, and an overprinted minus sign for a small negative angle.
void print_point_row(ReportWriter& report, const ResultRecord& rec);

}  // namespace deckgeom
